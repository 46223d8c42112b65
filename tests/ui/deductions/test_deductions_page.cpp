/*
 * Drives the deductions page of the declaration form through its sub-pages with Qt Test. It checks
 * both what the widgets show and what ends up in the declaration model. Each slot builds a
 * DeductPage from a declaration set up by a lambda, then moves between sub-pages with go, reads
 * the current one with sub and reads the model with d. Every modal dialog is scripted ahead of
 * time through p.dialogs, whose shown list records each dialog's caption and text joined by a bar.
 * Most slots switch to the securities sub-page before reading the model, so they see what the
 * sub-page stores when it is left.
 */
#include "AccessKit.h"
#include "DeductPageKit.h"
#include "UiTestKit.h"
#include "storage/DateTime.h"
#include "ui/deductions/FormChildEduSum.h"
#include "ui/deductions/FormDif.h"
#include "ui/deductions/FormInputSoursePens.h"
#include "ui/deductions/FrameCB.h"
#include "ui/deductions/FrameConstructionDeduct.h"
#include "ui/deductions/FramePensDeduct.h"
#include "ui/deductions/FrameStandartDeduct.h"
#include "ui/shell/TextConventions.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/MaskedEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

using Sub = TfrFrameDeductData;

namespace {

// Caption and text of the social check message, joined by a bar as in dialogs.shown.
const QString kSocialCheck = QStringLiteral("Проверка: Социальные вычеты|Не введены данные по "
                                            "социальным налоговым вычетам");
// Only the caption and bar of the pension-contract check; each slot appends the message text it
// expects.
const QString kPensCheck = QStringLiteral("Проверка: Пенсионные договоры|");

// Collects the twelve month fields' texts in month order, so one comparison covers the whole year.
QStringList texts(const std::array<TMaskedEdit*, 12>& fields) {
    QStringList out;
    for (TMaskedEdit* e : fields)
        out << e->text();
    return out;
}

// Builds a twelve-month array whose leading months take the given values and whose rest stay zero.
// For example, months({1, 1, 1}) gives 1, 1, 1 followed by nine zeros. Callers pass at most twelve
// values.
std::array<qint32, 12> months(std::initializer_list<qint32> v) {
    std::array<qint32, 12> a{};
    std::copy(v.begin(), v.end(), a.begin());
    return a;
}

// Fills the contract dialog the way a user would. The name is set directly and the Cyrillic
// contract number goes through UiTestKit::typeText, while digits are typed with QTest::keyClicks.
// An empty paid or agent string types nothing and leaves that field untouched.
void fillContract(TfmInputSoursePens& c, const QString& name, const char* paid, const char* agent) {
    c.meSourseName->setText(name);
    QTest::keyClicks(c.meINN, "7707083893");
    QTest::keyClicks(c.meKPP, "773601001");
    UiTestKit::typeText(c.meNomDog, QStringLiteral("Д-1"));
    QTest::keyClicks(c.meVZSum, paid);
    QTest::keyClicks(c.meNA, agent);
}

} // namespace

// Each private slot is one test case. The _data slots feed rows to the slot of the same name
// without the suffix.
class TestDeductionsPage : public QObject {
    Q_OBJECT

private slots:
    // Applied once before any slot runs, so every page is built under the same text conventions.
    void initTestCase() { TextConventions::apply(); }

    // The failing social sub-page keeps itself and its own button; "Пропустить" lets go.
    void leavingAnEmptySocialGrant() {
        // Default declaration: nothing is granted yet.
        DeductPage dp;
        auto* social = dp.go<TfrFramePensDeduct>(Sub::Social);
        QVERIFY(social && dp.page->fbPensDeduct->isChecked());
        // Focus checks below only hold once the form window is active.
        QVERIFY(QTest::qWaitForWindowActive(&dp.form()));
        // Granting social with no amounts entered makes the next navigation fail its check.
        tick(social->chbGrantingSocDeduct);
        // The next check message is answered with "Исправить", so the page must stay where it is.
        dp.p.dialogs.thenCheck(TfmCheckError::Fix);
        QTest::mouseClick(dp.page->fbCB, Qt::LeftButton);
        QCOMPARE(dp.p.dialogs.shown, QStringList{kSocialCheck});
        QCOMPARE(dp.page->currentIndex(), Sub::Social);
        QVERIFY(dp.page->fbPensDeduct->isChecked());
        QVERIFY(!dp.page->fbCB->isChecked());
        // The check puts the cursor on the first field to fill in.
        QVERIFY(social->meCharitySum->hasFocus());

        dp.p.dialogs.thenCheck(TfmCheckError::Skip);
        QTest::mouseClick(dp.page->fbCB, Qt::LeftButton);
        // With "Пропустить" the navigation goes through and the securities sub-page becomes
        // current.
        QVERIFY(dp.sub<TfrCB>());
        QVERIFY(dp.page->fbCB->isChecked());
        // Skipping keeps the grant as ticked rather than clearing it.
        QVERIFY(dp.d().socialDeduction.granted);
        // No dialog appeared without a scripted answer.
        QVERIFY(dp.p.dialogs.unexpected.isEmpty());
    }

