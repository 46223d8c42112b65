#include "FileLoader.h"

#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace StorageMessages;

namespace {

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

} // namespace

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
            throw mEBadStorage(readMessage(fileName_, SystemReason(error)), 21);
        throw mEBadStorage(busyMessage(fileName_), 21);
    }
    struct stat st {};
    if (::fstat(lockFd_, &st) != 0) {
        const int error = errno;
        close();
        throw mEBadStorage(readMessage(fileName_, SystemReason(error)), 24);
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
                readMessage(fileName_, error ? SystemReason(error) : kChangedWhileReading), 24);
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
