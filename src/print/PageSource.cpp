/*
 * Paints page sources onto paged devices and writes them as PDF files. RenderPages scales each A4
 * point page onto the device. WritePdf runs RenderPages into a QPdfWriter whose output passes
 * through TPdfSink into a QSaveFile. It then appends an incremental update carrying the title,
 * author and creator, built from the trailer numbers the sink kept. The save file is committed
 * only after painting, the sink, the update and the flush all succeeded, and is cancelled
 * otherwise; PdfFileName derives a file name from a title.
 */
#include "PageSource.h"

#include "storage/SystemReason.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>

namespace {

// A4 in points, the size paintPage draws on; the device's size divided by it gives the painter's
// scale.
const QSizeF kA4Points(595.276, 841.89);

} // namespace

bool RenderPages(const TPageSource& pages, QPagedPaintDevice& device, QString* error, int from,
                 int to) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    // A negative or too large `to` means the last page: with 3 pages and to = -1, pages 0..2 are
    // painted. With no pages, last is -1 and nothing is painted.
    const int last = to < 0 || to >= pages.pageCount() ? pages.pageCount() - 1 : to;
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Устройство печати недоступно");
        return false;
    }
    // The smaller ratio keeps the page's proportions: a 300 dpi A4 device about 2480 pixels wide
    // gives a scale near 4.17.
    const qreal scale =
        qMin(device.width() / kA4Points.width(), device.height() / kA4Points.height());
    for (int page = qMax(0, from); page <= last; ++page) {
        // The device starts on a page, so a new one is opened only before the second and later
        // pages.
        if (page > qMax(0, from))
            device.newPage();
        // Saving and restoring keeps the scale from compounding from page to page.
        painter.save();
        painter.scale(scale, scale);
        pages.paintPage(painter, page);
        painter.restore();
    }
    // The result of end() is returned, so a failure when the device finishes also counts as a
    // failure.
    return painter.end();
}

