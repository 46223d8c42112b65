/*
 * Drives the main window's insight strip end to end: each test writes a declaration file with
 * WindowTestKit::writeDocument, starts the program on it and reads the result line, the findings
 * panel or the calculation report window that TFormMain::insight() exposes. Figures follow edits
 * only after a pause, so checks of a changed line poll with QTRY_* until it settles. Where a test
 * needs a known starting line it calls refresh(), which updates at once. Edits reach the model in
 * two ways: by typing into a page, or by writing the declaration directly and then switching
 * pages, which stores the page and starts a new calculation. Expected amounts use "_" for the
 * no-break thousands separator, which u() expands.
 */
#include "AccessKit.h"
#include "ProgramFixture.h"
#include "UiTestKit.h"
#include "WindowTestKit.h"
#include "checks/DocumentCheck.h"
#include "income/IncomeTestKit.h"
#include "print/PrintPreview.h"

#include "storage/DateTime.h"
#include "ui/conditions/FrameInitialData.h"
#include "ui/income/FrameThirteenPercent.h"
#include "ui/insight/CalcReportWindow.h"
#include "ui/insight/FindingsPanel.h"
#include "ui/insight/Insight.h"
#include "ui/shell/TextConventions.h"
#include "ui/widgets/MaskedEdit.h"
#include <QPrintPreviewWidget>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

using Fill = std::function<void(mTDeclaration&)>;
// Lets a QTest data column hold a Fill, so each row of resultLineOfTheOpenDocument_data carries
// its own way of filling the declaration.
Q_DECLARE_METATYPE(Fill)

namespace {

// "_" marks the no-break space between thousands.
QString u(const char* text) {
    // The result line separates thousands with U+00A0, so expected texts are written with "_" and
    // converted here. For example, "6_500" becomes 6, a no-break space, then 500.
    return QString::fromUtf8(text).replace(QLatin1Char('_'), QChar(0x00A0));
}

// Appends one payer with a single income row of code 2000 in month 1 and the given withheld tax,
// both parsed as Money. Both strings are expected to parse. Returns the new source so that callers
// can change its rows.
mTThirteenPercent& addPayer(mTDeclaration& d, const char* income, const char* withheld) {
    // Add() returns the new index and Get() the source at it. s is bound as a non-const reference,
    // so the fields set below land in the declaration itself.
    mTThirteenPercent& s = d.thirteenSources.Get(d.thirteenSources.Add());
    s.sourceName = QStringLiteral("ООО Ромашка");
    s.sourceOkato = QStringLiteral("45286555000");
    mTThirteenPercent::IncomeRow row;
    row.incomeCode = 2000;
    row.amount = *Money::parse(QString::fromLatin1(income));
    row.month = 1;
    s.AddRow(row);
    s.taxWithheld = *Money::parse(QString::fromLatin1(withheld));
    return s;
}

// Caption text of the insight strip's result label.
QString resultLine(TFormMain& f) {
    return f.insight()->resultLine()->text();
}

} // namespace

class TestInsight : public QObject {
    Q_OBJECT
private slots:
    // Applies TextConventions once for the whole run, before any slot builds a window.
    void initTestCase() { TextConventions::apply(); }
    void resultLineOfTheOpenDocument_data();
    void resultLineOfTheOpenDocument();
    void typingWaitsForThePause();
    void restingOnAPageKeepsTheDocumentSaved();
    void storedPageMovesTheResult();
    void withheldTaxTypedOnThePayerPage();
    void findingsOfFiveGroups();
    void findingsOfTextsAndRanges();
    void calculationReportWindow();
};

