/*
 * Drives the business-income page of the main window through clicks and typed keys, and answers
 * every modal dialog with a queued script step. BusinessWindow writes a small OKVED directory into
 * the program folder and starts the window. It ticks business income on the conditions page when
 * no document is given, skips that page's check and moves to the business page. Its add queues the
 * answers of the activity dialog and of any OKVED picker, then presses Add. Each test then reads
 * the page's widgets and, after StoreToModel, the declaration model; the whole-session test
 * compares a saved file with one built from JSON.
 */
#include "AccessKit.h"
#include "ProgramFixture.h"
#include "UiTestKit.h"
#include "WindowTestKit.h"
#include "model/DeclClasses.h"
#include "storage/DateTime.h"
#include "ui/business/FrameBusinessNew.h"
#include "ui/business/InputBusinessIncome.h"
#include "ui/pickers/OkvedPicker.h"
#include "ui/widgets/MaskedEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Expected texts are written with a dot; this puts in the separator the masked edits show, so
// "20000.01" compares equal to the field's text.
QString dec(QString text) {
    return text.replace(u'.', TMaskedEdit::decimalSeparator());
}

// Check boxes and radio buttons are clicked 8 pixels from their left edge at mid-height, so the
// press lands on the indicator; other buttons take QTest's default point, their centre.
void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier,
                      qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)
                          ? QPoint(8, b->height() / 2)
                          : QPoint());
}

// Replaces the text as the user would: select all, Delete, then type key by key, so the field's
// edit handlers run on each character. The dot is turned into the decimal separator first.
void retype(QLineEdit* e, const QString& text) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    UiTestKit::typeText(e, dec(text));
}

// A three-level directory with one entry per level. The picker steps in add set index 1 of each
// level's list, so level 2 gives "52.1" and level 3 gives "52.11".
const QString kOkved = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><OKVED>"
    "<Okved GRUP=\"1\" Kod=\"52\" Name=\"Розничная торговля\" OKVED=\"52\"/>"
    "<Okved GRUP=\"2\" Kod=\"52.1\" Name=\"Розничная торговля в неспециализированных магазинах\" "
    "OKVED=\"52.1\"/>"
    "<Okved GRUP=\"3\" Kod=\"52.11\" Name=\"Розничная торговля продуктами\" OKVED=\"52.11\"/>"
    "</OKVED>");

// The main window with the business page on screen and no dialog recorded yet.
struct BusinessWindow {
    Program p;
    TFormMain* f = nullptr;

    // The Skip answer is queued before pageButtonClicked because leaving the conditions page runs
    // its check dialog. With a document in args, its own income flags stand in for the tick. shown
    // is cleared so each test sees only its own dialogs.
    explicit BusinessWindow(const QStringList& args = {}) {
        p.folder.write(QStringLiteral("Sp_OKVED2.xml"), kOkved);
        f = &p.start(args);
        f->show();
        if (args.isEmpty())
            click(p.conditions()->chbIncomeBusiness);
        p.dialogs.thenCheck(TfmCheckError::Skip); // the conditions page: no inspection
        f->pageButtonClicked(TPageId::Business);
        p.dialogs.shown.clear();
    }
    TfrBusinessNew* page() const { return qobject_cast<TfrBusinessNew*>(f->currentPage()); }

    // kind 1 picks the code of the given OKVED level (0: none) through the picker.
    void add(int kind, int okvedLevel = 0) {
        // The step answers the activity dialog: kind 1 to 4 clicks the business, notary, lawyer or
        // other radio. The picker step is pushed to the front of the script because the picker
        // opens from inside this step, ahead of any answer already queued.
        p.dialogs.then([this, kind, okvedLevel](QDialog& d) {
            auto& a = dynamic_cast<TfmInputBusinessIncome&>(d);
            QRadioButton* radios[] = {a.rbBusiness, a.rbNotary, a.rbLawyer, a.rbOther};
            click(radios[kind - 1]);
            if (okvedLevel > 0) {
                // Each level takes index 1 and emits activated by hand, since setCurrentIndex
                // alone does not emit activated the way a user choice does.
                p.dialogs.script.push_front([okvedLevel](QDialog& o) {
                    auto& picker = dynamic_cast<TFormOKVED&>(o);
                    for (int level = 1; level <= okvedLevel; ++level) {
                        picker.levels[level - 1]->setCurrentIndex(1);
                        emit picker.levels[level - 1]->activated(1);
                    }
                    return int(QDialog::Accepted);
                });
                click(a.bnIncomeCod);
            }
            return int(QDialog::Accepted);
        });
        // Add opens the activity dialog, which takes the step queued above.
        click(page()->bnAdd);
    }
};

} // namespace

