/*
 * Exercises the main window shell: startup and command-line handling, page buttons and their
 * enabling, and the create/open/save cycle with its save prompt. It also covers page and document
 * checks, preview, print and export, help, toolbars, and the window placement kept in the settings
 * file. Each test builds a Program fixture, which supplies a working folder, start() and close()
 * for the window, and a dialog layer. That layer records every dialog title in dialogs.shown and
 * answers from values scripted beforehand through then*, openFile, saveFile and folder, so answers
 * are set up before the call that raises them. Documents are prepared on disk with writeDocument
 * and makePassing, and results are read back from TFormMain, its pages, written files and the INI
 * settings.
 */
#include "ProgramFixture.h"
#include "ScriptedDialogs.h"
#include "UiTestKit.h"
#include "WindowTestKit.h"
#include "ui/conditions/FrameInitialData.h"
#include "ui/declarant/FramePersonAddress.h"
#include "ui/declarant/FramePersonData.h"
#include "ui/declarant/FramePersonName.h"
#include "ui/deductions/FrameDeductData.h"
#include "ui/income/RussianIncome.h"
#include "ui/shell/HelpWindow.h"
#include "ui/shell/Main.h"
#include "ui/shell/PageButton.h"
#include "ui/shell/ProgramSettings.h"
#include "ui/shell/TextConventions.h"
#include "ui/shell/WindowPlacement.h"
#include "ui/widgets/MaskedEdit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace WindowTestKit;

// Lets TStoredPlacement be a QTest data column for placement_data.
Q_DECLARE_METATYPE(TStoredPlacement)

namespace {

// Message boxes are recorded as this title, its "|" and then the text, so expected entries are
// kTitle + message.
const QString kTitle = QStringLiteral("Qarv 2011|");
// The text a document that cannot be read produces, both at start and on Open.
const QString kBadFormat =
    QStringLiteral("Неправильный формат файла декларации, возможно он поврежден.");

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Applies TextConventions once, before any slot builds a window.
    void initTestCase() { TextConventions::apply(); }

    void startsWithANewDocumentOnTheConditionsPage() {
        Program p;
        TFormMain& f = p.start();
        QCOMPARE(f.windowTitle(), QStringLiteral("Без имени - Qarv 2011"));
        QVERIFY(p.conditions());
        QCOMPARE(f.currentPageId(), TPageId::InitialData);
        QVERIFY(f.pageButton(TPageId::InitialData)->isChecked());
        QVERIFY(f.isSaved());
        QVERIFY(f.fileName().isEmpty());
        // A new document has income flag 1 and automatic sheet counting on. Later tests check both
        // again to tell a fresh document from a half-read one.
        QCOMPARE(f.declaration().incomeFlags(), quint8(1));
        QCOMPARE(f.declaration().autoCountSheets, quint8(1));
        // Both directory pickers are loaded by the time start() returns.
        QVERIFY(f.inspectionPickerReady());
        QVERIFY(f.countryPickerReady());
        QVERIFY(p.dialogs.shown.isEmpty());
    }

    void pageButtons() {
        Program p;
        TFormMain& f = p.start();
        // For a new document only the foreign-income and business pages start disabled.
        const struct {
            TPageId id;
            const char* name;
            QString caption;
            bool enabled;
        } rows[] = {
            {TPageId::InitialData, "fbInitialData", QStringLiteral("Задание условий"), true},
            {TPageId::PersonInfo, "fbPrsonInfo", QStringLiteral("Сведения о декларанте"), true},
            {TPageId::RussianIncome, "fbRussianIncome", QStringLiteral("Доходы, полученные в РФ"),
             true},
            {TPageId::ForeignIncome, "fbForeignIncome", QStringLiteral("Доходы за пределами РФ"),
             false},
            {TPageId::Business, "fbBusinessIncome", QStringLiteral("Предприниматели"), false},
            {TPageId::Deduction, "fbDeduction", QStringLiteral("Вычеты"), true},
        };
        for (const auto& r : rows) {
            QToolButton* b = f.pageButton(r.id);
            QCOMPARE(b->objectName(), QString::fromLatin1(r.name));
            QCOMPARE(b->text(), r.caption);
            QCOMPARE(b->isEnabled(), r.enabled);
            // Every button is 75 high, and buttons are stacked in TPageId order at y = 75 × id.
            QCOMPARE(b->height(), 75);
            QCOMPARE(b->y(), 75 * int(r.id));
            // The open page's caption is bold and still shows every letter.
            auto* pb = qobject_cast<TPageButton*>(b);
            QVERIFY(pb);
            // CaptionFont returns the bold font the open page's caption gets inside CaptionArea.
            // The measure below uses the button's own flags to prove that the bold caption still
            // fits that width.
            const QFont bold =
                TPageButton::CaptionFont(b->font(), true, pb->CaptionArea(), r.caption);
            QVERIFY(bold.bold());
            QVERIFY2(QFontMetrics(bold)
                             .boundingRect(pb->CaptionArea(), TPageButton::kCaptionFlags, r.caption)
                             .width() <= pb->CaptionArea().width(),
                     qPrintable(r.caption));
        }
        // Tooltips end with the page's Ctrl+number shortcut.
        QCOMPARE(f.pageButton(TPageId::InitialData)->toolTip(),
                 QStringLiteral("Выбор режима ввода (Ctrl+1)"));
        QCOMPARE(f.pageButton(TPageId::Business)->toolTip(),
                 QStringLiteral("Доходы, полученные от проедпринимательской деятельности без "
                                "образования юридического лица и частной практики (Ctrl+5)"));
    }