void TestInsight::resultLineOfTheOpenDocument_data() {
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QString>("line");
    // An income of 100000 less the 50000 social deduction leaves a base of 50000. 13 % of that is
    // 6500, against 13000 withheld, so 6500 comes back.
    QTest::newRow("refund") << Fill([](mTDeclaration& d) {
        WindowTestKit::makePassing(d);
        addPayer(d, "100000", "13000");
        d.socialDeduction.granted = 1;
        d.socialDeduction.treatment = *Money::parse(QStringLiteral("50000"));
    }) << u("К возврату: 6_500_руб.");
    // 13 % of 1234567 is 160493.71, shown rounded to whole roubles as 160494. Nothing was
    // withheld, so all of it is due.
    QTest::newRow("payment") << Fill([](mTDeclaration& d) {
        WindowTestKit::makePassing(d);
        addPayer(d, "1234567", "0");
    }) << u("К уплате: 160_494_руб.");
    // 13 % of 100000 equals the 13000 withheld, so the line reads a payment of 0 rather than a
    // refund.
    QTest::newRow("zero") << Fill([](mTDeclaration& d) {
        WindowTestKit::makePassing(d);
        addPayer(d, "100000", "13000");
    }) << u("К уплате: 0_руб.");
    // Form kind 2 computes no tax; the line shows the expected income instead.
    QTest::newRow("4-NDFL") << Fill([](mTDeclaration& d) {
        WindowTestKit::makePassing(d);
        d.formKind = 2;
        d.expectedIncome = *Money::parse(QStringLiteral("480000"));
    }) << u("Налог не исчисляется; предполагаемый доход: 480_000_руб.");
}

void TestInsight::resultLineOfTheOpenDocument() {
    QFETCH(Fill, fill);
    QFETCH(QString, line);
    Program p;
    const QString file =
        WindowTestKit::writeDocument(p.folder.path() + QStringLiteral("/d.dc1"), fill);
    // Starting with the file as the only argument opens it as the current document.
    TFormMain& f = p.start({file});
    QLabel* label = f.insight()->resultLine();
    // The label's accessible name is a fixed caption, while its text and accessible value carry
    // the figures.
    QCOMPARE(AccessKit::accessibleName(label), QStringLiteral("Итог расчета"));
    // It appears by itself once the window has settled.
    QTRY_COMPARE(label->text(), line);
    // A reader hears the figures, not only the caption.
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Value), line);
    // Opening a passing document raises no dialog of any kind.
    QVERIFY(p.dialogs.shown.isEmpty());
}

// A keystroke only restarts the pause: the figures follow once the user stops.
void TestInsight::typingWaitsForThePause() {
    Program p;
    const QString file =
        WindowTestKit::writeDocument(p.folder.path() + QStringLiteral("/d.dc1"), [](auto& d) {
            WindowTestKit::makePassing(d);
            d.formKind = 2;
            d.expectedIncome = *Money::parse(QStringLiteral("100000"));
        });
    TFormMain& f = p.start({file});
    // refresh() computes now instead of after the pause, giving a known line before typing.
    f.insight()->refresh();
    QCOMPARE(resultLine(f), u("Налог не исчисляется; предполагаемый доход: 100_000_руб."));
    TMaskedEdit* income = p.conditions()->meSupposeIncome;
    // Selecting all first makes the typed digits replace 100000 rather than add to it.
    income->selectAll();
    UiTestKit::typeText(income, QStringLiteral("250000"));
    // Right after the keystrokes the update is only scheduled: pending() is true and the line
    // still shows 100 000.
    QVERIFY(f.insight()->pending());
    QCOMPARE(resultLine(f), u("Налог не исчисляется; предполагаемый доход: 100_000_руб."));
    // Polls until the pause runs out and the new figure appears; after that nothing is pending.
    QTRY_COMPARE(resultLine(f), u("Налог не исчисляется; предполагаемый доход: 250_000_руб."));
    QVERIFY(!f.insight()->pending());
    // The pause stored the page: the model holds what was typed.
    QCOMPARE(f.declaration().expectedIncome, Money::fromRoubles(250000));
}

