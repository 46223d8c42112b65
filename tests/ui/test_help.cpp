// The help: F1 everywhere opens the topic of what is on screen, every topic
// and anchor the program or a link names exists, the contents lists every
// topic, Back and Forward walk the history, and every amount the help states
// is the one the calculation uses.

#include "ProgramFixture.h"
#include "WindowTestKit.h"
#include "calc/CalcTestKit.h"
#include "model/BusinessNorm.h"
#include "ui/business/InputBusinessIncome.h"
#include "ui/currency/InputCurrencySourseIncome.h"
#include "ui/declarant/FramePersonData.h"
#include "ui/deductions/FormChildEduSum.h"
#include "ui/deductions/FormDif.h"
#include "ui/deductions/FormInputSoursePens.h"
#include "ui/deductions/FrameDeductData.h"
#include "ui/income/Input13Income.h"
#include "ui/income/Input13NRIncome.h"
#include "ui/income/Input13SourseIncome.h"
#include "ui/income/Input30SourseIncome.h"
#include "ui/income/Input35SourseIncome.h"
#include "ui/income/RussianIncome.h"
#include "ui/insight/CalcReportWindow.h"
#include "ui/insight/CheckError.h"
#include "ui/pickers/CodeTablePickers.h"
#include "ui/pickers/DirectoryPickers.h"
#include "ui/pickers/IncomeCodePickers.h"
#include "ui/pickers/LoadSounForm.h"
#include "ui/pickers/OkvedPicker.h"
#include "ui/shell/AboutForm.h"
#include "ui/shell/HelpTopics.h"
#include "ui/shell/HelpWindow.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

using namespace kit;

