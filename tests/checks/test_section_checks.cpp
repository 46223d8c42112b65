/*
 * Checks that each declaration section's rules give the expected findings when asked for its page
 * and when asked for the whole document. It also checks that deduction findings found by
 * FirstFinding carry their sub-page, field and caption, and what the entry dialogs' checks report
 * on a dialog's contents. Each data row starts from fillValid, applies its Mutate lambda, runs the
 * check and renders every finding as a "position|message" string. The tests compare those strings
 * as ordered lists, so both the order and the wording of findings count.
 */
#include "SampleDeclaration.h"
#include "checks/DocumentCheck.h"
#include "checks/EntryChecks.h"
#include "checks/SectionChecks.h"

#include <QtTest>
#include <functional>

using Mutate = std::function<void(mTDeclaration&)>;
// Registering the std::function alias lets QTest carry a lambda in a data column, so each row can
// describe its own change to a valid declaration.
Q_DECLARE_METATYPE(Mutate)

namespace {

// Data rows store these values as int, and pageAndDocument casts them back to Section before
// calling run.
enum Section { Name, Address, Currency, Business, Property };

// A finding at position 4 with a skip offered and no after-fix flag becomes "4|message". "|after
// fix" is appended when askedAfterFix is set, and "|no skip" when skipOffered is false, so an
// expected string without that suffix asserts that a skip is offered.
QStringList lines(const CheckFindings& found) {
    QStringList out;
    for (const CheckFinding& f : found)
        out << QString::number(f.position) + QLatin1Char('|') + f.message +
                   (f.askedAfterFix ? QStringLiteral("|after fix") : QString()) +
                   (f.skipOffered ? QString() : QStringLiteral("|no skip"));
    return out;
}

// Dispatches on section and passes the same CheckFor value to the section's check. For Address in
// Document mode, the OKATO findings are appended after the address findings, so their order in the
// expected lists matters.
QStringList run(Section section, const mTDeclaration& d, CheckFor who) {
    switch (section) {
    case Name:
        return lines(CheckDeclarantName(d, who));
    case Address:
        // The whole document asks the OKATO code last, on its own.
        return lines(CheckDeclarantAddress(d, who)) +
               (who == CheckFor::Document ? lines(CheckResidenceOkato(d)) : QStringList());
    case Currency:
        return lines(CheckCurrencyIncomes(d, who));
    case Business:
        return lines(CheckBusinessActivities(d, who, QLatin1Char(',')));
    case Property:
        return lines(CheckPropertyDeduction(d, who));
    }
    // Reached only when the int from the data row lies outside the enum's values.
    return {};
}

// The four expense parts of 1000 each match the total of 4000, so a new activity passes the total
// check until a caller changes a part or the total.
mTBusinessNew& addActivity(mTDeclaration& d, bool confirmed) {
    mTBusinessNew& b = d.businessActivities.Get(d.businessActivities.Add());
    b.activityKind = QStringLiteral("1");
    b.activityCode = QStringLiteral("01.11");
    b.hasConfirmedExpenses = confirmed;
    b.materialExpenses = b.depreciation = b.labourExpenses = b.otherExpenses = m("1000");
    b.expensesTotal = m("4000");
    return b;
}

// The page expects this same string whatever the taxpayer kind; only the document-wide messages
// differ between the two INN rows.
const QString kNoInn = QStringLiteral("4|Не указан ИНН");
// The "|after fix" suffix means the expected finding has askedAfterFix set.
const QString kMixed = QStringLiteral(
    "Нельзя одновременно пользоваться и подтвержденными расходами и нормативом 20%.|after fix");

} // namespace

// The page's own check and the whole-document check ask one section's rules
// from one place; these are the places where the two are meant to differ.
class TestSectionChecks : public QObject {
    Q_OBJECT
private slots:
    void pageAndDocument_data();
    void pageAndDocument();
    void deductionFindingsOpenTheirSubPage_data();
    void deductionFindingsOpenTheirSubPage();
    void entryDialogs();
};

