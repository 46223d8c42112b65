/*
 * Checks the income pages: 13 % sources, foreign-currency incomes, business activities and private
 * practice. Each returns findings whose position is the 1-based number of the item concerned.
 * CheckFor decides order and coverage: the page asks the currency rules item by item and stops at
 * an item's first broken rule, while the document walks rule by rule across the whole list, and
 * business activities get different total checks in each mode. Messages that quote amounts format
 * them with the decimal separator passed in.
 */
#include "SectionChecks.h"

#include "CheckKit.h"
#include "model/DeclClasses.h"
#include "refdata/CodeLists.h"

#include <array>
#include <functional>

using CheckKit::Findings;

namespace {

// Message pieces shared by the business and private practice checks, joined around the formatted
// amounts.
const QString kLabourContracts = QStringLiteral("Расходы по оплате трудовых договоров(");
const QString kExceedLabour = QStringLiteral(") превышают сумму расходов на оплату труда (");
const QString kTotalExpenses = QStringLiteral("Общие расходы (");
const QString kNotMatching = QStringLiteral(
    ") не совпадают с суммой расходов материальных, на оплату труда, прочих и амортизационных "
    "отчислений (");

// The rules of a foreign-currency income, in the order they are asked.
struct CurrencyRule {
    // Returns true when the income breaks the rule.
    std::function<bool(const mTCurrencyIncome&)> broken;
    QString message;
};

const std::array<CurrencyRule, 5>& currencyRules() {
    // The order is the order of asking: on the page only an item's first broken rule is reported.
    static const std::array<CurrencyRule, 5> rules{{
        {[](const mTCurrencyIncome& c) { return c.currencyCode.isEmpty(); },
         QStringLiteral("По данному источнику выплаты не указан код валюты")},
        {[](const mTCurrencyIncome& c) {
             // A rate counts as missing when either the number of units or the rate is 0.
             return c.unitsOnIncomeDate == 0 || c.rateOnIncomeDate.isZero();
         },
         QStringLiteral("По данному источнику выплаты не указан курс валюты")},
        {[](const mTCurrencyIncome& c) { return c.incomeCode == 0; },
         QStringLiteral("По данному источнику выплаты не указан код дохода")},
        {[](const mTCurrencyIncome& c) { return c.incomeInCurrency.isZero(); },
         QStringLiteral("По данному источнику выплаты не указана сумма дохода")},
        // The deduction of a securities income is fixed by its code, so a zero
        // amount is no omission.
        {[](const mTCurrencyIncome& c) {
             // A deduction code of 0 means the income takes no deduction, so the amount is not
             // asked.
             return c.deductionCode != 0 && !IsSecuritiesIncome(c.incomeCode) &&
                    c.deductionAmount.isZero();
         },
         QStringLiteral("По данному источнику выплаты не указана сумма вычета")},
    }};
    return rules;
}

} // namespace

CheckFindings CheckWithheldTax(const mTDeclaration& d) {
    Findings f;
    for (int i = 0; i < d.thirteenSources.Count(); ++i) {
        const mTThirteenPercent& s = d.thirteenSources.Get(i);
        // An income equal to the withheld tax passes.
        f.add(s.totalIncome < s.taxWithheld,
              QStringLiteral("По данному источнику выплаты общая сумма дохода меньше удержанной "
                             "суммы"),
              i + 1);
    }
    return f.take();
}

CheckFindings CheckSourcesHaveIncome(const mTDeclaration& d) {
    Findings f;
    for (int i = 0; i < d.thirteenSources.Count(); ++i)
        f.add(d.thirteenSources.Get(i).RowCount() == 0,
              QStringLiteral("По данному источнику не указаны доходы"), i + 1);
    return f.take();
}

CheckFindings CheckCurrencyIncomes(const mTDeclaration& d, CheckFor who) {
    const auto& list = d.currencyIncomes;
    Findings f;
    // An item missing both its currency code and its income code gives only the currency code
    // message on the page. The document gives both, and lists every item missing a currency code
    // before any item missing a rate.
    if (who == CheckFor::Page) {
        for (int i = 0; i < list.Count(); ++i) {
            for (const CurrencyRule& rule : currencyRules()) {
                if (rule.broken(list.Get(i))) {
                    f.add(true, rule.message, i + 1);
                    break;
                }
            }
        }
    } else {
        for (const CurrencyRule& rule : currencyRules())
            for (int i = 0; i < list.Count(); ++i)
                f.add(rule.broken(list.Get(i)), rule.message, i + 1);
    }
    return f.take();
}

