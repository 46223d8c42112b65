/*
 * Writes currency-rate files in the two XML shapes used here, a daily list of quotes and a period
 * list of one currency, and feeds them to ImportRateFiles and RunImportRates. They are merged into
 * a CurrencyRates.xml directory, which is then read back through RefDirectories. The helpers build
 * the XML text from parts, and writeRates encodes it as windows-1251 behind the prolog that
 * declares that encoding. The cases check the counts of added, unchanged and replaced rates, the
 * rescaling of nominals and the sorting of dates. They also check that any failure, cancellation,
 * oversized or special file or full disk leaves the directory byte for byte unchanged.
 */
#include "SmallDisk.h"
#include "TestKit.h"
#include "cli/RefdataCommands.h"
#include "refdata/Directories.h"
#include "refdata/RateImport.h"
#include "storage/Cp1251.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestKit;

namespace {

// A bank file or the rates directory: the body in windows-1251 behind its prolog.
void writeRates(const QString& path, const QString& body) {
    // Cp1251::encode yields an optional-like value that is dereferenced here, so the body must
    // contain only windows-1251 characters or the fixture itself breaks.
    writeAll(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + *Cp1251::encode(body));
}

QString writeBankFile(const QTemporaryDir& dir, const QString& name, const QString& body) {
    const QString path = dir.filePath(name);
    writeRates(path, body);
    return path;
}

// One quote of a daily file. CharCode is always XXX, so currencies can be matched only by NumCode
// or by ID. The value keeps the comma decimal separator the files use.
QString valute(const char* id, const char* num, int nominal, const char* name, const char* value) {
    return QStringLiteral("<Valute ID=\"%1\"><NumCode>%2</NumCode><CharCode>XXX</CharCode>"
                          "<Nominal>%3</Nominal><Name>%4</Name><Value>%5</Value></Valute>")
        .arg(QString::fromLatin1(id), QString::fromLatin1(num))
        .arg(nominal)
        .arg(QString::fromUtf8(name), QString::fromLatin1(value));
}

// A daily file: one date on the root and any number of quotes inside it.
QString daily(const char* date, const QString& items) {
    return QStringLiteral("<ValCurs Date=\"%1\" name=\"Foreign Currency Market\">%2</ValCurs>")
        .arg(QString::fromLatin1(date), items);
}

// One day of a period file. The Id is always R01235, so every record belongs to the currency the
// bank file calls R01235.
QString record(const char* date, int nominal, const char* value) {
    return QStringLiteral("<Record Date=\"%1\" Id=\"R01235\"><Nominal>%2</Nominal><Value>%3</Value>"
                          "</Record>")
        .arg(QString::fromLatin1(date))
        .arg(nominal)
        .arg(QString::fromLatin1(value));
}

// A period file for R01235. The range attributes are fixed text and do not have to match the
// records inside.
QString period(const QString& records) {
    return QStringLiteral(
               "<ValCurs ID=\"R01235\" DateRange1=\"01.01.2011\" DateRange2=\"31.01.2011\" "
               "name=\"Foreign Currency Market Dynamic\">%1</ValCurs>")
        .arg(records);
}

// Dates in the order the directory stores them, so a comparison checks that the rates were sorted.
QStringList datesOf(const Currency& c) {
    QStringList dates;
    for (const RateEntry& e : c.rates)
        dates.append(e.date);
    return dates;
}

} // namespace