// A payer's withheld tax changed and the page stored: the line follows.
void TestInsight::storedPageMovesTheResult() {
    Program p;
    const QString file =
        WindowTestKit::writeDocument(p.folder.path() + QStringLiteral("/d.dc1"), [](auto& d) {
            WindowTestKit::makePassing(d);
            addPayer(d, "100000", "13000");
        });
    TFormMain& f = p.start({file});
    f.insight()->refresh();
    QCOMPARE(resultLine(f), u("К уплате: 0_руб."));
    // Writing into the model bypasses the page, and switching pages sets off the new calculation.
    // With 13000 due and 10000 withheld, 3000 is left to pay.
    f.declaration().thirteenSources.Get(0).taxWithheld = Money::fromRoubles(10000);
    f.pageButtonClicked(TPageId::PersonInfo);
    QTRY_COMPARE(resultLine(f), u("К уплате: 3_000_руб."));
    f.declaration().thirteenSources.Get(0).taxWithheld = Money::fromRoubles(14000);
    // 14000 withheld is 1000 more than the 13000 due, so the line turns to a refund.
    f.pageButtonClicked(TPageId::InitialData);
    QTRY_COMPARE(resultLine(f), u("К возврату: 1_000_руб."));
}

// The pause stores the page on screen; a store that only repeats what the page
// loaded is no edit, on any page.
void TestInsight::restingOnAPageKeepsTheDocumentSaved() {
    Program p;
    const QString file =
        WindowTestKit::writeDocument(p.folder.path() + QStringLiteral("/d.dc1"), [](auto& d) {
            WindowTestKit::makePassing(d);
            // All three flags, plus one currency entry and one business entry, let every page and
            // pane in the list below open with data.
            d.SetIncomeFlags(mTDeclaration::kFlagAgents | mTDeclaration::kFlagCurrency |
                             mTDeclaration::kFlagBusiness);
            addPayer(d, "100000", "13000");
            d.currencyIncomes.Add();
            d.businessActivities.Add();
        });
    TFormMain& f = p.start({file});
    f.show();
    // Opened as a finding would open them, so that no page check stands between.
    const std::pair<int, TPageId> pages[] = {{CheckPage::kConditions, TPageId::InitialData},
                                             {CheckPage::kThirteenNr, TPageId::RussianIncome},
                                             {CheckPage::kDeclarantName, TPageId::PersonInfo},
                                             {CheckPage::kDeclarantAddress, TPageId::PersonInfo},
                                             {CheckPage::kThirteen, TPageId::RussianIncome},
                                             {CheckPage::kCurrency, TPageId::ForeignIncome},
                                             {CheckPage::kBusiness, TPageId::Business},
                                             {CheckPage::kStandard, TPageId::Deduction},
                                             {CheckPage::kProperty, TPageId::Deduction},
                                             {CheckPage::kSocial, TPageId::Deduction},
                                             {CheckPage::kSecurities, TPageId::Deduction}};
    // For each finding code, showCheckFinding opens its page directly. refresh() then stores that
    // page, and the document must still count as saved because the stored values equal those
    // loaded. The failure message names the code.
    for (const auto& [code, page] : pages) {
        f.showCheckFinding(code, 0);
        QCOMPARE(f.currentPageId(), page);
        f.insight()->refresh();
        QVERIFY2(f.isSaved(), qPrintable(QString::number(code)));
    }
    QVERIFY(p.dialogs.shown.isEmpty());
}

// The payer's withheld tax typed on the 13 % page: the line follows after the
// pause, and again after the page is left.
void TestInsight::withheldTaxTypedOnThePayerPage() {
    // Opens the income page for a document whose one payer has 100000 income and 13000 withheld.
    IncomeTestKit::IncomePage page(0, [](mTDeclaration& d) { addPayer(d, "100000", "13000"); });
    TFormMain& f = page.form();
    auto* t = page.sub<TfrThirteenPercent>();
    QVERIFY(t);
    // The first payer is selected, so meHoldSum edits that payer's withheld tax.
    QCOMPARE(t->selectedPayer(), 0);
    QTRY_COMPARE(resultLine(f), u("К уплате: 0_руб."));
    // 9000 withheld against 13000 due leaves 4000 to pay once the pause ends.
    IncomeTestKit::typeAmount(t->meHoldSum, QStringLiteral("9000"));
    QVERIFY(f.insight()->pending());
    QTRY_COMPARE(resultLine(f), u("К уплате: 4_000_руб."));
    IncomeTestKit::typeAmount(t->meHoldSum, QStringLiteral("15000"));
    // Leaving the page also stores it. 15000 withheld is 2000 over the 13000 due, so the line
    // turns to a refund.
    QTest::mouseClick(f.pageButton(TPageId::InitialData), Qt::LeftButton);
    QCOMPARE(f.currentPageId(), TPageId::InitialData);
    QTRY_COMPARE(resultLine(f), u("К возврату: 2_000_руб."));
}

