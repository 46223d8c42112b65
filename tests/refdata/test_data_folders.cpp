/*
 * Checks how each reference-data file is looked up in the user, program and installed folders. It
 * also checks that a damaged user copy gives way to the shipped one, and that the rate and SOUN
 * imports write only into the user folder. Helpers build small windows-1251 XML files, a
 * one-record SOUN table and byte snapshots of a folder. init rebuilds the temporary tree before
 * every slot, so each starts with empty program and installed folders and no user folder.
 * QStandardPaths test mode keeps the user folder away from real data.
 */
#include "TestKit.h"
#include "cli/RefdataCommands.h"
#include "refdata/DataFolders.h"
#include "refdata/Directories.h"
#include "storage/Cp1251.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace TestKit;

namespace {

// The result of Cp1251::encode is dereferenced without a check, so callers pass only text the code
// page can hold.
QByteArray xml1251(const QString& body) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + *Cp1251::encode(body);
}

// The countries file naming where it lies.
QByteArray countries(const QString& where) {
    // The country's name is the label of the folder holding the file, so a loaded directory tells
    // which copy was read.
    return xml1251(QStringLiteral("<Oksm><Country Code=\"643\">%1</Country></Oksm>").arg(where));
}

// One USD rate on `date`. The rate value is fixed, because tests look only at dates through
// ratesDates.
QByteArray usdRates(const char* date) {
    return xml1251(QStringLiteral("<CurrencyRates><Currency Code=\"840\" Name=\"Доллар США\" "
                                  "Quantity=\"1\"><Rate Date=\"%1\" Rate=\"30,4769\"/>"
                                  "</Currency></CurrencyRates>")
                       .arg(QLatin1String(date)));
}

// A daily bank file with one USD entry on `date`, in the shape the rates import reads.
QByteArray bankDay(const char* date, const char* value) {
    return xml1251(QStringLiteral("<ValCurs Date=\"%1\" name=\"Foreign Currency Market\"><Valute "
                                  "ID=\"R01235\"><NumCode>840</NumCode><CharCode>USD</CharCode>"
                                  "<Nominal>1</Nominal><Name>Доллар США</Name><Value>%2</Value>"
                                  "</Valute></ValCurs>")
                       .arg(QLatin1String(date), QLatin1String(value)));
}

// A SOUN table of one inspection.
QByteArray sounTable(const QByteArray& code) {
    // Builds a kHeader-byte zeroed header with a few bytes set, one kRecord-byte record of spaces
    // and a closing 0x1A byte. The record holds the code from offset 1 and a name at offset 161.
    // kRecord is stored low byte first: 1194 is 0x04AA, so byte 10 gets 0xAA and byte 11 gets
    // 0x04.
    constexpr int kRecord = 1194;
    constexpr int kHeader = 97;
    QByteArray t(kHeader, '\0');
    t[0] = 0x03;
    t[4] = 1;
    t[8] = char(kHeader);
    t[10] = char(kRecord & 0xFF);
    t[11] = char(kRecord >> 8);
    t[kHeader - 1] = 0x0D;
    QByteArray r(kRecord, ' ');
    r.replace(1, code.size(), code);
    r.replace(161, 6, "IFNS 5");
    r[411] = '1';
    return t + r + char(0x1A);
}

// Every file below a folder with its bytes: what "left untouched" compares.
QMap<QString, QByteArray> contents(const QString& folder) {
    // Only the folder's own non-hidden files are taken, keyed by name. Comparing two snapshots
    // therefore catches added, removed or changed files there, but not in subfolders.
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        files.insert(name, readAll(dir.filePath(name)));
    return files;
}

// Loads the directories afresh, so the result reflects the disk as it is now. It returns the USD
// rate dates in stored order, or an empty list when code 840 is missing.
QStringList ratesDates(const DataFolders& folders) {
    QStringList dates;
    const RefDirectories dirs = RefDirectories::load(folders);
    if (const Currency* usd = dirs.FindCurrency(QStringLiteral("840"))) {
        for (const RateEntry& e : usd->rates)
            dates.append(e.date);
    }
    return dates;
}

} // namespace

class TestDataFolders : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    // Rebuilt by init for every slot; a slot that needs other folders changes a copy.
    DataFolders folders_;

    QString inFolder(const QString& folder, const QString& name) const {
        return QDir(folder).filePath(name);
    }

