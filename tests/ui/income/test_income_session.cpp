/*
 * Enters income for several payers through the income page's sub-pages and their dialogs, saves
 * the document through the window, and checks that the saved file is byte-identical to one built
 * from a JSON form of the same data. rowJson, payerJson and dividendJson build that JSON, taking
 * income names from the income dictionary. Session queues each dialog's handler on the page's
 * ScriptedDialogs before clicking the button that opens it, so each modal dialog finds its answer
 * waiting. The resident case also reopens the saved file and checks what the window shows.
 */
#include "IncomeTestKit.h"
#include "refdata/IncomeDict.h"
#include "storage/DateTime.h"
#include "ui/conditions/FrameInitialData.h"
#include "ui/income/FrameThirteenPercent.h"
#include "ui/income/FrameThirteenPercentNR.h"
#include "ui/income/FrameThirtyFivePercent.h"
#include "ui/income/FrameThirtyPercent.h"
#include "ui/income/Input13Income.h"
#include "ui/income/Input13SourseIncome.h"
#include "ui/income/Input30SourseIncome.h"
#include "ui/income/Input35SourseIncome.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace IncomeTestKit;

namespace {

// Typed into every source dialog's OKATO field and written as sourceOkato in every JSON source, so
// both sides carry the same code.
const QString kOkato = QStringLiteral("45286555000");

// Loads the dictionary again on each call and returns the name of the first item whose code
// matches, or an empty string when no item does; rowJson uses it to fill incomeName.
QString dictName(const QString& code) {
    const QDomDocument dict = LoadIncomeDict();
    for (const IncomeCodeItem& i : IncomeCodeList(dict.documentElement(), QString(), false))
        if (i.code == code)
            return i.name;
    return QString();
}

// What the window session below enters, as the JSON form says it.
struct Payer {
    QString name, inn, kpp;
    // Whether the payer dialog ticks chbPrimaryWorkplase; it is written as stdDeductionsHere.
    bool stdHere = false;
    // Left empty while entering and filled afterwards with the rows the saved document is expected
    // to hold, which can differ from the rows typed, such as a repeated row or a deduction amount
    // nobody typed.
    QJsonArray rows;
    // Amount strings as typed into the sub-page totals, and as expected unchanged in the JSON.
    QString withheld, taxable, computed;
};

// deductionRate is always 0; a row without a deduction is written as code 0 with amount "0". With
// named false, incomeName stays empty, as the non-resident rows expect.
QJsonObject rowJson(int code, const QString& amount, int deduction, const QString& deducted,
                    int month, bool named = true) {
    return QJsonObject{{"incomeCode", code},
                       {"incomeName", named ? dictName(QString::number(code)) : QString()},
                       {"amount", amount},
                       {"deductionCode", deduction},
                       {"deductionAmount", deducted},
                       {"deductionRate", 0},
                       {"month", month}};
}

QJsonObject payerJson(const Payer& p) {
    return QJsonObject{{"sourceName", p.name},
                       {"sourceInn", p.inn},
                       {"sourceKpp", p.kpp},
                       {"sourceOkato", kOkato},
                       {"stdDeductionsHere", p.stdHere},
                       {"rows", p.rows},
                       {"taxWithheld", p.withheld},
                       {"taxableIncome", p.taxable},
                       {"taxComputed", p.computed}};
}

// The INN, KPP and income code 1010 are fixed to match what dividend() types; the amount fills
// both totalIncome and taxableAmount because dividend() types it into both fields.
QJsonObject dividendJson(const QString& name, const QString& amount, const QString& tax,
                         const QString& withheld) {
    return QJsonObject{
        {"sourceName", name},      {"sourceInn", "1234567894"}, {"sourceKpp", "123456789"},
        {"sourceOkato", kOkato},   {"incomeCode", 1010},        {"totalIncome", amount},
        {"taxableAmount", amount}, {"taxComputed", tax},        {"taxWithheld", withheld}};
}

// Drives the page's widgets and dialogs as a user does.
class Session {
public:
    // s_ is the page's own dialog script, so steps queued here and by the test run in one order.
    explicit Session(IncomePage& page) : page_(page), s_(page.dialogs()) {}

