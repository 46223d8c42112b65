#include "SafeFile.h"

#include "StreamDef.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

std::atomic<SafeFile::FaultSeam> faultSeam{nullptr};

QByteArray encoded(const QString& name) {
    return QFile::encodeName(name);
}

// The folder part of an absolute name, as written: not cleaned of "..".
QString folderOf(const QString& fileName) {
    return fileName.left(fileName.lastIndexOf(QLatin1Char('/')));
}

} // namespace

void SafeFile::SetFaultSeam(FaultSeam seam) {
    faultSeam.store(seam);
}

int SafeFile::InjectedFault(Step step, const QString& fileName) {
    const FaultSeam seam = faultSeam.load();
    return seam ? seam(step, fileName) : 0;
}

QString SafeFile::NotRegularReason(unsigned mode) {
    return S_ISDIR(mode) ? StorageMessages::kIsFolder : StorageMessages::kIsDevice;
}

QString SafeFile::WriteMessage(const QString& fileName, int error) {
    return StorageMessages::kWriteFile + fileName + QLatin1Char('\r') + SystemReason(error);
}

QString SafeFile::RealFile(const QString& fileName, int* error) {
    if (error)
        *error = 0;
    QString name = QFileInfo(fileName).absoluteFilePath();
    // The kernel gives up after 40 links; so do we.
    for (int hop = 0; hop <= 40; ++hop) {
        const QByteArray path = encoded(name);
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            // The folder as the kernel finds it (through its own links and ".."),
            // so that every name of one file gives one real name.
            const QFileInfo info(name);
            const QString folder = QFileInfo(info.path()).canonicalFilePath();
            return folder.isEmpty() ? name : folder + QLatin1Char('/') + info.fileName();
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size()) {
            if (error)
                *error = n < 0 ? errno : ENAMETOOLONG;
            return name;
        }
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        // Not cleaned of "..": the kernel takes it after the link's own folder,
        // which may itself be a link.
        name = next.startsWith(QLatin1Char('/')) ? next : folderOf(name) + QLatin1Char('/') + next;
    }
    if (error)
        *error = ELOOP;
    return name;
}

bool SafeFile::ReadOnlyByMode(const QString& realFile) {
    struct stat st {};
    if (::stat(encoded(realFile).constData(), &st) != 0)
        return false;
    if (st.st_uid == ::geteuid())
        return !(st.st_mode & S_IWUSR);
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    const bool member =
        st.st_gid == ::getegid() ||
        (count > 0 && std::find(groups, groups + count, st.st_gid) != groups + count);
    return !(st.st_mode & (member ? S_IWGRP : S_IWOTH));
}

bool SafeFile::WriteAll(int fd, const char* data, qint64 size, const QString& fileName) {
    if (const int fault = InjectedFault(Step::Write, fileName)) {
        // Half of it lands, as on a disk that fills up midway.
        const qint64 half = size / 2;
        if (half > 0 && ::write(fd, data, size_t(half)) < 0)
            return false;
        errno = fault;
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, qint64(1) << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

int SafeFile::SyncFolder(const QString& fileName) {
    const int fd =
        ::open(encoded(folderOf(fileName)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0; // a folder we may not open for reading still took the rename
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; the file itself is synced.
    if (error == EINVAL || error == ENOTSUP || error == EROFS)
        error = 0;
    return error;
}

QString SafeFile::Write(const QString& fileName, QByteArrayView bytes) {
    int error = 0;
    const QString real = RealFile(fileName, &error);
    if (error)
        return WriteMessage(fileName, error);
    const QByteArray realPath = encoded(real);
    struct stat old {};
    const bool exists = ::stat(realPath.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return StorageMessages::kWriteFile + fileName + QLatin1Char('\r') +
               NotRegularReason(old.st_mode);
    if (exists && ReadOnlyByMode(real))
        return StorageMessages::kWriteFile + fileName + QLatin1Char('\r') +
               StorageMessages::kWriteProtected;

    const QFileInfo info(real);
    QByteArray temporary;
    int fd = -1;
    error = InjectedFault(Step::Create, real);
    for (int attempt = 0; !error && fd < 0 && attempt < 16; ++attempt) {
        temporary =
            encoded(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                    QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate(), 36));
        // A new file gets the permissions the user's umask gives; a replaced one
        // keeps the old file's, set below.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            error = errno;
    }
    if (fd < 0)
        return WriteMessage(fileName, error ? error : EEXIST);

    bool ok = WriteAll(fd, bytes.data(), bytes.size(), real) &&
              (!exists || ::fchmod(fd, old.st_mode & 07777) == 0);
    if (ok) {
        error = InjectedFault(Step::Sync, real);
        ok = !error && ::fsync(fd) == 0;
    }
    if (!error && !ok)
        error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        error = InjectedFault(Step::Rename, real);
        ok = !error && ::rename(temporary.constData(), realPath.constData()) == 0;
        if (!error && !ok)
            error = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        return WriteMessage(fileName, error ? error : EIO);
    }
    if (const int folderError = SyncFolder(real))
        return WriteMessage(fileName, folderError);
    return QString();
}
