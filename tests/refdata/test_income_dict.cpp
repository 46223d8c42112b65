/*
 * Qt Test suite for the embedded income-code dictionary and the deduction amount rules built on
 * it. initTestCase parses the dictionary once into dict_ and keeps its root in root_, and every
 * slot then reads that root. The slots check the embedded text and counts, exact deduction
 * attributes, income lists filtered by rate and residency, short and full deduction lists, row
 * preselection, and how ApplyDeductRules and DeductionFollowingIncome derive an amount. The
 * deduction helper finds one deduction item through DeductCodeList and PreselectRow and ends the
 * run if the requested code is not listed.
 */
#include "refdata/DeductAmount.h"
#include "refdata/IncomeDict.h"
#include "storage/Cp1251.h"

#include <QtTest>

namespace {

// Collects each item's code in list order; the auto parameter lets it take both income and
// deduction lists.
QStringList codesOf(const auto& items) {
    QStringList codes;
    for (const auto& item : items)
        codes.append(item.code);
    return codes;
}

// Dereferences the parse result directly, so every fixture text passed here must parse as money.
Money rub(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

} // namespace

class TestIncomeDict : public QObject {
    Q_OBJECT

    QDomDocument dict_;
    QDomElement root_;

    // Uses the full list so that codes left out of the short list, such as 405 and 901, can be
    // found. PreselectRow can return a row other than the one asked for, as preselect shows, hence
    // the code check; qFatal ends the whole run, not just one row.
    DeductCodeItem deduction(const QString& income, const QString& code) {
        const auto items = DeductCodeList(root_, income, true);
        const int row = PreselectRow(items, code);
        if (row < 0 || items.at(row).code != code)
            qFatal("no deduction %s for %s", qPrintable(code), qPrintable(income));
        return items.at(row);
    }

private slots:
    void initTestCase() {
        // Runs once before any test slot, so every slot shares this parse.
        dict_ = LoadIncomeDict();
        root_ = dict_.documentElement();
    }

    void embeddedTextIsWindows1251() {
        const QByteArray text = IncomeDictText();
        // The embedded bytes keep their windows-1251 declaration and hold Cyrillic in that
        // encoding, as the encoded search text shows.
        QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
        QVERIFY(text.contains(*Cp1251::encode(u"Иные доходы")));
        QCOMPARE(root_.tagName(), QStringLiteral("IncomeDict"));
        QVERIFY(!root_.hasAttributes());
    }

    void contentCounts() {
        // elementsByTagName searches at any depth, so these count all 76 incomes and all 84
        // deductions.
        QCOMPARE(root_.elementsByTagName(QStringLiteral("Income")).size(), 76);
        QCOMPARE(root_.elementsByTagName(QStringLiteral("Deduction")).size(), 84);
        // Wherever an income has deductions, its last one must be coded 0, which is why 0 closes
        // each non-empty list in deductPicker.
        for (QDomElement in = root_.firstChildElement(); !in.isNull();
             in = in.nextSiblingElement()) {
            const QDomElement last = in.lastChildElement(QStringLiteral("Deduction"));
            if (!last.isNull())
                QCOMPARE(last.attribute(QStringLiteral("Code")), QStringLiteral("0"));
        }
    }

