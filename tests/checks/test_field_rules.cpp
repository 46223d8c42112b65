// The rules every value keeps, whichever road it took into the declaration: the
// whole-document check finds what the export would refuse or write wrongly, and
// the JSON form refuses it by name.
#include "SampleDeclaration.h"
#include "checks/DocumentCheck.h"
#include "export/DOMXML_unit.h"
#include "model/DeclClasses.h"
#include "model/JsonIO.h"
#include "model/TextRule.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>

using Mutate = std::function<void(mTDeclaration&)>;
// Registering the std::function type lets QTest carry a value of it in a data column, so each row
// of checkFindsTheField_data can hold its own lambda that edits a declaration.
Q_DECLARE_METATYPE(Mutate)

namespace {

// The export as the export command runs it, into a folder: empty when it
// succeeds, else why.
QString exportFailure(const mTDeclaration& d) {
    // The temporary folder is removed when this function returns, so each call exports into a
    // fresh, empty place and leaves nothing behind.
    QTemporaryDir folder;
    QString detail;
    XmlExportOptions options;
    // The date and GUID are fixed so the export's inputs are the same on every run, and whether it
    // fails depends only on the declaration passed in.
    options.today = QDate(2012, 3, 1);
    options.guid = QUuid::fromString(QStringLiteral("{01234567-89ab-cdef-0123-456789abcdef}"));
    // The export reports its reason through this pointer; detail is read only when the result
    // equals the error marker.
    options.failureDetail = &detail;
    const QString result = BuildDeclarationXml(folder.path(), d, SaveToFolder, options);
    // The appended blank makes the return non-empty on every failure, even one whose detail is
    // empty; callers test only emptiness, so an empty reason would otherwise read as success.
    return result == XmlExport::kErrorResult ? detail + QStringLiteral(" ") : QString();
}

// The refusal of a JSON text built onto a new document, or empty when it builds.
QString jsonRefusal(const QByteArray& json) {
    // Each call builds on a new document set up for the same date, so one row's JSON never sees
    // another row's values.
    try {
        mTDeclaration d;
        d.InitAsNewDocument(ymd(2012, 3, 1));
        // Parsing and building are both inside the try, so an EJsonError thrown by either step
        // comes back as the refusal text.
        d.FromJson(JsonIO::ParseObject(json, QStringLiteral("in.json")));
    } catch (const EJsonError& e) {
        // Only EJsonError is caught; any other exception leaves this function and fails the test
        // instead of being read as a refusal.
        return e.message();
    }
    // Reaching here means both steps finished without throwing, which the data rows mark with an
    // empty refusal.
    return QString();
}

} // namespace