class TestFrameBusiness : public QObject {
    Q_OBJECT
private slots:
    // The norm is 20 % of the income rounded half up to the kopeck: 100000.03 × 0.2 = 20000.006
    // gives 20000.01, 0.03 × 0.2 = 0.006 gives 0.01, and 0.02 × 0.2 = 0.004 gives 0. An empty
    // income gives 0.
    void norm_data() {
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("norm");
        QTest::newRow("half up on kopecks") << "100000.03"
                                            << "20000.01";
        QTest::newRow("0.6 of a kopeck") << "0.03"
                                         << "0.01";
        QTest::newRow("below half") << "0.02"
                                    << "0";
        QTest::newRow("whole") << "1000"
                               << "200";
        QTest::newRow("empty") << ""
                               << "0";
    }
    void norm() {
        QFETCH(QString, income);
        QFETCH(QString, norm);
        BusinessWindow w;
        // Kind 2 is the notary, which takes no code, so no picker step is queued.
        w.add(2);
        TfrBusinessNew* b = w.page();
        // A new activity starts with the norm although the model's default is documented.
        QVERIFY(!b->chbIsConfirmedExpensies->isChecked());
        // Panel5 shows the norm, and MaskedEdit2, the documented total, stays hidden.
        QVERIFY(b->Panel5->isVisible() && !b->MaskedEdit2->isVisible());
        // Typing 5 first makes the next retype a real change, even in the empty row.
        retype(b->MaskedEdit1, "5");
        retype(b->MaskedEdit1, income);
        QCOMPARE(b->Panel5->text(), dec(norm));
        b->StoreToModel();
        // The norm is stored as the unconfirmed expenses, with the same digits the panel showed
        // but with a dot.
        const mTBusinessNew& r = w.f->declaration().businessActivities.Get(0);
        QCOMPARE(r.hasConfirmedExpenses, quint8(0));
        QCOMPARE(r.unconfirmedExpenses.toString(), norm);
    }

    // A norm the file brings stays while the activity is only looked at; an
    // edited income brings its own.
    void storedNormStaysUntilTheIncomeIsEdited() {
        QTemporaryDir folder;
        const QString file =
            WindowTestKit::writeDocument(folder.filePath("b.dc1"), [](mTDeclaration& d) {
                d.SetIncomeFlags(mTDeclaration::kFlagBusiness);
                mTBusinessNew& b = d.businessActivities.Get(d.businessActivities.Add());
                b.activityKind = QStringLiteral("2");
                b.hasConfirmedExpenses = 0;
                b.income = Money::fromRoubles(1000);
                b.unconfirmedExpenses = Money::fromRoubles(150);
            });
        BusinessWindow w({file});
        TfrBusinessNew* b = w.page();
        const mTBusinessNew& r = w.f->declaration().businessActivities.Get(0);
        // 150 is not 20 % of 1000, so the panel shows the file's value rather than a recomputed
        // one, and StoreToModel keeps it.
        QCOMPARE(b->Panel5->text(), QStringLiteral("150"));
        b->StoreToModel();
        QCOMPARE(r.unconfirmedExpenses, Money::fromRoubles(150));
        // Retyping the same 1000 still counts as an edit, so the computed norm of 200 replaces the
        // stored one.
        retype(b->MaskedEdit1, "1000");
        QCOMPARE(b->Panel5->text(), QStringLiteral("200"));
        b->StoreToModel();
        QCOMPARE(r.unconfirmedExpenses, Money::fromRoubles(200));
    }

