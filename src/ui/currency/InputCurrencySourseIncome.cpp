/*
 * A dialog that asks for the name of an income's paying source and a three-digit country code,
 * with a button that opens the country directory. The Yes button and the Return or Enter key both
 * go through tryAccept, which runs the country-code check and closes the dialog only when the
 * check run reports zero. A refusal from the Yes button also opens the country picker, so the user
 * can choose a code at once.
 */
#include "InputCurrencySourseIncome.h"

#include "checks/EntryChecks.h"
#include "ui/MyFrame.h"
#include "ui/PageCheck.h"
#include "ui/pickers/DirectoryPickers.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"
#include "ui/widgets/YesNoRow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmInputCurrencySourseIncome::TfmInputCurrencySourseIncome(QWidget* parent, TPageHost& host)
    : QDialog(parent), host_(host) {
    setWindowTitle(QStringLiteral("Доход"));
    meSourseName = new TMaskedEdit(edtNone, 94, 0, this);
    meSourseName->setObjectName(QStringLiteral("meSourseName"));
    meSourseName->setMinimumWidth(420);
    meGos = new TMaskedEdit(edtDigital, 3, 0, this);
    meGos->setObjectName(QStringLiteral("meGos"));
    meGos->setFixedWidth(60);
    bnGos = new QPushButton(QStringLiteral("..."), this);
    bnGos->setObjectName(QStringLiteral("bnGos"));
    bnGos->setFixedWidth(30);
    bnGos->setToolTip(QStringLiteral("Выбрать код из справочника"));
    bnGos->setAccessibleName(QStringLiteral("Выбрать код страны из справочника"));
    // The picker button is enabled only when the host reports the country picker ready;
    // pickCountry tests the same condition again before opening it.
    bnGos->setEnabled(host.countryPickerReady());
    // The Yes button calls tryAccept with true, so a failed check there also opens the picker.
    const TYesNoRow buttons(this, TYesNoRow::Enter::Yes, [this] { tryAccept(true); });
    bnYes = buttons.yes;
    bnNo = buttons.no;

    auto* lbName =
        WidgetKit::caption(this, QStringLiteral("&Наименование источника выплаты"), meSourseName);
    auto* lbGos = WidgetKit::caption(this, QStringLiteral("&Код страны"), meGos);
    auto* grid = new QGridLayout;
    grid->addWidget(lbName, 0, 0, 1, 3);
    grid->addWidget(meSourseName, 1, 0, 1, 3);
    grid->addWidget(lbGos, 2, 0);
    grid->addWidget(meGos, 2, 1);
    grid->addWidget(bnGos, 2, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.layout);

    connect(bnGos, &QPushButton::clicked, this, &TfmInputCurrencySourseIncome::pickCountry);
}

// Return and Enter are not passed to QDialog; they run the same check as Yes, but a refusal does
// not open the picker.
void TfmInputCurrencySourseIncome::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tryAccept(false);
        return;
    }
    QDialog::keyPressEvent(event);
}

// A non-zero result from askEach keeps the dialog open; only zero reaches accept().
void TfmInputCurrencySourseIncome::tryAccept(bool fromButton) {
    const CheckFindings found = CheckSourceCountry(meGos->text());
    if (TDialogCheckRun(host_.checkAsker(), QStringLiteral("Источник дохода")).askEach(found) !=
        0) {
        if (fromButton)
            pickCountry();
        return;
    }
    accept();
}

void TfmInputCurrencySourseIncome::pickCountry() {
    if (!host_.countryPickerReady())
        return;
    const auto chosen = PickCountry(this, host_, meGos->text());
    if (!chosen)
        return;
    // The picked code is trimmed before it is compared, so choosing the code already in the field
    // leaves the text untouched.
    const QString code = chosen->code.trimmed();
    if (code == meGos->text())
        return;
    meGos->setText(code);
}
