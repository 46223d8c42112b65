/*
 * Shows the payers of the declaration's thirty-five-percent list through the shared payer-list
 * page, with five value fields filled from the payer selected. The fields are created before fill,
 * so the filling can show a payer in them. The payer dialog counts as entered only with an income
 * code.
 */
#include "FrameThirtyFivePercent.h"

#include "Input35SourseIncome.h"
#include "model/DeclClasses.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"

using namespace WidgetKit;

TfrThirtyFivePercent::TfrThirtyFivePercent(TPageHost& host, QWidget* parent)
    : TfrPayerListOf(host, parent, &mTDeclaration::thirtyFiveSources) {
    meIncomeCod = addValue("meIncomeCod", QStringLiteral("Код дохода"));
    meIncomeSum = addValue("meIncomeSum", QStringLiteral("Сумма дохода"));
    meSubtractCod = addValue("meSubtractCod", QStringLiteral("Код вычета"));
    meSubtractSum = addValue("meSubtractSum", QStringLiteral("Сумма вычета"));
    meHoldSum = addValue("meHoldSum", QStringLiteral("Сумма удержанного налога"));
    fill();
}

bool TfrThirtyFivePercent::runDialog(int index) {
    TfmInput35SourseIncome dialog(this, host().checkAsker());
    // A dialog left with an empty income code stores nothing, as a cancelled one does.
    return enter(dialog, index, [&dialog] { return !dialog.incomeCode().isEmpty(); });
}

void TfrThirtyFivePercent::showResult(int index) {
    // No selection: all five fields are emptied.
    if (index < 0) {
        for (TMaskedEdit* e : {meIncomeCod, meIncomeSum, meSubtractCod, meSubtractSum, meHoldSum})
            e->loadText(QString());
        return;
    }
    const mTThirtyFivePercent& p = payers().Get(index);
    // A code of 0 shows the missing-value mark; 2000 shows 2000.
    auto code = [](qint32 v) { return v == 0 ? QStringLiteral("Нет") : QString::number(v); };
    meIncomeCod->loadText(code(p.incomeCode));
    meIncomeSum->loadText(amountText(p.totalIncome));
    meSubtractCod->loadText(code(p.deductionCode));
    meSubtractSum->loadText(amountText(p.deductionAmount));
    meHoldSum->loadText(amountText(p.taxWithheld));
}