    // The rows name answer 2 as skip, 1 as fix and 3 as skip all. result is the 1-based number of
    // the record the fix points at, or 0. Record 2 uses the norm beside documented records. Record
    // 3's labour contracts, 1500, exceed its labour expenses, 1000. Record 4's total, 5000, is not
    // 1000 × 4 = 4000.
    void check_data() {
        QTest::addColumn<QList<int>>("answers"); // TfmCheckError results, in order
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("result");
        const QString mixed = QStringLiteral(
            "Нельзя одновременно пользоваться и подтвержденными расходами и нормативом 20%.");
        const QString labour = QStringLiteral("Расходы по оплате трудовых договоров(1500) "
                                              "превышают сумму расходов на оплату труда (1000)");
        const QString total = QStringLiteral(
            "Общие расходы (5000) не совпадают с суммой расходов материальных, на оплату труда, "
            "прочих и амортизационных отчислений (4000)");
        // Records: 1 documented, all right; 2 the norm; 3 documented with labour
        // contracts above labour; 4 documented with a total not the sum.
        QTest::newRow("skip each") << QList<int>{2, 2, 2} << QStringList{mixed, labour, total} << 0;
        QTest::newRow("after a fix the later records' own checks wait")
            << QList<int>{1} << QStringList{mixed} << 2;
        QTest::newRow("skip all ends") << QList<int>{3} << QStringList{mixed} << 0;
        QTest::newRow("fix on the last")
            << QList<int>{2, 2, 1} << QStringList{mixed, labour, total} << 4;
    }
    void check() {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, messages);
        QFETCH(int, result);
        // The document is written first and opened from the command line, so the page loads all
        // four records.
        Program p;
        const QString file =
            WindowTestKit::writeDocument(p.folder.file("b.dc1"), [](mTDeclaration& d) {
                d.SetIncomeFlags(mTDeclaration::kFlagAgents | mTDeclaration::kFlagBusiness);
                auto add = [&d](quint8 confirmed) -> mTBusinessNew& {
                    mTBusinessNew& b = d.businessActivities.Get(d.businessActivities.Add());
                    b.activityKind = QStringLiteral("2");
                    b.hasConfirmedExpenses = confirmed;
                    b.materialExpenses = b.depreciation = b.otherExpenses =
                        Money::fromRoubles(1000);
                    b.labourExpenses = Money::fromRoubles(1000);
                    b.expensesTotal = Money::fromRoubles(4000);
                    return b;
                };
                add(1);
                add(0);
                add(1).labourContractExpenses = Money::fromRoubles(1500);
                add(1).expensesTotal = Money::fromRoubles(5000);
            });
        TFormMain& f = p.start({file});
        f.show();
        // Leaving the conditions page runs its check, and Skip answers it before the business page
        // is shown.
        p.dialogs.thenCheck(TfmCheckError::Skip);
        f.pageButtonClicked(TPageId::Business);
        p.dialogs.shown.clear();
        auto* b = qobject_cast<TfrBusinessNew*>(f.currentPage());
        // There is one answer per expected message. An extra dialog would be answered by closing,
        // but it would still land in shown, so the comparison below catches it.
        for (int a : answers)
            p.dialogs.thenCheck(a);
        QCOMPARE(b->CheckPage(), result);
        QStringList expected;
        for (const QString& m : messages)
            expected << QStringLiteral("Проверка: Доходы от предпринимательской деятельности|") + m;
        QCOMPARE(p.dialogs.shown, expected);
    }

    void addingAndDeleting() {
        BusinessWindow w;
        TfrBusinessNew* b = w.page();
        // With no record, the income field is disabled.
        QVERIFY(!b->MaskedEdit1->isEnabled());
        w.add(1); // a business without its code is not added
        QCOMPARE(w.f->declaration().businessActivities.Count(), 0);
        // A business at level 3 of the directory; the list's first column shows its code.
        w.add(1, 3);
        QCOMPARE(b->lvSourseIncomeInfo->topLevelItem(0)->text(0), QStringLiteral("52.11"));
        // For a lawyer the list shows the kind's name where a business shows its code.
        w.add(3);
        QCOMPARE(b->lvSourseIncomeInfo->topLevelItem(1)->text(0),
                 QStringLiteral("Адвокатская деятельность"));
        // The newest record becomes the selected one.
        QCOMPARE(b->selectedIndex(), 1);
        QVERIFY(b->MaskedEdit1->isEnabled());
        QVERIFY(w.p.dialogs.unexpected.isEmpty());
        QVERIFY(AccessKit::namingFaults(b).isEmpty());

        click(b->cbIsFH);
        QVERIFY(b->meFHSum->isEnabled());
        // An emptied founding year is stored as 2000-01-01.
        retype(b->meBeginninFH, "");
        retype(b->meFHSum, "12345.6");
        retype(b->meActualPrepayment, "700");
        b->StoreToModel();
        const mTDeclaration& d = w.f->declaration();
        QCOMPARE(d.farmFoundedDate, TDateTime::fromYmd(2000, 1, 1));
        QCOMPARE(d.farmExemptIncome.toString(), QStringLiteral("12345.6"));
        QCOMPARE(d.isFarm, quint8(1));
        // The arrows step from the year the page showed (2000), not from their own.
        b->updBeginningUsePrivilegeDate->stepBy(-3);
        QCOMPARE(b->meBeginninFH->text(), QStringLiteral("1997"));

        // Deleting the second record selects the first. Deleting that too empties the page, resets
        // the farm fields to 0 and clears the farm tick, and StoreToModel then writes those zero
        // values.
        click(b->bnDelete);
        QCOMPARE(b->selectedIndex(), 0);
        click(b->bnDelete);
        QCOMPARE(d.businessActivities.Count(), 0);
        QVERIFY(!b->MaskedEdit1->isEnabled() && !b->cbIsFH->isChecked());
        for (TMaskedEdit* e : {b->meFHSum, b->meNachPrepayment, b->meActualPrepayment})
            QCOMPARE(e->text(), QStringLiteral("0"));
        b->StoreToModel();
        QCOMPARE(d.actualAdvancePayments, Money());
        QCOMPARE(d.farmExemptIncome, Money());
        QCOMPARE(d.isFarm, quint8(0));
    }

    // The activity dialog: only a business takes a code, and the picker's
    // "нет" (nothing chosen) never becomes one.
    void activityDialog() {
        BusinessWindow w;
        // The dialog is built directly rather than through Add, so its controls can be checked on
        // their own.
        TfmInputBusinessIncome d(w.f, *w.f);
        QVERIFY(AccessKit::namingFaults(&d).isEmpty());
        QVERIFY(d.bnIncomeCod->isEnabled());
        w.p.dialogs.thenCheck(TfmCheckError::Skip); // the short-code check of the picker
        // The picker is closed through its own accept slot with no row chosen, so the code field
        // stays empty.
        w.p.dialogs.then([](QDialog& o) {
            QMetaObject::invokeMethod(&dynamic_cast<TFormOKVED&>(o), "accept");
            return int(QDialog::Accepted);
        });
        click(d.bnIncomeCod);
        QVERIFY(d.me1->text().isEmpty());
        // Notary disables the code button, and its kind is "2", in the same radio order add uses.
        click(d.rbNotary);
        QVERIFY(!d.bnIncomeCod->isEnabled());
        QCOMPARE(d.kind(), QStringLiteral("2"));
    }

    // Entered through the widgets only, saved, and byte for byte what the
    // command line builds from the same content.
    void wholeSession() {
        // Three activities: a business with the level-2 code 52.1 and documented expenses, a
        // notary whose norm is 20000.01 on 100000.03, and an "other" with 200 on 1000. Advance
        // payments and a farm founded in 2005 follow.
        BusinessWindow w;
        TfrBusinessNew* b = w.page();
        w.add(1, 2);
        retype(b->MaskedEdit1, "500000");
        click(b->chbIsConfirmedExpensies);
        retype(b->MaskedEdit2, "100000");
        retype(b->MaskedEdit3, "40000");
        retype(b->MaskedEdit4, "10000");
        retype(b->MaskedEdit5, "30000");
        retype(b->MaskedEdit6, "20000");
        retype(b->MaskedEdit7, "20000");
        w.add(2);
        retype(b->MaskedEdit1, "100000.03");
        w.add(4);
        retype(b->MaskedEdit1, "1000");
        retype(b->meNachPrepayment, "15000");
        retype(b->meActualPrepayment, "12000");
        click(b->cbIsFH);
        retype(b->meBeginninFH, "2005");
        retype(b->meFHSum, "3000");
        const QString saved = w.p.folder.file("session.dc1");
        // SaveAsDoc asks the scripted save dialog, which answers with this path.
        w.p.dialogs.saveFile = saved;
        QVERIFY(w.f->SaveAsDoc());

        const QJsonObject json = QJsonDocument::fromJson(R"json({
          "incomeFlags": 5, "autoCountSheets": false,
          "accruedAdvancePayments": "15000", "actualAdvancePayments": "12000",
          "isFarm": true, "farmFoundedDate": "2005-01-01", "farmExemptIncome": "3000",
          "businessActivities": [
            {"activityKind": "1", "activityCode": "52.1", "income": "500000",
             "hasConfirmedExpenses": true, "expensesTotal": "100000", "materialExpenses": "40000",
             "depreciation": "10000", "labourExpenses": "30000", "labourContractExpenses": "20000",
             "otherExpenses": "20000"},
            {"activityKind": "2", "activityCode": "", "income": "100000.03",
             "hasConfirmedExpenses": false, "unconfirmedExpenses": "20000.01"},
            {"activityKind": "4", "activityCode": "", "income": "1000",
             "hasConfirmedExpenses": false, "unconfirmedExpenses": "200"}
          ]})json")
                                     .object();
        // The same content is built from JSON on a new document and saved. Read back, both files
        // must give the same JSON, and on disk the bytes must match.
        mTDeclaration built;
        built.InitAsNewDocument(TDateTime::today());
        built.FromJson(json);
        const QString expected = w.p.folder.file("built.dc1");
        built.SaveToFile(expected);
        mTDeclaration back;
        back.LoadFromFile(saved);
        QCOMPARE(QJsonDocument(back.ToJson()).toJson(), QJsonDocument(built.ToJson()).toJson());
        QFile a(saved), e(expected);
        QVERIFY(a.open(QIODevice::ReadOnly) && e.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), e.readAll());
        QVERIFY(w.p.dialogs.unexpected.isEmpty());
    }
};

QTEST_MAIN(TestFrameBusiness)
#include "test_frame_business.moc"
