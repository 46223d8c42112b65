#include "StgClasses.h"

#include "Cp1251.h"
#include "FrameText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

using namespace StorageMessages;
using FrameText::lengthField;
using FrameText::parseUnsigned;

namespace {

constexpr char kMagic[] = "DLSG";

} // namespace

mTDocumentStorage::mTDocumentStorage(mTFileLoader& loader)
    : loader_(&loader), readOnly_(loader.readOnly()), size_(loader.size()) {
    writeBase_ = loader.writableBlock();
    base_ = readOnly_ ? loader.block() : writeBase_;
}

mTDocumentStorage mTDocumentStorage::Measuring() {
    mTDocumentStorage s;
    s.measuring_ = true;
    s.readOnly_ = false;
    return s;
}

mTDocumentStorage mTDocumentStorage::Collecting() {
    mTDocumentStorage s;
    s.collecting_ = true;
    s.readOnly_ = false;
    return s;
}

std::vector<QByteArray> mTDocumentStorage::TakePieces() {
    if (!pieces_.empty())
        pieces_.back().truncate(cursor_ - pieces_.back().constData());
    cursor_ = pieceEnd_ = nullptr;
    return std::move(pieces_);
}

mTDocumentStorage mTDocumentStorage::OverBlock(QByteArrayView block) {
    mTDocumentStorage s;
    s.base_ = block.data();
    s.size_ = block.size();
    return s;
}

void mTDocumentStorage::damaged(quint16 code) const {
    throw mEBadStorage(kBadFormat, code);
}

void mTDocumentStorage::requireWrite(quint16 readOnlyCode, quint16 accessCode) const {
    if (readOnly_)
        throw mEWriteStorage(kReadOnly, readOnlyCode);
    if (!initialised_)
        throw mEObjectAccess(kNotInitialised, accessCode);
}

void mTDocumentStorage::requireRead(quint16 accessCode) const {
    if (!initialised_)
        throw mEObjectAccess(kNotInitialised, accessCode);
}

char* mTDocumentStorage::reserve(qint64 bytes) {
    if (measuring_)
        return nullptr;
    if (collecting_) {
        // In pieces of a few megabytes: nothing written is ever copied to grow.
        if (pieceEnd_ - cursor_ < bytes) {
            if (position_ + bytes > mTFileLoader::kLargestDocument)
                throw mEMemoryAllocate(kOutOfMemory, 60);
            if (!pieces_.empty())
                pieces_.back().truncate(cursor_ - pieces_.back().constData());
            constexpr qint64 kPiece = qint64(4) << 20;
            try {
                pieces_.emplace_back(std::max(kPiece, bytes), Qt::Uninitialized);
            } catch (const std::bad_alloc&) {
                throw mEMemoryAllocate(kOutOfMemory, 60);
            }
            cursor_ = pieces_.back().data();
            pieceEnd_ = cursor_ + pieces_.back().size();
        }
        char* at = cursor_;
        cursor_ += bytes;
        return at;
    }
    if (position_ + bytes > size_)
        throw mEBadStorage(kWriteFile + (loader_ ? loader_->fileName() : QString()), 29);
    return writeBase_ + position_;
}

void mTDocumentStorage::writeSlot(QByteArrayView text, int width, char pad) {
    if (char* dst = reserve(width)) {
        if (text.size() >= width) {
            std::memcpy(dst, text.data(), size_t(width));
        } else {
            const qsizetype padding = width - text.size();
            std::memset(dst, pad, size_t(padding));
            std::memcpy(dst + padding, text.data(), size_t(text.size()));
        }
    }
    position_ += width;
}

void mTDocumentStorage::CreateDocument(const QString& signature) {
    if (!measuring_ && !collecting_ && !writeBase_) {
        if (readOnly_ && base_)
            throw mEWriteStorage(kReadOnly, 51);
        throw mEMemoryAllocate(kNoMemory, 50);
    }
    if (readOnly_)
        throw mEWriteStorage(kReadOnly, 51);
    if (initialised_)
        throw mEAlreadyCreated(kAlreadyCreated, 52);
    const std::optional<QByteArray> sig = Cp1251::encode(signature);
    if (!sig)
        throw mEBadText(kBadFormat, 53);
    initialised_ = true;
    signature_ = signature;
    versionMajor_ = 1;
    versionMinor_ = 2;
    trailer_ = QString(32, QLatin1Char('F'));
    position_ = 0;
    writeSlot(kMagic, 4, ' ');
    writeSlot(*sig, 20, ' ');
    writeSlot("1", 2, '0');
    writeSlot("2", 2, '0');
    writeSlot(QByteArray(32, 'F'), 32, 'F');
}

