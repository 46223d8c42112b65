/*
 * Works out the standard deductions of a resident on sheet E1. Compute first fills the monthly
 * incomes, the set of months with income and the cumulative totals. It takes these either from the
 * deduction's own monthly figures or from the 13 percent sources marked for standard deductions.
 * countWithin then counts the income months before each cumulative limit is passed, and personal
 * and children turn those counts and month flags into the deduction amounts. The final total is
 * these amounts, capped by the year's cumulative income. The month bits, and on the source path
 * the monthly incomes, are added to rather than cleared, so Compute expects a freshly reset
 * object.
 */
#include "SvodPrilE1.h"

#include "RateMath.h"
#include "model/DeclClasses.h"

#include <bit>

namespace {

// Cumulative income up to which the 400 rouble personal deduction is given.
constexpr Money kPersonalLimit = Money::fromRoubles(40000);
// Cumulative income up to which child deductions are given; the last month within it bounds the
// per-month child loops.
constexpr Money kChildLimit = Money::fromRoubles(280000);

// The child deduction kinds: first and second children, from the third on,
// disabled children. Amounts per child and month, to a parent / a single parent.
struct ChildKind {
    // Member pointers let one loop in children read each kind's flag, count and monthly counts,
    // and add to that kind's own pair of fields.
    quint8 mTStandartDeduct::*isConst;
    qint32 mTStandartDeduct::*count;
    std::array<qint32, 12> mTStandartDeduct::*byMonth;
    // Roubles per child and month for a parent; a single parent gets twice this.
    qint64 parentRate;
    Money kTSvodSumPrilE1::*parentTarget;
    Money kTSvodSumPrilE1::*singleTarget;
};

// First children and third-or-later children add into the same two fields; disabled children have
// their own pair.
const ChildKind kChildKinds[] = {
    {&mTStandartDeduct::childrenConst, &mTStandartDeduct::childrenCount,
     &mTStandartDeduct::childrenByMonth, 1000, &kTSvodSumPrilE1::ВычСтандРеб,
     &kTSvodSumPrilE1::ВычСтРебОпек},
    {&mTStandartDeduct::thirdConst, &mTStandartDeduct::thirdCount, &mTStandartDeduct::thirdByMonth,
     3000, &kTSvodSumPrilE1::ВычСтандРеб, &kTSvodSumPrilE1::ВычСтРебОпек},
    {&mTStandartDeduct::disabledConst, &mTStandartDeduct::disabledCount,
     &mTStandartDeduct::disabledByMonth, 3000, &kTSvodSumPrilE1::ВычСтРебИнв,
     &kTSvodSumPrilE1::ВычСтРебИнвОпек},
};

// childMode 101 pays the plain parent rate and 103 decides single or not month by month. Any other
// non-zero mode is paid at the doubled rate.
constexpr qint32 kChildOrdinary = 101;
constexpr qint32 kChildSingleByMonth = 103;

} // namespace

const std::array<const char16_t*, 12> kTSvodSumPrilE1::kCumulativeNames = {
    u"ИтогЯнв",    u"ИтогЯнвФевр", u"ИтогЯнвМарт", u"ИтогЯнвАпр", u"ИтогЯнвМай",  u"ИтогЯнвИюн",
    u"ИтогЯнвИюл", u"ИтогЯнвАвг",  u"ИтогЯнвСент", u"ИтогЯнвОкт", u"ИтогЯнвНояб", u"ИтогЯнвДек"};

