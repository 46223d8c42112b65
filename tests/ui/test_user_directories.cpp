// The windowed program itself, started the way the user starts it, with
// directory files of the user's that an older import or another program
// damaged: it starts and shows its window instead of stopping at the splash.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class TestUserDirectories : public QObject {
    Q_OBJECT

private slots:
    void damagedUserDirectoryDoesNotStopTheProgram_data() {
        QTest::addColumn<QByteArray>("inspections"); // empty: a FIFO in its place
        // What the SOUN import wrote from a table padded with NULs.
        static const char padded[] = "<?xml version=\"1.0\"?><Inspections><Inspection "
                                     "Code=\"7701\">IFNS\0\0\0</Inspection></Inspections>";
        QTest::newRow("NUL padding written by an old import")
            << QByteArray(padded, sizeof padded - 1);
        QTest::newRow("an empty file left by a full disk") << QByteArray("\n");
        QTest::newRow("a FIFO") << QByteArray();
    }
    void damagedUserDirectoryDoesNotStopTheProgram() {
        QFETCH(QByteArray, inspections);
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("share"));
        const QString user = data + QStringLiteral("/Ортикс/Qarv 2011");
        QVERIFY(QDir().mkpath(user));
        const QString file = user + QStringLiteral("/InspectionNumbers.xml");
        if (inspections.isEmpty()) {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inspections);
        }
        QProcess qarv;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QARV_STARTUP_PROBE"), QStringLiteral("1"));
        qarv.setProcessEnvironment(env);
        qarv.start(QStringLiteral(QARV_PROGRAM), {});
        QVERIFY(qarv.waitForFinished(60000));
        QCOMPARE(qarv.exitStatus(), QProcess::NormalExit);
        QCOMPARE(qarv.exitCode(), 0);
        QVERIFY2(qarv.readAllStandardOutput().contains("first-paint"),
                 qarv.readAllStandardError().constData());
    }
};

QTEST_GUILESS_MAIN(TestUserDirectories)
#include "test_user_directories.moc"
