/*
 * Computes the summary sections of the declaration: one section per tax rate, then the list of
 * amounts payable or refundable per budget code and OKATO. Each rate section's Compute reads
 * earlier summary parts through kTSvodSum, such as exempt income, deductions and per-source
 * totals. Depending on the form kind, it sets the income, the base and the computed tax. It then
 * credits withheld tax, advances and notified payments against that tax, and splits the difference
 * into a refund or an amount still to pay. kTSvodSumList6 reads the rate sections' refund, payable
 * and income from sum, so those sections must be computed before it.
 */
#include "SvodSections.h"

#include "BMLogik.h"
#include "RateMath.h"
#include "model/DeclClasses.h"

#include <initializer_list>

namespace {

// The notified payments made under one of the codes.
Money notified(const mTDeclaration& d, std::initializer_list<QString> codes) {
    // Sums paymentAmount of each notified payment whose budgetCode matches any listed code. The
    // break stops at the first match, so a code listed twice does not count a payment twice. With
    // no payments or no match, the result is a zero Money.
    Money total;
    for (const mTNalog& p : d.notifiedPayments)
        for (const QString& code : codes)
            if (p.budgetCode == code) {
                total += p.paymentAmount;
                break;
            }
    return total;
}

Money positive(Money v) {
    // Clamps at zero: -150 becomes 0, and 150 stays 150.
    return qMax(v, Money());
}

// Refund when more was credited than computed, else nothing.
Money refundOf(Money computed, Money credited) {
    // Computed 1000 with credited 1300 gives 300. Credited 1000 or less gives zero, so an equal
    // amount neither refunds nor owes.
    return computed < credited ? credited - computed : Money();
}

// The zero line of a declaration with nothing to pay: entrepreneurs, heads of a
// farm, notaries and lawyers use the business code.
const QString& nothingCode(const mTDeclaration& d) {
    return d.taxpayerKind <= 3 ? BudgetCode::kBusiness : BudgetCode::kPayable;
}

} // namespace

// Callers set Исчисл and УдержОбщ before calling; this reads both and overwrites ПодлВозв and
// ПодлУпл.
Money kTSvodRateSection::settleNotified(const mTDeclaration& d,
                                        std::initializer_list<QString> codes, Money alsoCredited,
                                        Money paidAbroad) {
    const Money payments = notified(d, codes);
    // Computed 1000, withheld 600, payments 200 and nothing else credited give credited 800: no
    // refund and a payable of 200 less paidAbroad. With 300 paid abroad the payable clamps to 0
    // and there is still no refund, because paidAbroad is left out of the refund comparison.
    const Money credited = УдержОбщ + alsoCredited + payments;
    ПодлВозв = refundOf(Исчисл, credited);
    ПодлУпл = positive(Исчисл - credited - paidAbroad);
    return payments;
}

bool kTSvodSumList1::Compute(const mTDeclaration& d, const kTSvodSum& sum) {
    // Non-residents take only the sheet A13 income, with no exempt part subtracted. Residents add
    // the V1, V2 and B13 totals and subtract the exempt total from prilM.
    if (d.Form() == FormKind::NonResident) {
        ДоходОбщ = sum.prilA13.ДоходОбщ;
        ДоходОбщНал = ДоходОбщ;
        РасхВычОбщ = sum.prilH1.ВычетОбщ + sum.prilG.РасходОбщИт + sum.prilG_In.РасходОбщИт;
    } else {
        ДоходОбщ = sum.prilA13.ДоходОбщ + sum.prilV1.ДоходИт + sum.prilV2.ДоходИт +
                   sum.prilB13.ДоходИноРубОбщ;
        ДоходОбщНеНал = sum.prilM.ДохНеНалОбщ;
        // Kept negative when the exempt income exceeds the income.
        ДоходОбщНал = ДоходОбщ - ДоходОбщНеНал;
        const kTSvodSumPrilZ& z = sum.prilZ;
        РасхВычОбщ = sum.prilE1.ИтогВычСтанд + sum.prilE2.ИтогВычСоциал + sum.prilE3.СумВычОбщ +
                     sum.prilH1.ВычетОбщ + z.РасхНовВычНД + z.ПроцВычНД + z.ПроцНАУвед +
                     z.ВычНАУвед + sum.prilJ.ИтогСовОпер.РасхПрмВыч + sum.prilV1.ВычПрофИт +
                     sum.prilV2.ВычПрофИт + sum.prilG.РасходОбщИт + sum.prilG_In.РасходОбщИт;
        УплФактАв = sum.prilV1.УплАванИт + sum.prilV2.УплАванИт;
        УплИно = sum.prilB13.НалЗачРФОбщ;
    }
    // The base never goes below zero, even when ДоходОбщНал is negative.
    НалБаза = positive(ДоходОбщНал - РасхВычОбщ);
    Исчисл = TaxAt(НалБаза, 13);
    УдержОбщ = sum.prilA13.НалУдержИт;
    УплФиксирАв = sum.prilA13.НалУплФАП;
    // Payments notified under either 13 percent code count as credited, along with withheld tax
    // and both kinds of advance.
    payments13 = notified(d, {BudgetCode::kPayable13b, BudgetCode::kPayable13a});
    const Money credited = УдержОбщ + УплФактАв + УплФиксирАв + payments13;
    // Computed 1000, credited 800 and УплИно 300 give no refund, and 1000 - 800 - 300 clamps to a
    // payable of 0.
    ПодлВозв = refundOf(Исчисл, credited);
    // Tax paid abroad lowers what is payable but never makes a refund.
    ПодлУпл = Исчисл > credited ? positive(Исчисл - credited - УплИно) : Money();
    return true;
}

