/*
 * Exercises the declarant page, TfrPersonData, with its name and address sub-pages: loading from a
 * written document, the document-kind, region and country pickers, the series input shapes, the
 * check messages with the field positions CheckPage returns, and what StoreToModel writes into
 * declaration().person. PersonPage writes a document, opens it and clicks the PersonInfo button,
 * and its name() and address() accessors cast whichever sub-page is current, so the one not shown
 * comes back null. Dialog answers are queued on p.dialogs before the action that opens the dialog;
 * titles collect in p.dialogs.shown.
 */
#include "ProgramFixture.h"
#include "UiTestKit.h"
#include "WindowTestKit.h"
#include "ui/declarant/FramePersonAddress.h"
#include "ui/declarant/FramePersonData.h"
#include "ui/declarant/FramePersonName.h"
#include "ui/pickers/CodeTablePickers.h"
#include "ui/shell/TextConventions.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/MaskedEdit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace WindowTestKit;

namespace {

// Check dialogs on this page are recorded as this prefix followed by the message.
const QString kCheckTitle = QStringLiteral("Проверка: Сведения о декларанте|");

// The declarant page of a document, opened by its button.
struct PersonPage {
    // Declared before page, so the Program exists by the time the constructor body opens the
    // document.
    Program p;
    // Null until the constructor runs, and null afterwards if the current page is not a
    // TfrPersonData.
    TfrPersonData* page = nullptr;

    // inspectionCode is set before fill so leaving the initial-data page does not stop on a
    // missing inspection code (see declarationWithoutIncome in the initial-data tests); fill runs
    // afterwards, so a test may still overwrite it.
    explicit PersonPage(const std::function<void(mTDeclaration&)>& fill, bool directories = true)
        : p(directories) {
        const QString file = writeDocument(p.folder.file("doc.dc1"), [&](mTDeclaration& d) {
            d.inspectionCode = QStringLiteral("7701");
            fill(d);
        });
        TFormMain& f = p.start({file});
        f.show();
        // The page is reached by clicking its button, so the same path a user takes runs,
        // including the check of the page being left.
        QTest::mouseClick(f.pageButton(TPageId::PersonInfo), Qt::LeftButton);
        page = qobject_cast<TfrPersonData*>(f.currentPage());
    }
    // p.form is the form that p.start opened.
    TFormMain& form() { return *p.form; }
    // Null while the address sub-page is current, and the same holds the other way for address().
    TfrPersonNaim* name() const { return qobject_cast<TfrPersonNaim*>(page->currentSubPage()); }
    TfrPersonAddress* address() const {
        return qobject_cast<TfrPersonAddress*>(page->currentSubPage());
    }
    // Index of a document kind in the picker's list.
    static int docRow(const QString& code) {
        TfmDocType picker(nullptr);
        for (int i = 0; i < picker.list->topLevelItemCount(); ++i)
            if (picker.list->topLevelItem(i)->text(0) == code)
                return i;
        return -1;
    }
};

} // namespace

