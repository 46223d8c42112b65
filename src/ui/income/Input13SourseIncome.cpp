/*
 * Edits the payer of income at 13 percent. TfmPayerDialog supplies the shared source fields, and
 * this dialog adds only a box that makes this source the one where standard deductions are
 * computed. load and store move the shared fields through loadPayer and storePayer and map the box
 * to stdDeductionsHere.
 */
#include "Input13SourseIncome.h"

#include "checks/PrimaryCheck.h"
#include "model/StavClasses.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

TfmInput13SourseIncome::TfmInput13SourseIncome(QWidget* parent, CheckAsker& asker, bool nonResident)
    : TfmPayerDialog(parent, asker, QStringLiteral("Доходы, облагаемые по ставке 13%"), 12) {
    setWindowTitle(QStringLiteral("Источник выплаты"));
    chbPrimaryWorkplase =
        new QCheckBox(QStringLiteral("&Расчет стандартных вычетов вести по этому источнику"), this);
    chbPrimaryWorkplase->setObjectName(QStringLiteral("chbPrimaryWorkplase"));
    // For a non-resident the box is hidden, but store still writes its state: 0 unless load
    // checked it.
    chbPrimaryWorkplase->setVisible(!nonResident);
    QLayout* buttons = yesNoRow();

    auto* grid = new QGridLayout;
    grid->addWidget(caption(this, QStringLiteral("Наименование ист&очника выплаты"), meSourseName),
                    0, 0, 1, 3);
    grid->addWidget(meSourseName, 1, 0, 1, 3);
    grid->addWidget(caption(this, QStringLiteral("&ИНН"), meINN), 2, 0);
    grid->addWidget(caption(this, QStringLiteral("&КПП"), meKPP), 2, 1);
    grid->addWidget(caption(this, QStringLiteral("ОК&АТО"), meOKATO), 2, 2);
    grid->addWidget(meINN, 3, 0);
    grid->addWidget(meKPP, 3, 1);
    grid->addWidget(meOKATO, 3, 2);
    grid->addWidget(chbPrimaryWorkplase, 4, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(480, layout->sizeHint().height());
}

void TfmInput13SourseIncome::load(const mTThirteenPercent& payer) {
    loadPayer(payer);
    // Any nonzero stdDeductionsHere checks the box, and store writes it back as 1 or 0, so a
    // stored 2 comes back as 1.
    chbPrimaryWorkplase->setChecked(payer.stdDeductionsHere != 0);
}

void TfmInput13SourseIncome::store(mTThirteenPercent& payer) const {
    storePayer(payer);
    payer.stdDeductionsHere = chbPrimaryWorkplase->isChecked() ? 1 : 0;
}