    // Constant first and second children with per-month third ones: the page
    // shows both and stores them back as they were; unticking the grant keeps
    // them and ticking it again, even after another sub-page, shows them.
    void childrenRowsSurviveLoadAndUngrant() {
        // Third children vary by month: three months of 1, six of 2, three of 3.
        const auto third = months({1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3});
        DeductPage dp([&](mTDeclaration& d) {
            mTStandartDeduct& s = d.standardDeduction;
            // With personalCode 104 and childMode 102, the asserts below expect rb104 and
            // rbOneParent to be selected.
            s.personalCode = 104;
            s.childMode = 102;
            s.childrenConst = 1;
            s.childrenCount = 2;
            s.thirdConst = 0;
            s.thirdByMonth = third;
        });
        auto* st = dp.sub<TfrFrameStandartDeduct>();
        QVERIFY(st);
        // rows[0] is the constant children row and rows[1] the per-month third-children row.
        const auto& children = st->rows[0];
        const auto& thirds = st->rows[1];
        QCOMPARE(children.count->text(), QStringLiteral("2"));
        QCOMPARE(children.spin->value(), 2);
        // A constant row enables its count and disables its month fields; a per-month row does the
        // opposite, as the thirds check shows.
        QVERIFY(children.count->isEnabled() && !children.months[0]->isEnabled());
        QCOMPARE(texts(thirds.months).join(QLatin1Char(',')),
                 QStringLiteral("1,1,1,2,2,2,2,2,2,3,3,3"));
        QVERIFY(!thirds.count->isEnabled() && thirds.months[5]->isEnabled());
        QVERIFY(st->rb104->isChecked() && st->rbOneParent->isChecked());
        // Loading the declaration does not mark the form as changed.
        QVERIFY(dp.form().isSaved());

        // Unticking the grant disables the standard widgets but leaves their values in place.
        tick(st->chbGrantingStanDeduct);
        QVERIFY(!st->rb104->isEnabled() && !children.count->isEnabled());
        dp.go<TfrCB>(Sub::Securities);
        // A reference into the model, so later reads see what each later switch of sub-page
        // stores.
        const mTStandartDeduct& s = dp.d().standardDeduction;
        QCOMPARE(s.granted, quint8(0));
        // The personal code survives in the model while the grant is off.
        QCOMPARE(s.personalCode, 104);
        st = dp.go<TfrFrameStandartDeduct>(Sub::Standard);
        tick(st->chbGrantingStanDeduct);
        dp.go<TfrCB>(Sub::Securities);
        QCOMPARE(s.granted, quint8(1));
        QCOMPARE(s.personalCode, 104);
        QCOMPARE(s.childMode, 102);
        QCOMPARE(s.childrenConst, quint8(1));
        QCOMPARE(s.childrenCount, 2);
        QCOMPARE(s.thirdConst, quint8(0));
        QVERIFY(s.thirdByMonth == third);
        // After the round trip, thirdCount is stored as 1 even though the setup never set it.
        QCOMPARE(s.thirdCount, 1);
    }

    // Ticking a constant count copies it into the months; the spin and the
    // Up key step it within its range.
    void constantCountDrivesTheMonths() {
        DeductPage dp([](mTDeclaration& d) {
            d.standardDeduction.childrenConst = 0;
            // Per-month children to start with, so the constant count spin is disabled.
            d.standardDeduction.childrenByMonth = months({1, 1, 1});
        });
        auto* st = dp.sub<TfrFrameStandartDeduct>();
        auto& row = st->rows[0];
        QVERIFY(!row.spin->isEnabled());
        // Ticking the constant box swaps which widgets are editable.
        tick(row.constBox);
        QVERIFY(row.spin->isEnabled() && !row.months[0]->isEnabled());
        row.count->setFocus();
        // Three Up presses while the count only reaches 2, so the count must stop at its bound
        // instead of climbing past it.
        QTest::keyClick(row.count, Qt::Key_Up);
        QTest::keyClick(row.count, Qt::Key_Up);
        QTest::keyClick(row.count, Qt::Key_Up);
        QCOMPARE(row.count->text(), QStringLiteral("2"));
        // The constant count is copied into all twelve months.
        QCOMPARE(texts(row.months), QStringList(12, QStringLiteral("2")));
        // Changing the count marks the form unsaved.
        QVERIFY(!dp.form().isSaved());
        dp.go<TfrCB>(Sub::Securities);
        QCOMPARE(dp.d().standardDeduction.childrenConst, quint8(1));
        QCOMPARE(dp.d().standardDeduction.childrenCount, 2);
    }

