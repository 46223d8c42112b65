/*
 * Turns what an entry dialog holds into findings, each a message with a position among that
 * dialog's own fields. checkIncome serves both the 13 % row dialog and the 35 % dialog: an
 * IncomeRules value gives it that dialog's field numbers and two switches, so one rule set yields
 * findings placed on either dialog. The dividend, pension contract and foreign source dialogs have
 * their own short checks. Each check builds its findings in a Findings object, in the order they
 * are added, and returns them through take().
 */
#include "EntryChecks.h"

#include "CheckKit.h"
#include "refdata/CodeLists.h"

using CheckKit::Findings;

namespace {

struct IncomeRules {
    // Field numbers of the dialog, in the order of the rules; withheld is 0 for the 13 % row,
    // which has no withheld field.
    int incomeCode, income, deductionCode, deduction, withheld; // the positions
    bool skipNoCode;
    // The expenses of a securities operation may exceed its income.
    bool securities;
};

const QString kExceeds = QStringLiteral("Сумма вычета превышает сумму дохода");

// The findings come in a fixed order: income code, income amount, deduction code, then the two
// amount comparisons, which are reached only when a deduction is part of the income, is chosen and
// its amount is typed.
CheckFindings checkIncome(const IncomeEntry& e, const IncomeRules& at) {
    Findings f;
    const bool coded = e.incomeCode != 0;
    const QString noCode = QStringLiteral("Не выбран доход");
    // Only the 13 % row has skipNoCode set, so only there is the missing code added through add;
    // the 35 % dialog uses addUnskippable.
    if (at.skipNoCode)
        f.add(!coded, noCode, at.incomeCode);
    else
        f.addUnskippable(!coded, noCode, at.incomeCode);
    // With no code chosen, a missing amount points at the code field rather than the amount field.
    f.addUnskippable(!e.income, QStringLiteral("Не указана сумма дохода"),
                     coded ? at.income : at.incomeCode);
    f.add(e.deductionPart && !e.deductionChosen, QStringLiteral("Не выбран вычет"),
          at.deductionCode);
    if (!e.deductionPart || !e.deductionChosen || !e.deductionTyped)
        return f.take();
    // Only the 13 % row sets securities, and even there both the income code and the deduction
    // code must be securities ones.
    const bool mayExceed =
        at.securities && IsSecuritiesIncome(e.incomeCode) && IsSecuritiesExpense(e.deductionCode);
    // A typed deduction with no income counts as exceeding and points at the income field; income
    // 100 with deduction 150 on a non-securities row points at field 4 of the row dialog.
    if (e.deduction)
        f.addUnskippable(!e.income || (*e.deduction > *e.income && !mayExceed), kExceeds,
                         e.income ? at.deduction : at.income);
    if (e.withheld)
        f.add(!e.income || *e.withheld > *e.income,
              QStringLiteral("Удержанная сумма превышает сумму дохода"),
              e.income ? at.withheld : at.income);
    return f.take();
}

} // namespace

CheckFindings CheckIncomeRow(const IncomeEntry& entry) {
    return checkIncome(entry, {1, 2, 3, 4, 0, true, true});
}

CheckFindings CheckThirtyFiveIncome(const IncomeEntry& entry) {
    return checkIncome(entry, {9, 5, 6, 7, 8, false, false});
}

CheckFindings CheckDividends(std::optional<Money> dividends, Money taxable, Money withheld) {
    Findings f;
    if (CheckKit::add(taxable, withheld).isZero())
        return f.take();
    const QString below = QStringLiteral("Сумма дивидендов меньше суммы удержанного налога");
    // One message, two fields: dividends below the withheld tax point at the withheld field,
    // absent dividends at the dividends field.
    f.add(dividends && *dividends < withheld, below, DividendField::kWithheld);
    // Missing dividends are typed in their own field.
    f.add(!dividends, below, DividendField::kDividends);
    return f.take();
}

CheckFindings CheckPensionContract(const QString& number, Money paid, Money agentDeduction) {
    Findings f;
    f.addUnskippable(number.trimmed().isEmpty(), QStringLiteral("Введите номер договора"),
                     PensionField::kNumber);
    f.addUnskippable(agentDeduction > paid,
                     QStringLiteral("Сумма взносов меньше суммы предоставленного вычета"),
                     PensionField::kPaid);
    return f.take();
}

CheckFindings CheckSourceCountry(const QString& countryCode) {
    Findings f;
    f.addUnskippable(countryCode.trimmed().isEmpty(), QStringLiteral("Не выбран код страны"), 1);
    return f.take();
}
