/*
 * Builds dBase-style tables of tax inspections in memory, writes them to a temporary folder, and
 * checks what ImportSounDbf and the RunImportSoun command make of them. The helpers lay out the
 * header and the fixed-width records byte by byte, so each case can change one field, the record
 * count, the end mark or the record length. Each test then either reads the written
 * InspectionNumbers.xml back through RefDirectories::load or checks the exact error text. On every
 * failure it also checks that the output file is left as it was and that no other file appears
 * beside it.
 */
#include "SmallDisk.h"
#include "TestKit.h"
#include "cli/RefdataCommands.h"
#include "refdata/Directories.h"
#include "refdata/LoadSoun.h"
#include "storage/Cp1251.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace TestKit;

namespace {

// Every record is 1194 bytes; this must match the record length written into the header, or the
// importer reports an unknown format.
constexpr int kRecord = 1194;
// 32 + 2 × 32 + 1 = 97, so records start right after the 0x0D terminator at byte 96.
constexpr int kHeader = 97; // 32 bytes, two field descriptors, the terminator

// Names are stored in the table as IBM866 (CP866) bytes, so fixtures are encoded with that page
// rather than windows-1251.
QByteArray oem(QStringView text) {
    QStringEncoder encoder("IBM866");
    return encoder.encode(text);
}

// One record's fields as bytes. The second constructor takes the code and name raw, so a case can
// place NULs, control bytes or bytes from another code page in them.
struct Row {
    Row(const char* c, const char* n, char a = '1', const char* f7 = "", const char* f934 = "")
        : code(c), name(oem(QString::fromUtf8(n))), active(a), field7(f7), field934(f934) {}
    Row(const QByteArray& c, const QByteArray& n) : code(c), name(n), active('1') {}
    QByteArray code;
    QByteArray name; // as the table holds it, CP866
    char active;
    QByteArray field7;   // must be blank
    QByteArray field934; // must be blank
};

// Overwrites in place and keeps the record's length. Bytes longer than the field would run into
// the next field.
void put(QByteArray& record, int offset, const QByteArray& bytes) {
    record.replace(offset, bytes.size(), bytes);
}

// Starts from all spaces, so unset fields read as blank. Byte 0 is the dBase deletion flag and
// stays a space, meaning not deleted. The other offsets place the code, field 7, the name, the
// active flag and field 934.
QByteArray makeRecord(const Row& row) {
    QByteArray r(kRecord, ' ');
    put(r, 1, row.code);
    put(r, 7, row.field7);
    put(r, 161, row.name);
    r[411] = row.active;
    put(r, 934, row.field934);
    return r;
}

// count goes into the header on its own, so a case can claim more records than it appends. endMark
// = false drops the trailing 0x1A.
QByteArray makeTable(const QList<Row>& rows, quint32 count, bool endMark = true) {
    QByteArray t(kHeader, '\0');
    // 0x03 is the dBase III version byte.
    t[0] = 0x03;
    // Bytes 4–7 hold the record count little-endian; for example, 7 gives 07 00 00 00.
    for (int i = 0; i < 4; ++i)
        t[4 + i] = char((count >> (8 * i)) & 0xFF);
    // Bytes 8–9 hold the header length and bytes 10–11 the record length, both little-endian: 97
    // is 61 00 and 1194 is AA 04.
    t[8] = char(kHeader & 0xFF);
    t[9] = char(kHeader >> 8);
    t[10] = char(kRecord & 0xFF);
    t[11] = char(kRecord >> 8);
    // The header ends with 0x0D; the bytes between it and byte 32 stay NUL.
    t[kHeader - 1] = 0x0D;
    for (const Row& row : rows)
        t.append(makeRecord(row));
    if (endMark)
        t.append(char(0x1A));
    return t;
}

// Always uses the same file name in dir, so each test gets one table per temporary folder.
QString writeTable(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath("soun1.dbf");
    writeAll(path, bytes);
    return path;
}

// Seven rows, of which three are taken. 7702 has its active flag at '0', 7703 has field 7 filled
// and 7705 has field 934 filled. 7700 is also left out, as the "nothing taken" failure case shows
// when it stands alone.
const QList<Row> kRows{
    {"7700", "Управление ФНС по г.Москве"},
    {"7701", "Инспекция № 1 по г.Москве"},
    {"7702", "Закрытая инспекция", '0'},
    {"7703", "Переименованная", '1', "7704"},
    {"7705", "Ликвидированная", '1', "", "01.01.2010"},
    {"5406", "Инспекция по Новосибирску"},
    {"7799", "Последняя запись таблицы"},
};

} // namespace

