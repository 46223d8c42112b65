/*
 * A modal dialog asking for one amount, the sum paid for a child's education. The caller fills the
 * field with setAmount, runs the dialog, and reads the value back with amount(). Enter and the yes
 * button both accept it.
 */
#include "FormChildEduSum.h"

#include "ui/widgets/WidgetKit.h"
#include "ui/widgets/YesNoRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfmChildEduSum::TfmChildEduSum(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfmChildEduSum"));
    setWindowTitle(QStringLiteral("Сумма за обучение"));
    setModal(true);
    meChildEduSum = WidgetKit::money(this, "meChildEduSum");
    const TYesNoRow row(this, TYesNoRow::Enter::Yes, [this] { accept(); });
    bnYes = row.yes;
    bnNo = row.no;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WidgetKit::spokenCaption(
        this, QStringLiteral("&Сумма, уплаченная за обучение ребенка"), meChildEduSum));
    layout->addWidget(meChildEduSum);
    layout->addLayout(row.layout);
    // The amount field takes the focus so typing can start at once.
    meChildEduSum->setFocus();
    WidgetKit::wholeTitle(this);
}

void TfmChildEduSum::setAmount(Money amount) {
    meChildEduSum->loadMoney(amount);
}

Money TfmChildEduSum::amount() const {
    return meChildEduSum->money();
}