    // Names and blanks are compared byte for byte by the stored rows.
    void deductionAttributes_data() {
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stav");
        QTest::addColumn<QString>("maxSum");
        // 314 and 903 keep a trailing blank in their names while 315 does not, so trimming in
        // either direction would break a row.
        QTest::newRow("314 ends with a blank") << "1550"
                                               << "314"
                                               << "В сумме документально подтвержденных расходов "
                                               << " "
                                               << "0";
        QTest::newRow("903 ends with a blank") << "1510"
                                               << "903"
                                               << "В сумме документально подтвержденных расходов "
                                               << " "
                                               << "0";
        QTest::newRow("315 has no blank") << "1540"
                                          << "315"
                                          << "В сумме документально подтвержденных расходов"
                                          << " "
                                          << "0";
        // The same code 405 carries a different Stav under each income (20, 30, 40, 25 and 30), so
        // the rate belongs to the deduction under its income.
        QTest::newRow("405 at 2201") << "2201"
                                     << "405"
                                     << "В пределах норматива затрат"
                                     << "20"
                                     << "0";
        QTest::newRow("405 at 2202") << "2202"
                                     << "405"
                                     << "В пределах норматива затрат"
                                     << "30"
                                     << "0";
        QTest::newRow("405 at 2203") << "2203"
                                     << "405"
                                     << "В пределах норматива затрат"
                                     << "40"
                                     << "0";
        QTest::newRow("405 at 2206") << "2206"
                                     << "405"
                                     << "В пределах норматива затрат"
                                     << "25"
                                     << "0";
        QTest::newRow("405 at 2209") << "2209"
                                     << "405"
                                     << "В пределах норматива затрат"
                                     << "30"
                                     << "0";
        // The name is pinned exactly as stored, spelling included.
        QTest::newRow("501 misspelt")
            << "2720"
            << "501"
            << "Вычет из стоимости подарка от органицаций и индивидуальных предпринимателей"
            << " "
            << "4000";
        // MaxSum carries the limit, 10000 here, that amountRules later applies to 507.
        QTest::newRow("507") << "2790"
                             << "507"
                             << "Вычет из суммы мат.помощи"
                             << " "
                             << "10000";
    }
    void deductionAttributes() {
        QFETCH(QString, income);
        QFETCH(QString, code);
        // Walks to the income first, then scans only its own children for the deduction code.
        QDomElement e = root_.firstChildElement();
        while (e.attribute(QStringLiteral("Code")) != income)
            e = e.nextSiblingElement();
        e = e.firstChildElement();
        while (!e.isNull() && e.attribute(QStringLiteral("Code")) != code)
            e = e.nextSiblingElement();
        // A null element means the code is not listed under that income.
        QVERIFY(!e.isNull());
        // QTEST compares against the current row's column of that name.
        QTEST(e.attribute(QStringLiteral("Name")), "name");
        QTEST(e.attribute(QStringLiteral("Stav")), "stav");
        QTEST(e.attribute(QStringLiteral("MaxSum")), "maxSum");
    }

    void incomePicker_data() {
        // A rate given as text filters by the item's numeric stav; an empty rate lists every
        // income.
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("nonResident");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("codes"); // empty: not compared
        // 68 of the 76 incomes have the resident rate 13.
        QTest::newRow("resident 13") << "13" << false << 68 << QStringList();
        QTest::newRow("35") << "35" << false << 5
                            << QStringList{"2610", "2620", "2740", "3020", "3022"};
        // The non-resident flag narrows rate 13 to seven codes, in dictionary order.
        QTest::newRow("non-resident 13")
            << "13" << true << 7
            << QStringList{"2000", "2001", "2010", "2012", "2300", "2530", "2791"};
        QTest::newRow("9") << "9" << false << 3 << QStringList{"1010", "1110", "1120"};
        // With no rate the non-resident flag has no effect and all 76 incomes are listed.
        QTest::newRow("unfiltered ignores non-resident") << "" << true << 76 << QStringList();
    }
    void incomePicker() {
        QFETCH(QString, rate);
        QFETCH(bool, nonResident);
        QFETCH(QStringList, codes);
        const auto items = IncomeCodeList(root_, rate, nonResident);
        QTEST(int(items.size()), "count");
        if (!codes.isEmpty())
            QCOMPARE(codesOf(items), codes);
        for (const auto& item : items) {
            // Each listed item's stav, printed as a number, must equal the requested rate.
            if (!rate.isEmpty())
                QCOMPARE(QString::number(item.stav), rate);
        }
    }

    void incomeItemFields() {
        const auto items = IncomeCodeList(root_, QString(), false);
        // The first dictionary entry is 1010, at rate 9, and it has deductions.
        QCOMPARE(items.first().code, QStringLiteral("1010"));
        QCOMPARE(items.first().stav, 9);
        QVERIFY(items.first().hasDeductions);
        // PreselectRow serves as a lookup by code here; 1511 must have saleDate set.
        const auto item1511 = items.at(PreselectRow(items, QStringLiteral("1511")));
        QVERIFY(item1511.saleDate);
        QVERIFY(!items.at(PreselectRow(items, QStringLiteral("2000"))).hasDeductions);
        // The double blank in the name is kept as stored.
        QCOMPARE(items.at(PreselectRow(items, QStringLiteral("2610"))).name,
                 QStringLiteral("Сумма мат. выгоды за пользование заемными  средствами"));
    }