// Findings in five groups: all listed in check order with page, group and
// message; Enter on each opens its page with its field focused, as
// "Исправить" does.
void TestInsight::findingsOfFiveGroups() {
    Program p;
    const QString file =
        WindowTestKit::writeDocument(p.folder.path() + QStringLiteral("/d.dc1"), [](auto& d) {
            WindowTestKit::makePassing(d);
            // Each change plants one finding. They are: a representative signer with no name, an
            // empty surname, a payer whose 100 income is below the 200 withheld, a currency income
            // with no currency code, a property deduction with no object name, and a
            // four-character OKATO where 11 are needed.
            d.signerKind = 1;
            d.representativeDocument = QStringLiteral("Доверенность");
            d.person.surname.clear();
            addPayer(d, "100", "200");
            d.SetIncomeFlags(mTDeclaration::kFlagAgents | mTDeclaration::kFlagCurrency);
            mTCurrencyIncome& c = d.currencyIncomes.Get(d.currencyIncomes.Add());
            c.unitsOnIncomeDate = 1;
            c.rateOnIncomeDate = Money::fromRoubles(30);
            c.incomeCode = 1010;
            c.incomeInCurrency = Money::fromRoubles(100);
            d.propertyDeduction.granted = 1;
            d.propertyDeduction.objectKind = 0;
            d.propertyDeduction.ownershipKind = 1;
            d.propertyDeduction.taxpayerSign = 1;
            d.person.okato = QStringLiteral("4528");
        });
    TFormMain& f = p.start({file});
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // acFindings carries Ctrl+E. The key press sent to the window opens the panel and moves focus
    // to its list.
    QAction* command = f.insight()->acFindings;
    QCOMPARE(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    QTest::keyClick(&f, Qt::Key_E, Qt::ControlModifier);
    TFindingsPanel* panel = f.insight()->findingsPanel();
    QVERIFY(panel->isVisible());
    QTreeWidget* list = panel->list();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    // The panel must pass AccessKit's naming check with nothing reported.
    QVERIFY(AccessKit::namingFaults(panel).isEmpty());

    const struct {
        const char* page;
        const char* group;
        const char* message;
        TPageId opens;
        const char* field; // what a screen reader names the focused field; "" none checked
    } rows[] = {
        {"Задание условий", "Задание условий", "Не указаны ФИО подписанта-представителя",
         TPageId::InitialData, "ФИО"},
        {"Сведения о декларанте", "Сведения о декларанте", "Не введена фамилия",
         TPageId::PersonInfo, "Фамилия"},
        {"Доходы, полученные в РФ", "Доходы, облагаемые ставкой 13%",
         "По данному источнику выплаты общая сумма дохода меньше удержанной суммы",
         TPageId::RussianIncome, ""},
        {"Доходы за пределами РФ", "Доходы в валюте",
         "По данному источнику выплаты не указан код валюты", TPageId::ForeignIncome, ""},
        {"Вычеты", "Имущественный налоговый вычет", "Не введено наименование объекта",
         TPageId::Deduction, ""},
        {"Сведения о декларанте", "Сведения о декларанте",
         "Не введен код ОКАТО(11 симв.) по месту жительства", TPageId::PersonInfo, "ОКАТО"},
    };
    // The list holds exactly these six rows, in the order the check finds them. The OKATO finding
    // comes last although it lies on the declarant page, so rows are not grouped by page.
    QCOMPARE(list->topLevelItemCount(), int(std::size(rows)));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const auto& r = rows[i];
        QTreeWidgetItem* item = list->topLevelItem(i);
        QCOMPARE(item->text(0), QString::fromUtf8(r.page));
        QCOMPARE(item->text(1), QString::fromUtf8(r.group));
        QCOMPARE(item->text(2), QString::fromUtf8(r.message));
        // Focus returns to the list before each Enter, since the previous row moved it to a field
        // on another page.
        list->setFocus();
        list->setCurrentItem(item);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(f.currentPageId(), r.opens);
        // Rows with an empty field name check only which page opens.
        if (*r.field) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused && f.currentPage()->isAncestorOf(focused));
            QCOMPARE(AccessKit::spoken(AccessKit::accessibleName(focused)),
                     QString::fromUtf8(r.field));
        }
    }
    QVERIFY(p.dialogs.unexpected.isEmpty());
    // The panel's list is the check's own.
    QCOMPARE(panel->findings().front().message, FirstFinding(f.declaration()).message);
}