void mTDocumentStorage::OpenDocument() {
    if (initialised_)
        throw mEAlreadyCreated(kAlreadyCreated, 69);
    if (!base_)
        throw mEMemoryAllocate(kNoMemory, 50);
    position_ = 0;
    if (size_ < 4 || std::memcmp(base_, kMagic, 4) != 0) {
        Reset();
        throw mEBadStorage(kBadFormat, 68);
    }
    if (size_ < kHeaderSize) {
        Reset();
        throw mEBadStorage(kBadFormat, 68);
    }
    initialised_ = true;
    signature_ = Cp1251::decode(QByteArrayView(base_ + 4, 20)).trimmed();
    quint64 major = 0, minor = 0;
    if (!parseUnsigned(QByteArrayView(base_ + 24, 2), 99, major) ||
        !parseUnsigned(QByteArrayView(base_ + 26, 2), 99, minor))
        throw EConvertError(QString::fromLatin1(base_ + 24, 4));
    versionMajor_ = quint16(major);
    versionMinor_ = quint16(minor);
    trailer_ = Cp1251::decode(QByteArrayView(base_ + 28, 32));
    position_ = kHeaderSize;
    try {
        walkFrames();
    } catch (const mEBadStorage&) {
        Reset();
        throw;
    }
}

void mTDocumentStorage::Reset() {
    position_ = 0;
    currentStream_.clear();
    initialised_ = false;
    walked_ = false;
    writtenOrder_ = false;
    frameStarts_ = {};
    indexBuilt_ = false;
    markers_ = {};
}

void mTDocumentStorage::BeginStream(const QString& name) {
    if (!initialised_)
        throw mEObjectAccess(kNotInitialised, 82);
    if (readOnly_)
        throw mEWriteStorage(kReadOnly, 81);
    WriteText(name);
    currentStream_ = name;
}

bool mTDocumentStorage::lengthAt(qint64 p, quint64& length) const {
    return p + 4 <= size_ && lengthField(base_ + p, length);
}

// The first frame start at or after from, -1 when none lies before the content's end.
qint64 mTDocumentStorage::nextFrameStart(qint64 from) const {
    if (from >= contentEnd_)
        return -1;
    std::size_t word = std::size_t(from >> 6);
    quint64 bits = frameStarts_[word] & (~quint64(0) << (from & 63));
    while (!bits) {
        if (++word >= frameStarts_.size())
            return -1;
        bits = frameStarts_[word];
    }
    const qint64 p = qint64(word << 6) + std::countr_zero(bits);
    return p < contentEnd_ ? p : -1;
}

// Follows the frames from the header to the end of the content. Every value is
// read only where the walk found a frame and must end where the next one begins,
// so a damaged length is the whole file refused, never a value read across the
// frames. Files before 1.2 may hold "0000" and one character in a number's place;
// there the walk tries both readings and keeps the frames that reach the end.
void mTDocumentStorage::walkFrames() {
    walked_ = true;
    contentEnd_ = size_;
    while (contentEnd_ > kHeaderSize && base_[contentEnd_ - 1] == '\0')
        --contentEnd_;
    frameStarts_.assign(std::size_t(contentEnd_ >> 6) + 1, 0);
    const auto mark = [this](qint64 p) {
        frameStarts_[std::size_t(p >> 6)] |= quint64(1) << (p & 63);
    };
    const bool shortNumbers = version() < kVersion12;
    bool branched = false;
    qint64 p = kHeaderSize;
    quint64 length = 0;
    if (!shortNumbers) {
        quint64* bits = frameStarts_.data();
        const char* base = base_;
        const qint64 last = std::min(contentEnd_ - 1, size_ - 4);
        while (p <= last && lengthField(base + p, length)) {
            // Each step waits for the length before it; what lies ahead is
            // asked for early, as the frames mostly run short.
            bits[p >> 6] |= quint64(1) << (p & 63);
            p += 4 + qint64(length);
        }
        if (p < contentEnd_ || p > size_)
            damaged(301);
        return;
    }
    bool reachesEnd = p >= contentEnd_;
    if (!reachesEnd)
        mark(p);
    for (; p >= 0; p = nextFrameStart(p + 1)) {
        if (!lengthAt(p, length))
            continue;
        for (const qint64 next : {p + 4 + qint64(length), length == 0 ? p + 5 : qint64(-1)}) {
            if (next < 0 || next > size_)
                continue;
            branched = branched || length == 0;
            if (next >= contentEnd_)
                reachesEnd = true;
            else
                mark(next);
        }
    }
    if (!reachesEnd)
        damaged(301);
    if (!branched)
        return;
    // Backwards, dropping the frames from which no reading reaches the end.
    for (std::size_t word = frameStarts_.size(); word-- > 0;) {
        for (quint64 bits = frameStarts_[word]; bits != 0;) {
            const int bit = 63 - std::countl_zero(bits);
            bits &= ~(quint64(1) << bit);
            const qint64 at = qint64(word << 6) + bit;
            const bool live = lengthAt(at, length) && (frameStartsAt(at + 4 + qint64(length)) ||
                                                       (length == 0 && frameStartsAt(at + 5)));
            if (!live)
                frameStarts_[word] &= ~(quint64(1) << bit);
        }
    }
    if (!frameStartsAt(kHeaderSize))
        damaged(301);
}

