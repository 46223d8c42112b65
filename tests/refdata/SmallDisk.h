#pragma once

// A file system of a few hundred kilobytes of its own, to be filled: a tmpfs
// mounted on a temporary folder for the test. Only root may mount (CI runs the
// tests as root); elsewhere mounted() is false and the test skips.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 256) {
        if (::geteuid() != 0 || !root_.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        mounted_ = ::mount("tmpfs", QFile::encodeName(root_.path()).constData(), "tmpfs",
                           MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(root_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return root_.path(); }
    QString filePath(const QString& name) const { return root_.filePath(name); }

    // Takes every free block, then gives back about `leave` bytes: a file
    // larger than that cannot be written whole.
    bool fillLeaving(qint64 leave) {
        const QByteArray path = QFile::encodeName(filePath(QStringLiteral(".filler")));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        qint64 written = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
            if (n <= 0)
                break;
            written += n;
        }
        const bool full = errno == ENOSPC;
        const bool ok = full && ::ftruncate(fd, qMax<qint64>(0, written - leave)) == 0;
        ::close(fd);
        return ok;
    }

    // The names in the folder, the filler left out.
    QStringList files(const QString& folder = QString()) const {
        QStringList names = QDir(folder.isEmpty() ? path() : folder)
                                .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

private:
    QTemporaryDir root_;
    bool mounted_ = false;
};