class TestRateImport : public QObject {
    Q_OBJECT

private slots:
    // Starts from USD with two rates and a EUR with none. The daily file adds USD and a new JPY,
    // and the period file brings three USD days, one of which the daily file also gives.
    void mergesDailyAndPeriodFiles() {
        QTemporaryDir dir;
        const QString rates = dir.filePath("CurrencyRates.xml");
        writeRates(rates, "<CurrencyRates Made=\"x\">"
                          "<Currency Code=\"840\" Name=\"Доллар США\" Quantity=\"1\">"
                          "<Rate Date=\"01.01.2011\" Rate=\"30,4769\"/>"
                          "<Rate Date=\"13.01.2011\" Rate=\"30,1\"/></Currency>"
                          "<Currency Code=\"978\" Name=\"Евро\" Quantity=\"1\"/></CurrencyRates>");
        const QString day = writeBankFile(
            dir, "daily.xml",
            daily("11.01.2011", valute("R01235", "840", 1, "Доллар США", "30,3505") +
                                    valute("R01820", "392", 100, "Японских иен", "36,6700")));
        // Out of order, with one day that the daily file already gives.
        const QString dyn = writeBankFile(dir, "dynamic.xml",
                                          period(record("12.01.2011", 1, "30,2000") +
                                                 record("10.01.2011", 1, "30,4000") +
                                                 record("11.01.2011", 1, "30,3505")));
        // The files are merged in one call, so the repeated day is compared against the daily
        // file's quote before anything is written.
        const RateImportResult r = ImportRateFiles({day, dyn}, rates);
        QVERIFY2(r.ok, qPrintable(r.error));
        // 4 = daily USD + daily JPY + two period days for USD; 1 unchanged = the period day equal
        // to the daily quote; 1 new currency = JPY.
        QCOMPARE(r.added, 4);
        QCOMPARE(r.unchanged, 1);
        QCOMPARE(r.replaced, 0);
        QCOMPARE(r.newCurrencies, 1);

        const RefDirectories dirs = RefDirectories::load(dir.path());
        const Currency* usd = dirs.FindCurrency(QStringLiteral("840"));
        QCOMPARE(datesOf(*usd), (QStringList{"01.01.2011", "10.01.2011", "11.01.2011", "12.01.2011",
                                             "13.01.2011"}));
        // raw() holds the rate scaled by 10^4: 30,3505 becomes 303505.
        QCOMPARE(dirs.FindRate("840", QDate(2011, 1, 11))->rateValue()->raw(), qint64(303505));
        QCOMPARE(dirs.FindRate("840", QDate(2011, 1, 13))->rate, QStringLiteral("30,1"));
        const Currency* jpy = dirs.FindCurrency(QStringLiteral("392"));
        QVERIFY(jpy);
        QCOMPARE(jpy->name, QStringLiteral("Японских иен"));
        QCOMPARE(jpy->quantityValue(), 100);
        // The nominal of 100 becomes the new currency's Quantity, and the rate stays per 100:
        // 36,6700 becomes 366700.
        QCOMPARE(jpy->rates.first().rateValue()->raw(), qint64(366700));
        QVERIFY(dirs.FindCurrency(QStringLiteral("978")));
        QVERIFY(readAll(rates).contains("Made=\"x\""));

        // The daily file taught the bank's id, so a period file alone now imports.
        const QString later =
            writeBankFile(dir, "later.xml", period(record("14.01.2011", 1, "30,0")));
        // The period file names only R01235. It resolves to 840 because the earlier import stored
        // that id on the currency, which brings USD to six rates.
        QVERIFY(ImportRateFiles({later}, rates).ok);
        QCOMPARE(RefDirectories::load(dir.path()).FindCurrency("840")->rates.size(), 6);
    }

    void sameDateAnotherRateIsReplaced() {
        QTemporaryDir dir;
        const QString rates = dir.filePath("CurrencyRates.xml");
        // The CbId attribute is how the directory ties a bank id to a currency code.
        writeRates(rates, "<r><Currency Code=\"840\" Name=\"Доллар США\" Quantity=\"1\" "
                          "CbId=\"R01235\"><Rate Date=\"12.01.2011\" Rate=\"1\"/></Currency></r>");
        const QString dyn = writeBankFile(dir, "d.xml", period(record("12.01.2011", 1, "30,2")));
        const RateImportResult r = ImportRateFiles({dyn}, rates);
        QVERIFY(r.ok);
        QCOMPARE(r.replaced, 1);
        // Each replacement is recorded as code, date, old rate -> new rate.
        QCOMPARE(r.notes, QStringList{"840 12.01.2011: 1 -> 30,2"});
        const auto dirs = RefDirectories::load(dir.path());
        QCOMPARE(dirs.FindCurrency("840")->rates.size(), 1);
        QCOMPARE(dirs.FindCurrency("840")->rates.first().rate, QStringLiteral("30,2"));
    }

