/*
 * Exercises the initial-data page of the main form through a Program fixture: how its radio
 * buttons, income boxes and fields react to clicks and typing, which page buttons of the main form
 * they enable, and what StoreToModel writes back into the declaration. Each test builds its own
 * Program, optionally writes a document with writeDocument and opens it through start, then
 * reaches the page through conditions(). Dialog answers are queued on p.dialogs before the action
 * that opens the dialog, and the titles of the dialogs shown collect in p.dialogs.shown for
 * comparison. Tests that depend on visibility or focus call f.show() first.
 */
#include "ProgramFixture.h"
#include "UiTestKit.h"
#include "WindowTestKit.h"
#include "ui/pickers/CodePicker.h"
#include "ui/shell/TextConventions.h"
#include "ui/widgets/MaskedEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace WindowTestKit;

namespace {

// Takes any QAbstractButton, so one helper serves both check boxes and radio buttons; the press
// goes through the widget's own mouse handling, so the page's slots run as they would for a user,
// unlike a setChecked call.
void click(QAbstractButton* b) {
    // On the indicator, which every check and radio button has at its left.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
}

// Check dialogs are recorded as this title prefix followed by the message, so a test appends the
// expected message to it and compares whole entries of p.dialogs.shown.
const QString kCheckTitle = QStringLiteral("Проверка: Задание условий|");

} // namespace

