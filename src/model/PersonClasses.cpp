/*
 * Reads and writes the declarant's fields for the document storage and for the JSON form from one
 * field list, Fields, which every walker of RecordFields.h follows in order. Saving always uses
 * the Current edition. Loading picks the edition from the storage's signature through EditionOf,
 * and Fields leaves out what that edition did not store, so those members keep their values. The
 * JSON form always carries the Current edition's fields.
 */
#include "PersonClasses.h"

#include "RecordFields.h"
#include "storage/DateTime.h"

namespace {

constexpr quint16 kSaveContext = 370;
constexpr quint16 kLoadContext = 371;

} // namespace

// Starting values; a load from storage leaves as they are the members that its edition lacks.
mTPersonInformation::mTPersonInformation()
    : reservedText2(QStringLiteral("0")), idDocIssueDate(TDateTime::fromYmd(1990, 1, 1)),
      birthDate(TDateTime::fromYmd(1977, 1, 1)), citizenshipCountry(QStringLiteral("РОССИЯ")),
      citizenshipCode(QStringLiteral("643")) {}

// Example: "Qarv2011" is Current, "Qarv2007" is Recent, "Qarv2004" is Oldest, and any signature
// outside these is Other.
mTPersonInformation::Edition mTPersonInformation::EditionOf(const QString& signature) {
    if (signature == QLatin1String("Qarv2011"))
        return Edition::Current;
    for (int year = 2005; year <= 2010; ++year) {
        if (signature == QStringLiteral("Qarv%1").arg(year))
            return Edition::Recent;
    }
    if (signature == QLatin1String("Qarv2004"))
        return Edition::Oldest;
    return Edition::Other;
}

template <typename W, typename Self>
void mTPersonInformation::Fields(W& w, Self& p, Edition edition) {
    // Other reads only the base texts. Oldest adds the reserved texts, issuer, birth place,
    // foreign address and citizenship code. Recent and Current add the reserved flag, the foreign
    // phones, addressKind, okato and the home and work phones.
    const bool known = edition != Edition::Other;
    const bool recent = known && edition != Edition::Oldest;
    w.stream(QStringLiteral("@PersonName"));
    w.text("surname", p.surname);
    w.text("firstName", p.firstName);
    w.text("patronymic", p.patronymic);
    w.text("inn", p.inn);
    if (known) {
        w.text("reservedText1", p.reservedText1);
        w.text("reservedText2", p.reservedText2);
    }
    w.stream(QStringLiteral("@PersonDocument"));
    w.int16("idDocKind", p.idDocKind);
    w.text("idDocName", p.idDocName);
    w.text("idDocSeriesNumber", p.idDocSeriesNumber);
    w.date("idDocIssueDate", p.idDocIssueDate);
    w.date("birthDate", p.birthDate);
    if (known) {
        w.text("idDocIssuer", p.idDocIssuer);
        w.text("birthPlace", p.birthPlace);
    }
    if (recent)
        w.flag("reservedFlag", p.reservedFlag);
    // Files without the foreign block still load.
    w.optional([&] {
        w.stream(QStringLiteral("@Foreigner"));
        w.text("citizenshipKind", p.citizenshipKind);
        w.text("citizenshipCountry", p.citizenshipCountry);
        if (known) {
            w.text("foreignAddress", p.foreignAddress);
            w.text("citizenshipCode", p.citizenshipCode);
        }
        // For a non-recent edition this leaves the lambda, not Fields, so the address block still
        // follows.
        if (!recent)
            return;
        w.stream(QStringLiteral("@PhoneForeignerHome"));
        w.text("foreignHomePhone1", p.foreignHomePhone1);
        w.text("foreignHomePhone2", p.foreignHomePhone2);
        w.stream(QStringLiteral("@PhoneForeignerWork"));
        w.text("foreignWorkPhone1", p.foreignWorkPhone1);
        w.text("foreignWorkPhone2", p.foreignWorkPhone2);
    });
    w.stream(QStringLiteral("@PersonAddress"));
    if (recent)
        w.byte("addressKind", p.addressKind);
    w.text("postIndex", p.postIndex);
    w.int16("regionCode", p.regionCode);
    w.text("regionName", p.regionName);
    w.text("district", p.district);
    w.text("city", p.city);
    w.text("locality", p.locality);
    w.text("street", p.street);
    w.text("house", p.house);
    w.text("building", p.building);
    w.text("flat", p.flat);
    // okato and the phone streams are read and written only for recent editions.
    if (!recent)
        return;
    w.text("okato", p.okato);
    w.stream(QStringLiteral("@HomePhone"));
    w.text("homePhoneExtra", p.homePhoneExtra);
    w.text("homePhone", p.homePhone);
    w.stream(QStringLiteral("@WorkPhone"));
    w.text("workPhoneExtra", p.workPhoneExtra);
    w.text("workPhone", p.workPhone);
}

void mTPersonInformation::SaveToStorage(mTDocumentStorage& s) const {
    RecordFields::WithContext(kSaveContext, [&] {
        RecordFields::StorageWriter w(s);
        Fields(w, *this, Edition::Current);
    });
}

// Into this person: what an older edition did not store keeps its value.
void mTPersonInformation::LoadFromStorage(mTDocumentStorage& s) {
    const Edition edition = EditionOf(s.signature());
    // Other does not store reservedText2, so it is reset to the constructor's value instead of
    // keeping what this object held.
    if (edition == Edition::Other)
        reservedText2 = QStringLiteral("0");
    RecordFields::WithContext(kLoadContext, [&] {
        RecordFields::StorageReader w(s);
        Fields(w, *this, edition);
    });
}

// Measured by a save through mTDocumentStorage::SizeOf, so it counts the Current edition's fields.
qint64 mTPersonInformation::StorageSize() const {
    return mTDocumentStorage::SizeOf([this](mTDocumentStorage& s) { SaveToStorage(s); });
}

QJsonObject mTPersonInformation::ToJson() const {
    return RecordFields::ToJson(*this, Edition::Current);
}

void mTPersonInformation::FromJson(const QJsonObject& o, const QString& path) {
    RecordFields::FromJson(o, path, *this, Edition::Current);
}