// Texts the export cannot write and amounts or codes out of their range, as an
// older file brings them: each finding names its field and opens it focused,
// on whichever page or pane it lies.
void TestInsight::findingsOfTextsAndRanges() {
    Program p;
    const QString file =
        WindowTestKit::writeDocument(p.folder.path() + QStringLiteral("/d.dc1"), [](auto& d) {
            WindowTestKit::makePassing(d);
            // A line feed, control character U+0001 and a tab go into three declarant fields. The
            // expected messages show them as backslash escapes.
            d.person.patronymic = QStringLiteral("Ивано\nвич");
            d.person.street = QStringLiteral("Тверская\u0001");
            d.person.flat = QStringLiteral("12\t");
            mTThirteenPercent& s = addPayer(d, "100000", "13000");
            auto row = s.GetRow(0);
            // auto makes row a copy, so ReplaceRow has to write the month of 13, outside 1 to 12,
            // back into the source.
            row.month = 13;
            s.ReplaceRow(0, row);
            mTConstructionDeduct& h = d.propertyDeduction;
            h.granted = 1;
            h.objectKind = 2;
            h.ownershipKind = 1;
            h.taxpayerSign = 1;
            h.objectRegionCode = QStringLiteral("77");
            h.rightRegDate = TDateTime::fromYmd(2011, 3, 1);
            h.firstUseYear = TDateTime::fromYmd(2011, 1, 1);
            h.shareNumerator = h.shareDenominator = 1;
            h.objectStreet = QStringLiteral("Ленина\u0002");
            // The raw value 1000000005 is shown as 100000,0005, four places after the comma, which
            // the check rejects for having more than two.
            h.objectCost = Money::fromRaw(1000000005);
        });
    TFormMain& f = p.start({file});
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_E, Qt::ControlModifier);
    QTreeWidget* list = f.insight()->findingsPanel()->list();
    // Ctrl+E opened the panel once its list holds the focus.
    QTRY_COMPARE(QApplication::focusWidget(), list);

    const struct {
        const char* group;
        const char* message;
        TPageId opens;
        const char* field; // the focused field as a screen reader names it; "" the list
    } rows[] = {
        {"Сведения о декларанте",
         "Поле «Отчество»: в тексте «Ивано\\nвич» недопустимый символ: перевод строки",
         TPageId::PersonInfo, "Отчество"},
        {"Сведения о декларанте",
         "Поле «Улица»: в тексте «Тверская\\x01» недопустимый символ: управляющий символ U+0001",
         TPageId::PersonInfo, "Улица"},
        {"Сведения о декларанте",
         "Поле «Квартира»: в тексте «12\\t» недопустимый символ: табуляция", TPageId::PersonInfo,
         "Квартира"},
        {"Доходы, облагаемые ставкой 13%",
         "Источник выплаты № 1, доход № 1, поле «Месяц получения дохода»: номер месяца должен "
         "быть от 1 до 12: 13",
         TPageId::RussianIncome, ""},
        {"Имущественный налоговый вычет",
         "Поле «Улица»: в тексте «Ленина\\x02» недопустимый символ: управляющий символ U+0002",
         TPageId::Deduction, "Улица"},
        {"Имущественный налоговый вычет",
         "Поле «Стоимость объекта (доли)»: больше двух знаков после запятой: 100000,0005",
         TPageId::Deduction, "Стоимость объекта (доли)"},
    };
    // Six rows, one per planted fault, in the check's order.
    QCOMPARE(list->topLevelItemCount(), int(std::size(rows)));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const auto& r = rows[i];
        QTreeWidgetItem* item = list->topLevelItem(i);
        QCOMPARE(item->text(1), QString::fromUtf8(r.group));
        QCOMPARE(item->text(2), QString::fromUtf8(r.message));
        list->setFocus();
        list->setCurrentItem(item);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(f.currentPageId(), r.opens);
        // Unlike the previous test, every row must leave focus inside the opened page, even where
        // no field name is compared.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && f.currentPage()->isAncestorOf(focused));
        if (*r.field)
            QCOMPARE(AccessKit::spoken(AccessKit::accessibleName(focused)),
                     QString::fromUtf8(r.field));
    }
    QVERIFY(p.dialogs.unexpected.isEmpty());
}

