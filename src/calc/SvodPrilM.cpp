/*
 * Computes three sheets of exempt and specially taxed income. kTSvodSumPrilM finds each payer with
 * a pay-in-kind row, spreads that payer's rows over months and exempts the pay in kind month by
 * month. It then sorts rows into fixed groups by income code, applies the per-group limits and
 * adds everything into ДохНеНалОбщ. kTSvodSumPrilM2 exempts advertising prizes from one 4000 limit
 * shared by all sources in the order they are read. kTSvodSumPrilM3 lists a resident's material
 * benefit sources with their withheld tax. Every Compute appends or adds, so members must start
 * cleared.
 */
#include "SvodPrilM.h"

#include "RateMath.h"
#include "model/DeclClasses.h"

#include <algorithm>

namespace {

constexpr qint32 kPayInKindCode = 2791; // pay in kind from agricultural producers
constexpr qint32 kMaterialBenefitCode = 2620;
constexpr qint32 kAdvertisingPrizeCode = 2740;
// The monthly amount that adds to the pay-in-kind limit, and the percent of a month's total pay
// that pay in kind may reach.
constexpr Money kPayInKindMonthly = Money::fromRoubles(4300);
constexpr qint64 kPayInKindPercent = 20;
constexpr Money kPrizeLimit = Money::fromRoubles(4000);

struct GroupRule {
    qint32 incomeCode;
    qint32 deductionCode;
    Money limit; // per row and in total; zero: the row's deduction amount, no limit
    ExemptGroup kTSvodSumPrilM::*group;
    const char16_t* name;
};

// Each income code has one rule; a code absent here is not exempt in any group.
const GroupRule kGroups[] = {
    {2762, 508, Money(), &kTSvodSumPrilM::МатПомРожд, u"МатПомРожд"},
    {2760, 503, Money::fromRoubles(4000), &kTSvodSumPrilM::МатПомРаб, u"МатПомРаб"},
    {2761, 506, Money::fromRoubles(4000), &kTSvodSumPrilM::МатПомИнв, u"МатПомИнв"},
    {2720, 501, Money::fromRoubles(4000), &kTSvodSumPrilM::ПодарНП, u"ПодарНП"},
    {2730, 502, Money::fromRoubles(4000), &kTSvodSumPrilM::ПризНП, u"ПризНП"},
    {2770, 504, Money::fromRoubles(4000), &kTSvodSumPrilM::ВозмМед, u"ВозмМед"},
    {2790, 507, Money::fromRoubles(10000), &kTSvodSumPrilM::ПомПодар, u"ПомПодар"},
};

bool validMonth(int month) {
    return month >= 1 && month <= 12;
}

// The month-by-month exemption of one producer's pay in kind: all or nothing per
// month, at most 20 percent of the month's pay and at most 4300 plus what earlier
// months left unused.
void exemptPayInKind(ProducerPayRow& row) {
    // Months before the first month with pay in kind show no total pay; the loop stops at that
    // month.
    for (ProducerMonth& m : row.months) {
        if (!m.ОплТрудНатур.isZero())
            break;
        m.ОплТрудОбщ = Money();
    }
    Money carried;
    for (ProducerMonth& m : row.months) {
        m.ДохНеНалПред = carried;
        Money exempt = m.ОплТрудНатур;
        // Worked through: a month with total 30,000 and pay in kind 5,000 passes the 6,000 share
        // test but exceeds 0 + 4300, so nothing is exempt and 0 is carried. A next month with
        // total 20,000 and 3,000 in kind exempts 3,000 and carries 4300 − 3000 = 1300.
        if (m.ОплТрудНатур > RateProduct(m.ОплТрудОбщ, kPayInKindPercent, RateRounding::Kopecks))
            exempt = Money();
        if (m.ОплТрудНатур > carried + kPayInKindMonthly)
            exempt = Money();
        // A month without exemption passes the limit on but adds none of its own.
        m.ДохНеНалПослед =
            exempt.isZero() ? carried : qMax(carried + kPayInKindMonthly - exempt, Money());
        m.ДоходНеНалМ = exempt;
        carried = m.ДохНеНалПослед;
        row.ДоходНеНал += exempt;
    }
}

CalcJson groupJson(const ExemptGroup& g) {
    return CalcJson()
        .money(QStringLiteral("ДоходВсИст"), g.ДоходВсИст)
        .money(QStringLiteral("ДоходНеНал"), g.ДоходНеНал);
}

} // namespace

// Producers are handled first, then the groups. The total adds the producers' exemption and each
// group's capped exemption.
bool kTSvodSumPrilM::Compute(const mTDeclaration& d) {
    collectProducers(d);
    for (ProducerPayRow& row : ДохОплСХ) {
        exemptPayInKind(row);
        ДохНеНалОплСХ += row.ДоходНеНал;
    }
    collectGroups(d);
    ДохНеНалОбщ = ДохНеНалОплСХ;
    for (const GroupRule& rule : kGroups)
        ДохНеНалОбщ += (this->*rule.group).ДоходНеНал;
    return true;
}

