#pragma once

#include "StreamRecord.h"
#include "storage/Money.h"

#include <QString>
#include <array>

// One kind of business or professional activity. Expense details are stored only
// when the expenses are confirmed; otherwise only unconfirmedExpenses is.
class mTBusinessNew : public mTListRecord<mTBusinessNew> {
public:
    QString activityKind; // "1".."4"
    QString activityCode = QStringLiteral("..");
    Money income;
    quint8 hasConfirmedExpenses = 1;
    Money expensesTotal;
    Money materialExpenses;
    Money depreciation;
    Money labourExpenses;
    Money labourContractExpenses;
    Money otherExpenses;
    std::array<Money, 13> otherExpenseParts{};
    Money unconfirmedExpenses;

    static constexpr StreamPlace kPlace{"@BusinessIncome", 379};
    static QString ExpenseStreamName(int number);
    template <typename W, typename Self> static void Fields(W& w, Self& b, int number);
};
extern template class mTListRecord<mTBusinessNew>;

// A tutor or private-practice activity; kept for the file format.
class mTRepetitNew : public mTListRecord<mTRepetitNew> {
public:
    QString repetitName;
    // Income, total expenses, material, energy, non-depreciable property,
    // depreciation, labour, of which under labour contracts, other, then twelve
    // components of the other expenses.
    std::array<Money, 21> repetitAmounts{};

    static constexpr StreamPlace kPlace{"@RepetitIncome", 393};
    template <typename W, typename Self> static void Fields(W& w, Self& t, int number);
};
extern template class mTListRecord<mTRepetitNew>;
