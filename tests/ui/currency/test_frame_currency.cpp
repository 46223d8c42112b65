/*
 * Drives the foreign-income page of the main window through clicks, typed and pasted keys, and
 * answers every modal dialog from a queued script. CurrencyWindow can write a small rate directory
 * into the program folder, then starts the window. It ticks currency income on the conditions page
 * when no document is given and moves to the page. addSource, pickIncome and pickDeduction each
 * queue a dialog answer and then press the button that opens that dialog. The tests cover rouble
 * sums, automatic rates by date, deduction amounts, the list's add, edit and delete, the page
 * check, a byte-for-byte save and the import of rate files.
 */
#include "AccessKit.h"
#include "ProgramFixture.h"
#include "UiTestKit.h"
#include "WindowTestKit.h"
#include "model/DeclClasses.h"
#include "refdata/IncomeDict.h"
#include "storage/DateTime.h"
#include "ui/currency/FrameCurrency.h"
#include "ui/currency/InputCurrencySourseIncome.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/MaskedEdit.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Two currencies: 840 with three dated rates per 1 unit, and 392 with one rate per 100 units.
// Rates use a comma. A date without its own entry takes the last earlier one, as automaticRates
// shows.
const QString kRates = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><CurrencyRates>"
    "<Currency Code=\"840\" Name=\"Доллар США\" Quantity=\"1\">"
    "<Rate Date=\"30.12.2010\" Rate=\"30,4769\"/><Rate Date=\"11.01.2011\" Rate=\"30,5\"/>"
    "<Rate Date=\"01.02.2011\" Rate=\"29\"/></Currency>"
    "<Currency Code=\"392\" Name=\"Японская иена\" Quantity=\"100\">"
    "<Rate Date=\"30.12.2010\" Rate=\"37,4\"/></Currency></CurrencyRates>");

// Expected texts are written with a dot; this puts in the separator the masked edits show.
QString dec(QString text) {
    return text.replace(u'.', TMaskedEdit::decimalSeparator());
}

void click(QAbstractButton* b) {
    // Check boxes on their indicator, at the left.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier,
                      qobject_cast<QCheckBox*>(b) ? QPoint(8, b->height() / 2) : QPoint());
}

// Replaces a field's text the way the user does: select all, type.
void retype(QLineEdit* e, const QString& text) {
    e->selectAll();
    // Delete clears the selection, so typing starts from an empty field.
    QTest::keyClick(e, Qt::Key_Delete);
    UiTestKit::typeText(e, dec(text));
}

// Finds the row of an income code in the list the income picker shows, built with the same
// directory functions, so thenPick preselects exactly that code.
int incomeRow(const QString& code) {
    const QDomDocument dict = LoadIncomeDict();
    return PreselectRow(IncomeCodeList(dict.documentElement(), QString(), false), code);
}

// The deduction list is built for the given income code, so the same deduction code can sit at
// different rows under different incomes.
int deductRow(const QString& income, const QString& code) {
    const QDomDocument dict = LoadIncomeDict();
    return PreselectRow(DeductCodeList(dict.documentElement(), income, true), code);
}

// The window with the currency page on screen.
struct CurrencyWindow {
    Program p;
    TFormMain* f = nullptr;

    // With rates false, no rate directory is written, so no currency has automatic rates until
    // files are imported.
    explicit CurrencyWindow(const QStringList& args = {}, bool rates = true) {
        if (rates)
            p.folder.write(QStringLiteral("CurrencyRates.xml"), kRates);
        f = &p.start(args);
        f->show();
        if (args.isEmpty())
            click(p.conditions()->chbIncomeCurrency);
        // The conditions page finds no inspection number: skipped.
        p.dialogs.thenCheck(TfmCheckError::Skip);
        f->pageButtonClicked(TPageId::ForeignIncome);
        // shown is cleared so each test sees only the dialogs of its own steps.
        p.dialogs.shown.clear();
    }
    TfrCurrency* page() const { return qobject_cast<TfrCurrency*>(f->currentPage()); }