    void nominalBroughtToQuantity() {
        QTemporaryDir dir;
        const QString rates = dir.filePath("CurrencyRates.xml");
        writeRates(rates, "<r><Currency Code=\"980\" Name=\"Гривна\" Quantity=\"10\"/></r>");
        // The quote is per 1 and the directory's Quantity is 10, so the rate is multiplied by 10:
        // 3,8123 × 10 = 38,1230, written as 38,123 without the trailing zero.
        const QString day = writeBankFile(
            dir, "d.xml", daily("11.01.2011", valute("R01720", "980", 1, "Гривна", "3,8123")));
        QVERIFY(ImportRateFiles({day}, rates).ok);
        QCOMPARE(RefDirectories::load(dir.path()).FindCurrency("980")->rates.first().rate,
                 QStringLiteral("38,123"));
    }

    // Nothing is written when any file or any quote cannot be taken.
    void failures_data() {
        // An empty error only demands some message; a non-empty one must match exactly.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("error");
        // Malformed XML is refused.
        QTest::newRow("not xml") << "<ValCurs><"
                                 << "";
        QTest::newRow("other root") << "<Rates/>"
                                    << "Файл f.xml не является файлом курсов валют Банка России. "
                                       "Выберите XML-файл, сохраненный со страницы официальных "
                                       "курсов.";
        QTest::newRow("no quotes") << "<ValCurs Date=\"11.01.2011\"/>"
                                   << "В файле f.xml нет ни одного курса";
        QTest::newRow("bad value")
            << daily("11.01.2011", valute("R01235", "840", 1, "Доллар США", "abc")) << "";
        QTest::newRow("bad date") << daily("33.01.2011",
                                           valute("R01235", "840", 1, "Доллар США", "30,1"))
                                  << "";
        // An id that no earlier daily file taught, and that no CbId maps, cannot be matched, since
        // the period file carries no currency number.
        QTest::newRow("unknown id")
            << period(record("11.01.2011", 1, "30,1")).replace("R01235", "R09999")
            << "В файле есть курсы валюты, которой еще нет в справочнике (код Банка России "
               "R09999). Сначала загрузите файл курсов на любую дату, в котором есть эта "
               "валюта, затем повторите загрузку.";
        // The nominal is 1000 and the directory's Quantity is 100, so the rate must be divided by
        // 10: 203,1235 becomes 20,31235, one decimal more than the four kept. The import refuses
        // instead of rounding.
        QTest::newRow("digits lost")
            << daily("11.01.2011", valute("R01335", "398", 1000, "Тенге", "203,1235"))
            << "Курс валюты 398 на 11.01.2011 дан за 1000\u00a0ед., а в справочнике — за "
               "100\u00a0ед.; точно пересчитать его нельзя.";
    }
    void failures() {
        QFETCH(QString, body);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString rates = dir.filePath("CurrencyRates.xml");
        // Quantity 100 for 398 is what the "digits lost" case is measured against.
        writeRates(rates, "<r><Currency Code=\"398\" Name=\"Тенге\" Quantity=\"100\"/></r>");
        const QByteArray before = readAll(rates);
        const QString good = writeBankFile(
            dir, "good.xml", daily("11.01.2011", valute("R01235", "840", 1, "Доллар", "30,1")));
        // The valid file comes first, so a failure in the second must also discard what the first
        // brought.
        const QString bad = writeBankFile(dir, "f.xml", body);
        const RateImportResult r = ImportRateFiles({good, bad}, rates);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(r.error, error);
        QCOMPARE(readAll(rates), before);
    }

    void brokenDirectoryIsNotOverwritten() {
        QTemporaryDir dir;
        const QString rates = dir.filePath("CurrencyRates.xml");
        writeRates(rates, "<r><Currency");
        const QByteArray before = readAll(rates);
        const QString day = writeBankFile(
            dir, "d.xml", daily("11.01.2011", valute("R01235", "840", 1, "Доллар", "30,1")));
        // A directory that does not parse is not replaced by a new one built from the bank file.
        QVERIFY(!ImportRateFiles({day}, rates).ok);
        QCOMPARE(readAll(rates), before);
    }

    // Stopped after the first of two files: told once, nothing written.
    void cancelledImportWritesNothing() {
        QTemporaryDir dir;
        const QString rates = dir.filePath("CurrencyRates.xml");
        writeRates(rates, "<CurrencyRates/>");
        const QByteArray before = readAll(rates);
        const QStringList files{
            writeBankFile(dir, "a.xml",
                          daily("11.01.2011", valute("R01235", "840", 1, "Доллар", "30,1"))),
            writeBankFile(dir, "b.xml",
                          daily("12.01.2011", valute("R01235", "840", 1, "Доллар", "30,2")))};
        QList<QPair<int, int>> told;
        // The callback gets files done and the total after each file. Returning false stops the
        // import before the next file.
        const RateImportResult r = ImportRateFiles(files, rates, [&told](int done, int total) {
            told.append({done, total});
            return false;
        });
        // A cancel is not an error: cancelled is set and error stays empty.
        QVERIFY(!r.ok && r.cancelled && r.error.isEmpty());
        QCOMPARE(told, (QList<QPair<int, int>>{{1, 2}}));
        QCOMPARE(readAll(rates), before);
    }

