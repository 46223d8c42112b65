#pragma once

#include <QJsonObject>
#include <QString>

class mTDocumentStorage;

// Where a record is stored and how its storage failures are told apart for
// diagnosis: a failed save carries saveContext, a failed load the code after it.
struct StreamPlace {
    const char* name;
    quint16 saveContext;

    constexpr quint16 loadContext() const { return quint16(saveContext + 1); }
};

// Records of the model that write themselves whole into a stream of their own.
// Self lists its fields once (Fields, RecordFields.h) and gives its place in the
// document, kPlace: the stream and the context code of its storage failures. Its source file,
// where Fields is, makes the members below ("template class mTListRecord<Self>;");
// its header tells every other one so ("extern template class ..."). Loading and
// reading JSON leave the record as it was when they fail; JSON errors name it by
// path ("currencyIncomes[0]").

// An element of one of the declaration's lists: its stream is named with its
// index in the list after kPlace.name ("@NalogSub003").
template <typename Self> class mTListRecord {
public:
    void SaveToStorage(mTDocumentStorage& s, int number) const;
    void LoadFromStorage(mTDocumentStorage& s, int number);
    // Exactly the bytes SaveToStorage writes.
    qint64 StorageSize(int number) const;
    QJsonObject ToJson() const;
    void FromJson(const QJsonObject& o, const QString& path);

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
    Self& self() { return static_cast<Self&>(*this); }
};

// One of the declaration's single objects, in the stream kPlace.name.
template <typename Self> class mTSingleRecord {
public:
    void SaveToStorage(mTDocumentStorage& s) const;
    void LoadFromStorage(mTDocumentStorage& s);
    qint64 StorageSize() const;
    QJsonObject ToJson() const;
    void FromJson(const QJsonObject& o, const QString& path);

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
    Self& self() { return static_cast<Self&>(*this); }
};