namespace {

// Passes the PDF on to the file, keeping its length and its last bytes (the
// trailer, read for the properties' update) and the first failure.
class TPdfSink : public QIODevice {
public:
    explicit TPdfSink(QFileDevice& file) : file_(file) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    qint64 written() const { return written_; }
    const QByteArray& tail() const { return tail_; }
    bool failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // After the first failed or short write, every further write fails too, so a partial file is
    // never reported as written.
    qint64 writeData(const char* data, qint64 size) override {
        if (failed_ || file_.write(data, size) != size) {
            failed_ = true;
            return -1;
        }
        written_ += size;
        tail_.append(data, size);
        // Once the kept bytes pass 4096, only the last 2048 stay: a write bringing them to 5000
        // drops the first 2952. The trailer sits at the very end, so it stays within what is kept.
        if (tail_.size() > 4096)
            tail_.remove(0, tail_.size() - 2048);
        return size;
    }

private:
    QFileDevice& file_;
    QByteArray tail_;
    qint64 written_ = 0;
    bool failed_ = false;
};

// A PDF hex string in UTF-16 big-endian behind a byte order mark: "Ab" becomes <FEFF00410062>. A
// character outside the BMP comes out as its two surrogate units.
QByteArray pdfText(const QString& s) {
    QByteArray out = "<FEFF";
    for (const QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// The number after the last occurrence of key in the kept tail, read from at most 24 bytes past
// any blanks or line breaks: for "/Size 12" that is "12", for "startxref\n4711" it is "4711".
// Empty when the key or a number is missing.
QByteArray trailerValue(const QByteArray& tail, const QByteArray& key) {
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)"));
    const qsizetype at = tail.lastIndexOf(key);
    if (at < 0)
        return QByteArray();
    const auto m = number.match(QString::fromLatin1(tail.mid(at + key.size(), 24)));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

// The document's properties as an incremental update: a new version of the
// information dictionary, since the writer sets no author of its own.
QByteArray propertiesUpdate(const TPdfSink& sink, const QString& title, const QString& author) {
    const QByteArray& tail = sink.tail();
    const QByteArray size = trailerValue(tail, "/Size"), info = trailerValue(tail, "/Info"),
                     root = trailerValue(tail, "/Root"), prev = trailerValue(tail, "startxref");
    // Without all four numbers the update cannot be built; the empty result makes WritePdf fail.
    if (size.isEmpty() || info.isEmpty() || root.isEmpty() || prev.isEmpty())
        return QByteArray();
    // The update opens with a line break, so the object starts one byte after the current end of
    // the file.
    const qint64 offset = sink.written() + 1;
    QByteArray u =
        "\n" + info + " 0 obj\n<<\n/Title " + pdfText(title) + "\n/Author " + pdfText(author) +
        "\n/Creator " + pdfText(PdfCreator()) + "\n/Producer " +
        pdfText(QStringLiteral("Qt " QT_VERSION_STR)) + "\n/CreationDate (D:" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
        ")\n>>\nendobj\n";
    // Where the xref keyword lands: with 10000 bytes written and an object part of 300 bytes, the
    // object is at 10001 and the xref at 10300.
    const qint64 xref = offset - 1 + u.size();
    // One cross-reference entry, for the replaced information object, with its offset padded to
    // ten digits; /Prev points back to the writer's own table, where every other object is still
    // listed.
    u += "xref\n" + info + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') +
         " 00000 n \ntrailer\n<<\n/Size " + size + "\n/Info " + info + " 0 R\n/Root " + root +
         " 0 R\n/Prev " + prev + "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return u;
}

// Qt's reasons are English; the system's code is told in the program's words.
QString systemReason() {
    // Falls back to EIO when the failing call left errno at 0.
    return SystemReason(errno != 0 ? errno : EIO);
}

QString failed(const QString& fileName, const QString& why) {
    return kPdfWriteFailed + fileName + QStringLiteral(" (") + why + QLatin1Char(')');
}

} // namespace

QString PdfCreator() {
    return QStringLiteral("Qarv 2011 " QARV_VERSION);
}

QString WritePdf(const TPageSource& pages, const QString& fileName, const QString& title) {
    QSaveFile file(fileName);
    // Cleared so that a reason read after a failure comes from this call.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failed(fileName, systemReason());
    const QString shownTitle = title.isEmpty() ? pages.title() : title;
    bool painted = false;
    QString error;
    TPdfSink sink(file);
    {
        QPdfWriter writer(&sink);
        writer.setResolution(300);
        writer.setCreator(PdfCreator());
        writer.setTitle(shownTitle);
        painted = RenderPages(pages, writer, &error);
    }
    QByteArray update;
    if (painted && !sink.failed()) {
        update = propertiesUpdate(sink, shownTitle, pages.author());
        if (update.isEmpty())
            error = QStringLiteral("не удалось дописать свойства документа");
    }
    if (!painted || sink.failed() || update.isEmpty() || file.write(update) != update.size() ||
        !file.flush()) {
        // A failed write or a file error is told by the system's code; otherwise the message from
        // painting or from the update stands.
        const QString why =
            sink.failed() || file.error() != QFileDevice::NoError ? systemReason() : error;
        // Drops the temporary file, so a file already at that name stays unchanged.
        file.cancelWriting();
        return failed(fileName, why);
    }
    errno = 0;
    if (!file.commit())
        return failed(fileName, systemReason());
    return QString();
}

QString PdfFileName(const QString& title) {
    QString name = title;
    // Each character of this set becomes an underscore, then trailing dots and blanks go: "Отчет:
    // И. И." gives "Отчет_ И. И.pdf".
    for (QChar& c : name)
        if (QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    // "И. И." + ".pdf" would give a doubled dot.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    // A title that is empty, or made only of dots and blanks, gives "форма.pdf".
    return (name.isEmpty() ? QStringLiteral("форма") : name) + QStringLiteral(".pdf");
}
