/*
 * Runs the export and xml commands through RunExport and RunXml, capturing their exit codes and
 * streams. initTestCase saves two documents into dir_: full_, built from resident_full.json, and
 * findings_, a new document with no inspection code, which the whole-document check stops. kFixed
 * pins the date and GUID so file names and contents can be compared with the golden copy. Findings
 * give exit code 1 and a tab-separated line. Failures give exit code 2, empty standard output, and
 * the message once on lines of its own.
 */
#include "ExportRun.h"
#include "cli/ExportCommands.h"

#include <QtTest>

// qarv-cli export and xml, driven through their entry functions.
class TestExportCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void exportWritesTheGoldenFile();
    void exportStopsAtTheFirstFinding();
    void noCheckExportsAnyway();
    void xmlPrintsTheDocument();
    void failures_data();
    void failures();

private:
    // The exit code and the text written to each stream by one command.
    struct Run {
        int code = 0;
        QString out, err;
    };
    static Run runExport(const QStringList& args);
    static Run runXml(const QStringList& args);
    // Builds a declaration from a data JSON file through ExportRun::fromData, saves it under dir_
    // with the given name, and returns the saved path.
    QString document(const QString& jsonName, const char* name);

    QTemporaryDir dir_;
    // Path of the document built from resident_full.json.
    QString full_;
    // Path of the document the check stops.
    QString findings_;
};

namespace {

// Appended to most commands so that the date and GUID in the name and body never change. The
// failures row below shows the GUID written into the file name in upper case.
const QStringList kFixed = {QStringLiteral("--date"), QStringLiteral("2012-03-15"),
                            QStringLiteral("--guid"),
                            QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")};

} // namespace

TestExportCommands::Run TestExportCommands::runExport(const QStringList& args) {
    Run r;
    QTextStream out(&r.out), err(&r.err);
    r.code = RunExport(args, out, err);
    return r;
}

TestExportCommands::Run TestExportCommands::runXml(const QStringList& args) {
    Run r;
    QTextStream out(&r.out), err(&r.err);
    r.code = RunXml(args, out, err);
    return r;
}

QString TestExportCommands::document(const QString& jsonName, const char* name) {
    const auto d = ExportRun::fromData(jsonName);
    const QString path = dir_.filePath(QString::fromLatin1(name));
    d->SaveToFile(path);
    return path;
}

void TestExportCommands::initTestCase() {
    QVERIFY(dir_.isValid());
    full_ = document(QStringLiteral("resident_full.json"), "full.dc1");
    QVERIFY(!full_.isEmpty());
    // A declaration the whole-document check stops: no inspection code.
    mTDeclaration d;
    // Only the date is set. The inspection code stays empty, and that is the finding the check
    // reports.
    d.InitAsNewDocument(TDateTime::fromYmd(2012, 3, 1));
    findings_ = dir_.filePath(QStringLiteral("findings.dc1"));
    d.SaveToFile(findings_);
}

void TestExportCommands::exportWritesTheGoldenFile() {
    QTemporaryDir out;
    // On success standard output holds only the file name, followed by a newline.
    const Run r = runExport(QStringList{full_, QStringLiteral("--out"), out.path()} + kFixed);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    // The name joins the prefix, the inspection code twice, the INN, the fixed date in yyyyMMdd
    // form and the GUID.
    const QString name = QStringLiteral("NO_NDFL3_7701_7701_500100732259_20120315_") +
                         ExportRun::kGuidText + QStringLiteral(".xml");
    QCOMPARE(r.out, name + QLatin1Char('\n'));
    // Through the document file and back, the export is the same.
    QCOMPARE(TestKit::readAll(QDir(out.path()).filePath(name)),
             TestKit::readAll(TestKit::dataPath(QStringLiteral("golden/resident_full.xml"))));
}

// A finding stops the export with code 1. The finding is printed as one line of four tab-separated
// fields, the last not empty, and no file is written.
void TestExportCommands::exportStopsAtTheFirstFinding() {
    QTemporaryDir out;
    const Run r = runExport(QStringList{findings_, QStringLiteral("--out"), out.path()} + kFixed);
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QString());
    const QStringList fields = r.out.trimmed().split(QLatin1Char('\t'));
    QCOMPARE(fields.size(), 4);
    QVERIFY(!fields[3].isEmpty());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
}

