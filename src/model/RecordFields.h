#pragma once

#include "JsonIO.h"
#include "StreamRecord.h"
#include "storage/StgClasses.h"

#include <QJsonObject>
#include <array>
#include <utility>
#include <vector>

// A record of the model lists its fields once, in the order of the document:
//
//     template <typename W, typename Self> static void Fields(W& w, Self& self);
//
// calling w.text("key", self.field), w.money(...) and so on; the four walkers
// below write that list into the document, read it back, and write and read the
// JSON form (docs/json.md). What a kind of field is in each:
//
//   text       Text              string
//   money      Money             amount as a string
//   date       Real              "YYYY-MM-DD"
//   flag       Byte              true / false
//   byte       Byte              integer 0..255
//   byteInt16  Int16, a byte in memory (the small enumerations)   integer 0..255
//   int16      Int16             integer
//   int32      Int32             integer
//   ...Array   each element in turn      array of that many
//   moneyList  Int32 count, then each    array of amounts
//   derived    Money, as stored          amount, accepted only as computed
//
// w.stream(name) begins or opens a stream of the document; the JSON form has none.
// Fields the document holds only under a switch are asked for with
// if (w.stored(condition)): the document's walkers go by the condition, the JSON
// form carries every field. W::kDocument tells the two sides apart for what only
// one of them has.
namespace RecordFields {

// Failures of the storage passing through carry code as their context.
template <typename F> void WithContext(quint16 code, F&& body) {
    try {
        body();
    } catch (mEPrivBase& e) {
        e.setContextCode(code);
        throw;
    }
}

// What the document's two walkers share.
class StorageWalk {
public:
    static constexpr bool kDocument = true;
    explicit StorageWalk(mTDocumentStorage& s) : s_(s) {}

    bool stored(bool condition) const { return condition; }
    quint32 version() const { return s_.version(); }

protected:
    mTDocumentStorage& s_;
};

class StorageWriter : public StorageWalk {
public:
    using StorageWalk::StorageWalk;

    void stream(const QString& name) { s_.BeginStream(name); }
    template <typename F> void optional(F&& part) { part(); }

    void text(const char*, const QString& v) { s_.WriteText(v); }
    void money(const char*, Money v) { s_.WriteMoney(v); }
    template <typename F> void derived(const char*, Money v, F&&) { s_.WriteMoney(v); }
    void date(const char*, double v) { s_.WriteReal(v); }
    void flag(const char*, quint8 v) { s_.WriteByte(v); }
    void lateFlag(const char*, quint8 v) { s_.WriteByte(v); }
    void byte(const char*, quint8 v) { s_.WriteByte(v); }
    void byteInt16(const char*, quint8 v, int = 255) { s_.WriteInt16(v); }
    void int16(const char*, qint16 v) { s_.WriteInt16(v); }
    void int32(const char*, qint32 v) { s_.WriteInt32(v); }
    template <std::size_t N> void moneyArray(const char*, const std::array<Money, N>& a) {
        for (const Money v : a)
            s_.WriteMoney(v);
    }
    template <std::size_t N> void int32Array(const char*, const std::array<qint32, N>& a) {
        for (const qint32 v : a)
            s_.WriteInt32(v);
    }
    template <std::size_t N> void flagArray(const char*, const std::array<quint8, N>& a) {
        for (const quint8 v : a)
            s_.WriteByte(v);
    }
    void moneyList(const char*, const std::vector<Money>& list) {
        s_.WriteInt32(qint32(list.size()));
        for (const Money v : list)
            s_.WriteMoney(v);
    }
};

class StorageReader : public StorageWalk {
public:
    using StorageWalk::StorageWalk;

    void stream(const QString& name) { s_.OpenStream(name); }
    // A part whose streams older files may lack: without them the rest of the
    // part is skipped.
    template <typename F> void optional(F&& part) {
        try {
            part();
        } catch (const mEOpenStream&) {
        }
    }

