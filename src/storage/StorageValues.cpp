/*
 * Turns each kind of value into a text frame (a four-digit length, then the text) and reads it
 * back. Writes go through reserve, which gives null while measuring, so measuring and writing
 * share one path and position_ always advances by the whole frame. Reads take a frame through
 * readFrame, which, once walked_ is set, refuses a frame that does not begin and end on starts
 * found by the walk. Numbers are then parsed as decimal text, money and reals accept either
 * separator, and texts are windows-1251, one byte per character, with lately decoded ones kept in
 * a 64-slot table.
 */
#include "StgClasses.h"

#include "Cp1251.h"
#include "DateTime.h"
#include "FrameText.h"

#include <charconv>
#include <cmath>
#include <cstring>

using namespace StorageMessages;
using FrameText::lengthField;
using FrameText::parseUnsigned;

// The values of the frames: how each kind is written as text and read back.

namespace {

// Signed decimal as the reader's integer conversion accepts it.
qint64 parseInteger(QByteArrayView text, quint64 limit) {
    // Surrounding blanks are ignored; a leading minus parses the rest against the same limit and
    // negates it, so "-1" gives -1 and "4294967295" gives 4294967295, which the callers' casts
    // turn into the same bits.
    const QByteArrayView trimmed = text.trimmed();
    quint64 v = 0;
    if (trimmed.startsWith('-')) {
        if (parseUnsigned(trimmed.sliced(1), limit, v))
            return -qint64(v);
    } else if (parseUnsigned(trimmed, limit, v)) {
        return qint64(v);
    }
    // The exception quotes the text untrimmed.
    throw EConvertError(QString::fromLatin1(text));
}

std::optional<double> parseFloat(QByteArrayView text, char separator) {
    QByteArray s = text.trimmed().toByteArray();
    if (s.isEmpty())
        return std::nullopt;
    // With ',' as separator a text holding '.' is refused, so a mixed text cannot pass; "1,5"
    // becomes "1.5" and then 1.5.
    if (separator != '.') {
        if (s.contains('.'))
            return std::nullopt;
        s.replace(separator, '.');
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    // Infinite or NaN results are refused; WriteReal never writes such values.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Day, month and year joined by the separator, exactly three parts, each within its limit:
// "05.03.2001" passes, "05.03" does not.
std::optional<double> parseDate(QByteArrayView text, char separator) {
    const QList<QByteArray> parts = text.trimmed().toByteArray().split(separator);
    if (parts.size() != 3)
        return std::nullopt;
    quint64 d = 0, m = 0, y = 0;
    if (!parseUnsigned(parts[0], 31, d) || !parseUnsigned(parts[1], 12, m) ||
        !parseUnsigned(parts[2], 9999, y))
        return std::nullopt;
    // A year of one or two digits is widened: "5.3.49" gives 2049, "5.3.50" gives 1950.
    if (parts[2].size() <= 2)
        y += y < 50 ? 2000 : 1900;
    const QDate date{int(y), int(m), int(d)};
    // QDate refuses days the month lacks, such as 31.02.2001, which the per-part limits let
    // through.
    if (!date.isValid())
        return std::nullopt;
    return TDateTime::fromDate(date);
}

// The 4-character length field of a frame.
void writeLength(char* out, qint64 length) {
    // Always four zero-padded digits, so 37 becomes "0037"; it holds lengths 0 to 9999, and
    // WriteText keeps texts within kMaxTextLength, 9999.
    const auto n = unsigned(length);
    out[0] = char('0' + n / 1000);
    out[1] = char('0' + n / 100 % 10);
    out[2] = char('0' + n / 10 % 10);
    out[3] = char('0' + n % 10);
}

} // namespace

// While measuring reserve gives null and nothing is copied, but position_ still grows: "12" counts
// as "000212", 6 bytes.
void mTDocumentStorage::writeFrame(QByteArrayView text) {
    const qint64 length = text.size();
    if (char* dst = reserve(4 + length)) {
        writeLength(dst, length);
        std::memcpy(dst + 4, text.data(), size_t(length));
    }
    position_ += 4 + length;
}

// --------------------------------------------------------------------- writes

void mTDocumentStorage::WriteText(const QString& value) {
    requireWrite(150, 151);
    const qint64 length = value.size();
    if (length > kMaxTextLength)
        throw mEBadText(
            QStringLiteral("Декларация не сохранена: текст «%2…» длиннее %1 символов. Сократите "
                           "его и сохраните декларацию снова.")
                .arg(kMaxTextLength)
                .arg(value.left(40)),
            152);
    // One byte per character: while measuring only whether each has a windows-1251
    // form matters.
    char* dst = reserve(4 + length);
    // The text is encoded straight behind the length field in the reserved space; the frame's
    // length is value.size(), one byte per UTF-16 unit.
    const bool encoded = dst ? Cp1251::encodeInto(value, dst + 4) : Cp1251::canEncode(value);
    if (!encoded)
        throw mEBadText(QStringLiteral("Декларация не сохранена: символ «%1» в тексте «%2» нельзя "
                                       "записать в файл декларации. Замените его (допустимы "
                                       "русские и латинские буквы, цифры, обычные знаки "
                                       "препинания) и сохраните декларацию снова.")
                            .arg(Cp1251::firstUnencodable(value))
                            .arg(value.left(80)),
                        153);
    // The length field is filled only once the text has encoded.
    if (dst)
        writeLength(dst, length);
    position_ += 4 + length;
}

void mTDocumentStorage::writeNumber(quint64 value) {
    // Room for the 20 digits of the largest quint64.
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    writeFrame(QByteArrayView(buffer, r.ptr - buffer));
}

void mTDocumentStorage::WriteInt32(qint32 value) {
    requireWrite(160, 161);
    // Negative values are written in their unsigned form of the same width: -1 becomes
    // "4294967295", and ReadInt32 casts it back to -1; for WriteInt16, -1 becomes "65535".
    writeNumber(quint32(value));
}

void mTDocumentStorage::WriteInt16(qint16 value) {
    requireWrite(170, 171);
    writeNumber(quint16(value));
}

void mTDocumentStorage::WriteByte(quint8 value) {
    requireWrite(200, 201);
    writeNumber(value);
}

void mTDocumentStorage::WriteMoney(Money value) {
    requireWrite(180, 181);
    char buffer[Money::kMaxTextLength];
    writeFrame(QByteArrayView(buffer, value.format(buffer)));
}

void mTDocumentStorage::WriteReal(double value) {
    requireWrite(190, 191);
    // Infinite or NaN values are written as 0, because parseFloat would refuse them when the file
    // is read.
    if (!std::isfinite(value))
        value = 0;
    char buffer[32];
    // General format with 15 significant digits: 0.1 gives "0.1", 1e20 gives "1e+20".
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    writeFrame(QByteArrayView(buffer, r.ptr - buffer));
}

// ---------------------------------------------------------------------- reads

QByteArrayView mTDocumentStorage::readRaw(qint64 count) {
    // Fails with code 300 when there is no block or the bytes would pass size_; the view points
    // into the block and is not a copy.
    if (!base_ || position_ < 0 || position_ + count > size_)
        damaged();
    const QByteArrayView v(base_ + position_, count);
    position_ += count;
    return v;
}

// A value is read only from where the walk found a frame, and must end where the
// walk found the next one.
QByteArrayView mTDocumentStorage::readFrame(bool numeric) {
    // The frame must begin where the walk found one (302) and end where the walk found the next
    // (324, code 303), so a length that lands inside another frame is damage; past contentEnd_ any
    // position up to size_ is accepted.
    if (walked_ && !frameStartsAt(position_))
        damaged(302);
    const QByteArrayView lengthText = readRaw(4);
    quint64 length = 0;
    // A length field that is not four digits is reported with its own four characters.
    if (!lengthField(lengthText.data(), length))
        throw EConvertError(QString::fromLatin1(lengthText));
    // A numeric frame whose length field says zero is read as one byte of text.
    if (length == 0 && numeric)
        length = 1;
    const QByteArrayView text = readRaw(qint64(length));
    if (walked_ && !frameStartsAt(position_))
        damaged(303);
    return text;
}

QString mTDocumentStorage::ReadText() {
    requireRead(93);
    const QByteArrayView text = readFrame(false);
    // No field can hold a zero byte or the one byte the code page leaves
    // undefined: a text with either is damage, not something the user typed.
    if (text.contains('\0') || text.contains('\x98'))
        throw mEBadStorage(kBadFormat, 94);
    // An empty frame gives a null QString and never enters the table.
    if (text.isEmpty())
        return QString();
    // The slot mixes the length and the first, last and middle bytes, masked by 63: "ab" gives
    // 2*31 + 97*7 + 98 + 98 = 937, and 937 & 63 = 41.
    const std::size_t slot =
        (std::size_t(text.size()) * 31 + static_cast<unsigned char>(text.front()) * 7 +
         static_cast<unsigned char>(text.back()) +
         static_cast<unsigned char>(text[text.size() / 2])) &
        (decoded_.size() - 1);
    DecodedText& d = decoded_[slot];
    // A slot is reused only when length and bytes both match; d.bytes points into the block, which
    // must outlive the storage.
    if (d.size != text.size() || std::memcmp(d.bytes, text.data(), std::size_t(text.size())) != 0) {
        d.text = Cp1251::decode(text);
        d.bytes = text.data();
        d.size = text.size();
    }
    // The returned QString shares its data with the slot, so a repeated name is decoded and
    // allocated once.
    return d.text;
}

qint32 mTDocumentStorage::ReadInt32() {
    requireRead(102);
    // Accepts up to 0xFFFFFFFF, so "-1" and "4294967295" both read as -1.
    return qint32(quint32(parseInteger(readFrame(true), 0xFFFFFFFFull)));
}

qint16 mTDocumentStorage::ReadInt16() {
    requireRead(112);
    return qint16(quint16(parseInteger(readFrame(true), 0xFFFF)));
}

quint8 mTDocumentStorage::ReadByte() {
    requireRead(142);
    // "-1" reads as 255.
    return quint8(parseInteger(readFrame(true), 0xFF));
}

Money mTDocumentStorage::ReadMoney() {
    requireRead(122);
    const QByteArrayView text = readFrame(true);
    // The single letter "a" reads as the raw value minus kScale.
    if (text == "a")
        return Money::fromRaw(-Money::kScale);
    // A point is tried first, then a comma.
    if (std::optional<Money> m = Money::parse(text, '.'))
        return *m;
    if (std::optional<Money> m = Money::parse(text, ','))
        return *m;
    throw EConvertError(QString::fromLatin1(text));
}

double mTDocumentStorage::ReadReal() {
    requireRead(132);
    const QByteArrayView text = readFrame(true);
    // Files before 1.2 (version below 0x10002) hold dates here, so "05.03.2001" reads as a date;
    // later files hold plain numbers. In either case '.' is tried first, then ',', so "1,5" fails
    // the first pass and reads as 1.5 in the second.
    const bool dateText = version() < kVersion12;
    for (const char sep : {'.', ','}) {
        const std::optional<double> v = dateText ? parseDate(text, sep) : parseFloat(text, sep);
        if (v)
            return *v;
    }
    throw EConvertError(QString::fromLatin1(text));
}
