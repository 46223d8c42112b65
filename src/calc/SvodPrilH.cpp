/*
 * Computes two sheets of property deductions from the declaration's income rows and its purchase
 * data. kTSvodSumPrilH1 sorts thirteen-percent rows, and currency rows when the currency flag is
 * set, into sale groups keyed by income and deduction code. Compute then caps those groups and
 * forms the totals. kTSvodSumPrilZ works out a resident's purchase deduction: a limit chosen by
 * year and scaled by the owned share, then expenses and interest set against a tax base built from
 * other sheets' totals in the kTSvodSum it is given. Those sheets must therefore be computed
 * before it.
 */
#include "SvodPrilH.h"

#include "BMLogik.h"
#include "RateMath.h"
#include "model/DeclClasses.h"
#include "storage/DateTime.h"

namespace {

constexpr Money kHousingLimit = Money::fromRoubles(1000000);
constexpr Money kOtherPropertyLimit = Money::fromRoubles(250000);
// The purchase limit for a year before 2008. kPurchaseLimit applies from 2008, and to pensioners
// after 2013.
constexpr Money kOldPurchaseLimit = Money::fromRoubles(1000000);
constexpr Money kPurchaseLimit = Money::fromRoubles(2000000);

CalcJson byLimitJson(const SaleByLimit& v) {
    return CalcJson()
        .money(QStringLiteral("ДохВсехИст"), v.ДохВсехИст)
        .money(QStringLiteral("НалВычет"), v.НалВычет);
}

CalcJson byExpensesJson(const SaleByExpenses& v) {
    return CalcJson()
        .money(QStringLiteral("ДохВсехИст"), v.ДохВсехИст)
        .money(QStringLiteral("РасхДок"), v.РасхДок);
}

} // namespace

void kTSvodSumPrilH1::add(qint32 incomeCode, qint32 deductionCode, Money income, Money deduction,
                          bool fromCurrency) {
    HousingSale& h = ВычЖилИмущ;
    OtherSale& o = ВычИноеИмущ;
    // Codes come from the user's file: any pair other than a known one counts
    // nowhere, and none may overflow into one that is known.
    if (deductionCode < 0 || deductionCode > 999)
        return;
    // The key puts the deduction code in the last three digits: income 1510 with deduction 903
    // gives 1510903. The range check keeps deduction 1903 with income 1510 from landing on
    // 1511903. The 64-bit product keeps large income codes from wrapping.
    switch (qint64(incomeCode) * 1000 + deductionCode) {
    case 1510903:
        h.СумИмущДок.ДохВсехИст += income;
        h.СумИмущДок.РасхДок += deduction;
        break;
    case 1510901:
        h.СумИмущ.ДохВсехИст += income;
        // Here the deduction is the group's whole income so far, not the row's deduction amount.
        // The limit is applied later, in Compute.
        h.СумИмущ.НалВычет = h.СумИмущ.ДохВсехИст;
        break;
    case 1511903:
        h.СумИмущДок.ДохВсехИст += income;
        // Rows from thirteen-percent sources have their expense capped at the row's income.
        // Currency rows are capped only later, against the group total.
        h.СумИмущДок.РасхДок += fromCurrency ? deduction : qMin(income, deduction);
        break;
    case 1511904:
        h.СумДолИмущ.ДохВсехИст += income;
        // The cap works the other way round here: currency rows are capped at their income, other
        // rows are not.
        h.СумДолИмущ.НалВычет += fromCurrency ? qMin(income, deduction) : deduction;
        break;
    case 1520906:
        o.СумИнИмущ.ДохВсехИст += income;
        o.СумИнИмущ.НалВычет += deduction;
        break;
    case 1520903:
        o.СумИнИмущДок.ДохВсехИст += income;
        o.СумИнИмущДок.РасхДок += deduction;
        break;
    case 4900908:
        СумИзтИмущ.ДохВсехИст += income;
        СумИзтИмущ.НалВычет += deduction;
        break;
    default:
        break;
    }
}

