#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <optional>
#include <vector>

// The directory files are windows-1251 XML. Reading, decoding, encoding and
// writing them happens here, so that the rest of the reference code sees only
// QString, and so that every reader has the same bounds: a regular file of a
// directory's size, elements nested as a directory nests them, time and memory
// in proportion to the file.
namespace RefXml {

// The largest directory file, years of daily rates of every currency, is a few
// megabytes; anything past this is not one.
inline constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
// Directory files nest three deep, the bank's files four.
inline constexpr int kMaxDepth = 16;

// Opens path for reading when it is a regular file of at most limit bytes. A
// FIFO, a device or a folder is refused before anything waits on it or reads
// it; error then gets the reason, in Russian.
bool openRegular(QFile& file, const QString& path, qint64 limit, QString* error);

// The whole of a regular file of at most limit bytes; nothing, with the reason
// in Russian, when it is no such file or cannot be read.
std::optional<QByteArray> readFile(const QString& path, QString* error,
                                   qint64 limit = kMaxFileBytes);

// Walks the elements of an XML document in order. A windows-1251 declaration
// is honoured whether or not the Qt build carries that codec. Nesting deeper
// than kMaxDepth stops the walk as soon as it is met.
class Walker {
public:
    explicit Walker(const QByteArray& bytes);
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    // Moves to the next start element; false at the end of the document or at
    // an error.
    bool next();
    // The current element's depth: 1 for the root.
    int depth() const { return depth_; }
    // The current element's name and attributes, valid until the walk moves on
    // (text() moves it).
    QStringView name() const { return xml_.name(); }
    QString attribute(QLatin1StringView name) const;
    QXmlStreamAttributes attributes() const { return xml_.attributes(); }
    qint64 line() const { return xml_.lineNumber(); }
    // The text of the current element with everything inside it, as a DOM
    // element's text() gives; the walk goes on after the element's end.
    QString text();

    // After the walk: true when the document was whole and well-formed; else
    // false with the reason in Russian.
    bool finish(QString* error);

private:
    bool fail(const QString& reason);

    QString decoded_;
    QXmlStreamReader xml_;
    int depth_ = 0;
    bool empty_ = false;
    bool sawRoot_ = false;
    QString error_;
};

// Parses XML bytes into a document, after a walk that bounds the nesting.
// Nothing, with the reason in error, when not well-formed.
std::optional<QDomDocument> parse(const QByteArray& bytes, QString* error = nullptr);

// Builds a directory file straight into windows-1251 bytes, one space of
// indentation a level as the program has always written them; characters
// without a windows-1251 form become character references. No text of
// Unicode is held beside the bytes, so an import takes little more memory than
// the file it writes.
class Writer {
public:
    Writer();
    // Opens an element; its attributes follow, then its text or its children.
    void begin(QStringView name);
    void attribute(QStringView name, QStringView value);
    void text(QStringView text);
    // Closes the element last opened: "/>" when nothing is inside it.
    void end();
    // The document, every element closed.
    QByteArray finish();

private:
    struct Open {
        QString name;
        bool inside = false;   // the start tag is closed
        bool children = false; // an element was written inside
    };
    void closeStartTag();
    void put(QStringView text, bool attribute);

    QByteArray out_;
    std::vector<Open> open_;
};

// Writes bytes beside path and puts them in its place only when every write,
// the flush and the sync to disk succeeded: a full disk, a quota or an I/O
// error leave the old file exactly as it was. error then names the file and
// the reason, in Russian.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error);

} // namespace RefXml