    // The flags are the declaration's income flags; each row says whether the monthly panel should
    // be open.
    void monthlyPanel_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("agents only") << 1 << false;
        QTest::newRow("business") << 5 << true;
    }
    // Open only with business or private practice income; an amount typed
    // ticks its month, unticking the month empties it.
    void monthlyPanel() {
        QFETCH(int, flags);
        QFETCH(bool, enabled);
        DeductPage dp([&](mTDeclaration& d) {
            // The row's income flags decide whether the monthly panel is enabled; the row names
            // tell the two cases apart.
            d.SetIncomeFlags(quint8(flags));
            d.standardDeduction.ownMonthlyData = 1;
            // The third month is loaded as ticked with 700 roubles of income.
            d.standardDeduction.monthTicked[2] = 1;
            d.standardDeduction.monthIncome[2] = Money::fromRoubles(700);
        });
        auto* st = dp.sub<TfrFrameStandartDeduct>();
        QCOMPARE(st->gbMonthly->isEnabled(), enabled);
        // A disabled panel does not show the loaded income at all.
        QCOMPARE(st->meIncome[2]->text(), enabled ? QStringLiteral("700") : QString());
        if (enabled) {
            // Typing an expense into the fifth month ticks that month by itself.
            QTest::keyClicks(st->meExpense[4], "250");
            QVERIFY(st->cbMonths[4]->isChecked());
            // Unticking the third month empties its income field.
            tick(st->cbMonths[2]);
            QVERIFY(st->meIncome[2]->text().isEmpty());
        }
        dp.go<TfrCB>(Sub::Securities);
        const mTStandartDeduct& s = dp.d().standardDeduction;
        // With the panel disabled, nothing of the monthly data is stored, not even the loaded
        // third month.
        QCOMPARE(s.ownMonthlyData, quint8(enabled));
        QCOMPARE(s.monthTicked[4], quint8(enabled));
        QCOMPARE(s.monthTicked[2], quint8(0));
        QCOMPARE(s.monthIncome[2], Money());
        QCOMPARE(s.monthExpense[4], enabled ? Money::fromRoubles(250) : Money());
    }

    // Every combination of which "?" radio is used (personal codes or single parent) and whether
    // the month dialog is accepted.
    void monthDialogs_data() {
        QTest::addColumn<bool>("personal");
        QTest::addColumn<bool>("accept");
        QTest::newRow("codes cancelled") << true << false;
        QTest::newRow("codes accepted") << true << true;
        QTest::newRow("single parent cancelled") << false << false;
        QTest::newRow("single parent accepted") << false << true;
    }
    // "?" opens the month dialog with the stored choices; "Нет" stores nothing
    // and leaves "?" selected, "Да" stores the choices at once.
    void monthDialogs() {
        QFETCH(bool, personal);
        QFETCH(bool, accept);
        DeductPage dp([](mTDeclaration& d) {
            // Single-parent data starts as given, with January set, so the dialog has stored
            // choices to show.
            d.standardDeduction.singleParentGiven = 1;
            d.standardDeduction.monthSingleParent[0] = 1;
        });
        auto* st = dp.sub<TfrFrameStandartDeduct>();
        QStringList seen;
        // Handles the month dialog: records each month combo's text before any change, then sets
        // December to its second item and closes with "Да" or Escape. Any other dialog is
        // rejected.
        dp.p.dialogs.then([&](QDialog& d) {
            auto* dif = qobject_cast<TfmDifBase*>(&d);
            // A dialog that is not a month dialog is closed as rejected.
            if (!dif)
                return int(QDialog::Rejected);
            for (QComboBox* box : dif->months)
                seen << box->currentText();
            // December is changed only after seen is filled, so seen holds the values as they were
            // loaded.
            dif->months[11]->setCurrentIndex(1);
            if (accept)
                dif->bnYes->click();
            else
                QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
        // rbQ belongs to the personal codes and rbQ2 to the single-parent choice.
        QRadioButton* q = personal ? st->rbQ : st->rbQ2;
        tick(q);
        QCOMPARE(dp.p.dialogs.shown, QStringList{QStringLiteral("Комбинация стандартных вычетов")});
        QCOMPARE(seen.first(), personal ? QStringLiteral("103") : QStringLiteral("нет"));
        QCOMPARE(seen.last(), personal ? QStringLiteral("103") : QStringLiteral("да "));
        // The "?" radio stays selected whether the dialog was accepted or cancelled.
        QVERIFY(q->isChecked());
        const mTStandartDeduct& s = dp.d().standardDeduction;
        // Single parent was already given by the setup, so it stays 1 even when cancelled, while
        // the combination flag follows the answer. For example, personal and cancelled gives 0,
        // and single parent and cancelled gives 1.
        QCOMPARE(personal ? s.combinationGiven : s.singleParentGiven, quint8(accept || !personal));
        // December changes only when the dialog was accepted.
        QCOMPARE((personal ? s.monthCombination : s.monthSingleParent)[11], accept ? 1 : 0);
        dp.go<TfrCB>(Sub::Securities);
        // Leaving the sub-page stores the "?" choice as code 110 for personal codes and 103 for
        // the single-parent mode.
        QCOMPARE(personal ? s.personalCode : s.childMode, personal ? 110 : 103);
    }

    // The typed amount and the number of lines expected afterwards; zero and empty add nothing to
    // the one loaded line.
    void childAmount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("count");
        QTest::newRow("an amount") << "1500" << 2;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("empty") << "" << 1;
    }
    // Only a non-zero amount is added, selected and scrolled to; a double
    // click on a line opens the dialog with its amount.
    void childAmount() {
        QFETCH(QString, typed);
        QFETCH(int, count);
        DeductPage dp([](mTDeclaration& d) {
            d.socialDeduction.granted = 1;
            // One child-education line of 900 roubles exists before the test.
            d.socialDeduction.AddChildEducation(Money::fromRoubles(900));
        });
        auto* social = dp.go<TfrFramePensDeduct>(Sub::Social);
        dp.p.dialogs.then(accepting<TfmChildEduSum>(
            [&](TfmChildEduSum& c) { QTest::keyClicks(c.meChildEduSum, typed.toLatin1()); }));
        QTest::mouseClick(social->fbAddSum, Qt::LeftButton);
        QCOMPARE(dp.d().socialDeduction.ChildEducationCount(), count);
        QCOMPARE(social->lvSumList->topLevelItemCount(), count);
        // The last line is current afterwards: the new one when added, otherwise the only existing
        // line (row 0 when count is 1).
        QCOMPARE(social->lvSumList->currentIndex().row(), count - 1);

        QString opened;
        dp.p.dialogs.then(accepting<TfmChildEduSum>([&](TfmChildEduSum& c) {
            opened = c.meChildEduSum->text();
            c.meChildEduSum->setText(QStringLiteral("950"));
        }));
        QTreeWidget* l = social->lvSumList;
        // The centre of the first line, used for both the click that selects it and the double
        // click that opens it.
        const QRect first = l->visualItemRect(l->topLevelItem(0));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        // Two dialogs so far: the add dialog and the edit dialog.
        QCOMPARE(dp.p.dialogs.shown.size(), 2);
        // The edit dialog opened with the line's stored amount.
        QCOMPARE(opened, QStringLiteral("900"));
        QCOMPARE(dp.d().socialDeduction.GetChildEducation(0), Money::fromRoubles(950));
        // The list line is redrawn with the edited amount.
        QCOMPARE(l->topLevelItem(0)->text(0), QStringLiteral("950"));
        // Enter edits the current line as well; "Нет" changes nothing.
        dp.p.dialogs.thenReject();
        // The list needs focus for the Return key to reach it.
        l->setFocus();
        QTest::keyClick(l, Qt::Key_Return);
        QCOMPARE(dp.p.dialogs.shown.size(), 3);
        QCOMPARE(dp.d().socialDeduction.GetChildEducation(0), Money::fromRoubles(950));
        QVERIFY(dp.p.dialogs.unexpected.isEmpty());
    }

    // A name of blanks is not added even when the dialog was closed as accepted.
    void blankContractNameNotAdded() {
        DeductPage dp([](mTDeclaration& d) { d.socialDeduction.granted = 1; });
        auto* social = dp.go<TfrFramePensDeduct>(Sub::Social);
        dp.p.dialogs.then([](QDialog& d) {
            // The only dialog expected here is the contract dialog, so the handler casts without
            // checking.
            auto& c = static_cast<TfmInputSoursePens&>(d);
            // A name of three blanks with a paid amount. The handler returns Accepted without
            // pressing the dialog's own button.
            fillContract(c, QStringLiteral("   "), "100", "");
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(social->fbAddPens, Qt::LeftButton);
        QCOMPARE(dp.d().socialDeduction.PensionContractCount(), 0);
        QCOMPARE(social->lvPensInfo->topLevelItemCount(), 0);
    }

    // Enter on a contract opens it with its values and keeps what is changed;
    // Delete removes the current contract.
    void contractEditAndDeleteByKeys() {
        DeductPage dp([](mTDeclaration& d) {
            d.socialDeduction.granted = 1;
            // Two contracts are added, and each new index is used to set its organisation name.
            for (const char* name : {"НПФ Первый", "НПФ Второй"})
                d.socialDeduction.GetPensionContract(d.socialDeduction.AddPensionContract())
                    .orgName = QString::fromUtf8(name);
        });
        auto* social = dp.go<TfrFramePensDeduct>(Sub::Social);
        QTreeWidget* l = social->lvPensInfo;
        l->setFocus();
        // The second contract is made current, so Enter and Delete act on it.
        l->setCurrentItem(l->topLevelItem(1));
        QString opened;
        dp.p.dialogs.then([&](QDialog& d) {
            auto& c = static_cast<TfmInputSoursePens&>(d);
            opened = c.meSourseName->text();
            fillContract(c, QStringLiteral("НПФ Новый"), "100", "");
            return int(QDialog::Accepted);
        });
        QTest::keyClick(l, Qt::Key_Return);
        // The dialog opened with the second contract's values.
        QCOMPARE(opened, QStringLiteral("НПФ Второй"));
        QCOMPARE(dp.d().socialDeduction.GetPensionContract(1).orgName, QStringLiteral("НПФ Новый"));
        QCOMPARE(l->topLevelItem(1)->text(0), QStringLiteral("НПФ Новый"));
        // Delete acts on the current line, which is still the second contract.
        QTest::keyClick(l, Qt::Key_Delete);
        QCOMPARE(dp.d().socialDeduction.PensionContractCount(), 1);
        QCOMPARE(dp.d().socialDeduction.GetPensionContract(0).orgName,
                 QStringLiteral("НПФ Первый"));
        QCOMPARE(l->topLevelItemCount(), 1);
        QVERIFY(dp.p.dialogs.unexpected.isEmpty());
    }

    // Whether the contract dialog is confirmed with its "Да" button or with Enter in the agent
    // field.
    void contractChecks_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Да") << false;
        QTest::newRow("Enter") << true;
    }
    // 20000 paid with 25000 by the agent: "Исправить" keeps the dialog open on
    // the contribution; closing the message lets the contract in. Enter runs
    // the same checks as "Да".
    void contractChecks() {
        QFETCH(bool, byEnter);
        DeductPage dp([](mTDeclaration& d) { d.socialDeduction.granted = 1; });
        auto* social = dp.go<TfrFramePensDeduct>(Sub::Social);
        // The dialog's focus check below needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(&dp.form()));
        bool keptOnPaid = false;
        dp.p.dialogs.then([&](QDialog& d) {
            auto& c = static_cast<TfmInputSoursePens&>(d);
            // Shown so that visibility and focus inside the dialog can be checked.
            d.show();
            // Paid 20000 is less than the agent's 25000, so the contribution check fails.
            fillContract(c, QStringLiteral("НПФ Благо"), "20000", "25000");
            // Queued before pressing: the first check message gets "Исправить", the second is
            // closed without a choice.
            dp.p.dialogs.thenCheck(TfmCheckError::Fix);
            dp.p.dialogs.thenCheck(TfmCheckError::Closed);
            auto press = [&] {
                if (byEnter)
                    QTest::keyClick(c.meNA, Qt::Key_Return);
                else
                    c.bnYes->click();
            };
            press();
            // After "Исправить", the dialog stays open with the cursor on the contribution field.
            keptOnPaid = c.isVisible() && c.focusWidget() == c.meVZSum;
            // The second press raises the same message again; closing it lets the dialog finish.
            press();
            return d.result();
        });
        QTest::mouseClick(social->fbAddPens, Qt::LeftButton);
        const QString message = kPensCheck + "Сумма взносов меньше суммы предоставленного вычета";
        // The contract dialog, then the same check message once for each press.
        QCOMPARE(dp.p.dialogs.shown,
                 (QStringList{QStringLiteral("Данные договора"), message, message}));
        QVERIFY(keptOnPaid);
        QCOMPARE(dp.d().socialDeduction.PensionContractCount(), 1);
        const mTPens& c = dp.d().socialDeduction.GetPensionContract(0);
        QCOMPARE(c.agentDeduction, Money::fromRoubles(25000));
        // contractKind is stored as 1 although the dialog script never chose a kind.
        QCOMPARE(c.contractKind, 1);
        // The added contract becomes the current line.
        QCOMPARE(social->lvPensInfo->currentItem()->text(0), QStringLiteral("НПФ Благо"));
    }

    // The answer given to the question asked when unticking the social grant.
    void ungrantSocial_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Нет") << int(QMessageBox::No);
        QTest::newRow("Да") << int(QMessageBox::Yes);
    }
    // Unticking asks first: "Нет" keeps everything, "Да" empties the record.
    void ungrantSocial() {
        QFETCH(int, answer);
        const bool yes = answer == QMessageBox::Yes;
        DeductPage dp([](mTDeclaration& d) {
            mTSocialDeduct& s = d.socialDeduction;
            s.granted = 1;
            // Treatment, a child-education line and a contract give the reset something to clear.
            s.treatment = Money::fromRoubles(3000);
            s.AddChildEducation(Money::fromRoubles(5000));
            s.GetPensionContract(s.AddPensionContract()).orgName = QStringLiteral("НПФ");
        });
        auto* social = dp.go<TfrFramePensDeduct>(Sub::Social);
        // The question shown on unticking gets the row's button.
        dp.p.dialogs.thenButton(QMessageBox::StandardButton(answer));
        tick(social->chbGrantingSocDeduct);
        QCOMPARE(dp.p.dialogs.shown,
                 QStringList{kProgramCaption + "|" + TfrFramePensDeduct::kUngrantQuestion});
        // "Нет" puts the tick back; "Да" leaves the grant unticked.
        QCOMPARE(social->chbGrantingSocDeduct->isChecked(), !yes);
        const mTSocialDeduct& s = dp.d().socialDeduction;
        QCOMPARE(s.PensionContractCount(), yes ? 0 : 1);
        QCOMPARE(s.ChildEducationCount(), yes ? 0 : 1);
        QCOMPARE(social->meMedicalSum->text(), yes ? QString() : QStringLiteral("3000"));
        // Adding contracts is disabled once the grant is off.
        QCOMPARE(social->fbAddPens->isEnabled(), !yes);
        // Only emptying the record marks the form unsaved.
        QCOMPARE(dp.form().isSaved(), !yes);
        dp.go<TfrCB>(Sub::Securities);
        QCOMPARE(s.granted, quint8(!yes));
        QCOMPARE(s.treatment, yes ? Money() : Money::fromRoubles(3000));
    }

    // Investment offers four kinds and drops a land kind; purchase gives eight back.
    void objectKindsFollowTheAcquisition() {
        DeductPage dp([](mTDeclaration& d) {
            d.propertyDeduction.granted = 1;
            // An object kind loaded under purchase, where the full list of eight applies.
            d.propertyDeduction.objectKind = 6;
        });
        auto* pr = dp.go<TfrConstructionDeduct>(Sub::Property);
        QCOMPARE(pr->cbObjectNaim->count(), 8);
        // Under purchase, the land registration date is editable here and the purchase date is
        // not.
        QVERIFY(pr->dtpRegZemDate->isEnabled() && !pr->dtpBayDate->isEnabled());
        tick(pr->rbInvest);
        QCOMPARE(pr->cbObjectNaim->count(), 4);
        // Switching to investment clears the object selection along with shortening the list.
        QCOMPARE(pr->cbObjectNaim->currentIndex(), -1);
        QVERIFY(!pr->dtpRegZemDate->isEnabled() && !pr->dtpRegRightDate->isEnabled());
        QVERIFY(pr->dtpBayDate->isEnabled());
        // Picks the second investment kind before going back to purchase.
        pr->cbObjectNaim->setCurrentIndex(1);
        tick(pr->rbBay);
        QCOMPARE(pr->cbObjectNaim->count(), 8);
        // The kind picked from the short list stays selected in the long one, here "Квартира".
        QCOMPARE(pr->cbObjectNaim->currentText(), QStringLiteral("Квартира"));
        QVERIFY(!pr->dtpRegZemDate->isEnabled() && pr->dtpRegRightDate->isEnabled());
    }

    // Typed share fields and the numerator and denominator they store as. For example, 3/2 is
    // stored as 2/2, and empty or zero as 1/1.
    void shares_data() {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<int>("storedNumerator");
        QTest::addColumn<int>("storedDenominator");
        QTest::newRow("empty") << ""
                               << "" << 1 << 1;
        QTest::newRow("zero") << "0"
                              << "0" << 1 << 1;
        QTest::newRow("above one") << "3"
                                   << "2" << 2 << 2;
        QTest::newRow("a half") << "1"
                                << "2" << 1 << 2;
    }
    void shares() {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        DeductPage dp([](mTDeclaration& d) { d.propertyDeduction.granted = 1; });
        auto* pr = dp.go<TfrConstructionDeduct>(Sub::Property);
        // Cleared first so only the typed digits are in the fields.
        pr->meDol1->clear();
        pr->meDol2->clear();
        QTest::keyClicks(pr->meDol1, numerator.toLatin1());
        QTest::keyClicks(pr->meDol2, denominator.toLatin1());
        // Stored directly, without leaving the sub-page.
        pr->StoreToModel();
        // QTEST compares against the value in the named data column.
        QTEST(dp.d().propertyDeduction.shareNumerator, "storedNumerator");
        QTEST(dp.d().propertyDeduction.shareDenominator, "storedDenominator");
    }

    // Whether the dates come from investment, pensioner status, the registration or act year, the
    // first year of use, and the check message expected. An empty message means the check passes.
    void firstUseYear_data() {
        QTest::addColumn<bool>("invest");
        QTest::addColumn<bool>("pensioner");
        QTest::addColumn<int>("dateYear");
        QTest::addColumn<int>("firstYear");
        QTest::addColumn<QString>("message");
        const QString reg = QStringLiteral(
            "Год начала пользования льготой меньше даты регистрации прав собственности");
        QTest::newRow("registered 2010, used 2009") << false << false << 2010 << 2009 << reg;
        // Registered in 2008 and used from 2007 raises no message, unlike the 2010 case.
        QTest::newRow("registered 2008, used 2007") << false << false << 2008 << 2007 << "";
        QTest::newRow("registered 2010, used 2010") << false << false << 2010 << 2010 << "";
        QTest::newRow("pensioner, registered 2010") << false << true << 2010 << 2009 << "";
        QTest::newRow("act 2010, used 2009")
            << true << false << 2010 << 2009
            << QStringLiteral("Год начала пользования льготой меньше даты акта о передаче");
    }
    // The year against the registration (or the act); a pensioner is spared.
    void firstUseYear() {
        QFETCH(bool, invest);
        QFETCH(bool, pensioner);
        QFETCH(int, dateYear);
        QFETCH(int, firstYear);
        QFETCH(QString, message);
        DeductPage dp([&](mTDeclaration& d) {
            mTConstructionDeduct& p = d.propertyDeduction;
            p.granted = 1;
            // Object, ownership, taxpayer, postcode and region are all filled in, so the year
            // check is the only possible message.
            p.objectKind = 2;
            p.ownershipKind = 1;
            p.taxpayerSign = 1;
            p.objectPostIndex = QStringLiteral("101000");
            p.objectRegionCode = QStringLiteral("77");
            p.byInvestment = invest;
            (invest ? p.actDate : p.rightRegDate) = TDateTime::fromYmd(dateYear, 6, 1);
            p.firstUseYear = TDateTime::fromYmd(firstYear, 1, 1);
            d.isPensioner = pensioner;
        });
        auto* pr = dp.go<TfrConstructionDeduct>(Sub::Property);
        // The focus check below needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(&dp.form()));
        // The spin shows the loaded first year of use.
        QCOMPARE(pr->meBeginningUsePrivilegeDate->value(), firstYear);
        dp.p.dialogs.thenCheck(TfmCheckError::Fix);
        QTest::mouseClick(dp.page->fbCB, Qt::LeftButton);
        QCOMPARE(dp.p.dialogs.shown,
                 message.isEmpty()
                     ? QStringList()
                     : QStringList{"Проверка: Имущественный налоговый вычет|" + message});
        // A passing check lets the navigation reach securities; a failing one keeps the property
        // sub-page.
        QCOMPARE(dp.page->currentIndex(), message.isEmpty() ? Sub::Securities : Sub::Property);
        if (!message.isEmpty())
            QVERIFY(pr->meBeginningUsePrivilegeDate->hasFocus());
    }

    // Typed digits do not change the year; the spin stops at 2011 for a
    // non-pensioner and at 2014 for a pensioner, and unticking lowers it again.
    void firstUseYearOnlyBySpin() {
        DeductPage dp([](mTDeclaration& d) { d.propertyDeduction.granted = 1; });
        auto* pr = dp.go<TfrConstructionDeduct>(Sub::Property);
        TYearSpin* year = pr->meBeginningUsePrivilegeDate;
        // An empty property deduction starts the year at 2003.
        QCOMPARE(year->value(), 2003);
        year->setFocus();
        // Typed digits leave the year unchanged.
        QTest::keyClicks(year, "1999");
        QCOMPARE(year->value(), 2003);
        year->setValue(2011);
        QTest::keyClick(year, Qt::Key_Up);
        // Up at 2011 does not go past it for a non-pensioner.
        QCOMPARE(year->value(), 2011);
        tick(pr->chbPensioner);
        QTest::keyClick(year, Qt::Key_Up);
        // Once the pensioner box is ticked, 2011 is no longer the limit.
        QCOMPARE(year->value(), 2012);
        // The pensioner tick also moves the application date's maximum to the end of 2015.
        QCOMPARE(pr->dtpAppDate->maximumDate(), QDate(2015, 12, 31));
        tick(pr->chbPensioner);
        // Unticking pulls 2012 back down to 2011.
        QCOMPARE(year->value(), 2011);
        // Without the pensioner tick, the right registration date's maximum is the end of 2011.
        QCOMPARE(pr->dtpRegRightDate->maximumDate(), QDate(2011, 12, 31));
    }

    // Granted and empty: the object name first; "Пропустить все" lets the user go.
    void emptyPropertyGrant() {
        DeductPage dp;
        auto* pr = dp.go<TfrConstructionDeduct>(Sub::Property);
        // Ticks the grant on an empty property deduction.
        tick(pr->chbGrantingDeduct);
        QVERIFY(QTest::qWaitForWindowActive(&dp.form()));
        // Starts on the second pane, to show the check switches back to the first.
        pr->showPane(1);
        dp.p.dialogs.thenCheck(TfmCheckError::Fix);
        QTest::mouseClick(dp.page->fbCB, Qt::LeftButton);
        QCOMPARE(dp.p.dialogs.shown,
                 QStringList{QStringLiteral("Проверка: Имущественный налоговый вычет|Не введено "
                                            "наименование объекта")});
        QCOMPARE(pr->currentPane(), 0);
        QVERIFY(pr->cbObjectNaim->hasFocus());
        // "Пропустить все" lets the navigation go through.
        dp.p.dialogs.thenCheck(TfmCheckError::SkipAll);
        QTest::mouseClick(dp.page->fbCB, Qt::LeftButton);
        QVERIFY(dp.sub<TfrCB>());
    }

    // Unticking the grant keeps what was typed, still stores the eight
    // earlier-years and agent amounts, and shows it all again later.
    void ungrantPropertyKeepsValues() {
        DeductPage dp([](mTDeclaration& d) {
            d.propertyDeduction.granted = 1;
            // Object kind 2 is what reloads as "Квартира" at the end.
            d.propertyDeduction.objectKind = 2;
        });
        auto* pr = dp.go<TfrConstructionDeduct>(Sub::Property);
        UiTestKit::typeText(pr->meCity, QStringLiteral("Тверь"));
        // Typed cost and earlier-years amounts before unticking.
        QTest::keyClicks(pr->meObsch, "2500000");
        QTest::keyClicks(pr->mePostYears, "100000");
        tick(pr->chbGrantingDeduct);
        // Unticking disables the fields but keeps their text.
        QVERIFY(!pr->meCity->isEnabled() && !pr->mePostYears->isEnabled());
        QCOMPARE(pr->meCity->text(), QStringLiteral("Тверь"));
        dp.go<TfrCB>(Sub::Securities);
        const mTConstructionDeduct& p = dp.d().propertyDeduction;
        QCOMPARE(p.granted, quint8(0));
        // While ungranted, the earlier-years amount is still stored but the object cost is not.
        QCOMPARE(p.prevDeclExpenses, Money::fromRoubles(100000));
        QCOMPARE(p.objectCost, Money());
        pr = dp.go<TfrConstructionDeduct>(Sub::Property);
        // Returning to the sub-page shows the kept values again.
        QCOMPARE(pr->cbObjectNaim->currentText(), QStringLiteral("Квартира"));
        QCOMPARE(pr->mePostYears->text(), QStringLiteral("100000"));
    }

    // Every field of every sub-page and dialog is named as its caption reads.
    void accessibleNames() {
        DeductPage dp([](mTDeclaration& d) {
            // Flags 5 open the monthly panel (as in monthlyPanel), and both grants are on so their
            // fields are enabled.
            d.SetIncomeFlags(5);
            d.socialDeduction.granted = 1;
            d.propertyDeduction.granted = 1;
        });
        // Each sub-page is opened through its own button before its names are checked.
        for (Sub::SubPage s : {Sub::Standard, Sub::Property, Sub::Social, Sub::Securities}) {
            QTest::mouseClick(dp.page->button(s), Qt::LeftButton);
            const QStringList faults = AccessKit::namingFaults(dp.page);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }
        auto* pr = dp.go<TfrConstructionDeduct>(Sub::Property);
        // The property sub-page's second pane is checked separately, since only one pane shows at
        // a time.
        pr->showPane(1);
        QVERIFY2(AccessKit::namingFaults(pr).isEmpty(),
                 qPrintable(AccessKit::namingFaults(pr).join(QLatin1Char('\n'))));
        // The three dialogs are built on their own with no parent; the contract dialog needs the
        // form's check asker.
        TfmDif dif(nullptr);
        TfmChildEduSum sum(nullptr);
        TfmInputSoursePens pens(nullptr, dp.form().checkAsker());
        for (QDialog* d : std::initializer_list<QDialog*>{&dif, &sum, &pens}) {
            // Each dialog is shown before its names are checked.
            d->show();
            const QStringList faults = AccessKit::namingFaults(d);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }
    }
};

// Creates the application and runs every slot in order; the moc include below is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDeductionsPage)
#include "test_deductions_page.moc"