bool kTSvodSumPrilE1::Compute(const mTDeclaration& d) {
    const mTStandartDeduct& sd = d.standardDeduction;
    // Only the counts and the total are cleared here. The seven deduction fields keep what they
    // hold unless personal or children set them.
    КолМес40000 = КолМес280000 = 0;
    ИтогВычСтанд = Money();
    if (sd.granted && d.Form() == FormKind::Resident) {
        bool counted = true;
        if (sd.ownMonthlyData) {
            // A loss is carried forward: it shows as 0 but lowers the next months.
            Money running;
            for (int m = 1; m <= 12; ++m) {
                monthIncome[m - 1] = sd.monthIncome[m - 1];
                monthExpense[m - 1] = sd.monthExpense[m - 1];
                if (sd.monthTicked[m - 1])
                    incomeMonths |= quint16(1u << (m - 1));
                // Example: January income 10000 with expense 15000 leaves running at -5000 and
                // cumulative at 0. February income 20000 then gives 15000, not 20000.
                running += monthIncome[m - 1] - monthExpense[m - 1];
                cumulative[m - 1] = qMax(running, Money());
            }
        } else {
            // Stays false when no row falls in a month from 1 to 12. The counts and lastChildMonth
            // then stay 0, which gives no child deduction and no code 103 deduction.
            counted = false;
            for (const mTThirteenPercent& s : d.thirteenSources) {
                if (!s.stdDeductionsHere)
                    continue;
                for (const mTThirteenPercent::IncomeRow& r : s.rows()) {
                    if (r.month < 1 || r.month > 12)
                        continue;
                    monthIncome[r.month - 1] += r.amount - r.deductionAmount;
                    incomeMonths |= quint16(1u << (r.month - 1));
                    counted = true;
                }
            }
            Money running;
            for (int m = 1; m <= 12; ++m) {
                running += monthIncome[m - 1];
                // Not floored at zero, unlike the own-data path.
                cumulative[m - 1] = running;
            }
        }
        int lastChildMonth = 0;
        if (counted) {
            int walked = 0;
            // Only the count matters for the 40000 limit; walked is kept only for the child limit.
            КолМес40000 = countWithin(kPersonalLimit, walked);
            КолМес280000 = countWithin(kChildLimit, lastChildMonth);
        }
        personal(sd);
        children(sd, lastChildMonth);
    }
    const Money total = ВычСтанд218_1_1 + ВычСтанд218_1_2 + ВычСтанд218_1_3 + ВычСтандРеб +
                        ВычСтРебОпек + ВычСтРебИнв + ВычСтРебИнвОпек;
    // If the year's income is below the sum of the deductions, the total is that income cut to
    // whole roubles; otherwise it is the full sum.
    ИтогВычСтанд = cumulative[11] < total ? TruncRoubles(cumulative[11]) : total;
    ИтогВычСтанд = qMax(ИтогВычСтанд, Money());
    return true;
}

int kTSvodSumPrilE1::monthsInSet() const {
    return std::popcount(unsigned(incomeMonths));
}

// Months 1 to 11 stop at the first one whose cumulative income passes the limit. walked is the
// number of months before it, and count is those of them with income. Example: limit 40000 with
// income in January to March at cumulative 15000, 30000 and 45000: March stops the walk with
// walked 2 and count 2.
int kTSvodSumPrilE1::countWithin(Money limit, int& walked) const {
    int count = 0;
    walked = 0;
    for (int m = 1; m <= 11; ++m) {
        if (cumulative[m - 1] > limit)
            return count;
        ++walked;
        if (inSet(m))
            ++count;
    }
    // December counts only if it has income and stays within the limit. Without December income,
    // walked ends at 11 even when the limit is never passed.
    if (inSet(12) && cumulative[11] <= limit) {
        ++walked;
        ++count;
    }
    return count;
}

void kTSvodSumPrilE1::personal(const mTStandartDeduct& sd) {
    switch (sd.personalCode) {
    // Codes 104 and 105 count every income month, 103 only those within 40000, and 110 decides
    // month by month. Any other code gives no personal deduction.
    case 103:
        ВычСтанд218_1_3 = Money::fromRoubles(400) * КолМес40000;
        break;
    case 104:
        ВычСтанд218_1_2 = Money::fromRoubles(500) * monthsInSet();
        break;
    case 105:
        ВычСтанд218_1_1 = Money::fromRoubles(3000) * monthsInSet();
        break;
    case 110: {
        bool exceeded = false;
        for (int m = 1; m <= 12; ++m) {
            // Once the cumulative income passes 40000 the flag stays set, and the check also runs
            // for months without income.
            exceeded = exceeded || cumulative[m - 1] > kPersonalLimit;
            if (!inSet(m))
                continue;
            switch (sd.monthCombination[m - 1]) {
            case 2:
                ВычСтанд218_1_1 += Money::fromRoubles(3000);
                break;
            case 1:
                ВычСтанд218_1_2 += Money::fromRoubles(500);
                break;
            case 0:
                // A month coded 0 gives 400 only before the limit is passed; codes other than 0, 1
                // and 2 give nothing.
                if (!exceeded)
                    ВычСтанд218_1_3 += Money::fromRoubles(400);
                break;
            }
        }
        break;
    }
    default:
        break;
    }
}

