/*
 * Checks the document commands of the command-line tool (RunNew, RunJson, RunBuild, RunSave) by
 * calling each entry function directly and capturing its exit code and both output streams. The
 * helper run gathers those results, and writeText prepares input files. Every slot works in one
 * temporary folder, and file names are reused between slots. Commands are chained through files:
 * new then json, and build then save then json then build again, with byte comparisons between the
 * results. A failing input must give exit code 2, a message naming the problem, and no output
 * file.
 */
#include "cli/DocumentCommands.h"
#include "model/DeclClasses.h"
#include "storage/DateTime.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One command's exit code and everything it wrote to its output and error streams.
struct Run {
    int code = 0;
    QString out;
    QString err;
};

// The streams write into r.out and r.err, and a command gets the arguments, then the output
// stream, then the error stream.
Run run(int (*command)(const QStringList&, QTextStream&, QTextStream&), const QStringList& args) {
    Run r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = command(args, out, err);
    // QTextStream buffers what it is given, so without these flushes the strings could be missing
    // their last text.
    out.flush();
    err.flush();
    return r;
}

// QVERIFY failing here returns only from this helper, not from the calling test. The file is
// closed when f goes out of scope, before the caller reads it.
void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class TestDocumentCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Every slot shares dir, so a name used in an earlier slot is overwritten by a later one.
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

private slots:
    // A new document keeps the given date, has income flags 1 and automatic sheet counting on, and
    // has an empty inspection code.
    void newDocumentAsTheNewCommandMakesIt() {
        const Run r = run(RunNew, {path("new.dc1"), QStringLiteral("--date"), "2011-01-01"});
        QCOMPARE(r.code, 0);
        mTDeclaration d;
        d.LoadFromFile(path("new.dc1"));
        QCOMPARE(d.incomeFlags(), quint8(1));
        QCOMPARE(d.autoCountSheets, quint8(1));
        QCOMPARE(TDateTime::toDate(d.signDate), QDate(2011, 1, 1));
        QVERIFY(d.inspectionCode.isEmpty());

        // The json command writes signDate as yyyy-MM-dd and autoCountSheets as a boolean,
        // although the model stores that field as a quint8.
        const Run json = run(RunJson, {path("new.dc1")});
        QCOMPARE(json.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(o.value("signDate").toString(), QStringLiteral("2011-01-01"));
        QCOMPARE(o.value("incomeFlags").toInt(), 1);
        QCOMPARE(o.value("autoCountSheets").toBool(), true);
    }

    // JSON to file, file to file, file to JSON and back to file must all give the same document.
    void buildSaveAndJsonAgree() {
        writeText(path("in.json"), R"({
            "inspectionCode": "7701", "incomeFlags": 3, "signDate": "2012-03-15",
            "person": {"surname": "Иванов", "inn": "500100732259"},
            "thirteenSources": [{"sourceName": "ООО Ромашка", "taxWithheld": "13000",
                "rows": [{"incomeCode": 2000, "amount": "100000.5", "month": 1}]}],
            "currencyIncomes": [{"sourceName": "Acme"}]
        })");
        QCOMPARE(run(RunBuild, {path("in.json"), path("built.dc1")}).code, 0);
        // Loading the built file and saving it again must give identical bytes, so a load followed
        // by a save loses nothing for this document.
        QCOMPARE(run(RunSave, {path("built.dc1"), path("again.dc1")}).code, 0);
        QFile a(path("built.dc1")), b(path("again.dc1"));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());

        const Run json = run(RunJson, {path("again.dc1")});
        const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(o.value("person").toObject().value("surname").toString(),
                 QStringLiteral("Иванов"));
        const QJsonObject payer = o.value("thirteenSources").toArray().at(0).toObject();
        // The payer's total comes from its only row, 100000.5, and the JSON keeps it as a string.
        QCOMPARE(payer.value("totalIncome").toString(), QStringLiteral("100000.5"));
        // Keys not given keep what a new document has.
        QCOMPARE(o.value("autoCountSheets").toBool(), true);

        // The printed JSON builds the same document again.
        writeText(path("out.json"), json.out.toUtf8());
        QCOMPARE(run(RunBuild, {path("out.json"), path("third.dc1")}).code, 0);
        QFile c(path("third.dc1"));
        QVERIFY(c.open(QIODevice::ReadOnly));
        // a was read to its end by the earlier comparison, so it must be rewound before it can be
        // read again.
        a.seek(0);
        QCOMPARE(c.readAll(), a.readAll());
    }

    // Each row gives an input JSON and a text the error stream must contain. Paths use dots for
    // nested objects and [i] for list items.
    void failuresNameTheProblem_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown key")
            << QByteArray(R"({"surname": "x"})") << "surname: неизвестный ключ";
        QTest::newRow("nested unknown key")
            << QByteArray(R"({"person": {"name": "x"}})") << "person.name: неизвестный ключ";
        QTest::newRow("wrong type") << QByteArray(R"({"correctionNumber": "1"})")
                                    << "correctionNumber: ожидается целое число";
        // Amounts must be JSON strings. The number 5 is refused, and the message gives the full
        // path to it.
        QTest::newRow("money as number")
            << QByteArray(R"({"incomeFlags": 1, "thirteenSources": [{"rows": [{"amount": 5}]}]})")
            << "thirteenSources[0].rows[0].amount: ожидается сумма";
        // With incomeFlags 0 the currency section is absent, so a list for it is refused, and the
        // message names the key.
        QTest::newRow("list of a section not present")
            << QByteArray(R"({"incomeFlags": 0, "currencyIncomes": [{}]})") << "currencyIncomes";
        QTest::newRow("text the file cannot hold")
            << QByteArray(R"({"person": {"surname": "日本"}})") << "日本";
        QTest::newRow("not JSON") << QByteArray("{") << "in.json";
    }
    void failuresNameTheProblem() {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        writeText(path("in.json"), json);
        // The earlier output is removed so that the existence check at the end reflects this row
        // only.
        QFile::remove(path("bad.dc1"));
        const Run r = run(RunBuild, {path("in.json"), path("bad.dc1")});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(path("bad.dc1")));
    }

    // A missing file and a junk file each produce exactly the message the user sees. An impossible
    // date and a save with no target also fail with code 2.
    void loadFailuresShowTheUsersMessage() {
        const Run missing = run(RunJson, {path("absent.dc1")});
        QCOMPARE(missing.code, 2);
        QCOMPARE(missing.err.trimmed(),
                 QStringLiteral("Ошибка чтения файла: ") + path("absent.dc1"));
        writeText(path("junk.dc1"), "this is not a declaration file at all, not even close....");
        const Run junk = run(RunSave, {path("junk.dc1"), path("out.dc1")});
        QCOMPARE(junk.code, 2);
        QCOMPARE(junk.err.trimmed(),
                 QStringLiteral("Неправильный формат файла декларации, возможно он поврежден."));
        // There is no 30 February, so the date is refused.
        QCOMPARE(run(RunNew, {path("x.dc1"), QStringLiteral("--date"), "2011-02-30"}).code, 2);
        QCOMPARE(run(RunSave, {path("x.dc1")}).code, 2);
    }

    // Every slot writes into dir, so nothing can run if the temporary folder could not be created.
    void initTestCase() { QVERIFY(dir.isValid()); }
};

QTEST_GUILESS_MAIN(TestDocumentCommands)
#include "test_document_commands.moc"
