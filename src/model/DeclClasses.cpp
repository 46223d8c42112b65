/*
 * Holds the whole declaration and moves it between document storage, files, memory blocks and
 * JSON. Saving writes named streams in a fixed order, and loading must open them in that same
 * order. A section's streams are present only when its bit in incomeFlags_ is set, and the bits
 * themselves are read first with the info fields. File saves are formatted completely in memory
 * before the file loader commits them. Loads turn conversion errors into bad-format storage
 * errors. JSON import checks each list against the flags and then runs the field checks over the
 * result.
 */
#include "DeclClasses.h"

#include "FieldRules.h"
#include "RecordFields.h"
#include "storage/DateTime.h"
#include "storage/StgClasses.h"

#include <QJsonArray>
#include <type_traits>

using namespace StorageMessages;

namespace {

// Codes attached to storage errors, or thrown with them, so a failure names the step it came from:
// opening for save, opening for load, reading the header, or a damaged header or value.
constexpr quint16 kSaveOpenContext = 389;
constexpr quint16 kLoadOpenContext = 390;
constexpr quint16 kLoadHeaderContext = 391;
constexpr quint16 kDamagedHeaderCode = 392;
constexpr quint16 kDamagedValueCode = 397;

template <typename List, typename Save>
void saveList(mTDocumentStorage& s, const List& list, Save save) {
    // The count goes out as 16 bits; loadList reads it back unsigned, so counts up to 65535 come
    // through the signed cast unchanged.
    s.WriteInt16(qint16(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        save(list.Get(i), i);
}

// Elements are appended after whatever the list already holds, each loaded with its position as
// index.
template <typename List, typename Load> void loadList(mTDocumentStorage& s, List& list, Load load) {
    const int count = quint16(s.ReadInt16());
    for (int i = 0; i < count; ++i)
        load(list.Get(list.Add()), i);
}

} // namespace

mTDeclaration::mTDeclaration()
    : signDate(TDateTime::today()), farmFoundedDate(TDateTime::fromYmd(2000, 1, 1)) {}

void mTDeclaration::SetIncomeFlags(quint8 flags) {
    // Only bits going from set to clear empty their lists; setting a bit leaves everything as it
    // is. Example: flags 3 changed to 1 gives cleared = 3 & ~1 = 2, so only currencyIncomes is
    // emptied.
    const quint8 cleared = incomeFlags_ & ~flags;
    if (cleared & kFlagAgents) {
        thirteenSources.Clear();
        thirteenNrSources.Clear();
        thirtyFiveSources.Clear();
        thirtySources.Clear();
    }
    if (cleared & kFlagCurrency)
        currencyIncomes.Clear();
    if (cleared & kFlagBusiness)
        businessActivities.Clear();
    if (cleared & kFlagRepetit)
        repetitIncomes.Clear();
    incomeFlags_ = flags;
}

void mTDeclaration::SetAttachmentSheets(qint32 n) {
    // A typed count is taken only while automatic counting is off.
    if (autoCountSheets == 0)
        attachmentSheets = n;
}

void mTDeclaration::UpdateAutoSheets(qint32 n) {
    // With automatic counting on, only the change in the automatic count is added, so sheets added
    // by hand on top stay. Example: 5 sheets, 3 counted before, 4 now gives 6. The counted value
    // is kept in every mode.
    if (autoCountSheets == 1)
        attachmentSheets += n - autoCountedSheets;
    autoCountedSheets = n;
}

const mTOwnedList<mTThirteenPercent>* mTDeclaration::ThirteenPayers() const {
    // Callers must handle nullptr, which comes for 4-NDFL and for any formKind outside the switch.
    switch (Form()) {
    case FormKind::Resident:
        return &thirteenSources;
    case FormKind::NonResident:
        return &thirteenNrSources;
    case FormKind::Ndfl4:
        break;
    }
    return nullptr;
}

void mTDeclaration::InitAsNewDocument(double signDateValue) {
    // Keeps only the agents' lists, emptying the currency, business and tutor lists, and turns
    // automatic sheet counting on.
    SetIncomeFlags(kFlagAgents);
    autoCountSheets = 1;
    signerKind = 0;
    signDate = signDateValue;
}

// Shared by the storage writer and reader and the JSON writer and reader; Self is const when
// writing.
template <typename W, typename Self> void mTDeclaration::InfoFields(W& w, Self& d) {
    w.text("inspectionCode", d.inspectionCode);
    w.text("inspectionName", d.inspectionName);
    w.flag("isPensioner", d.isPensioner);
    w.int32("correctionNumber", d.correctionNumber);
    w.date("signDate", d.signDate);
    w.byteInt16("signerKind", d.signerKind);
    w.byteInt16("taxpayerKind", d.taxpayerKind);
    // Only three forms exist; any other value would pass as one form on the pages
    // and as another in the calculation and the export.
    w.byteInt16("formKind", d.formKind, 2);
    // A local copy is handed to the reader or writer; on a read, SetIncomeFlags then applies it,
    // so the lists of bits now clear are emptied. The const branch is compiled out for writers.
    quint8 flags = d.incomeFlags_;
    w.byteInt16("incomeFlags", flags);
    if constexpr (!std::is_const_v<Self>)
        d.SetIncomeFlags(flags);
    w.flag("autoCountSheets", d.autoCountSheets);
    w.int32("attachmentSheets", d.attachmentSheets);
    w.int32("autoCountedSheets", d.autoCountedSheets);
    w.int32Array("reservedCounts", d.reservedCounts);
    w.text("representativeDocument", d.representativeDocument);
    w.money("expectedIncome", d.expectedIncome);
    w.text("representativeName", d.representativeName);
    w.text("representativeOrgName", d.representativeOrgName);
    w.money("foreignerFixedPayments", d.foreignerFixedPayments);
}

// Behind the activities.
template <typename W, typename Self> void mTDeclaration::BusinessFields(W& w, Self& d) {
    w.money("actualAdvancePayments", d.actualAdvancePayments);
    // The document holds these two a second time here; the copy read last counts.
    if constexpr (W::kDocument)
        w.money("expectedIncome", d.expectedIncome);
    w.money("businessReserved", d.businessReserved);
    w.money("accruedAdvancePayments", d.accruedAdvancePayments);
    // Writers that are not documents skip this second copy, so JSON holds each of these two keys
    // once, from InfoFields.
    if constexpr (W::kDocument)
        w.text("representativeDocument", d.representativeDocument);
    w.flag("isFarm", d.isFarm);
    w.date("farmFoundedDate", d.farmFoundedDate);
    w.money("farmExemptIncome", d.farmExemptIncome);
}

// Behind the tutor incomes.
template <typename W, typename Self> void mTDeclaration::RepetitFields(W& w, Self& d) {
    w.money("repetitTotalA", d.repetitTotalA);
    w.money("repetitTotalB", d.repetitTotalB);
}

// The stream order here must match LoadFromStorage step by step; a section whose flag is clear
// writes nothing, not even its stream name.
void mTDeclaration::SaveToStorage(mTDocumentStorage& s) const {
    RecordFields::StorageWriter w(s);
    s.CreateDocument(kSignature);
    s.BeginStream(QStringLiteral("@DeclInfo"));
    InfoFields(w, *this);

    // The declarant's fields go through its own SaveToStorage, between the info stream and the
    // income sections.
    person.SaveToStorage(s);

    if (incomeFlags_ & kFlagAgents) {
        s.BeginStream(QStringLiteral("@DeclInquiry"));
        saveList(s, thirteenSources,
                 [&](const mTThirteenPercent& p, int i) { p.SaveToStorage(s, i, false); });
        saveList(s, thirteenNrSources,
                 [&](const mTThirteenPercent& p, int i) { p.SaveToStorage(s, i, true); });
        saveList(s, thirtyFiveSources,
                 [&](const mTThirtyFivePercent& p, int i) { p.SaveToStorage(s, i, false); });
        saveList(s, thirtySources,
                 [&](const mTThirtyPercent& p, int i) { p.SaveToStorage(s, i, false); });
    }
    if (incomeFlags_ & kFlagCurrency) {
        s.BeginStream(QStringLiteral("@DeclForeign"));
        saveList(s, currencyIncomes,
                 [&](const mTCurrencyIncome& c, int i) { c.SaveToStorage(s, i); });
    }
    if (incomeFlags_ & kFlagBusiness) {
        s.BeginStream(QStringLiteral("@DeclBusiness"));
        saveList(s, businessActivities,
                 [&](const mTBusinessNew& b, int i) { b.SaveToStorage(s, i); });
        BusinessFields(w, *this);
    }
    if (incomeFlags_ & kFlagRepetit) {
        s.BeginStream(QStringLiteral("@DeclRepetit"));
        saveList(s, repetitIncomes, [&](const mTRepetitNew& r, int i) { r.SaveToStorage(s, i); });
        RepetitFields(w, *this);
    }
    // The four deductions are written only when at least one income kind is flagged; @Nalog always
    // closes the document.
    if (incomeFlags_ != 0) {
        standardDeduction.SaveToStorage(s);
        socialDeduction.SaveToStorage(s);
        propertyDeduction.SaveToStorage(s);
        securitiesDeduction.SaveToStorage(s);
    }
    s.BeginStream(QStringLiteral("@Nalog"));
    saveList(s, notifiedPayments, [&](const mTNalog& n, int i) { n.SaveToStorage(s, i); });
}

qint64 mTDeclaration::ComputeFileSize() const {
    // The whole document is run through measuring storage; the final position is its size in
    // bytes.
    mTDocumentStorage m = mTDocumentStorage::Measuring();
    SaveToStorage(m);
    return m.position();
}

void mTDeclaration::SaveToFile(const QString& fileName) const {
    // Formatted whole into memory first, so a text the file cannot hold is refused
    // before the file is touched.
    mTDocumentStorage collected = mTDocumentStorage::Collecting();
    SaveToStorage(collected);
    std::optional<mTFileLoader> loader;
    try {
        // The collected size is passed to the loader. An opening failure is tagged with the
        // save-open code and rethrown with its own type.
        loader.emplace(fileName, collected.position(), false);
    } catch (mEBadStorage& e) {
        e.setContextCode(kSaveOpenContext);
        throw;
    }
    // The file is touched only here, once the whole content has formatted without error.
    loader->Commit(collected.TakePieces());
}

void mTDeclaration::LoadFromStorage(mTDocumentStorage& s) {
    // Written order is demanded only of documents with the current signature.
    if (s.signature() == kSignature)
        s.RequireWrittenOrder();
    s.OpenStream(QStringLiteral("@DeclInfo"));
    if (s.signature() != kSignature) {
        // Older editions give the declarant only.
        person.LoadFromStorage(s);
        return;
    }
    // Named w because the field templates take the reader in the writer's place.
    RecordFields::StorageReader w(s);
    InfoFields(w, *this);

    person.LoadFromStorage(s);

    // These flags come from the info stream just read, so the same sections are opened that the
    // save wrote.
    if (incomeFlags_ & kFlagAgents) {
        s.OpenStream(QStringLiteral("@DeclInquiry"));
        loadList(s, thirteenSources,
                 [&](mTThirteenPercent& p, int i) { p.LoadFromStorage(s, i, false); });
        loadList(s, thirteenNrSources,
                 [&](mTThirteenPercent& p, int i) { p.LoadFromStorage(s, i, true); });
        loadList(s, thirtyFiveSources,
                 [&](mTThirtyFivePercent& p, int i) { p.LoadFromStorage(s, i, false); });
        loadList(s, thirtySources,
                 [&](mTThirtyPercent& p, int i) { p.LoadFromStorage(s, i, false); });
    }
    if (incomeFlags_ & kFlagCurrency) {
        s.OpenStream(QStringLiteral("@DeclForeign"));
        loadList(s, currencyIncomes, [&](mTCurrencyIncome& c, int i) { c.LoadFromStorage(s, i); });
    }
    if (incomeFlags_ & kFlagBusiness) {
        s.OpenStream(QStringLiteral("@DeclBusiness"));
        loadList(s, businessActivities, [&](mTBusinessNew& b, int i) { b.LoadFromStorage(s, i); });
        BusinessFields(w, *this);
    }
    if (incomeFlags_ & kFlagRepetit) {
        s.OpenStream(QStringLiteral("@DeclRepetit"));
        loadList(s, repetitIncomes, [&](mTRepetitNew& r, int i) { r.LoadFromStorage(s, i); });
        RepetitFields(w, *this);
    }
    // Reads the four deductions under the same condition the save used to write them.
    if (incomeFlags_ != 0) {
        standardDeduction.LoadFromStorage(s);
        socialDeduction.LoadFromStorage(s);
        propertyDeduction.LoadFromStorage(s);
        securitiesDeduction.LoadFromStorage(s);
    }
    s.OpenStream(QStringLiteral("@Nalog"));
    loadList(s, notifiedPayments, [&](mTNalog& n, int i) { n.LoadFromStorage(s, i); });
}

void mTDeclaration::LoadFromFile(const QString& fileName) {
    std::optional<mTFileLoader> loader;
    try {
        // An opening failure gets the load-open code; the storage is then built over the loader.
        loader.emplace(fileName, 0, true);
    } catch (mEBadStorage& e) {
        e.setContextCode(kLoadOpenContext);
        throw;
    }
    mTDocumentStorage storage(*loader);
    loadOpened(storage);
}

void mTDeclaration::LoadFromBlock(QByteArrayView block) {
    mTDocumentStorage storage = mTDocumentStorage::OverBlock(block);
    // Runs through the same header and content handling as a file load.
    loadOpened(storage);
}

void mTDeclaration::loadOpened(mTDocumentStorage& storage) {
    try {
        // A storage error in the header is tagged and rethrown; a conversion error there becomes
        // the bad-format error with the damaged-header code. Other exceptions pass through
        // unchanged.
        storage.OpenDocument();
    } catch (mEBadStorage& e) {
        e.setContextCode(kLoadHeaderContext);
        throw;
    } catch (const EConvertError&) {
        throw mEBadStorage(kBadFormat, kDamagedHeaderCode);
    }
    try {
        LoadFromStorage(storage);
    } catch (const EConvertError&) {
        // A value that is not of its kind: the file is damaged.
        throw mEBadStorage(kBadFormat, kDamagedValueCode);
    }
}

// ------------------------------------------------------------------------ JSON

namespace {

template <typename List> mTDeclaration::JsonList jsonList(const char* key, const List& list) {
    // The lambda holds the list by reference, so a JsonList is usable only while the declaration
    // lives and that list is unchanged.
    return {QLatin1String(key), list.Count(), [&list](int i) { return list.Get(i).ToJson(); }};
}

template <typename List>
void listFromJson(JsonIO::Reader& r, const char* key, List& list, bool sectionPresent,
                  const char* flagName) {
    // An absent key leaves the list as it is. A present key, even with an empty array, replaces
    // the list whole, each element read at the path key[i].
    const std::optional<QJsonArray> a = r.list(key);
    if (!a)
        return;
    // A non-empty array whose section bit is clear is refused, naming the bit in the message.
    if (!a->isEmpty() && !sectionPresent)
        throw EJsonError(QStringLiteral("%1: в incomeFlags не отмечен %2")
                             .arg(r.path(key), QLatin1String(flagName)));
    list.Clear();
    for (qsizetype i = 0; i < a->size(); ++i) {
        const QString path = r.path(key) + QStringLiteral("[%1]").arg(i);
        list.Get(list.Add()).FromJson(JsonIO::Reader::objectValue(a->at(i), path), path);
    }
}

} // namespace

QJsonObject mTDeclaration::ToJson() const {
    // The scalars come first, then one array per list in JsonLists order.
    QJsonObject o = JsonWithoutLists();
    for (const JsonList& list : JsonLists()) {
        QJsonArray a;
        for (int i = 0; i < list.size; ++i)
            a.append(list.element(i));
        o.insert(list.key, a);
    }
    return o;
}

std::vector<mTDeclaration::JsonList> mTDeclaration::JsonLists() const {
    // The keys FromJson reads, in the same order.
    return {jsonList("thirteenSources", thirteenSources),
            jsonList("thirteenNrSources", thirteenNrSources),
            jsonList("thirtyFiveSources", thirtyFiveSources),
            jsonList("thirtySources", thirtySources),
            jsonList("currencyIncomes", currencyIncomes),
            jsonList("businessActivities", businessActivities),
            jsonList("repetitIncomes", repetitIncomes),
            jsonList("notifiedPayments", notifiedPayments)};
}

QJsonObject mTDeclaration::JsonWithoutLists() const {
    // All three scalar groups are written whatever the income flags, unlike the storage streams.
    QJsonObject o;
    RecordFields::JsonWriter w(o);
    InfoFields(w, *this);
    BusinessFields(w, *this);
    RepetitFields(w, *this);
    o.insert(QStringLiteral("person"), person.ToJson());
    o.insert(QStringLiteral("standardDeduction"), standardDeduction.ToJson());
    o.insert(QStringLiteral("socialDeduction"), socialDeduction.ToJson());
    o.insert(QStringLiteral("propertyDeduction"), propertyDeduction.ToJson());
    o.insert(QStringLiteral("securitiesDeduction"), securitiesDeduction.ToJson());
    return o;
}

void mTDeclaration::FromJson(const QJsonObject& o) {
    JsonIO::Reader r(o, QString());
    RecordFields::JsonReader w(r);
    // Read first, because the flags decide below which lists may hold elements; SetIncomeFlags
    // also empties the lists of bits the JSON turns off.
    InfoFields(w, *this);
    // Four flag bits exist, so 15, all of them set, is the largest allowed.
    if (incomeFlags_ > 15)
        throw EJsonError(QStringLiteral("incomeFlags: ожидается целое число от 0 до 15"));
    BusinessFields(w, *this);
    RepetitFields(w, *this);

    if (const auto p = r.object("person"))
        person.FromJson(*p, QStringLiteral("person"));
    const quint8 flags = incomeFlags_;
    const bool agents = flags & kFlagAgents;
    listFromJson(r, "thirteenSources", thirteenSources, agents, "bit 0");
    listFromJson(r, "thirteenNrSources", thirteenNrSources, agents, "bit 0");
    listFromJson(r, "thirtyFiveSources", thirtyFiveSources, agents, "bit 0");
    listFromJson(r, "thirtySources", thirtySources, agents, "bit 0");
    listFromJson(r, "currencyIncomes", currencyIncomes, flags & kFlagCurrency, "bit 1");
    listFromJson(r, "businessActivities", businessActivities, flags & kFlagBusiness, "bit 2");
    listFromJson(r, "repetitIncomes", repetitIncomes, flags & kFlagRepetit, "bit 3");
    // Notified payments belong to no section, so they are accepted in every case.
    listFromJson(r, "notifiedPayments", notifiedPayments, true, "");
    if (const auto d = r.object("standardDeduction"))
        standardDeduction.FromJson(*d, QStringLiteral("standardDeduction"));
    if (const auto d = r.object("socialDeduction"))
        socialDeduction.FromJson(*d, QStringLiteral("socialDeduction"));
    if (const auto d = r.object("propertyDeduction"))
        propertyDeduction.FromJson(*d, QStringLiteral("propertyDeduction"));
    if (const auto d = r.object("securitiesDeduction"))
        securitiesDeduction.FromJson(*d, QStringLiteral("securitiesDeduction"));
    r.finish();
    // A value no page could have typed would pass the save, then be found only
    // by the check, or break the export.
    const std::vector<FieldFault> faults = FieldFaults(*this, QLatin1Char('.'), true);
    if (!faults.empty())
        throw EJsonError(faults.front().path + QStringLiteral(": ") + faults.front().problem);
}