class TestLoadSoun : public QObject {
    Q_OBJECT

private slots:
    // The version and date strings passed in must appear verbatim as attributes in the written
    // file.
    void importsTakenRecords() {
        QTemporaryDir dir;
        const QString dbf = writeTable(dir, makeTable(kRows, kRows.size()));
        const QString xml = dir.filePath("InspectionNumbers.xml");
        const SounImportResult r = ImportSounDbf(dbf, xml, QStringLiteral("00"), "09.12.2026");
        QVERIFY2(r.ok, qPrintable(r.error));
        // Three of seven: only 7701, 5406 and 7799 pass.
        QCOMPARE(r.imported, 3);

        const QByteArray bytes = readAll(xml);
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
        QVERIFY(bytes.contains(*Cp1251::encode(u"Инспекция № 1 по г.Москве")));

        const RefDirectories dirs = RefDirectories::load(dir.path());
        QVERIFY(dirs.inspections);
        QCOMPARE(dirs.inspections->size(), 3);
        // The order follows the table, not the codes: 5406 comes after 7701.
        QCOMPARE(dirs.inspections->at(0).code, QStringLiteral("7701"));
        QCOMPARE(dirs.inspections->at(0).name, QStringLiteral("Инспекция № 1 по г.Москве"));
        QCOMPARE(dirs.inspections->at(1).code, QStringLiteral("5406"));
        QCOMPARE(dirs.inspections->at(2).code, QStringLiteral("7799"));

        QVERIFY(bytes.contains("Version=\"00\""));
        QVERIFY(bytes.contains("Date=\"09.12.2026\""));
    }

