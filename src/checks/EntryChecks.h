#pragma once

#include "SectionChecks.h"
#include "storage/Money.h"

#include <optional>

// The checks of the entry dialogs, on what a dialog holds when "Да" is pressed;
// positions name the dialog's own fields. An empty amount field is nothing,
// which is not the same as 0.

// An income with its deduction, as the 13 % row dialog and the 35 % dialog hold it.
struct IncomeEntry {
    qint32 incomeCode = 0; // 0: none chosen
    std::optional<Money> income;
    bool deductionPart = false;   // the income takes a deduction here
    bool deductionChosen = false; // a deduction code was chosen ("0" is one)
    qint32 deductionCode = 0;
    bool deductionTyped = false; // its amount is shown and the user types it
    std::optional<Money> deduction;
    std::optional<Money> withheld; // the 35 % dialog only
};

// The 13 % row dialog: 1 income code, 2 income, 3 deduction code, 4 deduction.
CheckFindings CheckIncomeRow(const IncomeEntry& entry);
// The 35 % dialog: 5 income, 6 deduction code, 7 deduction, 8 withheld tax,
// 9 income code.
CheckFindings CheckThirtyFiveIncome(const IncomeEntry& entry);

namespace DividendField {
constexpr int kTaxable = 5;
constexpr int kWithheld = 6;
constexpr int kDividends = 7;
} // namespace DividendField
// The dividend dialog, only when the taxable amount and the withheld tax are
// not both 0.
CheckFindings CheckDividends(std::optional<Money> dividends, Money taxable, Money withheld);

namespace PensionField {
constexpr int kNumber = 5;
constexpr int kPaid = 6;
} // namespace PensionField
// The pension contract dialog, after its fund passed the source check.
CheckFindings CheckPensionContract(const QString& number, Money paid, Money agentDeduction);

// The foreign source dialog: its only field, the country code, at 1.
CheckFindings CheckSourceCountry(const QString& countryCode);