// --no-check writes the file despite the finding. The empty inspection codes leave consecutive
// underscores, and the missing INN becomes twelve zeros.
void TestExportCommands::noCheckExportsAnyway() {
    QTemporaryDir out;
    const Run r = runExport(
        QStringList{findings_, QStringLiteral("--no-check"), QStringLiteral("--out"), out.path()} +
        kFixed);
    QCOMPARE(r.code, 0);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{r.out.trimmed()});
    QVERIFY(r.out.startsWith(QLatin1String("NO_NDFL3___000000000000_20120315_")));
}

void TestExportCommands::xmlPrintsTheDocument() {
    const Run r = runXml(QStringList{full_} + kFixed);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    // The XML text goes to standard output, and its root's ИдФайл attribute equals the file name
    // without .xml.
    QVERIFY(r.out.startsWith(QLatin1String("<?xml version=\"1.0\"?>")));
    const ReadBack::Parsed parsed = ReadBack::parseText(r.out);
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    QCOMPARE(*parsed.root->attribute(QStringLiteral("ИдФайл")),
             QStringLiteral("NO_NDFL3_7701_7701_500100732259_20120315_") + ExportRun::kGuidText);
    // Without a date and GUID the clock and a fresh GUID are used.
    const Run fresh = runXml(QStringList{full_});
    // Without kFixed the output must contain today's date in dd.MM.yyyy form and must not contain
    // the fixed GUID.
    QCOMPARE(fresh.code, 0);
    QVERIFY(!fresh.out.contains(ExportRun::kGuidText));
    QVERIFY(fresh.out.contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
}

// Each row names the command, its arguments and a text the error stream must contain. "FULL" is a
// placeholder that failures() replaces with full_.
void TestExportCommands::failures_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral("/nonexistent/file.dc1");
    QTest::newRow("export without --out")
        << "export" << QStringList{QStringLiteral("x.dc1")} << "Использование: qarv-cli export";
    QTest::newRow("export without a document")
        << "export" << QStringList{QStringLiteral("--out"), QStringLiteral("/tmp")}
        << "Использование: qarv-cli export";
    QTest::newRow("xml with --out")
        << "xml"
        << QStringList{QStringLiteral("x.dc1"), QStringLiteral("--out"), QStringLiteral("/tmp")}
        << "Использование: qarv-cli xml";
    QTest::newRow("bad date") << "xml"
                              << QStringList{QStringLiteral("x.dc1"), QStringLiteral("--date"),
                                             QStringLiteral("15.03.2012")}
                              << "--date: дата записывается в виде ГГГГ-ММ-ДД";
    QTest::newRow("bad GUID") << "xml"
                              << QStringList{QStringLiteral("x.dc1"), QStringLiteral("--guid"),
                                             QStringLiteral("not-a-guid")}
                              << "--guid: идентификатор GUID записывается в виде";
    QTest::newRow("missing document") << "xml" << QStringList{missing} << "Ошибка чтения файла";
    // The write error names the whole target path. The reason follows on the next line, split by a
    // line break rather than the carriage return the storage message uses.
    QTest::newRow("folder that does not exist")
        << "export"
        << QStringList{QStringLiteral("FULL"), QStringLiteral("--no-check"),
                       QStringLiteral("--out"), QStringLiteral("/nonexistent/folder")} +
               kFixed
        << QStringLiteral("Ошибка записи файла: /nonexistent/folder/NO_NDFL3_7701_7701_"
                          "500100732259_20120315_0F8FAD5B-D9CB-469F-A165-70867728950E.xml\n"
                          "файл или папка не найдены\n");
}

void TestExportCommands::failures() {
    QFETCH(QString, command);
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    args.replaceInStrings(QStringLiteral("FULL"), full_);
    // Any command other than "xml" runs as export.
    const Run r = command == QLatin1String("xml") ? runXml(args) : runExport(args);
    QCOMPARE(r.code, 2);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Said once, on lines of their own.
    QCOMPARE(r.err.count(message), 1);
    // The storage message joins its parts with a carriage return, but the command output must show
    // them on separate lines with no carriage return left.
    QVERIFY(!r.err.contains(QLatin1Char('\r')));
}

QTEST_GUILESS_MAIN(TestExportCommands)
#include "test_export_commands.moc"
