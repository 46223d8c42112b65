/*
 * Keeps crash-recovery copies of open declarations and finds those left behind. A TRecoveryWriter
 * forms the declaration into a uniquely named staging file on the calling thread, then its single
 * worker reads that file back, deletes it, and writes the data file and then its JSON description
 * into the recovery folder under the writer's id. RecoveryStore::leftovers scans those
 * descriptions, skips copies whose owner still runs, and sorts the rest newest first; discard
 * deletes a copy description first. The process-wide set of live writer ids separates this
 * process's copies from those of an earlier process that had the same pid.
 */
#include "RecoveryStore.h"

#include "DocumentLock.h"
#include "ProcessNames.h"
#include "model/DeclClasses.h"
#include "storage/SafeFile.h"
#include "storage/StreamDef.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>
#include <algorithm>
#include <cerrno>

namespace {

// The data file and its description share the writer's id as their base name; only these suffixes
// tell them apart.
const QString kDataSuffix = QStringLiteral(".dc1");
const QString kInfoSuffix = QStringLiteral(".json");

// The ids of this process's recovery writers, alive now.
TProcessNames& liveWriters() {
    static TProcessNames ids;
    return ids;
}

// Turns one description into a copy, taking the id from the file name without its suffix, so
// "123-abc.json" gives "123-abc". A missing file, text that is not a JSON object (a description
// over 65536 bytes is cut and fails to parse), an invalid time or a pid of zero or below gives
// nothing, and the copy is never offered.
std::optional<TRecoveryCopy> readInfo(const QString& infoPath) {
    QFile f(infoPath);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(f.read(65536));
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    TRecoveryCopy c;
    c.id = QFileInfo(infoPath).completeBaseName();
    c.document = o.value(QLatin1String("document")).toString();
    c.saved = QDateTime::fromString(o.value(QLatin1String("saved")).toString(), Qt::ISODate);
    // JSON numbers are doubles, so the pid is written as one; a missing pid reads as 0 and is
    // rejected below.
    c.pid = qint64(o.value(QLatin1String("pid")).toDouble());
    c.host = o.value(QLatin1String("host")).toString();
    c.boot = o.value(QLatin1String("boot")).toString();
    if (!c.saved.isValid() || c.pid <= 0)
        return std::nullopt;
    return c;
}

bool writeAll(const QString& path, const QByteArray& bytes, QString& error) {
    // An empty message from the file writer means success.
    error = SafeFile::Write(path, bytes);
    return error.isEmpty();
}

// The staging file as the document writer left it: all of it, or a message.
bool readStaging(const QString& staging, QByteArray& bytes, QString& error) {
    QFile in(staging);
    if (in.open(QIODevice::ReadOnly)) {
        const qint64 size = in.size();
        bytes = in.readAll();
        // The size taken before reading must match what was read: a short read or a device error
        // turns into a read message with the EIO reason.
        if (bytes.size() == size && in.error() == QFileDevice::NoError)
            return true;
    }
    error = StorageMessages::kReadFile + staging + QLatin1Char('\r') + SystemReason(EIO);
    return false;
}

// A staging folder on memory-backed storage when the system offers one, so
// that forming the copy costs no disk sync on the caller's thread.
QString pickStagingFolder() {
    // Checked in this order; an unset variable gives an empty name, which is skipped.
    const QStringList candidates = {qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                    QStringLiteral("/dev/shm")};
    for (const QString& folder : candidates) {
        const QFileInfo info(folder);
        if (!folder.isEmpty() && info.isDir() && info.isWritable())
            return folder;
    }
    return QDir::tempPath();
}

} // namespace

QString TRecoveryCopy::dataPath() const {
    return QDir(RecoveryStore::folder()).filePath(id + kDataSuffix);
}

QString TRecoveryCopy::infoPath() const {
    return QDir(RecoveryStore::folder()).filePath(id + kInfoSuffix);
}

QString RecoveryStore::folder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

QList<TRecoveryCopy> RecoveryStore::leftovers() {
    QList<TRecoveryCopy> result;
    const QDir dir(folder());
    const QString me = QSysInfo::machineHostName();
    const qint64 myPid = QCoreApplication::applicationPid();
    for (const QFileInfo& info :
         dir.entryInfoList({QLatin1Char('*') + kInfoSuffix}, QDir::Files, QDir::Name)) {
        const std::optional<TRecoveryCopy> c = readInfo(info.absoluteFilePath());
        // A copy of another host's program is not ours to judge.
        if (!c || c->host != me || !QFileInfo::exists(c->dataPath()))
            continue;
        // The description's host, pid and boot are checked by the same liveness test as a lock
        // owner.
        TLockOwner owner;
        owner.host = c->host;
        owner.pid = c->pid;
        owner.boot = c->boot;
        // This process's own copies are those of its live writers; any other with
        // its id was left by an earlier process that had the same id.
        if (c->pid == myPid && owner.boot == TLockOwner::currentBoot()
                ? liveWriters().contains(c->id)
                : owner.alive())
            continue;
        result << *c;
    }
    // Stable, so copies saved at the same moment keep the name order the folder listing gave them.
    std::stable_sort(
        result.begin(), result.end(),
        [](const TRecoveryCopy& a, const TRecoveryCopy& b) { return a.saved > b.saved; });
    return result;
}