void kTSvodSumPrilM::collectProducers(const mTDeclaration& d) {
    // The payer list may be missing, which leaves no producer rows. sourceIndex is a position in
    // this list.
    const mTOwnedList<mTThirteenPercent>* list = d.ThirteenPayers();
    if (list == nullptr)
        return;
    for (int i = 0; i < list->Count(); ++i) {
        const mTThirteenPercent& s = list->Get(i);
        const auto& rows = s.rows();
        // A payer counts as a producer if any row has the pay-in-kind code. All its rows then go
        // into the monthly totals, and only the pay-in-kind rows into pay in kind.
        const bool producer = std::any_of(
            rows.begin(), rows.end(), [](const auto& r) { return r.incomeCode == kPayInKindCode; });
        if (!producer)
            continue;
        ProducerPayRow row;
        row.sourceIndex = i;
        row.sourceInn = s.sourceInn;
        row.sourceKpp = s.sourceKpp;
        for (const mTThirteenPercent::IncomeRow& r : rows) {
            // Months outside 1 to 12 are skipped, which keeps months[month - 1] in range.
            if (!validMonth(r.month))
                continue;
            ProducerMonth& m = row.months[std::size_t(r.month - 1)];
            if (r.incomeCode == kPayInKindCode)
                m.ОплТрудНатур += r.amount;
            m.ОплТрудОбщ += r.amount;
        }
        ДохОплСХ.push_back(std::move(row));
    }
}

void kTSvodSumPrilM::collectGroups(const mTDeclaration& d) {
    const bool currency = d.incomeFlags() & mTDeclaration::kFlagCurrency;
    // Without thirteen-percent sources and without the currency flag, no group is filled and no
    // limit is applied.
    if (d.thirteenSources.Count() == 0 && !currency)
        return;
    for (const mTThirteenPercent& s : d.thirteenSources)
        for (const mTThirteenPercent::IncomeRow& r : s.rows())
            addToGroup(r.incomeCode, r.deductionCode, r.amount, r.deductionAmount);
    if (currency)
        for (const mTCurrencyIncome& c : d.currencyIncomes)
            addToGroup(c.incomeCode, c.deductionCode, c.incomeInRubles, c.deductionAmount);
    // The limit is applied again to the group total. Two МатПомРаб rows of 3,000 give 3,000 each,
    // and 4,000 together.
    for (const GroupRule& rule : kGroups)
        if (!rule.limit.isZero())
            (this->*rule.group).ДоходНеНал = qMin((this->*rule.group).ДоходНеНал, rule.limit);
}

void kTSvodSumPrilM::addToGroup(qint32 incomeCode, qint32 deductionCode, Money income,
                                Money deduction) {
    for (const GroupRule& rule : kGroups) {
        if (rule.incomeCode != incomeCode)
            continue;
        ExemptGroup& g = this->*rule.group;
        g.ДоходВсИст += income;
        // A row with the income code but another deduction code adds to income and exempts
        // nothing. A rule with a zero limit takes the row's deduction amount as given.
        if (deductionCode == rule.deductionCode)
            g.ДоходНеНал += rule.limit.isZero() ? deduction : qMin(income, rule.limit);
        return;
    }
}

// Names and pointers come in table order; the pointers are valid only while this object lives.
std::vector<kTSvodSumPrilM::NamedGroup> kTSvodSumPrilM::groups() const {
    std::vector<NamedGroup> named;
    for (const GroupRule& rule : kGroups)
        named.push_back({QString::fromUtf16(rule.name), &(this->*rule.group)});
    return named;
}

CalcJson kTSvodSumPrilM::ToJson() const {
    CalcJson j;
    j.money(QStringLiteral("ДохНеНалОбщ"), ДохНеНалОбщ)
        .money(QStringLiteral("ДохНеНалОплСХ"), ДохНеНалОплСХ);
    for (const NamedGroup& g : groups())
        j.object(g.name, groupJson(*g.group));
    std::vector<CalcJson> rows;
    for (const ProducerPayRow& r : ДохОплСХ) {
        std::vector<CalcJson> months;
        // Месяц is written from 1, matching row.months[month - 1] in collectProducers.
        for (std::size_t m = 0; m < r.months.size(); ++m) {
            const ProducerMonth& pm = r.months[m];
            months.push_back(CalcJson()
                                 .number(QStringLiteral("Месяц"), qint64(m + 1))
                                 .money(QStringLiteral("ОплТрудОбщ"), pm.ОплТрудОбщ)
                                 .money(QStringLiteral("ОплТрудНатур"), pm.ОплТрудНатур)
                                 .money(QStringLiteral("ДохНеНалПред"), pm.ДохНеНалПред)
                                 .money(QStringLiteral("ДоходНеНалМ"), pm.ДоходНеНалМ)
                                 .money(QStringLiteral("ДохНеНалПослед"), pm.ДохНеНалПослед));
        }
        rows.push_back(CalcJson()
                           .number(QStringLiteral("source"), r.sourceIndex)
                           .text(QStringLiteral("ИНН"), r.sourceInn)
                           .text(QStringLiteral("КПП"), r.sourceKpp)
                           .money(QStringLiteral("ДоходНеНал"), r.ДоходНеНал)
                           .list(QStringLiteral("СумДохМес"), std::move(months)));
    }
    j.list(QStringLiteral("ДохОплСХ"), std::move(rows));
    return j;
}