    // The end of the file counts as the end of the table when it falls exactly on a record
    // boundary, even with no 0x1A and a header count of 5.
    void endsWithoutMarkOrShortOfCount() {
        QTemporaryDir dir;
        const QList<Row> rows{{"7701", "А"}, {"7710", "Б"}};
        // No end mark, and a count beyond the records present: stop at the end.
        const QString dbf = writeTable(dir, makeTable(rows, 5, false));
        const SounImportResult r = ImportSounDbf(dbf, dir.filePath("out.xml"), "00", "d");
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.imported, 2);
    }

    // Every failure leaves the existing file untouched and creates none.
    void failures_data() {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("error"); // %1 stands for the table's path
        // Two whole records and then 500 of the third record's 1194 bytes. A partial record is a
        // read error, unlike the clean stop in endsWithoutMarkOrShortOfCount.
        QByteArray truncated = makeTable(kRows.mid(0, 2), 3, false);
        truncated.append(QByteArray(500, ' '));
        QTest::newRow("short record") << truncated << "Error read file:%1";
        // 20 bytes cannot hold the 32-byte header.
        QTest::newRow("short header") << QByteArray(20, '\0') << "Error read file:%1";
        QByteArray otherLayout = makeTable(kRows, kRows.size());
        // The low byte goes from 0xAA to 100, so the header claims 4 × 256 + 100 = 1124 bytes per
        // record instead of 1194.
        otherLayout[10] = char(100);
        QTest::newRow("other record size") << otherLayout << "Неизвестный формат файла %1";
        QTest::newRow("nothing taken")
            << makeTable({{"7700", "Управление"}}, 1) << "В файле %1 не найдено ни одной инспекции";
    }
    void failures() {
        QFETCH(QByteArray, table);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString dbf = writeTable(dir, table);
        // The output is pre-filled so the case can prove that a failed import does not touch it. A
        // second run against a fresh path proves that none is created.
        const QString existing = dir.filePath("InspectionNumbers.xml");
        const QString fresh = dir.filePath("fresh.xml");
        writeAll(existing, "<Inspections/>");

        const SounImportResult r = ImportSounDbf(dbf, existing, "00", "d");
        QVERIFY(!r.ok);
        QCOMPARE(r.error, error.arg(dbf));
        QCOMPARE(readAll(existing), QByteArray("<Inspections/>"));
        QVERIFY(!ImportSounDbf(dbf, fresh, "00", "d").ok);
        QVERIFY(!QFile::exists(fresh));
        // Only the table and the pre-filled file remain, so no temporary or partial file is left
        // behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    // What is written is what the program loads and a declaration can hold: a
    // NUL padding or a stray control byte leaves the name, anything else that
    // does not fit refuses the whole table.
    void namesAndCodes_data() {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("name"); // the record's bytes, CP866
        QTest::addColumn<QString>("result");  // the name imported, or the refusal (%1 the path)
        // Trailing NULs are cut off rather than kept or turned into spaces.
        QTest::newRow("padded with NULs")
            << QByteArray("7701") << oem(u"ИФНС № 1") + QByteArray(240, '\0') << "ИФНС № 1";
        // The control run between the two parts becomes a single space.
        QTest::newRow("control bytes inside")
            << QByteArray("7702") << oem(u"ИФНС") + "\x01\x02" + oem(u"№ 2") << "ИФНС № 2";
        // CR LF likewise becomes one space, giving a one-line name.
        QTest::newRow("a line break inside")
            << QByteArray("7703") << oem(u"ИФНС\r\n№ 3") << "ИФНС № 3";
        // These two CP866 bytes decode to box-drawing characters that windows-1251 lacks, so the
        // whole table is refused and each character is named with its code point.
        QTest::newRow("box drawing of another code page")
            << QByteArray("7704") << QByteArray("\xC9\xCD") + oem(u"ИФНС")
            << "Таблица СОУН %1, запись 1: в наименовании инспекции «╔═ИФНС» есть символы, "
               "которых нет в кодировке windows-1251: «╔» (U+2554), «═» (U+2550)";
        // A name that is all NULs becomes empty after cutting, which is an error rather than a
        // skipped record.
        QTest::newRow("nothing but NULs") << QByteArray("7705") << QByteArray(250, '\0')
                                          << "Таблица СОУН %1, запись 1: нет наименования "
                                             "инспекции";
        // The code must be exactly four ASCII digits.
        QTest::newRow("a letter in the code")
            << QByteArray("77A1") << oem(u"ИФНС")
            << "Таблица СОУН %1, запись 1: код инспекции «77A1» не из четырех цифр";
        // The NUL in the code is shown escaped as \x00 in the message, so the text stays
        // printable.
        QTest::newRow("a NUL in the code")
            << QByteArray("77\x00"
                          "1",
                          4)
            << oem(u"ИФНС")
            << "Таблица СОУН %1, запись 1: код инспекции «77\\x001» не из четырех цифр";
    }
    void namesAndCodes() {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, name);
        QFETCH(QString, result);
        QTemporaryDir dir;
        const QString dbf = writeTable(dir, makeTable({Row(code, name)}, 1));
        const QString xml = dir.filePath("InspectionNumbers.xml");
        const SounImportResult r = ImportSounDbf(dbf, xml, "00", "01.01.2012");
        // A result without %1 is the expected name; one with %1 is an error template that gets the
        // table's path.
        if (!result.contains(QLatin1String("%1"))) {
            QVERIFY2(r.ok, qPrintable(r.error));
            const RefDirectories dirs = RefDirectories::load(dir.path());
            QVERIFY(dirs.fatalMessage.isEmpty());
            QCOMPARE(dirs.inspections->size(), 1);
            QCOMPARE(dirs.inspections->first().code, QString::fromLatin1(code));
            QCOMPARE(dirs.inspections->first().name, result);
        } else {
            QVERIFY(!r.ok);
            QCOMPARE(r.error, result.arg(dbf));
            QVERIFY(!QFile::exists(xml));
        }
    }

    // A full disk: the import says so, naming the file, and the directory the
    // user had stays byte for byte; the command line exits 2.
    void fullDiskLeavesTheDirectory() {
        // SmallDisk mounts a tiny file system, which needs root; without it the case is skipped
        // rather than failed.
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP("needs root to mount a small file system");
        QTemporaryDir dir;
        QList<Row> many;
        // 200 long names make an output far larger than the 4096 bytes left free below.
        for (int i = 0; i < 200; ++i)
            many.append(Row(QByteArray::number(7701 + i),
                            oem(QStringLiteral("Инспекция ФНС России № %1 по г. Москве").arg(i))));
        const QString dbf = writeTable(dir, makeTable(many, quint32(many.size())));
        const QString xml = disk.filePath(QStringLiteral("InspectionNumbers.xml"));
        const QString small = dir.filePath("small.dbf");
        writeAll(small, makeTable(kRows, kRows.size()));
        QVERIFY(ImportSounDbf(small, xml, "00", "d").ok);
        const QByteArray before = readAll(xml);
        // The small import above first gives a real directory to protect, and filling the disk
        // comes after it.
        QVERIFY(disk.fillLeaving(4096));

        const SounImportResult r = ImportSounDbf(dbf, xml, "00", "d");
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Не удалось записать файл %1: на диске нет свободного "
                                         "места")
                              .arg(xml));
        QCOMPARE(readAll(xml), before);
        // The disk holds only the original file, so the failed write left no temporary file
        // behind.
        QCOMPARE(disk.files(), QStringList{"InspectionNumbers.xml"});

        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        // The command line reports the same message on err and exits 2. The directory is still
        // byte for byte the same afterwards.
        QCOMPARE(RunImportSoun(dbf, disk.path(), out, err), 2);
        err.flush();
        QCOMPARE(errText.trimmed(), r.error);
        QCOMPARE(readAll(xml), before);
    }

    // A FIFO, a folder or a device in place of the table is refused at once,
    // not waited on or read without end.
    void specialFilesAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to /dev/zero") << "zero";
    }
    void specialFilesAreRefused() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString dbf = dir.filePath("soun1.dbf");
        // A FIFO would block an open for reading with no writer, and /dev/zero never reaches end
        // of file. So the importer must check the file type before reading.
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(dbf).constData(), 0600), 0);
        else if (kind == u"folder")
            QVERIFY(QDir().mkpath(dbf));
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dbf));
        // Opening the FIFO must not hang here; the call is expected to return with a refusal.
        const SounImportResult r =
            ImportSounDbf(dbf, dir.filePath("InspectionNumbers.xml"), "00", "d");
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Таблица СОУН %1 не прочитана: %2")
                              .arg(dbf, kind == u"folder" ? QStringLiteral("это папка, а не файл")
                                                          : QStringLiteral("это не обычный файл")));
        QVERIFY(!QFile::exists(dir.filePath("InspectionNumbers.xml")));
    }

    void missingTable() {
        QTemporaryDir dir;
        const SounImportResult r =
            ImportSounDbf(dir.filePath("none.dbf"), dir.filePath("out.xml"), "00", "d");
        QVERIFY(!r.ok);
        QVERIFY(!QFile::exists(dir.filePath("out.xml")));
    }

    void commandLine() {
        QTemporaryDir dir;
        const QString dbf = writeTable(dir, makeTable(kRows, kRows.size()));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        // The spaces around the path are trimmed by RunImportSoun before use.
        QCOMPARE(RunImportSoun("  " + dbf + " ", dir.path(), out, err), 0);
        out.flush();
        QVERIFY(outText.contains(QStringLiteral("загружено инспекций: 3")));
        const RefDirectories dirs = RefDirectories::load(dir.path());
        QCOMPARE(dirs.inspections->size(), 3);
        const QByteArray written = readAll(dir.filePath("InspectionNumbers.xml"));
        // The command line supplies today's date in dd.MM.yyyy form as the directory's date.
        QVERIFY(written.contains(
            ("Date=\"" + QDate::currentDate().toString("dd.MM.yyyy") + "\"").toLatin1()));

        // A missing table exits 2, and the message on err starts with the read-error text.
        QCOMPARE(RunImportSoun(dir.filePath("none.dbf"), dir.path(), out, err), 2);
        err.flush();
        QVERIFY(errText.startsWith(QStringLiteral("Error read file:")));
    }
};

QTEST_GUILESS_MAIN(TestLoadSoun)
#include "test_load_soun.moc"
