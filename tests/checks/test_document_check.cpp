/*
 * Tests CheckWholeDocument one group at a time. Each row takes fillValid's declaration, applies
 * one change and answers the messages with a script for ScriptedAsker: "F" fixes, "C" cancels, "A"
 * skips. The row names every message asked, the page caption of the last one, and the page and
 * field the result points at. A last answer of "C" or "A" leaves the field at −1. findings also
 * compares the declaration's JSON before and after, so a check that altered the declaration would
 * fail.
 */
#include "SampleDeclaration.h"
#include "ScriptedAsker.h"
#include "checks/DocumentCheck.h"
#include "model/DeclClasses.h"
#include "storage/DateTime.h"

#include <QtTest>
#include <functional>
#include <limits>

using Mutate = std::function<void(mTDeclaration&)>;
Q_DECLARE_METATYPE(Mutate)

namespace {

// The confirmed expenses add up: material 300, depreciation 100, labour 400 and other 200 make the
// total of 1 000. The 200 for labour contracts stays under labour's 400.
mTBusinessNew& addActivity(mTDeclaration& d) {
    mTBusinessNew& b = d.businessActivities.Get(d.businessActivities.Add());
    b.activityKind = QStringLiteral("1");
    b.activityCode = QStringLiteral("01.11");
    b.hasConfirmedExpenses = 1;
    b.expensesTotal = m("1000");
    b.materialExpenses = m("300");
    b.depreciation = m("100");
    b.labourExpenses = m("400");
    b.labourContractExpenses = m("200");
    b.otherExpenses = m("200");
    return b;
}

// Amount n of a private-practice activity, counted from 1.
Money& repetit(mTDeclaration& d, int n) {
    // Needs a private-practice entry at index 0; addRepetit adds it.
    return d.repetitIncomes.Get(0).repetitAmounts[std::size_t(n - 1)];
}

// Amount 2 is the 1 000 total, met by amounts 3, 6, 7 and 9: 300 + 100 + 400 + 200. Amounts 4 and
// 5 add to 200, under amount 3's 300. Amount 8's 200 stays under amount 7's 400. The later rows
// change one of these to break exactly one rule.
void addRepetit(mTDeclaration& d) {
    d.repetitIncomes.Add();
    repetit(d, 2) = m("1000");
    repetit(d, 3) = m("300");
    repetit(d, 4) = m("100");
    repetit(d, 5) = m("100");
    repetit(d, 6) = m("100");
    repetit(d, 7) = m("400");
    repetit(d, 8) = m("200");
    repetit(d, 9) = m("200");
}

// The registration in March 2011 and first use in 2011 fall in the same year. The share of 1/1
// makes the whole object count.
void grantProperty(mTDeclaration& d) {
    mTConstructionDeduct& p = d.propertyDeduction;
    p.granted = 1;
    p.objectKind = 2;
    p.ownershipKind = 1;
    p.taxpayerSign = 1;
    p.objectRegionCode = QStringLiteral("77");
    p.rightRegDate = ymd(2011, 3, 1);
    p.firstUseYear = ymd(2011, 1, 1);
    p.shareNumerator = 1;
    p.shareDenominator = 1;
}

// ORs the extra flags onto the declaration's existing ones, so fillValid's flags stay set.
void setFlags(mTDeclaration& d, quint8 extra) {
    d.SetIncomeFlags(d.incomeFlags() | extra);
}

// Page captions and messages that several rows share, written once so the rows compare the exact
// text.
const QString kConditions = QStringLiteral("Задание условий");
const QString kDeclarant = QStringLiteral("Сведения о декларанте");
const QString kThirteen = QStringLiteral("Доходы, облагаемые ставкой 13%");
const QString kCurrency = QStringLiteral("Доходы в валюте");
const QString kBusiness = QStringLiteral("Доходы от предпринимательской деятельности");
const QString kRepetit = QStringLiteral("Доходы от частной практики");
const QString kProperty = QStringLiteral("Имущественный налоговый вычет");

const QString kNoInspection = QStringLiteral("Не введен номер инспекции");
const QString kNoRepName = QStringLiteral("Не указаны ФИО подписанта-представителя");
const QString kNoRepDoc =
    QStringLiteral("Не указан документ, подтверждающий полномочия представителя");
const QString kNoRepOrg = QStringLiteral("Не указано наименование Юр.лица-представителя");
const QString kBusinessInn = QStringLiteral(
    "Лицам имеющим доходы от предпринимательской деятельности необходимо ввести ИНН");
const QString kFourteen =
    QStringLiteral("Дата выдачи документа должна быть больше даты рождения как минимум на 14 лет");
const QString kTaxAbove =
    QStringLiteral("По данному источнику выплаты общая сумма дохода меньше удержанной суммы");
const QString kNoRows = QStringLiteral("По данному источнику не указаны доходы");
const QString kNoRate = QStringLiteral("По данному источнику выплаты не указан курс валюты");
const QString kNoDeduction = QStringLiteral("По данному источнику выплаты не указана сумма вычета");
const QString kMixedExpenses = QStringLiteral(
    "Нельзя одновременно пользоваться и подтвержденными расходами и нормативом 20%.");
const QString kCarry = QStringLiteral("Перейти с прошлого года может не более 2000000 рублей * "
                                      "долю собственности (за вычетом уже зачтенных сумм)");

} // namespace

