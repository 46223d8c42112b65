#pragma once

#include "FileLoader.h"
#include "Money.h"
#include "StreamDef.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

// Framed values over a loader's block. A storage made by Measuring() has no block:
// it formats every value and only counts the bytes, so a file's size is computed
// by the very code that writes it. One made by Collecting() keeps what is written
// in memory that grows, so a document is formatted once before its file is touched.
class mTDocumentStorage {
public:
    explicit mTDocumentStorage(mTFileLoader& loader);
    static mTDocumentStorage Measuring();
    static mTDocumentStorage Collecting();
    // What a collecting storage holds, in order; the storage is empty afterwards.
    std::vector<QByteArray> TakePieces();
    // Reads a document held in memory; the block must outlive the storage.
    static mTDocumentStorage OverBlock(QByteArrayView block);
    // Bytes that write() puts into a storage, computed with the writer's own formatting.
    template <typename Write> static qint64 SizeOf(Write&& write) {
        mTDocumentStorage m = Measuring();
        m.CreateDocument(QString());
        write(m);
        return m.position() - kHeaderSize;
    }

    void CreateDocument(const QString& signature);
    void OpenDocument();
    void BeginStream(const QString& name);
    void OpenStream(const QString& name);
    void Reset();
    // From here on every stream must follow the values read before it: for a file
    // of this edition, whose reader takes every value in the order it wrote them.
    void RequireWrittenOrder() { writtenOrder_ = true; }

    void WriteText(const QString& value);
    void WriteInt32(qint32 value);
    void WriteInt16(qint16 value);
    void WriteByte(quint8 value);
    void WriteMoney(Money value);
    void WriteReal(double value);

    QString ReadText();
    qint32 ReadInt32();
    qint16 ReadInt16();
    quint8 ReadByte();
    Money ReadMoney();
    double ReadReal();

    bool readOnly() const { return readOnly_; }
    bool initialised() const { return initialised_; }
    qint64 position() const { return position_; }
    const QString& signature() const { return signature_; }
    quint16 versionMajor() const { return versionMajor_; }
    quint16 versionMinor() const { return versionMinor_; }
    // major * 65536 + minor, compared against the thresholds below.
    quint32 version() const { return (quint32(versionMajor_) << 16) | versionMinor_; }
    const QString& trailer() const { return trailer_; }
    const QString& currentStream() const { return currentStream_; }

    static constexpr quint32 kVersion11 = 0x10001;
    static constexpr quint32 kVersion12 = 0x10002;
    static constexpr int kHeaderSize = 60;
    static constexpr int kMaxTextLength = 9999;

    // A numbered stream name: the prefix and the number with at least three digits.
    static QString StreamName(const char* prefix, int number);
    // Two numbers, as the rows of a payer have; a negative second number is left out.
    static QString StreamName(const char* prefix, int number, int second);

private:
    mTDocumentStorage() = default;

    void requireWrite(quint16 readOnlyCode, quint16 accessCode) const;
    void requireRead(quint16 accessCode) const;
    void writeFrame(QByteArrayView text);
    void writeNumber(quint64 value);
    // Where the next bytes go, after checking they fit; nothing while measuring.
    char* reserve(qint64 bytes);
    void writeSlot(QByteArrayView text, int width, char pad);
    QByteArrayView readFrame(bool numeric);
    QByteArrayView readRaw(qint64 count);
    void walkFrames();
    // Asked twice for every value read: kept where the compiler can fold it in.
    bool frameStartsAt(qint64 p) const {
        if (p >= contentEnd_)
            return p <= size_;
        return p >= 0 && (frameStarts_[std::size_t(p >> 6)] >> (p & 63)) & 1;
    }
    qint64 nextFrameStart(qint64 from) const;
    bool lengthAt(qint64 p, quint64& length) const;
    bool markerAt(qint64 p, std::string_view name) const;
    void buildMarkerIndex();
    qint64 findMarker(std::string_view name);
    [[noreturn]] void damaged(quint16 code = 300) const;

    mTFileLoader* loader_ = nullptr;
    bool measuring_ = false;
    bool collecting_ = false;
    std::vector<QByteArray> pieces_;
    char* cursor_ = nullptr; // in the last piece
    char* pieceEnd_ = nullptr;
    bool readOnly_ = true;
    const char* base_ = nullptr;
    char* writeBase_ = nullptr;
    qint64 size_ = 0;
    qint64 position_ = 0;
    QString signature_;
    quint16 versionMajor_ = 0;
    quint16 versionMinor_ = 0;
    QString trailer_;
    QString currentStream_;
    bool initialised_ = false;

    // The frame walk, the authority on where every value begins: one bit per byte
    // of the content, set where a frame begins that the walk follows to the end.
    // Only zero bytes may follow the content.
    bool walked_ = false;
    bool writtenOrder_ = false;
    qint64 contentEnd_ = 0;
    std::vector<quint64> frameStarts_;
    // Marker frames by the hash of their name, then by position behind them: asked
    // only when a stream is not the very next frame.
    struct MarkerPlace {
        std::size_t hash;
        qint64 behind;
        bool operator<(const MarkerPlace& o) const {
            return hash != o.hash ? hash < o.hash : behind < o.behind;
        }
    };
    bool indexBuilt_ = false;
    std::vector<MarkerPlace> markers_;
    // Texts decoded lately, by their bytes: rows repeat their names, and a shared
    // text costs neither the allocation nor the memory again.
    struct DecodedText {
        const char* bytes = nullptr;
        qsizetype size = -1;
        QString text;
    };
    std::array<DecodedText, 64> decoded_;
};
