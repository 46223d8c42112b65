/*
 * Qt Test suite for the reference directories: rate and currency lookup, Russian date and rate
 * parsing, row preselection, loading a folder of windows-1251 XML files, the OKVED chooser's
 * linked level lists and the RefXml writer. Helpers in the unnamed namespace build fixtures:
 * writeFile stores text as windows-1251 bytes, xml1251 puts the matching declaration in front, and
 * withRates makes a RefDirectories holding a single currency. Each slot named X_data feeds rows to
 * slot X, which reads them with QFETCH or QTEST. The shippedData and shippedOkvedPicksEveryCode
 * slots read the real files from the source tree's data folder, so they fail whenever those files
 * change.
 */
#include "TestKit.h"
#include "refdata/Directories.h"
#include "refdata/OkvedChooser.h"
#include "refdata/RefXml.h"
#include "storage/Cp1251.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString& path, const QString& text) {
    // Encodes first so the bytes on disk are windows-1251, the encoding that the declaration from
    // xml1251 announces to the parser.
    TestKit::writeAll(path, *Cp1251::encode(text));
}

QString xml1251(const QString& body) {
    // Without this declaration a parser would take the bytes as UTF-8, the XML default, and
    // misread the Cyrillic text.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n") + body;
}

// Builds directories holding one currency, code 840, whose rate entries keep the given order, so
// findRate can try both ascending and descending lists.
RefDirectories withRates(const QList<QPair<QString, QString>>& entries) {
    RefDirectories dirs;
    // The four fields are code, name, quantity and the rate list, as the later appends to rates
    // and the lookups by code show.
    Currency usd{QStringLiteral("840"), QStringLiteral("Доллар США"), QStringLiteral("1"), {}};
    for (const auto& e : entries)
        usd.rates.append({e.first, e.second});
    dirs.currencies = QList<Currency>{usd};
    return dirs;
}

} // namespace

