/*
 * Reads, checks, parses and writes windows-1251 XML files. openRegular accepts only a regular file
 * within a size limit, and readFile reads it whole, refusing it if its length changed during the
 * read. Walker streams the elements and counts depth, so that parse can reject deep nesting or a
 * second root before any DOM is built. Writer appends escaped, indented windows-1251 bytes and
 * keeps a stack of open elements. writeFile puts the new bytes in place through a QSaveFile only
 * after every write and an fsync succeed.
 */
#include "RefXml.h"

#include "storage/Cp1251.h"
#include "storage/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RefXml {

namespace {

// Looks only at the first 256 bytes, read as Latin-1, for an XML declaration that names an
// encoding. The name is lowercased, so "Windows-1251" matches too. Without a declaration the
// result is an empty string.
QString declaredEncoding(const QByteArray& bytes) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])"));
    const auto m = re.match(QString::fromLatin1(bytes.left(256)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

bool isWindows1251(const QString& encoding) {
    return encoding == u"windows-1251" || encoding == u"cp1251";
}

// Whole megabytes, rounded down: the 67108864-byte limit gives "64".
QString megabytes(qint64 bytes) {
    return QString::number(bytes / (1024 * 1024));
}

} // namespace

bool openRegular(QFile& file, const QString& path, qint64 limit, QString* error) {
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Without O_NONBLOCK the open of a FIFO waits for a writer that never comes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(SystemReason(errno));
    // Checks the descriptor already opened, not the path, so the type and size tested belong to
    // the very file that is then read.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // errno is saved before close, which may overwrite it.
        const int e = errno;
        ::close(fd);
        return fail(SystemReason(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? QStringLiteral("это папка, а не файл")
                                        : QStringLiteral("это не обычный файл"));
    }
    // A file of exactly limit bytes is still accepted.
    if (st.st_size > limit) {
        ::close(fd);
        return fail(QStringLiteral("файл больше %1 МБ").arg(megabytes(limit)));
    }
    // O_NONBLOCK was needed only for the open; it is cleared before QFile takes the handle so that
    // later reads block normally.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int e = errno;
        ::close(fd);
        return fail(SystemReason(e));
    }
    return true;
}

std::optional<QByteArray> readFile(const QString& path, QString* error, qint64 limit) {
    QFile file;
    if (!openRegular(file, path, limit, error))
        return std::nullopt;
    const qint64 size = file.size();
    // Asks for exactly the size reported at open; the one-byte read below then proves nothing lies
    // past it.
    QByteArray bytes = file.read(size);
    // Read as big as it was opened: a file that another program changes while
    // it is read is not taken half old, half new.
    if (bytes.size() != size || !file.read(1).isEmpty()) {
        // A device error is reported as an I/O error. A short read, or a byte past the expected
        // end, with no error means the file's length changed after it was opened.
        if (error)
            *error = file.error() != QFileDevice::NoError
                         ? QStringLiteral("ошибка чтения: ") + SystemReason(EIO)
                         : QStringLiteral("файл изменился во время чтения");
        return std::nullopt;
    }
    return bytes;
}

// empty_ marks input that is only white space; finish() reports it. Bytes are decoded here only
// when windows-1251 is declared and this Qt lacks the codec; otherwise the reader gets the raw
// bytes and follows the declaration itself.
Walker::Walker(const QByteArray& bytes) : empty_(bytes.trimmed().isEmpty()) {
    // The bank and the program write windows-1251; a Qt without that codec must
    // read them all the same.
    if (isWindows1251(declaredEncoding(bytes)) && !QStringDecoder("windows-1251").isValid()) {
        decoded_ = Cp1251::decode(bytes);
        xml_.addData(decoded_);
    } else {
        xml_.addData(bytes);
    }
}

// Keeps the first reason only and always returns false, so callers can write return fail(...).
bool Walker::fail(const QString& reason) {
    if (error_.isEmpty())
        error_ = reason;
    return false;
}