    void text(const char*, QString& v) { v = s_.ReadText(); }
    void money(const char*, Money& v) { v = s_.ReadMoney(); }
    // Taken as stored: it is what was declared.
    template <typename F> void derived(const char*, Money& v, F&&) { v = s_.ReadMoney(); }
    void date(const char*, double& v) { v = s_.ReadReal(); }
    void flag(const char*, quint8& v) { v = s_.ReadByte(); }
    // A switch that came in after files with other values in its place were
    // already around; such a value just means "not given".
    void lateFlag(const char*, quint8& v);
    void byte(const char*, quint8& v) { v = s_.ReadByte(); }
    // Values above limit are no value of the field: the file is damaged.
    void byteInt16(const char* key, quint8& v, int limit = 255);
    void int16(const char*, qint16& v) { v = s_.ReadInt16(); }
    void int32(const char*, qint32& v) { v = s_.ReadInt32(); }
    template <std::size_t N> void moneyArray(const char*, std::array<Money, N>& a) {
        for (Money& v : a)
            v = s_.ReadMoney();
    }
    template <std::size_t N> void int32Array(const char*, std::array<qint32, N>& a) {
        for (qint32& v : a)
            v = s_.ReadInt32();
    }
    template <std::size_t N> void flagArray(const char*, std::array<quint8, N>& a) {
        for (quint8& v : a)
            v = s_.ReadByte();
    }
    void moneyList(const char*, std::vector<Money>& list);
};

// What the JSON form's two walkers share: no streams, every field, the latest
// edition's fields.
class JsonWalk {
public:
    static constexpr bool kDocument = false;

    bool stored(bool) const { return true; }
    quint32 version() const { return mTDocumentStorage::kVersion12; }
    void stream(const QString&) {}
    template <typename F> void optional(F&& part) { part(); }
};

class JsonWriter : public JsonWalk {
public:
    explicit JsonWriter(QJsonObject& o) : o_(o) {}

    void text(const char* key, const QString& v) { put(key, v); }
    void money(const char* key, Money v) { put(key, JsonIO::money(v)); }
    template <typename F> void derived(const char* key, Money v, F&&) {
        put(key, JsonIO::money(v));
    }
    void date(const char* key, double v) { put(key, JsonIO::date(v)); }
    void flag(const char* key, quint8 v) { put(key, JsonIO::flag(v)); }
    void lateFlag(const char* key, quint8 v) { put(key, JsonIO::flag(v)); }
    void byte(const char* key, quint8 v) { put(key, int(v)); }
    void byteInt16(const char* key, quint8 v, int = 255) { put(key, int(v)); }
    void int16(const char* key, qint16 v) { put(key, int(v)); }
    void int32(const char* key, qint32 v) { put(key, v); }
    template <std::size_t N> void moneyArray(const char* key, const std::array<Money, N>& a) {
        put(key, JsonIO::moneyArray(a));
    }
    template <std::size_t N> void int32Array(const char* key, const std::array<qint32, N>& a) {
        put(key, JsonIO::intArray(a));
    }
    template <std::size_t N> void flagArray(const char* key, const std::array<quint8, N>& a) {
        put(key, JsonIO::flagArray(a));
    }
    void moneyList(const char* key, const std::vector<Money>& list);

private:
    void put(const char* key, const QJsonValue& v) { o_.insert(QLatin1String(key), v); }

    QJsonObject& o_;
};

// Reads through a JsonIO::Reader: a key that is absent leaves its field as it is.
class JsonReader : public JsonWalk {
public:
    explicit JsonReader(JsonIO::Reader& r) : r_(r) {}

    void text(const char* key, QString& v) { r_.text(key, v); }
    void money(const char* key, Money& v) { r_.money(key, v); }
    // Computed from the fields before it; a value given must be that one.
    template <typename F> void derived(const char* key, Money& v, F&& compute) {
        v = compute();
        checkDerived(key, v);
    }
    void date(const char* key, double& v) { r_.date(key, v); }
    void flag(const char* key, quint8& v) { r_.flag(key, v); }
    void lateFlag(const char* key, quint8& v) { r_.flag(key, v); }
    void byte(const char* key, quint8& v) { r_.byte(key, v); }
    void byteInt16(const char* key, quint8& v, int limit = 255);
    void int16(const char* key, qint16& v) { r_.int16(key, v); }
    void int32(const char* key, qint32& v) { r_.int32(key, v); }
    template <std::size_t N> void moneyArray(const char* key, std::array<Money, N>& a) {
        r_.moneyArray(key, a);
    }
    template <std::size_t N> void int32Array(const char* key, std::array<qint32, N>& a) {
        r_.int32Array(key, a);
    }
    template <std::size_t N> void flagArray(const char* key, std::array<quint8, N>& a) {
        r_.flagArray(key, a);
    }
    void moneyList(const char* key, std::vector<Money>& list);

private:
    void checkDerived(const char* key, Money derived);