class TestDirectories : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the entry dates in list order, the date looked up and the stored date text
    // expected back. An entry whose date equals the lookup wins; otherwise the result is the last
    // entry in list order dated before it, and nothing when every entry is later.
    void findRate_data() {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("expected"); // empty: none
        const QStringList up{"10.01.2011", "12.01.2011", "15.01.2011"};
        const QStringList down{"15.01.2011", "12.01.2011", "10.01.2011"};
        QTest::newRow("between entries") << up << "13.01.2011"
                                         << "12.01.2011";
        QTest::newRow("exact date") << up << "12.01.2011"
                                    << "12.01.2011";
        QTest::newRow("before all") << up << "09.01.2011"
                                    << "";
        QTest::newRow("after all") << up << "20.01.2011"
                                   << "15.01.2011";
        // For 15, 12 and 10 January looked up at 20 January every entry is earlier, and the last
        // in list order is 10 January, so list order rather than nearness decides.
        QTest::newRow("descending, after all gives the last") << down << "20.01.2011"
                                                              << "10.01.2011";
        QTest::newRow("descending, between gives the last earlier") << down << "13.01.2011"
                                                                    << "10.01.2011";
        // An exact match is returned even though the later list entries, 12 and 10 January, are
        // also on or before the lookup.
        QTest::newRow("descending, exact date") << down << "15.01.2011"
                                                << "15.01.2011";
        // Dates are compared after parsing, so 05.01.2011 matches 5.1.2011, and the result keeps
        // the stored text.
        QTest::newRow("unpadded date text still exact")
            << QStringList{"1.1.2011", "5.1.2011"} << "05.01.2011"
            << "5.1.2011";
        // xx does not parse, so it is passed over even though it is the last entry.
        QTest::newRow("unreadable date never chosen")
            << QStringList{"10.01.2011", "xx"} << "13.01.2011"
            << "10.01.2011";
    }
    void findRate() {
        QFETCH(QStringList, dates);
        QFETCH(QString, lookup);
        QFETCH(QString, expected);
        QList<QPair<QString, QString>> entries;
        for (int i = 0; i < dates.size(); ++i)
            entries.append({dates.at(i), QString::number(30 + i)});
        const RefDirectories dirs = withRates(entries);
        const auto found = dirs.FindRate(QStringLiteral("840"), ParseRuDate(lookup));
        // An empty expected text means FindRate must return nothing.
        QCOMPARE(found.has_value(), !expected.isEmpty());
        if (found) {
            QCOMPARE(found->date, expected);
            // indexOf works because the expected text is always one of the stored date strings.
            QCOMPARE(found->rate, QString::number(30 + dates.indexOf(expected)));
        }
    }

    void findCurrency() {
        RefDirectories dirs;
        // Before currencies are set, FindCurrency returns nothing rather than failing.
        QVERIFY(!dirs.FindCurrency(QStringLiteral("840")));
        // The duplicate 840 shows that the first matching row wins.
        dirs.currencies = QList<Currency>{
            {"978", "Евро", "1", {}}, {"840", "Доллар США", "1", {}}, {"840", "второй", "1", {}}};
        QVERIFY(!dirs.FindCurrency(QString()));
        QVERIFY(!dirs.FindCurrency(QStringLiteral("036")));
        QCOMPARE(dirs.FindCurrency(QStringLiteral("840"))->name, QStringLiteral("Доллар США"));
        // A currency that is found but has no rate entries yields no rate.
        QVERIFY(!dirs.FindRate(QStringLiteral("840"), QDate(2011, 1, 1)));
    }

    // The dates of rate entries, read by hand for speed, as "d.M.yyyy" reads them.
    void ruDates_data() {
        // Rows expect an invalid QDate for anything but day.month.year with a four-digit year and
        // a one- or two-digit day and month; blanks around the text are trimmed and the date must
        // exist in the calendar.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("padded") << "01.02.2011" << QDate(2011, 2, 1);
        QTest::newRow("unpadded") << "1.2.2011" << QDate(2011, 2, 1);
        QTest::newRow("blanks around") << " 31.12.2011 " << QDate(2011, 12, 31);
        // 31 February fails the calendar check even though its shape is right.
        QTest::newRow("no such day") << "31.02.2011" << QDate();
        QTest::newRow("two-digit year") << "01.02.11" << QDate();
        QTest::newRow("three-digit day") << "001.02.2011" << QDate();
        QTest::newRow("slashes") << "01/02/2011" << QDate();
        QTest::newRow("a trailing point") << "01.02.2011." << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void ruDates() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(ParseRuDate(text), date);
    }

    void rateValue_data() {
        // raw is the value scaled by 10 000: 30,3505 gives 303505 and 36.67 gives 366700, so both
        // a comma and a point serve as the decimal mark.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("raw"); // -1: not a number
        QTest::newRow("comma") << "30,3505" << qint64(303505);
        QTest::newRow("point") << "36.67" << qint64(366700);
        // Five decimals cannot be held at that scale, so the text is rejected instead of rounded.
        QTest::newRow("too many decimals") << "1,23456" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void rateValue() {
        QFETCH(QString, text);
        QFETCH(qint64, raw);
        const auto value = RateEntry{QStringLiteral("01.01.2011"), text}.rateValue();
        QCOMPARE(value ? value->raw() : -1, raw);
    }

    // An empty code picks the row coded 0 when there is one, else row 0; the unknown code 999 also
    // gives row 0; an empty list gives -1.
    void currencyPreselect() {
        QList<Currency> rows{{"036", "A", "1", {}}, {"840", "B", "1", {}}};
        QCOMPARE(CurrencyPreselectRow(rows, QString()), 0);
        QCOMPARE(CurrencyPreselectRow(rows, QStringLiteral("840")), 1);
        QCOMPARE(CurrencyPreselectRow(rows, QStringLiteral("999")), 0);
        rows.append({"0", "zero", "1", {}});
        // The appended row sits at index 2, and an empty code now selects it over row 0.
        QCOMPARE(CurrencyPreselectRow(rows, QString()), 2);
        QCOMPARE(CurrencyPreselectRow({}, QString()), -1);
        // FindCodeRow has no fallback: a code that is not present gives -1.
        QCOMPARE(FindCodeRow({{"7701", "x"}, {"7702", "y"}}, QStringLiteral("7702")), 1);
        QCOMPARE(FindCodeRow({{"7701", "x"}}, QStringLiteral("7799")), -1);
    }

    // Writes the four file names that load looks for, each a windows-1251 document, then checks
    // one value from each directory and a rate lookup through the loaded currencies.
    void loadFolder() {
        QTemporaryDir dir;
        // The second inspection is tagged X and still counts, so the loader takes child elements
        // whatever their tag, in document order.
        writeFile(dir.filePath("InspectionNumbers.xml"),
                  xml1251("<Inspections Version=\"00\" Date=\"01.01.2011\">"
                          "<Inspection Code=\"7701\">ИФНС № 1</Inspection>"
                          "<X Code=\"7702\">вторая</X></Inspections>"));
        // Root and row tag names are arbitrary here as well; the code comes from the Code
        // attribute and the name from the element text.
        writeFile(dir.filePath("Oksm.xml"), xml1251("<a><b Code=\"643\">Россия</b></a>"));
        // OKVED rows carry everything in attributes: GRUP, Kod, Name and OKVED.
        writeFile(dir.filePath("Sp_OKVED2.xml"),
                  xml1251("<r><e GRUP=\"1\" Kod=\"01\" Name=\"Сельское\" OKVED=\"01\"/></r>"));
        writeFile(dir.filePath("CurrencyRates.xml"),
                  xml1251("<r><c Code=\"840\" Name=\"Доллар\" Quantity=\"1\">"
                          "<d Date=\"11.01.2011\" Rate=\"30,3505\"/></c></r>"));
        const RefDirectories dirs = RefDirectories::load(dir.path());
        QVERIFY(dirs.fatalMessage.isEmpty());
        QCOMPARE(dirs.inspections->size(), 2);
        QCOMPARE(dirs.inspections->at(0).name, QStringLiteral("ИФНС № 1"));
        QCOMPARE(dirs.inspections->at(1).code, QStringLiteral("7702"));
        QCOMPARE(dirs.countries->at(0).name, QStringLiteral("Россия"));
        QCOMPARE(dirs.okved->at(0).name, QStringLiteral("Сельское"));
        // The only entry, 11 January, is the last one before 12 January, so it is found.
        const auto rate = dirs.FindRate(QStringLiteral("840"), QDate(2011, 1, 12));
        QVERIFY(rate);
        // 30,3505 scaled by 10 000 is 303505.
        QCOMPARE(rate->rateValue()->raw(), qint64(303505));
        QCOMPARE(dirs.FindCurrency(QStringLiteral("840"))->quantityValue(), 1);
    }

    void missingAndBrokenFiles() {
        QTemporaryDir dir;
        // In an empty folder every directory stays unset and no fatal message is raised, so
        // missing files are tolerated.
        RefDirectories none = RefDirectories::load(dir.path());
        QVERIFY(!none.inspections && !none.countries && !none.okved && !none.currencies);
        QVERIFY(none.fatalMessage.isEmpty());

        // A truncated Oksm.xml without a declaration leaves the countries unset, while the valid
        // currency file beside it still loads and no fatal message appears.
        writeFile(dir.filePath("Oksm.xml"), QStringLiteral("<a><b Code=\"643\">"));
        writeFile(dir.filePath("CurrencyRates.xml"), xml1251("<r/>"));
        RefDirectories brokenCountries = RefDirectories::load(dir.path());
        QVERIFY(!brokenCountries.countries);
        QVERIFY(brokenCountries.currencies);
        QVERIFY(brokenCountries.fatalMessage.isEmpty());

        // A broken inspections file, unlike the broken countries file, sets fatalMessage.
        writeFile(dir.filePath("InspectionNumbers.xml"), QStringLiteral("<Inspections><"));
        const RefDirectories brokenInspections = RefDirectories::load(dir.path());
        // The message is compared whole, with the address from kSupportEmail converted from UTF-16
        // and appended.
        QCOMPARE(brokenInspections.fatalMessage,
                 QStringLiteral("Поменяйте язык и региональные стандарты ОС на русские. Или "
                                "обратитесь на горячую линию программы: ") +
                     QString::fromUtf16(kSupportEmail));
    }

    // The files shipped beside the program.
    void shippedData() {
        // QARV_SOURCE_DIR must expand to a string literal, which the compiler joins with /data.
        const RefDirectories dirs = RefDirectories::load(QStringLiteral(QARV_SOURCE_DIR "/data"));
        QVERIFY(dirs.fatalMessage.isEmpty());
        QVERIFY(dirs.inspections && dirs.countries && dirs.okved && dirs.currencies);
        // Checks that codes are unique (a set of them is as large as the list), of the given
        // length and made of digits only. A failing QCOMPARE inside the lambda returns from the
        // lambda alone, so the slot carries on.
        auto checkCodes = [](const QStringList& codes, int length) {
            QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
            for (const QString& c : codes) {
                QCOMPARE(c.size(), length);
                for (QChar ch : c)
                    QVERIFY2(ch.isDigit(), qPrintable(c));
            }
        };
        QStringList codes;
        for (const auto& r : *dirs.countries) {
            QVERIFY(!r.name.trimmed().isEmpty());
            codes.append(r.code);
        }
        checkCodes(codes, 3);
        QVERIFY(codes.contains(QStringLiteral("643")));
        codes.clear();
        for (const auto& c : *dirs.currencies) {
            QVERIFY(!c.name.trimmed().isEmpty());
            // An empty quantity is allowed; a given one must read as a positive number.
            QVERIFY(c.quantity.isEmpty() || c.quantityValue() > 0);
            codes.append(c.code);
        }
        checkCodes(codes, 3);
        QCOMPARE(dirs.FindCurrency(QStringLiteral("840"))->quantityValue(), 1);
        // A shipped currency with quantity 100 shows that the quantity is read from the file, not
        // assumed to be 1.
        QCOMPARE(dirs.FindCurrency(QStringLiteral("392"))->quantityValue(), 100);
        codes.clear();
        for (const auto& r : *dirs.inspections)
            codes.append(r.code);
        checkCodes(codes, 4);
        for (const auto& e : *dirs.okved) {
            // Every OKVED level number lies between 1 and 6.
            QVERIFY(e.grup.toInt() >= 1 && e.grup.toInt() <= 6);
            QVERIFY(!e.name.isEmpty() && !e.okved.isEmpty());
        }
    }

    // The whole classifier ships: every code is reached through the picker's
    // lists from its class down, and only a class alone fails the length check.
    void shippedOkvedPicksEveryCode() {
        const RefDirectories dirs = RefDirectories::load(QStringLiteral(QARV_SOURCE_DIR "/data"));
        QVERIFY(dirs.okved);
        const QList<OkvedEntry>& all = *dirs.okved;
        // The entry count is pinned at 1842, so any change to the shipped classifier fails here
        // first.
        QCOMPARE(all.size(), 1842);
        QHash<QString, const OkvedEntry*> byKod;
        for (const OkvedEntry& e : all)
            byKod.insert(e.kod, &e);
        // QHash::insert replaces an existing key, so equal sizes prove that no Kod repeats.
        QCOMPARE(byKod.size(), all.size());
        int deepest = 0;
        for (const OkvedEntry& e : all) {
            QCOMPARE(e.okved, e.kod);
            QList<const OkvedEntry*> path{&e};
            // Climbs from the entry to its level-1 ancestor, building the path from the top down.
            while (path.front()->grup != u"1") {
                QString up = path.front()->kod;
                up.chop(1); // one digit up: 01.11.11, 01.11.1, 01.11, 01.1, 01
                // Dropping the last digit can leave a trailing point, as when 01.11.1 becomes
                // 01.11., and that point is removed too.
                if (up.endsWith(u'.'))
                    up.chop(1);
                const OkvedEntry* parent = byKod.value(up);
                QVERIFY2(parent, qPrintable(e.kod));
                // Each parent must sit exactly one level above its child.
                QCOMPARE(parent->grup.toInt(), path.front()->grup.toInt() - 1);
                path.prepend(parent);
            }
            deepest = std::max(deepest, int(path.size()));
            // A fresh chooser for each entry keeps earlier picks from narrowing the lists.
            OkvedChooser chooser(all);
            for (int level = 1; level <= path.size(); ++level) {
                // Index 0 of every level's list is the нет item, so a real name must be found at
                // index 1 or later; indexOf takes the first equal name.
                const int index = chooser.items(level).indexOf(path[level - 1]->name);
                QVERIFY2(index > 0, qPrintable(path[level - 1]->kod));
                chooser.pick(level, index);
            }
            // After the whole path is picked, the shown code is the entry's own OKVED code.
            QCOMPARE(chooser.shownCode(), e.okved);
            // Only a path that stops at level 1 still needs the length check.
            QCOMPARE(chooser.needsLengthCheck(), path.size() == 1);
        }
        // The deepest chain has five levels.
        QCOMPARE(deepest, 5);
    }

    // What the imports write comes back as it was: windows-1251 where it can,
    // a reference where it cannot, markup characters escaped, white space kept.
    void xmlRoundTripOutsideWindows1251() {
        // The text mixes letters windows-1251 has, characters it lacks, a character outside the
        // Basic Multilingual Plane, XML markup characters and a tab.
        const QString text = QStringLiteral("Имя ╔═ Ω \U0001F600 & < \"a\"\tb");
        RefXml::Writer w;
        w.begin(u"r");
        w.attribute(u"a", text);
        w.begin(u"e");
        w.text(text);
        w.end();
        // This element is left open; finish closes it and the root, writing it as an empty tag.
        w.begin(u"empty");
        const QByteArray bytes = w.finish();
        // The declaration ends in CR LF, and the root's attribute follows its name on the next
        // line.
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<r a="));
        QVERIFY(bytes.contains(*Cp1251::encode(u"Имя")));
        // A character windows-1251 lacks is written as a decimal character reference.
        QVERIFY(bytes.contains("&#9556;"));
        // Child elements start a new line, indented one space per level.
        QVERIFY(bytes.contains("\n <e>"));
        // The closing lines end in a bare LF.
        QVERIFY(bytes.contains("\n <empty/>\n</r>\n"));
        // parse returns an empty result on failure, so this checks that the bytes are well-formed
        // before reading them back.
        const auto back = RefXml::parse(bytes);
        QVERIFY(back);
        // The attribute must equal the input exactly, so its tab has to survive the normalization
        // XML applies to attribute values.
        QCOMPARE(back->documentElement().attribute(QStringLiteral("a")), text);
        QCOMPARE(back->documentElement().firstChildElement().text(), text);
    }

    // Fields are grup, kod, name and okved in that order; level-1 sections have letter kods, and
    // each lower kod extends its parent's kod.
    void okvedLevels() {
        const QList<OkvedEntry> entries{
            {"1", "A", "Раздел А", "нет кода"},
            {"2", "A01", "Класс 01", "01"},
            {"3", "A01.1", "Подкласс 01.1", "01.1"},
            {"4", "A01.11", "Группа 01.11", "01.11"},
            {"5", "A01.11.1", "Подгруппа 01.11.1", "01.11.1"},
            {"3", "A01.2", "Подкласс 01.2", "01.2"},
            {"2", "A02", "Класс 02", "02"},
            {"3", "A02.1", "Подкласс 02.1", "02.1"},
            {"1", "B", "Раздел B", "нет кода"},
            {"2", "B05", "Класс 05", "05"},
        };
        OkvedChooser chooser(entries);
        // Each list starts with нет; with nothing picked, level 1 lists every section and the
        // shown code is that first item's text.
        QCOMPARE(chooser.items(1), (QStringList{"нет", "Раздел А", "Раздел B"}));
        QCOMPARE(chooser.shownCode(), QStringLiteral("нет"));
        QVERIFY(chooser.needsLengthCheck());

        // Picking Раздел А filters every lower level to kods under A, level 3 included, while
        // level 2 is still unpicked.
        chooser.pick(1, 1);
        QCOMPARE(chooser.items(2), (QStringList{"нет", "Класс 01", "Класс 02"}));
        QCOMPARE(chooser.items(3),
                 (QStringList{"нет", "Подкласс 01.1", "Подкласс 01.2", "Подкласс 02.1"}));

        // Picking Класс 01 narrows levels 3 to 5 to kods under A01; level 6 has no entries and
        // keeps only нет, and the lower choices reset to index 0.
        chooser.pick(2, 1);
        QCOMPARE(chooser.chosenKod(), QStringLiteral("A01"));
        QCOMPARE(chooser.shownCode(), QStringLiteral("01"));
        // A two-character code such as 01 still needs the length check; 01.11 below does not.
        QVERIFY(chooser.needsLengthCheck());
        QCOMPARE(chooser.items(3), (QStringList{"нет", "Подкласс 01.1", "Подкласс 01.2"}));
        QCOMPARE(chooser.items(4), (QStringList{"нет", "Группа 01.11"}));
        QCOMPARE(chooser.items(5), (QStringList{"нет", "Подгруппа 01.11.1"}));
        QCOMPARE(chooser.items(6), QStringList{"нет"});
        for (int level = 3; level <= 6; ++level)
            QCOMPARE(chooser.currentIndex(level), 0);

        // Picking at level 4 while level 3 stays at нет is accepted, and the code jumps to 01.11.
        chooser.pick(4, 1);
        QCOMPARE(chooser.shownCode(), QStringLiteral("01.11"));
        QVERIFY(!chooser.needsLengthCheck());
        QCOMPARE(chooser.items(3).size(), 3); // lists above stay as they were

        // Returning level 2 to its нет item cuts levels 3 to 6 back to нет alone, yet the chosen
        // kod and the shown code stay those of the level-4 pick.
        chooser.pick(2, 0);
        QCOMPARE(chooser.chosenKod(), QStringLiteral("A01.11"));
        QCOMPARE(chooser.shownCode(), QStringLiteral("01.11"));
        for (int level = 3; level <= 6; ++level)
            QCOMPARE(chooser.items(level), QStringList{"нет"});
    }
};

// Builds main around a QCoreApplication, so no GUI is needed; the moc include that follows
// supplies the Q_OBJECT code for a class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDirectories)
#include "test_directories.moc"
