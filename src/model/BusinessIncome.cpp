/*
 * Gives the two activity record types their field lists. Each Fields template names the fields in
 * one fixed order for whatever W it is given. The explicit instantiations compile mTListRecord for
 * both types here, matching the extern declarations in the header.
 */
#include "BusinessIncome.h"

#include "RecordFields.h"

// ----------------------------------------------------------------- mTBusinessNew

QString mTBusinessNew::ExpenseStreamName(int number) {
    return mTDocumentStorage::StreamName("@BusinessExpense", number);
}

template <typename W, typename Self> void mTBusinessNew::Fields(W& w, Self& b, int number) {
    w.text("activityKind", b.activityKind);
    w.text("activityCode", b.activityCode);
    w.money("income", b.income);
    w.flag("hasConfirmedExpenses", b.hasConfirmedExpenses);
    // The normative amount and the expense block are guarded by opposite tests of
    // hasConfirmedExpenses passed through w.stored; the block starts with w.stream on a name built
    // from number.
    if (w.stored(b.hasConfirmedExpenses == 0))
        w.money("unconfirmedExpenses", b.unconfirmedExpenses);
    if (!w.stored(b.hasConfirmedExpenses != 0))
        return;
    w.stream(ExpenseStreamName(number));
    w.money("expensesTotal", b.expensesTotal);
    w.money("materialExpenses", b.materialExpenses);
    w.money("depreciation", b.depreciation);
    w.money("labourExpenses", b.labourExpenses);
    w.money("labourContractExpenses", b.labourContractExpenses);
    w.money("otherExpenses", b.otherExpenses);
    w.moneyArray("otherExpenseParts", b.otherExpenseParts);
}

template class mTListRecord<mTBusinessNew>;

// ------------------------------------------------------------------ mTRepetitNew

template <typename W, typename Self> void mTRepetitNew::Fields(W& w, Self& t, int) {
    w.text("repetitName", t.repetitName);
    w.moneyArray("repetitAmounts", t.repetitAmounts);
}

template class mTListRecord<mTRepetitNew>;
