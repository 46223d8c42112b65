#include "StgClasses.h"

#include "Cp1251.h"
#include "DateTime.h"
#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace StorageMessages;

namespace {

constexpr char kMagic[] = "DLSG";

QString busyMessage(const QString& fileName) {
    return kReadFile + fileName + QLatin1Char('\r') + kBusy;
}

// An exclusive lock on the file's open description, so a second opener fails
// whether it is in this process or another. Never waits: a channel named like a
// document would otherwise hold the open until someone writes into it.
int lockExclusive(const QString& fileName) {
    const int fd =
        ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sameFile(int fd, const QByteArray& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

QString readMessage(const QString& fileName, const QString& reason) {
    return kReadFile + fileName + QLatin1Char('\r') + reason;
}

// The four digits of a frame's length, all four at once: the walk does nothing
// else for every frame of the file.
static_assert(std::endian::native == std::endian::little);
inline bool lengthField(const char* p, quint64& out) {
    quint32 w;
    std::memcpy(&w, p, 4);
    // Each byte is 0x30-0x39: its high half is 3, and adding 6 leaves it so.
    if (((w & 0xF0F0F0F0u) | (((w + 0x06060606u) & 0xF0F0F0F0u) >> 4)) != 0x33333333u)
        return false;
    quint32 d = w - 0x30303030u;
    d = d * 10 + (d >> 8); // 10 * first + second, in the first and third bytes
    out = (d & 0xFF) * 100 + ((d >> 16) & 0xFF);
    return true;
}

bool parseUnsigned(QByteArrayView text, quint64 limit, quint64& out) {
    if (text.isEmpty() || text.size() > 20)
        return false;
    quint64 v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + quint64(c - '0');
        if (v > limit)
            return false;
    }
    out = v;
    return true;
}

// Signed decimal as the reader's integer conversion accepts it.
qint64 parseInteger(QByteArrayView text, quint64 limit) {
    const QByteArrayView trimmed = text.trimmed();
    quint64 v = 0;
    if (trimmed.startsWith('-')) {
        if (parseUnsigned(trimmed.sliced(1), limit, v))
            return -qint64(v);
    } else if (parseUnsigned(trimmed, limit, v)) {
        return qint64(v);
    }
    throw EConvertError(QString::fromLatin1(text));
}

std::optional<double> parseFloat(QByteArrayView text, char separator) {
    QByteArray s = text.trimmed().toByteArray();
    if (s.isEmpty())
        return std::nullopt;
    if (separator != '.') {
        if (s.contains('.'))
            return std::nullopt;
        s.replace(separator, '.');
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> parseDate(QByteArrayView text, char separator) {
    const QList<QByteArray> parts = text.trimmed().toByteArray().split(separator);
    if (parts.size() != 3)
        return std::nullopt;
    quint64 d = 0, m = 0, y = 0;
    if (!parseUnsigned(parts[0], 31, d) || !parseUnsigned(parts[1], 12, m) ||
        !parseUnsigned(parts[2], 9999, y))
        return std::nullopt;
    if (parts[2].size() <= 2)
        y += y < 50 ? 2000 : 1900;
    const QDate date{int(y), int(m), int(d)};
    if (!date.isValid())
        return std::nullopt;
    return TDateTime::fromDate(date);
}

} // namespace

// ---------------------------------------------------------------- mTFileLoader

mTFileLoader::mTFileLoader(const QString& fileName, qint64 mapSize, bool readOnly)
    : fileName_(fileName), readOnly_(readOnly) {
    if (readOnly) {
        openForReading(mapSize);
        opened_ = true;
        return;
    }
    size_ = mapSize;
    if (size_ <= 0)
        throw mEMemoryAllocate(kZeroLength, 25);
    if (size_ > kLargestDocument)
        throw mEMemoryAllocate(kOutOfMemory, 60);
    int linkError = 0;
    target_ = SafeFile::RealFile(fileName, &linkError);
    if (linkError)
        throw mEBadStorage(SafeFile::WriteMessage(fileName, linkError), 20);
    struct stat old {};
    if (::stat(QFile::encodeName(target_).constData(), &old) == 0) {
        // Renaming over a device or a channel would put a file in its place.
        if (!S_ISREG(old.st_mode))
            throw mEBadStorage(kWriteFile + fileName + QLatin1Char('\r') +
                                   SafeFile::NotRegularReason(old.st_mode),
                               20);
        if (SafeFile::ReadOnlyByMode(target_))
            throw mEBadStorage(busyMessage(fileName), 21);
        keepMode_ = int(old.st_mode & 07777);
        lockFd_ = lockExclusive(target_);
        if (lockFd_ < 0)
            throw mEBadStorage(busyMessage(fileName), 21);
    }
    openSaving();
    opened_ = true;
}

char* mTFileLoader::writableBlock() {
    if (readOnly_ || !opened_)
        return nullptr;
    if (!block_) {
        try {
            buffer_ = QByteArray(size_, '\0');
        } catch (const std::bad_alloc&) {
            throw mEMemoryAllocate(kOutOfMemory, 60);
        }
        block_ = buffer_.constData();
    }
    return buffer_.data();
}

mTFileLoader::~mTFileLoader() {
    close();
}

void mTFileLoader::openForReading(qint64 mapSize) {
    const QByteArray path = QFile::encodeName(fileName_);
    lockFd_ = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (lockFd_ < 0) {
        const int error = errno;
        // Opening must not leave an empty file behind where there was none.
        if (error == ENOENT)
            throw mEBadStorage(kReadFile + fileName_, 20);
        // A loop of links or a name too long is no busy file.
        if (error == ELOOP || error == ENAMETOOLONG || error == ENOTDIR)
            throw mEBadStorage(readMessage(fileName_, SafeFile::Reason(error)), 21);
        throw mEBadStorage(busyMessage(fileName_), 21);
    }
    struct stat st {};
    if (::fstat(lockFd_, &st) != 0) {
        const int error = errno;
        close();
        throw mEBadStorage(readMessage(fileName_, SafeFile::Reason(error)), 24);
    }
    if (!S_ISREG(st.st_mode)) {
        close();
        throw mEBadStorage(readMessage(fileName_, SafeFile::NotRegularReason(st.st_mode)), 22);
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        close();
        throw mEBadStorage(busyMessage(fileName_), 21);
    }
    const qint64 fileSize = st.st_size;
    size_ = mapSize > 0 ? mapSize : fileSize;
    if (size_ <= 0) {
        close();
        throw mEMemoryAllocate(kZeroLength, 25);
    }
    if (size_ > fileSize) {
        close();
        throw mEMemoryAllocate(kMapping, 26);
    }
    if (size_ > kLargestDocument) {
        close();
        throw mEBadStorage(
            readMessage(fileName_, kTooLarge.arg(fileSize >> 20).arg(kLargestDocument >> 20)), 23);
    }
    try {
        buffer_ = QByteArray(size_, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        close();
        throw mEMemoryAllocate(kOutOfMemory, 60);
    }
    readWhole();
    // What was read must be the file as it was found: one written meanwhile may
    // be half old, half new.
    struct stat after {};
    if (::fstat(lockFd_, &after) != 0 || after.st_size != st.st_size ||
        after.st_mtim.tv_sec != st.st_mtim.tv_sec || after.st_mtim.tv_nsec != st.st_mtim.tv_nsec) {
        close();
        throw mEBadStorage(readMessage(fileName_, kChangedWhileReading), 24);
    }
    block_ = buffer_.constData();
}

// Read, not mapped: a file cut short by another program while it is read gives a
// short read here, where a mapping would give the process a bus error.
void mTFileLoader::readWhole() {
    char* data = buffer_.data();
    qint64 done = 0;
    while (done < size_) {
        const ssize_t n = ::pread(lockFd_, data + done,
                                  size_t(std::min<qint64>(size_ - done, qint64(1) << 30)), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : 0;
            close();
            throw mEBadStorage(
                readMessage(fileName_, error ? SafeFile::Reason(error) : kChangedWhileReading), 24);
        }
        done += n;
    }
}

// Opens the one saving file beside the real document, taking it over from a save
// that was cut short; a save running elsewhere holds its lock and makes this one busy.
void mTFileLoader::openSaving() {
    const QFileInfo targetInfo(target_);
    savingName_ = targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                  QStringLiteral(".saving");
    const QByteArray saving = QFile::encodeName(savingName_);
    // The name may be renamed away by another save between the open and the lock.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int error = SafeFile::InjectedFault(SafeFile::Step::Create, target_);
        const int fd = error
                           ? -1
                           : ::open(saving.constData(),
                                    O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0) {
            error = error ? error : errno;
            close();
            throw mEBadStorage(SafeFile::WriteMessage(fileName_, error), 20);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            close();
            throw mEBadStorage(busyMessage(fileName_), 21);
        }
        if (sameFile(fd, saving)) {
            savingFd_ = fd;
            break;
        }
        ::close(fd);
    }
    struct stat st {};
    if (savingFd_ < 0 || ::fstat(savingFd_, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::ftruncate(savingFd_, 0) != 0) {
        close();
        throw mEBadStorage(busyMessage(fileName_), 21);
    }
}

void mTFileLoader::Commit() {
    writableBlock();
    commitPieces({QByteArrayView(buffer_)});
}

void mTFileLoader::Commit(const std::vector<QByteArray>& pieces) {
    std::vector<QByteArrayView> views(pieces.begin(), pieces.end());
    commitPieces(views);
}

void mTFileLoader::commitPieces(const std::vector<QByteArrayView>& pieces) {
    if (readOnly_ || savingFd_ < 0)
        throw mEWriteStorage(kReadOnly, 51);
    qint64 total = 0;
    for (const QByteArrayView piece : pieces)
        total += piece.size();
    if (total != size_)
        throw mEBadStorage(kWriteFile + fileName_, 29);
    using SafeFile::Step;
    int error = 0;
    bool written = true;
    for (const QByteArrayView piece : pieces)
        written = written && SafeFile::WriteAll(savingFd_, piece.data(), piece.size(), target_);
    written = written && (keepMode_ < 0 || ::fchmod(savingFd_, mode_t(keepMode_)) == 0);
    if (written) {
        error = SafeFile::InjectedFault(Step::Sync, target_);
        written = !error && ::fsync(savingFd_) == 0;
    }
    // Still holding the saving file's lock, so no other save can take it over
    // between the sync and the rename.
    if (written) {
        error = SafeFile::InjectedFault(Step::Rename, target_);
        written = !error && ::rename(QFile::encodeName(savingName_).constData(),
                                     QFile::encodeName(target_).constData()) == 0;
    }
    if (!written) {
        error = error ? error : errno;
        close();
        throw mEBadStorage(SafeFile::WriteMessage(fileName_, error), 28);
    }
    ::close(savingFd_);
    savingFd_ = -1;
    if (const int folderError = SafeFile::SyncFolder(target_))
        throw mEBadStorage(SafeFile::WriteMessage(fileName_, folderError), 28);
}

void mTFileLoader::close() {
    if (savingFd_ >= 0) {
        // Still ours, so not yet renamed into place: nothing of it stays behind.
        if (sameFile(savingFd_, QFile::encodeName(savingName_)))
            ::unlink(QFile::encodeName(savingName_).constData());
        ::close(savingFd_);
        savingFd_ = -1;
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
    buffer_ = QByteArray();
    block_ = nullptr;
    size_ = 0;
    opened_ = false;
}

// ----------------------------------------------------------- mTDocumentStorage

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

// The 4-character length field of a frame.
static void writeLength(char* out, qint64 length) {
    const auto n = unsigned(length);
    out[0] = char('0' + n / 1000);
    out[1] = char('0' + n / 100 % 10);
    out[2] = char('0' + n / 10 % 10);
    out[3] = char('0' + n % 10);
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

void mTDocumentStorage::writeFrame(QByteArrayView text) {
    const qint64 length = text.size();
    if (char* dst = reserve(4 + length)) {
        writeLength(dst, length);
        std::memcpy(dst + 4, text.data(), size_t(length));
    }
    position_ += 4 + length;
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

// --------------------------------------------------------------------- writes

void mTDocumentStorage::WriteText(const QString& value) {
    requireWrite(150, 151);
    const qint64 length = value.size();
    if (length > kMaxTextLength)
        throw mEBadText(
            QStringLiteral("Текст длиннее %1 символов не может быть сохранен: \"%2...\"")
                .arg(kMaxTextLength)
                .arg(value.left(40)),
            152);
    // One byte per character: while measuring only whether each has a windows-1251
    // form matters.
    char* dst = reserve(4 + length);
    const bool encoded = dst ? Cp1251::encodeInto(value, dst + 4) : Cp1251::canEncode(value);
    if (!encoded)
        throw mEBadText(QStringLiteral("Символ \"%1\" в тексте \"%2\" не может быть сохранен в "
                                       "файле декларации.")
                            .arg(Cp1251::firstUnencodable(value))
                            .arg(value.left(80)),
                        153);
    if (dst)
        writeLength(dst, length);
    position_ += 4 + length;
}

void mTDocumentStorage::writeNumber(quint64 value) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    writeFrame(QByteArrayView(buffer, r.ptr - buffer));
}

void mTDocumentStorage::WriteInt32(qint32 value) {
    requireWrite(160, 161);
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
    if (!std::isfinite(value))
        value = 0;
    char buffer[32];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    writeFrame(QByteArrayView(buffer, r.ptr - buffer));
}

// ---------------------------------------------------------------------- reads

QByteArrayView mTDocumentStorage::readRaw(qint64 count) {
    if (!base_ || position_ < 0 || position_ + count > size_)
        damaged();
    const QByteArrayView v(base_ + position_, count);
    position_ += count;
    return v;
}

// A value is read only from where the walk found a frame, and must end where the
// walk found the next one.
QByteArrayView mTDocumentStorage::readFrame(bool numeric) {
    if (walked_ && !frameStartsAt(position_))
        damaged(302);
    const QByteArrayView lengthText = readRaw(4);
    quint64 length = 0;
    if (!lengthField(lengthText.data(), length))
        throw EConvertError(QString::fromLatin1(lengthText));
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
    if (text.isEmpty())
        return QString();
    const std::size_t slot =
        (std::size_t(text.size()) * 31 + static_cast<unsigned char>(text.front()) * 7 +
         static_cast<unsigned char>(text.back()) +
         static_cast<unsigned char>(text[text.size() / 2])) &
        (decoded_.size() - 1);
    DecodedText& d = decoded_[slot];
    if (d.size != text.size() || std::memcmp(d.bytes, text.data(), std::size_t(text.size())) != 0) {
        d.text = Cp1251::decode(text);
        d.bytes = text.data();
        d.size = text.size();
    }
    return d.text;
}

qint32 mTDocumentStorage::ReadInt32() {
    requireRead(102);
    return qint32(quint32(parseInteger(readFrame(true), 0xFFFFFFFFull)));
}

qint16 mTDocumentStorage::ReadInt16() {
    requireRead(112);
    return qint16(quint16(parseInteger(readFrame(true), 0xFFFF)));
}

quint8 mTDocumentStorage::ReadByte() {
    requireRead(142);
    return quint8(parseInteger(readFrame(true), 0xFF));
}

Money mTDocumentStorage::ReadMoney() {
    requireRead(122);
    const QByteArrayView text = readFrame(true);
    if (text == "a")
        return Money::fromRaw(-Money::kScale);
    if (std::optional<Money> m = Money::parse(text, '.'))
        return *m;
    if (std::optional<Money> m = Money::parse(text, ','))
        return *m;
    throw EConvertError(QString::fromLatin1(text));
}

double mTDocumentStorage::ReadReal() {
    requireRead(132);
    const QByteArrayView text = readFrame(true);
    const bool dateText = version() < kVersion12;
    for (const char sep : {'.', ','}) {
        const std::optional<double> v = dateText ? parseDate(text, sep) : parseFloat(text, sep);
        if (v)
            return *v;
    }
    throw EConvertError(QString::fromLatin1(text));
}