CalcJson kTSvodSumList1::ToJson() const {
    return CalcJson().amounts({{u"ДоходОбщ", ДоходОбщ},
                               {u"ДоходОбщНеНал", ДоходОбщНеНал},
                               {u"РасхВычОбщ", РасхВычОбщ},
                               {u"ДоходОбщНал", ДоходОбщНал},
                               {u"НалБаза", НалБаза},
                               {u"Исчисл", Исчисл},
                               {u"УдержОбщ", УдержОбщ},
                               {u"УплФактАв", УплФактАв},
                               {u"УплФиксирАв", УплФиксирАв},
                               {u"payments13", payments13},
                               {u"УплИно", УплИно},
                               {u"ПодлВозв", ПодлВозв},
                               {u"ПодлУпл", ПодлУпл}});
}

bool kTSvodSumList2::Compute(const mTDeclaration& d, const kTSvodSum& sum) {
    // Only the non-resident branch sets income, base, computed and withheld amounts here, but
    // settleNotified runs for every form, under the general payable code.
    if (d.Form() == FormKind::NonResident) {
        ДоходОбщ = sum.prilA30.ДоходОбщ;
        // Non-resident exempt income combines prilM's total with the prize exemption of prilM2.
        ДоходОбщНеНал = sum.prilM.ДохНеНалОбщ + sum.prilM2.ДоходНеНалОбщ;
        ДоходОбщНал = ДоходОбщ - ДоходОбщНеНал;
        РасхОбщ = sum.prilJ.ИтогСовОпер.РасхПрмВыч;
        НалБаза = positive(ДоходОбщНал - РасхОбщ);
        Исчисл = TaxAt(НалБаза, 30);
        УдержОбщ = sum.prilA30.НалУдержИт;
    }
    payments30 = settleNotified(d, {BudgetCode::kPayable}, Money(), Money());
    return true;
}

CalcJson kTSvodSumList2::ToJson() const {
    return CalcJson().amounts({{u"ДоходОбщ", ДоходОбщ},
                               {u"ДоходОбщНеНал", ДоходОбщНеНал},
                               {u"РасхОбщ", РасхОбщ},
                               {u"ДоходОбщНал", ДоходОбщНал},
                               {u"НалБаза", НалБаза},
                               {u"Исчисл", Исчисл},
                               {u"УдержОбщ", УдержОбщ},
                               {u"payments30", payments30},
                               {u"ПодлВозв", ПодлВозв},
                               {u"ПодлУпл", ПодлУпл}});
}

bool kTSvodSumList3::Compute(const mTDeclaration& d, const kTSvodSum& sum) {
    // Only residents fill this section; for other forms the fields are left untouched and true is
    // still returned.
    if (d.Form() != FormKind::Resident)
        return true;
    ДоходОбщ = sum.prilA35.ДоходОбщ + sum.prilB35.ДоходИноРубОбщ;
    ДоходОбщНеНал = sum.prilM2.ДоходНеНалОбщ;
    НалБаза = positive(ДоходОбщ - ДоходОбщНеНал);
    // On the total: the per-source taxes of sheet A may round differently.
    Исчисл = TaxAt(НалБаза, 35);
    УдержОбщ = sum.prilA35.НалУдержИт;
    УдержОбщЛиш = sum.prilM3.НалогУдЛОбщ;
    УплИно = sum.prilB35.НалЗачРФОбщ;
    // The excess withheld tax from prilM3 is credited alongside the withheld tax, so it can turn
    // the section into a refund. Tax credited abroad only lowers the payable.
    payments35 = settleNotified(d, {BudgetCode::kPayable35}, УдержОбщЛиш, УплИно);
    return true;
}