void kTSvodSumPrilE1::children(const mTStandartDeduct& sd, int lastMonth) {
    // Cleared first because several kinds add into shared targets.
    ВычСтандРеб = ВычСтРебОпек = ВычСтРебИнв = ВычСтРебИнвОпек = Money();
    if (sd.childMode == 0)
        return;
    for (const ChildKind& kind : kChildKinds) {
        const bool isConst = sd.*kind.isConst;
        const qint32 count = sd.*kind.count;
        const auto& byMonth = sd.*kind.byMonth;
        if (sd.childMode == kChildSingleByMonth) {
            // The single-parent status of each month decides rate and target.
            for (int m = 1; m <= lastMonth; ++m) {
                if (!inSet(m))
                    continue;
                // A constant count holds for every month; otherwise each month's own count is
                // used.
                const qint32 n = isConst ? count : byMonth[m - 1];
                // A zero flag sends the month to the single-parent field at twice the rate; any
                // other value sends it to the parent field.
                if (sd.monthSingleParent[m - 1] == 0)
                    this->*kind.singleTarget += Money::fromRoubles(2 * kind.parentRate) * n;
                else
                    this->*kind.parentTarget += Money::fromRoubles(kind.parentRate) * n;
            }
            continue;
        }
        const bool single = sd.childMode != kChildOrdinary;
        const qint64 rate = single ? 2 * kind.parentRate : kind.parentRate;
        Money& target = this->*(single ? kind.singleTarget : kind.parentTarget);
        if (isConst) {
            // Example: two first children, ordinary mode, КолМес280000 = 5: 1000 × 5 × 2 = 10000
            // into ВычСтандРеб. For a single parent it is 2000 × 10 = 20000 into ВычСтРебОпек.
            target += Money::fromRoubles(rate) * (qint64(КолМес280000) * count);
        } else {
            // These are the same months the constant case counts: months with income, up to the
            // last one within 280000.
            for (int m = 1; m <= lastMonth; ++m)
                if (inSet(m))
                    target += Money::fromRoubles(rate) * byMonth[m - 1];
        }
    }
}

CalcJson kTSvodSumPrilE1::ToJson() const {
    CalcJson j;
    j.money(QStringLiteral("ИтогВычСтанд"), ИтогВычСтанд);
    for (std::size_t m = 0; m < 12; ++m)
        j.money(QString::fromUtf16(kCumulativeNames[m]), cumulative[m]);
    j.number(QStringLiteral("КолМес40000"), КолМес40000)
        .number(QStringLiteral("КолМес280000"), КолМес280000)
        .money(QStringLiteral("ВычСтанд218.1.1"), ВычСтанд218_1_1)
        .money(QStringLiteral("ВычСтанд218.1.2"), ВычСтанд218_1_2)
        .money(QStringLiteral("ВычСтанд218.1.3"), ВычСтанд218_1_3)
        .money(QStringLiteral("ВычСтандРеб"), ВычСтандРеб)
        .money(QStringLiteral("ВычСтРебОпек"), ВычСтРебОпек)
        .money(QStringLiteral("ВычСтРебИнв"), ВычСтРебИнв)
        .money(QStringLiteral("ВычСтРебИнвОпек"), ВычСтРебИнвОпек);
    std::vector<CalcJson> months;
    // One entry for every month, whether or not it had income.
    for (int m = 1; m <= 12; ++m)
        months.push_back(CalcJson()
                             .number(QStringLiteral("month"), m)
                             .money(QStringLiteral("income"), monthIncome[m - 1])
                             .money(QStringLiteral("expense"), monthExpense[m - 1])
                             .flag(QStringLiteral("hasIncome"), inSet(m)));
    j.list(QStringLiteral("months"), std::move(months));
    return j;
}