    void addSource(const QString& name, const QString& country) {
        // The source dialog step fills the name and the country code. Accepted adds the record,
        // which then becomes the selected one.
        p.dialogs.then([name, country](QDialog& d) {
            auto& s = dynamic_cast<TfmInputCurrencySourseIncome&>(d);
            s.meSourseName->setText(name);
            s.meGos->setText(country);
            return int(QDialog::Accepted);
        });
        click(page()->bnAdd);
    }
    void pickIncome(const QString& code) {
        // The pick is queued before the click because the click opens the picker at once, and the
        // picker takes the next step.
        p.dialogs.thenPick(incomeRow(code));
        click(page()->bnIncomeCod);
    }
    void pickDeduction(const QString& income, const QString& code) {
        p.dialogs.thenPick(deductRow(income, code));
        click(page()->bnSubtractCod);
    }
};

} // namespace

class TestFrameCurrency : public QObject {
    Q_OBJECT private slots : void roubles_data() {
        // Roubles are amount × rate ÷ units, rounded half up to the kopeck: 1000 × 30.50 ÷ 1 =
        // 30500, and 1000 × 3050 ÷ 100 = 30500. Zero units, an empty rate or an empty amount give
        // 0.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("roubles");
        QTest::newRow("1 unit") << "1000"
                                << "30.50"
                                << "1"
                                << "30500";
        QTest::newRow("100 units") << "1000"
                                   << "3050.00"
                                   << "100"
                                   << "30500";
        QTest::newRow("units 0") << "1000"
                                 << "30.5"
                                 << "0"
                                 << "0";
        QTest::newRow("no rate") << "1000"
                                 << ""
                                 << "1"
                                 << "0";
        QTest::newRow("no amount") << ""
                                   << "30.5"
                                   << "1"
                                   << "0";
        // 0.29 × 30.5 = 8.845, which rounds half up to 8.85.
        QTest::newRow("half kopeck up") << "0.29"
                                        << "30.5"
                                        << "1"
                                        << "8.85";
        // 123.45 × 37.4 ÷ 100 = 46.1703, which gives 46.17.
        QTest::newRow("per 100 kopecks") << "123.45"
                                         << "37.4"
                                         << "100"
                                         << "46.17";
    }
    // Typed rates: the income by the income-date pair, the tax by the tax-date pair.
    void roubles() {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(QString, units);
        QFETCH(QString, roubles);
        CurrencyWindow w;
        w.addSource(QStringLiteral("Банк"), QStringLiteral("840"));
        TfrCurrency* c = w.page();
        w.pickIncome(QStringLiteral("1010"));
        retype(c->meCurrencyExchange, rate);
        retype(c->meCurrencyUnits, units);
        retype(c->meIncomeCurrencySum, amount);
        QCOMPARE(c->pnlIncomeRublSum->text(), dec(roubles));
        retype(c->meCurrencyExchange2, rate);
        retype(c->meCurrencyUnits2, units);
        retype(c->meTaxCurrencySum, amount);
        QCOMPARE(c->pnlTaxRoubleSum->text(), dec(roubles));
        // Both rouble sums are stored in the record as the panels showed them, with a dot.
        c->StoreToModel();
        const mTCurrencyIncome& r = w.f->declaration().currencyIncomes.Get(0);
        QCOMPARE(r.incomeInRubles.toString(), roubles);
        QCOMPARE(r.taxInRubles.toString(), roubles);
    }