namespace {

// Points at the help folder in the source tree, not the copy a running program uses, so every read
// and every resolution check below works against the topics as they ship.
const QDir kHelp(QStringLiteral(QARV_SOURCE_DIR "/data/help"));

// An unreadable or missing file gives an empty string, so any later contains() check on it fails
// rather than the test stopping. The bytes are decoded as UTF-8.
QString readTopic(const QString& file) {
    QFile f(kHelp.filePath(file));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Gives bare file names of the regular *.htm files directly in the folder. The folder is listed
// afresh on each call, so resolves() rescans it for every target.
QStringList topicFiles() {
    return kHelp.entryList({QStringLiteral("*.htm")}, QDir::Files);
}

// "file.htm#anchor" exists: the file, and the anchor in it.
bool resolves(const QString& target) {
    // section(…, 0, 0) keeps everything before the first '#', and section(…, 1) keeps everything
    // after it, or gives an empty string when there is no '#'. For example, "income.htm#rate13"
    // splits into "income.htm" and "rate13", while "foreign.htm" splits into "foreign.htm" and "".
    const QString file = target.section(QLatin1Char('#'), 0, 0);
    const QString anchor = target.section(QLatin1Char('#'), 1);
    if (!topicFiles().contains(file))
        return false;
    // An anchor counts only as the literal text name="anchor" inside the file. An id attribute or
    // single quotes would not match. A target with no anchor needs only the file to exist.
    return anchor.isEmpty() || readTopic(file).contains(QStringLiteral("name=\"%1\"").arg(anchor));
}

// A program whose help folder holds the shipped topics, with every page open
// to its document.
struct HelpProgram : Program {
    // The constructor copies every shipped topic into the test folder's help subfolder before
    // start(), so the program finds them there. It then writes a passing declaration with the
    // given form kind and the agents, currency and business income flags set, opens it, and waits
    // for the main window to be active. A failing QVERIFY returns from the constructor early, with
    // the failure already recorded.
    explicit HelpProgram(quint8 formKind) {
        QDir(folder.path()).mkpath(QStringLiteral("help"));
        for (const QString& topic : topicFiles())
            QFile::copy(kHelp.filePath(topic), folder.file(QStringLiteral("help/") + topic));
        const QString file = WindowTestKit::writeDocument(
            folder.file(QStringLiteral("h.dc1")), [formKind](mTDeclaration& d) {
                WindowTestKit::makePassing(d);
                d.formKind = formKind;
                d.SetIncomeFlags(mTDeclaration::kFlagAgents | mTDeclaration::kFlagCurrency |
                                 mTDeclaration::kFlagBusiness);
            });
        start({file});
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Presses F1 in the widget and gives the topic the help window shows.
    QString f1(QWidget* widget) {
        // Sub-pages put in place show on the next pass of the event loop.
        QCoreApplication::processEvents();
        // The key goes to the given widget itself, so the topic found depends on where that widget
        // sits in the window.
        QTest::keyClick(widget, Qt::Key_F1);
        THelpWindow* help = form->helpWindow();
        // A missing or hidden help window gives a marker string rather than a null dereference, so
        // the QCOMPARE that follows fails and prints that marker.
        if (!help || !help->isVisible())
            return QStringLiteral("(no help)");
        const QString anchor = help->currentAnchor();
        // The result has the form "topic#anchor", or just "topic" when there is no anchor. This is
        // the same form the data rows use and resolves() accepts.
        return help->currentTopic() + (anchor.isEmpty() ? QString() : QLatin1Char('#') + anchor);
    }
};

// Falls back to the window itself when nothing in it has focus, so F1 still has a receiver.
QWidget* focusIn(QWidget* w) {
    QWidget* f = w->focusWidget();
    return f ? f : w;
}

using DialogMaker = std::function<QWidget*(TFormMain&)>;

// Every dialog of the program, made as its page makes it.
const std::vector<std::pair<const char*, DialogMaker>>& dialogs() {
    // The list is built once, on the first call. Each maker makes a new dialog parented to the
    // main form, except SOUN import, which hands back a window the form already holds. The first
    // member of each pair names a data row, and the position in the list is the index
    // f1InEveryDialog fetches.
    static const std::vector<std::pair<const char*, DialogMaker>> list{
        {"payer at 13%",
         [](TFormMain& f) { return new TfmInput13SourseIncome(&f, f.checkAsker(), false); }},
        {"income row at 13%",
         [](TFormMain& f) {
             return new TfmInput13Income(&f, f.checkAsker(), TfmInput13Income::Mode::Resident);
         }},
        {"income row of a specialist",
         [](TFormMain& f) { return new TfmInput13NRIncome(&f, f.checkAsker()); }},
        {"dividends",
         [](TFormMain& f) { return new TfmInput30SourseIncome(&f, f.checkAsker(), 9); }},
        {"payer at 35%",
         [](TFormMain& f) { return new TfmInput35SourseIncome(&f, f.checkAsker()); }},
        {"foreign income", [](TFormMain& f) { return new TfmInputCurrencySourseIncome(&f, f); }},
        {"business activity", [](TFormMain& f) { return new TfmInputBusinessIncome(&f, f); }},
        {"OKVED", [](TFormMain& f) { return new TFormOKVED(&f, f); }},
        {"deduction combination", [](TFormMain& f) { return new TfmDif(&f); }},
        {"single parent by month", [](TFormMain& f) { return new TfmDif2(&f); }},
        {"child's education", [](TFormMain& f) { return new TfmChildEduSum(&f); }},
        {"pension contract",
         [](TFormMain& f) { return new TfmInputSoursePens(&f, f.checkAsker()); }},
        {"inspections", [](TFormMain& f) { return new TfmInputInspectionNumber(&f, {}); }},
        {"countries", [](TFormMain& f) { return new TfmGrazhd(&f, {}); }},
        {"currencies", [](TFormMain& f) { return new TfmInputCurrencyCode(&f, {}); }},
        {"document kinds", [](TFormMain& f) { return new TfmDocType(&f); }},
        {"regions", [](TFormMain& f) { return new TfmRegionName(&f); }},
        {"income codes", [](TFormMain& f) { return new TfmInputIncomeCode(&f, {}); }},
        {"deduction codes", [](TFormMain& f) { return new TfmInputDeductCode(&f, {}); }},
        {"SOUN import", [](TFormMain& f) -> QWidget* { return f.loadSounWindow(); }},
        {"page check", [](TFormMain& f) { return new TfmCheckError(&f); }},
        {"whole check", [](TFormMain& f) { return new TfmCheckAllError(&f); }},
        {"calculation report", [](TFormMain& f) { return new TCalcReportWindow(&f); }},
        {"about", [](TFormMain& f) { return new TfmAbout(&f); }},
    };
    return list;
}

// The help's amounts as it writes them: "40&nbsp;000&nbsp;руб.".
QString roubles(const char* digits) {
    // Inserts "&nbsp;" every three digits, working from the right so an insertion never shifts a
    // position still to come. For "40000" the size is 5, so the loop inserts at index 2, giving
    // "40&nbsp;000", then stops at -1. For "400" the loop starts at 0 and never runs.
    QString s = QString::fromLatin1(digits);
    for (int i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QStringLiteral("&nbsp;"));
    return s + QStringLiteral("&nbsp;руб.");
}

// Adds one 13% source with stdDeductionsHere set and twelve rows, one for each month 1 to 12, all
// with the same amount.
void addMonthlyIncome(mTDeclaration& d, const char* amount) {
    mTThirteenPercent& s = AddThirteen(d, QString(), "0", {});
    s.stdDeductionsHere = 1;
    for (qint16 m = 1; m <= 12; ++m)
        s.AddRow(Row(2000, amount, m));
}

// The standard deduction of a year with that monthly income.
std::unique_ptr<kTSvodSum> standard(const char* monthly, qint32 personal, qint32 childMode,
                                    int children, int third = 0, int disabled = 0) {
    // Builds a resident with that monthly income and a granted standard deduction. It sets all
    // three *Const flags to 1, sets the given counts, and returns the calculation summary.
    auto d = Resident();
    addMonthlyIncome(*d, monthly);
    mTStandartDeduct& sd = d->standardDeduction;
    sd.granted = 1;
    sd.personalCode = personal;
    sd.childMode = childMode;
    sd.childrenConst = sd.thirdConst = sd.disabledConst = 1;
    sd.childrenCount = children;
    sd.thirdCount = third;
    sd.disabledCount = disabled;
    return Calc(*d);
}

// The income limit of a deduction: the last month counted while the income
// from the start of the year reaches the limit exactly, and not a kopeck more.
Money incomeLimit(const char* monthlyAtLimit, int months, int kTSvodSumPrilE1::*counted) {
    // Runs the calculation twice: once at the exact monthly amount and once one kopeck above it.
    // The counted field must equal months at the limit and months - 1 just above it; otherwise a
    // default Money comes back instead of the cumulative figure. For "10000" over 4 months, the
    // income after four months is 40000, and at 10000.01 a fourth month would pass it.
    const Money monthly = M(monthlyAtLimit);
    const auto at = standard(monthlyAtLimit, 103, 101, 1);
    // Kept in a named QByteArray so the const char* handed to standard() stays valid for the whole
    // call.
    const QByteArray above = (monthly + M("0.01")).toString().toLatin1();
    const auto over = standard(above.constData(), 103, 101, 1);
    if (at->prilE1.*counted != months || over->prilE1.*counted != months - 1)
        return Money();
    // cumulative is indexed from zero, so the total after the months-th month sits at months - 1.
    return at->prilE1.cumulative[std::size_t(months - 1)];
}

// An exact share; a remainder shows as a figure no help states.
Money divided(Money m, qint64 n) {
    // Divides the raw value exactly. Any remainder gives fromRaw(-1) instead, which no stated
    // figure equals, so an uneven share fails its row. For example, a yearly 4800 gives 400 a
    // month, while a yearly 4801 gives the -1 value.
    return m.raw() % n == 0 ? Money::fromRaw(m.raw() / n) : Money::fromRaw(-1);
}

Money perMonth(Money yearly) {
    return divided(yearly, 12);
}

} // namespace

// Each private slot is a test. A slot ending in _data fills the rows that its same-named slot then
// runs once per row.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    // subPage -1 means the page is shown without choosing a sub-page. The rows named non-resident
    // use form kind 1 but the same sub-page indices as kind 0. For instance, Thirteen under kind 1
    // is still expected to lead to income.htm#rate13.
    void f1OnEveryPage_data() {
        QTest::addColumn<int>("formKind");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("subPage");
        QTest::addColumn<QString>("topic");
        auto row = [](const char* name, int kind, TPageId page, int sub, const char* topic) {
            QTest::newRow(name) << kind << int(page) << sub << QString::fromLatin1(topic);
        };
        row("conditions", 0, TPageId::InitialData, -1, "conditions.htm");
        row("name and document", 0, TPageId::PersonInfo, 0, "declarant.htm#name");
        row("address", 0, TPageId::PersonInfo, 1, "declarant.htm#address");
        row("13%", 0, TPageId::RussianIncome, TfrRussianIncome::Thirteen, "income.htm#rate13");
        row("9%", 0, TPageId::RussianIncome, TfrRussianIncome::Dividends, "income.htm#dividends");
        row("35%", 0, TPageId::RussianIncome, TfrRussianIncome::ThirtyFive, "income.htm#rate35");
        row("non-resident 30%", 1, TPageId::RussianIncome, TfrRussianIncome::Thirteen,
            "income.htm#rate13");
        row("non-resident 15%", 1, TPageId::RussianIncome, TfrRussianIncome::Dividends,
            "income.htm#dividends");
        row("non-resident 13% specialists", 1, TPageId::RussianIncome, TfrRussianIncome::ThirteenNr,
            "income.htm#specialists");
        row("foreign", 0, TPageId::ForeignIncome, -1, "foreign.htm");
        row("business", 0, TPageId::Business, -1, "business.htm");
        row("standard", 0, TPageId::Deduction, TfrFrameDeductData::Standard,
            "deductions.htm#standard");
        row("property", 0, TPageId::Deduction, TfrFrameDeductData::Property,
            "deductions.htm#property");
        row("social", 0, TPageId::Deduction, TfrFrameDeductData::Social, "deductions.htm#social");
        row("securities", 0, TPageId::Deduction, TfrFrameDeductData::Securities,
            "deductions.htm#securities");
    }
    // Only the one cast below that matches the frame actually shown acts, and each casts only when
    // the row gives a sub-page. F1 then goes to the focused widget of the main window, and the
    // topic it yields must both match the row and resolve in the shipped tree.
    void f1OnEveryPage() {
        QFETCH(int, formKind);
        QFETCH(int, page);
        QFETCH(int, subPage);
        QFETCH(QString, topic);
        HelpProgram p{quint8(formKind)};
        // Placed before pageButtonClicked so it is already set when the page switch runs.
        p.dialogs.thenCheck(TfmCheckError::SkipAll);
        p.form->pageButtonClicked(TPageId(page));
        TThinkingFrame* shown = p.form->currentPage();
        // The income frame's showSubPage takes a second argument, passed here as 0.
        if (auto* income = qobject_cast<TfrRussianIncome*>(shown); income && subPage >= 0)
            income->showSubPage(subPage, 0);
        if (auto* deductions = qobject_cast<TfrFrameDeductData*>(shown); deductions && subPage >= 0)
            deductions->showSubPage(TfrFrameDeductData::SubPage(subPage));
        if (auto* person = qobject_cast<TfrPersonData*>(shown); person && subPage >= 0)
            person->showSubPage(subPage);
        QCOMPARE(p.f1(focusIn(p.form.get())), topic);
        QVERIFY(resolves(topic));
    }

    // Each dialog as the user meets it: shown over the window, F1 pressed in
    // it; and a message box over it asks for the dialog's topic.
    void f1InEveryDialog_data() {
        // One row per entry of dialogs(), named by its label and carrying its position.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(dialogs().size()); ++i)
            QTest::newRow(dialogs()[std::size_t(i)].first) << i;
    }
    void f1InEveryDialog() {
        QFETCH(int, index);
        HelpProgram p(0);
        QWidget* dialog = dialogs()[std::size_t(index)].second(*p.form);
        // Making the dialog a top-level window shows it over the form as its own window, as the
        // user meets it.
        dialog->setWindowFlag(Qt::Window);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The expected topic comes from the class-to-topic map by the dialog's class name. It must
        // be non-empty and resolve before F1 is even tried.
        const QString expected = HelpTopics::ofClass(dialog->metaObject()->className());
        QVERIFY2(!expected.isEmpty(), dialog->metaObject()->className());
        QVERIFY2(resolves(expected), qPrintable(expected));
        QCOMPARE(p.f1(focusIn(dialog)), expected);

        // f1() looks only at whether the help window is visible. Without this hide, the box's F1
        // would pass even if it opened nothing.
        p.form->helpWindow()->hide();
        {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Qarv 2011"), QStringLiteral("?"),
                            QMessageBox::Ok, dialog);
            box.show();
            // The box is parented to the dialog, and its F1 must give the dialog's topic, not one
            // of its own. The box is destroyed at the end of this block, before the dialog.
            QCOMPARE(p.f1(&box), expected);
        }
        // The SOUN import window belongs to the form, so only dialogs the test itself made are
        // deleted.
        if (dialog != p.form->loadSounWindow())
            delete dialog;
    }