    JsonIO::Reader& r_;
};

// ---- A record in a stream of its own, whole

// The stream of a list's element: its place's name and its index.
inline QString StreamOf(const StreamPlace& place, int number) {
    return mTDocumentStorage::StreamName(place.name, number);
}

template <typename R, typename... Extra>
void SaveStream(mTDocumentStorage& s, const QString& stream, quint16 context, const R& r,
                Extra... extra) {
    WithContext(context, [&] {
        s.BeginStream(stream);
        StorageWriter w(s);
        R::Fields(w, r, extra...);
    });
}

// Into a fresh record, so that a failed load leaves r as it was.
template <typename R, typename... Extra>
void LoadStream(mTDocumentStorage& s, const QString& stream, quint16 context, R& r,
                Extra... extra) {
    R fresh;
    WithContext(context, [&] {
        s.OpenStream(stream);
        StorageReader w(s);
        R::Fields(w, fresh, extra...);
    });
    r = std::move(fresh);
}

template <typename R, typename... Extra> QJsonObject ToJson(const R& r, Extra... extra) {
    QJsonObject o;
    JsonWriter w(o);
    R::Fields(w, r, extra...);
    return o;
}

// Into a copy of r, taken only when every key was a known one.
template <typename R, typename... Extra>
void FromJson(const QJsonObject& o, const QString& path, R& r, Extra... extra) {
    R copy = r;
    JsonIO::Reader reader(o, path);
    JsonReader w(reader);
    R::Fields(w, copy, extra...);
    reader.finish();
    r = std::move(copy);
}

} // namespace RecordFields

// ---- The stream records' members, for the source files that make them

template <typename Self>
void mTListRecord<Self>::SaveToStorage(mTDocumentStorage& s, int number) const {
    RecordFields::SaveStream(s, RecordFields::StreamOf(Self::kPlace, number),
                             Self::kPlace.saveContext, self(), number);
}

template <typename Self>
void mTListRecord<Self>::LoadFromStorage(mTDocumentStorage& s, int number) {
    RecordFields::LoadStream(s, RecordFields::StreamOf(Self::kPlace, number),
                             Self::kPlace.loadContext(), self(), number);
}

template <typename Self> qint64 mTListRecord<Self>::StorageSize(int number) const {
    return mTDocumentStorage::SizeOf([&](mTDocumentStorage& s) { SaveToStorage(s, number); });
}

template <typename Self> QJsonObject mTListRecord<Self>::ToJson() const {
    return RecordFields::ToJson(self(), -1);
}

template <typename Self>
void mTListRecord<Self>::FromJson(const QJsonObject& o, const QString& path) {
    RecordFields::FromJson(o, path, self(), -1);
}

template <typename Self> void mTSingleRecord<Self>::SaveToStorage(mTDocumentStorage& s) const {
    RecordFields::SaveStream(s, QString::fromLatin1(Self::kPlace.name), Self::kPlace.saveContext,
                             self());
}

template <typename Self> void mTSingleRecord<Self>::LoadFromStorage(mTDocumentStorage& s) {
    RecordFields::LoadStream(s, QString::fromLatin1(Self::kPlace.name), Self::kPlace.loadContext(),
                             self());
}

template <typename Self> qint64 mTSingleRecord<Self>::StorageSize() const {
    return mTDocumentStorage::SizeOf([this](mTDocumentStorage& s) { SaveToStorage(s); });
}

template <typename Self> QJsonObject mTSingleRecord<Self>::ToJson() const {
    return RecordFields::ToJson(self());
}

template <typename Self>
void mTSingleRecord<Self>::FromJson(const QJsonObject& o, const QString& path) {
    RecordFields::FromJson(o, path, self());
}
