/*
 * Tests the lock file that marks a document as open, together with the recovery copies kept for
 * unsaved work. Each test builds its documents in a temporary folder and acquires a TDocumentLock
 * on them. It then checks what the lock reports, which user messages it builds and what is left on
 * disk. Two processes are started once per run and shared by the rows: a sleeping one gives a live
 * process id of this host, and one that has already ended gives a dead id. Failing disks come from
 * FullDiskKit, either as a small filled disk or as a fault at one SafeFile step. The last test
 * runs the command-line program as a separate process against a document this process holds.
 */
#include "FullDiskKit.h"
#include "TestKit.h"
#include "model/DeclClasses.h"
#include "session/DocumentLock.h"
#include "session/RecoveryStore.h"
#include "storage/DateTime.h"
#include "storage/SafeFile.h"
#include "storage/StreamDef.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <unistd.h>

namespace {

using Result = TDocumentLock::Result;

// Builds lock file contents as key=value lines with a fixed time. The rows that expect HeldByOther
// therefore check only the message prefix that comes before the time.
QString lockText(const QString& user, const QString& host, const QString& pid) {
    return QStringLiteral("user=%1\nhost=%2\npid=%3\ntime=2012-03-01T09:30:00Z\n")
        .arg(user, host, pid);
}

// Writes a fresh declaration dated 1 March 2012 at path and returns path, so that every lock test
// works on a real document file.
QString newDocument(const QString& path) {
    mTDeclaration d;
    d.InitAsNewDocument(TDateTime::fromYmd(2012, 3, 1));
    d.SaveToFile(path);
    return path;
}

} // namespace

// Both process fields are set up once in initTestCase and shared by every row, so a row can stand
// for a live owner or an ended one without starting processes of its own.
class TestDocumentLock : public QObject {
    Q_OBJECT