    void subPage(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // The handler must be queued before the click, because the click opens the dialog modally.
    // Return in the OKATO field accepts the dialog.
    void payer13(TfrThirteenPercent* t, const Payer& p) {
        s_.then(on<TfmInput13SourseIncome>([p](TfmInput13SourseIncome& d) {
            UiTestKit::typeText(d.meSourseName, p.name);
            QTest::keyClicks(d.meINN, p.inn);
            QTest::keyClicks(d.meKPP, p.kpp);
            QTest::keyClicks(d.meOKATO, kOkato);
            if (p.stdHere)
                QTest::mouseClick(d.chbPrimaryWorkplase, Qt::LeftButton);
            QTest::keyClick(d.meOKATO, Qt::Key_Return);
        }));
        QTest::mouseClick(t->bnAddSourse, Qt::LeftButton);
    }

    void row13(TfrThirteenPercent* t, const QString& code, const QString& amount,
               const QString& deduction, const QString& deducted, const QString& month) {
        // Each picker is queued inside the dialog handler, just before the button that opens it,
        // so the queue follows the order in which the dialogs appear: income dialog, income-code
        // picker, then deduction picker.
        s_.then(on<TfmInput13Income>([=, this](TfmInput13Income& d) {
            s_.then(pickCode(code));
            QTest::mouseClick(d.bnIncomeCod, Qt::LeftButton);
            typeAmount(d.meIncomeSum, amount);
            // An empty deduction code skips the picker. An empty deducted amount leaves that field
            // to the program; for code 501 the resident test then expects 4000.
            if (!deduction.isEmpty()) {
                s_.then(pickCode(deduction));
                QTest::mouseClick(d.bnSubtractCod, Qt::LeftButton);
            }
            if (!deducted.isEmpty())
                typeAmount(d.meSubtractSum, deducted);
            // The month is typed only while its field is enabled; otherwise the dialog's own value
            // is saved, which the non-resident test expects to be month 1.
            if (d.mePropSale->isEnabled())
                QTest::keyClicks(d.mePropSale, month);
            QTest::mouseClick(d.bnYes, Qt::LeftButton);
        }));
        QTest::mouseClick(t->bnAddIncome, Qt::LeftButton);
    }

    // The three strings reappear unchanged as taxWithheld, taxableIncome and taxComputed in
    // payerJson.
    void totals(TfrThirteenPercent* t, const Payer& p) {
        QTest::keyClicks(t->meHoldSum, p.withheld);
        typeAmount(t->meOblSum, p.taxable);
        QTest::keyClicks(t->meTaxSum, p.computed);
    }

    void dividend(TfrThirtyPercent* page, const QString& name, const QString& amount,
                  const QString& withheld) {
        s_.then(on<TfmInput30SourseIncome>([=](TfmInput30SourseIncome& d) {
            UiTestKit::typeText(d.meSourseName, name);
            QTest::keyClicks(d.meINN, "1234567894");
            QTest::keyClicks(d.meKPP, "123456789");
            QTest::keyClicks(d.meOKATO, kOkato);
            typeAmount(d.meItogIncomeSum, amount);
            typeAmount(d.meOblSum, amount);
            QTest::keyClicks(d.meHoldSum, withheld);
            QTest::mouseClick(d.bnYes, Qt::LeftButton);
        }));
        QTest::mouseClick(page->bnAddSourse, Qt::LeftButton);
    }

    // Saves through the window and builds the same content from JSON as
    // qarv-cli build does; both files must be the same bytes.
    void compareWithBuild(const QJsonObject& json) {
        // Setting saveFile before SaveDoc makes the scripted save dialog answer with this path.
        const QString saved = page_.p.folder.file("window.dc1");
        page_.dialogs().saveFile = saved;
        QVERIFY(page_.form().SaveDoc());
        mTDeclaration built;
        // The built document starts as a new one dated today, and only then takes the JSON.
        built.InitAsNewDocument(TDateTime::today());
        built.FromJson(json);
        const QString fromJson = page_.p.folder.file("built.dc1");
        built.SaveToFile(fromJson);
        QFile a(saved), b(fromJson);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // On a byte mismatch, the window's file is reloaded and each top-level key of the built
        // JSON is compared as a one-key document, so QCOMPARE names the first key that differs; if
        // every key agrees, the bytes differ in something the JSON does not carry.
        if (a.readAll() != b.readAll()) {
            // Name the first value that differs.
            mTDeclaration window;
            window.LoadFromFile(saved);
            const QJsonObject w = window.ToJson(), j = built.ToJson();
            for (const QString& key : j.keys())
                QCOMPARE(QJsonDocument(QJsonObject{{key, w.value(key)}}).toJson(),
                         QJsonDocument(QJsonObject{{key, j.value(key)}}).toJson());
            QFAIL("the files differ outside the JSON form");
        }
        // No dialog may have appeared outside the script, and every queued step must have been
        // used.
        QCOMPARE(page_.dialogs().unexpected, QStringList());
        QVERIFY(page_.dialogs().script.empty());
    }

private:
    IncomePage& page_;
    ScriptedDialogs& s_;
};

} // namespace

class TestIncomeSession : public QObject {
    Q_OBJECT