CalcJson kTSvodSumList3::ToJson() const {
    return CalcJson().amounts({{u"ДоходОбщ", ДоходОбщ},
                               {u"ДоходОбщНеНал", ДоходОбщНеНал},
                               {u"Исчисл", Исчисл},
                               {u"НалБаза", НалБаза},
                               {u"УдержОбщ", УдержОбщ},
                               {u"УплИно", УплИно},
                               {u"payments35", payments35},
                               {u"ПодлВозв", ПодлВозв},
                               {u"ПодлУпл", ПодлУпл},
                               {u"УдержОбщЛиш", УдержОбщЛиш}});
}

bool kTSvodSumList4::Compute(const mTDeclaration& d, const kTSvodSum& sum) {
    if (d.Form() != FormKind::Resident)
        return true;
    ДоходОбщ = sum.prilA6.ДоходОбщ + sum.prilB9.ДоходИноРубОбщ;
    // The base adds sheet A6's taxable income to the foreign income in roubles, while ДоходОбщ
    // adds A6's total income to it.
    НалБаза = sum.prilA6.ДоходОблОбщ + sum.prilB9.ДоходИноРубОбщ;
    // Not recomputed at the rate: the sum of what the payers and the foreign rows
    // computed.
    Исчисл = sum.prilA6.НалИсчислИт + sum.prilB9.НалИсчислРФОбщ;
    УдержОбщ = sum.prilA6.НалУдержИт;
    УплИно = sum.prilB9.НалЗачРФОбщ;
    // Payments notified under either of the two codes count as credited.
    payments9 = settleNotified(d, {BudgetCode::kPayable9, BudgetCode::kRefund}, Money(), УплИно);
    return true;
}

CalcJson kTSvodSumList4::ToJson() const {
    return CalcJson().amounts({{u"ДоходОбщ", ДоходОбщ},
                               {u"НалБаза", НалБаза},
                               {u"Исчисл", Исчисл},
                               {u"УдержОбщ", УдержОбщ},
                               {u"payments9", payments9},
                               {u"ПодлВозв", ПодлВозв},
                               {u"УплИно", УплИно},
                               {u"ПодлУпл", ПодлУпл}});
}

bool kTSvodSumList5::Compute(const mTDeclaration& d, const kTSvodSum& sum) {
    // Only the non-resident form has this 15 percent section.
    if (d.Form() != FormKind::NonResident)
        return true;
    ДоходОбщ = sum.prilA15.ДоходОбщ;
    НалБаза = sum.prilA15.ДоходОблОбщ;
    Исчисл = TaxAt(НалБаза, 15);
    УдержОбщ = sum.prilA15.НалУдержИт;
    payments15 = settleNotified(d, {BudgetCode::kPayable15}, Money(), Money());
    return true;
}

CalcJson kTSvodSumList5::ToJson() const {
    return CalcJson().amounts({{u"ДоходОбщ", ДоходОбщ},
                               {u"НалБаза", НалБаза},
                               {u"Исчисл", Исчисл},
                               {u"УдержОбщ", УдержОбщ},
                               {u"payments15", payments15},
                               {u"ПодлВозв", ПодлВозв},
                               {u"ПодлУпл", ПодлУпл}});
}

// ------------------------------------------------------------------ payments

void kTSvodSumList6::add(const QString& code, const QString& okato, const QString& kind,
                         Money amount) {
    // Appends without merging; only addRefund merges into an existing line.
    lines.push_back({code, okato, kind, amount});
}

void kTSvodSumList6::addRefund(const QString& code, const QString& okato, Money amount) {
    // Only refund lines match, so a payable or nothing line with the same code and OKATO is left
    // alone. Two payers under one OKATO withholding 1000 and 2000 yield one refund line of 3000.
    for (PaymentLine& line : lines)
        if (line.budgetCode == code && line.okato == okato && line.lineKind == LineKind::kRefund) {
            line.amount += amount;
            return;
        }
    add(code, okato, LineKind::kRefund, amount);
}

bool kTSvodSumList6::Compute(const mTDeclaration& d, const kTSvodSum& sum) {
    // Lines are only appended, so running Compute again without a reset would repeat them. Refunds
    // of the other rates go to the section OKATO codes held in sum; payables go to the declarant's
    // own OKATO.
    const QString& own = d.person.okato;
    part13(d, sum, own);
    partOther(sum.list3.ПодлВозв, sum.list3.ПодлУпл, sum.list3.ДоходОбщ, sum.okato35, own);
    partOther(sum.list2.ПодлВозв, sum.list2.ПодлУпл, sum.list2.ДоходОбщ, sum.okato13, own);
    partOther(sum.list4.ПодлВозв, sum.list4.ПодлУпл, sum.list4.ДоходОбщ, sum.okato9, own);
    partOther(sum.list5.ПодлВозв, sum.list5.ПодлУпл, sum.list5.ДоходОбщ, sum.okato15, own);
    // A computed declaration always has at least one line.
    if (lines.empty())
        add(nothingCode(d), own, LineKind::kNothing, Money());
    return true;
}