    void enablingRuleFollowsTheOpenedDocument() {
        Program p;
        const QString file = writeDocument(p.folder.file("nonres.dc1"), [](mTDeclaration& d) {
            // Form kind 1 with income flag 1 disables the deductions page.
            d.formKind = 1;
            d.SetIncomeFlags(1);
        });
        TFormMain& f = p.start({file});
        QVERIFY(!f.pageButtonEnabled(TPageId::Deduction));
        QVERIFY(f.pageButtonEnabled(TPageId::RussianIncome));
        // A new document has form 0 and income flag 1: "Вычеты" comes back.
        f.CreateDoc();
        QVERIFY(f.pageButtonEnabled(TPageId::Deduction));
        QCOMPARE(f.declaration().formKind, quint8(0));
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("prefix");
        // An optional -p or -P before the document name does not stop it from opening.
        QTest::newRow("the document alone") << QStringList();
        QTest::newRow("after -p") << QStringList{QStringLiteral("-p")};
        QTest::newRow("after -P") << QStringList{QStringLiteral("-P")};
    }
    void commandLine() {
        QFETCH(QStringList, prefix);
        Program p;
        const QString file = writeDocument(p.folder.file("ivanov.dc1"), [](mTDeclaration& d) {
            d.inspectionCode = QStringLiteral("7702");
        });
        TFormMain& f = p.start(prefix + QStringList{file});
        QCOMPARE(f.windowTitle(), QStringLiteral("ivanov.dc1 - Qarv 2011"));
        QCOMPARE(f.declaration().inspectionCode, QStringLiteral("7702"));
        // The inspection code reaches both the model and the conditions page's edit.
        QCOMPARE(p.conditions()->meInspection->text(), QStringLiteral("7702"));
        QCOMPARE(QFileInfo(f.fileName()).fileName(), QStringLiteral("ivanov.dc1"));
        QVERIFY(f.isSaved());
    }

    void threeArgumentsOpenNothing() {
        Program p;
        const QString file = writeDocument(p.folder.file("a.dc1"), [](mTDeclaration&) {});
        // Three arguments match none of the forms above, so the program starts with a new document
        // and no message.
        TFormMain& f = p.start({file, file, file});
        QVERIFY(f.fileName().isEmpty());
        QVERIFY(p.dialogs.shown.isEmpty());
    }

