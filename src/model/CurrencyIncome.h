#pragma once

#include "FormKind.h"
#include "StreamRecord.h"
#include "storage/DateTime.h"
#include "storage/Money.h"

#include <QString>

// One receipt of income abroad in a foreign currency. The rouble amounts follow
// from the currency amounts and the rates; the setters keep them so.
class mTCurrencyIncome : public mTListRecord<mTCurrencyIncome> {
public:
    qint32 incomeRate = 0;
    qint32 incomeCode = 0;
    QString incomeName;
    QString sourceName;
    QString countryCode;
    double incomeDate = TDateTime::fromYmd(kTaxYear, 1, 1);
    double taxPaidDate = TDateTime::fromYmd(kTaxYear, 1, 1);
    quint8 autoRate = 0;
    QString currencyCode;
    Money rateOnIncomeDate;
    qint32 unitsOnIncomeDate = 0;
    Money rateOnTaxDate;
    qint32 unitsOnTaxDate = 0;
    QString currencyName;
    Money incomeInCurrency;
    Money incomeInRubles;
    Money taxInCurrency;
    Money taxInRubles;
    qint32 deductionCode = 0;
    Money deductionAmount;
    qint32 deductionRate = 0;

    void SetIncomeInCurrency(Money amount);
    void SetTaxInCurrency(Money amount);
    // A rate change recomputes the rouble amount it governs as well.
    void SetRateOnIncomeDate(Money rate, qint32 units);
    void SetRateOnTaxDate(Money rate, qint32 units);
    // amount ÷ units × rate in kopecks; 0 when units is 0.
    static Money ToRubles(Money amount, qint32 units, Money rate);

    static constexpr StreamPlace kPlace{"@CurrencyIncome", 377};
    template <typename W, typename Self> static void Fields(W& w, Self& c, int number);
};
extern template class mTListRecord<mTCurrencyIncome>;
