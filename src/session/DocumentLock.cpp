/*
 * Keeps one lock file per document, named ".NAME.lock" and placed beside the real file after links
 * are resolved. The file holds the owner's user, host, pid, UTC time and boot id as key=value
 * lines. acquire creates it exclusively and fsyncs it. If a lock file already exists, acquire
 * reads its owner and, when that owner is gone, removes it and tries once more. heldHere lists the
 * lock files this process holds, so that a leftover file bearing this process's own pid can be
 * told apart from a live one. release deletes the file only while it still names this process.
 */
#include "DocumentLock.h"
#include "ProcessNames.h"
#include "storage/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Lock files this process holds: a lock with this process's id that is not in
// here was left by an earlier process that had the same id.
TProcessNames& heldHere() {
    // One list shared by every TDocumentLock in the process.
    static TProcessNames files;
    return files;
}

// The account name from the password database, or $USER when there is none.
QString userName() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// One key=value line per field, with the time in ISO form; readOwner parses exactly these keys.
QByteArray ownerText(const TLockOwner& o) {
    return QStringLiteral("user=%1\nhost=%2\npid=%3\ntime=%4\nboot=%5\n")
        .arg(o.user, o.host)
        .arg(o.pid)
        .arg(o.time.toString(Qt::ISODate), o.boot)
        .toUtf8();
}

// A lock file that cannot be read as ours says nothing about its owner: it is
// taken as stale rather than locking the document for good.
std::optional<TLockOwner> readOwner(const QString& lockFile) {
    // Only a regular file: a channel in its place would hold the open.
    QFile f(lockFile);
    if (!QFileInfo(lockFile).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    TLockOwner o;
    bool pidOk = false;
    // At most 4096 bytes are read. Lines without '=' and unknown keys are skipped, values are
    // trimmed, and a repeated key keeps its last value. A pid that is missing, non-numeric or not
    // positive, or an empty host, makes the file count as stale.
    const QList<QByteArray> lines = f.read(4096).split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        if (key == "user")
            o.user = value;
        else if (key == "host")
            o.host = value;
        else if (key == "pid")
            o.pid = value.toLongLong(&pidOk);
        else if (key == "time")
            o.time = QDateTime::fromString(value, Qt::ISODate);
        else if (key == "boot")
            o.boot = value;
    }
    if (!pidOk || o.pid <= 0 || o.host.isEmpty())
        return std::nullopt;
    return o;
}

// The lock belongs to the real file: a document opened through a link is the
// same document as the file behind it.
QString absoluteName(const QString& document) {
    return SafeFile::RealFile(document);
}

// A new lock file with the owner's text, on the disk before it counts; errno set
// on failure, and nothing left behind but an existing file.
bool createLockFile(const QString& lockFile, const QByteArray& text) {
    const QByteArray path = QFile::encodeName(lockFile);
    // A nonzero value from SafeFile::InjectedFault is treated as that step failing with that
    // error. O_EXCL makes the create fail with EEXIST whenever any file is already there, which
    // acquire relies on, and O_NOFOLLOW refuses a link in the lock's place.
    int error = SafeFile::InjectedFault(SafeFile::Step::Create, lockFile);
    const int fd = error ? -1
                         : ::open(path.constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        errno = error ? error : errno;
        return false;
    }
    bool ok = SafeFile::WriteAll(fd, text.constData(), text.size(), lockFile);
    if (ok) {
        error = SafeFile::InjectedFault(SafeFile::Step::Sync, lockFile);
        ok = !error && ::fsync(fd) == 0;
    }
    // The first failing step's error is kept: write, then sync, then close. On any failure the
    // half-made file is unlinked and errno is restored afterwards, because unlink may change it.
    error = ok ? 0 : (error ? error : errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(path.constData());
        errno = error;
    }
    return ok;
}

// A lock that names this very process is live only if this process took it. Otherwise an earlier
// process with the same pid left it behind.
bool ownerIsLive(const TLockOwner& o, const QString& lockFile) {
    if (!o.alive())
        return false;
    const TLockOwner me = TLockOwner::current();
    if (o.host == me.host && o.pid == me.pid)
        return heldHere().contains(lockFile);
    return true;
}

} // namespace

TLockOwner TLockOwner::current() {
    TLockOwner o;
    o.user = userName();
    o.host = QSysInfo::machineHostName();
    o.pid = QCoreApplication::applicationPid();
    o.time = QDateTime::currentDateTimeUtc();
    o.boot = currentBoot();
    return o;
}

// Read once per process. If /proc gives no boot id, the result is empty and alive() skips the boot
// check.
QString TLockOwner::currentBoot() {
    static const QString boot = [] {
        QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    }();
    return boot;
}