// Data-driven Qt tests: each slot ending in _data fills a table of named rows, and the slot of the
// same name without the suffix runs once per row, fetching the columns by name.
class TestFieldRules : public QObject {
    Q_OBJECT

private slots:
    // Rows pair text as it might be pasted with what cleanPasted keeps: ends are trimmed, and in
    // these rows each run of line breaks, tabs or blanks inside becomes one blank.
    void pastedTexts_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a trailing line break") << QStringLiteral("Сидоров\n") << "Сидоров";
        QTest::newRow("blanks and a Windows line break around")
            << QStringLiteral("  Сидоров \r\n") << "Сидоров";
        QTest::newRow("a line break between words becomes one blank")
            << QStringLiteral("Иванов\r\n\r\nИван") << "Иванов Иван";
        // The NUL at the end is trimmed like blank space, while the tab between the digits becomes
        // a blank.
        QTest::newRow("a tab and a NUL inside") << QStringLiteral("12\t34\u0000") << "12 34";
        QTest::newRow("a line break beside a blank leaves one blank")
            << QStringLiteral("Доллар \r\n США") << "Доллар США";
        QTest::newRow("the Unicode line separator") << QStringLiteral("а\u2028б") << "а б";
        // cleanPasted keeps a letter outside windows-1251 so that TextRule::fault can name it
        // afterwards, as the textFaults row with the same letter shows.
        QTest::newRow("characters windows-1251 lacks stay, to be named")
            << QStringLiteral("Ā\n") << "Ā";
        // Text of blanks and controls only cleans to an empty string.
        QTest::newRow("blank only") << QStringLiteral(" \n\t ") << "";
    }
    void pastedTexts() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        // QCOMPARE on QString compares code unit by code unit, so a leftover \r or a doubled blank
        // fails the row.
        QCOMPARE(TextRule::cleanPasted(pasted), kept);
    }

    // Each row gives the exact message TextRule::fault returns, or empty for text that may be
    // kept; the message quotes the text with controls escaped, such as \n or \x7f, and then names
    // the bad character.
    void textFaults_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fault"); // empty: the text may be kept
        QTest::newRow("Cyrillic, digits, № and €") << QStringLiteral("ИФНС № 1, 100 €") << "";
        // A line break is refused here even though cleanPasted would turn it into a blank: fault
        // judges text as stored, not as pasted.
        QTest::newRow("a line break")
            << QStringLiteral("Сидоров\n")
            << "в тексте «Сидоров\\n» недопустимый символ: перевод строки";
        QTest::newRow("DEL") << QStringLiteral("a\u007fb")
                             << "в тексте «a\\x7fb» недопустимый символ: управляющий символ U+007F";
        // For a printable character the encoding lacks, the message gives the character itself,
        // its code point and the encoding's name.
        QTest::newRow("a letter windows-1251 lacks")
            << QStringLiteral("Āb")
            << "в тексте «Āb» недопустимый символ: «Ā» (U+0100), его нет в кодировке "
               "windows-1251";
        // In QString this character is a surrogate pair, yet the message shows it whole with one
        // code point, U+1F600, not as two halves.
        QTest::newRow("a character beyond the first plane is one character")
            << QStringLiteral("x\U0001F600")
            << "в тексте «x\U0001F600» недопустимый символ: «\U0001F600» (U+1F600), его нет в "
               "кодировке windows-1251";
        // Fifty letters and a tab: the quote keeps the first 40 letters and an ellipsis, so the
        // tab past the cut is named only by the words after the colon.
        QTest::newRow("a long text is cut in the message")
            << QString(50, QLatin1Char('a')) + QLatin1Char('\t')
            << "в тексте «" + QString(40, QLatin1Char('a')) + "…» недопустимый символ: табуляция";
    }
    void textFaults() {
        QFETCH(QString, text);
        QFETCH(QString, fault);
        QCOMPARE(TextRule::fault(text), fault);
        // isWritable must agree with fault for every row: true exactly when fault returns an empty
        // string.
        QCOMPARE(TextRule::isWritable(text), fault.isEmpty());
    }

    // Each value breaks one rule in a declaration that otherwise passes: the
    // check names it and leads to its field. Where the export fails on it, the
    // check is what stops the user first.
    void checkFindsTheField_data() {
        // Each row mutates a valid declaration and states where the first finding leads, as a page
        // and a field position, with its message; page and position 0 with an empty message mean
        // the check still passes.
        QTest::addColumn<Mutate>("mutate");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("message"); // empty: the check passes
        // Rows with false hold values the export does not refuse, which the check must still find.
        QTest::addColumn<bool>("exportFails");
        // Keeps each row to one call, with its name, lambda and expectations in column order.
        const auto row = [](const char* name, Mutate mutate, int page, int position,
                            const QString& message, bool exportFails) {
            QTest::newRow(name) << mutate << page << position << message << exportFails;
        };
        using D = mTDeclaration;
        // A line break the export does not refuse, yet the check finds it on page 2 at position 1.
        row(
            "a line break pasted into the surname of an old file",
            [](D& d) { d.person.surname = QStringLiteral("Сидоров\n"); }, 2, 1,
            "Поле «Фамилия»: в тексте «Сидоров\\n» недопустимый символ: перевод строки", false);
        row(
            "a control character in the first name",
            [](D& d) { d.person.firstName = QStringLiteral("Ив\u0001ан"); }, 2, 2,
            "Поле «Имя»: в тексте «Ив\\x01ан» недопустимый символ: управляющий символ U+0001",
            true);
        row(
            "an inspection code with a letter",
            [](D& d) { d.inspectionCode = QStringLiteral("77a1"); }, 1, 1,
            "Поле «Номер инспекции»: код инспекции должен состоять из четырех цифр: «77a1»", true);
        row(
            "a letter windows-1251 lacks in the street",
            [](D& d) { d.person.street = QStringLiteral("Āуст"); }, 3, 9,
            "Поле «Улица»: в тексте «Āуст» недопустимый символ: «Ā» (U+0100), его нет в "
            "кодировке windows-1251",
            true);
        // -5 and 100 lie just outside the range 01 to 99; the check finds both while the export
        // does not fail on either.
        row(
            "a region code below 1", [](D& d) { d.person.regionCode = -5; }, 3, 2,
            "Поле «Регион»: код региона должен быть от 01 до 99: -5", false);
        row(
            "a region code above 99", [](D& d) { d.person.regionCode = 100; }, 3, 2,
            "Поле «Регион»: код региона должен быть от 01 до 99: 100", false);
        row(
            "a control character in a payer's name",
            [](D& d) { d.thirteenSources.Get(0).sourceName = QStringLiteral("ООО\u001b"); }, 4, 1,
            "Источник выплаты № 1, поле «Наименование источника выплаты»: в тексте «ООО\\x1b» "
            "недопустимый символ: управляющий символ U+001B",
            true);
        row(
            "month 13 of an income row",
            [](D& d) {
                // auto deduces a value type, so this is a copy; the change reaches the declaration
                // only through ReplaceRow below.
                auto row = d.thirteenSources.Get(0).GetRow(0);
                row.month = 13;
                d.thirteenSources.Get(0).ReplaceRow(0, row);
            },
            4, 1,
            "Источник выплаты № 1, доход № 1, поле «Месяц получения дохода»: номер месяца "
            "должен быть от 1 до 12: 13",
            false);
        row(
            "a negative deduction in the second payer's row",
            [](D& d) {
                // addSource adds a second payer, and its row with a negative deduction is reported
                // as source № 2 at position 2, payers being counted from 1.
                mTThirteenPercent& s = addSource(d, m("100"), m("13"));
                auto row = s.GetRow(0);
                row.deductionAmount = m("-5");
                s.ReplaceRow(0, row);
            },
            4, 2,
            "Источник выплаты № 2, доход № 1, поле «Сумма вычета (расхода)»: сумма не может "
            "быть отрицательной: -5",
            false);
        // 10.125 has three decimals; the message writes the number with a comma as the decimal
        // mark.
        row(
            "three decimals in a taxable income",
            [](D& d) { d.thirteenSources.Get(0).taxableIncome = m("10.125"); }, 4, 1,
            "Источник выплаты № 1, поле «Облагаемая сумма дохода»: больше двух знаков после "
            "запятой: 10,125",
            false);
        row(
            "four decimals in a property amount, the property deduction claimed",
            [](D& d) {
                // The deduction is marked as claimed and its other fields are filled so that the
                // four-decimal cost is the first finding, reported on page 10 at position 20.
                d.propertyDeduction.granted = 1;
                d.propertyDeduction.objectKind = 1;
                d.propertyDeduction.ownershipKind = 1;
                d.propertyDeduction.taxpayerSign = 1;
                d.propertyDeduction.objectRegionCode = QStringLiteral("77");
                d.propertyDeduction.shareNumerator = d.propertyDeduction.shareDenominator = 1;
                d.propertyDeduction.objectCost = m("100000.0005");
            },
            10, 20,
            "Поле «Стоимость объекта (доли)»: больше двух знаков после запятой: 100000,0005",
            false);
        // The same kind of control character that is a finding elsewhere passes here, because the
        // property deduction is not marked as claimed.
        row(
            "a property's street is not looked at while the deduction is not claimed",
            [](D& d) { d.propertyDeduction.objectStreet = QStringLiteral("\u0002"); }, 0, 0,
            QString(), false);
        row(
            "a pension contract's fund name, social deduction claimed",
            [](D& d) {
                d.socialDeduction.granted = 1;
                // AddPensionContract returns an index and GetPensionContract's result is bound to
                // a reference, so the edits below land on the stored contract.
                mTPens& c =
                    d.socialDeduction.GetPensionContract(d.socialDeduction.AddPensionContract());
                c.contractKind = 1;
                c.contributionPaid = m("1000");
                c.orgName = QStringLiteral("НПФ\u0003");
            },
            CheckPage::kSocial, 1,
            "Пенсионный договор № 1, поле «Наименование организации или фонда»: в тексте "
            "«НПФ\\x03» недопустимый символ: управляющий символ U+0003",
            true);
        // A NaN birth date is reported on page 2 at position 14, and the export fails on it as
        // well.
        row(
            "a birth date no calendar has, from a damaged file",
            [](D& d) { d.person.birthDate = std::nan(""); }, 2, 14,
            "Поле «Дата рождения»: значение nan не является датой", true);
        row(
            "4-NDFL: the OKATO beside the name",
            [](D& d) {
                // With formKind 2 the OKATO field is checked, and its control character is found
                // on page 2 at position 10.
                d.formKind = 2;
                d.person.okato = QStringLiteral("4528655500\u0001");
            },
            2, 10,
            "Поле «ОКАТО»: в тексте «4528655500\\x01» недопустимый символ: управляющий символ "
            "U+0001",
            true);
        row(
            "4-NDFL writes no address: its street is not looked at",
            [](D& d) {
                // Under formKind 2 a control character in the street is no finding; the
                // well-formed OKATO keeps the row otherwise passing.
                d.formKind = 2;
                d.person.okato = QStringLiteral("45286555000");
                d.person.street = QStringLiteral("Тверская\u0001");
            },
            0, 0, QString(), false);
        row(
            "a non-resident's payer of highly qualified specialists",
            [](D& d) {
                // With formKind 1 the non-resident payer list is checked, and its numbering starts
                // again at 1, apart from thirteenSources, which already holds a payer.
                d.formKind = 1;
                mTThirteenPercent& s = d.thirteenNrSources.Get(d.thirteenNrSources.Add());
                s.sourceName = QStringLiteral("Acme\u0001");
            },
            12, 1,
            "Источник выплаты № 1, поле «Наименование источника выплаты»: в тексте "
            "«Acme\\x01» недопустимый символ: управляющий символ U+0001",
            true);
    }
    void checkFindsTheField() {
        QFETCH(Mutate, mutate);
        QFETCH(int, page);
        QFETCH(int, position);
        QFETCH(QString, message);
        QFETCH(bool, exportFails);
        mTDeclaration d;
        fillValid(d);
        // The untouched declaration must pass first, so a finding after mutate can only come from
        // the mutation; if it does not pass, the finding's message is printed.
        QVERIFY2(FirstFinding(d).passed(), qPrintable(FirstFinding(d).message));
        mutate(d);
        const CheckResult r = FirstFinding(d);
        QCOMPARE(r.message, message);
        QCOMPARE(int(r.targetPage), page);
        QCOMPARE(int(r.targetField), position);
        // The export runs on the mutated declaration to confirm which rows it refuses by itself.
        QCOMPARE(!exportFailure(d).isEmpty(), exportFails);
        // Every finding is also in the list the findings panel shows.
        const auto all = AllFindings(d);
        // An empty message means no finding, so the full list must be empty too; a message means
        // the list holds at least one finding.
        QCOMPARE(all.empty(), message.isEmpty());
    }

    // The JSON form takes what a page could have typed and nothing else.
    void jsonRanges_data() {
        // Each refusal starts with the JSON path of the value, such as
        // thirteenSources[0].rows[0].month, followed by the reason.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("refusal"); // empty: it builds
        // One payer whose rows array withRow fills in by a plain text replace of %1.
        const QByteArray payer = R"({"thirteenSources": [{"rows": [%1]}]})";
        const auto withRow = [&payer](const char* row) {
            // replace edits its QByteArray in place, so it works on a copy to keep payer unchanged
            // for the next call.
            return QByteArray(payer).replace("%1", row);
        };
        QTest::newRow("region -5") << QByteArray(R"({"person": {"regionCode": -5}})")
                                   << "person.regionCode: код региона должен быть от 01 до 99: -5";
        QTest::newRow("region 100") << QByteArray(R"({"person": {"regionCode": 100}})")
                                    << "person.regionCode: код региона должен быть от 01 до 99: "
                                       "100";
        // 99 is the upper bound and builds.
        QTest::newRow("region 99") << QByteArray(R"({"person": {"regionCode": 99}})") << "";
        QTest::newRow("month 13") << withRow(R"({"month": 13, "amount": "1"})")
                                  << "thirteenSources[0].rows[0].month: номер месяца должен "
                                     "быть от 1 до 12: 13";
        // A row that omits month is read as month 0 and refused, so a missing month is not taken
        // silently.
        QTest::newRow("month 0, as a row left without one")
            << withRow(R"({"amount": "1"})")
            << "thirteenSources[0].rows[0].month: номер месяца должен быть от 1 до 12: 0";
        QTest::newRow("month 12") << withRow(R"({"month": 12, "amount": "0.01"})") << "";
        // Five decimals are refused, not rounded; 1.23456 is not turned into 1.23, and the message
        // differs from the one for three decimals.
        QTest::newRow("five decimals are not rounded away")
            << withRow(R"({"month": 1, "amount": "1.23456"})")
            << "thirteenSources[0].rows[0].amount: слишком много знаков после запятой: 1.23456";
        // Once the trailing zeros are dropped, 100.2000000 has one decimal, so it builds.
        QTest::newRow("trailing zeros are no decimals")
            << withRow(R"({"month": 1, "amount": "100.2000000"})") << "";
        QTest::newRow("three decimals") << withRow(R"({"month": 1, "amount": "1.234"})")
                                        << "thirteenSources[0].rows[0].amount: больше двух "
                                           "знаков после запятой: 1.234";
        QTest::newRow("a negative amount")
            << withRow(R"({"month": 1, "amount": "-5"})")
            << "thirteenSources[0].rows[0].amount: сумма не может быть отрицательной: -5";
        QTest::newRow("kopecks in a field typed in whole roubles, as older files have them")
            << QByteArray(R"({"thirteenSources": [{"taxWithheld": "13000.5"}]})") << "";
        QTest::newRow("fifteen whole digits, which the export writes in its own form")
            << QByteArray(R"({"expectedIncome": "100000000000000.5"})") << "";
        QTest::newRow("a share above one")
            << QByteArray(R"({"propertyDeduction": {"partValue": "1.5"}})")
            << "propertyDeduction.partValue: значение больше допустимого (1): 1.5";
        // A rate may carry four decimals, unlike the money amounts that stop at two.
        QTest::newRow("a rate keeps its four decimals")
            << QByteArray(R"({"incomeFlags": 3, "currencyIncomes": [{"rateOnIncomeDate": "30.3505",
                "unitsOnIncomeDate": 1}]})")
            << "";
        QTest::newRow("a negative rate")
            << QByteArray(R"({"incomeFlags": 3, "currencyIncomes": [{"rateOnIncomeDate": "-1"}]})")
            << "currencyIncomes[0].rateOnIncomeDate: значение не может быть отрицательным: -1";
        QTest::newRow("inspection code 77a1") << QByteArray(R"({"inspectionCode": "77a1"})")
                                              << "inspectionCode: код инспекции должен состоять "
                                                 "из четырех цифр: «77a1»";
        QTest::newRow("inspection code of five digits")
            << QByteArray(R"({"inspectionCode": "77011"})")
            << "inspectionCode: код инспекции должен состоять из четырех цифр: «77011»";
        // An empty code builds; the four-digit rule is applied only to a code that is given.
        QTest::newRow("no inspection code yet") << QByteArray(R"({"inspectionCode": ""})") << "";
        QTest::newRow("property region 100")
            << QByteArray(R"({"propertyDeduction": {"objectRegionCode": "100"}})")
            << "propertyDeduction.objectRegionCode: код региона должен быть от 01 до 99: «100»";
        // The string 0 for the property region builds while 100 is refused.
        QTest::newRow("property region not chosen")
            << QByteArray(R"({"propertyDeduction": {"objectRegionCode": "0"}})") << "";
        QTest::newRow("a line break in the surname")
            << QByteArray(R"({"person": {"surname": "Сидоров\n"}})")
            << "person.surname: в тексте «Сидоров\\n» недопустимый символ: перевод строки";
        // The field is checked although no page shows it.
        QTest::newRow("a tab in a text nobody shows")
            << QByteArray(R"({"person": {"reservedText1": "a\tb"}})")
            << "person.reservedText1: в тексте «a\\tb» недопустимый символ: табуляция";
        // A repeated key is refused instead of one value overriding the other.
        QTest::newRow("a key given twice")
            << QByteArray(R"({"inspectionCode": "7701", "inspectionCode": "7702"})")
            << "inspectionCode: ключ задан дважды";
        QTest::newRow("a key given twice inside a list's element")
            << QByteArray(R"({"thirteenSources": [{"sourceName": "a"},
                {"sourceName": "b", "sourceName": "c"}]})")
            << "thirteenSources[1].sourceName: ключ задан дважды";
        // The escape spells the same letter, so after unescaping both names are one key and the
        // second is refused.
        QTest::newRow("the same key written two ways")
            << QByteArray(R"({"person": {"surname": "a", "sur\u006eame": "b"}})")
            << "person.surname: ключ задан дважды";
        // The same key in different objects, or in different elements of one list, is no
        // repetition.
        QTest::newRow("the same key in two objects is no repetition")
            << QByteArray(R"({"person": {"surname": "a"}, "thirteenSources": [
                {"sourceName": "x", "rows": [{"month": 1, "amount": "1"}]},
                {"sourceName": "y", "rows": [{"month": 2, "amount": "2"}]}]})")
            << "";
    }
    void jsonRanges() {
        QFETCH(QByteArray, json);
        QFETCH(QString, refusal);
        // The refusal must match word for word, path included.
        QCOMPARE(jsonRefusal(json), refusal);
    }

    // A declaration the check passes goes through its own JSON form unchanged:
    // the rules refuse nothing a page can type.
    void passingDeclarationBuildsFromItsJson() {
        mTDeclaration d;
        fillValid(d);
        // The flags and the currency income below put a four-decimal rate and a four-decimal share
        // into the round trip.
        d.SetIncomeFlags(15);
        mTCurrencyIncome& c = d.currencyIncomes.Get(d.currencyIncomes.Add());
        c.currencyCode = QStringLiteral("840");
        c.incomeCode = 1010;
        c.SetRateOnIncomeDate(m("30.3505"), 1);
        c.SetIncomeInCurrency(m("99.99"));
        d.propertyDeduction.partValue = m("0.3333");
        // The round trip is meaningful only for a declaration the check passes.
        QVERIFY(FirstFinding(d).passed());
        const QByteArray json = QJsonDocument(d.ToJson()).toJson();
        // Building a new document from the written JSON must throw nothing, so every value the
        // check accepts is also accepted when read back.
        QCOMPARE(jsonRefusal(json), QString());
    }
};

// QTEST_GUILESS_MAIN supplies main without a GUI application; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFieldRules)
#include "test_field_rules.moc"