void RecoveryStore::discard(const TRecoveryCopy& copy) {
    // The description goes first: a copy without it is never offered.
    QFile::remove(copy.infoPath());
    QFile::remove(copy.dataPath());
}

QString RecoveryStore::offerText(const TRecoveryCopy& copy) {
    // The arguments fill %1 with the local time and %2 with the name, so a copy of
    // "/docs/decl.dc1" reads as «decl.dc1»; a copy never saved is named "Без имени".
    const QString name =
        copy.document.isEmpty() ? QStringLiteral("Без имени") : QFileInfo(copy.document).fileName();
    return QStringLiteral("Найдена несохраненная копия декларации «%2» от %1 (работа программы "
                          "была прервана). Восстановить ее? Если ответить «Нет», копия будет "
                          "удалена.")
        .arg(copy.saved.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")), name);
}

// The id begins with the pid, which leftovers compares, and ends with 32 hex digits, so two
// writers never share files; registering it as live keeps this process's leftovers scan from
// offering the copy.
TRecoveryWriter::TRecoveryWriter()
    : id_(QStringLiteral("%1-%2")
              .arg(QCoreApplication::applicationPid())
              .arg(QUuid::createUuid().toString(QUuid::Id128))),
      stagingFolder_(pickStagingFolder()) {
    // One worker: the copies and their removal happen in the order asked.
    pool_.setMaxThreadCount(1);
    liveWriters().set(id_, true);
}

TRecoveryWriter::~TRecoveryWriter() {
    // Waiting comes first so that queued writes finish while the id still counts as live.
    pool_.waitForDone();
    liveWriters().set(id_, false);
}

bool TRecoveryWriter::write(const mTDeclaration& declaration, const QString& document) {
    QElapsedTimer timer;
    timer.start();
    // The sequence number gives each write its own staging file, so a write still queued on the
    // worker never reads a file overwritten by the next.
    const QString staging =
        QDir(stagingFolder_)
            .filePath(QStringLiteral("qarv-recovery-%1-%2.dc1").arg(id_).arg(++sequence_));
    try {
        declaration.SaveToFile(staging);
    } catch (const mEPrivBase& e) {
        QMutexLocker locker(&mutex_);
        lastError_ = e.message();
        return false;
    }
    formMs_ = double(timer.nsecsElapsed()) / 1e6;

    TRecoveryCopy copy;
    copy.id = id_;
    copy.document = document;
    copy.saved = QDateTime::currentDateTimeUtc();
    copy.pid = QCoreApplication::applicationPid();
    copy.host = QSysInfo::machineHostName();
    QJsonObject info;
    info.insert(QLatin1String("document"), copy.document);
    info.insert(QLatin1String("saved"), copy.saved.toString(Qt::ISODateWithMs));
    info.insert(QLatin1String("pid"), double(copy.pid));
    info.insert(QLatin1String("host"), copy.host);
    info.insert(QLatin1String("boot"), TLockOwner::currentBoot());
    info.insert(QLatin1String("user"), TLockOwner::current().user);
    const QByteArray infoBytes = QJsonDocument(info).toJson(QJsonDocument::Compact);

    // The worker gets copies of the names and bytes; this stays valid because the destructor waits
    // for the pool. The staging file is deleted whether or not it was read.
    pool_.start([this, staging, copy, infoBytes] {
        QElapsedTimer t;
        t.start();
        QString error;
        QByteArray bytes;
        bool ok = readStaging(staging, bytes, error);
        QFile::remove(staging);
        if (ok && !QDir().mkpath(RecoveryStore::folder())) {
            ok = false;
            error = StorageMessages::kWriteFile + copy.dataPath() +
                    QStringLiteral("\rне удается создать папку ") + RecoveryStore::folder();
        }
        // The description last: a copy is offered only once it is whole.
        if (ok)
            ok = writeAll(copy.dataPath(), bytes, error) &&
                 writeAll(copy.infoPath(), infoBytes, error);
        // The store time covers the read, the staging removal and both writes.
        QMutexLocker locker(&mutex_);
        storeMs_ = double(t.nsecsElapsed()) / 1e6;
        if (ok)
            ++completed_;
        else
            lastError_ = error;
    });
    // True means only that the copy was formed and queued; a failure on the worker shows up later
    // in lastError.
    return true;
}

void TRecoveryWriter::remove() {
    // The id is enough, since both paths derive from it; the single worker runs this after every
    // write queued before.
    TRecoveryCopy copy;
    copy.id = id_;
    pool_.start([copy] { RecoveryStore::discard(copy); });
}

void TRecoveryWriter::waitForIdle() {
    pool_.waitForDone();
}

int TRecoveryWriter::completed() const {
    QMutexLocker locker(&mutex_);
    return completed_;
}

QString TRecoveryWriter::lastError() const {
    QMutexLocker locker(&mutex_);
    return lastError_;
}

double TRecoveryWriter::lastStoreMs() const {
    QMutexLocker locker(&mutex_);
    return storeMs_;
}
