#include "SectionChecks.h"

#include "CheckKit.h"
#include "calc/RateMath.h"
#include "model/DeclClasses.h"
#include "storage/DateTime.h"

#include <limits>

using CheckKit::Findings;

namespace {

int yearOf(double date) {
    return TDateTime::toDate(date).year();
}

// What may pass from earlier years: 2 000 000 times the share of the object,
// to kopecks with halves up.
Money carryLimit(const mTDeclaration& d, int year) {
    const mTConstructionDeduct& p = d.propertyDeduction;
    qint64 numerator = p.shareNumerator;
    qint64 denominator = p.shareDenominator;
    // The page never stores a zero denominator; one from a hand-made or
    // damaged file means the whole object, as in the calculation.
    if (denominator == 0 || (d.isPensioner && year >= 2014))
        numerator = denominator = 1;
    // 2 000 000.00 counted in kopecks, so that the exact scaling rounds half up
    // straight to kopecks.
    const Money kopecks = ScaleByFraction(Money::fromRaw(200000000), numerator, denominator);
    constexpr qint64 kPerKopeck = Money::kScale / 100;
    if (kopecks.raw() > std::numeric_limits<qint64>::max() / kPerKopeck)
        return Money::fromRaw(std::numeric_limits<qint64>::max());
    return Money::fromRaw(kopecks.raw() * kPerKopeck);
}

} // namespace

CheckFindings CheckSocialDeduction(const mTDeclaration& d) {
    const mTSocialDeduct& s = d.socialDeduction;
    Findings f;
    f.add(s.granted && s.charity.isZero() && s.ownEducation.isZero() && s.treatment.isZero() &&
              s.expensiveTreatment.isZero() && s.voluntaryInsurance.isZero() &&
              s.extraPensionContributions.isZero() && s.childEducation.empty() &&
              s.pensionContracts.empty(),
          QStringLiteral("Не введены данные по социальным налоговым вычетам"), 1);
    return f.take();
}

// Standard deductions come from one employer at a time; asked once, however
// many months overlap.
CheckFindings CheckStandardDeduction(const mTDeclaration& d) {
    const mTStandartDeduct& s = d.standardDeduction;
    const quint8 flags = d.incomeFlags();
    Findings f;
    if (!s.granted || s.ownMonthlyData || (flags & mTDeclaration::kFlagBusiness) ||
        !(flags & mTDeclaration::kFlagAgents))
        return f.take();
    for (std::size_t month = 0; month < 12; ++month) {
        int marks = 0;
        for (const mTThirteenPercent& src : d.thirteenSources)
            if (src.monthlyStdDeduction[month].present)
                ++marks;
        if (marks > 1) {
            f.add(true,
                  QStringLiteral("Вы не могли получать стандартные вычеты работая в нескольких "
                                 "местах ОДНОВРЕМЕННО."),
                  2);
            break;
        }
    }
    return f.take();
}

CheckFindings CheckPropertyDeduction(const mTDeclaration& d, CheckFor who) {
    const mTConstructionDeduct& p = d.propertyDeduction;
    const bool page = who == CheckFor::Page;
    Findings f;
    if (!p.granted)
        return f.take();
    f.add(p.objectKind == 0, QStringLiteral("Не введено наименование объекта"), 1);
    f.add(p.ownershipKind == 0, QStringLiteral("Не введен вид собственности"), 10);
    f.add(p.taxpayerSign == 0, QStringLiteral("Не введен признак налогоплательщика"), 11);
    if (page)
        f.add(p.objectPostIndex.trimmed().isEmpty(), QStringLiteral("Не введен почтовый индекс"),
              2);
    f.add(p.objectRegionCode == QLatin1String("0") || (page && p.objectRegionCode.isEmpty()),
          QStringLiteral("Не указан код региона"), 12);
    // The year that fixes the rules: the act of transfer for an investment
    // contract, otherwise the registration of the right.
    const int year = yearOf(p.byInvestment ? p.actDate : p.rightRegDate);
    f.add(!d.isPensioner && yearOf(p.firstUseYear) < year && year >= 2009,
          p.byInvestment
              ? QStringLiteral("Год начала пользования льготой меньше даты акта о передаче")
              : QStringLiteral("Год начала пользования льготой меньше даты регистрации прав "
                               "собственности"),
          5);
    if (page)
        return f.take();
    f.add(year >= 2008 && p.prevDeclExpenses > Money::fromRoubles(2000000),
          QStringLiteral("В предыдущие отчетные годы не могли зачесть более 2000000 рублей"), 8);
    f.add(year < 2008 && p.prevDeclExpenses > Money::fromRoubles(1000000),
          QStringLiteral("В предыдущие отчетные годы не могли зачесть более 1000000 рублей"), 8);
    f.add(CheckKit::sum(p.prevDeclExpenses, p.prevAgentExpenses, p.carriedExpenses) >
              carryLimit(d, year),
          QStringLiteral("Перейти с прошлого года может не более 2000000 рублей * долю "
                         "собственности (за вычетом уже зачтенных сумм)"),
          6);
    return f.take();
}