void TestSectionChecks::pageAndDocument_data() {
    QTest::addColumn<int>("section");
    QTest::addColumn<Mutate>("mutate");
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QStringList>("document");

    // With taxpayerKind 5 the page still reports the missing INN, but the document check reports
    // nothing.
    QTest::newRow("no INN where none is required") << int(Name) << Mutate([](mTDeclaration& d) {
        d.person.inn.clear();
        d.taxpayerKind = 5;
    }) << QStringList{kNoInn} << QStringList{};
    // With taxpayerKind 0 both report position 4, but the document uses its own wording.
    QTest::newRow("no INN of an entrepreneur")
        << int(Name) << Mutate([](mTDeclaration& d) {
               d.person.inn.clear();
               d.taxpayerKind = 0;
           })
        << QStringList{kNoInn}
        << QStringList{QStringLiteral("4|Лицам имеющим доходы от предпринимательской "
                                      "деятельности необходимо ввести ИНН")};
    // Born 29 February 1996, the person turns 14 on a date no earlier than 28 February 2010. An
    // issue date of 27 February 2010 is therefore too early in both modes.
    QTest::newRow("document issued at 13, birthday on 29 February")
        << int(Name) << Mutate([](mTDeclaration& d) {
               d.person.birthDate = ymd(1996, 2, 29);
               d.person.idDocIssueDate = ymd(2010, 2, 27);
           })
        << QStringList{QStringLiteral("7|Дата выдачи документа должна быть больше даты рождения "
                                      "как минимум на 14 лет")}
        << QStringList{QStringLiteral("7|Дата выдачи документа должна быть больше даты рождения "
                                      "как минимум на 14 лет")};
    // Four characters against the eleven asked for; the document's finding comes from
    // CheckResidenceOkato, which run appends only in Document mode.
    QTest::newRow("short OKATO of the residence")
        << int(Address) << Mutate([](mTDeclaration& d) { d.person.okato = QStringLiteral("4528"); })
        << QStringList{QStringLiteral("4|Не введен код ОКАТО (11 символов)")}
        << QStringList{QStringLiteral("4|Не введен код ОКАТО(11 симв.) по месту жительства")};
    // Record 1 lacks its income code; record 2 lacks its currency code and amount. The page lists
    // findings by record, while the document lists them by rule and alone reports the missing
    // amount.
    QTest::newRow("currency: records first on the page, rules first in the document")
        << int(Currency) << Mutate([](mTDeclaration& d) {
               addCurrency(d).incomeCode = 0;
               mTCurrencyIncome& second = addCurrency(d);
               second.currencyCode.clear();
               second.incomeInCurrency = Money();
           })
        << QStringList{QStringLiteral("1|По данному источнику выплаты не указан код дохода"),
                       QStringLiteral("2|По данному источнику выплаты не указан код валюты")}
        << QStringList{QStringLiteral("2|По данному источнику выплаты не указан код валюты"),
                       QStringLiteral("1|По данному источнику выплаты не указан код дохода"),
                       QStringLiteral("2|По данному источнику выплаты не указана сумма дохода")};
    // With income code 1530 the first record gets no finding. The second record keeps its default
    // income code and is reported in both modes.
    QTest::newRow("securities income needs no deduction amount")
        << int(Currency) << Mutate([](mTDeclaration& d) {
               mTCurrencyIncome& c = addCurrency(d);
               c.incomeCode = 1530;
               c.deductionCode = 201;
               addCurrency(d).deductionCode = 201;
           })
        << QStringList{QStringLiteral("2|По данному источнику выплаты не указана сумма вычета")}
        << QStringList{QStringLiteral("2|По данному источнику выплаты не указана сумма вычета")};
    // Activity 1's total of 3000.5 is below 4000 and activity 2's total of 5000 is above it. The
    // page rejects both because it wants equality, while the document reports only activity 1. The
    // document alone flags the three-character code "01." and the parts of 1500 against other
    // expenses of 1000. Activity 3 lacks confirmed expenses while 1 and 2 have them, so both modes
    // report the mix at position 3.
    QTest::newRow("business: the page wants the total equal, the document no less")
        << int(Business) << Mutate([](mTDeclaration& d) {
               mTBusinessNew& first = addActivity(d, true);
               first.expensesTotal = m("3000.5");
               first.activityCode = QStringLiteral("01.");
               first.otherExpenseParts[0] = m("1500");
               addActivity(d, true).expensesTotal = m("5000");
               addActivity(d, false);
           })
        << QStringList{QStringLiteral("1|Общие расходы (3000,5) не совпадают с суммой расходов "
                                      "материальных, на оплату труда, прочих и амортизационных "
                                      "отчислений (4000)"),
                       QStringLiteral("2|Общие расходы (5000) не совпадают с суммой расходов "
                                      "материальных, на оплату труда, прочих и амортизационных "
                                      "отчислений (4000)"),
                       QStringLiteral("3|") + kMixed}
        << QStringList{
               QStringLiteral("1|Длина кода ОКВЭД должна быть не меньше 4 знаков вклячая точку"),
               QStringLiteral("1|Сумма прочих расходов (1000) меньше суммы ее составляющих (1500)"),
               QStringLiteral("1|Общие расходы (3000,5) меньше суммы расходов материальных, на "
                              "оплату труда, прочих и амортизационных отчислений (4000)"),
               QStringLiteral("3|") + kMixed};
    // Use starting in 2009 precedes registration in 2010, which both modes report. Only the
    // document tests 2000000.01 against the 2000000 limit and reports two findings for it.
    QTest::newRow("property: postal index and an empty region on the page, limits in the document")
        << int(Property) << Mutate([](mTDeclaration& d) {
               mTConstructionDeduct& p = d.propertyDeduction;
               p.granted = 1;
               p.objectKind = p.ownershipKind = p.taxpayerSign = 1;
               p.rightRegDate = ymd(2010, 5, 1);
               p.firstUseYear = ymd(2009, 1, 1);
               p.shareNumerator = p.shareDenominator = 1;
               p.prevDeclExpenses = m("2000000.01");
           })
        << QStringList{QStringLiteral("2|Не введен почтовый индекс"),
                       QStringLiteral("12|Не указан код региона"),
                       QStringLiteral("5|Год начала пользования льготой меньше даты регистрации "
                                      "прав собственности")}
        << QStringList{QStringLiteral("5|Год начала пользования льготой меньше даты регистрации "
                                      "прав собственности"),
                       QStringLiteral("8|В предыдущие отчетные годы не могли зачесть более "
                                      "2000000 рублей"),
                       QStringLiteral("6|Перейти с прошлого года может не более 2000000 рублей * "
                                      "долю собственности (за вычетом уже зачтенных сумм)")};
    // With objectKind 0, neither mode reports anything for the property section.
    QTest::newRow("property not granted")
        << int(Property) << Mutate([](mTDeclaration& d) { d.propertyDeduction.objectKind = 0; })
        << QStringList{} << QStringList{};
}

