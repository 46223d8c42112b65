/*
 * Exercises BuildDeclarationXml in its folder and text modes, mostly through the ExportRun
 * helpers. Those helpers return a Result that holds the name, the bytes, a parsed tree, the
 * messages, the detail and the folder listing. Declarations built from data files must match
 * golden XML byte for byte, and text mode must match the file's body. Escaped values must read
 * back unchanged. Unusable identifiers and characters outside windows-1251 must be refused with
 * nothing written. Write failures, simulated with FullDiskKit, must report the path and the system
 * reason and leave nothing behind.
 */
#include "ExportRun.h"
#include "FullDiskKit.h"
#include "storage/Cp1251.h"
#include "storage/SafeFile.h"
#include "storage/StreamDef.h"

#include <QtTest>
#include <optional>

// Whole files against golden copies, and the ways an export must fail without
// leaving anything behind.
class TestXmlExport : public QObject {
    Q_OBJECT

private slots:
    void goldenFiles_data();
    void goldenFiles();
    void textModeIsTheSameDocument_data() { goldenFiles_data(); }
    void textModeIsTheSameDocument();
    void escapedValuesReadBackUnchanged_data();
    void escapedValuesReadBackUnchanged();
    void refusedWithNothingWritten_data();
    void refusedWithNothingWritten();
    void textModeRefusesTheSameCharacters();
    void fileThatCannotBeWritten_data();
    void fileThatCannotBeWritten();
    void eachExportHasItsOwnName();
    void commandMessages();
};

using namespace TestKit;
using ExportRun::fromData;

// Each row names a JSON file under the test data folder, and a golden XML of the same name sits
// under golden/.
void TestXmlExport::goldenFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("resident with every sheet") << "resident_full";
    QTest::newRow("non-resident at 13, 15 and 30 percent") << "nonresident";
    QTest::newRow("4-NDFL by a representative organisation") << "ndfl4";
    QTest::newRow("new document, no income") << "new_document";
}

void TestXmlExport::goldenFiles() {
    QFETCH(QString, name);
    const auto d = fromData(name + QStringLiteral(".json"));
    const ExportRun::Result first = ExportRun::toTempFolder(*d);
    // The export must succeed, parse back, report no messages, and leave exactly its own file in
    // the folder.
    QVERIFY2(first.name != XmlExport::kErrorResult, qPrintable(first.detail));
    QVERIFY2(first.parsed.error.isEmpty(), qPrintable(first.parsed.error));
    QVERIFY(first.messages.isEmpty());
    QCOMPARE(first.folder, QStringList{first.name});
    QVERIFY(first.name.endsWith(QLatin1String("_20120315_") + ExportRun::kGuidText +
                                QLatin1String(".xml")));

    const QString golden = QStringLiteral("golden/") + name + QStringLiteral(".xml");
    // When QARV_UPDATE_GOLDEN is set, the golden copy is overwritten with this run's bytes before
    // the comparison, so the comparison then checks only that writing and reading back succeed.
    if (qEnvironmentVariableIsSet("QARV_UPDATE_GOLDEN"))
        writeAll(dataPath(golden), first.bytes);
    const QByteArray expected = readAll(dataPath(golden));
    QVERIFY2(!expected.isEmpty(), qPrintable(golden + QStringLiteral(" is missing")));
    QCOMPARE(first.bytes, expected);

    // A second export of the same declaration gives the same bytes: nothing of
    // the first run is kept.
    const ExportRun::Result second = ExportRun::toTempFolder(*d);
    // A repeated export of the same declaration is compared with the first, so any state kept from
    // the first run would show up as a difference.
    QCOMPARE(second.bytes, first.bytes);
}

void TestXmlExport::textModeIsTheSameDocument() {
    QFETCH(QString, name);
    const auto d = fromData(name + QStringLiteral(".json"));
    QStringList messages;
    QString detail;
    // An empty folder with ReturnText makes the export return the XML as a string instead of
    // writing a file.
    const QString text =
        BuildDeclarationXml(QString(), *d, ReturnText, ExportRun::options(messages, detail));
    QVERIFY2(text != XmlExport::kErrorResult, qPrintable(detail));
    QVERIFY(text.startsWith(QLatin1String("<?xml version=\"1.0\"?>")));
    const ReadBack::Parsed parsed = ReadBack::parseText(text);
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));

    const ExportRun::Result file = ExportRun::toTempFolder(*d);
    // The file is written in windows-1251, so it is decoded before the comparison. Only the part
    // from the root element onward is compared, because the text form starts with a bare XML
    // declaration.
    const QString fileText = Cp1251::decode(file.bytes);
    const QString fileBody = fileText.mid(fileText.indexOf(QStringLiteral("<Файл")));
    const QString textBody = text.mid(text.indexOf(QStringLiteral("<Файл")));
    QCOMPARE(textBody, fileBody);
}