    QProcess sleeper_;   // a live process of this host that is not this one
    // Stays 0 until initTestCase has run the short-lived process to its end.
    qint64 deadPid_ = 0; // a process that has ended

private slots:
    // Starts a sleep of 300 seconds, which gives a live process of this host that is not this one.
    // It then runs a process to completion and keeps its id as one that has ended.
    void initTestCase() {
        sleeper_.start(QStringLiteral("sleep"), {QStringLiteral("300")});
        QVERIFY(sleeper_.waitForStarted());
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForStarted());
        deadPid_ = ended.processId();
        QVERIFY(ended.waitForFinished());
    }
    // Kills the sleeper so that the test run does not leave it running.
    void cleanupTestCase() {
        sleeper_.kill();
        sleeper_.waitForFinished();
    }

    // What a lock file already beside the document means to the next opener.
    void existingLock_data() {
        // The %live, %dead and %self placeholders are replaced in existingLock by real process
        // ids. A null string, as in the "none" row, means no lock file is written.
        QTest::addColumn<QString>("existing"); // "%live", "%dead", "%self" for pids
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("message");
        const QString host = QSysInfo::machineHostName();
        // With no lock file present, the lock is simply taken.
        QTest::newRow("none") << QString() << int(Result::Taken) << QString();
        QTest::newRow("a live process of this host")
            << lockText(QStringLiteral("ivanov"), host, QStringLiteral("%live"))
            << int(Result::HeldByOther)
            << QStringLiteral("Декларация не сохранена: файл открыт в другом окне программы "
                              "(пользователь ivanov, компьютер %1, открыт ")
                   .arg(host);
        // The owner is on this host but its process has ended, so the lock counts as stale and is
        // taken over.
        QTest::newRow("a process that no longer exists is stale")
            << lockText(QStringLiteral("ivanov"), host, QStringLiteral("%dead"))
            << int(Result::Taken) << QString();
        // The pid is this process's own, yet no lock object of this process holds the file, so it
        // is treated as left by an earlier run and is taken.
        QTest::newRow("this process's id, left by an earlier one")
            << lockText(QStringLiteral("ivanov"), host, QStringLiteral("%self"))
            << int(Result::Taken) << QString();
        // A pid on another host cannot be checked, so the lock is respected whatever the pid is.
        QTest::newRow("another host cannot be checked")
            << lockText(QStringLiteral("petrov"), QStringLiteral("elsewhere"), QStringLiteral("1"))
            << int(Result::HeldByOther)
            << QStringLiteral("Декларация не сохранена: файл открыт в другом окне программы "
                              "(пользователь petrov, компьютер elsewhere, открыт ");
        // The same live pid as in the HeldByOther row, but with a boot value that differs from
        // this boot, is taken as stale.
        QTest::newRow("a live process's id, but of an earlier boot, is stale")
            << lockText(QStringLiteral("ivanov"), host, QStringLiteral("%live")) +
                   QStringLiteral("boot=an-earlier-boot\n")
            << int(Result::Taken) << QString();
        // Contents that cannot be parsed as a lock do not block the document.
        QTest::newRow("unreadable contents are stale")
            << QStringLiteral("\x01\x02 not a lock") << int(Result::Taken) << QString();
    }
    // Writes the row's lock text beside a document whose name is Cyrillic, then checks the result
    // of acquire. For a held lock it checks the message and that the other owner's file is
    // unchanged. For a taken lock it checks the file's contents, the refusal of a second holder in
    // the same process, and a move followed by release.
    void existingLock() {
        QFETCH(QString, existing);
        QFETCH(int, expected);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString doc = newDocument(dir.filePath(QStringLiteral("Иванов.dc1")));
        const QString lockFile = dir.filePath(QStringLiteral(".Иванов.dc1.lock"));
        // The lock file lies in the document's folder and is named after the document, with a
        // leading dot and a ".lock" suffix.
        QCOMPARE(TDocumentLock::lockFileName(doc), lockFile);
        // The replacements are chained, and each placeholder is replaced with the decimal pid it
        // stands for.
        existing.replace(QStringLiteral("%live"), QString::number(sleeper_.processId()))
            .replace(QStringLiteral("%dead"), QString::number(deadPid_))
            .replace(QStringLiteral("%self"), QString::number(::getpid()));
        // For the "none" row, no lock file is created at all.
        if (!existing.isNull())
            TestKit::writeAll(lockFile, existing.toUtf8());

        TDocumentLock lock;
        QCOMPARE(int(lock.acquire(doc)), expected);
        if (expected == int(Result::HeldByOther)) {
            QVERIFY(!lock.held());
            // Only the prefix is compared, because the message goes on with the time the file was
            // opened.
            QVERIFY2(TDocumentLock::lockedMessage(lock.other()).startsWith(message),
                     qPrintable(TDocumentLock::lockedMessage(lock.other())));
            QVERIFY(TDocumentLock::openQuestion(lock.other())
                        .endsWith(QStringLiteral("). Открыть его только для просмотра?")));
            // Nothing of the other's is touched.
            QCOMPARE(TestKit::readAll(lockFile), existing.toUtf8());
            return;
        }
        // The lock file now holds this process's pid on a line of its own, and it begins with the
        // user line.
        QVERIFY(lock.holds(doc));
        const QByteArray mine = TestKit::readAll(lockFile);
        QVERIFY2(mine.contains("\npid=" + QByteArray::number(::getpid()) + "\n"), mine.constData());
        QVERIFY(mine.startsWith("user="));
        // A second window of this process is another holder, not a stale lock.
        TDocumentLock second;
        // This differs from the %self row only in that a lock object of this process still holds
        // the file, and that alone makes the lock count as held by another.
        QCOMPARE(second.acquire(doc), Result::HeldByOther);
        QCOMPARE(TDocumentLock::liveOwner(doc)->pid, qint64(::getpid()));
        // Moved, the lock stays held once and goes once.
        TDocumentLock moved = std::move(lock);
        // After the move, the source no longer holds the lock. Releasing it must therefore leave
        // the file in place, and only the moved-to object removes it.
        QVERIFY(!lock.held());
        lock.release();
        QVERIFY(QFile::exists(lockFile));
        moved.release();
        QVERIFY(!QFile::exists(lockFile));
        // Once the file is gone, the object that was refused before can take the lock.
        QCOMPARE(second.acquire(doc), Result::Taken);
    }

    // A lock file that cannot be written (here a folder in its place, which no
    // user can write over) leaves the document to be opened for viewing.
    void lockThatCannotBeWritten() {
        // The folder is made with an entry inside it, so an empty folder cannot simply be removed
        // or replaced where the lock file should go.
        QTemporaryDir dir;
        const QString doc = newDocument(dir.filePath(QStringLiteral("a.dc1")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral(".a.dc1.lock/x")));
        TDocumentLock lock;
        QCOMPARE(lock.acquire(doc), Result::CannotWrite);
        QVERIFY(!lock.held());
        // The reason is not empty and is quoted inside the message that offers viewing only.
        QVERIFY(!lock.reason().isEmpty());
        QVERIFY(TDocumentLock::noLockMessage(lock.reason()).contains(lock.reason()));
        // A document in a folder that does not exist cannot be locked either.
        QCOMPARE(lock.acquire(dir.filePath(QStringLiteral("gone/b.dc1"))), Result::CannotWrite);
    }

    // Every name of a document is the document: the lock lies beside the real
    // file behind a chain of links and keeps out a window that comes another way.
    void lockOfTheRealFileBehindLinks() {
        // The first link is relative to its folder and the second points to the first, which gives
        // a chain of two links to real.dc1.
        QTemporaryDir dir;
        const QString doc = newDocument(dir.filePath(QStringLiteral("real.dc1")));
        const QString middle = dir.filePath(QStringLiteral("middle.dc1"));
        const QString outer = dir.filePath(QStringLiteral("outer.dc1"));
        QVERIFY(QFile::link(QStringLiteral("real.dc1"), middle));
        QVERIFY(QFile::link(middle, outer));
        TDocumentLock lock;
        QCOMPARE(lock.acquire(outer), Result::Taken);
        // The lock is named after the file at the end of the chain, and no lock is created beside
        // the name that was opened.
        QCOMPARE(TDocumentLock::lockFileName(outer),
                 dir.filePath(QStringLiteral(".real.dc1.lock")));
        QVERIFY(lock.holds(doc) && lock.holds(middle));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral(".outer.dc1.lock"))));
        // Each of the three names reaches the same lock, so a second object is refused whichever
        // name it uses.
        for (const QString& name : {doc, middle, outer}) {
            TDocumentLock other;
            QCOMPARE(other.acquire(name), Result::HeldByOther);
        }
    }

    // A lock that cannot be put on the disk whole is no lock: the document opens
    // for viewing with the reason in Russian, and nothing is left behind.
    void lockOnAFailingDisk_data() {
        // Step -1 means a real full disk; any other value is the SafeFile step at which the given
        // errno is injected.
        QTest::addColumn<int>("step"); // -1: a full tmpfs
        QTest::addColumn<int>("error");
        QTest::newRow("full disk") << -1 << ENOSPC;
        QTest::newRow("write fails") << int(SafeFile::Step::Write) << EDQUOT;
        QTest::newRow("sync fails") << int(SafeFile::Step::Sync) << EIO;
    }
    // The document is saved before the disk is filled or the fault is set up, so only the lock
    // write meets the failure. The test expects CannotWrite, a reason that matches the injected
    // errno, and no partial lock file left behind.
    void lockOnAFailingDisk() {
        QFETCH(int, step);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("disk"));
        FullDiskKit::SmallDisk disk;
        std::optional<FullDiskKit::Fault> fault;
        // Sets up a small disk of 64 KiB at the folder, which is large enough for the document but
        // is filled right after it is saved.
        if (step < 0)
            QARV_SMALL_DISK(disk, folder, 64 * 1024);
        else
            QVERIFY(QDir().mkpath(folder));
        const QString doc = newDocument(folder + QStringLiteral("/a.dc1"));
        if (step < 0)
            disk.fill(0);
        else
            fault.emplace(SafeFile::Step(step), error);
        TDocumentLock lock;
        QCOMPARE(lock.acquire(doc), Result::CannotWrite);
        QCOMPARE(lock.reason(), SystemReason(error));
        QVERIFY(!QFile::exists(TDocumentLock::lockFileName(doc)));
    }

    // A recovery copy that does not fit leaves the one before it whole and says
    // which file could not be written and why.
    void recoveryCopyOnAFailingDisk_data() {
        // As in lockOnAFailingDisk, -1 stands for a full disk and any other value is the step at
        // which the error is injected.
        QTest::addColumn<int>("step"); // -1: a full tmpfs
        QTest::addColumn<int>("error");
        QTest::newRow("full disk") << -1 << ENOSPC;
        QTest::newRow("sync fails") << int(SafeFile::Step::Sync) << EIO;
        QTest::newRow("rename fails") << int(SafeFile::Step::Rename) << EACCES;
    }
    // The first write of the recovery copy succeeds on an empty store. A second write of a
    // declaration grown by ten texts of 9999 characters must fail. The test checks that the error
    // names the data file and that the first copy's files remain byte for byte with nothing else
    // in the folder.
    void recoveryCopyOnAFailingDisk() {
        QFETCH(int, step);
        QFETCH(int, error);
        // Test mode moves the standard paths, and the recovery folder with them, away from the
        // user's real ones.
        QStandardPaths::setTestModeEnabled(true);
        const QString folder = RecoveryStore::folder();
        QDir(folder).removeRecursively();
        FullDiskKit::SmallDisk disk;
        if (step < 0)
            QARV_SMALL_DISK(disk, folder, 64 * 1024);
        TRecoveryWriter writer;
        mTDeclaration d;
        d.InitAsNewDocument(TDateTime::fromYmd(2012, 3, 1));
        // write returns true when the copy is accepted, while the copy itself is written in the
        // background. waitForIdle and completed() show whether it actually reached the disk.
        QVERIFY(writer.write(d, QStringLiteral("/home/a.dc1")));
        writer.waitForIdle();
        QCOMPARE(writer.completed(), 1);
        TRecoveryCopy copy;
        copy.id = writer.id();
        const QByteArray data = TestKit::readAll(copy.dataPath());
        const QByteArray info = TestKit::readAll(copy.infoPath());

        std::optional<FullDiskKit::Fault> fault;
        // The fault is limited to the recovery folder and is created only after the first copy
        // exists.
        if (step >= 0)
            fault.emplace(SafeFile::Step(step), error, folder);
        // Ten texts of 9999 characters each make the second copy too large for the 64 KiB disk.
        for (int i = 0; i < 10; ++i)
            d.thirteenSources.Get(d.thirteenSources.Add()).sourceName = QString(9999, u'Ж');
        QVERIFY(writer.write(d, QStringLiteral("/home/a.dc1")));
        writer.waitForIdle();
        // The count stays at 1 because the failed copy is not counted as completed.
        QCOMPARE(writer.completed(), 1);
        // The error is the write-file message with the data path, then a carriage return, then the
        // system reason for the injected errno.
        QCOMPARE(writer.lastError(), StorageMessages::kWriteFile + copy.dataPath() +
                                         QLatin1Char('\r') + SystemReason(error));
        QCOMPARE(TestKit::readAll(copy.dataPath()), data);
        QCOMPARE(TestKit::readAll(copy.infoPath()), info);
        QCOMPARE(FullDiskKit::entries(folder), (QStringList{copy.id + QStringLiteral(".dc1"),
                                                            copy.id + QStringLiteral(".json")}));
        // The fault is removed first so that removing the writer's copy is not hit by it.
        fault.reset();
        writer.remove();
        writer.waitForIdle();
    }

    // Releasing never removes a lock that another window took over meanwhile.
    void releaseLeavesAnotherOwnersLock() {
        // After the lock is taken, its file is overwritten with another user's lock that names the
        // live sleeper process. Release must then notice that the file is no longer its own.
        QTemporaryDir dir;
        const QString doc = newDocument(dir.filePath(QStringLiteral("a.dc1")));
        TDocumentLock lock;
        QCOMPARE(lock.acquire(doc), Result::Taken);
        const QByteArray other = lockText(QStringLiteral("petrov"), QSysInfo::machineHostName(),
                                          QString::number(sleeper_.processId()))
                                     .toUtf8();
        TestKit::writeAll(TDocumentLock::lockFileName(doc), other);
        lock.release();
        QCOMPARE(TestKit::readAll(TDocumentLock::lockFileName(doc)), other);
    }

    // Which recovery copies are offered at start-up: those of programs that are
    // gone, however their process id is used now.
    void leftoversAreCopiesOfEndedPrograms_data() {
        // The pid uses the same placeholders as existingLock, plus %writer, which also means this
        // process's pid but makes the copy the live writer's own.
        QTest::addColumn<QString>("pid"); // as in existingLock
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("boot"); // "%now" for this boot
        QTest::addColumn<bool>("offered");
        const QString host = QSysInfo::machineHostName();
        // A copy whose program is still running is not offered.
        QTest::newRow("a live program's copy") << "%live" << host << "%now" << false;
        QTest::newRow("an ended program's copy") << "%dead" << host << "%now" << true;
        // The boot value differs from the current one, so the live pid is taken to belong to some
        // other process and the copy is offered.
        QTest::newRow("before a power cut, its id now another process's")
            << "%live" << host << "an-earlier-boot" << true;
        // This process's pid on a copy that no writer of this process owns is offered.
        QTest::newRow("this process's id, no writer of it") << "%self" << host << "%now" << true;
        QTest::newRow("this process's own writer") << "%writer" << host << "%now" << false;
        // A copy from another host is not offered, because its process cannot be checked from
        // here.
        QTest::newRow("another host's") << "%dead"
                                        << "elsewhere"
                                        << "%now" << false;
    }
    // Writes a copy's info JSON and data file by hand into an emptied recovery folder, then asks
    // for leftovers. The copy id decides whether the copy belongs to this process's live writer.
    void leftoversAreCopiesOfEndedPrograms() {
        QFETCH(QString, pid);
        QFETCH(QString, host);
        QFETCH(QString, boot);
        QFETCH(bool, offered);
        QStandardPaths::setTestModeEnabled(true);
        QDir(RecoveryStore::folder()).removeRecursively();
        QVERIFY(QDir().mkpath(RecoveryStore::folder()));
        TRecoveryWriter writer;
        TRecoveryCopy copy;
        // Only the %writer row reuses the writer's own id; every other row uses a fixed id.
        copy.id = pid == QLatin1String("%writer") ? writer.id() : QStringLiteral("copy");
        pid.replace(QStringLiteral("%live"), QString::number(sleeper_.processId()))
            .replace(QStringLiteral("%dead"), QString::number(deadPid_))
            .replace(QStringLiteral("%self"), QString::number(::getpid()))
            .replace(QStringLiteral("%writer"), QString::number(::getpid()));
        // %now becomes the current boot as TLockOwner reports it, so that a row either matches
        // this boot or does not.
        boot.replace(QStringLiteral("%now"), TLockOwner::currentBoot());
        // The pid is stored as a JSON number and the saved time is fixed. Only the prefix of the
        // offer text is compared, because it goes on with that time.
        QJsonObject info{{"document", "/home/a.dc1"},
                         {"saved", "2012-03-01T09:30:00.000Z"},
                         {"pid", pid.toDouble()},
                         {"host", host},
                         {"boot", boot}};
        TestKit::writeAll(copy.infoPath(), QJsonDocument(info).toJson());
        TestKit::writeAll(copy.dataPath(), "document");
        const QList<TRecoveryCopy> found = RecoveryStore::leftovers();
        QCOMPARE(found.size(), offered ? 1 : 0);
        if (offered) {
            QCOMPARE(found[0].document, QStringLiteral("/home/a.dc1"));
            QVERIFY(RecoveryStore::offerText(found[0]).startsWith(
                QStringLiteral("Найдена несохраненная копия декларации «a.dc1» "
                               "от ")));
        }
        QDir(RecoveryStore::folder()).removeRecursively();
    }

    // The command-line program, another process, honours a window's lock.
    void commandLineSaveOntoALockedDocument() {
        // The source carries a surname so that its bytes differ from the target's, which makes the
        // overwrite at the end visible.
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.dc1"));
        {
            mTDeclaration d;
            d.InitAsNewDocument(TDateTime::fromYmd(2012, 4, 2));
            d.person.surname = QStringLiteral("Петров");
            d.SaveToFile(source);
        }
        const QString target = newDocument(dir.filePath(QStringLiteral("open.dc1")));
        const QByteArray before = TestKit::readAll(target);
        // Runs the command-line program's save of source onto target. It returns -1 if the program
        // does not finish within 60 seconds, and otherwise its exit code, with the trimmed
        // standard error placed in err.
        auto runSave = [&](QString& err) {
            QProcess cli;
            cli.start(QStringLiteral(QARV_CLI), {QStringLiteral("save"), source, target});
            if (!cli.waitForFinished(60000))
                return -1;
            err = QString::fromUtf8(cli.readAllStandardError()).trimmed();
            return cli.exitCode();
        };

        TDocumentLock lock;
        QCOMPARE(lock.acquire(target), Result::Taken);
        QString err;
        // While this process holds the target, the program exits with 2, prints the same locked
        // message this process would build, and leaves the target's bytes and the lock as they
        // were.
        QCOMPARE(runSave(err), 2);
        QCOMPARE(err, TDocumentLock::lockedMessage(*TDocumentLock::liveOwner(target)));
        QCOMPARE(TestKit::readAll(target), before);
        QVERIFY(lock.holds(target));
        QVERIFY(QFile::exists(TDocumentLock::lockFileName(target)));

        lock.release();
        // After release, the save succeeds and the target becomes a byte-for-byte copy of the
        // source.
        QCOMPARE(runSave(err), 0);
        QCOMPARE(TestKit::readAll(target), TestKit::readAll(source));
        // The program's own lock while writing is gone with it.
        QVERIFY(!QFile::exists(TDocumentLock::lockFileName(target)));
    }
};

QTEST_GUILESS_MAIN(TestDocumentLock)
#include "test_document_lock.moc"