    void automaticRates() {
        CurrencyWindow w;
        w.addSource(QStringLiteral("Банк"), QStringLiteral("840"));
        TfrCurrency* c = w.page();
        // A new record starts with automatic rates off.
        QVERIFY(!c->chbAutoExchange->isChecked());
        // A code found in the directory fills the currency name, makes it read-only and enables
        // the automatic tick.
        UiTestKit::typeText(c->meCurrencyCode, QStringLiteral("840"));
        QCOMPARE(c->meCurrencyName->text(), QStringLiteral("Доллар США"));
        QVERIFY(c->meCurrencyName->isReadOnly());
        QVERIFY(c->chbAutoExchange->isEnabled());
        // Ticking fills the rate for the income date and makes the rate field read-only.
        click(c->chbAutoExchange);
        QVERIFY(c->meCurrencyExchange->isReadOnly());
        // 01.01.2011 has no entry of its own: the last earlier one.
        QCOMPARE(c->meCurrencyExchange->text(), dec("30.4769"));
        QCOMPARE(c->meCurrencyUnits->text(), QStringLiteral("1"));
        // 15.01.2011 falls after the 11.01.2011 entry, so the rate is 30.5. On 01.02.2011 the tax
        // pair takes that day's own entry, 29.
        c->dtIncomeGetDate->setDate(QDate(2011, 1, 15));
        QCOMPARE(c->meCurrencyExchange->text(), dec("30.5"));
        c->dtSubtractDate->setDate(QDate(2011, 2, 1));
        QCOMPARE(c->meCurrencyExchange2->text(), dec("29"));
        w.pickIncome(QStringLiteral("1010"));
        // 100 × 30.5 ÷ 1 = 3050 roubles.
        retype(c->meIncomeCurrencySum, "100");
        QCOMPARE(c->pnlIncomeRublSum->text(), dec("3050"));
        c->StoreToModel();
        const mTCurrencyIncome& r = w.f->declaration().currencyIncomes.Get(0);
        QCOMPARE(r.autoRate, quint8(1));
        QCOMPARE(r.rateOnIncomeDate.toString(), QStringLiteral("30.5"));
        QCOMPARE(r.rateOnTaxDate.toString(), QStringLiteral("29"));
        QCOMPARE(r.incomeDate, TDateTime::fromYmd(2011, 1, 15));

        // Another listed currency takes its own quantity and rate.
        c->meCurrencyCode->selectAll();
        // Pasting over the selection replaces 840 with 392 in a single edit, and the quantity of
        // 100 comes with it.
        UiTestKit::paste(c->meCurrencyCode, QStringLiteral("392"));
        QCOMPARE(c->meCurrencyUnits->text(), QStringLiteral("100"));
        QCOMPARE(c->meCurrencyExchange->text(), dec("37.4"));
        // A code the directory lacks: the name is the user's, no automatic rates.
        retype(c->meCurrencyCode, "999");
        QVERIFY(!c->meCurrencyName->isReadOnly());
        QVERIFY(c->meCurrencyName->text().isEmpty());
        QVERIFY(!c->chbAutoExchange->isEnabled());
        QVERIFY(!c->chbAutoExchange->isChecked());
        QVERIFY(c->meCurrencyExchange->text().isEmpty());
        QVERIFY(!c->meCurrencyExchange->isReadOnly());

        // Unticked: a date change empties that date's pair only.
        retype(c->meCurrencyCode, "840");
        QVERIFY(c->chbAutoExchange->isEnabled());
        retype(c->meCurrencyExchange, "31");
        retype(c->meCurrencyUnits, "1");
        retype(c->meCurrencyExchange2, "32");
        retype(c->meCurrencyUnits2, "1");
        // The tax date moves while the tick is off: only the tax pair, 32 per 1, is emptied, and
        // the income pair keeps 31.
        c->dtSubtractDate->setDate(QDate(2011, 3, 1));
        QVERIFY(c->meCurrencyExchange2->text().isEmpty());
        QVERIFY(c->meCurrencyUnits2->text().isEmpty());
        QCOMPARE(c->meCurrencyExchange->text(), QStringLiteral("31"));
    }

