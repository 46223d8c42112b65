#pragma once

// What the writers' tests share: a file system that really fills up (a small
// tmpfs mounted on a folder, which needs root, as CI runs; elsewhere the test is
// skipped), and the writers' fault seam for what a tmpfs never does, such as an
// I/O error on the sync.

#include "storage/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace FullDiskKit {

// A tmpfs of a few pages on a folder, unmounted again when it goes.
class SmallDisk {
public:
    SmallDisk() = default;
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }

    // False when it cannot be mounted (not root); the folder is made if need be.
    bool mount(const QString& folder, qint64 bytes) {
        folder_ = folder;
        if (::geteuid() != 0 || !QDir().mkpath(folder))
            return false;
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                           options.constData()) == 0;
        return mounted_;
    }

    // Takes up all the room but about leave bytes, with a file of its own.
    void fill(qint64 leave = 0) {
        QFile filler(QDir(folder_).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::Append))
            qFatal("cannot fill %s", qPrintable(folder_));
        const QByteArray page(4096, 'x');
        while (free() > leave && filler.write(page) == page.size() && filler.flush()) {
        }
    }

    qint64 free() const {
        struct statvfs st {};
        ::statvfs(QFile::encodeName(folder_).constData(), &st);
        return qint64(st.f_bavail) * qint64(st.f_frsize);
    }

private:
    QString folder_;
    bool mounted_ = false;
};

// Every file of a folder, hidden ones included: what a failed write must not leave.
inline QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// While it lives, the writers' step fails with the error, for every file or
// only for those in one folder.
class Fault {
public:
    Fault(SafeFile::Step step, int error, const QString& folder = QString()) {
        step_ = step;
        error_ = error;
        folder_ = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
        SafeFile::SetFaultSeam(&seam);
    }
    ~Fault() { SafeFile::SetFaultSeam(nullptr); }
    Fault(const Fault&) = delete;
    Fault& operator=(const Fault&) = delete;

private:
    static int seam(SafeFile::Step step, const QString& fileName) {
        return step == step_ && fileName.startsWith(folder_) ? error_ : 0;
    }
    static inline SafeFile::Step step_ = SafeFile::Step::Write;
    static inline int error_ = 0;
    static inline QString folder_;
};

} // namespace FullDiskKit

// Mounts a small disk on folder, or skips the test where that cannot be done.
#define QARV_SMALL_DISK(disk, folder, bytes)                                                       \
    do {                                                                                           \
        if (!(disk).mount((folder), (bytes)))                                                      \
            QSKIP("a small tmpfs can only be mounted as root");                                    \
    } while (false)