    void deductPicker_data() {
        QTest::addColumn<QString>("income");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QStringList>("codes");
        // The short list drops some codes (404 and 405 for 2201, 901 and 903 for 1510) but keeps
        // 201 and 501, and 0 stays in each.
        QTest::newRow("2201 full") << "2201" << true << QStringList{"404", "405", "0"};
        QTest::newRow("2201 short") << "2201" << false << QStringList{"0"};
        QTest::newRow("1530 short") << "1530" << false << QStringList{"201", "0"};
        QTest::newRow("2720 short") << "2720" << false << QStringList{"501", "0"};
        QTest::newRow("1510 short") << "1510" << false << QStringList{"0"};
        QTest::newRow("1510 full") << "1510" << true << QStringList{"901", "903", "0"};
        // An income without deductions and an unknown income both give an empty list.
        QTest::newRow("no deductions") << "2000" << true << QStringList();
        QTest::newRow("unknown income") << "9999" << true << QStringList();
    }
    void deductPicker() {
        QFETCH(QString, income);
        QFETCH(bool, full);
        QTEST(codesOf(DeductCodeList(root_, income, full)), "codes");
    }

    void preselect() {
        const auto items = DeductCodeList(root_, QStringLiteral("1510"), true);
        // 903 is at row 1 of the list 901, 903, 0.
        QCOMPARE(PreselectRow(items, QStringLiteral("903")), 1);
        // A code that is not in the list falls back to row 0 rather than -1.
        QCOMPARE(PreselectRow(items, QStringLiteral("405")), 0);
        // An empty list gives -1.
        QCOMPARE(PreselectRow(QList<DeductCodeItem>(), QStringLiteral("0")), -1);
    }

    void amountRules_data() {
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("incomeAmount"); // empty: field empty
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("expected"); // empty: field empty
        // Events go into int columns and amountRules casts them back, so DeductEvent needs no
        // metatype for the test data.
        const int chosen = int(DeductEvent::CodeChosen);
        const int changed = int(DeductEvent::IncomeChanged);
        const int typed = int(DeductEvent::AmountTyped);
        // 405 is read-only and set to the income times its norm: 100000 at 25 % gives 25000.
        QTest::newRow("405 norm 25%") << "2206"
                                      << "405" << chosen << "100000"
                                      << "" << true << false << "25000";
        // On an income change a typed value is ignored: 10001.01 at 25 % is 2500.2525, which
        // rounds to 2500.25.
        QTest::newRow("405 half kopeck up") << "2206"
                                            << "405" << changed << "10001.01"
                                            << "25000" << true << false << "2500.25";
        // 2.10 x 25 % is 0.525 exactly; a binary product falls just below the half.
        QTest::newRow("405 exact half kopeck") << "2206"
                                               << "405" << changed << "2.10"
                                               << "" << true << false << "0.53";
        // When the code is chosen with no income, the amount shows 0 rather than staying empty.
        QTest::newRow("405 no income shows 0") << "2206"
                                               << "405" << chosen << ""
                                               << "" << true << false << "0";
        // Clearing the income on a change empties the amount instead.
        QTest::newRow("405 income cleared empties") << "2206"
                                                    << "405" << changed << ""
                                                    << "2500" << true << false << "";
        // 333.33 at 40 % is 133.332, which rounds to 133.33.
        QTest::newRow("405 norm 40%") << "2203"
                                      << "405" << chosen << "333.33"
                                      << "" << true << false << "133.33";
        // 501 is editable and starts equal to the income while the income is below its MaxSum of
        // 4000.
        QTest::newRow("501 follows income") << "2720"
                                            << "501" << chosen << "3000"
                                            << "" << true << true << "3000";
        // An income of 9000 is capped at 4000 and replaces the earlier typed 3000.
        QTest::newRow("501 capped on income change") << "2720"
                                                     << "501" << changed << "9000"
                                                     << "3000" << true << true << "4000";
        // Typed amounts are capped too: 5000 becomes 4000.
        QTest::newRow("501 typed above limit") << "2720"
                                               << "501" << typed << "9000"
                                               << "5000" << true << true << "4000";
        QTest::newRow("501 typed below limit") << "2720"
                                               << "501" << typed << "9000"
                                               << "3500" << true << true << "3500";
        QTest::newRow("501 no income shows 0") << "2720"
                                               << "501" << chosen << ""
                                               << "" << true << true << "0";
        QTest::newRow("507 limit 10000") << "2790"
                                         << "507" << changed << "12000"
                                         << "" << true << true << "10000";
        // 901 is read-only and follows the income up to 1000000.
        QTest::newRow("901 read-only limit") << "1510"
                                             << "901" << chosen << "2500000"
                                             << "" << true << false << "1000000";
        // Below the limit the income passes through, and toString writes 800000.5 with no trailing
        // zero.
        QTest::newRow("901 below limit") << "1510"
                                         << "901" << changed << "800000.5"
                                         << "" << true << false << "800000.5";
        // 903 is editable, and choosing it clears a typed 700.
        QTest::newRow("903 cleared on choice") << "1510"
                                               << "903" << chosen << "2500000"
                                               << "700" << true << true << "";
        // An income change keeps the typed 700 for 903.
        QTest::newRow("903 typed kept on income change") << "1510"
                                                         << "903" << changed << "2500000"
                                                         << "700" << true << true << "700";
        // 904 and 906 cap typed amounts at 1000000 and 250000 even when there is no income.
        QTest::newRow("904 typed capped") << "1511"
                                          << "904" << typed << ""
                                          << "1500000" << true << true << "1000000";
        QTest::newRow("906 typed capped") << "1520"
                                          << "906" << typed << ""
                                          << "300000" << true << true << "250000";
        // 508 keeps any typed amount.
        QTest::newRow("508 has no limit") << "2762"
                                          << "508" << typed << ""
                                          << "50000" << true << true << "50000";
        // Code 0 hides the field and empties it, whatever was typed.
        QTest::newRow("0 hides the amount") << "2720"
                                            << "0" << chosen << "3000"
                                            << "10" << false << true << "";
    }
    void amountRules() {
        QFETCH(QString, income);
        QFETCH(QString, code);
        QFETCH(int, event);
        QFETCH(QString, incomeAmount);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        auto field = [](const QString& text) {
            // An empty text becomes an empty optional, matching an empty field; any other text
            // goes through rub.
            return text.isEmpty() ? std::optional<Money>() : rub(qPrintable(text));
        };
        // The int column is cast back to DeductEvent here.
        const DeductAmountState s = ApplyDeductRules(deduction(income, code), DeductEvent(event),
                                                     field(incomeAmount), field(typed));
        QTEST(s.visible, "visible");
        QTEST(s.editable, "editable");
        // An empty expected text requires that no amount is set at all.
        QCOMPARE(s.amount.has_value(), !expected.isEmpty());
        if (s.amount)
            QCOMPARE(s.amount->toString(), expected);
    }