// Whether the frame at p holds exactly that name.
bool mTDocumentStorage::markerAt(qint64 p, std::string_view name) const {
    quint64 length = 0;
    return p < contentEnd_ && frameStartsAt(p) && lengthAt(p, length) && length == name.size() &&
           p + 4 + qint64(length) <= size_ &&
           std::memcmp(base_ + p + 4, name.data(), name.size()) == 0;
}

void mTDocumentStorage::buildMarkerIndex() {
    indexBuilt_ = true;
    for (qint64 p = nextFrameStart(kHeaderSize); p >= 0; p = nextFrameStart(p + 1)) {
        quint64 length = 0;
        if (!lengthAt(p, length) || length < 2 || p + 4 + qint64(length) > size_ ||
            base_[p + 4] != '@')
            continue;
        const std::string_view name(base_ + p + 4, length);
        markers_.push_back({std::hash<std::string_view>{}(name), p + 4 + qint64(length)});
    }
    std::sort(markers_.begin(), markers_.end());
}

qint64 mTDocumentStorage::findMarker(std::string_view name) {
    // Streams are read in the order they were written: the next one is almost
    // always the very next frame.
    if (markerAt(position_, name))
        return position_ + 4 + qint64(name.size());
    if (writtenOrder_) {
        // Only other markers (a stream written twice) may be passed over. A value
        // left unread, or a stream behind, means the frames are not the ones this
        // edition wrote: a damaged length has shifted them.
        quint64 length = 0;
        for (qint64 p = position_;
             p < contentEnd_ && frameStartsAt(p) && lengthAt(p, length) && length > 1 &&
             p + 4 + qint64(length) <= size_ && base_[p + 4] == '@';
             p += 4 + qint64(length)) {
            if (markerAt(p, name))
                return p + 4 + qint64(name.size());
        }
    }
    if (!indexBuilt_)
        buildMarkerIndex();
    const std::size_t hash = std::hash<std::string_view>{}(name);
    auto it = std::lower_bound(markers_.begin(), markers_.end(), MarkerPlace{hash, 0});
    // The marker ahead of the position is the real one; a user's text that looks
    // like it lies behind. With none ahead, the first in the file.
    qint64 first = -1;
    for (; it != markers_.end() && it->hash == hash; ++it) {
        const qint64 start = it->behind - 4 - qint64(name.size());
        if (!markerAt(start, name))
            continue;
        if (writtenOrder_)
            damaged(304);
        if (it->behind >= position_)
            return it->behind;
        if (first < 0)
            first = it->behind;
    }
    return first;
}

void mTDocumentStorage::OpenStream(const QString& name) {
    requireRead(211);
    if (measuring_ || !base_ || !walked_)
        throw mEOpenStream(kNoStream, 210);
    char buffer[64];
    std::string key;
    char* bytes = buffer;
    if (name.size() > qsizetype(sizeof buffer)) {
        key.resize(std::size_t(name.size()));
        bytes = key.data();
    }
    const bool encoded = Cp1251::encodeInto(name, bytes);
    const qint64 behind =
        encoded ? findMarker(std::string_view(bytes, std::size_t(name.size()))) : -1;
    if (behind < 0)
        throw mEOpenStream(kNoStream, 210);
    position_ = behind;
    currentStream_ = name;
}

namespace {

// "%.3d": at least three digits, zeros in front.
char* appendNumber(char* out, int number) {
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, number);
    for (auto n = r.ptr - digits; n < 3; ++n)
        *out++ = '0';
    for (const char* d = digits; d < r.ptr; ++d)
        *out++ = *d;
    return out;
}

} // namespace

// Built in one step: the names of every row of a large file pass through here.
QString mTDocumentStorage::StreamName(const char* prefix, int number) {
    return StreamName(prefix, number, -1);
}

// A negative second number means there is none.
QString mTDocumentStorage::StreamName(const char* prefix, int number, int second) {
    char buffer[96];
    const std::size_t length = std::min(std::strlen(prefix), sizeof buffer - 32);
    std::memcpy(buffer, prefix, length);
    char* end = appendNumber(buffer + length, number);
    if (second >= 0)
        end = appendNumber(end, second);
    return QString::fromLatin1(buffer, end - buffer);
}