class TestDocumentCheck : public QObject {
    Q_OBJECT
private slots:
    void newDeclaration();
    void findings_data();
    void findings();
};

// A fresh declaration stops at the missing inspection code. It points at page 1, field 1, the same
// target as the fixed no-inspection row below.
void TestDocumentCheck::newDeclaration() {
    mTDeclaration d;
    d.InitAsNewDocument(ymd(2012, 1, 10));
    ScriptedAsker asker;
    const CheckResult r = CheckWholeDocument(d, asker);
    QCOMPARE(asker.asked, QStringList{kNoInspection});
    QCOMPARE(asker.titles, QStringList{QStringLiteral("Проверка: Задание условий")});
    QCOMPARE(r.targetPage, quint16(1));
    QCOMPARE(r.targetField, qint16(1));
}

void TestDocumentCheck::findings_data() {
    QTest::addColumn<Mutate>("mutate");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("caption"); // of the last message
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("field");

    // Adds one data row whose columns appear in the order findings fetches them.
    const auto row = [](const char* name, Mutate mutate, const char* script, QStringList asked,
                        const QString& caption, int page, int field) {
        QTest::newRow(name) << mutate << QString::fromLatin1(script) << asked << caption << page
                            << field;
    };
    // A passing row asks nothing, so the caption is empty and the page and field are 0.
    const auto passes = [&row](const char* name, Mutate mutate) {
        row(name, mutate, "", {}, QString(), 0, 0);
    };
    // One message answered "Исправить".
    const auto finds = [&row](const char* name, Mutate mutate, const QString& message,
                              const QString& caption, int page, int field) {
        row(name, mutate, "F", {message}, caption, page, field);
    };

    passes("valid declaration", [](mTDeclaration&) {});

    // Conditions: only "Исправить" ends the group.
    finds(
        "no inspection code", [](mTDeclaration& d) { d.inspectionCode.clear(); }, kNoInspection,
        kConditions, 1, 1);
    // Cancelling the missing inspection code lets the next condition ask. Fixing the missing
    // representative name then points at field 3.
    row(
        "cancelled, the next condition still asks",
        [](mTDeclaration& d) {
            d.inspectionCode.clear();
            d.signerKind = 1;
            d.representativeDocument = QStringLiteral("Доверенность");
        },
        "CF", {kNoInspection, kNoRepName}, kConditions, 1, 3);
    // signerKind 2 brings three representative messages after the inspection code. Cancelling all
    // four leaves page 1 with field −1.
    row(
        "every condition cancelled",
        [](mTDeclaration& d) {
            d.inspectionCode.clear();
            d.signerKind = 2;
        },
        "CCCC", {kNoInspection, kNoRepName, kNoRepDoc, kNoRepOrg}, kConditions, 1, -1);
    // The data is the same as in the row above, but one "F" ends the conditions after the first
    // message.
    row(
        "fix ends the conditions",
        [](mTDeclaration& d) {
            d.inspectionCode.clear();
            d.signerKind = 2;
        },
        "F", {kNoInspection}, kConditions, 1, 1);
    // A name of only blanks counts as missing. The document is given, so its message is skipped,
    // and fixing the organisation points at field 5.
    row(
        "blank representative name, cancelled, then organisation fixed",
        [](mTDeclaration& d) {
            d.signerKind = 2;
            d.representativeName = QStringLiteral("  ");
            d.representativeDocument = QStringLiteral("Доверенность");
        },
        "CF", {kNoRepName, kNoRepOrg}, kConditions, 1, 5);
    // A cancel in the conditions ends the whole pass, so the missing surname on the next page is
    // never asked.
    row(
        "cancelled conditions stop the pass",
        [](mTDeclaration& d) {
            d.inspectionCode.clear();
            d.person.surname.clear();
        },
        "C", {kNoInspection}, kConditions, 1, -1);
    // The skip answer gives the same −1 field as a cancel.
    row(
        "skip in the document dialog counts as cancel",
        [](mTDeclaration& d) { d.inspectionCode.clear(); }, "A", {kNoInspection}, kConditions, 1,
        -1);
    // signerKind 1 with a name and a document asks for no organisation.
    passes("representative person needs no organisation", [](mTDeclaration& d) {
        d.signerKind = 1;
        d.representativeName = QStringLiteral("Петров П.П.");
        d.representativeDocument = QStringLiteral("Доверенность");
    });

    // Declarant: name and identity document.
    finds(
        "no surname", [](mTDeclaration& d) { d.person.surname.clear(); },
        QStringLiteral("Не введена фамилия"), kDeclarant, 2, 1);
    finds(
        "no first name", [](mTDeclaration& d) { d.person.firstName.clear(); },
        QStringLiteral("Не введено имя"), kDeclarant, 2, 2);
    // A 10-digit INN fails on its length before its check digit is tested.
    finds(
        "organisation INN for a person",
        [](mTDeclaration& d) { d.person.inn = QStringLiteral("1234567894"); },
        QStringLiteral("Длинна ИНН должна быть равна 12 цифрам"), kDeclarant, 2, 4);
    // Only the last digit differs from fillValid's valid 123456789047, so the check digit fails.
    finds(
        "INN with a wrong check digit",
        [](mTDeclaration& d) { d.person.inn = QStringLiteral("123456789048"); },
        QStringLiteral("Номер ИНН введен неверно"), kDeclarant, 2, 4);
    // With taxpayerKind unchanged and no business, an empty INN passes.
    passes("no INN for another person without business",
           [](mTDeclaration& d) { d.person.inn.clear(); });
    // taxpayerKind 0 requires an INN.
    finds(
        "no INN for an entrepreneur",
        [](mTDeclaration& d) {
            d.person.inn.clear();
            d.taxpayerKind = 0;
        },
        kBusinessInn, kDeclarant, 2, 4);
    // Business income requires an INN as well.
    finds(
        "no INN with business income",
        [](mTDeclaration& d) {
            d.person.inn.clear();
            setFlags(d, mTDeclaration::kFlagBusiness);
            addActivity(d);
        },
        kBusinessInn, kDeclarant, 2, 4);
    // formKind 2 has its own message for the missing INN, at the same field 4.
    finds(
        "no INN in 4-NDFL",
        [](mTDeclaration& d) {
            d.person.inn.clear();
            d.formKind = 2;
        },
        QStringLiteral("Не указан ИНН"), kDeclarant, 2, 4);
    // Without an INN the birth place is required, and a single blank counts as missing.
    finds(
        "no INN and no birth place",
        [](mTDeclaration& d) {
            d.person.inn.clear();
            d.person.birthPlace = QStringLiteral(" ");
        },
        QStringLiteral("Не указано место рождения"), kDeclarant, 2, 9);
    // Without an INN the identity document's kind is required too.
    finds(
        "no INN and no document kind",
        [](mTDeclaration& d) {
            d.person.inn.clear();
            d.person.idDocKind = 0;
        },
        QStringLiteral("Не указан документ, удостоверяющий личность"), kDeclarant, 2, 5);
    // A valid INN makes the birth place and the whole identity document optional.
    passes("valid INN needs neither birth place nor document", [](mTDeclaration& d) {
        d.person.birthPlace.clear();
        d.person.idDocKind = 0;
        d.person.idDocSeriesNumber.clear();
        d.person.idDocIssuer.clear();
    });
    finds(
        "no document number", [](mTDeclaration& d) { d.person.idDocSeriesNumber.clear(); },
        QStringLiteral("Не указаны серия и номер документа, удостоверяющего личность"), kDeclarant,
        2, 6);
    finds(
        "no issuer", [](mTDeclaration& d) { d.person.idDocIssuer.clear(); },
        QStringLiteral("Не указано, кем выдан документ, удостоверяющий личность"), kDeclarant, 2,
        8);
    // The dates are day counts, so subtracting 1 moves the issue date one day before birth.
    finds(
        "issued before birth",
        [](mTDeclaration& d) { d.person.idDocIssueDate = d.person.birthDate - 1; },
        QStringLiteral("Дата выдачи документа не может быть меньше даты рождения"), kDeclarant, 2,
        7);
    // Born on 29 February 1996, the fourteenth birthday falls on 28 February 2010, which passes.
    passes("born 29 February, issued 28 February fourteen years on", [](mTDeclaration& d) {
        d.person.birthDate = ymd(1996, 2, 29);
        d.person.idDocIssueDate = ymd(2010, 2, 28);
    });
    // One day earlier, 27 February 2010, is short of fourteen years.
    finds(
        "born 29 February, issued a day before",
        [](mTDeclaration& d) {
            d.person.birthDate = ymd(1996, 2, 29);
            d.person.idDocIssueDate = ymd(2010, 2, 27);
        },
        kFourteen, kDeclarant, 2, 7);
    // Kind 24 issued exactly on the fourteenth birthday passes.
    passes("kind 24 issued on the fourteenth birthday", [](mTDeclaration& d) {
        d.person.idDocKind = 24;
        d.person.birthDate = ymd(1990, 6, 15);
        d.person.idDocIssueDate = ymd(2004, 6, 15);
    });
    // Kind 7 issued on the thirteenth birthday fails the fourteen-year rule.
    finds(
        "kind 7 issued at thirteen",
        [](mTDeclaration& d) {
            d.person.idDocKind = 7;
            d.person.birthDate = ymd(1990, 6, 15);
            d.person.idDocIssueDate = ymd(2003, 6, 15);
        },
        kFourteen, kDeclarant, 2, 7);
    // Kind 10 issued the day after birth passes, so the fourteen-year rule does not apply to it.
    passes("kind 10 issued the day after birth", [](mTDeclaration& d) {
        d.person.idDocKind = 10;
        d.person.idDocIssueDate = d.person.birthDate + 1;
    });
    // In 4-NDFL a 10-character OKATO is reported on page 2 at field 10, not on the residence page.
    finds(
        "4-NDFL reports a short OKATO on the name page",
        [](mTDeclaration& d) {
            d.formKind = 2;
            d.person.regionCode = 0;
            d.person.street.clear();
            d.person.okato = QStringLiteral("4528655500");
        },
        QStringLiteral("Не введен код ОКАТО (11 символов)"), kDeclarant, 2, 10);
    // In 4-NDFL region and street may be empty.
    passes("4-NDFL asks for no address", [](mTDeclaration& d) {
        d.formKind = 2;
        d.person.regionCode = 0;
        d.person.street.clear();
    });

    // Declarant: place of residence.
    finds(
        "no region", [](mTDeclaration& d) { d.person.regionCode = 0; },
        QStringLiteral("Не указан регион постоянного местожительства"), kDeclarant, 3, 2);
    // Field 5 is reported when both the locality and the street are empty.
    finds(
        "no locality and no street", [](mTDeclaration& d) { d.person.street.clear(); },
        QStringLiteral("Не указан населенный пункт (село, поселок) или улица (проспект, переулок)"),
        kDeclarant, 3, 5);
    // A locality alone is enough.
    passes("locality without street", [](mTDeclaration& d) {
        d.person.street.clear();
        d.person.locality = QStringLiteral("Поселок");
    });
    // Ten digits fall one short of the eleven required.
    finds(
        "short OKATO of residence",
        [](mTDeclaration& d) { d.person.okato = QStringLiteral("4528655500"); },
        QStringLiteral("Не введен код ОКАТО(11 симв.) по месту жительства"), kDeclarant, 3, 4);
    // Eleven blanks count as an empty OKATO.
    finds(
        "OKATO of blanks", [](mTDeclaration& d) { d.person.okato = QString(11, QLatin1Char(' ')); },
        QStringLiteral("Не введен код ОКАТО(11 симв.) по месту жительства"), kDeclarant, 3, 4);

    // Income at 13 %: two messages can follow each other.
    finds(
        "tax withheld above income",
        [](mTDeclaration& d) {
            // The first added source is valid. The second withholds 1 000,0001 against 1 000 of
            // income, one ten-thousandth above, and is reported at field 3.
            addSource(d, m("1000"), m("130"));
            addSource(d, m("1000"), m("1000.0001"));
        },
        kTaxAbove, kThirteen, 4, 3);
    // Tax equal to income is allowed.
    passes("tax equal to income", [](mTDeclaration& d) { addSource(d, m("1000"), m("1000")); });
    // A source with no income rows is reported at field 2.
    finds(
        "source without income rows",
        [](mTDeclaration& d) { addSource(d, Money(), Money(), false); }, kNoRows, kThirteen, 4, 2);
    // Fills both 13 % messages: 100 000,01 withheld against the base source's 100 000, then an
    // empty source.
    const Mutate twoFindings = [](mTDeclaration& d) {
        d.thirteenSources.Get(0).taxWithheld = m("100000.01");
        addSource(d, Money(), Money(), false);
    };
    // Both messages are asked whatever the first answer is. The target follows the last answer: a
    // fix points at field 2, a cancel gives −1.
    row("two messages, both fixed", twoFindings, "FF", {kTaxAbove, kNoRows}, kThirteen, 4, 2);
    row("two messages, second cancelled", twoFindings, "FC", {kTaxAbove, kNoRows}, kThirteen, 4,
        -1);
    row("two messages, first cancelled", twoFindings, "CF", {kTaxAbove, kNoRows}, kThirteen, 4, 2);
    // Non-resident sources pass even with tax and no income.
    passes("non-resident sources are not checked", [](mTDeclaration& d) {
        d.thirteenNrSources.Get(d.thirteenNrSources.Add()).taxWithheld = m("5");
    });

    // Foreign currency.
    const auto currency = [](std::function<void(mTCurrencyIncome&)> change) -> Mutate {
        return [change](mTDeclaration& d) {
            setFlags(d, mTDeclaration::kFlagCurrency);
            change(addCurrency(d));
        };
    };
    passes("valid currency income", currency([](mTCurrencyIncome&) {}));
    finds("no currency code", currency([](mTCurrencyIncome& c) { c.currencyCode.clear(); }),
          QStringLiteral("По данному источнику выплаты не указан код валюты"), kCurrency, 7, 1);
    // Zero units and a zero rate both give the message about a missing rate.
    finds("no units", currency([](mTCurrencyIncome& c) { c.unitsOnIncomeDate = 0; }), kNoRate,
          kCurrency, 7, 1);
    finds("no rate", currency([](mTCurrencyIncome& c) { c.rateOnIncomeDate = Money(); }), kNoRate,
          kCurrency, 7, 1);
    finds("no income code", currency([](mTCurrencyIncome& c) { c.incomeCode = 0; }),
          QStringLiteral("По данному источнику выплаты не указан код дохода"), kCurrency, 7, 1);
    finds("no income amount", currency([](mTCurrencyIncome& c) { c.incomeInCurrency = Money(); }),
          QStringLiteral("По данному источнику выплаты не указана сумма дохода"), kCurrency, 7, 1);
    // A deduction code with no amount is reported.
    finds("deduction code without amount",
          currency([](mTCurrencyIncome& c) { c.deductionCode = 601; }), kNoDeduction, kCurrency, 7,
          1);
    // Income code 1530 with a deduction code needs no deduction amount.
    passes("income 1530 needs no deduction amount", currency([](mTCurrencyIncome& c) {
               c.incomeCode = 1530;
               c.deductionCode = 201;
           }));
    // The first income lacks a rate and the second a currency code. The code message for the
    // second income, at field 2, still comes first, so the code check runs over all incomes before
    // the rate check.
    finds(
        "loops run one after another",
        [](mTDeclaration& d) {
            setFlags(d, mTDeclaration::kFlagCurrency);
            addCurrency(d).rateOnIncomeDate = Money();
            addCurrency(d).currencyCode.clear();
        },
        QStringLiteral("По данному источнику выплаты не указан код валюты"), kCurrency, 7, 2);

    // Business.
    const auto business = [](std::function<void(mTBusinessNew&)> change) -> Mutate {
        return [change](mTDeclaration& d) {
            setFlags(d, mTDeclaration::kFlagBusiness);
            change(addActivity(d));
        };
    };
    passes("valid activity", business([](mTBusinessNew&) {}));
    // Two confirmed activities, then one without confirmed expenses: the third is reported, at
    // field 3.
    finds(
        "confirmed expenses and the 20 % norm",
        [](mTDeclaration& d) {
            setFlags(d, mTDeclaration::kFlagBusiness);
            addActivity(d);
            addActivity(d);
            addActivity(d).hasConfirmedExpenses = 0;
        },
        kMixedExpenses, kBusiness, 8, 3);
    // The first activity lacks confirmed expenses and the second has them, so the second is
    // reported as the odd one.
    finds(
        "the first activity's choice counts",
        [](mTDeclaration& d) {
            setFlags(d, mTDeclaration::kFlagBusiness);
            addActivity(d).hasConfirmedExpenses = 0;
            addActivity(d);
        },
        kMixedExpenses, kBusiness, 8, 2);
    // Blanks around the code are not counted, so " 01. " is three characters, under the four
    // required.
    finds("activity code too short",
          business([](mTBusinessNew& b) { b.activityCode = QStringLiteral(" 01. "); }),
          QStringLiteral("Длина кода ОКВЭД должна быть не меньше 4 знаков вклячая точку"),
          kBusiness, 8, 1);
    // An activity of kind 2 passes even with the code "..", so its code is not checked.
    passes("code of a notary is not checked", business([](mTBusinessNew& b) {
               b.activityKind = QStringLiteral("2");
               b.activityCode = QStringLiteral("..");
           }));
    // Contracts of 150,5 exceed the labour of 100. The message prints each amount in its shortest
    // form with a comma.
    finds("labour contracts above labour", business([](mTBusinessNew& b) {
              b.labourExpenses = m("100");
              b.labourContractExpenses = m("150.5");
          }),
          QStringLiteral("Расходы по оплате трудовых договоров(150,5) превышают сумму расходов на "
                         "оплату труда (100)"),
          kBusiness, 8, 1);
    // Parts 10,25 + 2 = 12,25 exceed the 10 of other expenses.
    finds("parts of other expenses above them", business([](mTBusinessNew& b) {
              b.otherExpenses = m("10");
              b.otherExpenseParts[0] = m("10.25");
              b.otherExpenseParts[12] = m("2");
          }),
          QStringLiteral("Сумма прочих расходов (10) меньше суммы ее составляющих (12,25)"),
          kBusiness, 8, 1);
    // 300 + 100 + 400 + 200 = 1 000 exceeds a total of 999,99.
    finds("expenses above their total",
          business([](mTBusinessNew& b) { b.expensesTotal = m("999.99"); }),
          QStringLiteral("Общие расходы (999,99) меньше суммы расходов материальных, на оплату "
                         "труда, прочих и амортизационных отчислений (1000)"),
          kBusiness, 8, 1);
    // Without confirmed expenses, an empty labour amount and total pass.
    passes("unconfirmed expenses are not compared", business([](mTBusinessNew& b) {
               b.hasConfirmedExpenses = 0;
               b.labourExpenses = Money();
               b.expensesTotal = Money();
           }));
    // Each part is a quarter of the largest raw amount, so several of them together pass the
    // qint64 range. The message shows exactly that largest value, 922337203685477,5807, so the sum
    // stops there instead of turning negative.
    finds("huge amounts do not wrap around", business([](mTBusinessNew& b) {
              b.otherExpenses = m("100");
              for (Money& part : b.otherExpenseParts)
                  part = Money::fromRaw(std::numeric_limits<qint64>::max() / 4);
          }),
          QStringLiteral("Сумма прочих расходов (100) меньше суммы ее составляющих "
                         "(922337203685477,5807)"),
          kBusiness, 8, 1);

    // Private practice: no page, but "Исправить" still stops the command.
    const auto practice = [](std::function<void(mTDeclaration&)> change) -> Mutate {
        // Sets the practice flag and adds addRepetit's amounts before the change.
        return [change](mTDeclaration& d) {
            setFlags(d, mTDeclaration::kFlagRepetit);
            addRepetit(d);
            change(d);
        };
    };
    passes("valid private practice", practice([](mTDeclaration&) {}));
    // Amount 7 lowered to 100 is now under amount 8's 200.
    finds("practice: labour contracts above labour",
          practice([](mTDeclaration& d) { repetit(d, 7) = m("100"); }),
          QStringLiteral("Расходы по оплате трудовых договоров(200) превышают сумму расходов на "
                         "оплату труда (100)"),
          kRepetit, 11, 1);
    // Amount 4 raised to 250 gives parts of 250 + 100 = 350 against amount 3's 300.
    finds("practice: material parts above material",
          practice([](mTDeclaration& d) { repetit(d, 4) = m("250"); }),
          QStringLiteral("Сумма материальных расходов меньше (300) суммы расходов на энергию и "
                         "неамортизируемое имущество(350)"),
          kRepetit, 11, 1);
    // Parts 150 + 60,5 = 210,5 no longer match the 200 of amount 9.
    finds(
        "practice: parts of other expenses above them", practice([](mTDeclaration& d) {
            repetit(d, 10) = m("150");
            repetit(d, 21) = m("60.5");
        }),
        QStringLiteral("Сумма прочих расходов (200) не совпадает с суммой ее составляющих (210,5)"),
        kRepetit, 11, 1);
    // A total of 999 no longer matches the 1 000 of the expenses.
    finds("practice: expenses above their total",
          practice([](mTDeclaration& d) { repetit(d, 2) = m("999"); }),
          QStringLiteral("Общие расходы (999) не совпадают с суммой расходов материальных, на "
                         "оплату труда, прочих и амортизационных отчислений (1000)"),
          kRepetit, 11, 1);

    // Social and standard deductions.
    finds(
        "social deduction without data", [](mTDeclaration& d) { d.socialDeduction.granted = 1; },
        QStringLiteral("Не введены данные по социальным налоговым вычетам"),
        QStringLiteral("Социальные вычеты"), 9, 1);
    // One entry, a child's education or a pension contract, counts as data for the social
    // deduction.
    passes("social deduction with a child's education", [](mTDeclaration& d) {
        d.socialDeduction.granted = 1;
        d.socialDeduction.AddChildEducation(m("1000"));
    });
    passes("social deduction with a pension contract", [](mTDeclaration& d) {
        d.socialDeduction.granted = 1;
        d.socialDeduction.AddPensionContract();
    });
    // With no income flags, granted deductions without data pass unchecked.
    passes("no income: deductions are not checked", [](mTDeclaration& d) {
        d.SetIncomeFlags(0);
        d.socialDeduction.granted = 1;
        d.propertyDeduction.granted = 1;
    });
    // Gives month 2 a value at both fillValid's source and a second source.
    const auto sameMonthTwice = [](mTDeclaration& d) {
        d.thirteenSources.Get(0).SetMonthValue(2, m("400"));
        addSource(d, m("1000"), m("130")).SetMonthValue(2, m("400"));
    };
    // The same month at two sources is reported when standard deductions are claimed.
    finds("standard deductions at two employers in one month", sameMonthTwice,
          QStringLiteral(
              "Вы не могли получать стандартные вычеты работая в нескольких местах ОДНОВРЕМЕННО."),
          QStringLiteral("Стандартные вычеты"), 9, 2);
    passes("standard deductions at two employers in different months", [](mTDeclaration& d) {
        d.thirteenSources.Get(0).SetMonthValue(2, m("400"));
        addSource(d, m("1000"), m("130")).SetMonthValue(3, m("400"));
    });
    // Any one of own monthly data, no standard deduction or business income turns the month
    // comparison off, as the next three rows show.
    passes("own monthly data: months not compared", [sameMonthTwice](mTDeclaration& d) {
        sameMonthTwice(d);
        d.standardDeduction.ownMonthlyData = 1;
    });
    passes("standard deductions not claimed", [sameMonthTwice](mTDeclaration& d) {
        sameMonthTwice(d);
        d.standardDeduction.granted = 0;
    });
    passes("with business income months are not compared", [sameMonthTwice](mTDeclaration& d) {
        sameMonthTwice(d);
        setFlags(d, mTDeclaration::kFlagBusiness);
        addActivity(d);
    });

    // Property deduction.
    const auto property = [](std::function<void(mTConstructionDeduct&)> change,
                             bool pensioner = false) -> Mutate {
        return [change, pensioner](mTDeclaration& d) {
            grantProperty(d);
            d.isPensioner = pensioner;
            change(d.propertyDeduction);
        };
    };
    using P = mTConstructionDeduct;
    passes("valid property deduction", property([](P&) {}));
    finds("no object", property([](P& p) { p.objectKind = 0; }),
          QStringLiteral("Не введено наименование объекта"), kProperty, 10, 1);
    finds("no kind of ownership", property([](P& p) { p.ownershipKind = 0; }),
          QStringLiteral("Не введен вид собственности"), kProperty, 10, 10);
    finds("no taxpayer sign", property([](P& p) { p.taxpayerSign = 0; }),
          QStringLiteral("Не введен признак налогоплательщика"), kProperty, 10, 11);
    finds("region code 0", property([](P& p) { p.objectRegionCode = QStringLiteral("0"); }),
          QStringLiteral("Не указан код региона"), kProperty, 10, 12);
    // First use in 2010 comes before the 2011 registration.
    finds("first use before registration", property([](P& p) { p.firstUseYear = ymd(2010, 1, 1); }),
          QStringLiteral("Год начала пользования льготой меньше даты регистрации прав "
                         "собственности"),
          kProperty, 10, 5);
    // When bought by investment, the act date is compared with first use in place of the
    // registration date.
    finds("first use before the act of transfer", property([](P& p) {
              p.byInvestment = 1;
              p.actDate = ymd(2011, 5, 1);
              p.firstUseYear = ymd(2010, 1, 1);
          }),
          QStringLiteral("Год начала пользования льготой меньше даты акта о передаче"), kProperty,
          10, 5);
    // The act in 2011 matches first use in 2011, so the later registration in 2012 does not
    // matter.
    passes("investment: the act's year counts, not the registration's", property([](P& p) {
               p.byInvestment = 1;
               p.actDate = ymd(2011, 5, 1);
               p.rightRegDate = ymd(2012, 5, 1);
           }));
    passes("pensioner may start before registration",
           property([](P& p) { p.firstUseYear = ymd(2010, 1, 1); }, true));
    // With a registration in 2008, first use in 2007 passes.
    passes("registration before 2009 may start earlier", property([](P& p) {
               p.rightRegDate = ymd(2008, 6, 1);
               p.firstUseYear = ymd(2007, 1, 1);
           }));
    // A registration in 2008 allows the 1 500 000 counted in earlier years.
    passes("2008: one and a half million in previous years", property([](P& p) {
               p.rightRegDate = ymd(2008, 6, 1);
               p.firstUseYear = ymd(2008, 1, 1);
               p.prevDeclExpenses = m("1500000");
           }));
    // For 2007 the limit is 1 000 000, so 1 500 000 fails.
    finds("2007: more than a million in previous years", property([](P& p) {
              p.rightRegDate = ymd(2007, 6, 1);
              p.firstUseYear = ymd(2007, 1, 1);
              p.prevDeclExpenses = m("1500000");
          }),
          QStringLiteral("В предыдущие отчетные годы не могли зачесть более 1000000 рублей"),
          kProperty, 10, 8);
    // For 2011 the limit is 2 000 000, and one kopeck more fails.
    finds("2011: more than two million in previous years",
          property([](P& p) { p.prevDeclExpenses = m("2000000.01"); }),
          QStringLiteral("В предыдущие отчетные годы не могли зачесть более 2000000 рублей"),
          kProperty, 10, 8);
    // From 2014 a half share limits the carry to 2 000 000 × 1/2 − 500 000 = 500 000, so 1 000 000
    // fails.
    const auto halfShare2014 = [](P& p) {
        p.rightRegDate = ymd(2014, 2, 1);
        p.firstUseYear = ymd(2014, 1, 1);
        p.shareDenominator = 2;
        p.carriedExpenses = m("1000000");
        p.prevDeclExpenses = m("500000");
    };
    // As a pensioner the share counts as whole: 2 000 000 − 500 000 = 1 500 000, which covers the
    // 1 000 000.
    passes("pensioner from 2014: the share counts as whole", property(halfShare2014, true));
    finds("half share: carried sums above the limit", property(halfShare2014), kCarry, kProperty,
          10, 6);
    // 2 000 000 / 3 = 666 666,666…, rounded to the kopeck as 666 666,67, which passes.
    passes("third share: limit rounded to kopecks", property([](P& p) {
               p.shareDenominator = 3;
               p.carriedExpenses = m("666666.67");
           }));
    // 666 666,6701 is above the rounded limit.
    finds("third share: a kopeck above the limit", property([](P& p) {
              p.shareDenominator = 3;
              p.carriedExpenses = m("666666.6701");
          }),
          kCarry, kProperty, 10, 6);
    // A share of 0/0 counts as the whole object, so 1 500 000 stays under 2 000 000.
    passes("zero share of a hand-made file means the whole object", property([](P& p) {
               p.shareNumerator = 0;
               p.shareDenominator = 0;
               p.carriedExpenses = m("1500000");
           }));
    // Zero over 2 makes the limit zero, so even one kopeck fails.
    finds("zero numerator over a real denominator", property([](P& p) {
              p.shareNumerator = 0;
              p.shareDenominator = 2;
              p.carriedExpenses = m("0.01");
          }),
          kCarry, kProperty, 10, 6);
    // The largest numerator over 1 would overflow the limit's product, yet 1 500 000 passes, so
    // the limit does not wrap into a negative value.
    passes("huge share does not wrap around", property([](P& p) {
               p.shareNumerator = std::numeric_limits<qint32>::max();
               p.carriedExpenses = m("1500000");
           }));
}

void TestDocumentCheck::findings() {
    QFETCH(Mutate, mutate);
    QFETCH(QString, script);
    QFETCH(QStringList, asked);
    QFETCH(QString, caption);
    QFETCH(int, page);
    QFETCH(int, field);

    mTDeclaration d;
    fillValid(d);
    mutate(d);
    // A snapshot taken before the check, compared at the end to show the declaration is left
    // unchanged.
    const QJsonObject before = d.ToJson();
    ScriptedAsker asker(script);
    const CheckResult r = CheckWholeDocument(d, asker);

    QCOMPARE(asker.asked, asked);
    // The dialog title is checked only when a message was asked.
    if (!asked.isEmpty())
        QCOMPARE(asker.titles.last(), QStringLiteral("Проверка: ") + caption);
    QCOMPARE(r.caption, caption);
    QCOMPARE(int(r.targetPage), page);
    QCOMPARE(int(r.targetField), field);
    // The result carries the last message asked, or nothing for a pass.
    QCOMPARE(r.message, asked.isEmpty() ? QString() : asked.last());
    // The check only reads.
    QCOMPARE(d.ToJson(), before);
}

QTEST_GUILESS_MAIN(TestDocumentCheck)
#include "test_document_check.moc"
