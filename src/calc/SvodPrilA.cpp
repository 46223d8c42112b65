/*
 * Builds sheet A for each tax rate. Each Compute picks the source list that fits its rate and the
 * declaration's form, and turns every source into a row through addSource, which also adds the
 * row's amounts to the sheet's four totals. Each sheet also fills a refund OKATO in the shared
 * kTSvodSum, keeping the first non-empty one it meets. The 13 and 30 percent sheets write the same
 * field, so the one computed first with an OKATO decides it. The 35 percent sheet reads the prize
 * rows of sheet M2, so M2 has to be computed before it.
 */
#include "SvodPrilA.h"

#include "BMLogik.h"
#include "RateMath.h"
#include "model/DeclClasses.h"

namespace {

// A source with this income code gets no row on the 35 percent sheet; only its OKATO is taken.
constexpr qint32 kMaterialBenefitCode = 2620; // material benefit on credit for new housing
constexpr qint32 kAdvertisingPrizeCode = 2740;

// The first source with an OKATO gives the refund OKATO of its rate.
void setOnce(QString& okato, const QString& sourceOkato) {
    // The field is filled only while it is empty, so a later source cannot replace it. An empty
    // sourceOkato leaves the field open for the next source.
    if (okato.isEmpty())
        okato = sourceOkato;
}

// The income of a 13 percent source is the sum of its income rows, not a stored figure; a source
// with no rows gives zero.
Money rowsTotal(const mTThirteenPercent& source) {
    Money total;
    for (const mTThirteenPercent::IncomeRow& row : source.rows())
        total += row.amount;
    return total;
}

} // namespace

void kTSvodSumPrilA::Reset() {
    ДоходОбщ = НалУдержИт = НалИсчислИт = ДоходОблОбщ = Money();
    РасчДохНал.clear();
}

// Totals and rows grow together, so each total stays equal to the sum of its column in РасчДохНал.
void kTSvodSumPrilA::addSource(int index, Money income, Money taxable, Money tax, Money withheld,
                               const QString& okato) {
    ДоходОбщ += income;
    ДоходОблОбщ += taxable;
    НалИсчислИт += tax;
    НалУдержИт += withheld;
    РасчДохНал.push_back({index, income, taxable, tax, withheld, okato});
}

void kTSvodSumPrilA::addPayers(const mTOwnedList<mTThirteenPercent>& payers, QString& refundOkato) {
    for (int i = 0; i < payers.Count(); ++i) {
        const mTThirteenPercent& s = payers.Get(i);
        setOnce(refundOkato, s.sourceOkato);
        addSource(i, rowsTotal(s), s.taxableIncome, s.taxComputed, s.taxWithheld, s.sourceOkato);
    }
}

void kTSvodSumPrilA::addPayers(const mTOwnedList<mTThirtyPercent>& payers, QString& refundOkato,
                               int taxRate) {
    for (int i = 0; i < payers.Count(); ++i) {
        const mTThirtyPercent& s = payers.Get(i);
        setOnce(refundOkato, s.sourceOkato);
        const Money tax = taxRate ? TaxAt(s.taxableAmount, taxRate) : s.taxComputed;
        addSource(i, s.totalIncome, s.taxableAmount, tax, s.taxWithheld, s.sourceOkato);
    }
}

CalcJson kTSvodSumPrilA::ToJson() const {
    std::vector<CalcJson> rows;
    for (const SourceRow& r : РасчДохНал)
        rows.push_back(CalcJson()
                           .number(QStringLiteral("source"), r.sourceIndex)
                           .money(QStringLiteral("Доход"), r.Доход)
                           .money(QStringLiteral("ДоходОбл"), r.ДоходОбл)
                           .money(QStringLiteral("НалИсчисл"), r.НалИсчисл)
                           .money(QStringLiteral("НалУдерж"), r.НалУдерж)
                           .text(QStringLiteral("ОКАТО"), r.ОКАТО));
    return CalcJson()
        .money(QStringLiteral("ДоходОбщ"), ДоходОбщ)
        .money(QStringLiteral("ДоходОблОбщ"), ДоходОблОбщ)
        .money(QStringLiteral("НалИсчислИт"), НалИсчислИт)
        .money(QStringLiteral("НалУдержИт"), НалУдержИт)
        .list(QStringLiteral("РасчДохНал"), std::move(rows));
}

// Dividends come from the 30 percent list with rate 0, so the payer's own tax figure passes
// through unchanged.
bool kTSvodSumPrilA6::Compute(const mTDeclaration& d, kTSvodSum& sum) {
    if (d.Form() == FormKind::Resident)
        addPayers(d.thirtySources, sum.okato9, 0);
    return true;
}

void kTSvodSumPrilA13::Reset() {
    kTSvodSumPrilA::Reset();
    НалУплФАП = Money();
}

CalcJson kTSvodSumPrilA13::ToJson() const {
    return kTSvodSumPrilA::ToJson().money(QStringLiteral("НалУплФАП"), НалУплФАП);
}

bool kTSvodSumPrilA13::Compute(const mTDeclaration& d, kTSvodSum& sum) {
    // Set before the payer list is looked at, so it is exported even when ThirteenPayers gives
    // null.
    НалУплФАП = d.foreignerFixedPayments;
    if (const mTOwnedList<mTThirteenPercent>* payers = d.ThirteenPayers())
        addPayers(*payers, sum.okato13);
    return true;
}

// The payer's own figure is not trusted here: the tax is recomputed.
bool kTSvodSumPrilA15::Compute(const mTDeclaration& d, kTSvodSum& sum) {
    if (d.Form() == FormKind::NonResident)
        addPayers(d.thirtySources, sum.okato15, 15);
    return true;
}

// The non-resident's 13 percent list feeds this sheet and writes okato13, the field the 13 percent
// sheet also fills.
bool kTSvodSumPrilA30::Compute(const mTDeclaration& d, kTSvodSum& sum) {
    if (d.Form() == FormKind::NonResident)
        addPayers(d.thirteenSources, sum.okato13);
    return true;
}

bool kTSvodSumPrilA35::Compute(const mTDeclaration& d, kTSvodSum& sum,
                               const kTSvodSumPrilM2& prizes) {
    if (d.Form() != FormKind::Resident)
        return true;
    // Index into the prize rows. It moves only on a source that takes a prize row, which keeps the
    // two lists in step.
    std::size_t prize = 0;
    for (int i = 0; i < d.thirtyFiveSources.Count(); ++i) {
        const mTThirtyFivePercent& s = d.thirtyFiveSources.Get(i);
        if (s.incomeCode == kMaterialBenefitCode) {
            // Its withheld tax is refunded through the material benefit sheet, under
            // this payer's OKATO.
            sum.okato35 = s.sourceOkato;
            continue;
        }
        Money taxable = s.totalIncome;
        if (s.incomeCode == kAdvertisingPrizeCode && s.deductionCode != 0 &&
            prize < prizes.СвДоход.size()) {
            // The prize rows were made from exactly these sources, in this order.
            const PrizeRow& row = prizes.СвДоход[prize++];
            // Example: a prize of 10000 whose row has ДоходНеНал 4000 is taxed on 6000. Any other
            // source is taxed on its whole income.
            taxable = row.Доход - row.ДоходНеНал;
        }
        setOnce(sum.okato35, s.sourceOkato);
        // The row keeps i, its position in thirtyFiveSources, so skipped material-benefit sources
        // leave gaps in sourceIndex.
        addSource(i, s.totalIncome, taxable, TaxAt(taxable, 35), s.taxWithheld, s.sourceOkato);
    }
    return true;
}