    // The foreign-income page's rule: the amount follows every change of the
    // income, a typed one included.
    void followingIncome_data() {
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("roubles");
        QTest::addColumn<QString>("expected");
        QTest::newRow("501 follows income") << "2720"
                                            << "501"
                                            << "3000"
                                            << "3000";
        QTest::newRow("501 limited") << "2720"
                                     << "501"
                                     << "9000"
                                     << "4000";
        QTest::newRow("405 norm 20%") << "2201"
                                      << "405"
                                      << "100000"
                                      << "20000";
        // 0.025 at 20 % is exactly 0.005, and the half kopeck rounds up to 0.01.
        QTest::newRow("405 norm half a kopeck up") << "2201"
                                                   << "405"
                                                   << "0.025"
                                                   << "0.01";
        QTest::newRow("901 follows up to its limit") << "1510"
                                                     << "901"
                                                     << "2500000"
                                                     << "1000000";
        // 903 neither follows the income nor has a norm, so the result is 0.
        QTest::newRow("903 neither: 0") << "1510"
                                        << "903"
                                        << "2500000"
                                        << "0";
    }
    void followingIncome() {
        QFETCH(QString, income);
        QFETCH(QString, code);
        QFETCH(QString, roubles);
        QFETCH(QString, expected);
        // DeductionFollowingIncome returns a Money rather than an optional, so toString is called
        // directly.
        QCOMPARE(
            DeductionFollowingIncome(deduction(income, code), rub(qPrintable(roubles))).toString(),
            expected);
    }
};

// Builds main around a QCoreApplication only; the moc include supplies the Q_OBJECT code for the
// class declared in this file.
QTEST_GUILESS_MAIN(TestIncomeDict)
#include "test_income_dict.moc"