bool kTSvodSumPrilH1::Compute(const mTDeclaration& d) {
    const bool currency = d.incomeFlags() & mTDeclaration::kFlagCurrency;
    // Non-resident forms, and declarations with no income rows at all, leave every member
    // unchanged.
    if (d.Form() != FormKind::Resident || (d.thirteenSources.Count() == 0 && !currency))
        return true;
    for (const mTThirteenPercent& s : d.thirteenSources)
        for (const mTThirteenPercent::IncomeRow& r : s.rows())
            add(r.incomeCode, r.deductionCode, r.amount, r.deductionAmount, false);
    if (currency)
        for (const mTCurrencyIncome& c : d.currencyIncomes)
            add(c.incomeCode, c.deductionCode, c.incomeInRubles, c.deductionAmount, true);

    HousingSale& h = ВычЖилИмущ;
    h.СумИмущДок.РасхДок = qMin(h.СумИмущДок.РасхДок, h.СумИмущДок.ДохВсехИст);
    h.СумИмущ.НалВычет = qMin(h.СумИмущ.НалВычет, kHousingLimit);
    h.СумДолИмущ.НалВычет = qMin(h.СумДолИмущ.НалВычет, kHousingLimit);
    h.СумИмущОбщ.ДохВсехИст = h.СумИмущ.ДохВсехИст + h.СумДолИмущ.ДохВсехИст;
    // Each housing deduction, and then their sum, is capped at 1,000,000: 700,000 and 600,000 give
    // 1,000,000, not 1,300,000.
    h.СумИмущОбщ.НалВычет = qMin(h.СумИмущ.НалВычет + h.СумДолИмущ.НалВычет, kHousingLimit);
    h.ДохИстИтог = h.СумИмущОбщ.ДохВсехИст + h.СумИмущДок.ДохВсехИст;
    h.ВычИмущИтог = h.СумИмущОбщ.НалВычет + h.СумИмущДок.РасхДок;

    OtherSale& o = ВычИноеИмущ;
    // The limit of other property does not look at its income.
    o.СумИнИмущ.НалВычет = qMin(o.СумИнИмущ.НалВычет, kOtherPropertyLimit);
    o.ДохИстИтог = o.СумИнИмущ.ДохВсехИст + o.СумИнИмущДок.ДохВсехИст;
    o.ВычИнИмущИтог = o.СумИнИмущ.НалВычет + o.СумИнИмущДок.РасхДок;
    // СумИнИмущДок expenses and the СумИзтИмущ deduction enter this total without any cap.
    ВычетОбщ = h.ВычИмущИтог + o.ВычИнИмущИтог + СумИзтИмущ.НалВычет;
    return true;
}

CalcJson kTSvodSumPrilH1::ToJson() const {
    const HousingSale& h = ВычЖилИмущ;
    const OtherSale& o = ВычИноеИмущ;
    return CalcJson()
        .money(QStringLiteral("ВычетОбщ"), ВычетОбщ)
        .object(QStringLiteral("ВычЖилИмущ"),
                CalcJson()
                    .money(QStringLiteral("ДохИстИтог"), h.ДохИстИтог)
                    .money(QStringLiteral("ВычИмущИтог"), h.ВычИмущИтог)
                    .object(QStringLiteral("СумИмущ"), byLimitJson(h.СумИмущ))
                    .object(QStringLiteral("СумДолИмущ"), byLimitJson(h.СумДолИмущ))
                    .object(QStringLiteral("СумИмущОбщ"), byLimitJson(h.СумИмущОбщ))
                    .object(QStringLiteral("СумИмущДок"), byExpensesJson(h.СумИмущДок)))
        .object(QStringLiteral("ВычИноеИмущ"),
                CalcJson()
                    .money(QStringLiteral("ДохИстИтог"), o.ДохИстИтог)
                    .money(QStringLiteral("ВычИнИмущИтог"), o.ВычИнИмущИтог)
                    .object(QStringLiteral("СумИнИмущ"), byLimitJson(o.СумИнИмущ))
                    .object(QStringLiteral("СумИнИмущДок"), byExpensesJson(o.СумИнИмущДок)))
        .object(QStringLiteral("ВычИзтИмущ"),
                CalcJson().object(QStringLiteral("СумИзтИмущ"), byLimitJson(СумИзтИмущ)));
}