    // Whatever way a load fails, the user gets a fresh document and a message;
    // never a half-read declaration.
    void loadFailureAtStartEndsInAFreshDocument_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // 200 bytes of 'x', which is not a document at all.
        QTest::newRow("not a document") << "garbage" << kBadFormat;
        QTest::newRow("missing declarant streams") << "nostream" << kBadFormat;
        // No file is written for this row. The single message is counted, but its text is not
        // compared.
        QTest::newRow("no such file") << "absent" << QString();
    }
    void loadFailureAtStartEndsInAFreshDocument() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Program p;
        const QString file = p.folder.file("broken.dc1");
        // Each kind prepares the file differently; "absent" writes nothing.
        if (kind == QLatin1String("garbage")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(200, 'x'));
        } else if (kind == QLatin1String("nostream")) {
            writeWithoutDeclarant(file);
        }
        TFormMain& f = p.start({file});
        // Exactly one message, whatever the failure.
        QCOMPARE(p.dialogs.shown.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(p.dialogs.shown.at(0), kTitle + message);
        QCOMPARE(f.windowTitle(), QStringLiteral("Без имени - Qarv 2011"));
        QVERIFY(f.fileName().isEmpty());
        // Fresh: the half-read inspection code of the damaged file is not there.
        QVERIFY(f.declaration().inspectionCode.isEmpty());
        QCOMPARE(f.declaration().incomeFlags(), quint8(1));
        QCOMPARE(f.declaration().autoCountSheets, quint8(1));
    }

    void openFailureEndsInAFreshDocument() {
        Program p;
        TFormMain& f = p.start();
        const QString file = p.folder.file("half.dc1");
        // writeWithoutDeclarant leaves a file that reads only partly, so the checks below prove
        // the partial data is dropped.
        writeWithoutDeclarant(file);
        p.dialogs.openFile = file;
        // Acknowledges the format message.
        p.dialogs.thenButton(QMessageBox::Ok);
        f.OpenDoc();
        QCOMPARE(p.dialogs.shown, QStringList{kTitle + kBadFormat});
        QVERIFY(f.declaration().inspectionCode.isEmpty());
        QVERIFY(f.fileName().isEmpty());
        QCOMPARE(f.windowTitle(), QStringLiteral("Без имени - Qarv 2011"));
        QVERIFY(p.conditions());
    }

    void openOffersEveryEdition() {
        Program p;
        TFormMain& f = p.start();
        const QString file = writeDocument(p.folder.file("b.dc1"), [](mTDeclaration& d) {
            d.person.surname = QStringLiteral("Петров");
        });
        p.dialogs.openFile = file;
        f.OpenDoc();
        // The open dialog lists this edition's suffix first, then each older one, then the generic
        // pattern.
        QCOMPARE(p.dialogs.lastOpenFilters,
                 QStringLiteral("Qarv 2011 (*.dc1);;Qarv 2010 (*.dc0);;Qarv 2009 (*.dc9);;"
                                "Qarv 2008 (*.dc8);;Qarv 2007 (*.dc7);;Qarv 2006 (*.dc6);;"
                                "Qarv 2005 (*.dc5);;Qarv 200* (*.dcl)"));
        QCOMPARE(f.declaration().person.surname, QStringLiteral("Петров"));
        QCOMPARE(f.windowTitle(), QStringLiteral("b.dc1 - Qarv 2011"));
        // Cancelling the dialog leaves a new document.
        p.dialogs.openFile.clear();
        f.OpenDoc();
        QVERIFY(f.declaration().person.surname.isEmpty());
        QCOMPARE(f.windowTitle(), QStringLiteral("Без имени - Qarv 2011"));
    }

    void buildingAPageLeavesTheDocumentSavedAndTypingChangesIt() {
        Program p;
        TFormMain& f = p.start();
        QTest::mouseClick(f.pageButton(TPageId::RussianIncome), Qt::LeftButton);
        // The conditions page stops us: no inspection.
        QVERIFY(f.isSaved());
        // Skip lets the declarant page open despite the failing conditions check; building the
        // page must not count as an edit.
        f.show();
        p.dialogs.thenCheck(TfmCheckError::Skip);
        QTest::mouseClick(f.pageButton(TPageId::PersonInfo), Qt::LeftButton);
        QCOMPARE(f.currentPageId(), TPageId::PersonInfo);
        QVERIFY(f.isSaved());
        auto* person = qobject_cast<TfrPersonData*>(f.currentPage());
        auto* name = qobject_cast<TfrPersonNaim*>(person->currentSubPage());
        // One typed letter is an edit.
        UiTestKit::typeText(name->meSurName, QStringLiteral("Ж"));
        QVERIFY(!f.isSaved());
    }

    void savePrompt_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("written");
        // Cancel keeps the edit and the document. No, or a cancelled save dialog, moves on
        // unsaved. A chosen name writes the file before the new document starts.
        QTest::newRow("Cancel: nothing changes")
            << int(QMessageBox::Cancel) << "" << false << false;
        QTest::newRow("No: on without saving") << int(QMessageBox::No) << "" << true << false;
        QTest::newRow("Yes, save dialog cancelled: on without saving")
            << int(QMessageBox::Yes) << "" << true << false;
        QTest::newRow("Yes, a name chosen: saved, then on")
            << int(QMessageBox::Yes) << "prompt.dc1" << true << true;
    }
    void savePrompt() {
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, goesOn);
        QFETCH(bool, written);
        Program p;
        TFormMain& f = p.start();
        // Typing 7 into the correction number makes the document unsaved; the edit shows as 07.
        UiTestKit::typeText(p.conditions()->meNumVer, "7");
        QVERIFY(!f.isSaved());
        if (!saveAs.isEmpty())
            p.dialogs.saveFile = p.folder.file(saveAs);
        p.dialogs.thenButton(QMessageBox::StandardButton(answer));
        // CreateDoc asks first because of that edit.
        f.CreateDoc();
        QCOMPARE(p.dialogs.shown, QStringList{kTitle + "Вы хотите сохранить декларацию?"});
        QCOMPARE(f.isSaved(), goesOn);
        QCOMPARE(f.declaration().correctionNumber, goesOn ? 0 : 0);
        // Moving on resets the edit to the new document's 0; staying keeps 07.
        QCOMPARE(p.conditions()->meNumVer->text(), goesOn ? QStringLiteral("0") : "07");
        // The save dialog appears only after Yes.
        QCOMPARE(p.dialogs.fileDialogs, answer == QMessageBox::Yes ? 1 : 0);
        QCOMPARE(QFileInfo::exists(p.folder.file("prompt.dc1")), written);
        if (written) {
            mTDeclaration d;
            d.LoadFromFile(p.folder.file("prompt.dc1"));
            // The written file holds the typed 7, so the page was stored before saving.
            QCOMPARE(d.correctionNumber, 7);
        }
        QVERIFY(p.dialogs.unexpected.isEmpty());
    }

    void savedDocumentAsksNothing() {
        Program p;
        TFormMain& f = p.start();
        // Nothing was edited, so neither CreateDoc, OpenDoc nor close asks anything. With no
        // openFile scripted, OpenDoc just leaves a new document.
        f.CreateDoc();
        f.OpenDoc();
        QVERIFY(p.dialogs.shown.isEmpty());
        QVERIFY(f.close());
    }

    void closeQuery() {
        Program p;
        TFormMain& f = p.start();
        f.show();
        UiTestKit::typeText(p.conditions()->meNumVer, "1");
        // Cancel at the prompt refuses the close and leaves the window visible.
        p.dialogs.thenButton(QMessageBox::Cancel);
        QVERIFY(!f.close());
        QVERIFY(f.isVisible());
        p.dialogs.thenButton(QMessageBox::No);
        QVERIFY(f.close());
    }

    void saveAsksForANameAndKeepsIt() {
        Program p;
        TFormMain& f = p.start();
        UiTestKit::typeText(p.conditions()->meNumVer, "3");
        // The first save of an unnamed document opens the save dialog at this name.
        p.dialogs.saveFile = p.folder.file("first.dc1");
        QVERIFY(f.SaveDoc());
        QCOMPARE(p.dialogs.lastSaveFilters, QStringLiteral("Qarv 2011 (*.dc1)"));
        QCOMPARE(p.dialogs.lastSaveSuffix, QStringLiteral("dc1"));
        // The dialog starts in a folder that exists.
        QVERIFY(QFileInfo(p.dialogs.lastSaveFolder).isDir());
        QVERIFY(f.isSaved());
        QCOMPARE(f.windowTitle(), QStringLiteral("first.dc1 - Qarv 2011"));
        // The second save asks nothing.
        UiTestKit::typeText(p.conditions()->meNumVer, "4");
        QVERIFY(f.SaveDoc());
        QCOMPARE(p.dialogs.fileDialogs, 1);
        mTDeclaration d;
        d.LoadFromFile(p.folder.file("first.dc1"));
        // Typing 3 and then 4 into the same edit gives 34 in the saved file, proving the second
        // save wrote the newer page.
        QCOMPARE(d.correctionNumber, 34);
    }

    // A new document's save dialog starts in the documents folder, or at home
    // where there is none: a missing folder would be offered as the file name.
    void saveDialogStartsInAFolderThatExists() {
        Program p;
        TFormMain& f = p.start();
        const QString home = QFileInfo(p.folder.file("x")).absolutePath();
        const QByteArray oldHome = qgetenv("HOME");
        // The guard restores HOME even when a check fails and the test returns early.
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
        qputenv("HOME", QFile::encodeName(home));
        // No saveFile is scripted, so the dialog is cancelled and SaveDoc returns false; only the
        // offered folder matters here.
        QVERIFY(!f.SaveDoc());
        QCOMPARE(p.dialogs.lastSaveFolder, home);
        // Once Documents exists under the home folder, it becomes the starting folder.
        QVERIFY(QDir(home).mkdir(QStringLiteral("Documents")));
        QVERIFY(!f.SaveDoc());
        QCOMPARE(p.dialogs.lastSaveFolder, home + QStringLiteral("/Documents"));
    }

    void olderEditionIsSavedUnderADc1Name() {
        Program p;
        const QString old = writeDocument(p.folder.file("old.dc0"), [](mTDeclaration& d) {
            d.person.surname = QStringLiteral("Сидоров");
        });
        // Keeps the bytes of the .dc0 file before opening, to prove that saving leaves them
        // untouched.
        const QByteArray before = [&] {
            QFile f(old);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        TFormMain& f = p.start({old});
        UiTestKit::typeText(p.conditions()->meNumVer, "2");
        QVERIFY(f.SaveDoc());
        // Save swaps the old suffix for .dc1 and writes a new file beside the old one.
        QCOMPARE(QFileInfo(f.fileName()).fileName(), QStringLiteral("old.dc1"));
        QVERIFY(QFileInfo::exists(p.folder.file("old.dc1")));
        QFile again(old);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), before);
    }

    // The save prompt writes an older edition's document under the .dc1 name too,
    // or "Yes" would write over the old file.
    void savePromptLeavesTheOlderEditionsFileAlone() {
        Program p;
        const QString old = writeDocument(p.folder.file("old.dcl"), [](mTDeclaration&) {});
        // The old file's size before the prompt, compared after the "Yes".
        const qint64 before = QFileInfo(old).size();
        TFormMain& f = p.start({old});
        UiTestKit::typeText(p.conditions()->meNumVer, "5");
        p.dialogs.thenButton(QMessageBox::Yes);
        f.CreateDoc();
        // The .dcl file keeps its size; the answer wrote old.dc1 instead.
        QCOMPARE(QFileInfo(old).size(), before);
        mTDeclaration d;
        d.LoadFromFile(p.folder.file("old.dc1"));
        QCOMPARE(d.correctionNumber, 5);
    }

    void saveAsWritesTheNameAsChosen() {
        Program p;
        TFormMain& f = p.start();
        // Save As keeps the chosen .dc5 suffix instead of renaming to .dc1.
        p.dialogs.saveFile = p.folder.file("copy.dc5");
        QVERIFY(f.SaveAsDoc());
        QVERIFY(QFileInfo::exists(p.folder.file("copy.dc5")));
        QCOMPARE(f.windowTitle(), QStringLiteral("copy.dc5 - Qarv 2011"));
        // A cleared saveFile cancels the dialog, and SaveAsDoc reports false.
        p.dialogs.saveFile.clear();
        QVERIFY(!f.SaveAsDoc());
    }

    void failedSaveChangesNothing() {
        Program p;
        TFormMain& f = p.start();
        UiTestKit::typeText(p.conditions()->meNumVer, "1");
        // The folder does not exist, so writing fails with one message and nothing changes.
        p.dialogs.saveFile = p.folder.file("no/such/folder/x.dc1");
        p.dialogs.thenButton(QMessageBox::Ok);
        QVERIFY(!f.SaveDoc());
        QCOMPARE(p.dialogs.shown.size(), 1);
        QVERIFY(!f.isSaved());
        QCOMPARE(f.windowTitle(), QStringLiteral("Без имени - Qarv 2011"));
        // Inside the save prompt a failed save stops the command.
        p.dialogs.thenButton(QMessageBox::Yes);
        p.dialogs.thenButton(QMessageBox::Ok);
        f.CreateDoc();
        QCOMPARE(p.conditions()->meNumVer->text(), QStringLiteral("01"));
        QVERIFY(!f.isSaved());
    }

    void failingPageCheckKeepsThePageAndFocusesTheField() {
        Program p;
        TFormMain& f = p.start();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        p.dialogs.thenCheck(TfmCheckError::Fix);
        p.dialogs.thenReject(); // the inspection picker opened by the focus
        QTest::mouseClick(f.pageButton(TPageId::PersonInfo), Qt::LeftButton);
        // The page check is recorded as "Проверка: " with the page, "|" and the message, followed
        // by the picker's title.
        QCOMPARE(p.dialogs.shown,
                 (QStringList{"Проверка: Задание условий|Не введен номер инспекции",
                              "Справочник инспекций"}));
        // The failing check keeps the conditions page open and its button checked.
        QCOMPARE(f.currentPageId(), TPageId::InitialData);
        QVERIFY(f.pageButton(TPageId::InitialData)->isChecked());
        QVERIFY(!f.pageButton(TPageId::PersonInfo)->isChecked());
        QVERIFY(p.conditions()->bnInspection->hasFocus());
    }

    void failingPageCheckWithoutDirectoryFocusesTheCode() {
        // Program(false) starts without the inspections directory. Its button is disabled, so Fix
        // focuses the code edit and no picker opens.
        Program p(false);
        TFormMain& f = p.start();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QVERIFY(!p.conditions()->bnInspection->isEnabled());
        p.dialogs.thenCheck(TfmCheckError::Fix);
        QTest::mouseClick(f.pageButton(TPageId::PersonInfo), Qt::LeftButton);
        QCOMPARE(f.currentPageId(), TPageId::InitialData);
        QVERIFY(p.conditions()->meInspection->hasFocus());
        QVERIFY(p.dialogs.unexpected.isEmpty());
    }

    void pageButtonsFromTheKeyboard() {
        Program p;
        const QString file = writeDocument(p.folder.file("ok.dc1"), makePassing);
        TFormMain& f = p.start({file});
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Ctrl+number opens the page with that number.
        QTest::keyClick(&f, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(f.currentPageId(), TPageId::PersonInfo);
        // A disabled page stays closed.
        QTest::keyClick(&f, Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(f.currentPageId(), TPageId::PersonInfo);
        QTest::keyClick(&f, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(f.currentPageId(), TPageId::InitialData);
    }

    // In the smallest window these pages need no sideways scrolling.
    void pagesFitTheSmallestWindow() {
        Program p;
        const QString file = writeDocument(p.folder.file("ok.dc1"), [](mTDeclaration& d) {
            makePassing(d);
            // These flags enable the foreign-income and business pages, so each of them can be
            // checked.
            d.SetIncomeFlags(mTDeclaration::kFlagAgents | mTDeclaration::kFlagCurrency |
                             mTDeclaration::kFlagBusiness);
        });
        TFormMain& f = p.start({file});
        // The window is shrunk to its minimum before it is shown.
        f.resize(kMinWindowWidth, kMinWindowHeight);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QScrollBar* sideways = f.findChild<QScrollArea*>()->horizontalScrollBar();
        auto fits = [&](const char* what) {
            // Lets layout settle after each switch before reading the scroll range; a maximum of 0
            // means nothing scrolls sideways.
            QApplication::processEvents();
            QVERIFY2(sideways->maximum() == 0, what);
        };
        fits("conditions");
        const std::pair<TPageId, const char*> pages[] = {
            {TPageId::PersonInfo, "declarant"},
            {TPageId::RussianIncome, "income in the country"},
            {TPageId::ForeignIncome, "foreign income"},
            {TPageId::Business, "business"},
        };
        for (const auto& [page, what] : pages) {
            f.pageButton(page)->click();
            fits(what);
        }
        // The deductions page has its own panes, each switched by a button and checked separately.
        f.pageButton(TPageId::Deduction)->click();
        auto* deductions = qobject_cast<TfrFrameDeductData*>(f.currentPage());
        QVERIFY(deductions);
        const std::pair<QToolButton*, const char*> subPages[] = {
            {deductions->fbStandartDeduct, "standard deductions"},
            {deductions->fbConstructionDeduct, "property deduction"},
            {deductions->fbPensDeduct, "social deductions"},
            {deductions->fbCB, "securities"},
        };
        for (const auto& [button, what] : subPages) {
            button->click();
            fits(what);
        }
        QVERIFY(p.dialogs.unexpected.isEmpty());
    }

    void placeholderPagesOpenAndCheckNothing() {
        Program p;
        const QString file = writeDocument(p.folder.file("ok.dc1"), makePassing);
        TFormMain& f = p.start({file});
        QTest::mouseClick(f.pageButton(TPageId::RussianIncome), Qt::LeftButton);
        QVERIFY(qobject_cast<TfrRussianIncome*>(f.currentPage()));
        QTest::mouseClick(f.pageButton(TPageId::Deduction), Qt::LeftButton);
        QVERIFY(qobject_cast<TfrFrameDeductData*>(f.currentPage()));
        QCOMPARE(f.currentPageId(), TPageId::Deduction);
        // Opening these pages raises no check message and stores nothing new.
        QVERIFY(p.dialogs.shown.isEmpty());
        QVERIFY(f.isSaved());
    }

    void documentCheckOpensThePageAndFieldOfAFinding() {
        Program p;
        const QString file = writeDocument(p.folder.file("nosurname.dc1"), [](mTDeclaration& d) {
            makePassing(d);
            d.person.surname.clear();
        });
        TFormMain& f = p.start({file});
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Fix opens the finding's page and focuses its field.
        p.dialogs.thenCheck(TfmCheckAllError::Fix);
        // RunDocumentCheck returns 1 here after Fix, and 2 after Cancel in the test below.
        QCOMPARE(f.RunDocumentCheck(), 1);
        QCOMPARE(p.dialogs.shown,
                 QStringList{"Проверка: Сведения о декларанте|Не введена фамилия"});
        QCOMPARE(f.currentPageId(), TPageId::PersonInfo);
        QVERIFY(f.pageButton(TPageId::PersonInfo)->isChecked());
        auto* person = qobject_cast<TfrPersonData*>(f.currentPage());
        QVERIFY(person);
        // Index 0 is the name pane, where the surname field is.
        QCOMPARE(person->currentIndex(), 0);
        auto* name = qobject_cast<TfrPersonNaim*>(person->currentSubPage());
        QVERIFY(name->meSurName->hasFocus());
    }

    void documentCheckOpensTheAddressSubPage() {
        Program p;
        const QString file = writeDocument(p.folder.file("noplace.dc1"), [](mTDeclaration& d) {
            makePassing(d);
            // With locality and street empty, the finding lies on the address pane (index 1), and
            // focus lands on meArea.
            d.person.locality.clear();
            d.person.street.clear();
        });
        TFormMain& f = p.start({file});
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        p.dialogs.thenCheck(TfmCheckAllError::Fix);
        f.CheckDoc();
        auto* person = qobject_cast<TfrPersonData*>(f.currentPage());
        QVERIFY(person);
        QCOMPARE(person->currentIndex(), 1);
        QVERIFY(person->fbPersonAddress->isChecked());
        QVERIFY(f.focusWidget() && f.focusWidget()->objectName() == QLatin1String("meArea"));
    }

    void documentCheckStoresThePageFirstAndCancelStops() {
        Program p;
        TFormMain& f = p.start();
        // The inspection typed nowhere else: the check sees what the page holds.
        p.dialogs.thenCheck(TfmCheckAllError::Cancel);
        // The new document has no inspection, so the check stops at the conditions page.
        QCOMPARE(f.RunDocumentCheck(), 2);
        QCOMPARE(p.dialogs.shown,
                 QStringList{"Проверка: Задание условий|Не введен номер инспекции"});
        QCOMPARE(f.currentPageId(), TPageId::InitialData);
    }

    void checkCommandReportsSuccess() {
        Program p;
        const QString file = writeDocument(p.folder.file("ok.dc1"), makePassing);
        TFormMain& f = p.start({file});
        p.dialogs.thenButton(QMessageBox::Ok);
        f.CheckDoc();
        QCOMPARE(p.dialogs.shown, QStringList{kTitle + "Проверка декларации завершена успешно"});
    }

    void previewAndPrintCheckFirst() {
        Program p;
        TFormMain& f = p.start();
        // The new document fails the check; Cancel stops the preview after the one check message.
        p.dialogs.thenCheck(TfmCheckAllError::Cancel);
        f.PreviewDoc();
        QCOMPARE(p.dialogs.shown.size(), 1);
        QVERIFY(p.dialogs.shown.at(0).startsWith(QStringLiteral("Проверка: ")));
        // The window is enabled again after the cancelled check.
        QVERIFY(f.isEnabled());

        // A second program with a passing document gets past the check to printing.
        Program q;
        const QString file = writeDocument(q.folder.file("ok.dc1"), makePassing);
        TFormMain& g = q.start({file});
        bool enabledMeanwhile = true;
        // Records whether the window was disabled while the message was up.
        q.dialogs.then([&](QDialog&) {
            enabledMeanwhile = g.isEnabled();
            return int(QMessageBox::Ok);
        });
        g.PrintDoc();
        QCOMPARE(q.dialogs.shown.size(), 1);
        // Printing reports a missing print module instead of printing.
        QVERIFY(q.dialogs.shown.at(0).contains(QStringLiteral("Не найден модуль печати")));
        QVERIFY(!enabledMeanwhile);
        QVERIFY(g.isEnabled());
    }

    void exportWritesTheFileIntoTheChosenFolder() {
        Program p;
        const QString file = writeDocument(p.folder.file("ok.dc1"), makePassing);
        TFormMain& f = p.start({file});
        QTemporaryDir out;
        // The folder dialog returns this temporary folder.
        p.dialogs.folder = out.path();
        bool enabledMeanwhile = true;
        p.dialogs.then([&](QDialog&) {
            enabledMeanwhile = f.isEnabled();
            return int(QMessageBox::Ok);
        });
        f.ExportDoc();
        QCOMPARE(p.dialogs.shown.size(), 1);
        const QString shown = p.dialogs.shown.at(0);
        QVERIFY2(shown.startsWith(kTitle + QStringLiteral("Сформирован файл NO_NDFL3_")),
                 qPrintable(shown));
        // The file name is the rest of the message after its prefix, and it must exist in the
        // chosen folder.
        const QString name = shown.mid((kTitle + QStringLiteral("Сформирован файл ")).size());
        QVERIFY(name.endsWith(QStringLiteral(".xml")));
        QVERIFY(QFileInfo::exists(QDir(out.path()).filePath(name)));
        QVERIFY(!enabledMeanwhile);
        QVERIFY(f.isEnabled());
    }

    void exportCancelledWritesNothing() {
        Program p;
        const QString file = writeDocument(p.folder.file("ok.dc1"), makePassing);
        TFormMain& f = p.start({file});
        // With no folder scripted, the folder dialog is cancelled: one file dialog, no message,
        // and the window is enabled again.
        f.ExportDoc();
        QCOMPARE(p.dialogs.fileDialogs, 1);
        QVERIFY(p.dialogs.shown.isEmpty());
        QVERIFY(f.isEnabled());
    }

    void exportIntoAReadOnlyFolderFails() {
        Program p;
        const QString file = writeDocument(p.folder.file("ok.dc1"), makePassing);
        TFormMain& f = p.start({file});
        // A folder that does not exist stands for one that cannot be written.
        p.dialogs.folder = p.folder.file("missing-folder");
        // Up to three messages are answered; only the last must be the write error.
        for (int i = 0; i < 3; ++i)
            p.dialogs.thenButton(QMessageBox::Ok);
        f.ExportDoc();
        QVERIFY(!p.dialogs.shown.isEmpty());
        QCOMPARE(p.dialogs.shown.last(), kTitle + "Ошибка записи. Файл не сформирован.");
    }

    void help() {
        Program p;
        TFormMain& f = p.start();
        p.dialogs.thenButton(QMessageBox::Ok);
        // No help file in the working folder yet, so only a message appears.
        f.Help();
        QCOMPARE(p.dialogs.shown, QStringList{kTitle + "Не найден файл справки Qarv2011.chm"});
        // Once the help file exists, Help opens the window at the main topic.
        p.folder.writeHelp();
        f.Help();
        QVERIFY(f.helpWindow());
        QVERIFY(f.helpWindow()->isVisible());
        QCOMPARE(f.helpWindow()->currentTopic(), QStringLiteral("runprogramm.htm"));
        f.helpWindow()->hide();
        // F1 anywhere in the window.
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // F1 pressed in a field of the conditions page shows help again.
        QTest::keyClick(p.conditions()->meFIO, Qt::Key_F1);
        QVERIFY(f.helpWindow()->isVisible());
    }

    // The shipped topics: every link reaches a topic, and each topic can be
    // reached from the main one.
    void helpTopicsLinkToTopicsThatExist() {
        // Reads the topics from the source tree, not from the test's working folder.
        const QDir help(QStringLiteral(QARV_SOURCE_DIR "/data/help"));
        const QStringList topics = help.entryList({QStringLiteral("*.htm")}, QDir::Files);
        // Captures each href up to a quote or "#", so "a.htm#x" counts as a.htm; an href holding
        // only a fragment does not match at all.
        const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
        QHash<QString, QStringList> links;
        for (const QString& topic : topics) {
            QFile f(help.filePath(topic));
            QVERIFY(f.open(QIODevice::ReadOnly));
            for (const QRegularExpressionMatch& m :
                 link.globalMatch(QString::fromUtf8(f.readAll()))) {
                // Every link must name a shipped topic; the failure message names the topic and
                // the link.
                QVERIFY2(topics.contains(m.captured(1)), qPrintable(topic + ": " + m.captured(1)));
                links[topic] << m.captured(1);
            }
        }
        // Walks the links from the main topic and marks each topic the first time it is reached;
        // the walk ends when no unvisited topic is left.
        QSet<QString> reached{THelpWindow::kMainTopic};
        QStringList todo{THelpWindow::kMainTopic};
        while (!todo.isEmpty())
            for (const QString& next : links.value(todo.takeLast()))
                if (!reached.contains(next)) {
                    reached.insert(next);
                    todo << next;
                }
        // The reached set must equal all topics, so a topic no link leads to fails the comparison.
        QCOMPARE(reached, QSet<QString>(topics.begin(), topics.end()));
    }

    void about() {
        Program p;
        TFormMain& f = p.start();
        p.dialogs.thenReject();
        f.About();
        // About opens one dialog with this title; it is rejected.
        QCOMPARE(p.dialogs.shown, QStringList{"О программе"});
    }

    void menusAndToolbar() {
        Program p;
        TFormMain& f = p.start();
        QCOMPARE(f.acExport->text(), QStringLiteral("&Экспорт в xml"));
        QCOMPARE(f.acSaveAs->text(), QStringLiteral("Сохранить &как..."));
        auto* exportButton = f.findChild<QToolButton*>(QStringLiteral("fbExsport"));
        QVERIFY(exportButton);
        QCOMPARE(exportButton->text(), QStringLiteral("Файл xml"));
        for (const char* name : {"fbCreate", "fbOpen", "fbSave", "fbView", "fbPrint", "fbCheck"})
            QVERIFY2(f.findChild<QToolButton*>(QLatin1String(name)), name);
        // With text labels the export button is 80 × 47; turning the labels off shrinks it to an
        // icon-only 35 × 35.
        QCOMPARE(exportButton->size(), QSize(80, 47));
        f.acTextLabels->trigger();
        QCOMPARE(exportButton->size(), QSize(35, 35));
        QCOMPARE(exportButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }

    void toolbarSettingsAreWrittenAndRead() {
        Program p;
        TFormMain& f = p.start();
        f.show();
        QVERIFY(f.standardPanel()->isVisible());
        // Both options are turned off, which hides the standard panel.
        f.acStdToolbar->trigger();
        f.acTextLabels->trigger();
        QVERIFY(!f.standardPanel()->isVisible());
        // Closing writes the settings.
        p.close();
        QSettings ini(p.folder.settingsFile(), QSettings::IniFormat);
        QCOMPARE(ini.value("ShowStdToolbar").toBool(), false);
        QCOMPARE(ini.value("TextLabels").toBool(), false);
        // A second start in the same folder reads them back into the actions and the panel.
        TFormMain& g = p.start();
        g.show();
        QVERIFY(!g.acStdToolbar->isChecked());
        QVERIFY(!g.acTextLabels->isChecked());
        QVERIFY(!g.standardPanel()->isVisible());
    }

    void settingsNamesIgnoreCase() {
        Program p;
        {
            QSettings ini(p.folder.settingsFile(), QSettings::IniFormat);
            // Names written in a different case from the one the program uses.
            ini.setValue("showstdtoolbar", false);
            ini.setValue("WLEFT", 12);
        }
        // Reopens the settings file after the direct writes above.
        p.settings = std::make_unique<TProgramSettings>(p.folder.settingsFile());
        QCOMPARE(p.settings->readBool(TProgramSettings::kShowStdToolbar),
                 std::optional<bool>(false));
        QCOMPARE(p.settings->readInt(TProgramSettings::kLeft), std::optional<int>(12));
        // A name never written reads as an empty optional.
        QCOMPARE(p.settings->readBool(TProgramSettings::kTextLabels), std::optional<bool>());
        // Writing kLeft updates the existing WLEFT entry and adds no second wLeft key.
        p.settings->write(TProgramSettings::kLeft, 40);
        p.settings->sync();
        QSettings ini(p.folder.settingsFile(), QSettings::IniFormat);
        QCOMPARE(ini.value("WLEFT").toInt(), 40);
        QVERIFY(!ini.contains("wLeft"));
    }

    void placementIsWrittenOnCloseAndReadBack() {
        Program p;
        {
            TFormMain& f = p.start();
            f.move(20, 30);
            f.resize(850, 600);
            // Closing writes the placement to the settings file.
            p.close();
        }
        QSettings ini(p.folder.settingsFile(), QSettings::IniFormat);
        QCOMPARE(ini.value("wWidth").toInt(), 850);
        QCOMPARE(ini.value("wHeight").toInt(), 600);
        QCOMPARE(ini.value("wLeft").toInt(), 20);
        QCOMPARE(ini.value("wTop").toInt(), 30);
        QCOMPARE(ini.value("FullScreen").toBool(), false);
        TFormMain& g = p.start();
        // The expected rectangle also goes through PlaceMainWindow with the real screen, since the
        // stored 850 × 600 at 20,30 may be adjusted to fit it.
        const QRect expected =
            PlaceMainWindow({true, false, 20, 30, 850, 600}, g.screen()->geometry().width(),
                            g.screen()->availableGeometry().height());
        QCOMPARE(QRect(g.pos(), g.size()), expected);
    }

    void fullScreenIsRestored() {
        Program p;
        {
            QSettings ini(p.folder.settingsFile(), QSettings::IniFormat);
            ini.setValue("FullScreen", true);
            ini.setValue("wLeft", 5);
            ini.setValue("wTop", 5);
            ini.setValue("wWidth", 900);
            ini.setValue("wHeight", 650);
        }
        TFormMain& f = p.start();
        // showPlaced applies the stored FullScreen, which maximizes the window.
        f.showPlaced();
        QVERIFY(f.isMaximized());
        p.close();
        QSettings ini(p.folder.settingsFile(), QSettings::IniFormat);
        QCOMPARE(ini.value("FullScreen").toBool(), true);
    }

    void noSettingsOpensCentredAtTheMinimum() {
        Program p;
        TFormMain& f = p.start();
        QCOMPARE(f.size(), QSize(800, 571));
        QCOMPARE(f.minimumSize(), QSize(800, 571));
        // Centred horizontally: left = (screen width − 800) / 2.
        QCOMPARE(f.x(), (f.screen()->geometry().width() - 800) / 2);
    }

    void placement_data() {
        QTest::addColumn<TStoredPlacement>("stored");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("workHeight");
        QTest::addColumn<QRect>("placed");
        // With nothing stored, the 800 × 571 minimum is centred in the 1280 × 994 area: (1280 −
        // 800) / 2 = 240, and (994 − 571) / 2 = 211 after integer division.
        QTest::newRow("nothing stored: 800 x 571 centred")
            << TStoredPlacement{} << 1280 << 994 << QRect(240, 211, 800, 571);
        // A left of 5000 is off the screen, so the width drops to the 800 minimum and the window
        // moves to 1280 − 800 = 480.
        QTest::newRow("900 x 700 at 5000,10 on a 1280 screen")
            << TStoredPlacement{true, false, 5000, 10, 900, 700} << 1280 << 994
            << QRect(480, 10, 800, 700);
        // Full screen ignores the stored rectangle and uses the centred minimum.
        QTest::newRow("full screen ignores the bounds")
            << TStoredPlacement{true, true, 100, 100, 900, 700} << 1280 << 994
            << QRect(240, 211, 800, 571);
        // Negative left and top are set to 0; the size is kept.
        QTest::newRow("negative left and top become 0")
            << TStoredPlacement{true, false, -40, -5, 900, 700} << 1280 << 994
            << QRect(0, 0, 900, 700);
        // Top 600 plus 700 exceeds 994, so the height falls to 571 and the top to 994 − 571 = 423.
        QTest::newRow("too low: back against the bottom")
            << TStoredPlacement{true, false, 10, 600, 900, 700} << 1280 << 994
            << QRect(10, 423, 900, 571);
        // A 640 × 480 screen cannot shrink the window below its 800 × 571 minimum, and a zero
        // stored size also yields that minimum.
        QTest::newRow("a screen smaller than the window")
            << TStoredPlacement{true, false, 0, 0, 0, 0} << 640 << 480 << QRect(0, 0, 800, 571);
        // 100 + 1000 ≤ 1280 and 50 + 800 ≤ 994, so nothing changes.
        QTest::newRow("stored as is when it fits")
            << TStoredPlacement{true, false, 100, 50, 1000, 800} << 1280 << 994
            << QRect(100, 50, 1000, 800);
    }
    // PlaceMainWindow is checked on its own, with no window, against each row.
    void placement() {
        QFETCH(TStoredPlacement, stored);
        QFETCH(int, screenWidth);
        QFETCH(int, workHeight);
        QFETCH(QRect, placed);
        QCOMPARE(PlaceMainWindow(stored, screenWidth, workHeight), placed);
    }

    // What a person does with the program: new document, conditions, declarant,
    // save, reopen, check, export.
    void aPersonFillsInSavesReopensChecksAndExports() {
        Program p;
        TFormMain& f = p.start();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // thenPick(0) chooses the first directory entry, which puts 7701 into the code.
        p.dialogs.thenPick(0);
        QTest::mouseClick(p.conditions()->bnInspection, Qt::LeftButton);
        QCOMPARE(p.conditions()->meInspection->text(), QStringLiteral("7701"));

        QTest::mouseClick(f.pageButton(TPageId::PersonInfo), Qt::LeftButton);
        auto* person = qobject_cast<TfrPersonData*>(f.currentPage());
        QVERIFY(person);
        auto* name = qobject_cast<TfrPersonNaim*>(person->currentSubPage());
        UiTestKit::typeText(name->meSurName, QStringLiteral("Иванов"));
        UiTestKit::typeText(name->meName, QStringLiteral("Иван"));
        UiTestKit::typeText(name->meINN, QStringLiteral("500100732259"));
        QTest::mouseClick(person->fbPersonAddress, Qt::LeftButton);
        auto* address = qobject_cast<TfrPersonAddress*>(person->currentSubPage());
        QVERIFY(address);
        // The region is picked by index 76 and is read back below as region code 77.
        p.dialogs.thenPick(76);
        QTest::mouseClick(address->bnRegion, Qt::LeftButton);
        UiTestKit::typeText(address->meArea, QStringLiteral("Москва"));
        UiTestKit::typeText(address->meOKATO, QStringLiteral("45286555000"));
        QVERIFY(p.dialogs.unexpected.isEmpty());

        p.dialogs.saveFile = p.folder.file("ivanov.dc1");
        // The first save asks for a name and uses the scripted one.
        f.acSave->trigger();
        QCOMPARE(f.windowTitle(), QStringLiteral("ivanov.dc1 - Qarv 2011"));
        // A new document clears the declarant; reopening the file restores it.
        f.acCreate->trigger();
        QVERIFY(f.declaration().person.surname.isEmpty());
        p.dialogs.openFile = p.folder.file("ivanov.dc1");
        f.acOpen->trigger();
        QCOMPARE(p.conditions()->meInspection->text(), QStringLiteral("7701"));
        QCOMPARE(f.declaration().person.regionCode, qint16(77));

        // Drops the titles recorded so far, so the check below sees only its own message.
        p.dialogs.shown.clear();
        p.dialogs.thenButton(QMessageBox::Ok);
        f.acCheck->trigger();
        QCOMPARE(p.dialogs.shown, QStringList{kTitle + "Проверка декларации завершена успешно"});
        QTemporaryDir out;
        p.dialogs.folder = out.path();
        p.dialogs.thenButton(QMessageBox::Ok);
        f.acExport->trigger();
        // The export file name carries the inspection code.
        QVERIFY(p.dialogs.shown.last().startsWith(kTitle + "Сформирован файл NO_NDFL3_7701"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 1);
        QVERIFY(p.dialogs.unexpected.isEmpty());
        // Checking and exporting do not count as edits.
        QVERIFY(f.isSaved());
    }

    void unreadableInspectionsStopTheProgram() {
        Program p(false);
        // Truncated XML for the inspections directory makes startup fail.
        p.folder.write(QStringLiteral("InspectionNumbers.xml"), QStringLiteral("<Inspections><"));
        TFormMain& f = p.start();
        // The failure does not end the test; the window holds the message in fatalMessage().
        QVERIFY(f.fatalMessage().startsWith(
            QStringLiteral("Поменяйте язык и региональные стандарты ОС на русские.")));
        p.close();
        // A program stopped at startup writes no settings file on close.
        QVERIFY(!QFileInfo::exists(p.folder.settingsFile()));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