// The 4000 limit is shared: deductions of 3,000 and then 2,000 exempt 3,000 and 1,000. Every later
// row is still listed, with 0 exempt.
bool kTSvodSumPrilM2::Compute(const mTDeclaration& d) {
    Money remaining = kPrizeLimit;
    auto add = [&](bool fromThirteen, int index, const mTSourseIncomeInfo& s, Money deduction) {
        const Money exempt = qMin(deduction, remaining);
        СвДоход.push_back(
            {fromThirteen, index, s.sourceInn, s.sourceKpp, s.sourceName, s.totalIncome, exempt});
        ДоходНеНалОбщ += exempt;
        remaining -= exempt;
    };
    // Thirty-five-percent sources are read only for a resident, and before the thirteen-percent
    // ones, so they take the limit first. Rows with a zero deduction code are not listed.
    if (d.Form() == FormKind::Resident)
        for (int i = 0; i < d.thirtyFiveSources.Count(); ++i) {
            const mTThirtyFivePercent& s = d.thirtyFiveSources.Get(i);
            if (s.incomeCode == kAdvertisingPrizeCode && s.deductionCode != 0)
                add(false, i, s, s.deductionAmount);
        }
    for (int i = 0; i < d.thirteenSources.Count(); ++i) {
        const mTThirteenPercent& s = d.thirteenSources.Get(i);
        for (const mTThirteenPercent::IncomeRow& r : s.rows())
            if (r.incomeCode == kAdvertisingPrizeCode && r.deductionCode != 0)
                add(true, i, s, r.deductionAmount);
    }
    return true;
}

CalcJson kTSvodSumPrilM2::ToJson() const {
    // list tells which declaration list sourceIndex points into.
    std::vector<CalcJson> rows;
    for (const PrizeRow& r : СвДоход)
        rows.push_back(CalcJson()
                           .text(QStringLiteral("list"), r.fromThirteen
                                                             ? QStringLiteral("thirteenSources")
                                                             : QStringLiteral("thirtyFiveSources"))
                           .number(QStringLiteral("source"), r.sourceIndex)
                           .text(QStringLiteral("ИНН"), r.sourceInn)
                           .text(QStringLiteral("КПП"), r.sourceKpp)
                           .text(QStringLiteral("Наим"), r.sourceName)
                           .money(QStringLiteral("Доход"), r.Доход)
                           .money(QStringLiteral("ДоходНеНал"), r.ДоходНеНал));
    return CalcJson()
        .money(QStringLiteral("ДоходНеНалОбщ"), ДоходНеНалОбщ)
        .list(QStringLiteral("СвДоход"), std::move(rows));
}

// Only a resident's sources are listed; each source with the material benefit code adds its
// withheld tax to НалогУдЛОбщ.
bool kTSvodSumPrilM3::Compute(const mTDeclaration& d) {
    if (d.Form() != FormKind::Resident)
        return true;
    for (int i = 0; i < d.thirtyFiveSources.Count(); ++i) {
        const mTThirtyFivePercent& s = d.thirtyFiveSources.Get(i);
        if (s.incomeCode != kMaterialBenefitCode)
            continue;
        РасчНалогУдЛ.push_back({i, s.sourceInn, s.sourceKpp, s.sourceOkato, s.sourceName,
                                s.totalIncome, s.taxWithheld});
        НалогУдЛОбщ += s.taxWithheld;
    }
    return true;
}

CalcJson kTSvodSumPrilM3::ToJson() const {
    std::vector<CalcJson> rows;
    for (const BenefitRow& r : РасчНалогУдЛ)
        rows.push_back(CalcJson()
                           .number(QStringLiteral("source"), r.sourceIndex)
                           .text(QStringLiteral("ИНН"), r.sourceInn)
                           .text(QStringLiteral("КПП"), r.sourceKpp)
                           .text(QStringLiteral("ОКАТО"), r.sourceOkato)
                           .text(QStringLiteral("Наим"), r.sourceName)
                           .money(QStringLiteral("Доход"), r.Доход)
                           .money(QStringLiteral("НалогУдЛ"), r.НалогУдЛ));
    return CalcJson()
        .money(QStringLiteral("НалогУдЛОбщ"), НалогУдЛОбщ)
        .list(QStringLiteral("РасчНалогУдЛ"), std::move(rows));
}