// Each row gives a street as entered and the Улица attribute expected after reading back:
// upper-cased, with markup, tabs, line breaks and windows-1251 signs kept.
void TestXmlExport::escapedValuesReadBackUnchanged_data() {
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("written");
    QTest::newRow("markup characters") << "<ул. \"Мира\" & 'Труда'>"
                                       << "<УЛ. \"МИРА\" & 'ТРУДА'>";
    QTest::newRow("tab and line breaks") << "ул.\tМира\nд.\r5"
                                         << "УЛ.\tМИРА\nД.\r5";
    QTest::newRow("windows-1251 signs") << "№ 5 — «Мир» € ‰"
                                        << "№ 5 — «МИР» € ‰";
}

// Only the inspection code is set besides the street, so the address element must still be present
// in a minimal declaration.
void TestXmlExport::escapedValuesReadBackUnchanged() {
    QFETCH(QString, street);
    QFETCH(QString, written);
    mTDeclaration d;
    d.inspectionCode = QStringLiteral("7701");
    d.person.street = street;
    const ExportRun::Result r = ExportRun::toTempFolder(d);
    QVERIFY2(r.name != XmlExport::kErrorResult, qPrintable(r.detail));
    QVERIFY2(r.parsed.error.isEmpty(), qPrintable(r.parsed.error));
    const XmlElement* address =
        ReadBack::find(*r.parsed.root, QStringLiteral("Документ/СвНП/НПФЛ3/СвАдрРФ/АдрРФ"));
    QVERIFY(address);
    QVERIFY(address->attribute(QStringLiteral("Улица")));
    QCOMPARE(*address->attribute(QStringLiteral("Улица")), written);
}

// Each row gives an inspection code, an INN, a surname, and a text the detail must contain. The
// detail names a refused character by its code point in U+XXXX form.
void TestXmlExport::refusedWithNothingWritten_data() {
    QTest::addColumn<QString>("inspectionCode");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("because");
    QTest::newRow("inspection code climbing out of the folder") << "../../x"
                                                                << ""
                                                                << "Иванов"
                                                                << "inspection code";
    QTest::newRow("inspection code with a slash") << "77/01"
                                                  << ""
                                                  << "Иванов"
                                                  << "inspection code";
    QTest::newRow("INN naming another folder") << "7701"
                                               << "/tmp/evil"
                                               << "Иванов"
                                               << "INN";
    QTest::newRow("INN with a backslash") << "7701"
                                          << "..\\..\\x"
                                          << "Иванов"
                                          << "INN";
    QTest::newRow("blank INN is not digits") << "7701"
                                             << " "
                                             << "Иванов"
                                             << "INN";
    QTest::newRow("character beyond windows-1251") << "7701"
                                                   << ""
                                                   << "Ивaнов 漢"
                                                   << "U+6F22";
    QTest::newRow("character outside the basic plane") << "7701"
                                                       << ""
                                                       << "Иванов 😀"
                                                       << "U+1F600";
    QTest::newRow("control character") << "7701"
                                       << "" << QStringLiteral("Иванов\x01") << "U+0001";
}

