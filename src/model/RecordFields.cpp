/*
 * Holds the walkers' members whose reading needs more than a single storage or Reader call.
 */
#include "RecordFields.h"

#include <QJsonArray>

namespace RecordFields {

// A failure of either kind on this read yields 0, meaning not given, instead of failing the load.
void StorageReader::lateFlag(const char*, quint8& v) {
    try {
        v = s_.ReadByte();
    } catch (const EConvertError&) {
        v = 0;
    } catch (const mEPrivBase&) {
        v = 0;
    }
}

void StorageReader::byteInt16(const char* key, quint8& v, int limit) {
    v = quint8(s_.ReadInt16());
    // Any other value would pass as one thing on the pages and as another in the
    // calculation and the export.
    if (v > limit)
        throw EConvertError(QStringLiteral("%1 %2").arg(QLatin1String(key)).arg(v));
}

void StorageReader::moneyList(const char*, std::vector<Money>& list) {
    // Reads the count first and then that many amounts; a count of zero or less leaves the list
    // empty.
    const qint32 count = s_.ReadInt32();
    list.clear();
    for (qint32 i = 0; i < count; ++i)
        list.push_back(s_.ReadMoney());
}

void JsonWriter::moneyList(const char* key, const std::vector<Money>& list) {
    QJsonArray a;
    for (const Money v : list)
        a.append(JsonIO::money(v));
    put(key, a);
}

// r_.byte already limits the value to 0..255; limit narrows it further for this field.
void JsonReader::byteInt16(const char* key, quint8& v, int limit) {
    r_.byte(key, v);
    if (v > limit)
        throw EJsonError(
            QStringLiteral("%1: ожидается целое число от 0 до %2").arg(r_.path(key)).arg(limit));
}

// Only the rouble amounts of a foreign income are derived so far.
void JsonReader::checkDerived(const char* key, Money derived) {
    if (!r_.has(key))
        return;
    Money given;
    r_.money(key, given);
    if (given != derived)
        throw EJsonError(QStringLiteral("%1: %2 не следует из суммы и курса, "
                                        "по ним получается %3")
                             .arg(r_.path(key), given.toString(), derived.toString()));
}

void JsonReader::moneyList(const char* key, std::vector<Money>& list) {
    const std::optional<QJsonArray> a = r_.list(key);
    if (!a)
        return;
    // Gathered apart and assigned only when every element converts, so a bad element leaves list
    // unchanged, and so does an absent key.
    std::vector<Money> read;
    for (qsizetype i = 0; i < a->size(); ++i)
        read.push_back(
            JsonIO::Reader::moneyValue(a->at(i), r_.path(key) + QStringLiteral("[%1]").arg(i)));
    list = std::move(read);
}

} // namespace RecordFields