// Both modes run on the same mutated declaration, so any difference between the two lists comes
// from the CheckFor value alone.
void TestSectionChecks::pageAndDocument() {
    QFETCH(int, section);
    QFETCH(Mutate, mutate);
    QFETCH(QStringList, page);
    QFETCH(QStringList, document);
    mTDeclaration d;
    fillValid(d);
    mutate(d);
    QCOMPARE(run(Section(section), d, CheckFor::Page), page);
    QCOMPARE(run(Section(section), d, CheckFor::Document), document);
}

// Each row's expected page is a CheckPage value stored as int, followed by the field position and
// the caption the result should carry.
void TestSectionChecks::deductionFindingsOpenTheirSubPage_data() {
    QTest::addColumn<Mutate>("mutate");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    // A negative charity amount under a granted social deduction is enough to produce a finding on
    // the social sub-page.
    QTest::newRow("social") << Mutate([](mTDeclaration& d) {
        d.socialDeduction.granted = 1;
        d.socialDeduction.charity = m("-5");
    }) << int(CheckPage::kSocial)
                            << 1 << QStringLiteral("Социальные вычеты");
    QTest::newRow("securities losses")
        << Mutate([](mTDeclaration& d) { d.securitiesDeduction.prevSecuritiesLoss = m("-5"); })
        << int(CheckPage::kSecurities) << 1
        << QStringLiteral("Убытки предыдущих налоговых периодов");
    // Position 1 under the standard code is the social finding of the check.
    QTest::newRow("standard") << Mutate([](mTDeclaration& d) {
        d.standardDeduction.granted = 1;
        // Index 2 sets a single month's income negative; the finding is expected at position 2
        // under the standard page.
        d.standardDeduction.monthIncome[2] = m("-5");
    }) << int(CheckPage::kStandard)
                              << 2 << QStringLiteral("Стандартные вычеты");
}

