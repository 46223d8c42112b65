/*
 * Builds declarations in code for the check tests. m and ymd turn literals into amounts and dates,
 * and addSource and addCurrency append filled-in sources. fillValid makes the base that each test
 * then changes.
 */
#pragma once

#include "model/DeclClasses.h"
#include "storage/DateTime.h"

// Declarations built in code for the check tests.

inline Money m(const char* text) {
    // The parse result is dereferenced unchecked, so the text must be a valid amount.
    return *Money::parse(QString::fromLatin1(text));
}

inline double ymd(int y, int mo, int d) {
    return TDateTime::fromYmd(y, mo, d);
}

inline mTThirteenPercent& addSource(mTDeclaration& d, Money income, Money tax,
                                    bool withRow = true) {
    // Add appends a source and returns its index, and Get turns that index into the reference
    // filled here.
    mTThirteenPercent& s = d.thirteenSources.Get(d.thirteenSources.Add());
    s.sourceName = QStringLiteral("ООО Ромашка");
    // withRow false leaves the source without income rows, the case the 13 % group reports as
    // having no income.
    if (withRow) {
        mTThirteenPercent::IncomeRow row;
        row.incomeCode = 2000;
        row.amount = income;
        row.month = 1;
        s.AddRow(row);
    }
    // The tax is set even without a row, so a source can hold tax against no income.
    s.taxWithheld = tax;
    return s;
}

// A foreign income of 100 dollars at 30.5, enough for the income checks.
inline mTCurrencyIncome& addCurrency(mTDeclaration& d) {
    mTCurrencyIncome& c = d.currencyIncomes.Get(d.currencyIncomes.Add());
    c.currencyCode = QStringLiteral("840");
    c.unitsOnIncomeDate = 1;
    c.rateOnIncomeDate = m("30.5");
    c.incomeCode = 1010;
    c.incomeInCurrency = m("100");
    return c;
}

// A 3-NDFL declaration that passes every check.
inline void fillValid(mTDeclaration& d) {
    d.InitAsNewDocument(ymd(2012, 3, 1));
    d.inspectionCode = QStringLiteral("7701");
    mTPersonInformation& p = d.person;
    p.surname = QStringLiteral("Иванов");
    p.firstName = QStringLiteral("Иван");
    p.inn = QStringLiteral("123456789047");
    p.idDocKind = 21;
    p.idDocSeriesNumber = QStringLiteral("45 01 123456");
    p.birthDate = ymd(1977, 1, 1);
    p.idDocIssueDate = ymd(2001, 5, 1);
    p.idDocIssuer = QStringLiteral("ОВД Тверского района");
    p.birthPlace = QStringLiteral("Москва");
    p.regionCode = 77;
    p.street = QStringLiteral("Тверская");
    p.okato = QStringLiteral("45286555000");
    addSource(d, m("100000"), m("13000"));
}