void TestInsight::calculationReportWindow() {
    Program p;
    const QString file =
        WindowTestKit::writeDocument(p.folder.path() + QStringLiteral("/d.dc1"), [](auto& d) {
            WindowTestKit::makePassing(d);
            // 13 % of 100000 is 13000; with 10000 withheld, 3000 remains to pay.
            addPayer(d, "100000", "10000");
        });
    TFormMain& f = p.start({file});
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Triggering the action opens the report window, which insight() keeps and returns.
    f.insight()->acCalcReport->trigger();
    TCalcReportWindow* w = f.insight()->reportWindow();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Расчет налога"));
    QVERIFY(AccessKit::namingFaults(w).isEmpty());
    const QString text = w->view()->toPlainText();
    // The window shows the report's own figures.
    QVERIFY(text.contains(QStringLiteral("Налоговая база")));
    // (plain text turns the no-break spaces into spaces)
    QVERIFY(text.contains(QStringLiteral("100 000 руб.")));
    // text() keeps the no-break spaces, so it is compared through u().
    QVERIFY(
        w->text().contains(u("  Сумма налога, подлежащая уплате (доплате) в бюджет: 3_000_руб.")));
    // It follows the document while open.
    f.declaration().thirteenSources.Get(0).taxWithheld = Money::fromRoubles(13000);
    f.pageButtonClicked(TPageId::PersonInfo);
    QTRY_VERIFY(
        w->text().contains(u("  Сумма налога, подлежащая уплате (доплате) в бюджет: 0_руб.")));

    // Printed and saved as PDF through the print preview, on A4 pages.
    p.dialogs.saveFile = p.folder.path() + QStringLiteral("/report.pdf");
    int pages = 0;
    bool saved = false;
    // Each dialog gets this answer. A print preview lays out its pages, records their count and
    // saves the PDF before being rejected; any other dialog is simply rejected.
    p.dialogs.then([&](QDialog& d) {
        auto* preview = qobject_cast<TPrintPreview*>(&d);
        if (!preview)
            return int(QDialog::Rejected);
        // updatePreview renders the report first, so pageCount counts real pages rather than an
        // empty preview.
        preview->view()->updatePreview();
        pages = preview->pageCount();
        saved = preview->savePdf();
        return int(QDialog::Rejected);
    });
    QPushButton* print = w->findChild<QPushButton*>(QStringLiteral("printReport"));
    QVERIFY(print);
    print->click();
    // Only the preview dialog appears, titled after the report window.
    QCOMPARE(p.dialogs.shown, QStringList{QStringLiteral("Просмотр - Расчет налога")});
    QVERIFY(saved);
    // The short report fits on a single A4 page.
    QCOMPARE(pages, 1);
    QFile pdf(p.dialogs.saveFile);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with the bytes %PDF-, which shows a real PDF was written at the scripted
    // path.
    QVERIFY(pdf.read(5) == "%PDF-");

    // Escape hides the report window.
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

QTEST_MAIN(TestInsight)
#include "test_insight.moc"