void TestSectionChecks::deductionFindingsOpenTheirSubPage() {
    QFETCH(Mutate, mutate);
    QFETCH(int, page);
    QFETCH(int, position);
    QFETCH(QString, caption);
    mTDeclaration d;
    fillValid(d);
    mutate(d);
    // FirstFinding looks over the whole declaration; fillValid leaves only the mutated field at
    // fault, so the first finding is the one under test.
    const CheckResult r = FirstFinding(d);
    QCOMPARE(r.targetPage, quint16(page));
    QCOMPARE(r.targetField, qint16(position));
    QCOMPARE(r.caption, caption);
}

// The entry dialogs' checks, on what a dialog holds; where the 13 % row and the
// 35 % income differ.
void TestSectionChecks::entryDialogs() {
    // The "|no skip" suffix means this finding is expected with skipOffered false.
    const QString exceeds = QStringLiteral("Сумма вычета превышает сумму дохода|no skip");
    IncomeEntry securities;
    securities.incomeCode = 1530;
    securities.income = m("100");
    // A deduction of 150 against an income of 100: the row check accepts this under income code
    // 1530, but the 35 % check reports it at position 7. After switching to code 1010, the row
    // check reports it at position 4.
    securities.deductionPart = securities.deductionChosen = securities.deductionTyped = true;
    securities.deductionCode = 201;
    securities.deduction = m("150");
    QCOMPARE(lines(CheckIncomeRow(securities)), QStringList{});
    QCOMPARE(lines(CheckThirtyFiveIncome(securities)), QStringList{"7|" + exceeds});
    securities.incomeCode = 1010;
    QCOMPARE(lines(CheckIncomeRow(securities)), QStringList{"4|" + exceeds});

    // This entry has a deduction part and 10 withheld but no income, income code or deduction
    // chosen. Both checks report three findings, with different positions and skip flags.
    IncomeEntry empty;
    empty.deductionPart = true;
    empty.withheld = m("10");
    QCOMPARE(lines(CheckIncomeRow(empty)),
             (QStringList{"1|Не выбран доход", "1|Не указана сумма дохода|no skip",
                          "3|Не выбран вычет"}));
    // The withheld tax is looked at only with a typed deduction.
    QCOMPARE(lines(CheckThirtyFiveIncome(empty)),
             (QStringList{"9|Не выбран доход|no skip", "9|Не указана сумма дохода|no skip",
                          "6|Не выбран вычет"}));
    // The copy keeps the 150 deduction and gains 10 withheld but loses its income. The three
    // findings all land at position 5, and only the missing amount and the excess deduction refuse
    // a skip.
    IncomeEntry noIncome = securities;
    noIncome.income.reset();
    noIncome.withheld = m("10");
    QCOMPARE(lines(CheckThirtyFiveIncome(noIncome)),
             (QStringList{"5|Не указана сумма дохода|no skip", "5|" + exceeds,
                          "5|Удержанная сумма превышает сумму дохода"}));

    // With 100, 100, 200 the finding sits at position 6. Passing nullopt as the first argument
    // moves it to 7, and with empty amounts as well there is no finding.
    const QString below = QStringLiteral("Сумма дивидендов меньше суммы удержанного налога");
    QCOMPARE(lines(CheckDividends(m("100"), m("100"), m("200"))), QStringList{"6|" + below});
    QCOMPARE(lines(CheckDividends(std::nullopt, m("100"), Money())), QStringList{"7|" + below});
    QCOMPARE(lines(CheckDividends(std::nullopt, Money(), Money())), QStringList{});

    // A blank contract number is asked for, and contributions of 20000 below a deduction of 25000
    // are reported. Equal amounts with a number give no findings.
    QCOMPARE(lines(CheckPensionContract(QStringLiteral(" "), m("20000"), m("25000"))),
             (QStringList{"5|Введите номер договора|no skip",
                          "6|Сумма взносов меньше суммы предоставленного вычета|no skip"}));
    QCOMPARE(lines(CheckPensionContract(QStringLiteral("17"), m("20000"), m("20000"))),
             QStringList{});
    // A country code of a single space counts as not chosen and offers no skip.
    QCOMPARE(lines(CheckSourceCountry(QStringLiteral(" "))),
             QStringList{"1|Не выбран код страны|no skip"});
}

// The class is declared in this .cpp file, so the included moc output supplies its Q_OBJECT code.
QTEST_GUILESS_MAIN(TestSectionChecks)
#include "test_section_checks.moc"
