/*
 * Gives the payer classes and the tax payment record their storage and JSON forms. Each class
 * lists its fields once, in a templated Fields function that storage writers, storage readers,
 * JSON writers and JSON readers all walk, so that one function fixes the field order. The 13
 * percent payer writes its own fields, twelve month slots and a row count into its payer stream,
 * then gives each income row a stream of its own. The 35 and 30 percent payers go whole through
 * mTWholePayer into RecordFields. The 13 percent payer loads and reads JSON into a separate object
 * and assigns it to itself only at the end.
 */
#include "StavClasses.h"

#include "RecordFields.h"

#include <QJsonArray>

namespace {

// What a month without a value reads as ("a" in the file).
constexpr Money kAbsent = Money::fromRaw(-Money::kScale);

// Where a storage failure of the 13 percent payer happened, for diagnosis.
constexpr quint16 kCtxThirteen = 372;

QString numbered(const char* prefix, int number) {
    return mTDocumentStorage::StreamName(prefix, number);
}

// Builds an element path for error messages, so "rows" and 2 give "rows[2]".
QString itemPath(const QString& listPath, qsizetype i) {
    return QStringLiteral("%1[%2]").arg(listPath).arg(i);
}

} // namespace

// ------------------------------------------------------------ mTSourseIncomeInfo

qint64 mTSourseIncomeInfo::StorageSize(int number, bool nonResident) const {
    // Runs SaveToStorage itself inside SizeOf, so the count comes from the same writing code and
    // cannot drift from it.
    return mTDocumentStorage::SizeOf(
        [&](mTDocumentStorage& s) { SaveToStorage(s, number, nonResident); });
}

// Self is const for writers and non-const for readers, so one list serves both directions.
// Reordering these lines changes the stored layout of all three payer classes.
template <typename W, typename Self> void mTSourseIncomeInfo::SourceFields(W& w, Self& p) {
    w.text("sourceInn", p.sourceInn);
    w.text("sourceKpp", p.sourceKpp);
    w.text("sourceOkato", p.sourceOkato);
    w.text("sourceName", p.sourceName);
}

template <typename Self>
template <typename W, typename P, typename F>
void mTWholePayer<Self>::PayerFields(W& w, P& p, F ownFields) {
    w.int32("incomeCode", p.incomeCode);
    SourceFields(w, p);
    w.money("totalIncome", p.totalIncome);
    // The rate's own fields sit between totalIncome and taxWithheld, so they must be called
    // exactly here to keep the stored order.
    ownFields();
    w.money("taxWithheld", p.taxWithheld);
}

template <typename Self>
void mTWholePayer<Self>::SaveToStorage(mTDocumentStorage& s, int number, bool) const {
    // The stream name is kPlace.name followed by the index. The non-resident flag is unnamed and
    // ignored, because these payers have a single set of stream names.
    RecordFields::SaveStream(s, RecordFields::StreamOf(Self::kPlace, number),
                             Self::kPlace.saveContext, static_cast<const Self&>(*this), number);
}

template <typename Self>
void mTWholePayer<Self>::LoadFromStorage(mTDocumentStorage& s, int number, bool) {
    // A load failure is tagged with the code after the save code, so the 35 percent payer reports
    // 373 on save and 374 on load.
    RecordFields::LoadStream(s, RecordFields::StreamOf(Self::kPlace, number),
                             Self::kPlace.loadContext(), static_cast<Self&>(*this), number);
}

template <typename Self> QJsonObject mTWholePayer<Self>::ToJson() const {
    return RecordFields::ToJson(static_cast<const Self&>(*this), -1);
}

template <typename Self>
void mTWholePayer<Self>::FromJson(const QJsonObject& o, const QString& path) {
    RecordFields::FromJson(o, path, static_cast<Self&>(*this), -1);
}

// ------------------------------------------------------------- mTThirteenPercent

QString mTThirteenPercent::PayerStreamName(int number, bool nonResident) {
    return numbered(nonResident ? "@ThirteenPerceNR" : "@ThirteenPercent", number);
}

QString mTThirteenPercent::RowStreamName(int number, int row, bool nonResident) {
    return mTDocumentStorage::StreamName(nonResident ? "@SourseIncoNR" : "@SourseIncome", number,
                                         row);
}

// Keeps totalIncome equal to the sum of the row amounts, and returns the new row's index, 0 for
// the first row.
int mTThirteenPercent::AddRow(const IncomeRow& row) {
    rows_.push_back(row);
    totalIncome += row.amount;
    return int(rows_.size()) - 1;
}