    // Opens a new document's income page; the conditions page's missing
    // tax office is skipped.
    static void openIncome(IncomePage& page, bool nonResident) {
        TfrInitialData* c = page.p.conditions();
        QVERIFY(c);
        if (nonResident)
            QTest::mouseClick(c->rbNeRez, Qt::LeftButton);
        // Skip answers the check dialog that leaving the conditions page raises, so the page
        // change goes ahead.
        page.dialogs().thenCheck(TfmCheckError::Skip);
        QTest::mouseClick(page.form().pageButton(TPageId::RussianIncome), Qt::LeftButton);
        QVERIFY(page.page());
    }

private slots:
    void resident() {
        IncomePage page(std::nullopt);
        openIncome(page, false);
        Session s(page);
        auto* t = page.sub<TfrThirteenPercent>();
        Payer a{"ООО Альфа", "1234567894", "123456789", true, {}, "13000", "104000.5", "13520"};
        s.payer13(t, a);
        s.row13(t, "2000", "50000", "", "", "1");
        // The repeat button copies the last row; the expected rows show the copy with month 2, one
        // after the copied row's month 1.
        QTest::mouseClick(t->bnRepeatIncome, Qt::LeftButton);
        // Deduction 501 with no amount typed; the JSON expects deductionAmount "4000".
        s.row13(t, "2720", "10000", "501", "", "6");
        s.totals(t, a);
        a.rows = {rowJson(2000, "50000", 0, "0", 1), rowJson(2000, "50000", 0, "0", 2),
                  rowJson(2720, "10000", 501, "4000", 6)};
        Payer b{"ИП Петров", "123456789047", "", false, {}, "3250", "25000", "3250"};
        s.payer13(t, b);
        s.row13(t, "2010", "30000", "403", "5000", "4");
        s.totals(t, b);
        b.rows = {rowJson(2010, "30000", 403, "5000", 4)};
        // No totals are entered for this payer, so its JSON totals stay "0".
        Payer c{"Сидоров Петр", "", "", false, {}, "0", "0", "0"};
        s.payer13(t, c);
        s.row13(t, "1400", "12000.25", "", "", "11");
        c.rows = {rowJson(1400, "12000.25", 0, "0", 11)};
        // The fixed sum is expected as foreignerFixedPayments.
        QTest::keyClicks(t->meFixedSum, "1200");

        s.subPage(page.page()->FlashButton2);
        auto* div = page.sub<TfrThirtyPercent>();
        s.dividend(div, "АО Первый", "10000", "900");
        s.dividend(div, "АО Второй", "5000.5", "450");

        s.subPage(page.page()->FlashButton3);
        auto* f = page.sub<TfrThirtyFivePercent>();
        ScriptedDialogs& d = page.dialogs();
        // The 35 percent source takes its codes inside its own dialog. The deduction amount for
        // 505 is not typed but is expected as "4000".
        d.then(on<TfmInput35SourseIncome>([&](TfmInput35SourseIncome& dlg) {
            UiTestKit::typeText(dlg.meSourseName, QStringLiteral("Рекламное агентство"));
            QTest::keyClicks(dlg.meOKATO, kOkato);
            d.then(pickCode("2740"));
            QTest::mouseClick(dlg.bnIncomeCod, Qt::LeftButton);
            typeAmount(dlg.meItogIncomeSum, "10000");
            d.then(pickCode("505"));
            QTest::mouseClick(dlg.bnSubtractCod, Qt::LeftButton);
            QTest::keyClicks(dlg.meHoldSum, "2100");
            QTest::keyClick(dlg.meHoldSum, Qt::Key_Return);
        }));
        QTest::mouseClick(f->bnAddSourse, Qt::LeftButton);

        const QJsonObject json{
            {"formKind", 0},
            {"autoCountSheets", false}, // the conditions page stores it so
            {"incomeFlags", 1},
            {"foreignerFixedPayments", "1200"},
            {"thirteenSources", QJsonArray{payerJson(a), payerJson(b), payerJson(c)}},
            {"thirtySources", QJsonArray{dividendJson("АО Первый", "10000", "900", "900"),
                                         dividendJson("АО Второй", "5000.5", "450", "450")}},
            {"thirtyFiveSources", QJsonArray{QJsonObject{{"sourceName", "Рекламное агентство"},
                                                         {"sourceOkato", kOkato},
                                                         {"incomeCode", 2740},
                                                         {"totalIncome", "10000"},
                                                         {"deductionCode", 505},
                                                         {"deductionAmount", "4000"},
                                                         {"taxWithheld", "2100"}}}}};
        s.compareWithBuild(json);

        // Reopened, the window shows every payer and row as entered.
        const QString file = page.p.folder.file("window.dc1");
        // Closing and starting again with the saved file makes the checks below read the loaded
        // document, not the entered one.
        page.p.close();
        page.p.start({file}).show();
        QTest::mouseClick(page.form().pageButton(TPageId::RussianIncome), Qt::LeftButton);
        t = page.sub<TfrThirteenPercent>();
        // Three sources, and three rows in the income list, which is payer a's count. A row's
        // columns are month, income code, amount, deduction code and deducted amount.
        QCOMPARE(t->lvSourseIncomeInfo->topLevelItemCount(), 3);
        QCOMPARE(t->lvIncome->topLevelItemCount(), 3);
        QCOMPARE(texts(t->lvIncome->topLevelItem(2)),
                 (QStringList{"6", "2720", "10000", "501", "4000"}));
        // Amounts with a fraction are compared through shown(), the window's display form.
        QCOMPARE(t->meOblSum->text(), shown("104000.5"));
        QCOMPARE(t->meFixedSum->text(), QStringLiteral("1200"));
        // Selecting the third source switches the income list to its single row.
        t->lvSourseIncomeInfo->setCurrentItem(t->lvSourseIncomeInfo->topLevelItem(2));
        QCOMPARE(texts(t->lvIncome->topLevelItem(0)),
                 (QStringList{"11", "1400", shown("12000.25"), "0", "0"}));
        s.subPage(page.page()->FlashButton2);
        QCOMPARE(page.sub<TfrThirtyPercent>()->lvSourseIncomeInfo->topLevelItem(1)->text(0),
                 QStringLiteral("АО Второй"));
        s.subPage(page.page()->FlashButton3);
        QCOMPARE(page.sub<TfrThirtyFivePercent>()->meSubtractSum->text(), QStringLiteral("4000"));
    }