void kTSvodSumList6::part13(const mTDeclaration& d, const kTSvodSum& sum, const QString& own) {
    const kTSvodSumList1& s = sum.list1;
    const quint8 flags = d.incomeFlags();
    // A refund of 5000 with business advances of 2000 sends 2000 back under the business code and
    // leaves 3000 for the payers.
    if (!s.ПодлВозв.isZero()) {
        Money rest = s.ПодлВозв;
        // Advance payments on business income come back first, under the business code.
        const Money advances = d.actualAdvancePayments;
        if ((flags & mTDeclaration::kFlagBusiness) && d.businessActivities.Count() > 0 &&
            advances > Money()) {
            const Money part = advances < rest ? advances : rest;
            add(BudgetCode::kBusiness, own, LineKind::kRefund, part);
            rest -= part;
        }
        // Then each payer that withheld tax, in list order, up to what it withheld;
        // payers under one OKATO share a line.
        if (rest > Money()) {
            const auto& payers =
                d.Form() == FormKind::NonResident ? d.thirteenNrSources : d.thirteenSources;
            // Continuing the example, payers that withheld 1000 under OKATO X and 4000 under OKATO
            // Y get 1000 and 2000. rest then reaches zero, and the loop stops before any later
            // payer.
            for (const mTThirteenPercent& p : payers) {
                // Payers that withheld nothing are skipped.
                if (!(p.taxWithheld > Money()) || !(rest > Money()))
                    continue;
                const Money part = rest > p.taxWithheld ? p.taxWithheld : rest;
                addRefund(BudgetCode::kRefund, p.sourceOkato, part);
                rest -= part;
                if (rest.isZero())
                    break;
            }
        }
        // Whatever the payers' withholding could not cover is refunded under the declarant's own
        // OKATO.
        if (rest > Money())
            add(BudgetCode::kRefund, own, LineKind::kRefund, rest);
    }
    if (!s.ПодлУпл.isZero()) {
        Money rest = s.ПодлУпл;
        // With business or private-practice income flagged, the part of the payable due to sheet
        // V1 goes under the business code: the tax on V1 income less professional deductions,
        // minus V1 advances. A business part of 6400 and a payable of 10000 put 6400 under the
        // business code and 3600 under the general payable code.
        if (flags & (mTDeclaration::kFlagBusiness | mTDeclaration::kFlagRepetit)) {
            const kTSvodSumPrilV1& v = sum.prilV1;
            const Money business = TaxAt(v.ДоходИт - v.ВычПрофИт, 13) - v.УплАванИт;
            if (business > Money()) {
                const Money part = rest > business ? business : rest;
                add(BudgetCode::kBusiness, own, LineKind::kPayable, part);
                rest -= part;
            }
        }
        if (rest > Money())
            add(BudgetCode::kPayable, own, LineKind::kPayable, rest);
    }
    // A nothing line is made only when there is income but nothing to pay or refund.
    if (s.ПодлВозв.isZero() && s.ПодлУпл.isZero() && !s.ДоходОбщ.isZero())
        add(nothingCode(d), own, LineKind::kNothing, Money());
}

void kTSvodSumList6::partOther(Money refund, Money payable, Money income,
                               const QString& refundOkato, const QString& own) {
    // The refund goes to the section OKATO passed in; the payable goes to the declarant's own
    // OKATO.
    if (!refund.isZero())
        add(BudgetCode::kRefund, refundOkato, LineKind::kRefund, refund);
    if (!payable.isZero())
        add(BudgetCode::kPayable, own, LineKind::kPayable, payable);
    // Unlike part13, the nothing line here always uses the general payable code.
    if (refund.isZero() && payable.isZero() && !income.isZero())
        add(BudgetCode::kPayable, own, LineKind::kNothing, Money());
}

std::vector<CalcJson> kTSvodSumList6::LinesJson() const {
    std::vector<CalcJson> out;
    for (const PaymentLine& l : lines)
        out.push_back(CalcJson()
                          .text(QStringLiteral("ПрУплВозв"), l.lineKind)
                          .text(QStringLiteral("КБК"), l.budgetCode)
                          .text(QStringLiteral("ОКАТО"), l.okato)
                          .money(QStringLiteral("ПодлУпл"),
                                 l.lineKind == LineKind::kPayable ? l.amount : Money())
                          .money(QStringLiteral("ПодлВозв"),
                                 l.lineKind == LineKind::kRefund ? l.amount : Money()));
    return out;
}

CalcJson kTSvodSumList6::ToJson() const {
    return CalcJson().list(QStringLiteral("ПодлУплВозв"), LinesJson());
}