// The export goes two levels down, into a/b, so a name that climbs out with ../../ would still
// land inside outer, where the scan below finds it.
void TestXmlExport::refusedWithNothingWritten() {
    QFETCH(QString, inspectionCode);
    QFETCH(QString, inn);
    QFETCH(QString, surname);
    QFETCH(QString, because);
    QTemporaryDir outer;
    const QString inner = outer.filePath(QStringLiteral("a/b"));
    QVERIFY(QDir().mkpath(inner));
    mTDeclaration d;
    d.inspectionCode = inspectionCode;
    d.person.inn = inn;
    d.person.surname = surname;
    const ExportRun::Result r = ExportRun::toFolder(d, inner);
    QCOMPARE(r.name, XmlExport::kErrorResult);
    // The user sees only the generic failure, and the reason is in the detail.
    QCOMPARE(r.messages, QStringList{XmlExport::kExportFailed});
    QVERIFY2(r.detail.contains(because), qPrintable(r.detail));
    QCOMPARE(r.folder, QStringList());
    // Nothing anywhere else under the outer folder either.
    QStringList all;
    // Hidden files and subfolders are scanned too, so a leftover temporary file would also fail
    // the test. Folders themselves are not listed.
    QDirIterator it(outer.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        all << it.next();
    QCOMPARE(all, QStringList());
}

// Text mode refuses the same characters, and its detail names the XML place, ФИОФЛ.Фамилия, rather
// than a model field.
void TestXmlExport::textModeRefusesTheSameCharacters() {
    mTDeclaration d;
    d.person.surname = QStringLiteral("Иванов 漢");
    QStringList messages;
    QString detail;
    QCOMPARE(BuildDeclarationXml(QString(), d, ReturnText, ExportRun::options(messages, detail)),
             XmlExport::kErrorResult);
    QCOMPARE(messages, QStringList{XmlExport::kExportFailed});
    QVERIFY2(detail.contains(QStringLiteral("ФИОФЛ.Фамилия")), qPrintable(detail));
    // The identifier only becomes a file name in the folder mode.
    d.person.surname = QStringLiteral("Иванов");
    // The same inspection code that folder mode refuses passes here, since no file name is made
    // from it.
    d.inspectionCode = QStringLiteral("../x");
    QVERIFY(BuildDeclarationXml(QString(), d, ReturnText, ExportRun::options(messages, detail)) !=
            XmlExport::kErrorResult);
}

// The file cannot be written, for whatever reason: the message names it and
// says why (not "call the developers"), and nothing is left behind.
void TestXmlExport::fileThatCannotBeWritten_data() {
    // Each row gives how the target folder is spoiled and the errno whose system reason must
    // appear in the message.
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<int>("error");
    QTest::newRow("a file where the folder should be") << "file" << ENOTDIR;
    QTest::newRow("a folder that does not exist") << "missing" << ENOENT;
    QTest::newRow("a disk that fills up") << "full" << ENOSPC;
    QTest::newRow("an I/O error on the sync") << "sync" << EIO;
}

// "file" puts a regular file holding "old" where the folder should be, "missing" creates nothing,
// "full" mounts a small disk at the folder and fills it, and "sync" creates the folder and injects
// a fault at the sync step. The optional installs a fault only for the sync row and keeps it alive
// through the export.
void TestXmlExport::fileThatCannotBeWritten() {
    QFETCH(QString, obstacle);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString folder = dir.filePath(obstacle);
    FullDiskKit::SmallDisk disk;
    std::optional<FullDiskKit::Fault> fault;
    if (obstacle == u"file") {
        writeAll(folder, "old");
    } else if (obstacle == u"full") {
        QARV_SMALL_DISK(disk, folder, 64 * 1024);
        disk.fill(0);
    } else if (obstacle == u"sync") {
        QVERIFY(QDir().mkpath(folder));
        fault.emplace(SafeFile::Step::Sync, error);
    }
    const auto d = fromData(QStringLiteral("resident_full.json"));
    // The expected path is built the same way the export names its file, from the fixed date and
    // GUID that ExportRun uses.
    const QString file = folder + QLatin1Char('/') +
                         FileIdentifier(*d, ExportRun::kDate, ExportRun::kGuidText) +
                         QStringLiteral(".xml");
    const ExportRun::Result r = ExportRun::toFolder(*d, folder);
    QCOMPARE(r.name, XmlExport::kErrorResult);
    // The message is the write-file prefix, the full path, a carriage return and the system's text
    // for the error, and it is both the only message and the detail.
    const QString message =
        StorageMessages::kWriteFile + file + QLatin1Char('\r') + SystemReason(error);
    QCOMPARE(r.messages, QStringList{message});
    QCOMPARE(r.detail, message);
    QCOMPARE(ExportResultMessage(r.name), XmlExport::kWriteFailed);
    // Only the full-disk folder still holds its filler, so no partial export is left. A file in
    // place of the folder keeps its old content.
    QCOMPARE(r.folder, obstacle == u"full" ? QStringList{QStringLiteral("filler")} : QStringList());
    if (obstacle == u"file")
        QCOMPARE(readAll(folder), QByteArray("old"));
}

// Without a fixed GUID, two exports of one declaration into one folder get different names. Both
// names carry today's date and an upper-case GUID, and the empty INN becomes twelve zeros.
void TestXmlExport::eachExportHasItsOwnName() {
    mTDeclaration d;
    d.inspectionCode = QStringLiteral("7701");
    QTemporaryDir dir;
    const QString a = BuildDeclarationXml(dir.path(), d, SaveToFolder);
    const QString b = BuildDeclarationXml(dir.path(), d, SaveToFolder);
    QVERIFY(a != XmlExport::kErrorResult && b != XmlExport::kErrorResult);
    QVERIFY(a != b);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    static const QRegularExpression shape(
        QStringLiteral("^NO_NDFL3_7701_7701_000000000000_%1_[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-"
                       "[0-9A-F]{4}-[0-9A-F]{12}\\.xml$")
            .arg(today));
    QVERIFY2(shape.match(a).hasMatch(), qPrintable(a));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// A result name turns into the success text, and the error result turns into the fixed failure
// text.
void TestXmlExport::commandMessages() {
    QCOMPARE(ExportResultMessage(QStringLiteral("NO_NDFL3_1.xml")),
             QStringLiteral("Сформирован файл NO_NDFL3_1.xml"));
    QCOMPARE(ExportResultMessage(XmlExport::kErrorResult),
             QStringLiteral("Ошибка записи. Файл не сформирован."));
}

QTEST_GUILESS_MAIN(TestXmlExport)
#include "test_xml_export.moc"
