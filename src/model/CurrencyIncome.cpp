/*
 * Keeps a foreign-currency income record's rouble amounts in step with its currency amounts and
 * rates, and lists its fields for storage and JSON. The amount setters recompute the rouble value
 * through ToRubles. The rate setters store the rate, then rerun the amount setter with the
 * unchanged amount. Either order of calls therefore ends with matching rouble amounts.
 */
#include "CurrencyIncome.h"

#include "RecordFields.h"

#include <algorithm>
#include <limits>

Money mTCurrencyIncome::ToRubles(Money amount, qint32 units, Money rate) {
    if (units == 0)
        return Money();
    // Both factors are exact decimals, so the product is taken exactly: in binary
    // floating point 0.29 x 30.5 = 8.845 comes out just below and lost its kopeck.
    __int128 num = __int128(amount.raw()) * rate.raw();
    __int128 den = __int128(units) * Money::kScale * 100; // kopecks of the product
    // A negative units count flips both signs so den is positive, and the remainder test below
    // sees the sign of the result in num alone.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 kopecks = num / den; // toward zero: a negative value is truncated
    // Halves round up only for a positive product; a negative one keeps its truncated value.
    if (num > 0 && (num % den) * 2 >= den)
        ++kopecks;
    constexpr __int128 kLimit = std::numeric_limits<qint64>::max() / 100;
    // The clamp keeps the multiplication by 100 below within qint64.
    kopecks = std::clamp<__int128>(kopecks, -kLimit, kLimit);
    return Money::fromRaw(qint64(kopecks) * 100);
}

void mTCurrencyIncome::SetIncomeInCurrency(Money amount) {
    incomeInCurrency = amount;
    incomeInRubles = ToRubles(amount, unitsOnIncomeDate, rateOnIncomeDate);
}

void mTCurrencyIncome::SetTaxInCurrency(Money amount) {
    taxInCurrency = amount;
    taxInRubles = ToRubles(amount, unitsOnTaxDate, rateOnTaxDate);
}

void mTCurrencyIncome::SetRateOnIncomeDate(Money rate, qint32 units) {
    rateOnIncomeDate = rate;
    unitsOnIncomeDate = units;
    SetIncomeInCurrency(incomeInCurrency);
}

void mTCurrencyIncome::SetRateOnTaxDate(Money rate, qint32 units) {
    rateOnTaxDate = rate;
    unitsOnTaxDate = units;
    SetTaxInCurrency(taxInCurrency);
}

template <typename W, typename Self> void mTCurrencyIncome::Fields(W& w, Self& c, int) {
    w.int32("incomeRate", c.incomeRate);
    w.int32("incomeCode", c.incomeCode);
    w.text("incomeName", c.incomeName);
    w.text("sourceName", c.sourceName);
    w.text("countryCode", c.countryCode);
    w.date("incomeDate", c.incomeDate);
    w.date("taxPaidDate", c.taxPaidDate);
    w.flag("autoRate", c.autoRate);
    w.text("currencyCode", c.currencyCode);
    w.money("rateOnIncomeDate", c.rateOnIncomeDate);
    w.int32("unitsOnIncomeDate", c.unitsOnIncomeDate);
    w.money("rateOnTaxDate", c.rateOnTaxDate);
    w.int32("unitsOnTaxDate", c.unitsOnTaxDate);
    w.text("currencyName", c.currencyName);
    w.money("incomeInCurrency", c.incomeInCurrency);
    // derived gets the stored field together with a lambda that recomputes it by the same formula
    // the setters use.
    w.derived("incomeInRubles", c.incomeInRubles, [&] {
        return ToRubles(c.incomeInCurrency, c.unitsOnIncomeDate, c.rateOnIncomeDate);
    });
    w.money("taxInCurrency", c.taxInCurrency);
    w.derived("taxInRubles", c.taxInRubles,
              [&] { return ToRubles(c.taxInCurrency, c.unitsOnTaxDate, c.rateOnTaxDate); });
    w.int32("deductionCode", c.deductionCode);
    w.money("deductionAmount", c.deductionAmount);
    w.int32("deductionRate", c.deductionRate);
}

// Explicit instantiation that pairs with the extern template declaration in the header.
template class mTListRecord<mTCurrencyIncome>;