// An owner on another host always counts as alive. A pid that does not survive conversion to pid_t
// is dead. Signal 0 only tests whether the process exists, and EPERM means it exists under another
// user.
bool TLockOwner::alive() const {
    if (host != QSysInfo::machineHostName())
        return true;
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    if (!boot.isEmpty() && boot != currentBoot())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

TDocumentLock::~TDocumentLock() {
    release();
}

// The members start empty, so the release() inside the assignment does nothing here.
TDocumentLock::TDocumentLock(TDocumentLock&& other) noexcept {
    *this = std::move(other);
}

TDocumentLock& TDocumentLock::operator=(TDocumentLock&& other) noexcept {
    if (this != &other) {
        release();
        document_ = std::move(other.document_);
        lockFile_ = std::move(other.lockFile_);
        other_ = other.other_;
        reason_ = other.reason_;
        // Cleared so that the moved-from lock's destructor does not delete the file.
        other.document_.clear();
        other.lockFile_.clear();
    }
    return *this;
}

// Resolves links first, so "/data/a.dc1" gives "/data/.a.dc1.lock".
QString TDocumentLock::lockFileName(const QString& document) {
    const QFileInfo info(absoluteName(document));
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() +
                                       QStringLiteral(".lock"));
}

bool TDocumentLock::holds(const QString& document) const {
    return held() && document_ == absoluteName(document);
}

std::optional<TLockOwner> TDocumentLock::liveOwner(const QString& document) {
    const QString lockFile = lockFileName(document);
    std::optional<TLockOwner> o = readOwner(lockFile);
    if (o && ownerIsLive(*o, lockFile))
        return o;
    return std::nullopt;
}

// A lock already held on the same document returns Taken without touching the file. The old lock
// is released only after the new file exists, so a failed attempt keeps it. On EEXIST a live owner
// means HeldByOther; otherwise the stale file is unlinked, where ENOENT means someone else already
// removed it, and the create is tried again.
TDocumentLock::Result TDocumentLock::acquire(const QString& document) {
    const QString name = absoluteName(document);
    if (holds(name))
        return Result::Taken;
    const QString lockFile = lockFileName(name);
    reason_.clear();
    // Twice at most: the second time after a stale lock was removed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (createLockFile(lockFile, ownerText(TLockOwner::current()))) {
            release();
            document_ = name;
            lockFile_ = lockFile;
            heldHere().set(lockFile, true);
            return Result::Taken;
        }
        const int error = errno;
        if (error != EEXIST) {
            reason_ = SystemReason(error);
            return Result::CannotWrite;
        }
        if (std::optional<TLockOwner> o = liveOwner(name)) {
            other_ = *o;
            return Result::HeldByOther;
        }
        if (::unlink(QFile::encodeName(lockFile).constData()) != 0 && errno != ENOENT) {
            reason_ = SystemReason(errno);
            return Result::CannotWrite;
        }
    }
    // Another window took the lock between our removing the stale one and
    // creating ours.
    if (std::optional<TLockOwner> o = liveOwner(name)) {
        other_ = *o;
        return Result::HeldByOther;
    }
    reason_ = QStringLiteral("его занимает другая программа");
    return Result::CannotWrite;
}

void TDocumentLock::release() {
    if (lockFile_.isEmpty())
        return;
    // Only our own lock file goes: one taken over meanwhile is someone else's.
    const std::optional<TLockOwner> o = readOwner(lockFile_);
    const TLockOwner me = TLockOwner::current();
    if (o && o->pid == me.pid && o->host == me.host)
        QFile::remove(lockFile_);
    heldHere().set(lockFile_, false);
    lockFile_.clear();
    document_.clear();
}

// Shown in local time; a time that is missing or unparsable gives the "unknown when" words
// instead.
static QString ownerWords(const TLockOwner& owner) {
    const QString time = owner.time.isValid()
                             ? owner.time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                             : QStringLiteral("неизвестно когда");
    return QStringLiteral("пользователь %1, компьютер %2, открыт %3")
        .arg(owner.user, owner.host, time);
}

QString TDocumentLock::lockedMessage(const TLockOwner& owner) {
    return QStringLiteral("Декларация не сохранена: файл открыт в другом окне программы (%1). "
                          "Закройте его там или сохраните декларацию под другим именем.")
        .arg(ownerWords(owner));
}

QString TDocumentLock::openQuestion(const TLockOwner& owner) {
    return QStringLiteral("Файл уже открыт в другом окне программы (%1). Открыть его только для "
                          "просмотра?")
        .arg(ownerWords(owner));
}

QString TDocumentLock::noLockMessage(const QString& reason) {
    return QStringLiteral("В папке документа нельзя создать файл блокировки (%1), поэтому "
                          "документ открыт только для просмотра. Сохранить его можно "
                          "командой «Сохранить как...» в другую папку.")
        .arg(reason);
}