// After any recorded error nothing more is read. depth_ rises on each start tag and falls on each
// end tag; a start at depth 0 after the root was seen is a second root. With kMaxDepth 16, the
// seventeenth nested start makes depth_ 17 and stops the walk.
bool Walker::next() {
    if (!error_.isEmpty())
        return false;
    while (!xml_.atEnd()) {
        switch (xml_.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth_ == 0 && sawRoot_)
                return fail(QStringLiteral("второй корневой элемент (строка %1)").arg(line()));
            sawRoot_ = true;
            if (++depth_ > kMaxDepth)
                return fail(QStringLiteral("элементы вложены глубже %1 уровней (строка %2)")
                                .arg(kMaxDepth)
                                .arg(line()));
            return true;
        case QXmlStreamReader::EndElement:
            --depth_;
            break;
        default:
            break;
        }
    }
    return false;
}

QString Walker::attribute(QLatin1StringView name) const {
    return xml_.attributes().value(name).toString();
}

// start is the current element's depth, and reading stops at the end tag that takes depth below
// it. For <a>x<b>y</b>z</a> with a at depth 2, b raises depth to 3, its end brings it back to 2,
// and a's end gives 1, returning "xyz". Nested starts consumed here never pass through next(), so
// the depth limit is checked here as well.
QString Walker::text() {
    QString out;
    const int start = depth_;
    while (error_.isEmpty() && !xml_.atEnd()) {
        switch (xml_.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth_ > kMaxDepth) {
                fail(QStringLiteral("элементы вложены глубже %1 уровней (строка %2)")
                         .arg(kMaxDepth)
                         .arg(line()));
                return out;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (--depth_ < start)
                return out;
            break;
        case QXmlStreamReader::Characters:
            out += xml_.text();
            break;
        default:
            break;
        }
    }
    return out;
}

// An empty file's reason replaces any other; then a walk error, then a reader error with its
// position, then the absence of any element. error is written only on failure.
bool Walker::finish(QString* error) {
    if (empty_)
        error_ = QStringLiteral("файл пуст");
    if (error_.isEmpty() && xml_.hasError())
        error_ = QStringLiteral("ошибка в разметке XML (строка %1, позиция %2)")
                     .arg(xml_.lineNumber())
                     .arg(xml_.columnNumber());
    if (error_.isEmpty() && !sawRoot_)
        error_ = QStringLiteral("в файле нет ни одного элемента XML");
    if (error && !error_.isEmpty())
        *error = error_;
    return error_.isEmpty();
}

// The cheap walk runs to the end first, and the DOM is built only if it passes. The DOM is then
// given decoded text whenever windows-1251 is declared, whether or not the codec exists. A
// document without a root element also fails.
std::optional<QDomDocument> parse(const QByteArray& bytes, QString* error) {
    // The DOM takes far longer than the walk on a hostile nesting; the walk
    // refuses it first.
    Walker walk(bytes);
    // next() does all the work; the loop ends at the document's end or at the first error.
    while (walk.next()) {
    }
    if (!walk.finish(error))
        return std::nullopt;
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    bool ok;
    if (isWindows1251(declaredEncoding(bytes)))
        ok = doc.setContent(Cp1251::decode(bytes), &message, &line, &column);
    else
        ok = doc.setContent(bytes, &message, &line, &column);
    if (!ok || doc.documentElement().isNull()) {
        if (error)
            *error = QStringLiteral("ошибка в разметке XML (строка %1, позиция %2)")
                         .arg(line)
                         .arg(column);
        return std::nullopt;
    }
    return doc;
}

// Only the declaration ends with CR LF; every later line break is a bare LF.
Writer::Writer() : out_("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n") {}

// A start tag's '>' is delayed so that attributes can still follow and end() can still close the
// element as "/>".
void Writer::closeStartTag() {
    if (!open_.empty() && !open_.back().inside) {
        out_ += '>';
        open_.back().inside = true;
    }
}

// Marks the parent as having children and starts a new line with one space per open ancestor, so
// an element at the third level gets two spaces. The root gets no leading break because the
// declaration already ends its line.
void Writer::begin(QStringView name) {
    closeStartTag();
    if (!open_.empty()) {
        open_.back().children = true;
        out_ += '\n';
    }
    out_.append(qsizetype(open_.size()), ' ');
    out_ += '<';
    put(name, false);
    open_.push_back({name.toString(), false, false});
}

