/*
 * Shows a declaration's dividend payers as a list page. The constructor binds the page to the
 * declaration's thirtySources and adds two value rows. runDialog edits one payer through
 * TfmInput30SourseIncome, and showResult fills the two rows from the chosen payer.
 */
#include "FrameThirtyPercent.h"

#include "Input30SourseIncome.h"
#include "model/DeclClasses.h"
#include "model/FormKind.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"

using namespace WidgetKit;

TfrThirtyPercent::TfrThirtyPercent(TPageHost& host, QWidget* parent)
    : TfrPayerListOf(host, parent, &mTDeclaration::thirtySources) {
    meItogIncomeSum = addValue("meItogIncomeSum", QStringLiteral("Сумма дивидендов"));
    meHoldSum = addValue("meHoldSum", QStringLiteral("Удержанный налог"));
    fill();
}

// The dialog gets rate 15 for a non-resident form and 9 for any other. The lambda passed to enter
// returns true in every case.
bool TfrThirtyPercent::runDialog(int index) {
    // The tax is worked out at the rate the declaration's sheet applies.
    TfmInput30SourseIncome dialog(this, host().checkAsker(),
                                  declaration().Form() == FormKind::NonResident ? 15 : 9);
    return enter(dialog, index, [] { return true; });
}

void TfrThirtyPercent::showResult(int index) {
    // A negative index means no payer is selected, so both rows are emptied.
    if (index < 0) {
        meItogIncomeSum->loadText(QString());
        meHoldSum->loadText(QString());
        return;
    }
    const mTThirtyPercent& p = payers().Get(index);
    meItogIncomeSum->loadText(amountText(p.totalIncome));
    meHoldSum->loadText(amountText(p.taxWithheld));
}