    void deductions_data() {
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("deduction");
        QTest::addColumn<QStringList>("steps"); // "=N" chooses the deduction, else income typed
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<bool>("readOnly");
        // With rate 1 per unit, roubles equal the typed amount. The gift deduction is empty until
        // chosen, then follows the income up to 4000: 3000 stays 3000, and 9000 gives 4000.
        QTest::newRow("gift under its limit, then above")
            << "2720"
            << "501" << QStringList{"3000", "=", "9000"} << QStringList{"", "3000", "4000"}
            << false;
        QTest::newRow("gift chosen above its limit")
            << "2720"
            << "501" << QStringList{"9000", "="} << QStringList{"", "4000"} << false;
        // The author's norm is 20 % of the income and is read-only: 100000 gives 20000. Chosen on
        // an empty income it is 0; 100000.03 then gives 20000.01.
        QTest::newRow("author's norm 20 %")
            << "2201"
            << "405" << QStringList{"100000", "="} << QStringList{"", "20000"} << true;
        QTest::newRow("norm on kopecks")
            << "2201"
            << "405" << QStringList{"=", "100000.03"} << QStringList{"0", "20000.01"} << true;
        // Deduction 903 fills nothing when chosen. The 5000 typed after it is set back to 0 when
        // the income is typed again.
        QTest::newRow("typed expenses reset by the income")
            << "1510"
            << "903" << QStringList{"1000", "=", "+5000", "2000"}
            << QStringList{"", "", "5000", "0"} << false;
    }
    // Rate 1 for 1 unit, so roubles equal the amount in currency.
    void deductions() {
        QFETCH(QString, income);
        QFETCH(QString, deduction);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, amounts);
        QFETCH(bool, readOnly);
        CurrencyWindow w;
        w.addSource(QStringLiteral("Банк"), QStringLiteral("840"));
        TfrCurrency* c = w.page();
        retype(c->meCurrencyExchange, "1");
        retype(c->meCurrencyUnits, "1");
        w.pickIncome(income);
        QVERIFY(c->bnSubtractCod->isEnabled());
        // After each step, the deduction field's text is compared with that step's expected
        // amount.
        for (int i = 0; i < steps.size(); ++i) {
            const QString& s = steps[i];
            if (s == u"=")
                w.pickDeduction(income, deduction);
            else if (s.startsWith(u'+'))
                retype(c->meSubtractSum, s.mid(1));
            else
                retype(c->meIncomeCurrencySum, s);
            QCOMPARE(c->meSubtractSum->text(), dec(amounts[i]));
        }
        QCOMPARE(c->meSubtractSum->isReadOnly(), readOnly);
        QCOMPARE(c->pnlSubtractCod->text(), deduction);
        // Stored, then read back on selection as it was.
        c->StoreToModel();
        const mTCurrencyIncome& r = w.f->declaration().currencyIncomes.Get(0);
        QCOMPARE(r.deductionAmount.toString(), amounts.last());
        // Adding a second source moves the selection, so selectRecord(0) reloads the stored amount
        // into the field.
        w.addSource(QStringLiteral("Второй"), QStringLiteral("112"));
        c->selectRecord(0);
        QCOMPARE(c->meSubtractSum->money().toString(), amounts.last());
    }

    // A typed amount of a deduction that does not follow the income is the
    // user's: selecting the record again keeps it.
    void typedDeductionSurvivesSelection() {
        CurrencyWindow w;
        w.addSource(QStringLiteral("Банк"), QStringLiteral("840"));
        TfrCurrency* c = w.page();
        retype(c->meCurrencyExchange, "1");
        retype(c->meCurrencyUnits, "1");
        w.pickIncome(QStringLiteral("1510"));
        retype(c->meIncomeCurrencySum, "10000");
        w.pickDeduction(QStringLiteral("1510"), QStringLiteral("903"));
        retype(c->meSubtractSum, "7000");
        // The new source takes the selection, so selectRecord(0) loads the first record back from
        // the model.
        w.addSource(QStringLiteral("Второй"), QStringLiteral("112"));
        c->selectRecord(0);
        QCOMPARE(c->meSubtractSum->text(), QStringLiteral("7000"));
        c->StoreToModel();
        QCOMPARE(w.f->declaration().currencyIncomes.Get(0).deductionAmount,
                 Money::fromRoubles(7000));
    }

    // Delete on the list deletes the selected record, as its button does.
    void deleteKeyDeletes() {
        CurrencyWindow w;
        TfrCurrency* c = w.page();
        w.addSource(QStringLiteral("Первый"), QStringLiteral("840"));
        w.addSource(QStringLiteral("Второй"), QStringLiteral("112"));
        // The second source is selected after it is added, so Delete removes it and the selection
        // falls back to the first.
        c->lvSourseIncomeInfo->setFocus();
        QTest::keyClick(c->lvSourseIncomeInfo, Qt::Key_Delete);
        QCOMPARE(w.f->declaration().currencyIncomes.Count(), 1);
        QCOMPARE(w.f->declaration().currencyIncomes.Get(0).sourceName, QStringLiteral("Первый"));
        QCOMPARE(c->lvSourseIncomeInfo->topLevelItemCount(), 1);
        QCOMPARE(c->selectedIndex(), 0);
        QVERIFY(w.p.dialogs.unexpected.isEmpty());
    }

    void listKeepsTheRecords() {
        CurrencyWindow w;
        TfrCurrency* c = w.page();
        // With no record, the page's fields are disabled.
        QVERIFY(!c->meCurrencyCode->isEnabled());
        w.addSource(QStringLiteral("Первый"), QStringLiteral("840"));
        w.addSource(QStringLiteral("Второй"), QStringLiteral("112"));
        QCOMPARE(c->selectedIndex(), 1);
        QCOMPARE(c->lvSourseIncomeInfo->currentItem()->text(0), QStringLiteral("Второй"));
        QVERIFY(c->meCurrencyCode->isEnabled());
        // Enter on the list edits the selected source.
        QString shownName;
        // The step records the name the edit dialog opened with, then renames the source.
        w.p.dialogs.then([&shownName](QDialog& d) {
            auto& s = dynamic_cast<TfmInputCurrencySourseIncome&>(d);
            shownName = s.meSourseName->text();
            s.meSourseName->setText(QStringLiteral("Третий"));
            return int(QDialog::Accepted);
        });
        c->lvSourseIncomeInfo->setFocus();
        QTest::keyClick(c->lvSourseIncomeInfo, Qt::Key_Return);
        QCOMPARE(shownName, QStringLiteral("Второй"));
        QCOMPARE(c->lvSourseIncomeInfo->topLevelItem(1)->text(0), QStringLiteral("Третий"));
        QCOMPARE(w.f->declaration().currencyIncomes.Get(1).sourceName, QStringLiteral("Третий"));
        // A blank name adds nothing.
        w.addSource(QStringLiteral("   "), QStringLiteral("840"));
        QCOMPARE(w.f->declaration().currencyIncomes.Count(), 2);

        // bnDelete removes the selected record, index 1, and the first stays selected. Deleting
        // that too leaves selectedIndex at -1, the listed fields disabled and both dates reset to
        // today.
        click(c->bnDelete);
        QCOMPARE(c->selectedIndex(), 0);
        QCOMPARE(w.f->declaration().currencyIncomes.Get(0).sourceName, QStringLiteral("Первый"));
        click(c->bnDelete);
        QCOMPARE(w.f->declaration().currencyIncomes.Count(), 0);
        QCOMPARE(c->selectedIndex(), -1);
        for (QWidget* field : std::initializer_list<QWidget*>{
                 c->dtIncomeGetDate, c->meCurrencyCode, c->chbAutoExchange, c->meCurrencyExchange,
                 c->meIncomeCurrencySum, c->bnIncomeCod, c->meTaxCurrencySum, c->bnSubtractCod,
                 c->meSubtractSum, c->bnCurrencyCode})
            QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));
        QCOMPARE(c->dtIncomeGetDate->value(), TDateTime::today());
        QCOMPARE(c->dtSubtractDate->value(), TDateTime::today());
        QVERIFY(w.p.dialogs.unexpected.isEmpty());
        // Adding and deleting records changes the document, so it counts as unsaved.
        QVERIFY(!w.f->isSaved());
        // Joining gives one text, so a failure shows every fault; an empty string means none.
        QCOMPARE(AccessKit::namingFaults(c).join(QLatin1Char('\n')), QString());
    }

    void sourceDialogAsksForTheCountry() {
        CurrencyWindow w;
        // The dialog is built directly so it can be shown and keyed without the page's Add.
        TfmInputCurrencySourseIncome d(w.f, *w.f);
        QVERIFY(AccessKit::namingFaults(&d).isEmpty());
        d.meSourseName->setText(QStringLiteral("Банк"));
        // "Исправить" after Enter keeps the dialog open; closing the check accepts.
        w.p.dialogs.thenCheck(TfmCheckError::Fix);
        w.p.dialogs.thenCheck(TfmCheckError::Closed);
        d.show();
        QTest::keyClick(d.meSourseName, Qt::Key_Return);
        QCOMPARE(d.result(), 0);
        QVERIFY(d.isVisible());
        QTest::keyClick(d.meSourseName, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Both Enters brought up the country check. describe joins the title and text, and only
        // the first entry is compared.
        QCOMPARE(w.p.dialogs.shown.size(), 2);
        QCOMPARE(w.p.dialogs.shown[0],
                 QStringLiteral("Проверка: Источник дохода|Не выбран код страны"));
    }

    void check_data() {
        // Each case spoils one field of the second of two records in the switch below; cases 2 and
        // 3 both give the rate message. Case 7 pairs income code 1530 with deduction 201 and no
        // amount, and expects no message and a result of 0.
        QTest::addColumn<int>("fault"); // which record field is left out
        QTest::addColumn<QString>("message");
        QTest::newRow("currency") << 1 << "По данному источнику выплаты не указан код валюты";
        QTest::newRow("units") << 2 << "По данному источнику выплаты не указан курс валюты";
        QTest::newRow("rate") << 3 << "По данному источнику выплаты не указан курс валюты";
        QTest::newRow("income code") << 4 << "По данному источнику выплаты не указан код дохода";
        QTest::newRow("income") << 5 << "По данному источнику выплаты не указана сумма дохода";
        QTest::newRow("deduction") << 6 << "По данному источнику выплаты не указана сумма вычета";
        QTest::newRow("sale of securities without amount") << 7 << "";
    }
    // The second record is faulty; "Исправить" gives its position.
    void check() {
        QFETCH(int, fault);
        QFETCH(QString, message);
        Program p;
        // fill gives a record with a currency code, a rate of 30 per unit, an income code and an
        // amount, which raises no message on its own.
        auto fill = [](mTCurrencyIncome& c) {
            c.currencyCode = QStringLiteral("840");
            c.SetRateOnIncomeDate(Money::fromRoubles(30), 1);
            c.incomeCode = 1010;
            c.SetIncomeInCurrency(Money::fromRoubles(100));
        };
        const QString file =
            WindowTestKit::writeDocument(p.folder.file("c.dc1"), [&](mTDeclaration& d) {
                d.SetIncomeFlags(mTDeclaration::kFlagAgents | mTDeclaration::kFlagCurrency);
                fill(d.currencyIncomes.Get(d.currencyIncomes.Add()));
                mTCurrencyIncome& c = d.currencyIncomes.Get(d.currencyIncomes.Add());
                fill(c);
                switch (fault) {
                case 1:
                    c.currencyCode.clear();
                    break;
                case 2:
                    c.unitsOnIncomeDate = 0;
                    break;
                case 3:
                    c.rateOnIncomeDate = Money();
                    break;
                case 4:
                    c.incomeCode = 0;
                    break;
                case 5:
                    c.SetIncomeInCurrency(Money());
                    break;
                case 6:
                    c.deductionCode = 601;
                    break;
                case 7:
                    c.incomeCode = 1530;
                    c.deductionCode = 201;
                    break;
                }
            });
        TFormMain& f = p.start({file});
        f.show();
        p.dialogs.thenCheck(TfmCheckError::Skip);
        f.pageButtonClicked(TPageId::ForeignIncome);
        p.dialogs.shown.clear();
        auto* c = qobject_cast<TfrCurrency*>(f.currentPage());
        // Fix is the answer, so CheckPage returns the faulty record's 1-based number, 2.
        p.dialogs.thenCheck(TfmCheckError::Fix);
        const int result = c->CheckPage();
        if (message.isEmpty()) {
            QCOMPARE(result, 0);
            QVERIFY(p.dialogs.shown.isEmpty());
            return;
        }
        QCOMPARE(result, 2);
        QCOMPARE(p.dialogs.shown,
                 QStringList{QStringLiteral("Проверка: Доходы в валюте|") + message});
        // FocusField takes that number and selects the record at index 1.
        c->FocusField(result);
        QCOMPARE(c->selectedIndex(), 1);
    }

    // Entered through the widgets only, saved, and byte for byte what the
    // command line builds from the same content.
    void wholeSession() {
        CurrencyWindow w;
        TfrCurrency* c = w.page();
        // The first record is US dollars with automatic rates. The income on 11.01.2011 uses that
        // day's 30.5, and the tax on 01.02.2011 uses 29. A gift of 300 is 9150 roubles, so the
        // deduction is held at 4000.
        w.addSource(QStringLiteral("Bank of America"), QStringLiteral("840"));
        UiTestKit::typeText(c->meCurrencyCode, QStringLiteral("840"));
        click(c->chbAutoExchange);
        c->dtIncomeGetDate->setDate(QDate(2011, 1, 11));
        c->dtSubtractDate->setDate(QDate(2011, 2, 1));
        w.pickIncome(QStringLiteral("2720"));
        retype(c->meIncomeCurrencySum, "300");
        w.pickDeduction(QStringLiteral("2720"), QStringLiteral("501"));
        retype(c->meTaxCurrencySum, "30");
        QCOMPARE(c->meSubtractSum->text(), QStringLiteral("4000"));

        // The second record is a currency missing from the directory, with its name typed and its
        // rates entered by hand per 100 units. 1000000 × 0.36 ÷ 100 = 3600 roubles, and the
        // author's norm is 20 % of that, 720.
        w.addSource(QStringLiteral("Минский завод"), QStringLiteral("112"));
        UiTestKit::typeText(c->meCurrencyCode, QStringLiteral("974"));
        UiTestKit::typeText(c->meCurrencyName, QStringLiteral("Белорусский рубль"));
        retype(c->meCurrencyExchange, "0.36");
        retype(c->meCurrencyUnits, "100");
        retype(c->meCurrencyExchange2, "0.35");
        retype(c->meCurrencyUnits2, "100");
        w.pickIncome(QStringLiteral("2201"));
        retype(c->meIncomeCurrencySum, "1000000");
        w.pickDeduction(QStringLiteral("2201"), QStringLiteral("405"));
        retype(c->meTaxCurrencySum, "130000");
        QCOMPARE(c->pnlIncomeRublSum->text(), QStringLiteral("3600"));
        QCOMPARE(c->meSubtractSum->text(), QStringLiteral("720"));

        const QString saved = w.p.folder.file("session.dc1");
        w.p.dialogs.saveFile = saved;
        QVERIFY(w.f->SaveAsDoc());

        const QJsonObject json = QJsonDocument::fromJson(R"json({
          "incomeFlags": 3, "autoCountSheets": false,
          "currencyIncomes": [
            {"sourceName": "Bank of America", "countryCode": "840", "incomeDate": "2011-01-11",
             "taxPaidDate": "2011-02-01", "autoRate": true, "currencyCode": "840",
             "currencyName": "Доллар США", "rateOnIncomeDate": "30.5", "unitsOnIncomeDate": 1,
             "rateOnTaxDate": "29", "unitsOnTaxDate": 1, "incomeCode": 2720, "incomeRate": 13,
             "incomeName": "Подарки от организаций или индивидуальных предпринимателей (п.28 ст.217 НК)",
             "incomeInCurrency": "300", "taxInCurrency": "30", "deductionCode": 501,
             "deductionAmount": "4000", "deductionRate": 0
},
            {"sourceName": "Минский завод", "countryCode": "112", "incomeDate": "2011-01-01",
             "taxPaidDate": "2011-01-01", "autoRate": false, "currencyCode": "974",
             "currencyName": "Белорусский рубль", "rateOnIncomeDate": "0.36",
             "unitsOnIncomeDate": 100, "rateOnTaxDate": "0.35", "unitsOnTaxDate": 100,
             "incomeCode": 2201, "incomeRate": 13,
             "incomeName": "Авторские вознаграждения за создание литературных произведений",
             "incomeInCurrency": "1000000", "taxInCurrency": "130000", "deductionCode": 405,
             "deductionAmount": "720", "deductionRate": 20}
          ]
})json")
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
        QFile a(saved), b(expected);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
        QVERIFY(w.p.dialogs.unexpected.isEmpty());
    }

    // Two of the bank's files through the window's command; the open page then
    // fills the rate of a date from them.
    void importedRatesReachTheOpenPage() {
        // No rate directory is written, so 978 is unlisted and the automatic tick stays disabled.
        CurrencyWindow w({}, false);
        TfrCurrency* c = w.page();
        w.addSource(QStringLiteral("Банк"), QStringLiteral("978"));
        UiTestKit::typeText(c->meCurrencyCode, QStringLiteral("978"));
        QVERIFY(!c->chbAutoExchange->isEnabled());
        // Writes a one-currency rate file in the bank's format with the given date and comma
        // value, and returns its path.
        auto bank = [&w](const char* name, const char* date, const char* value) {
            w.p.folder.write(QString::fromLatin1(name),
                             QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                            "<ValCurs Date=\"%1\" name=\"Foreign Currency Market\">"
                                            "<Valute ID=\"R01239\"><NumCode>978</NumCode>"
                                            "<CharCode>EUR</CharCode><Nominal>1</Nominal>"
                                            "<Name>Евро</Name><Value>%2</Value></Valute></ValCurs>")
                                 .arg(QString::fromLatin1(date), QString::fromLatin1(value)));
            return w.p.folder.file(QString::fromLatin1(name));
        };
        // The open-files dialog returns both files, and the result message box is answered with
        // Ok.
        w.p.dialogs.openFiles = {bank("a.xml", "31.12.2010", "40,3331"),
                                 bank("b.xml", "12.01.2011", "39,9225")};
        w.p.dialogs.thenButton(QMessageBox::Ok);
        w.f->acLoadRates->trigger();
        w.p.dialogs.shown.removeFirst(); // the source dialog
        QCOMPARE(w.p.dialogs.shown.size(), 1);
        QVERIFY2(w.p.dialogs.shown[0].contains(QStringLiteral("Добавлено курсов: 2")),
                 qPrintable(w.p.dialogs.shown[0]));
        // After the import, the open page knows 978: it enables the tick and takes the name from
        // the file.
        QVERIFY(c->chbAutoExchange->isEnabled());
        QCOMPARE(c->meCurrencyName->text(), QStringLiteral("Евро"));
        click(c->chbAutoExchange);
        // The record's starting income date lies between 31.12.2010 and 12.01.2011, so the rate is
        // 40.3331; on 20.01.2011 it becomes 39.9225.
        QCOMPARE(c->meCurrencyExchange->text(), dec("40.3331"));
        c->dtIncomeGetDate->setDate(QDate(2011, 1, 20));
        QCOMPARE(c->meCurrencyExchange->text(), dec("39.9225"));

        // A file that is not a rate file: a message and the directory as it was.
        const QByteArray before = [&] {
            // The imported rates live in CurrencyRates.xml in the user folder; its bytes are kept
            // for comparison after the failed import.
            QFile f(ProgramFolder::userFolder() + QStringLiteral("/CurrencyRates.xml"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!before.isEmpty());
        w.p.folder.write(QStringLiteral("bad.xml"), QStringLiteral("<html/>"));
        w.p.dialogs.openFiles = {w.p.folder.file("bad.xml")};
        w.p.dialogs.thenButton(QMessageBox::Ok);
        w.f->acLoadRates->trigger();
        // The message names the rejected file, and the rate directory stays byte for byte as it
        // was.
        QVERIFY(w.p.dialogs.shown.last().contains(QStringLiteral("bad.xml")));
        QFile after(ProgramFolder::userFolder() + QStringLiteral("/CurrencyRates.xml"));
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
        QVERIFY(w.p.dialogs.unexpected.isEmpty());
    }
};

QTEST_MAIN(TestFrameCurrency)
#include "test_frame_currency.moc"