// Must come straight after begin(), before any text or child, because it writes into the start tag
// that is still open.
void Writer::attribute(QStringView name, QStringView value) {
    out_ += ' ';
    put(name, false);
    out_ += "=\"";
    put(value, true);
    out_ += '"';
}

void Writer::text(QStringView text) {
    closeStartTag();
    put(text, false);
}

// Needs at least one open element. An element with nothing inside becomes "/>". An element with
// children puts its end tag on its own indented line, while one holding only text closes on the
// same line.
void Writer::end() {
    Open element = std::move(open_.back());
    open_.pop_back();
    if (!element.inside) {
        out_ += "/>";
        return;
    }
    if (element.children) {
        out_ += '\n';
        out_.append(qsizetype(open_.size()), ' ');
    }
    out_ += "</";
    put(element.name, false);
    out_ += '>';
}

// Closes whatever is still open and adds a final newline.
QByteArray Writer::finish() {
    while (!open_.empty())
        end();
    out_ += '\n';
    return std::move(out_);
}

// Escapes &, < and >; a double quote is escaped only inside attributes, which are always
// double-quoted. Below 0x20, tab, LF and CR are kept as they are in text and become references in
// attributes (a tab gives "&#9;"); any other control character becomes a space. Other characters
// are written as one windows-1251 byte when encodeInto succeeds; otherwise a numeric reference is
// written, a surrogate pair becoming one code point, so U+1F600 gives "&#128512;". A lone
// surrogate gets its own unit's number.
void Writer::put(QStringView text, bool attribute) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        switch (u) {
        case u'&':
            out_ += "&amp;";
            continue;
        case u'<':
            out_ += "&lt;";
            continue;
        case u'>':
            out_ += "&gt;";
            continue;
        case u'"':
            out_ += attribute ? "&quot;" : "\"";
            continue;
        default:
            break;
        }
        if (u < 0x20) {
            // An attribute keeps its white space only as a reference; no other
            // control character may stand in the file at all.
            if (u == u'\t' || u == u'\n' || u == u'\r')
                out_ +=
                    attribute ? "&#" + QByteArray::number(int(u)) + ';' : QByteArray(1, char(u));
            else
                out_ += ' ';
            continue;
        }
        char b = 0;
        if (Cp1251::encodeInto(QStringView(&c, 1), &b)) {
            out_ += b;
            continue;
        }
        char32_t code = u;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i]);
        out_ += "&#" + QByteArray::number(quint32(code)) + ';';
    }
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    const auto failed = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Не удалось записать файл %1: %2")
                         .arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    // A link is followed to the file it names; a link to a device or a FIFO is
    // no directory file, and nothing is put in the place of such a thing.
    const QFileInfo target(path);
    // QFileInfo follows a link, so a link to a regular file is accepted, while an existing
    // directory, device or FIFO is refused.
    if (target.exists() && !target.isFile())
        return failed(QStringLiteral("это не обычный файл"));
    // The new file is written beside the old one and renamed over it only when
    // all of it is on the disk.
    QSaveFile file(path);
    // Cleared so that a failure which sets no errno is reported as EIO rather than with a leftover
    // value.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failed(SystemReason(errno != 0 ? errno : EIO));
    // Written through the handle, so that every short or failed write is seen
    // with its reason, not lost in a buffer until the rename.
    const int fd = file.handle();
    // Loops over partial writes and retries after EINTR. A write that returns 0 is taken as a full
    // disk.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : ENOSPC;
            // cancelWriting makes QSaveFile discard the temporary file, so the old file stays
            // untouched.
            file.cancelWriting();
            return failed(SystemReason(e));
        }
        done += n;
    }
    if (!file.flush()) {
        file.cancelWriting();
        return failed(SystemReason(EIO));
    }
    // Data reaches the disk before commit() renames the new file over the old one.
    if (::fsync(fd) != 0) {
        const int e = errno;
        file.cancelWriting();
        return failed(SystemReason(e));
    }
    errno = 0;
    if (!file.commit())
        return failed(SystemReason(errno != 0 ? errno : EIO));
    return true;
}

} // namespace RefXml