private slots:
    // The organization and application names shape the user path that init checks. Test mode sends
    // QStandardPaths to a test location.
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("Ортикс"));
        QCoreApplication::setApplicationName(QStringLiteral("Qarv 2011"));
        QStandardPaths::setTestModeEnabled(true);
    }

    // A program in root/bin with its installed data in root/share/qarv and an
    // empty user folder that does not exist yet.
    void init() {
        // removeRecursively deletes the temporary root itself, so the mkpath after it recreates
        // the root along with bin.
        QVERIFY(QDir(root_.path()).removeRecursively());
        QVERIFY(QDir().mkpath(root_.filePath("bin")));
        folders_ = DataFolders::forProgram(root_.filePath("bin"));
        // The installed folder is derived from the program folder as share/qarv beside bin.
        QCOMPARE(folders_.installed, root_.filePath("share/qarv"));
        QVERIFY(folders_.user.endsWith(QStringLiteral("Ортикс/Qarv 2011")));
        // The user folder is removed so every slot starts without it; a slot that needs it makes
        // it.
        QVERIFY(QDir(folders_.user).removeRecursively());
        QVERIFY(QDir().mkpath(folders_.installed));
    }

    // The user folder lies outside root_, so it has to be removed by hand.
    void cleanupTestCase() { QDir(folders_.user).removeRecursively(); }

    // Each row lists the folders that get an Oksm.xml. The winner follows the order user, program,
    // installed, and with no holder nothing is found.
    void firstFolderWithTheFileWins_data() {
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<QString>("winner"); // empty: the file is found nowhere
        QTest::newRow("all three") << QStringList{"user", "program", "installed"} << "user";
        QTest::newRow("user and installed") << QStringList{"user", "installed"} << "user";
        QTest::newRow("program and installed") << QStringList{"program", "installed"} << "program";
        QTest::newRow("installed only") << QStringList{"installed"} << "installed";
        QTest::newRow("nowhere") << QStringList{} << "";
    }
    void firstFolderWithTheFileWins() {
        QFETCH(QStringList, holders);
        QFETCH(QString, winner);
        const QMap<QString, QString> folder{{"user", folders_.user},
                                            {"program", folders_.program},
                                            {"installed", folders_.installed}};
        for (const QString& h : holders) {
            QVERIFY(QDir().mkpath(folder[h]));
            writeAll(inFolder(folder[h], "Oksm.xml"), countries(h));
        }
        // find gives the full path of the winning copy, or an empty string when no folder has the
        // file.
        QCOMPARE(folders_.find("Oksm.xml"),
                 winner.isEmpty() ? QString() : inFolder(folder[winner], "Oksm.xml"));
        const RefDirectories dirs = RefDirectories::load(folders_);
        // countries stays unset only when no copy exists.
        QCOMPARE(dirs.countries.has_value(), !winner.isEmpty());
        if (dirs.countries)
            QCOMPARE(dirs.countries->first().name, winner);
    }

    // Each directory file is looked up on its own: a user who imported rates
    // still reads the shipped inspections.
    void eachFileFromItsOwnFolder() {
        // Three files sit in three different folders and Sp_OKVED2.xml sits in none. Each file
        // must come from its own folder, and okved stays unset without a fatal message.
        QVERIFY(QDir().mkpath(folders_.user));
        writeAll(inFolder(folders_.user, "CurrencyRates.xml"), usdRates("11.01.2011"));
        writeAll(inFolder(folders_.program, "Oksm.xml"), countries("program"));
        writeAll(inFolder(folders_.installed, "InspectionNumbers.xml"),
                 xml1251("<Inspections><Inspection Code=\"7701\">ИФНС 1</Inspection>"
                         "</Inspections>"));
        const RefDirectories dirs = RefDirectories::load(folders_);
        QVERIFY(dirs.fatalMessage.isEmpty());
        QCOMPARE(dirs.inspections->first().code, QStringLiteral("7701"));
        QCOMPARE(dirs.countries->first().name, QStringLiteral("program"));
        QCOMPARE(ratesDates(folders_), QStringList{"11.01.2011"});
        QVERIFY(!dirs.okved);
    }

    // The import starts from the rates the program reads, writes them merged
    // into the user's folder (made on the way) and leaves the program's folder
    // as it was; a failed import leaves no user copy behind.
    void ratesImportWritesIntoTheUserFolder() {
        writeAll(inFolder(folders_.program, "CurrencyRates.xml"), usdRates("10.01.2011"));
        // The snapshot is taken before the program folder loses its write bit. Any attempted write
        // there would then fail, and the snapshot is compared at the end.
        const QMap<QString, QByteArray> program = contents(folders_.program);
        const QString bank = root_.filePath("daily.xml");
        const QString broken = root_.filePath("broken.xml");
        writeAll(bank, bankDay("11.01.2011", "30,3505"));
        writeAll(broken, "<ValCurs");
        const QString target = inFolder(folders_.user, "CurrencyRates.xml");
        QFile::setPermissions(folders_.program, QFile::ReadOwner | QFile::ExeOwner);

        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        // A broken input returns 2, creates no user file and leaves the rates still read from the
        // program folder.
        QCOMPARE(RunImportRates({broken}, folders_, out, err), 2);
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(ratesDates(folders_), QStringList{"10.01.2011"});

        // A good import returns 0, starts from the program's 10.01.2011 rate and adds 11.01.2011.
        // It writes the merged file into the user folder, and its report starts with the target
        // path and the number of added rates.
        QCOMPARE(RunImportRates({bank}, folders_, out, err), 0);
        out.flush();
        QVERIFY2(outText.startsWith(target + QStringLiteral(": добавлено курсов: 1,")),
                 qPrintable(outText));
        QCOMPARE(ratesDates(folders_), (QStringList{"10.01.2011", "11.01.2011"}));

        // Once the user has a file of his own, a failure leaves it as it is.
        const QByteArray mine = readAll(target);
        QCOMPARE(RunImportRates({broken}, folders_, out, err), 2);
        QCOMPARE(readAll(target), mine);

        // Write permission comes back before the final snapshot and before QTemporaryDir cleanup.
        QFile::setPermissions(folders_.program,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(contents(folders_.program), program);
    }

    // A damaged or empty directory file of the user's never stops the program:
    // it is named with what is wrong, and the shipped one is read instead.
    void damagedUserDirectoryGivesWayToTheShipped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        // Four files, each damaged six ways, give 24 rows. `reason` is the text expected inside
        // the single warning.
        const QStringList names{"InspectionNumbers.xml", "Oksm.xml", "Sp_OKVED2.xml",
                                "CurrencyRates.xml"};
        for (const QString& name : names) {
            const auto row = [&](const char* what, const char* damage, const QString& reason) {
                QTest::newRow(qPrintable(name + QStringLiteral(", ") + QLatin1String(what)))
                    << name << QString::fromLatin1(damage) << reason;
            };
            row("empty file", "empty", QStringLiteral("файл пуст"));
            row("cut short", "cut", QStringLiteral("ошибка в разметке XML (строка 1, позиция 20)"));
            row("no entry", "none", QStringLiteral("в справочнике нет ни одной записи"));
            row("a NUL written by an old import", "nul",
                QStringLiteral("ошибка в разметке XML (строка 1, позиция 13)"));
            row("FIFO", "fifo", QStringLiteral("это не обычный файл"));
            row("link to /dev/zero", "zero", QStringLiteral("это не обычный файл"));
        }
    }
    void damagedUserDirectoryGivesWayToTheShipped() {
        QFETCH(QString, name);
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        // The shipped files from the source tree fill the installed folder, so the fallback reads
        // real directories whose sizes are checked below.
        for (const char* shipped :
             {"InspectionNumbers.xml", "Oksm.xml", "Sp_OKVED2.xml", "CurrencyRates.xml"})
            QVERIFY(QFile::copy(QStringLiteral(QARV_SOURCE_DIR "/data/") + shipped,
                                inFolder(folders_.installed, QString::fromLatin1(shipped))));
        QVERIFY(QDir().mkpath(folders_.user));
        const QString mine = inFolder(folders_.user, name);
        // For "nul", an explicit length makes the array keep bytes past the embedded NUL instead
        // of stopping at it. A FIFO and a link to /dev/zero are not regular files, and reading
        // either would block or never end, so both must be turned down before any read.
        if (damage == u"empty")
            writeAll(mine, QByteArray());
        else if (damage == u"cut")
            writeAll(mine, "<Root><Item Code=\"1\"");
        else if (damage == u"none")
            writeAll(mine, xml1251(QStringLiteral("<Root/>")));
        else if (damage == u"nul")
            writeAll(mine, QByteArray("<Root><Item\0 Code=\"7701\">ИФНС</Item></Root>", 43));
        else if (damage == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(mine).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), mine));

        const RefDirectories dirs = RefDirectories::load(folders_);
        QVERIFY(dirs.fatalMessage.isEmpty());
        // Exactly one warning is expected, naming the user file's path and the reason, while no
        // fatal message appears.
        QCOMPARE(dirs.warnings,
                 QStringList{QStringLiteral("Справочник %1 не прочитан: %2. Программа использует "
                                            "справочник, поставляемый с ней.")
                                 .arg(mine, reason)});
        QVERIFY(dirs.inspections && dirs.countries && dirs.okved && dirs.currencies);
        // These counts are those of the copied shipped files, which shows the fallback read them
        // in full.
        QCOMPARE(dirs.inspections->size(), 36);
        QCOMPARE(dirs.countries->size(), 251);
        QCOMPARE(dirs.okved->size(), 1842);
        QCOMPARE(dirs.currencies->size(), 161);
    }

    // The rate import does not merge into a damaged directory of the user's, nor
    // refuses every import until it is deleted by hand: it starts again from the
    // shipped rates and keeps the damaged file beside.
    void ratesImportOverADamagedDirectory() {
        // The shipped rates lie in the installed folder, and the user copy is cut short. The
        // import must still return 0, report the parse position and keep the damaged bytes as
        // .damaged. The rebuilt file then holds both dates, and a fresh load raises no warning.
        writeAll(inFolder(folders_.installed, "CurrencyRates.xml"), usdRates("10.01.2011"));
        QVERIFY(QDir().mkpath(folders_.user));
        const QString mine = inFolder(folders_.user, "CurrencyRates.xml");
        const QByteArray damaged = "<CurrencyRates><Currency Code=\"840\"";
        writeAll(mine, damaged);
        const QString bank = root_.filePath("daily.xml");
        writeAll(bank, bankDay("11.01.2011", "30,3505"));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QCOMPARE(RunImportRates({bank}, folders_, out, err), 0);
        err.flush();
        QCOMPARE(errText.trimmed(),
                 QStringLiteral("Справочник курсов %1 был поврежден (CurrencyRates.xml: ошибка в "
                                "разметке XML (строка 1, позиция 35)); курсы собраны заново из "
                                "справочника программы, поврежденный файл сохранен как %1.damaged")
                     .arg(mine));
        QCOMPARE(readAll(mine + QStringLiteral(".damaged")), damaged);
        QCOMPARE(ratesDates(folders_), (QStringList{"10.01.2011", "11.01.2011"}));
        QVERIFY(RefDirectories::load(folders_).warnings.isEmpty());
    }

    void sounImportWritesIntoTheUserFolder() {
        // After a successful import, the user folder's file holds only the table's code 7705, and
        // loading reads it ahead of the program folder's 7701. The program folder stays byte for
        // byte as it was.
        writeAll(inFolder(folders_.program, "InspectionNumbers.xml"),
                 xml1251("<Inspections><Inspection Code=\"7701\">ИФНС 1</Inspection>"
                         "</Inspections>"));
        const QMap<QString, QByteArray> program = contents(folders_.program);
        const QString dbf = root_.filePath("soun1.dbf");
        writeAll(dbf, sounTable("7705"));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QCOMPARE(RunImportSoun(dbf, folders_, out, err), 0);
        out.flush();
        const QString target = inFolder(folders_.user, "InspectionNumbers.xml");
        QCOMPARE(outText, target + QStringLiteral(": загружено инспекций: 1\n"));
        QCOMPARE(RefDirectories::load(folders_).inspections->first().code, QStringLiteral("7705"));
        QCOMPARE(contents(folders_.program), program);
    }

    // A user folder that cannot be made fails the import with the folder named,
    // and nothing falls back to the program's folder.
    void unmakeableUserFolderFailsTheImport() {
        // A plain file stands where the user folder's parent should be, so the folder cannot be
        // made. Both imports return 2, and their errors name the user path twice in all.
        writeAll(root_.filePath("file"), "x");
        DataFolders folders = folders_;
        folders.user = root_.filePath("file/Qarv 2011");
        writeAll(inFolder(folders.program, "CurrencyRates.xml"), usdRates("10.01.2011"));
        const QMap<QString, QByteArray> program = contents(folders.program);
        const QString bank = root_.filePath("daily.xml");
        writeAll(bank, bankDay("11.01.2011", "30,3505"));
        const QString dbf = root_.filePath("soun1.dbf");
        writeAll(dbf, sounTable("7705"));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QCOMPARE(RunImportRates({bank}, folders, out, err), 2);
        QCOMPARE(RunImportSoun(dbf, folders, out, err), 2);
        err.flush();
        QCOMPARE(errText.count(folders.user), 2);
        QCOMPARE(contents(folders.program), program);
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, which is enough because nothing here opens a
// window.
QTEST_GUILESS_MAIN(TestDataFolders)
#include "test_data_folders.moc"
