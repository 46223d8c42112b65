#include "FullDiskKit.h"
#include "TestKit.h"
#include "model/DeclClasses.h"
#include "session/DocumentLock.h"
#include "storage/DateTime.h"
#include "storage/SafeFile.h"
#include "storage/StreamDef.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace StorageMessages;

// qarv-cli against what the file system can put in its way: links, another
// program's lock, write-protected documents, a disk that fills up, output that
// cannot be written, and files that are no documents at all.
class TestCliFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    struct Run {
        int code = -1;
        QString out, err;
    };
    // The command to its end (a minute at most: a hang is a failure, not a wait).
    static Run cli(const QStringList& args, const QString& stdoutFile = QString()) {
        QProcess p;
        if (!stdoutFile.isEmpty())
            p.setStandardOutputFile(stdoutFile);
        p.start(QStringLiteral(QARV_CLI), args);
        Run r;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            r.err = QStringLiteral("no end");
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // A declaration of some size, as a user's document.
    QString document(const QString& name, int payers = 1) {
        mTDeclaration d;
        d.InitAsNewDocument(TDateTime::fromYmd(2012, 3, 1));
        d.inspectionCode = QStringLiteral("7701");
        d.person.surname = QStringLiteral("Иванов");
        for (int i = 0; i < payers; ++i)
            d.thirteenSources.Get(d.thirteenSources.Add()).sourceName = QString(2000, u'Ж');
        d.SaveToFile(path(name));
        return path(name);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        TestKit::writeAll(path("in.json"), R"({"inspectionCode": "7701"})");
    }

    // A document its mode bits protect is not replaced by any command that writes
    // one, even through a link and even by root; the old file stays.
    void writeProtectedDocuments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("new") << QStringList{QStringLiteral("new"), QStringLiteral("TARGET")};
        QTest::newRow("save") << QStringList{QStringLiteral("save"), QStringLiteral("SOURCE"),
                                             QStringLiteral("TARGET")};
        QTest::newRow("build") << QStringList{QStringLiteral("build"), QStringLiteral("JSON"),
                                              QStringLiteral("TARGET")};
    }
    void writeProtectedDocuments() {
        QFETCH(QStringList, args);
        const QString target = document(QStringLiteral("protected.dc1"));
        const QString link = path(QStringLiteral("protected-link.dc1"));
        QFile::remove(link);
        QVERIFY(QFile::link(target, link));
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup));
        const QByteArray before = TestKit::readAll(target);
        for (const QString& name : {target, link}) {
            QStringList a = args;
            a.replaceInStrings(QStringLiteral("SOURCE"), document(QStringLiteral("source.dc1")))
                .replaceInStrings(QStringLiteral("JSON"), path(QStringLiteral("in.json")))
                .replaceInStrings(QStringLiteral("TARGET"), name);
            const Run r = cli(a);
            QCOMPARE(r.code, 2);
            QCOMPARE(r.err.trimmed(), kReadFile + name + QLatin1Char('\n') + kBusy);
            QCOMPARE(TestKit::readAll(target), before);
        }
        QVERIFY(QFileInfo(link).isSymLink());
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }

    // A chain of links leads every command to the real file: its lock lies beside
    // it, a window holding it keeps others off, a save writes it and leaves the links.
    void linksLeadToTheRealFile() {
        const QString real = document(QStringLiteral("real.dc1"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("links"))));
        const QString middle = path(QStringLiteral("links/middle.dc1"));
        const QString outer = path(QStringLiteral("outer.dc1"));
        QVERIFY(QFile::link(QStringLiteral("../real.dc1"), middle));
        QVERIFY(QFile::link(middle, outer));

        const Run saved =
            cli({QStringLiteral("save"), document(QStringLiteral("other.dc1"), 3), outer});
        QCOMPARE(saved.err, QString());
        QCOMPARE(saved.code, 0);
        QCOMPARE(TestKit::readAll(real), TestKit::readAll(path(QStringLiteral("other.dc1"))));
        QVERIFY(QFileInfo(middle).isSymLink());
        QVERIFY(QFileInfo(outer).isSymLink());

        // A window holds the document, opened under another of its names.
        TDocumentLock window;
        QCOMPARE(window.acquire(middle), TDocumentLock::Result::Taken);
        QCOMPARE(TDocumentLock::lockFileName(outer), path(QStringLiteral(".real.dc1.lock")));
        QVERIFY(QFile::exists(path(QStringLiteral(".real.dc1.lock"))));
        const QByteArray held = TestKit::readAll(real);
        for (const QString& name : {real, outer}) {
            const Run r = cli({QStringLiteral("new"), name});
            QCOMPARE(r.code, 2);
            QVERIFY2(r.err.startsWith(
                         QStringLiteral("Декларация не сохранена: файл открыт в другом окне "
                                        "программы")),
                     qPrintable(r.err));
        }
        QCOMPARE(TestKit::readAll(real), held);
        TDocumentLock second;
        QCOMPARE(second.acquire(real), TDocumentLock::Result::HeldByOther);
    }

    // On a disk that fills up every writing command says which file and why,
    // exits 2 and leaves the old file and nothing else.
    void aFullDisk_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("written");
        const QString doc = QStringLiteral("DISK/doc.dc1");
        QTest::newRow("new") << QStringList{QStringLiteral("new"), doc} << doc;
        QTest::newRow("save") << QStringList{QStringLiteral("save"), QStringLiteral("BIG"), doc}
                              << doc;
        QTest::newRow("build") << QStringList{QStringLiteral("build"), QStringLiteral("JSON"), doc}
                               << doc;
        QTest::newRow("export")
            << QStringList{QStringLiteral("export"),
                           QStringLiteral("BIG"),
                           QStringLiteral("--out"),
                           QStringLiteral("DISK"),
                           QStringLiteral("--date"),
                           QStringLiteral("2012-03-15"),
                           QStringLiteral("--guid"),
                           QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"),
                           QStringLiteral("--no-check")}
            << QStringLiteral("DISK/NO_NDFL3_7701_7701_000000000000_20120315_"
                              "0F8FAD5B-D9CB-469F-A165-70867728950E.xml");
    }
    void aFullDisk() {
        QFETCH(QStringList, args);
        QFETCH(QString, written);
        FullDiskKit::SmallDisk disk;
        const QString folder = path(QStringLiteral("disk-") + QTest::currentDataTag());
        QARV_SMALL_DISK(disk, folder, 64 * 1024);
        const QString old = folder + QStringLiteral("/doc.dc1");
        TestKit::writeAll(old, "the old document");
        disk.fill(0);
        args.replaceInStrings(QStringLiteral("DISK"), folder)
            .replaceInStrings(QStringLiteral("BIG"), document(QStringLiteral("big.dc1"), 20))
            .replaceInStrings(QStringLiteral("JSON"), path(QStringLiteral("in.json")));
        written.replace(QStringLiteral("DISK"), folder);
        const Run r = cli(args);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err.trimmed(), kWriteFile + written + QLatin1Char('\n') + SystemReason(ENOSPC));
        QCOMPARE(TestKit::readAll(old), QByteArray("the old document"));
        QCOMPARE(FullDiskKit::entries(folder),
                 (QStringList{QStringLiteral("doc.dc1"), QStringLiteral("filler")}));
    }

    // Output into a file that cannot take it is a failure, not a short answer.
    void outputThatCannotBeWritten_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("json") << "json";
        QTest::newRow("xml") << "xml";
    }
    void outputThatCannotBeWritten() {
        QFETCH(QString, command);
        const Run r =
            cli({command, document(QStringLiteral("out.dc1"), 20)}, QStringLiteral("/dev/full"));
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QStringLiteral("Ошибка записи в стандартный вывод")),
                 qPrintable(r.err));
    }

    // Files that are no document are refused at once, before memory is taken for
    // their size: no wait on a channel, no reading of a device or a sparse giant.
    void notDocuments_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("channel") << "fifo" << kIsDevice;
        QTest::newRow("link to a device") << "device" << kIsDevice;
        QTest::newRow("folder") << "folder" << kIsFolder;
        QTest::newRow("8 GB, sparse") << "huge" << kTooLarge.arg(8192).arg(512);
    }
    void notDocuments() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString file = path(kind + QStringLiteral(".dc1"));
        const QByteArray name = QFile::encodeName(file);
        if (kind == u"fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        } else if (kind == u"device") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkpath(file));
        } else {
            TestKit::writeAll(file, "DLSG");
            QCOMPARE(::truncate(name.constData(), qint64(8) << 30), 0);
        }
        for (const char* command : {"json", "check", "export"}) {
            QStringList args{QString::fromLatin1(command), file};
            if (qstrcmp(command, "export") == 0)
                args << QStringLiteral("--out") << dir.path();
            const Run r = cli(args);
            QCOMPARE(r.code, 2);
            QCOMPARE(r.err.trimmed(), kReadFile + file + QLatin1Char('\n') + reason);
        }
        // No run of the command came near the size of the file.
        rusage children{};
        QCOMPARE(::getrusage(RUSAGE_CHILDREN, &children), 0);
        QVERIFY2(children.ru_maxrss < 128 * 1024, qPrintable(QString::number(children.ru_maxrss)));
    }
};

QTEST_GUILESS_MAIN(TestCliFiles)
#include "test_cli_files.moc"