void mTThirteenPercent::ReplaceRow(int index, const IncomeRow& row) {
    // at() throws std::out_of_range for a bad index, including a negative one, before totalIncome
    // is changed, so the total stays equal to the row sum.
    IncomeRow& target = rows_.at(std::size_t(index));
    totalIncome -= target.amount;
    target = row;
    totalIncome += row.amount;
}

void mTThirteenPercent::DeleteRow(int index) {
    // The amount is read through at() first, so a bad index throws before erase or the total are
    // touched.
    const Money amount = rows_.at(std::size_t(index)).amount;
    rows_.erase(rows_.begin() + index);
    totalIncome -= amount;
}

void mTThirteenPercent::SetMonthValue(int month, Money value) {
    // at() rejects months outside 0..11. A value equal to kAbsent makes the month not present with
    // amount 0; any other value, zero included, is stored as present.
    MonthValue& m = monthlyStdDeduction.at(std::size_t(month));
    if (value == kAbsent)
        m = MonthValue{};
    else
        m = MonthValue{true, value};
}

template <typename W, typename Self> void mTThirteenPercent::IncomeRow::Fields(W& w, Self& row) {
    w.int32("incomeCode", row.incomeCode);
    w.text("incomeName", row.incomeName);
    w.money("amount", row.amount);
    w.int32("deductionCode", row.deductionCode);
    w.money("deductionAmount", row.deductionAmount);
    w.int32("deductionRate", row.deductionRate);
    w.int16("month", row.month);
}

template <typename W, typename Self> void mTThirteenPercent::Fields(W& w, Self& p) {
    // Storage versions below 11 neither write nor read this flag, so a load from them leaves it at
    // 0 in the fresh payer.
    if (w.version() >= mTDocumentStorage::kVersion11)
        w.flag("stdDeductionsHere", p.stdDeductionsHere);
    SourceFields(w, p);
    w.money("taxWithheld", p.taxWithheld);
    w.money("taxableIncome", p.taxableIncome);
    w.money("taxComputed", p.taxComputed);
    w.money("reservedAmount", p.reservedAmount);
}

void mTThirteenPercent::SaveToStorage(mTDocumentStorage& s, int number, bool nonResident) const {
    RecordFields::WithContext(kCtxThirteen, [&] {
        RecordFields::StorageWriter w(s);
        s.BeginStream(PayerStreamName(number, nonResident));
        Fields(w, *this);
        // An absent month is written as the text "a". On load, ReadMoney reads that back as
        // kAbsent and SetMonthValue turns it into an absent month again.
        for (const MonthValue& m : monthlyStdDeduction) {
            if (m.present)
                s.WriteMoney(m.amount);
            else
                s.WriteText(QStringLiteral("a"));
        }
        // The row count goes into the payer stream before the row streams, so that loading knows
        // how many row streams to open.
        s.WriteInt32(qint32(rows_.size()));
        for (int r = 0; r < int(rows_.size()); ++r) {
            s.BeginStream(RowStreamName(number, r, nonResident));
            IncomeRow::Fields(w, rows_[std::size_t(r)]);
        }
    });
}

void mTThirteenPercent::LoadFromStorage(mTDocumentStorage& s, int number, bool nonResident) {
    // Read into a fresh payer so that a failed load leaves this one as it was.
    mTThirteenPercent p;
    RecordFields::WithContext(kCtxThirteen, [&] {
        RecordFields::StorageReader w(s);
        s.OpenStream(PayerStreamName(number, nonResident));
        Fields(w, p);
        // Reads in exactly the save order: the payer's fields, then 12 month slots, then the row
        // count, then each row stream.
        for (int m = 0; m < 12; ++m)
            p.SetMonthValue(m, s.ReadMoney());
        const qint32 n = s.ReadInt32();
        for (qint32 r = 0; r < n; ++r) {
            IncomeRow row;
            s.OpenStream(RowStreamName(number, r, nonResident));
            IncomeRow::Fields(w, row);
            // totalIncome is not stored, so AddRow rebuilds it from the loaded row amounts.
            p.AddRow(row);
        }
    });
    *this = std::move(p);
}