    void nonResident() {
        IncomePage page(std::nullopt);
        openIncome(page, true);
        Session s(page);
        auto* t = page.sub<TfrThirteenPercent>();
        QVERIFY(t);
        Payer a{"Работодатель", "1234567894", "123456789", false, {}, "25200", "84000", "25200"};
        s.payer13(t, a);
        // Month 5 is typed, yet the JSON expects month 1 for both rows.
        s.row13(t, "2000", "80000", "", "", "5"); // no month for a non-resident
        s.row13(t, "2720", "5000", "501", "", "");
        s.totals(t, a);
        a.rows = {rowJson(2000, "80000", 0, "0", 1), rowJson(2720, "5000", 501, "4000", 1)};

        s.subPage(page.page()->FlashButton2);
        s.dividend(page.sub<TfrThirtyPercent>(), "АО Третий", "20000", "3000");

        // The non-resident 13 percent sub-page is driven by the same payer13, row13 and totals
        // helpers.
        s.subPage(page.page()->FlashButton6);
        auto* nr = page.sub<TTfrThirteenPercentNR>();
        QVERIFY(nr);
        Payer b{"Компания", "", "", false, {}, "39000", "300000", "39000"};
        s.payer13(nr, b);
        s.row13(nr, "2000", "300000", "", "", "5");
        s.totals(nr, b);
        // named is false, so this row's incomeName is expected empty.
        b.rows = {rowJson(2000, "300000", 0, "0", 5, false)};

        const QJsonObject json{
            {"formKind", 1},
            {"autoCountSheets", false},
            {"incomeFlags", 1},
            {"thirteenSources", QJsonArray{payerJson(a)}},
            {"thirteenNrSources", QJsonArray{payerJson(b)}},
            {"thirtySources", QJsonArray{dividendJson("АО Третий", "20000", "3000", "3000")}}};
        s.compareWithBuild(json);
    }
};

QTEST_MAIN(TestIncomeSession)
#include "test_income_session.moc"