    // The map names only topics and anchors that exist; links between topics
    // resolve too, and the contents lists every topic.
    void topicsAndLinksResolve() {
        // Each topic in the class map, anchor included, must exist.
        for (const auto& [cls, topic] : HelpTopics::byClass())
            QVERIFY2(resolves(QString::fromLatin1(topic)), topic);
        const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
        for (const QString& file : topicFiles())
            for (const QRegularExpressionMatch& m : link.globalMatch(readTopic(file))) {
                QString target = m.captured(1);
                // A link within the same page ("#x") gets the file name put in front, so
                // resolves() sees "file.htm#x". Every other href must name a topic in the folder,
                // because resolves() knows no other target.
                if (target.startsWith(QLatin1Char('#')))
                    target.prepend(file);
                QVERIFY2(resolves(target), qPrintable(file + QStringLiteral(": ") + target));
            }
        // The contents page must link every other topic by the exact text href="file". The
        // contents page itself is left out of this check.
        const QString contents = readTopic(THelpWindow::kContentsTopic);
        for (const QString& file : topicFiles())
            if (file != THelpWindow::kContentsTopic)
                QVERIFY2(contents.contains(QStringLiteral("href=\"%1\"").arg(file)),
                         qPrintable(file));
    }

    // F1 on the main window opens the first topic, which the later Back step shows to be
    // conditions.htm. At that point there is no history in either direction. Each of the three
    // buttons must carry an '&' mnemonic in its text and an accessible description.
    void backForwardAndContents() {
        HelpProgram p(0);
        p.f1(focusIn(p.form.get()));
        THelpWindow* help = p.form->helpWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        QVERIFY(!help->btBack->isEnabled());
        QVERIFY(!help->btForward->isEnabled());
        for (QPushButton* b : {help->btBack, help->btForward, help->btContents})
            QVERIFY2(b->text().contains(QLatin1Char('&')) && !b->accessibleDescription().isEmpty(),
                     qPrintable(b->text()));

        QTest::mouseClick(help->btContents, Qt::LeftButton);
        QCOMPARE(help->currentTopic(), THelpWindow::kContentsTopic);
        // As a click on a link of the contents does.
        help->browser->setSource(
            help->browser->source().resolved(QUrl(QStringLiteral("filing.htm#refund"))));
        QCOMPARE(help->currentTopic(), QStringLiteral("filing.htm"));
        QVERIFY(help->btBack->isEnabled());

        // Alt+Left goes back even when sent to the Contents button, moving from filing to
        // contents, and Forward becomes available.
        QTest::keyClick(help->btContents, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(help->currentTopic(), THelpWindow::kContentsTopic);
        QVERIFY(help->btForward->isEnabled());
        QTest::mouseClick(help->btBack, Qt::LeftButton);
        // This is the start of the history, so Back is disabled again.
        QCOMPARE(help->currentTopic(), QStringLiteral("conditions.htm"));
        QVERIFY(!help->btBack->isEnabled());
        // Alt+Right sent to the browser moves forward to contents, and the click then reaches
        // filing.htm. The anchor survives the round trip, and being at the end of the history
        // disables Forward.
        QTest::keyClick(help->browser, Qt::Key_Right, Qt::AltModifier);
        QTest::mouseClick(help->btForward, Qt::LeftButton);
        QCOMPARE(help->currentTopic(), QStringLiteral("filing.htm"));
        QCOMPARE(help->currentAnchor(), QStringLiteral("refund"));
        QVERIFY(!help->btForward->isEnabled());
    }

    // Every amount in roubles the help states is in this table, and equals
    // what the calculation takes.
    void limitsAreTheCalculations_data() {
        // Each row holds a topic file, a text that must occur literally in it, and the Money the
        // calculation gives for that figure.
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("stated");
        QTest::addColumn<Money>("computed");
        auto row = [](const char* name, const char* topic, const QString& stated, Money computed) {
            QTest::newRow(name) << QString::fromLatin1(topic) << stated << computed;
        };
        // Reused for two rows, the personal 400 and the first-child 1000.
        const auto oneChild = standard("1000", 103, 101, 1);
        row("400 a month for oneself", "deductions.htm", roubles("400"),
            perMonth(oneChild->prilE1.ВычСтанд218_1_3));
        // This stated text has no rouble suffix, and the following word ties the match to one spot
        // in the topic. The test slot still reads 500 from its leading digits.
        row("500 a month", "deductions.htm", QStringLiteral("500 или"),
            perMonth(standard("1000", 104, 0, 0)->prilE1.ВычСтанд218_1_2));
        row("3000 a month", "deductions.htm", roubles("3000") + QStringLiteral(" в месяц (коды"),
            perMonth(standard("1000", 105, 0, 0)->prilE1.ВычСтанд218_1_1));
        row("1000 for a first child", "deductions.htm", roubles("1000"),
            perMonth(oneChild->prilE1.ВычСтандРеб));
        row("3000 from the third child", "deductions.htm", roubles("3000"),
            perMonth(standard("1000", 103, 101, 0, 1)->prilE1.ВычСтандРеб));
        row("3000 for a disabled child", "deductions.htm", roubles("3000"),
            perMonth(standard("1000", 103, 101, 0, 0, 1)->prilE1.ВычСтРебИнв));
        // Halving the monthly figure checks that a single parent gets double. A yearly 24000 gives
        // 2000 a month, and half of that is 1000.
        row("double for a single parent", "deductions.htm", roubles("1000"),
            divided(perMonth(standard("1000", 103, 102, 1)->prilE1.ВычСтРебОпек), 2));
        // 10000 × 4 months = 40000, and 28000 × 10 months = 280000, which are the income limits
        // the help states.
        row("40000 for oneself", "deductions.htm", roubles("40000"),
            incomeLimit("10000", 4, &kTSvodSumPrilE1::КолМес40000));
        row("280000 for children", "deductions.htm", roubles("280000"),
            incomeLimit("28000", 10, &kTSvodSumPrilE1::КолМес280000));

        // Builds a resident with one 13% income of 1000000 and a granted social deduction. The
        // callback fills in the claimed amounts before the calculation runs.
        auto social = [](auto fill) {
            auto d = Resident();
            AddThirteen(*d, QString(), "0", {Row(2000, "1000000")});
            d->socialDeduction.granted = 1;
            fill(d->socialDeduction);
            return Calc(*d);
        };
        // The claims total 200000, and the row expects the deduction to stop at 120000.
        row("120000 in total", "deductions.htm", roubles("120000"),
            social([](mTSocialDeduct& s) {
                s.ownEducation = M("100000");
                s.treatment = M("100000");
            })->prilE2.РасчВычСоц219_2.ИтогВычСоциал);
        // 90000 is claimed for one child's education, and the row expects 50000.
        row("50000 per child's education", "deductions.htm", roubles("50000"),
            social([](mTSocialDeduct& s) {
                s.AddChildEducation(M("90000"));
            })->prilE2.РасчВычСоцБез219_2.СумОбуч);
        // A donation of 900000 against 1000000 of income must be held to 250000. Dividing by 10000
        // turns that into 25, the figure stated as a percentage.
        row("charity 25 % of income", "deductions.htm", QStringLiteral("25&nbsp;%"),
            divided(social([](mTSocialDeduct& s) {
                        s.charity = M("900000");
                    })->prilE2.РасчВычСоцБез219_2.СумБлагЦел,
                    10000));

        {
            // The object costs 5000000 and is fully owned (share 1/1), against 100000 of income.
            // What the return uses now plus what remains for the following year must together come
            // to 2000000.
            auto d = Resident();
            AddThirteen(*d, QString(), "0", {Row(2000, "100000")});
            mTConstructionDeduct& z = d->propertyDeduction;
            z.granted = 1;
            z.rightRegDate = TDateTime::fromYmd(2010, 3, 1);
            z.shareNumerator = z.shareDenominator = 1;
            z.objectCost = M("5000000");
            const auto sum = Calc(*d);
            row("2000000 for a home", "deductions.htm", roubles("2000000"),
                sum->prilZ.РасхНовВычНД + sum->prilZ.ОстВычПрхСлед);
        }
        // Builds one income row of 5000000 in month 1, with the given income code, deduction code
        // and declared deduction amount.
        auto sale = [](qint32 code, qint32 deductionCode, const char* deduction) {
            auto d = Resident();
            AddThirteen(*d, QString(), "0", {Row(code, "5000000", 1, deductionCode, deduction)});
            return Calc(*d);
        };
        row("1000000 for a flat sold", "income.htm", roubles("1000000"),
            sale(1510, 901, "0")->prilH1.ВычЖилИмущ.ВычИмущИтог);
        row("250000 for other property", "income.htm", roubles("250000"),
            sale(1520, 906, "900000")->prilH1.ВычИноеИмущ.ВычИнИмущИтог);
        // The norm of 100000 must be 20000, so dividing by 1000 gives the stated 20.
        row("20 % business norm", "business.htm", QStringLiteral("20&nbsp;%"),
            divided(BusinessExpenseNorm(M("100000")), 1000));
        {
            auto d = Resident();
            AddThirtyFive(*d, 2740, "10000", "0", 505, "10000");
            row("4000 of prizes exempt", "income.htm", roubles("4000"),
                Calc(*d)->prilM2.ДоходНеНалОбщ);
        }
    }
    // The stated text must appear in the topic as is. Its leading figure is then compared, in
    // roubles, with the computed value.
    void limitsAreTheCalculations() {
        QFETCH(QString, topic);
        QFETCH(QString, stated);
        QFETCH(Money, computed);
        QVERIFY2(readTopic(topic).contains(stated), qPrintable(stated));
        // Anchored at the start, so only the leading figure counts. "40&nbsp;000&nbsp;руб." gives
        // 40000, "25&nbsp;%" gives 25, and "500 или" gives 500. Text with no leading digits gives
        // an empty capture, which converts to 0.
        static const QRegularExpression figure(QStringLiteral("^\\d{1,3}(?:&nbsp;\\d{3})*"));
        const QString digits = figure.match(stated).captured().remove(QStringLiteral("&nbsp;"));
        QCOMPARE(computed, Money::fromRoubles(digits.toLongLong()));
    }

    // No amount in roubles in the help escapes the table above.
    void everyStatedAmountIsChecked() {
        // Catches grouped figures followed by "&nbsp;руб.". For example,
        // "2&nbsp;000&nbsp;000&nbsp;руб." reduces to "2000000". Amounts written in other forms,
        // such as the plain "500" or the percentages, fall outside this pattern.
        const QRegularExpression amount(QStringLiteral("(\\d{1,3}(?:&nbsp;\\d{3})*)&nbsp;руб\\."));
        // Lists the rouble figures of the rows above. A new amount in the help needs both a row
        // there and an entry here.
        const QStringList checked{"400",   "3000",    "1000",    "40000",  "280000", "120000",
                                  "50000", "2000000", "1000000", "250000", "4000"};
        for (const QString& file : topicFiles())
            for (const QRegularExpressionMatch& m : amount.globalMatch(readTopic(file))) {
                const QString value = QString(m.captured(1)).remove(QStringLiteral("&nbsp;"));
                QVERIFY2(checked.contains(value), qPrintable(file + QStringLiteral(": ") + value));
            }
    }
};

// Creates the application object and runs every private slot. The moc include that follows is
// needed because Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