    // A bank's name is taken as a declaration can hold it; a currency number
    // that is not three digits would open a currency no page can find.
    void namesAndNumbers_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("result"); // the name taken, or the refusal
        // CR LF and the space after it become one space.
        QTest::newRow("a name over two lines")
            << valute("R01235", "840", 1, "Доллар\r\n США", "30,1") << "Доллар США";
        // A leading tab is dropped.
        QTest::newRow("a name with a tab")
            << valute("R01235", "840", 1, "\tДоллар", "30,1") << "Доллар";
        // The bank file is UTF-8 here, so it can carry characters that the windows-1251 directory
        // cannot. The refusal names the first one with its code point.
        QTest::newRow("a name windows-1251 lacks, from a UTF-8 file")
            << valute("R01235", "840", 1, "Dóllar Āmerica", "30,1")
            << "f.xml: название валюты (строка 1): в тексте «Dóllar Āmerica» недопустимый символ: "
               "«ó» (U+00F3), его нет в кодировке windows-1251";
        // Both wrong lengths and non-digit characters make the quote invalid; "84O" holds a letter
        // O.
        QTest::newRow("a two-digit number") << valute("R01235", "84", 1, "Доллар", "30,1")
                                            << "f.xml: неверная запись курса (строка 1)";
        QTest::newRow("a number with a letter") << valute("R01235", "84O", 1, "Доллар", "30,1")
                                                << "f.xml: неверная запись курса (строка 1)";
    }
    void namesAndNumbers() {
        QFETCH(QString, item);
        QFETCH(QString, result);
        QTemporaryDir dir;
        const QString rates = dir.filePath("CurrencyRates.xml");
        const QString bank = dir.filePath("f.xml");
        // Unlike writeRates, this writes UTF-8 with a matching prolog, so names are read without
        // windows-1251 limits.
        writeAll(
            bank,
            ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + daily("11.01.2011", item)).toUtf8());
        const RateImportResult r = ImportRateFiles({bank}, rates);
        // A refusal must not create the directory, since none existed before.
        if (result.startsWith(QLatin1String("f.xml"))) {
            QCOMPARE(r.error, result);
            QVERIFY(!QFile::exists(rates));
            return;
        }
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(RefDirectories::load(dir.path()).FindCurrency("840")->name, result);
    }

    // A full disk: the import says so, naming the file and the reason, and the
    // directory stays byte for byte; the command line exits 2.
    void fullDiskLeavesTheDirectory() {
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP("needs root to mount a small file system");
        QTemporaryDir dir;
        const QString rates = disk.filePath("CurrencyRates.xml");
        // Starts from the project's own directory data, copied onto the small disk.
        QVERIFY(QFile::copy(QStringLiteral(QARV_SOURCE_DIR "/data/CurrencyRates.xml"), rates));
        const QByteArray before = readAll(rates);
        QStringList files;
        // 28 daily files of 30 currencies each give 840 new rates, far more than the 8192 bytes
        // left free below can hold.
        for (int day = 1; day <= 28; ++day) {
            QString items;
            for (int c = 0; c < 30; ++c)
                items += valute(qPrintable(QStringLiteral("R%1").arg(c)),
                                qPrintable(QString::number(100 + c)), 1, "Валюта", "30,1");
            files << writeBankFile(
                dir, QStringLiteral("d%1.xml").arg(day),
                daily(qPrintable(QStringLiteral("%1.02.2011").arg(day, 2, 10, QChar(u'0'))),
                      items));
        }
        QVERIFY(disk.fillLeaving(8192));

        const RateImportResult r = ImportRateFiles(files, rates);
        QVERIFY(!r.ok);
        QCOMPARE(r.error,
                 QStringLiteral("Не удалось записать файл %1: на диске нет свободного места")
                     .arg(rates));
        QCOMPARE(readAll(rates), before);
        QCOMPARE(disk.files(), QStringList{"CurrencyRates.xml"});

        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QCOMPARE(RunImportRates(files, disk.path(), out, err), 2);
        err.flush();
        // The command line adds a second line saying the directory is unchanged.
        QCOMPARE(errText.trimmed(), r.error + QStringLiteral("\nСправочник курсов не изменен."));
        QCOMPARE(readAll(rates), before);
    }

    // Special and huge files in place of a bank file or of the directory: each
    // is refused at once with what it is, and nothing is written.
    void specialAndHugeFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asDirectory"); // else as the bank's file
        QTest::addColumn<QString>("reason");
        // Each special kind is tried both as an input file and in place of the directory itself.
        for (const bool asDirectory : {false, true}) {
            const char* role = asDirectory ? "directory" : "bank file";
            const auto row = [&](const char* what, const char* kind, const QString& reason) {
                QTest::newRow(qPrintable(
                    QStringLiteral("%1: %2").arg(QLatin1String(role), QLatin1String(what))))
                    << QString::fromLatin1(kind) << asDirectory << reason;
            };
            row("FIFO", "fifo", QStringLiteral("это не обычный файл"));
            row("link to /dev/zero", "zero", QStringLiteral("это не обычный файл"));
            row("folder", "folder", QStringLiteral("это папка, а не файл"));
            // truncate makes a sparse 65 MB file without writing its bytes, which is just over the
            // 64 MB limit.
            row("sparse file of 65 MB", "huge", QStringLiteral("файл больше 64 МБ"));
            // 40000 nested elements exceed the 16-level limit on the first line, before any deep
            // recursion can happen.
            row("elements nested 40 000 deep", "deep",
                QStringLiteral("элементы вложены глубже 16 уровней (строка 1)"));
        }
    }
    void specialAndHugeFiles() {
        QFETCH(QString, kind);
        QFETCH(bool, asDirectory);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString good = writeBankFile(
            dir, "good.xml", daily("11.01.2011", valute("R01235", "840", 1, "Доллар", "30,1")));
        const QString rates = dir.filePath("CurrencyRates.xml");
        // As the directory, the odd entry takes the place of CurrencyRates.xml; as a bank file, it
        // is read after the valid one.
        const QString odd = asDirectory ? rates : dir.filePath("odd.xml");
        const QByteArray path = QFile::encodeName(odd);
        if (kind == u"fifo") {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else if (kind == u"zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), odd));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkpath(odd));
        } else if (kind == u"huge") {
            writeAll(odd, "<ValCurs>");
            QCOMPARE(::truncate(path.constData(), 65 * 1024 * 1024), 0);
        } else {
            writeAll(odd, QByteArray("<ValCurs>").repeated(40000) +
                              QByteArray("</ValCurs>").repeated(40000));
        }
        // System is included so that FIFOs and the dangling-or-device link show up in the listing,
        // and any left-behind file would change it.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System);
        const RateImportResult r =
            ImportRateFiles(asDirectory ? QStringList{good} : QStringList{good, odd}, rates);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QFileInfo(odd).fileName() + QStringLiteral(": ") + reason);
        // directoryDamaged is set only when the directory itself is the bad entry.
        QCOMPARE(r.directoryDamaged, asDirectory);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System), before);
    }

    void commandLine() {
        QTemporaryDir dir;
        const QString day = writeBankFile(
            dir, "d.xml", daily("11.01.2011", valute("R01235", "840", 1, "Доллар США", "30,3505")));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QCOMPARE(RunImportRates({day}, dir.path(), out, err), 0);
        out.flush();
        QVERIFY(outText.contains(QStringLiteral("добавлено курсов: 1,")));
        // A later day still finds the quote, so lookup does not need a rate on the exact date.
        QVERIFY(RefDirectories::load(dir.path()).FindRate("840", QDate(2011, 2, 1)));

        QCOMPARE(RunImportRates({dir.filePath("none.xml")}, dir.path(), out, err), 2);
        // An empty list of files is a usage error and also exits 2.
        QCOMPARE(RunImportRates({}, dir.path(), out, err), 2);
        err.flush();
        QVERIFY(errText.contains(QStringLiteral("none.xml")));
    }
};

QTEST_GUILESS_MAIN(TestRateImport)
#include "test_rate_import.moc"