class TestFramePerson : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so every PersonPage starts with the conventions applied.
    void initTestCase() { TextConventions::apply(); }

    void opensOnTheNameSubPageWithoutChangingTheDocument() {
        PersonPage pp([](mTDeclaration& d) {
            d.person.surname = QStringLiteral("Иванов");
            d.person.idDocKind = 21;
            d.person.idDocName = QStringLiteral("Паспорт гражданина РФ");
            d.person.idDocSeriesNumber = QStringLiteral("45 01 123456");
        });
        QVERIFY(pp.page);
        // Index 0 is the name sub-page, the one the page opens on.
        QCOMPARE(pp.page->currentIndex(), 0);
        QVERIFY(pp.page->fbPersonNaim->isChecked());
        QCOMPARE(pp.page->fbPersonAddress->toolTip(),
                 QStringLiteral("Сведения о месте жительства"));
        TfrPersonNaim* n = pp.name();
        QCOMPARE(n->meSurName->text(), QStringLiteral("Иванов"));
        QCOMPARE(n->pnlDocType->text(), QStringLiteral("Паспорт гражданина РФ"));
        // Kind 21 gives the edt99_ shape, matching the "21" row of seriesShapeTables.
        QCOMPARE(n->meSerial->EditType(), edt99_);
        QCOMPARE(n->meSerial->text(), QStringLiteral("45 01 123456"));
        QVERIFY(n->meSerial->isEnabled());
        QVERIFY(n->rbGr->isChecked());
        // The document sets no citizenship, yet the page shows 643 and its country name.
        QCOMPARE(n->meKodGrazhd->text(), QStringLiteral("643"));
        QCOMPARE(n->meCitizenship->text(), QStringLiteral("РОССИЯ"));
        QVERIFY(n->bnGrazhd->isEnabled());
        // Opening the page and filling it from the document does not mark it modified.
        QVERIFY(pp.form().isSaved());
    }

    void withoutADocumentKindItsFieldsAreClosed() {
        PersonPage pp([](mTDeclaration&) {});
        TfrPersonNaim* n = pp.name();
        QVERIFY(!n->meSerial->isEnabled());
        QVERIFY(!n->dtRegDate->isEnabled());
        QVERIFY(!n->meKem->isEnabled());
        // Both date editors cap at today's date.
        QCOMPARE(n->dtRegDate->maximumDate(), QDate::currentDate());
        QCOMPARE(n->dtBirthDate->maximumDate(), QDate::currentDate());
    }

    void leavingAnEmptyNameSubPage() {
        PersonPage pp([](mTDeclaration&) {});
        QVERIFY(QTest::qWaitForWindowActive(&pp.form()));
        // Fix keeps the user on the name sub-page and puts focus on the failing field.
        pp.p.dialogs.thenCheck(TfmCheckError::Fix);
        QTest::mouseClick(pp.page->fbPersonAddress, Qt::LeftButton);
        QCOMPARE(pp.p.dialogs.shown, QStringList{kCheckTitle + "Не введена фамилия"});
        QCOMPARE(pp.page->currentIndex(), 0);
        QVERIFY(pp.page->fbPersonNaim->isChecked());
        QVERIFY(pp.name()->meSurName->hasFocus());

        UiTestKit::typeText(pp.name()->meSurName, QStringLiteral("Петров"));
        UiTestKit::typeText(pp.name()->meName, QStringLiteral("Петр"));
        pp.p.dialogs.shown.clear();
        // Skip for the INN message and SkipAll for the next one let the move to the address
        // sub-page go ahead.
        pp.p.dialogs.thenCheck(TfmCheckError::Skip);
        pp.p.dialogs.thenCheck(TfmCheckError::SkipAll);
        QTest::mouseClick(pp.page->fbPersonAddress, Qt::LeftButton);
        QCOMPARE(pp.p.dialogs.shown, (QStringList{kCheckTitle + "Не указан ИНН",
                                                  kCheckTitle + "Не указано место рождения"}));
        QCOMPARE(pp.page->currentIndex(), 1);
        // The surname typed before leaving reached the model, so switching sub-pages stores the
        // one left.
        QCOMPARE(pp.form().declaration().person.surname, QStringLiteral("Петров"));
    }

    void innMessages_data() {
        QTest::addColumn<QString>("inn");
        QTest::addColumn<QString>("message");
        // Eleven digits give the length message; "500100732258" differs from the "500100732259"
        // accepted in nameSubPageStoresEveryField only in its last digit.
        QTest::newRow("short") << "50010073225"
                               << "Длинна ИНН должна быть равна 12 цифрам";
        QTest::newRow("wrong check digit") << "500100732258"
                                           << "Номер ИНН введен неверно";
    }
    void innMessages() {
        QFETCH(QString, inn);
        QFETCH(QString, message);
        PersonPage pp([&](mTDeclaration& d) {
            d.person.surname = QStringLiteral("А");
            d.person.firstName = QStringLiteral("Б");
            d.person.inn = inn;
        });
        pp.p.dialogs.thenCheck(TfmCheckError::Fix);
        // With Fix, CheckPage returns 4, the position of the INN field.
        QCOMPARE(pp.name()->CheckPage(), 4);
        QCOMPARE(pp.p.dialogs.shown, QStringList{kCheckTitle + message});
    }

    void passportPicked() {
        PersonPage pp([](mTDeclaration& d) {
            d.person.idDocKind = 10;
            d.person.idDocName = QStringLiteral("Паспорт иностранного гражданина");
            d.person.idDocSeriesNumber = QStringLiteral("AB123");
            d.person.idDocIssuer = QStringLiteral("Посольство");
            d.person.idDocIssueDate = TDateTime::fromYmd(2005, 5, 5);
        });
        TfrPersonNaim* n = pp.name();
        // The row holding code "21" is looked up rather than fixed, so the test does not depend on
        // the directory's order.
        pp.p.dialogs.thenPick(PersonPage::docRow(QStringLiteral("21")));
        QTest::mouseClick(n->bnDocType, Qt::LeftButton);
        QCOMPARE(pp.p.dialogs.shown, QStringList{"Справочник видов документов"});
        // Changing the kind from 10 to 21 clears the series and issuer and resets the issue date
        // to 1990-01-01.
        QCOMPARE(n->pnlDocType->text(), QStringLiteral("Паспорт гражданина РФ"));
        QCOMPARE(n->docKind(), 21);
        QCOMPARE(n->meSerial->EditType(), edt99_);
        QVERIFY(n->meSerial->text().isEmpty());
        QVERIFY(n->meKem->text().isEmpty());
        QCOMPARE(n->dtRegDate->date(), QDate(1990, 1, 1));
        QVERIFY(!pp.form().isSaved());
        UiTestKit::typeText(n->meSerial, "4501123456");
        // Under edt99_ the ten typed digits come out as "45 01 123456".
        QCOMPARE(n->meSerial->text(), QStringLiteral("45 01 123456"));
        n->StoreToModel();
        const mTPersonInformation& person = pp.form().declaration().person;
        QCOMPARE(person.idDocKind, qint16(21));
        QCOMPARE(person.idDocName, QStringLiteral("Паспорт гражданина РФ"));
        QCOMPARE(person.idDocSeriesNumber, QStringLiteral("45 01 123456"));
        QCOMPARE(person.idDocIssueDate, TDateTime::fromYmd(1990, 1, 1));
    }

    void pickingTheSameKindChangesNothing() {
        PersonPage pp([](mTDeclaration& d) {
            d.person.idDocKind = 21;
            d.person.idDocName = QStringLiteral("Паспорт гражданина РФ");
            d.person.idDocSeriesNumber = QStringLiteral("45 01 123456");
        });
        int preselected = -1;
        // The handler accepts without moving the selection, so the same kind comes back.
        pp.p.dialogs.then([&](QDialog& d) {
            preselected = qobject_cast<TfmCodePicker*>(&d)->selectedRow();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(pp.name()->bnDocType, Qt::LeftButton);
        QCOMPARE(preselected, PersonPage::docRow(QStringLiteral("21")));
        QCOMPARE(pp.name()->meSerial->text(), QStringLiteral("45 01 123456"));
        // Re-picking the kind already shown leaves the series and the saved state as they were.
        QVERIFY(pp.form().isSaved());
    }

    void birthCertificateShapes() {
        PersonPage pp([](mTDeclaration& d) {
            d.person.idDocKind = 3;
            d.person.idDocName = QStringLiteral("Свидетельство о рождении");
            d.person.idDocSeriesNumber = QStringLiteral("XIV-АБ 123456");
        });
        TfrPersonNaim* n = pp.name();
        // Opened with kind 3, the series uses edtR_BB, as SeriesShapeOnCreation gives.
        QCOMPARE(n->meSerial->EditType(), edtR_BB);
        pp.p.dialogs.thenPick(PersonPage::docRow(QStringLiteral("03")));
        // The name shown differs from the table's, so the pick counts.
        QTest::mouseClick(n->bnDocType, Qt::LeftButton);
        // Picking kind 3 switches to edtNone1, as SeriesShapeOnPicking gives.
        QCOMPARE(n->meSerial->EditType(), edtNone1);
        UiTestKit::typeText(n->meSerial, QStringLiteral("1234567890123456789012"));
        // edtNone1 stops at 20 characters, so 22 typed characters leave 20.
        QCOMPARE(n->meSerial->text().size(), 20);
    }

    // A series typed in the free shape is shown again, not dropped, when the
    // Roman shape comes back with the reopened document.
    void aSeriesOfAnotherShapeSurvivesReopening() {
        PersonPage pp([](mTDeclaration& d) {
            d.person.idDocKind = 3;
            d.person.idDocName = QStringLiteral("Свидетельство о рождении");
            d.person.idDocSeriesNumber = QStringLiteral("XIV АБ 123456");
        });
        // "XIV АБ 123456" lacks the dash of the Roman shape yet is shown and stored unchanged.
        QCOMPARE(pp.name()->meSerial->text(), QStringLiteral("XIV АБ 123456"));
        pp.name()->StoreToModel();
        QCOMPARE(pp.form().declaration().person.idDocSeriesNumber, QStringLiteral("XIV АБ 123456"));
    }

    // Tabulates both shape functions per document kind: kind 8 leaves the shape alone both ways,
    // 15 and 24 set it only on picking, and 12 and 91 take edtNone2 on creation but edtNone1 on
    // picking.
    void seriesShapeTables_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("onCreation"); // -1: kept
        QTest::addColumn<int>("onPicking");
        QTest::newRow("1") << 1 << int(edtR_BB) << -1;
        QTest::newRow("2") << 2 << int(edt99) << int(edt99);
        QTest::newRow("3") << 3 << int(edtR_BB) << int(edtNone1);
        QTest::newRow("6") << 6 << int(edtBB) << int(edtBB);
        QTest::newRow("7") << 7 << int(edtBB0) << int(edtBB0);
        QTest::newRow("8") << 8 << -1 << -1;
        QTest::newRow("10") << 10 << int(edtNone1) << int(edtNone1);
        QTest::newRow("12") << 12 << int(edtNone2) << int(edtNone1);
        QTest::newRow("15") << 15 << -1 << int(edtNone1);
        QTest::newRow("21") << 21 << int(edt99_) << int(edt99_);
        QTest::newRow("24") << 24 << -1 << int(edtBB0);
        QTest::newRow("91") << 91 << int(edtNone2) << int(edtNone1);
    }
    void seriesShapeTables() {
        QFETCH(int, kind);
        QFETCH(int, onCreation);
        QFETCH(int, onPicking);
        // -1: the shape is left as it was.
        const auto shape = [](std::optional<TDocumentMaskEnum> s) { return s ? int(*s) : -1; };
        QCOMPARE(shape(SeriesShapeOnCreation(kind)), onCreation);
        QCOMPARE(shape(SeriesShapeOnPicking(kind)), onPicking);
    }

    void fourteenYearRule_data() {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("issue");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const QString fourteen = QStringLiteral(
            "Дата выдачи документа должна быть больше даты рождения как минимум на 14 лет");
        // Kind 21 needs the issue date at least 14 years after birth: born 1990-06-15, issue
        // 2004-06-14 fails and 2004-06-15 passes.
        QTest::newRow("the day before the 14th birthday")
            << QDate(1990, 6, 15) << QDate(2004, 6, 14) << 21 << fourteen;
        QTest::newRow("on the 14th birthday")
            << QDate(1990, 6, 15) << QDate(2004, 6, 15) << 21 << QString();
        // A 29 February birth has its 14th birthday counted as 28 February 2010, so that day
        // passes and the 27th fails.
        QTest::newRow("born 29 February, issued 28 February")
            << QDate(1996, 2, 29) << QDate(2010, 2, 28) << 21 << QString();
        QTest::newRow("born 29 February, issued 27 February")
            << QDate(1996, 2, 29) << QDate(2010, 2, 27) << 21 << fourteen;
        // Kind 10 has no 14-year rule; only an issue date before birth fails.
        QTest::newRow("foreign passport one day after birth")
            << QDate(2000, 1, 1) << QDate(2000, 1, 2) << 10 << QString();
        QTest::newRow("issued before birth")
            << QDate(2000, 1, 2) << QDate(2000, 1, 1) << 10
            << QStringLiteral("Дата выдачи документа не может быть меньше даты рождения");
    }
    void fourteenYearRule() {
        QFETCH(QDate, birth);
        QFETCH(QDate, issue);
        QFETCH(int, kind);
        QFETCH(QString, message);
        PersonPage pp([&](mTDeclaration& d) {
            // makePassing runs first and the rows' values are written after it, so they are what
            // the check sees.
            makePassing(d);
            d.person.idDocKind = qint16(kind);
            d.person.idDocName = QStringLiteral("Документ");
            d.person.idDocSeriesNumber = QStringLiteral("1");
            d.person.idDocIssuer = QStringLiteral("ОВД");
            d.person.birthDate = TDateTime::fromDate(birth);
            d.person.idDocIssueDate = TDateTime::fromDate(issue);
        });
        pp.p.dialogs.thenCheck(TfmCheckError::Fix);
        const int position = pp.name()->CheckPage();
        if (message.isEmpty()) {
            QCOMPARE(position, 0);
            QVERIFY(pp.p.dialogs.shown.isEmpty());
        } else {
            // With Fix, the date messages stop at position 7.
            QCOMPARE(position, 7);
            QCOMPARE(pp.p.dialogs.shown, QStringList{kCheckTitle + message});
        }
    }

    void fourNdfl() {
        PersonPage pp([](mTDeclaration& d) {
            d.formKind = 2;
            d.SetIncomeFlags(0);
            makePassing(d);
            // formKind and the flags are set again after makePassing, so whatever it writes, they
            // end as 2 and 0.
            d.formKind = 2;
            d.SetIncomeFlags(0);
            d.person.okato = QStringLiteral("4528655500");
        });
        // With formKind 2 the address sub-page button is hidden and the name sub-page hides the
        // document, citizenship, birth place and birth date fields.
        QVERIFY(pp.page->fbPersonAddress->isHidden());
        TfrPersonNaim* n = pp.name();
        QVERIFY(n->meOKATO->isVisible());
        QVERIFY(n->meHomePhone->isVisible());
        QVERIFY(!n->gbDocument->isVisible());
        QVERIFY(!n->gbCitizenship->isVisible());
        QVERIFY(!n->meMesto->isVisible());
        QVERIFY(!n->dtBirthDate->isVisible());
        pp.p.dialogs.thenCheck(TfmCheckError::Fix);
        // "4528655500" has ten characters, one short of the eleven the OKATO message asks for; Fix
        // returns position 10.
        QCOMPARE(n->CheckPage(), 10);
        QCOMPARE(pp.p.dialogs.shown,
                 QStringList{kCheckTitle + "Не введен код ОКАТО (11 символов)"});
        // A hidden field asked for is shown first.
        QVERIFY(QTest::qWaitForWindowActive(&pp.form()));
        // Position 9 is meMesto, hidden for this form; FocusField shows it before focusing it.
        n->FocusField(9);
        QVERIFY(n->meMesto->isVisible());
        QVERIFY(n->meMesto->hasFocus());
    }

    void okatoIsSharedByBothSubPages() {
        PersonPage pp([](mTDeclaration& d) { makePassing(d); });
        pp.page->showSubPage(1);
        TfrPersonAddress* a = pp.address();
        a->meOKATO->selectAll();
        // OKATO typed on the address sub-page is the one the name sub-page shows and stores.
        UiTestKit::typeText(a->meOKATO, "12345678901");
        QTest::mouseClick(pp.page->fbPersonNaim, Qt::LeftButton);
        QCOMPARE(pp.page->currentIndex(), 0);
        TfrPersonNaim* n = pp.name();
        QCOMPARE(n->meOKATO->text(), QStringLiteral("12345678901"));
        n->StoreToModel();
        QCOMPARE(pp.form().declaration().person.okato, QStringLiteral("12345678901"));
    }

    void addressSubPage() {
        PersonPage pp([](mTDeclaration&) {});
        // SkipAll lets the empty name sub-page be left without stopping.
        pp.p.dialogs.thenCheck(TfmCheckError::SkipAll);
        QTest::mouseClick(pp.page->fbPersonAddress, Qt::LeftButton);
        TfrPersonAddress* a = pp.address();
        QVERIFY(a);
        QVERIFY(a->rbReg->isChecked());
        // No region: "01" is selected in the picker.
        int preselected = -1;
        pp.p.dialogs.then([&](QDialog& d) {
            preselected = qobject_cast<TfmCodePicker*>(&d)->selectedRow();
            qobject_cast<TfmCodePicker*>(&d)->preselect(76); // 77 г. Москва
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(a->bnRegion, Qt::LeftButton);
        // With no region set, the picker opens on row 0.
        QCOMPARE(preselected, 0);
        QCOMPARE(a->pnlRegion->text(), QStringLiteral("г. Москва"));
        // Row 76 gives code 77 and its name, stored as regionCode and regionName.
        QCOMPARE(a->regionCode(), 77);
        QVERIFY(!pp.form().isSaved());
        // The click lands on rbPreb's indicator at its left, away from the label; the choice is
        // stored as addressKind 1.
        QTest::mouseClick(a->rbPreb, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        UiTestKit::typeText(a->mePostIndex, "1234567");
        UiTestKit::typeText(a->meStreet, QStringLiteral("Тверская"));
        UiTestKit::typeText(a->meHouse, QStringLiteral("12корп.3"));
        UiTestKit::typeText(a->meAdr, QStringLiteral("Minsk"));
        a->StoreToModel();
        const mTPersonInformation& person = pp.form().declaration().person;
        QCOMPARE(person.regionCode, qint16(77));
        QCOMPARE(person.regionName, QStringLiteral("г. Москва"));
        QCOMPARE(person.addressKind, quint8(1));
        // Seven typed digits store six, and "12корп.3" is cut to its first seven characters.
        QCOMPARE(person.postIndex, QStringLiteral("123456"));
        QCOMPARE(person.street, QStringLiteral("Тверская"));
        QCOMPARE(person.house, QStringLiteral("12корп.")); // seven at most
        QCOMPARE(person.foreignAddress, QStringLiteral("Minsk"));
        pp.p.dialogs.shown.clear();
        pp.p.dialogs.thenCheck(TfmCheckError::Fix);
        // After storing, the only failing check here is OKATO, at position 4.
        QCOMPARE(a->CheckPage(), 4);
        QCOMPARE(pp.p.dialogs.shown,
                 QStringList{kCheckTitle + "Не введен код ОКАТО (11 символов)"});
    }

    void addressCheckOrder() {
        PersonPage pp([](mTDeclaration&) {});
        // The address sub-page is shown directly, without the check of leaving the name sub-page.
        pp.page->showSubPage(1);
        pp.p.dialogs.thenCheck(TfmCheckError::Skip);
        pp.p.dialogs.thenCheck(TfmCheckError::Skip);
        pp.p.dialogs.thenCheck(TfmCheckError::Skip);
        pp.address()->StoreToModel();
        // The three messages come in this order, and skipping them all returns 0.
        QCOMPARE(pp.address()->CheckPage(), 0);
        QCOMPARE(pp.p.dialogs.shown,
                 (QStringList{kCheckTitle + "Не указан регион постоянного местожительства",
                              kCheckTitle + "Не указан населенный пункт (село, поселок) или улица "
                                            "(проспект, переулок)",
                              kCheckTitle + "Не введен код ОКАТО (11 символов)"}));
    }

    void countryPicker() {
        PersonPage pp([](mTDeclaration&) {});
        TfrPersonNaim* n = pp.name();
        int preselected = -1;
        pp.p.dialogs.then([&](QDialog& d) {
            auto* picker = qobject_cast<TfmCodePicker*>(&d);
            preselected = picker->selectedRow();
            picker->preselect(0);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(n->bnGrazhd, Qt::LeftButton);
        QCOMPARE(pp.p.dialogs.shown, QStringList{"Справочник стран"});
        // The citizenship shown by default, 643, sits at row 1 of the country directory.
        QCOMPARE(preselected, 1);
        // Row 0 gives "112" and its country name, and the change marks the document modified.
        QCOMPARE(n->meKodGrazhd->text(), QStringLiteral("112"));
        QCOMPARE(n->meCitizenship->text(), QStringLiteral("БЕЛАРУСЬ"));
        QVERIFY(!pp.form().isSaved());
        QTest::mouseClick(n->rbBomzh, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        n->StoreToModel();
        const mTPersonInformation& person = pp.form().declaration().person;
        QCOMPARE(person.citizenshipCode, QStringLiteral("112"));
        QCOMPARE(person.citizenshipCountry, QStringLiteral("БЕЛАРУСЬ"));
        // rbBomzh is stored as citizenshipKind "2"; the default rbGr stores "1", as
        // nameSubPageStoresEveryField shows.
        QCOMPARE(person.citizenshipKind, QStringLiteral("2"));
    }

    void withoutTheCountryDirectoryTheButtonIsOff() {
        // The second argument starts Program without directories, so the country picker button is
        // disabled.
        PersonPage pp([](mTDeclaration&) {}, false);
        QVERIFY(!pp.name()->bnGrazhd->isEnabled());
    }

    void nameSubPageStoresEveryField() {
        PersonPage pp([](mTDeclaration&) {});
        TfrPersonNaim* n = pp.name();
        UiTestKit::typeText(n->meSurName, QStringLiteral("Сидорова"));
        UiTestKit::typeText(n->meName, QStringLiteral("Анна"));
        UiTestKit::typeText(n->mePatronymic, QStringLiteral("Сергеевна"));
        // The trailing "x" is not accepted, leaving the twelve digits.
        UiTestKit::typeText(n->meINN, "500100732259x");
        UiTestKit::typeText(n->meMesto, QStringLiteral("г. Тула"));
        n->dtBirthDate->setDate(QDate(1980, 7, 1));
        n->StoreToModel();
        const mTPersonInformation& person = pp.form().declaration().person;
        QCOMPARE(person.surname, QStringLiteral("Сидорова"));
        QCOMPARE(person.firstName, QStringLiteral("Анна"));
        QCOMPARE(person.patronymic, QStringLiteral("Сергеевна"));
        QCOMPARE(person.inn, QStringLiteral("500100732259"));
        QCOMPARE(person.birthPlace, QStringLiteral("г. Тула"));
        QCOMPARE(person.birthDate, TDateTime::fromYmd(1980, 7, 1));
        QCOMPARE(person.citizenshipKind, QStringLiteral("1"));
        pp.p.dialogs.thenCheck(TfmCheckError::Fix);
        // A Fix answer is queued, yet no dialog appears and CheckPage returns 0: every field on
        // this sub-page passes.
        QCOMPARE(n->CheckPage(), 0);
        QVERIFY(pp.p.dialogs.shown.isEmpty());
        QVERIFY(pp.p.dialogs.unexpected.isEmpty());
    }

    void datesOutOfRangeAreKeptUntilChanged() {
        PersonPage pp(
            [](mTDeclaration& d) { d.person.birthDate = TDateTime::fromYmd(1899, 12, 31); });
        pp.name()->StoreToModel();
        QCOMPARE(pp.form().declaration().person.birthDate, TDateTime::fromYmd(1899, 12, 31));
        QVERIFY(pp.form().isSaved());
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot as a
// test.
QTEST_MAIN(TestFramePerson)
#include "test_frame_person.moc"