// Does nothing unless the deduction is granted and the form is a resident one.
bool kTSvodSumPrilZ::Compute(const mTDeclaration& d, const kTSvodSum& sum) {
    const mTConstructionDeduct& p = d.propertyDeduction;
    if (!p.granted || d.Form() != FormKind::Resident)
        return true;
    // A zero denominator can only come from a damaged or hand-made file; the page
    // never stores one. The whole object is then taken.
    qint64 numerator = p.shareNumerator;
    qint64 denominator = p.shareDenominator;
    if (denominator == 0)
        numerator = denominator = 1;
    // The year that picks the limit comes from the act date for an investment purchase, and from
    // the right registration date otherwise.
    const int year = TDateTime::toDate(p.byInvestment ? p.actDate : p.rightRegDate).year();
    Money limit = year < 2008 ? kOldPurchaseLimit : kPurchaseLimit;
    // A pensioner with a year after 2013 gets the higher limit in full, whatever share is owned.
    if (d.isPensioner && year > 2013) {
        limit = kPurchaseLimit;
        numerator = denominator = 1;
    }
    share = double(numerator) / double(denominator);
    СумРасхФакт = p.objectCost;
    // The cap is the limit scaled by the share. A 2,000,000 limit with share 1/2 gives 1,000,000,
    // so a cost of 3,000,000 is cut to 1,000,000 before rounding to kopecks.
    const Money limitOfShare = ScaleByFraction(limit, numerator, denominator);
    if (СумРасхФакт > limitOfShare)
        СумРасхФакт = limitOfShare;
    СумРасхФакт = RoundToKopecks(СумРасхФакт);

    СумФактУплПроц = p.interestPaid;
    ВычНАУвед = p.agentExpenses;
    ПроцНАУвед = p.agentInterest;
    // The base is the income of four sheets, less the deductions, exempt income and expenses of
    // the other sheets and this year's agent amounts, clipped at zero.
    const Money income =
        sum.prilA13.ДоходОбщ + sum.prilB13.ДоходИноРубОбщ + sum.prilV1.ДоходИт + sum.prilV2.ДоходИт;
    const Money before = sum.prilV1.ВычПрофИт + sum.prilV2.ВычПрофИт + sum.prilH1.ВычетОбщ +
                         sum.prilM.ДохНеНалОбщ + sum.prilG.РасходОбщИт + sum.prilG_In.РасходОбщИт +
                         sum.prilE2.ИтогВычСоциал + sum.prilE3.СумВычОбщ + sum.prilE1.ИтогВычСтанд +
                         sum.prilJ.ИтогСовОпер.РасхПрмВыч + ВычНАУвед + ПроцНАУвед;
    НалБаз13БезВыч = qMax(income - before, Money());

    ОстВычПршПред = p.carriedExpenses;
    ПроцПршПред = p.carriedInterest;
    ВычНовЗачПредНД = p.prevDeclExpenses;
    ВычПроцЗачПредНД = p.prevDeclInterest;
    ВычНовЗачПредУп = p.prevAgentExpenses;
    ВычПроцЗачПредУп = p.prevAgentInterest;
    ВычНовЗачПред = ВычНовЗачПредНД + ВычНовЗачПредУп;
    ВычПроцЗачПред = ВычПроцЗачПредНД + ВычПроцЗачПредУп;

    // These are what is left of the cost and of the interest after earlier years and this year's
    // agent amounts, clipped at zero.
    РасхНовВычНД = qMax(СумРасхФакт - ВычНовЗачПред - ВычНАУвед, Money());
    ПроцВычНД = qMax(СумФактУплПроц - ВычПроцЗачПред - ПроцНАУвед, Money());
    // Expenses are deducted before interest.
    if (НалБаз13БезВыч < РасхНовВычНД)
        РасхНовВычНД = НалБаз13БезВыч;
    // Interest gets only what expenses left of the base: base 500,000, expenses 400,000 and
    // interest 200,000 give interest 100,000.
    if (НалБаз13БезВыч < РасхНовВычНД + ПроцВычНД)
        ПроцВычНД = НалБаз13БезВыч - РасхНовВычНД;
    // Not clipped: negative when earlier years took more than the limit allows.
    ОстВычПрхСлед = СумРасхФакт - ВычНовЗачПред - ВычНАУвед - РасхНовВычНД;
    ПроцПрхСлед = qMax(СумФактУплПроц - ВычПроцЗачПред - ПроцНАУвед - ПроцВычНД, Money());
    return true;
}

CalcJson kTSvodSumPrilZ::ToJson() const {
    return CalcJson()
        .real(QStringLiteral("share"), share)
        .money(QStringLiteral("СумРасхФакт"), СумРасхФакт)
        .money(QStringLiteral("СумФактУплПроц"), СумФактУплПроц)
        .money(QStringLiteral("ВычНовЗачПред"), ВычНовЗачПред)
        .money(QStringLiteral("ВычНовЗачПредНД"), ВычНовЗачПредНД)
        .money(QStringLiteral("ВычНовЗачПредУп"), ВычНовЗачПредУп)
        .money(QStringLiteral("ВычПроцЗачПред"), ВычПроцЗачПред)
        .money(QStringLiteral("ВычПроцЗачПредНД"), ВычПроцЗачПредНД)
        .money(QStringLiteral("ВычПроцЗачПредУп"), ВычПроцЗачПредУп)
        .money(QStringLiteral("ОстВычПршПред"), ОстВычПршПред)
        .money(QStringLiteral("ПроцПршПред"), ПроцПршПред)
        .money(QStringLiteral("ВычНАУвед"), ВычНАУвед)
        .money(QStringLiteral("ПроцНАУвед"), ПроцНАУвед)
        .money(QStringLiteral("НалБаз13БезВыч"), НалБаз13БезВыч)
        .money(QStringLiteral("РасхНовВычНД"), РасхНовВычНД)
        .money(QStringLiteral("ПроцВычНД"), ПроцВычНД)
        .money(QStringLiteral("ОстВычПрхСлед"), ОстВычПрхСлед)
        .money(QStringLiteral("ПроцПрхСлед"), ПроцПрхСлед);
}