class TestFrameInitialData : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so every Program created later starts with the conventions
    // already applied.
    void initTestCase() { TextConventions::apply(); }

    // start() with no file opens a new document, so these are the page's defaults before any user
    // action.
    void newDocument() {
        Program p;
        TFormMain& f = p.start();
        TfrInitialData* c = p.conditions();
        QVERIFY(c->rbSimple->isChecked());
        QVERIFY(c->rbFLProch->isChecked());
        QVERIFY(c->rbGiveSelf->isChecked());
        // New documents declare income from tax agents.
        QVERIFY(c->chbIncomeInquiry->isChecked());
        QVERIFY(!c->chbIncomeCurrency->isChecked());
        QVERIFY(!c->chbIncomeBusiness->isChecked());
        // Deduction is enabled here because chbIncomeInquiry is ticked; with every income flag
        // cleared (declarationWithoutIncome) the same button is off.
        QVERIFY(f.pageButtonEnabled(TPageId::Deduction));
        QVERIFY(c->meInspection->isReadOnly());
        QVERIFY(c->meInspection->text().isEmpty());
        // The correction number of a new document shows "0", not an empty field.
        QCOMPARE(c->meNumVer->text(), QStringLiteral("0"));
        QVERIFY(!c->meFIO->isEnabled());
        QVERIFY(!c->meOsn->isEnabled());
        QVERIFY(!c->meUL->isEnabled());
        // meSupposeIncome appears only with rb4ndfl, as fourNdflSelectsTheEntrepreneur shows.
        QVERIFY(c->meSupposeIncome->isHidden());
        QCOMPARE(c->chbIncomeInquiry->text(),
                 QStringLiteral(
                     "Учитываемые \"справками о доходах физического лица\", доходы по договорам"));
        // Filling the page from defaults does not count as a change.
        QVERIFY(f.isSaved());
    }

    void declarationWithoutIncome() {
        Program p;
        // SetIncomeFlags(0) leaves every income box unticked when the page loads.
        const QString file =
            writeDocument(p.folder.file("none.dc1"), [](mTDeclaration& d) { d.SetIncomeFlags(0); });
        TFormMain& f = p.start({file});
        TfrInitialData* c = p.conditions();
        QVERIFY(!c->chbIncomeInquiry->isChecked());
        QVERIFY(!f.pageButtonEnabled(TPageId::Deduction));
        QVERIFY(!f.pageButtonEnabled(TPageId::RussianIncome));
        // Two answers are queued in order: Fix for the check message, then a rejection for the
        // next dialog, so the move to PersonInfo is stopped by the page's own check.
        p.dialogs.thenCheck(TfmCheckError::Fix);
        p.dialogs.thenReject();
        f.pageButtonClicked(TPageId::PersonInfo);
        // value(0) yields an empty string when nothing was shown, so the comparison fails rather
        // than reading past the list; the missing inspection code is the first message because a
        // written document has none set.
        QCOMPARE(p.dialogs.shown.value(0), kCheckTitle + "Не введен номер инспекции");
    }

    void fourNdflSelectsTheEntrepreneur() {
        Program p;
        // One thirteenSources entry is written so the test can see the switch to rb4ndfl clear it
        // on store.
        const QString file = writeDocument(p.folder.file("with13.dc1"),
                                           [](mTDeclaration& d) { d.thirteenSources.Add(); });
        TFormMain& f = p.start({file});
        // Without show() every child reports isVisible() false, so the visibility check on
        // meSupposeIncome would mean nothing.
        f.show();
        TfrInitialData* c = p.conditions();
        click(c->rb4ndfl);
        QVERIFY(c->rb4ndfl->isChecked());
        // Starting from the default rbFLProch, choosing rb4ndfl moves the kind to rbPredp and
        // disables rbFLProch.
        QVERIFY(c->rbPredp->isChecked());
        QVERIFY(!c->rbFLProch->isEnabled());
        for (QCheckBox* b : {c->chbIncomeInquiry, c->chbIncomeCurrency, c->chbIncomeBusiness}) {
            QVERIFY(!b->isChecked());
            QVERIFY(!b->isEnabled());
        }
        QVERIFY(!c->lbIncomeComment->isEnabled());
        QVERIFY(!f.pageButtonEnabled(TPageId::RussianIncome));
        QVERIFY(!f.pageButtonEnabled(TPageId::Deduction));
        QVERIFY(c->meSupposeIncome->isVisible());
        QVERIFY(c->meSupposeIncome->isEnabled());
        // The click alone marks the document modified.
        QVERIFY(!f.isSaved());
        UiTestKit::typeText(c->meSupposeIncome, "150000");
        c->StoreToModel();
        const mTDeclaration& d = f.declaration();
        // rb4ndfl is stored as formKind 2 and rbPredp as taxpayerKind 0; the entries of
        // thirteenSources and every income flag are dropped.
        QCOMPARE(d.formKind, quint8(2));
        QCOMPARE(d.taxpayerKind, quint8(0));
        QCOMPARE(d.incomeFlags(), quint8(0));
        QCOMPARE(d.thirteenSources.Count(), 0);
        // The typed "150000" becomes Money::fromRoubles(150000).
        QCOMPARE(d.expectedIncome, Money::fromRoubles(150000));
    }

    // A 4-NDFL document whose business bit is still set (written by the
    // command-line tool, say): filling the page unticks the box, but the
    // expected income, the one figure of that form, is shown and kept.
    void openingFourNdflKeepsTheExpectedIncome() {
        Program p;
        const QString file = writeDocument(p.folder.file("four.dc1"), [](mTDeclaration& d) {
            d.formKind = 2;
            d.taxpayerKind = 0;
            d.SetIncomeFlags(mTDeclaration::kFlagBusiness);
            d.expectedIncome = Money::fromRoubles(480000);
        });
        TFormMain& f = p.start({file});
        f.show();
        TfrInitialData* c = p.conditions();
        QVERIFY(c->rb4ndfl->isChecked());
        // The business box is unticked while loading, yet meSupposeIncome still shows the stored
        // figure.
        QVERIFY(!c->chbIncomeBusiness->isChecked());
        QVERIFY(!c->chbIncomeBusiness->isEnabled());
        QVERIFY(c->meSupposeIncome->isVisible());
        QVERIFY(c->meSupposeIncome->isEnabled());
        QCOMPARE(c->meSupposeIncome->text(), QStringLiteral("480000"));
        // The unticking done while filling the page is not a user change, so the document stays
        // saved.
        QVERIFY(f.isSaved());
        c->StoreToModel();
        QCOMPARE(f.declaration().expectedIncome, Money::fromRoubles(480000));
        // Storing writes the cleared business bit back, leaving flags 0, while the expected income
        // survives.
        QCOMPARE(f.declaration().incomeFlags(), quint8(0));
    }

    // Unlike the default rbFLProch, a kind of rbAdvokat is not replaced when rb4ndfl is chosen.
    void otherKindsStayWithFourNdfl() {
        Program p;
        TFormMain& f = p.start();
        f.show();
        TfrInitialData* c = p.conditions();
        click(c->rbAdvokat);
        click(c->rb4ndfl);
        QVERIFY(c->rbAdvokat->isChecked());
        // Going back to rbSimple re-enables rbFLProch and the income boxes and hides
        // meSupposeIncome again.
        click(c->rbSimple);
        QVERIFY(c->rbFLProch->isEnabled());
        QVERIFY(c->meSupposeIncome->isHidden());
        for (QCheckBox* b : {c->chbIncomeInquiry, c->chbIncomeCurrency, c->chbIncomeBusiness})
            QVERIFY(b->isEnabled());
        c->StoreToModel();
        // The rbAdvokat choice survived both form switches and is stored as 3.
        QCOMPARE(f.declaration().taxpayerKind, quint8(3));
    }

    // The taxpayer kind and the signer come back as stored; a code no button
    // stands for (a damaged file) shows and keeps the last button's.
    void kindCodesComeBack_data() {
        // The first two columns are written into the file; the last two are what StoreToModel must
        // produce after a plain open.
        QTest::addColumn<int>("taxpayer");
        QTest::addColumn<int>("signer");
        QTest::addColumn<int>("taxpayerKept");
        QTest::addColumn<int>("signerKept");
        QTest::newRow("entrepreneur in person") << 0 << 0 << 0 << 0;
        QTest::newRow("farm head by a person") << 1 << 1 << 1 << 1;
        QTest::newRow("notary by an organisation") << 2 << 2 << 2 << 2;
        QTest::newRow("lawyer") << 3 << 0 << 3 << 0;
        // Worked case: taxpayer code 4 comes back as 5 and signer code 7 as 0.
        QTest::newRow("unknown codes") << 4 << 7 << 5 << 0;
    }
    void kindCodesComeBack() {
        QFETCH(int, taxpayer);
        QFETCH(int, signer);
        Program p;
        const QString file = writeDocument(p.folder.file("kinds.dc1"), [&](mTDeclaration& d) {
            d.taxpayerKind = quint8(taxpayer);
            d.signerKind = quint8(signer);
        });
        TFormMain& f = p.start({file});
        // Stored straight after opening, with no edits, so the values show the load-then-store
        // round trip.
        p.conditions()->StoreToModel();
        QTEST(int(f.declaration().taxpayerKind), "taxpayerKept");
        QTEST(int(f.declaration().signerKind), "signerKept");
    }

    void nonResidentUnticksTheCurrency() {
        Program p;
        const QString file = writeDocument(p.folder.file("cur.dc1"), [](mTDeclaration& d) {
            // The currency bit plus one currencyIncomes entry give the page something rbNeRez has
            // to remove.
            d.SetIncomeFlags(mTDeclaration::kFlagAgents | mTDeclaration::kFlagCurrency);
            d.currencyIncomes.Add();
        });
        TFormMain& f = p.start({file});
        f.show();
        TfrInitialData* c = p.conditions();
        QVERIFY(c->chbIncomeCurrency->isChecked());
        QVERIFY(f.pageButtonEnabled(TPageId::ForeignIncome));
        // Choosing rbNeRez unticks and disables the currency box and disables the business box,
        // leaving only chbIncomeInquiry usable.
        click(c->rbNeRez);
        QVERIFY(!c->chbIncomeCurrency->isChecked());
        QVERIFY(!c->chbIncomeCurrency->isEnabled());
        QVERIFY(!c->chbIncomeBusiness->isEnabled());
        QVERIFY(c->chbIncomeInquiry->isEnabled());
        QVERIFY(!f.pageButtonEnabled(TPageId::ForeignIncome));
        QVERIFY(!f.pageButtonEnabled(TPageId::Deduction));
        c->StoreToModel();
        // The store drops the currency entries; flags 1 is the agents bit alone after the currency
        // bit is cleared, and rbNeRez is stored as formKind 1.
        QCOMPARE(f.declaration().currencyIncomes.Count(), 0);
        QCOMPARE(f.declaration().incomeFlags(), quint8(1));
        QCOMPARE(f.declaration().formKind, quint8(1));
        // The first box of a non-resident does not bring "Вычеты" back.
        click(c->chbIncomeInquiry);
        click(c->chbIncomeInquiry);
        QVERIFY(c->chbIncomeInquiry->isChecked());
        QVERIFY(!f.pageButtonEnabled(TPageId::Deduction));
    }

    // Choosing the form alone is a change: closing must not lose it.
    void formChoiceMarksTheDocumentModified() {
        Program p;
        TFormMain& f = p.start();
        f.show();
        // A new document starts saved, so the single click on rbNeRez is the only possible change.
        click(p.conditions()->rbNeRez);
        QVERIFY(!f.isSaved());
    }

    void incomeBoxesDriveThePageButtons() {
        Program p;
        TFormMain& f = p.start();
        f.show();
        TfrInitialData* c = p.conditions();
        // A new document has only chbIncomeInquiry ticked, so unticking it leaves no income box
        // and turns off RussianIncome and Deduction.
        click(c->chbIncomeInquiry);
        QVERIFY(!f.pageButtonEnabled(TPageId::RussianIncome));
        QVERIFY(!f.pageButtonEnabled(TPageId::Deduction));
        QVERIFY(!f.isSaved());
        // Any ticked income box brings Deduction back, here together with ForeignIncome.
        click(c->chbIncomeCurrency);
        QVERIFY(f.pageButtonEnabled(TPageId::ForeignIncome));
        QVERIFY(f.pageButtonEnabled(TPageId::Deduction));
        click(c->chbIncomeBusiness);
        QVERIFY(f.pageButtonEnabled(TPageId::Business));
        QVERIFY(c->meSupposeIncome->isEnabled());
        // Text is put into meSupposeIncome so the untick below can be seen clearing it.
        c->meSupposeIncome->setText(QStringLiteral("5000"));
        // Unticking business disables the Business page and meSupposeIncome and empties its text,
        // so nothing typed there reaches the model.
        click(c->chbIncomeBusiness);
        QVERIFY(!f.pageButtonEnabled(TPageId::Business));
        QVERIFY(!c->meSupposeIncome->isEnabled());
        QVERIFY(c->meSupposeIncome->text().isEmpty());
        c->StoreToModel();
        // Only the currency bit remains; the cleared field stores an empty Money().
        QCOMPARE(f.declaration().incomeFlags(), quint8(mTDeclaration::kFlagCurrency));
        QCOMPARE(f.declaration().expectedIncome, Money());
    }

    void privatePracticeIsSwitchedOffByTheStore() {
        Program p;
        const QString file = writeDocument(p.folder.file("tutor.dc1"), [](mTDeclaration& d) {
            // kFlagRepetit has no box on this page; storing clears it and its repetitIncomes
            // entries, leaving flags 1.
            d.SetIncomeFlags(mTDeclaration::kFlagAgents | mTDeclaration::kFlagRepetit);
            d.repetitIncomes.Add();
        });
        TFormMain& f = p.start({file});
        p.conditions()->StoreToModel();
        QCOMPARE(f.declaration().incomeFlags(), quint8(1));
        QCOMPARE(f.declaration().repetitIncomes.Count(), 0);
    }

    void representativeFields() {
        Program p;
        TFormMain& f = p.start();
        f.show();
        TfrInitialData* c = p.conditions();
        // rbGiveTrustFase opens meFIO and meOsn but keeps meUL and its label closed.
        click(c->rbGiveTrustFase);
        QVERIFY(c->meFIO->isEnabled());
        QVERIFY(c->meOsn->isEnabled());
        QVERIFY(!c->meUL->isEnabled());
        QVERIFY(!c->lbUL->isEnabled());
        QVERIFY(!f.isSaved());
        UiTestKit::typeText(c->meFIO, QStringLiteral("Петров Петр Петрович"));
        UiTestKit::typeText(c->meOsn, QStringLiteral("Доверенность № 5"));
        c->StoreToModel();
        // rbGiveTrustFase is stored as signerKind 1, together with both typed texts.
        QCOMPARE(f.declaration().signerKind, quint8(1));
        QCOMPARE(f.declaration().representativeName, QStringLiteral("Петров Петр Петрович"));
        QCOMPARE(f.declaration().representativeDocument, QStringLiteral("Доверенность № 5"));
        // rbGiveByMail opens meUL and lbUL as well.
        click(c->rbGiveByMail);
        QVERIFY(c->meUL->isEnabled());
        QVERIFY(c->lbUL->isEnabled());
        // Back to rbGiveSelf, the representative fields close but keep their text on screen, while
        // the store writes signerKind 0 and empties both model strings.
        click(c->rbGiveSelf);
        QVERIFY(!c->meFIO->isEnabled());
        QVERIFY(!c->lbFIO->isEnabled());
        QCOMPARE(c->meFIO->text(), QStringLiteral("Петров Петр Петрович"));
        c->StoreToModel();
        QCOMPARE(f.declaration().signerKind, quint8(0));
        QVERIFY(f.declaration().representativeName.isEmpty());
        QVERIFY(f.declaration().representativeDocument.isEmpty());
    }

    void pickingTheInspection() {
        Program p;
        TFormMain& f = p.start();
        f.show();
        TfrInitialData* c = p.conditions();
        // Program defaults to having the directories, so the picker button is on;
        // withoutTheDirectoryTheInspectionCannotBeSet covers the other case.
        QVERIFY(c->bnInspection->isEnabled());
        // Row 1 of the inspection directory is picked, which gives "7702".
        p.dialogs.thenPick(1);
        QTest::mouseClick(c->bnInspection, Qt::LeftButton);
        QCOMPARE(p.dialogs.shown, QStringList{"Справочник инспекций"});
        QCOMPARE(c->meInspection->text(), QStringLiteral("7702"));
        QVERIFY(!f.isSaved());
        // Opened again, the current inspection is selected.
        int selected = -1;
        // The handler records which row the picker opened on and rejects, so the current code must
        // remain.
        p.dialogs.then([&](QDialog& d) {
            selected = qobject_cast<TfmCodePicker*>(&d)->selectedRow();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(c->bnInspection, Qt::LeftButton);
        // Row 1 being selected shows the picker was positioned on the current "7702".
        QCOMPARE(selected, 1);
        QCOMPARE(c->meInspection->text(), QStringLiteral("7702"));
        c->StoreToModel();
        QCOMPARE(f.declaration().inspectionCode, QStringLiteral("7702"));
        // The code itself takes no typing: a digit typed into it opens the
        // directory searching for it, and nothing changes when that is cancelled.
        QString search;
        p.dialogs.then([&](QDialog& d) {
            search = qobject_cast<TfmCodePicker*>(&d)->meSearch->text();
            return int(QDialog::Rejected);
        });
        // The typed digit is not inserted; it becomes the picker's meSearch text, and cancelling
        // leaves "7702".
        UiTestKit::typeText(c->meInspection, "5");
        QCOMPARE(search, QStringLiteral("5"));
        QCOMPARE(c->meInspection->text(), QStringLiteral("7702"));
        p.dialogs.thenPick(0);
        // Space opens the picker too; picking row 0 gives "7701".
        QTest::keyClick(c->meInspection, Qt::Key_Space);
        QCOMPARE(c->meInspection->text(), QStringLiteral("7701"));
        // Four dialogs in all: two button clicks, the typed digit and the Space key.
        QCOMPARE(p.dialogs.shown.size(), qsizetype(4));
    }

    void withoutTheDirectoryTheInspectionCannotBeSet() {
        // Program(false) starts without the directories, so the picker button is disabled.
        Program p(false);
        p.start();
        QVERIFY(!p.conditions()->bnInspection->isEnabled());
    }

    void correctionNumber() {
        Program p;
        TFormMain& f = p.start();
        f.show();
        TfrInitialData* c = p.conditions();
        // Down at "0" keeps "0": the number does not go below zero.
        QTest::mouseClick(c->updCorrDown, Qt::LeftButton);
        QCOMPARE(c->meNumVer->text(), QStringLiteral("0"));
        QTest::mouseClick(c->updCorrUp, Qt::LeftButton);
        QTest::mouseClick(c->updCorrUp, Qt::LeftButton);
        QCOMPARE(c->meNumVer->text(), QStringLiteral("2"));
        c->meNumVer->selectAll();
        // An emptied field stores correctionNumber 0.
        QTest::keyClick(c->meNumVer, Qt::Key_Backspace);
        c->StoreToModel();
        QCOMPARE(f.declaration().correctionNumber, 0);
        // Only three digits are accepted, so typing "1234" yields "123", and one step up stores
        // 124.
        UiTestKit::typeText(c->meNumVer, "1234");
        QCOMPARE(c->meNumVer->text(), QStringLiteral("123"));
        QTest::mouseClick(c->updCorrUp, Qt::LeftButton);
        c->StoreToModel();
        QCOMPARE(f.declaration().correctionNumber, 124);
    }

    // The correction number is reached in screen order and stepped by the arrow
    // keys; its up-down buttons are not stops of their own at the end of the page.
    void correctionNumberFromTheKeyboard() {
        Program p;
        TFormMain& f = p.start();
        f.show();
        // The window must be active for Tab and arrow keys to move focus and reach meNumVer.
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        TfrInitialData* c = p.conditions();
        c->bnInspection->setFocus();
        // Tab from bnInspection lands on meNumVer, the next field in screen order.
        QTest::keyClick(c->bnInspection, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), c->meNumVer);
        QTest::keyClick(c->meNumVer, Qt::Key_Up);
        QTest::keyClick(c->meNumVer, Qt::Key_Up);
        QCOMPARE(c->meNumVer->text(), QStringLiteral("2"));
        QVERIFY(!f.isSaved());
        // Three steps down from "2" end at "0"; the third is clamped at the lower bound.
        QTest::keyClick(c->meNumVer, Qt::Key_Down);
        QTest::keyClick(c->meNumVer, Qt::Key_Down);
        QTest::keyClick(c->meNumVer, Qt::Key_Down);
        QCOMPARE(c->meNumVer->text(), QStringLiteral("0"));
        QTest::keyClick(c->meNumVer, Qt::Key_Tab);
        // The next Tab lands among the widgets sharing rbPredp's parent, not on updCorrUp or
        // updCorrDown.
        QCOMPARE(QApplication::focusWidget()->parentWidget(), c->rbPredp->parentWidget());
        // From the last field the focus leaves the page's fields, never lands on
        // the up-down buttons.
        c->meUL->setFocus();
        QTest::keyClick(c->meUL, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != c->updCorrUp);
        QVERIFY(QApplication::focusWidget() != c->updCorrDown);
    }

    void hiddenFieldsKeepTheirValues() {
        Program p;
        const QString file = writeDocument(p.folder.file("sheets.dc1"), [](mTDeclaration& d) {
            // Fields with no widget on this page are written into the file so the store can be
            // seen leaving them untouched.
            d.signDate = TDateTime::fromYmd(2012, 4, 2);
            d.autoCountSheets = 0;
            d.attachmentSheets = 17;
        });
        TFormMain& f = p.start({file});
        p.conditions()->StoreToModel();
        QCOMPARE(f.declaration().signDate, TDateTime::fromYmd(2012, 4, 2));
        QCOMPARE(f.declaration().attachmentSheets, 17);
        QCOMPARE(f.declaration().autoCountSheets, quint8(0));
    }

    void checkRepresentativeMessages() {
        Program p;
        const QString file = writeDocument(p.folder.file("rep.dc1"), [](mTDeclaration& d) {
            d.inspectionCode = QStringLiteral("7701");
            // signerKind 2 with no name, document or organisation set produces three
            // representative messages in this order.
            d.signerKind = 2;
        });
        TFormMain& f = p.start({file});
        TfrInitialData* c = p.conditions();
        c->StoreToModel();
        p.dialogs.thenCheck(TfmCheckError::Skip);
        p.dialogs.thenCheck(TfmCheckError::Skip);
        p.dialogs.thenCheck(TfmCheckError::Skip);
        // With every message skipped, CheckPage returns 0.
        QCOMPARE(c->CheckPage(), 0);
        QCOMPARE(p.dialogs.shown,
                 (QStringList{kCheckTitle + "Не указаны ФИО подписанта-представителя",
                              kCheckTitle +
                                  "Не указан документ, подтверждающий полномочия представителя",
                              kCheckTitle + "Не указано наименование Юр.лица-представителя"}));
        p.dialogs.shown.clear();
        p.dialogs.thenCheck(TfmCheckError::Skip);
        p.dialogs.thenCheck(TfmCheckError::Fix);
        // Skip then Fix stops at the second message; 4 is the position of meOsn, as FocusField(4)
        // confirms below.
        QCOMPARE(c->CheckPage(), 4);
        QCOMPARE(p.dialogs.shown.size(), 2);
        p.dialogs.shown.clear();
        p.dialogs.thenCheck(TfmCheckError::SkipAll);
        // SkipAll ends the check after the first dialog and returns 0.
        QCOMPARE(c->CheckPage(), 0);
        QCOMPARE(p.dialogs.shown.size(), 1);
        p.dialogs.shown.clear();
        // Closing the dialog is a skip.
        p.dialogs.thenCheck(TfmCheckError::Closed);
        p.dialogs.thenCheck(TfmCheckError::Fix);
        QCOMPARE(c->CheckPage(), 4);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // FocusField maps 4 to meOsn and 5 to meUL; focus only moves in an active window, hence
        // the wait above.
        c->FocusField(4);
        QVERIFY(c->meOsn->hasFocus());
        c->FocusField(5);
        QVERIFY(c->meUL->hasFocus());
        QVERIFY(p.dialogs.unexpected.isEmpty());
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot as a
// test.
QTEST_MAIN(TestFrameInitialData)
#include "test_frame_initial_data.moc"