QJsonObject mTThirteenPercent::ToJson() const {
    QJsonObject o;
    RecordFields::JsonWriter w(o);
    Fields(w, *this);
    // totalIncome is written even though Fields leaves it out; FromJson checks it against the
    // rows.
    w.money("totalIncome", totalIncome);
    QJsonArray rows;
    for (const IncomeRow& row : rows_) {
        QJsonObject r;
        RecordFields::JsonWriter rw(r);
        IncomeRow::Fields(rw, row);
        rows.append(r);
    }
    o.insert(QStringLiteral("rows"), rows);
    QJsonArray months;
    for (const MonthValue& m : monthlyStdDeduction)
        months.append(m.present ? JsonIO::money(m.amount) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("monthlyStdDeduction"), months);
    return o;
}

void mTThirteenPercent::FromJson(const QJsonObject& o, const QString& path) {
    // Works on a copy: when "monthlyStdDeduction" or "rows" is missing, the current months or rows
    // are kept, and *this changes only after every check has passed.
    mTThirteenPercent p = *this;
    JsonIO::Reader r(o, path);
    RecordFields::JsonReader w(r);
    Fields(w, p);
    if (const auto v = r.value("monthlyStdDeduction")) {
        const QString key = r.path("monthlyStdDeduction");
        // The array must have exactly 12 items, one per month; the error names the key's full
        // path.
        if (!v->isArray() || v->toArray().size() != 12)
            throw EJsonError(QStringLiteral("%1: ожидается массив из 12 элементов").arg(key));
        const QJsonArray months = v->toArray();
        for (int m = 0; m < 12; ++m) {
            const QJsonValue item = months.at(m);
            // null means absent. Any other item is read as money, and an error names the item, as
            // in "monthlyStdDeduction[3]" after the key's path.
            p.SetMonthValue(m, item.isNull() ? kAbsent
                                             : JsonIO::Reader::moneyValue(item, itemPath(key, m)));
        }
    }
    if (const auto list = r.list("rows")) {
        // A given rows list replaces every current row. Rows are pushed directly rather than
        // through AddRow because the total is recomputed from them below.
        p.rows_.clear();
        for (qsizetype i = 0; i < list->size(); ++i) {
            const QString rowPath = itemPath(r.path("rows"), i);
            JsonIO::Reader rr(JsonIO::Reader::objectValue(list->at(i), rowPath), rowPath);
            RecordFields::JsonReader rw(rr);
            IncomeRow row;
            IncomeRow::Fields(rw, row);
            rr.finish();
            p.rows_.push_back(row);
        }
    }
    // Whatever the total was, it follows from the rows.
    p.totalIncome = Money();
    for (const IncomeRow& row : p.rows_)
        p.totalIncome += row.amount;
    // totalIncome is optional in the input. When given, it must equal the recomputed sum, so rows
    // of 100 and 50 accept only 150.
    if (r.has("totalIncome")) {
        Money given;
        r.money("totalIncome", given);
        if (given != p.totalIncome)
            throw EJsonError(
                QStringLiteral("%1: %2 не равно сумме строк, %3")
                    .arg(r.path("totalIncome"), given.toString(), p.totalIncome.toString()));
    }
    r.finish();
    *this = std::move(p);
}

// ------------------------------------------------------ the 35 and 30 percent payers

template <typename W, typename Self> void mTThirtyFivePercent::Fields(W& w, Self& p, int) {
    // The 35 percent payer stores its deduction code and amount between the total and the tax
    // withheld.
    PayerFields(w, p, [&] {
        w.int32("deductionCode", p.deductionCode);
        w.money("deductionAmount", p.deductionAmount);
    });
}

template <typename W, typename Self> void mTThirtyPercent::Fields(W& w, Self& p, int) {
    // The 30 percent payer stores its computed tax and taxable amount between the total and the
    // tax withheld.
    PayerFields(w, p, [&] {
        w.money("taxComputed", p.taxComputed);
        w.money("taxableAmount", p.taxableAmount);
    });
}

// The header declares these extern, so the whole-payer members for the two rates are instantiated
// here and nowhere else.
template class mTWholePayer<mTThirtyFivePercent>;
template class mTWholePayer<mTThirtyPercent>;

// ----------------------------------------------------------------------- mTNalog

template <typename W, typename Self> void mTNalog::Fields(W& w, Self& n, int) {
    w.text("paymentLabel", n.paymentLabel);
    w.text("budgetCode", n.budgetCode);
    w.money("paymentAmount", n.paymentAmount);
}

// As with the whole payers, mTNalog's list-record members are instantiated only here, where its
// Fields is visible.
template class mTListRecord<mTNalog>;