CheckFindings CheckBusinessActivities(const mTDeclaration& d, CheckFor who,
                                      QChar decimalSeparator) {
    const auto amount = [decimalSeparator](Money m) { return m.toString(decimalSeparator); };
    const bool page = who == CheckFor::Page;
    const auto& list = d.businessActivities;
    Findings f;
    for (int i = 0; i < list.Count(); ++i) {
        const mTBusinessNew& b = list.Get(i);
        const int at = i + 1;
        // The page asks this one of every activity, whatever was answered before.
        f.add((b.hasConfirmedExpenses != 0) != (list.Get(0).hasConfirmedExpenses != 0),
              QStringLiteral("Нельзя одновременно пользоваться и подтвержденными расходами и "
                             "нормативом 20%."),
              at, true);
        // The code length is asked only for the whole document, and only of activity kind "1".
        if (!page)
            f.add(b.activityKind == QLatin1String("1") && b.activityCode.trimmed().size() < 4,
                  QStringLiteral("Длина кода ОКВЭД должна быть не меньше 4 знаков вклячая точку"),
                  at);
        // Without confirmed expenses no expense amount of the activity is checked.
        if (!b.hasConfirmedExpenses)
            continue;
        f.add(b.labourExpenses < b.labourContractExpenses,
              kLabourContracts + amount(b.labourContractExpenses) + kExceedLabour +
                  amount(b.labourExpenses) + QLatin1Char(')'),
              at);
        const Money all =
            CheckKit::sum(b.materialExpenses, b.depreciation, b.labourExpenses, b.otherExpenses);
        // The page wants the total to equal the four parts exactly. The document, below, only
        // refuses a total smaller than the parts, so a larger total passes there.
        if (page) {
            f.add(b.expensesTotal != all,
                  kTotalExpenses + amount(b.expensesTotal) + kNotMatching + amount(all) +
                      QLatin1Char(')'),
                  at);
            continue;
        }
        // The itemised other expenses may add up to less than the other expenses, but not to more.
        const Money parts = CheckKit::sumOf(b.otherExpenseParts);
        f.add(parts > b.otherExpenses,
              QStringLiteral("Сумма прочих расходов (") + amount(b.otherExpenses) +
                  QStringLiteral(") меньше суммы ее составляющих (") + amount(parts) +
                  QLatin1Char(')'),
              at);
        f.add(all > b.expensesTotal,
              kTotalExpenses + amount(b.expensesTotal) +
                  QStringLiteral(") меньше суммы расходов материальных, на оплату труда, "
                                 "прочих и амортизационных отчислений (") +
                  amount(all) + QLatin1Char(')'),
              at);
    }
    return f.take();
}

// No page shows private practice; the item's index still marks the finding.
CheckFindings CheckRepetitIncomes(const mTDeclaration& d, QChar decimalSeparator) {
    const auto amount = [decimalSeparator](Money m) { return m.toString(decimalSeparator); };
    Findings f;
    for (int i = 0; i < d.repetitIncomes.Count(); ++i) {
        // Amounts are read by their listed number, so at(21) reads the 21st entry.
        const auto& a = d.repetitIncomes.Get(i).repetitAmounts;
        // Counted from 1 as the amounts are listed.
        const auto at = [&a](int n) { return a[std::size_t(n - 1)]; };
        // Total is 2, material 3, depreciation 6, labour 7, labour contracts 8 and other expenses
        // 9; 4 and 5 are parts of material, 10 to 21 parts of other.
        const Money total = at(2), material = at(3), depreciation = at(6), labour = at(7),
                    contracts = at(8), other = at(9);
        f.add(labour < contracts,
              kLabourContracts + amount(contracts) + kExceedLabour + amount(labour) +
                  QLatin1Char(')'),
              i + 1);
        const Money materialParts = CheckKit::add(at(4), at(5));
        f.add(materialParts > material,
              QStringLiteral("Сумма материальных расходов меньше (") + amount(material) +
                  QStringLiteral(") суммы расходов на энергию и неамортизируемое имущество(") +
                  amount(materialParts) + QLatin1Char(')'),
              i + 1);
        Money otherParts;
        // The twelve parts of other expenses, 10 to 21.
        for (int n = 10; n <= 21; ++n)
            otherParts = CheckKit::add(otherParts, at(n));
        f.add(otherParts > other,
              QStringLiteral("Сумма прочих расходов (") + amount(other) +
                  QStringLiteral(") не совпадает с суммой ее составляющих (") + amount(otherParts) +
                  QLatin1Char(')'),
              i + 1);
        const Money all = CheckKit::sum(depreciation, material, labour, other);
        // Only a sum above the total is a finding; a larger total passes, though the message
        // speaks of a mismatch.
        f.add(all > total,
              kTotalExpenses + amount(total) + kNotMatching + amount(all) + QLatin1Char(')'),
              i + 1);
    }
    return f.take();
}
