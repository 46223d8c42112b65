/*
 * Edits the declaration's foreign-currency incomes as a list of payment sources with a detail form
 * for the selected record. The base record page owns the list and the selection; loadRecord copies
 * a record into the widgets and storeRecord copies them back, while runDialog adds or renames a
 * source. When the auto-rate box is ticked, rates and units come from the host's directories, and
 * the rouble panels are recomputed from sum, units and rate. The loading_ flag is raised around
 * bulk fills, and the change handlers test it so that filling the form does not recompute or
 * overwrite fields. Once an income with deductions and a deduction code are chosen, the deduction
 * amount can be recomputed from the rouble income.
 */
#include "FrameCurrency.h"

#include "InputCurrencySourseIncome.h"
#include "dialogs/Dialogs.h"
#include "model/DeclClasses.h"
#include "model/FormKind.h"
#include "refdata/DeductAmount.h"
#include "refdata/Directories.h"
#include "storage/DateTime.h"
#include "ui/PageCheck.h"
#include "ui/pickers/DirectoryPickers.h"
#include "ui/pickers/IncomeCodePickers.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Creates a masked edit of the given type with whole and fraction digit counts and sets its object
// name from the Latin-1 literal.
TMaskedEdit* edit(QWidget* parent, const char* name, TEditTypeControlEnum type, int whole,
                  int fraction = 0) {
    auto* e = new TMaskedEdit(type, whole, fraction, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Value panel for computed or chosen codes and sums; the minimum width keeps it at least 120
// pixels wide even while it is empty.
QLabel* panel(QWidget* parent, const char* name, const QString& caption) {
    QLabel* p = WidgetKit::valuePanel(parent, name, caption);
    p->setMinimumWidth(120);
    return p;
}

// The picker button is fixed at 30 pixels wide, and its accessible name tells a screen reader
// which dictionary it opens.
QPushButton* dots(QWidget* parent, const char* name, const QString& accessible) {
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedWidth(30);
    b->setToolTip(QStringLiteral("Выбрать код из справочника"));
    b->setAccessibleName(accessible);
    return b;
}

using WidgetKit::caption;

// Formats money with the masked edit's decimal separator, so panel text uses the same separator as
// the edits.
QString shortest(Money m) {
    return m.toString(TMaskedEdit::decimalSeparator());
}

// Rates and units show empty rather than "0", so that typing starts afresh.
void showNumber(TMaskedEdit* e, qint64 value) {
    e->loadText(value == 0 ? QString() : QString::number(value));
}

// Empty or non-numeric text yields 0, as QString::toInt does on failure, so a blank units field
// counts as zero units in ToRubles.
qint32 unitsOf(const TMaskedEdit* e) {
    return e->text().toInt();
}

} // namespace

// The income-code dictionary is loaded once here and serves the income list, the deduction lookups
// and both code pickers; keepRecords binds the base list to currencyIncomes.
TfrCurrency::TfrCurrency(TPageHost& host, QWidget* parent)
    : TfrRecordFormPage(host, parent), dict_(LoadIncomeDict()) {
    // incomes_ is the flat code list that loadRecord searches to refresh rate, name and deduction
    // flag from the dictionary.
    incomes_ = IncomeCodeList(dict_.documentElement(), QString(), false);
    keepRecords(&mTDeclaration::currencyIncomes);
    buildLayout();
    // The TPageBuilding object is held until the constructor returns, covering the list fill and
    // the initial form state.
    TPageBuilding building(host);
    fillList();
    const mTDeclaration& d = declaration();
    // Both dates start at 1 January of the tax year; with no records, setDetailsEnabled(false)
    // clears the form and clearDetails then moves both dates to today.
    dtIncomeGetDate->loadValue(TDateTime::fromYmd(kTaxYear, 1, 1));
    dtSubtractDate->loadValue(TDateTime::fromYmd(kTaxYear, 1, 1));
    // The form is usable only when a record exists; an empty list leaves every detail widget
    // disabled and cleared.
    setDetailsEnabled(d.currencyIncomes.Count() > 0);
    // With records present the fields are emptied but the dates keep 1 January, since clearDetails
    // resets dates only for an empty list.
    if (d.currencyIncomes.Count() > 0)
        clearDetails();
}

// Lays out the source list, the income group with its dates, currency and two rate rows, the
// income and tax sum groups side by side and the deduction group, then sets tab order, the
// details_ set and the signal connections.
void TfrCurrency::buildLayout() {
    QHBoxLayout* top =
        makeList(QStringLiteral("Источники выплат"), QStringLiteral("Список источников выплат"));

    auto* gbIncome = new QGroupBox(QStringLiteral("Сведения о полученном доходе"), this);
    dtIncomeGetDate = new TDateEdit(gbIncome);
    dtIncomeGetDate->setObjectName(QStringLiteral("dtIncomeGetDate"));
    // The income date is limited to the tax year, while the tax payment date below may run up to
    // three years past it.
    dtIncomeGetDate->setDateRange(QDate(kTaxYear, 1, 1), QDate(kTaxYear, 12, 31));
    // The currency code takes three digits; its changes drive the name lookup and both rate rows
    // through currencyCodeChanged.
    meCurrencyCode = edit(gbIncome, "meCurrencyCode", edtDigital, 3);
    meCurrencyCode->setFixedWidth(50);
    bnCurrencyCode = dots(gbIncome, "bnCurrencyCode", QStringLiteral("Выбрать код валюты"));
    meCurrencyName = edit(gbIncome, "meCurrencyName", edtNone, 30);
    meCurrencyName->setAccessibleName(QStringLiteral("Наименование валюты"));
    dtSubtractDate = new TDateEdit(gbIncome);
    dtSubtractDate->setObjectName(QStringLiteral("dtSubtractDate"));
    dtSubtractDate->setDateRange(QDate(kTaxYear, 1, 1), QDate(kTaxYear + 3, 12, 31));
    chbAutoExchange = new QCheckBox(QStringLiteral("&Автоматическое определение"), gbIncome);
    chbAutoExchange->setObjectName(QStringLiteral("chbAutoExchange"));
    // Rates take 4 whole and 2 fraction digits and units take 7 digits; the first pair applies on
    // the income date, the second on the tax payment date.
    meCurrencyExchange = edit(gbIncome, "meCurrencyExchange", edtCurrency, 4, 2);
    meCurrencyUnits = edit(gbIncome, "meCurrencyUnits", edtDigital, 7);
    meCurrencyExchange2 = edit(gbIncome, "meCurrencyExchange2", edtCurrency, 4, 2);
    meCurrencyUnits2 = edit(gbIncome, "meCurrencyUnits2", edtDigital, 7);
    meCurrencyExchange->setAccessibleName(QStringLiteral("Курс на дату дохода, руб."));
    meCurrencyUnits->setAccessibleName(QStringLiteral("За единиц валюты на дату дохода"));
    meCurrencyExchange2->setAccessibleName(QStringLiteral("Курс на дату уплаты налога, руб."));
    meCurrencyUnits2->setAccessibleName(QStringLiteral("За единиц валюты на дату уплаты налога"));
    for (TMaskedEdit* e :
         {meCurrencyExchange, meCurrencyUnits, meCurrencyExchange2, meCurrencyUnits2})
        e->setFixedWidth(80);

    auto* g = new QGridLayout(gbIncome);
    WidgetKit::addCaptioned(g, gbIncome, QStringLiteral("Дата по&лучения дохода"), dtIncomeGetDate,
                            0, 0, Qt::AlignLeft);
    g->addWidget(caption(gbIncome, QStringLiteral("&Код и наименование валюты"), meCurrencyCode), 1,
                 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(meCurrencyCode);
    codeRow->addWidget(bnCurrencyCode);
    codeRow->addWidget(meCurrencyName, 1);
    g->addLayout(codeRow, 1, 1);
    WidgetKit::addCaptioned(g, gbIncome, QStringLiteral("Дата уплаты &налога"), dtSubtractDate, 2,
                            0, Qt::AlignLeft);
    auto* autoBox = new QVBoxLayout;
    autoBox->addWidget(chbAutoExchange);
    autoBox->addWidget(new QLabel(QStringLiteral("курса валюты"), gbIncome));
    autoBox->addWidget(new QLabel(QStringLiteral("На дату дохода и уплаты налога"), gbIncome));
    g->addLayout(autoBox, 3, 0, 2, 1);
    // Builds one "rate руб. за units у.е." row, shared by the income-date and tax-date pairs.
    auto rateRow = [gbIncome](TMaskedEdit* rate, TMaskedEdit* units) {
        auto* row = new QHBoxLayout;
        row->addWidget(rate);
        row->addWidget(new QLabel(QStringLiteral("руб."), gbIncome));
        row->addWidget(new QLabel(QStringLiteral("за"), gbIncome));
        row->addWidget(units);
        row->addWidget(new QLabel(QStringLiteral("у.е."), gbIncome));
        row->addStretch();
        return row;
    };
    g->addLayout(rateRow(meCurrencyExchange, meCurrencyUnits), 3, 1);
    g->addLayout(rateRow(meCurrencyExchange2, meCurrencyUnits2), 4, 1);

    auto* gbSum = new QGroupBox(QStringLiteral("Полученный доход"), this);
    meIncomeCurrencySum = edit(gbSum, "meIncomeCurrencySum", edtCurrency, 12, 2);
    pnlIncomeRublSum = panel(gbSum, "pnlIncomeRublSum", QStringLiteral("В рублях по курсу ЦБ"));
    pnlIncomeCod = panel(gbSum, "pnlIncomeCod", QStringLiteral("Код дохода"));
    bnIncomeCod = dots(gbSum, "bnIncomeCod", QStringLiteral("Выбрать код дохода"));
    auto* gs = new QGridLayout(gbSum);
    gs->addWidget(caption(gbSum, QStringLiteral("В ино&странной валюте"), meIncomeCurrencySum), 0,
                  0);
    WidgetKit::nameInGroup(meIncomeCurrencySum, QStringLiteral("В иностранной валюте"),
                           gbSum->title());
    gs->addWidget(meIncomeCurrencySum, 0, 1);
    gs->addWidget(new QLabel(QStringLiteral("В рублях по курсу ЦБ"), gbSum), 1, 0);
    gs->addWidget(pnlIncomeRublSum, 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("Код дохода"), gbSum), 2, 0);
    gs->addWidget(pnlIncomeCod, 2, 1);
    gs->addWidget(bnIncomeCod, 2, 2);

    auto* gbTax =
        new QGroupBox(QStringLiteral("Налог, уплаченный в иностранном государстве"), this);
    meTaxCurrencySum = edit(gbTax, "meTaxCurrencySum", edtCurrency, 12, 2);
    pnlTaxRoubleSum = panel(gbTax, "pnlTaxRoubleSum", QStringLiteral("Налог в рублях по курсу ЦБ"));
    auto* gt = new QGridLayout(gbTax);
    gt->addWidget(caption(gbTax, QStringLiteral("В иностранной &валюте"), meTaxCurrencySum), 0, 0);
    WidgetKit::nameInGroup(meTaxCurrencySum, QStringLiteral("В иностранной валюте"),
                           gbTax->title());
    gt->addWidget(meTaxCurrencySum, 0, 1);
    gt->addWidget(new QLabel(QStringLiteral("В рублях по курсу ЦБ"), gbTax), 1, 0);
    gt->addWidget(pnlTaxRoubleSum, 1, 1);
    // The two groups stand side by side: their captions (not the sums' panels) wrap
    // so that both fit the smallest window.
    for (QGroupBox* group : {gbSum, gbTax})
        for (QLabel* l : group->findChildren<QLabel*>())
            if (l != pnlIncomeRublSum && l != pnlIncomeCod && l != pnlTaxRoubleSum)
                l->setWordWrap(true);

    auto* gbDeduct = new QGroupBox(QStringLiteral("Вычеты"), this);
    pnlSubtractCod = panel(gbDeduct, "pnlSubtractCod", QStringLiteral("Код вычета (расхода)"));
    bnSubtractCod = dots(gbDeduct, "bnSubtractCod", QStringLiteral("Выбрать код вычета"));
    meSubtractSum = edit(gbDeduct, "meSubtractSum", edtCurrency, 12, 2);
    auto* gd = new QGridLayout(gbDeduct);
    auto* lbCode = new QLabel(QStringLiteral("Код вычета (расхода)"), gbDeduct);
    lbSubtractSum_ = caption(gbDeduct, QStringLiteral("Су&мма вычета (расхода)"), meSubtractSum);
    deductLabels_ = {lbCode, lbSubtractSum_};
    gd->addWidget(lbCode, 0, 0);
    gd->addWidget(pnlSubtractCod, 0, 1);
    gd->addWidget(bnSubtractCod, 0, 2);
    gd->addWidget(lbSubtractSum_, 1, 0);
    gd->addWidget(meSubtractSum, 1, 1);

    auto* sums = new QHBoxLayout;
    sums->addWidget(gbSum);
    sums->addWidget(gbTax);
    WidgetKit::column(this, {top, gbIncome, sums, gbDeduct});

    // Tab order runs from the list buttons down through the form, with each picker button right
    // after the field it fills.
    setTabOrder(lvSourseIncomeInfo, bnAdd);
    setTabOrder(bnAdd, bnDelete);
    setTabOrder(bnDelete, bnEdit);
    setTabOrder(bnEdit, dtIncomeGetDate);
    setTabOrder(dtIncomeGetDate, meCurrencyCode);
    setTabOrder(meCurrencyCode, bnCurrencyCode);
    setTabOrder(bnCurrencyCode, meCurrencyName);
    setTabOrder(meCurrencyName, dtSubtractDate);
    setTabOrder(dtSubtractDate, chbAutoExchange);
    setTabOrder(chbAutoExchange, meCurrencyExchange);
    setTabOrder(meCurrencyExchange, meCurrencyUnits);
    setTabOrder(meCurrencyUnits, meCurrencyExchange2);
    setTabOrder(meCurrencyExchange2, meCurrencyUnits2);
    setTabOrder(meCurrencyUnits2, meIncomeCurrencySum);
    setTabOrder(meIncomeCurrencySum, bnIncomeCod);
    setTabOrder(bnIncomeCod, meTaxCurrencySum);
    setTabOrder(meTaxCurrencySum, bnSubtractCod);
    setTabOrder(bnSubtractCod, meSubtractSum);

    // details_ holds every widget that setDetailsEnabled switches together; a widget added to the
    // form must be listed here to follow the enabled state.
    details_ = {dtIncomeGetDate,     meCurrencyCode,   bnCurrencyCode,      meCurrencyName,
                dtSubtractDate,      chbAutoExchange,  meCurrencyExchange,  meCurrencyUnits,
                meCurrencyExchange2, meCurrencyUnits2, meIncomeCurrencySum, pnlIncomeRublSum,
                pnlIncomeCod,        bnIncomeCod,      meTaxCurrencySum,    pnlTaxRoubleSum,
                pnlSubtractCod,      bnSubtractCod,    meSubtractSum,       lbCode,
                lbSubtractSum_};

    // Changes raised while loading_ is set or while no record is selected are ignored, so filling
    // the form never refetches rates.
    connect(meCurrencyCode, &TMaskedEdit::changed, this, [this] {
        if (!loading_ && selected_ >= 0)
            currencyCodeChanged();
    });
    // A new date refetches that row's rate and, with the box unticked, empties that row's rate and
    // units.
    connect(dtIncomeGetDate, &QDateEdit::dateChanged, this, [this] {
        if (!loading_ && selected_ >= 0)
            fillRateRow(true, true);
    });
    connect(dtSubtractDate, &QDateEdit::dateChanged, this, [this] {
        if (!loading_ && selected_ >= 0)
            fillRateRow(false, true);
    });
    // clicked fires only on user action, not on setChecked, so the programmatic ticks in
    // loadRecord and fillRateRow do not run autoRateClicked.
    connect(chbAutoExchange, &QCheckBox::clicked, this, &TfrCurrency::autoRateClicked);
    // Any change to a sum, rate or units field recomputes the matching rouble panel.
    for (TMaskedEdit* e : {meIncomeCurrencySum, meCurrencyExchange, meCurrencyUnits})
        connect(e, &TMaskedEdit::changed, this, &TfrCurrency::recomputeIncome);
    for (TMaskedEdit* e : {meTaxCurrencySum, meCurrencyExchange2, meCurrencyUnits2})
        connect(e, &TMaskedEdit::changed, this, &TfrCurrency::recomputeTax);
    connect(bnIncomeCod, &QPushButton::clicked, this, &TfrCurrency::pickIncomeCode);
    connect(bnSubtractCod, &QPushButton::clicked, this, &TfrCurrency::pickDeductCode);
    connect(bnCurrencyCode, &QPushButton::clicked, this, &TfrCurrency::pickCurrency);
}

// The currency picker also needs the currency directory to be loaded, and the rate fields stay
// read-only while the auto-rate box is ticked. Disabling also empties the form.
void TfrCurrency::setDetailsEnabled(bool enabled) {
    for (QWidget* w : std::as_const(details_))
        w->setEnabled(enabled);
    bnCurrencyCode->setEnabled(enabled && host().directories().currencies.has_value());
    setRateFieldsReadOnly(chbAutoExchange->isChecked());
    if (!enabled)
        clearDetails();
}

void TfrCurrency::clearDetails() {
    // Saves and restores loading_ rather than clearing it, so a call made during another fill
    // leaves the outer flag set.
    const bool was = loading_;
    loading_ = true;
    for (TMaskedEdit* e :
         {meCurrencyCode, meCurrencyName, meCurrencyExchange, meCurrencyUnits, meCurrencyExchange2,
          meCurrencyUnits2, meIncomeCurrencySum, meTaxCurrencySum, meSubtractSum})
        e->loadText(QString());
    for (QLabel* l : {pnlIncomeRublSum, pnlIncomeCod, pnlTaxRoubleSum, pnlSubtractCod})
        l->clear();
    chbAutoExchange->setChecked(false);
    // Dates are reset only when there are no records; otherwise they keep their current values.
    if (declaration().currencyIncomes.Count() == 0) {
        dtIncomeGetDate->loadValue(TDateTime::today());
        dtSubtractDate->loadValue(TDateTime::today());
    }
    loading_ = was;
}

// Read-only while the rates come from the directory, so directory values cannot be overtyped.
void TfrCurrency::setRateFieldsReadOnly(bool readOnly) {
    for (TMaskedEdit* e :
         {meCurrencyExchange, meCurrencyUnits, meCurrencyExchange2, meCurrencyUnits2})
        e->setReadOnly(readOnly);
}

// The list shows each record by its source name.
QString TfrCurrency::rowText(int index) const {
    return declaration().currencyIncomes.Get(index).sourceName;
}

// Copies record index into the form under loading_, re-deriving the name, the auto-rate state and
// the deduction state from the directories and the dictionary.
void TfrCurrency::loadRecord(int index) {
    const mTCurrencyIncome& c = declaration().currencyIncomes.Get(index);
    const RefDirectories& dirs = host().directories();
    const bool was = loading_;
    loading_ = true;
    setDetailsEnabled(true);
    dtIncomeGetDate->loadValue(c.incomeDate);
    dtSubtractDate->loadValue(c.taxPaidDate);
    meCurrencyCode->loadText(c.currencyCode);
    // The directory name wins over the stored one and locks the name field; an unknown code keeps
    // the stored name editable.
    const Currency* currency = dirs.FindCurrency(c.currencyCode);
    meCurrencyName->loadText(currency ? currency->name : c.currencyName);
    meCurrencyName->setReadOnly(currency != nullptr);

    // Auto rates are offered only when the directory has a rate for both dates. Example: a rate
    // for the income date but none for the tax date leaves the box disabled and unticked, with the
    // stored rates shown editable.
    const bool incomeRate =
        dirs.FindRate(c.currencyCode, TDateTime::toDate(c.incomeDate)).has_value();
    const bool taxRate =
        dirs.FindRate(c.currencyCode, TDateTime::toDate(c.taxPaidDate)).has_value();
    chbAutoExchange->setEnabled(incomeRate && taxRate);
    chbAutoExchange->setChecked(incomeRate && taxRate && c.autoRate != 0);
    setRateFieldsReadOnly(chbAutoExchange->isChecked());
    showNumber(meCurrencyUnits, c.unitsOnIncomeDate);
    meCurrencyExchange->loadMoney(c.rateOnIncomeDate);
    showNumber(meCurrencyUnits2, c.unitsOnTaxDate);
    meCurrencyExchange2->loadMoney(c.rateOnTaxDate);
    meTaxCurrencySum->loadMoney(c.taxInCurrency);

    // The stored rate and name are the fallback; a code found in incomes_ replaces them with the
    // dictionary's values.
    incomeRate_ = c.incomeRate;
    incomeName_ = c.incomeName;
    incomeHasDeductions_ = false;
    deduct_ = DeductCodeItem();
    // The stored deduction rate stays in deduct_.stav unless applyDeduction later replaces deduct_
    // with a dictionary entry.
    deduct_.stav = c.deductionRate;
    meSubtractSum->setVisible(true);
    lbSubtractSum_->setVisible(true);
    meSubtractSum->setReadOnly(false);
    // Income code 0 means none chosen, which is what storeRecord writes from an empty code panel.
    if (c.incomeCode != 0) {
        pnlIncomeCod->setText(QString::number(c.incomeCode));
        meIncomeCurrencySum->setEnabled(true);
        meIncomeCurrencySum->loadMoney(c.incomeInCurrency);
        const QString code = QString::number(c.incomeCode);
        const auto income =
            std::find_if(incomes_.cbegin(), incomes_.cend(),
                         [&code](const IncomeCodeItem& i) { return i.code == code; });
        // A code missing from the dictionary keeps the stored rate and name and disables the
        // deduction widgets.
        if (income == incomes_.cend()) {
            clearDeduction(false);
        } else {
            incomeRate_ = income->stav;
            incomeName_ = income->name;
            incomeHasDeductions_ = income->hasDeductions;
            if (!income->hasDeductions) {
                clearDeduction(false);
            } else {
                // For an income with deductions the picker is enabled; a stored deduction code not
                // found in the dictionary leaves the amount empty and disabled while the picker
                // stays usable.
                clearDeduction(true);
                const auto d = FindDeduction(dict_.documentElement(), QString::number(c.incomeCode),
                                             QString::number(c.deductionCode));
                if (!d) {
                    meSubtractSum->setEnabled(false);
                } else {
                    pnlSubtractCod->setText(QString::number(c.deductionCode));
                    meSubtractSum->loadMoney(c.deductionAmount);
                    // applyDeduction replaces deduct_ with the dictionary entry, so its rate,
                    // visibility and editability take effect.
                    applyDeduction(*d);
                }
            }
        }
    } else {
        // Without an income code the sum is emptied and disabled until a code is picked; the
        // income picker stays enabled.
        pnlIncomeCod->clear();
        meIncomeCurrencySum->loadText(QString());
        meIncomeCurrencySum->setEnabled(false);
        bnIncomeCod->setEnabled(true);
        clearDeduction(false);
    }
    // The panels are recomputed after loading_ is restored, since recomputeTax does nothing while
    // it is set; showIncomeRoubles is called directly so the deduction rule does not run at this
    // point.
    loading_ = was;
    showIncomeRoubles();
    recomputeTax();
    // A typed amount is the user's: only a computed one follows the income on loading.
    if (deduct_.stav != 0 || deduct_.equivalent)
        applyDeductRule();
}

// Empties the deduction code and amount and switches the code panel, the picker, the amount and
// both captions together.
void TfrCurrency::clearDeduction(bool enabled) {
    pnlSubtractCod->clear();
    meSubtractSum->loadText(QString());
    for (QWidget* w : {static_cast<QWidget*>(pnlSubtractCod), static_cast<QWidget*>(bnSubtractCod),
                       static_cast<QWidget*>(meSubtractSum)})
        w->setEnabled(enabled);
    for (QLabel* l : std::as_const(deductLabels_))
        l->setEnabled(enabled);
}

// visible shows or hides the amount and its caption, and a false enabled makes the amount
// read-only so it holds only the computed value; the item is kept in deduct_ for applyDeductRule
// and storeRecord.
void TfrCurrency::applyDeduction(const DeductCodeItem& d) {
    meSubtractSum->setVisible(d.visible);
    lbSubtractSum_->setVisible(d.visible);
    meSubtractSum->setReadOnly(!d.enabled);
    deduct_ = d;
}

// Writes the form into record index; empty code panels store 0, which loadRecord reads as no code.
// Rate and name come from the cached members, not from widgets.
void TfrCurrency::storeRecord(int index) {
    mTCurrencyIncome& c = declaration().currencyIncomes.Get(index);
    c.incomeDate = dtIncomeGetDate->value();
    c.taxPaidDate = dtSubtractDate->value();
    c.currencyCode = meCurrencyCode->text();
    c.currencyName = meCurrencyName->text();
    // The tick is stored as 1 or 0; loadRecord honours it only when both dates have directory
    // rates.
    c.autoRate = chbAutoExchange->isChecked() ? 1 : 0;
    c.SetRateOnIncomeDate(meCurrencyExchange->money(), unitsOf(meCurrencyUnits));
    c.SetRateOnTaxDate(meCurrencyExchange2->money(), unitsOf(meCurrencyUnits2));
    c.incomeCode = pnlIncomeCod->text().toInt();
    c.SetIncomeInCurrency(meIncomeCurrencySum->money());
    c.SetTaxInCurrency(meTaxCurrencySum->money());
    c.deductionCode = pnlSubtractCod->text().toInt();
    c.deductionAmount = meSubtractSum->money();
    c.incomeRate = incomeRate_;
    c.incomeName = incomeName_;
    c.deductionRate = deduct_.stav;
}

void TfrCurrency::StoreToModel() {
    storeSelected();
}

// On a new code the name comes from the directory, or is emptied and made editable, then both rate
// rows are refetched, which empties manually typed rates while the box is unticked.
void TfrCurrency::currencyCodeChanged() {
    const Currency* currency = host().directories().FindCurrency(meCurrencyCode->text());
    meCurrencyName->loadText(currency ? currency->name : QString());
    meCurrencyName->setReadOnly(currency != nullptr);
    fillRateRow(true, true);
    fillRateRow(false, true);
}

// Fetches one row's rate for the current code and date. Ticked with a rate found: units take the
// currency's quantity and the rate takes the entry's value, or stays empty if the entry has none.
// Ticked with no rate: the box is unticked and autoRateClicked empties all four rate fields of
// both rows. Unticked: the row is emptied only if emptyWhenUnticked. Returns whether the directory
// had a rate.
bool TfrCurrency::fillRateRow(bool incomeDate, bool emptyWhenUnticked) {
    const RefDirectories& dirs = host().directories();
    const QString code = meCurrencyCode->text();
    const QDate date = (incomeDate ? dtIncomeGetDate : dtSubtractDate)->date();
    TMaskedEdit* rate = incomeDate ? meCurrencyExchange : meCurrencyExchange2;
    TMaskedEdit* units = incomeDate ? meCurrencyUnits : meCurrencyUnits2;
    const auto entry = dirs.FindRate(code, date);
    if (entry) {
        chbAutoExchange->setEnabled(true);
        if (chbAutoExchange->isChecked()) {
            showNumber(units, dirs.FindCurrency(code)->quantityValue());
            rate->loadText(entry->rateValue() ? shortest(*entry->rateValue()) : QString());
        } else if (emptyWhenUnticked) {
            units->loadText(QString());
            rate->loadText(QString());
        }
    } else {
        chbAutoExchange->setEnabled(false);
        if (chbAutoExchange->isChecked()) {
            chbAutoExchange->setChecked(false);
            autoRateClicked();
        } else if (emptyWhenUnticked) {
            units->loadText(QString());
            rate->loadText(QString());
        }
    }
    (incomeDate ? this->recomputeIncome() : this->recomputeTax());
    return entry.has_value();
}

// A user click marks the page changed before the rates are filled or cleared.
void TfrCurrency::autoRateClicked() {
    contentChanged();
    applyAutoRate();
}

// Ticked with a known currency, the rows are filled without clearing anything. In every other case
// all four fields are emptied and both panels recomputed, so ticking with an unknown currency
// leaves them empty and read-only.
void TfrCurrency::applyAutoRate() {
    const bool ticked = chbAutoExchange->isChecked();
    setRateFieldsReadOnly(ticked);
    if (ticked && host().directories().FindCurrency(meCurrencyCode->text())) {
        // The second row only when the first still left the box ticked.
        if (fillRateRow(true, false) && chbAutoExchange->isChecked())
            fillRateRow(false, false);
        return;
    }
    for (TMaskedEdit* e :
         {meCurrencyExchange, meCurrencyUnits, meCurrencyExchange2, meCurrencyUnits2})
        e->loadText(QString());
    recomputeIncome();
    recomputeTax();
}

// Refreshes the form after the directory rates change, only while a record is selected. A newly
// known currency fills and locks the name, while an unknown one leaves the name untouched. The box
// is enabled only when both dates have rates, and ticked rows are refilled while unticked rows
// keep their typed rates.
void TfrCurrency::RatesReloaded() {
    if (selected_ < 0)
        return;
    const Currency* currency = host().directories().FindCurrency(meCurrencyCode->text());
    if (currency) {
        meCurrencyName->loadText(currency->name);
        meCurrencyName->setReadOnly(true);
    }
    const RefDirectories& dirs = host().directories();
    const bool both = dirs.FindRate(meCurrencyCode->text(), dtIncomeGetDate->date()) &&
                      dirs.FindRate(meCurrencyCode->text(), dtSubtractDate->date());
    chbAutoExchange->setEnabled(both);
    if (both && chbAutoExchange->isChecked()) {
        fillRateRow(true, false);
        fillRateRow(false, false);
    }
}

// Rouble income: zero with no income code, otherwise ToRubles of the currency sum with the
// income-date units and rate.
Money TfrCurrency::incomeRoubles() const {
    if (pnlIncomeCod->text().isEmpty())
        return Money();
    return mTCurrencyIncome::ToRubles(meIncomeCurrencySum->money(), unitsOf(meCurrencyUnits),
                                      meCurrencyExchange->money());
}

// Returns true only when the panel text actually changes, so recomputeIncome reruns the deduction
// rule only when the rouble income moves; retyping an identical rate keeps the current deduction
// amount.
bool TfrCurrency::showIncomeRoubles() {
    const QString text = pnlIncomeCod->text().isEmpty() ? QString() : shortest(incomeRoubles());
    if (text == pnlIncomeRublSum->text())
        return false;
    pnlIncomeRublSum->setText(text);
    return true;
}

void TfrCurrency::recomputeIncome() {
    if (!loading_ && showIncomeRoubles())
        applyDeductRule();
}

// The tax panel always shows a value, unlike the income panel, which stays empty without an income
// code.
void TfrCurrency::recomputeTax() {
    if (loading_)
        return;
    const Money rub = mTCurrencyIncome::ToRubles(
        meTaxCurrencySum->money(), unitsOf(meCurrencyUnits2), meCurrencyExchange2->money());
    pnlTaxRoubleSum->setText(shortest(rub));
}

// Acts only for an income with deductions and a chosen deduction code, setting the amount to
// DeductionFollowingIncome of deduct_ and the rouble income.
void TfrCurrency::applyDeductRule() {
    if (!incomeHasDeductions_ || pnlSubtractCod->text().isEmpty())
        return;
    meSubtractSum->loadText(shortest(DeductionFollowingIncome(deduct_, incomeRoubles())));
}

// Opens the income picker with the current code preselected; cancelling or choosing the same code
// changes nothing. A new code resets the deduction and takes rate, name and deduction flag from
// the chosen item, enables the deduction picker only when the income allows deductions, and leaves
// the amount read-only until a deduction code is applied.
void TfrCurrency::pickIncomeCode() {
    const auto chosen =
        PickIncomeCode(this, dict_.documentElement(), QString(), false, pnlIncomeCod->text());
    if (!chosen || chosen->code == pnlIncomeCod->text())
        return;
    const IncomeCodeItem& income = *chosen;
    contentChanged();
    deduct_ = DeductCodeItem();
    incomeRate_ = income.stav;
    incomeName_ = income.name;
    incomeHasDeductions_ = income.hasDeductions;
    pnlIncomeCod->setText(income.code);
    meIncomeCurrencySum->setEnabled(true);
    clearDeduction(income.hasDeductions);
    meSubtractSum->setVisible(true);
    lbSubtractSum_->setVisible(true);
    meSubtractSum->setReadOnly(true);
    recomputeIncome();
    // recomputeIncome does nothing while loading_ is set, so the panel can still be empty here; it
    // then shows "0".
    if (pnlIncomeRublSum->text().isEmpty())
        pnlIncomeRublSum->setText(QStringLiteral("0"));
}

// Lists deduction codes for the current income code. A new code empties the amount and takes the
// item's visibility and editability; the amount is computed only when the item has a rate or an
// equivalent, otherwise it is left for typing.
void TfrCurrency::pickDeductCode() {
    const auto chosen = PickDeductCode(this, dict_.documentElement(), pnlIncomeCod->text(), true,
                                       pnlSubtractCod->text());
    if (!chosen || chosen->code == pnlSubtractCod->text())
        return;
    const DeductCodeItem& d = *chosen;
    contentChanged();
    pnlSubtractCod->setText(d.code);
    meSubtractSum->loadText(QString());
    applyDeduction(d);
    if (d.stav != 0 || d.equivalent)
        applyDeductRule();
}

// Cancelling or choosing the same currency does nothing; otherwise the page is marked changed and
// the code text is replaced.
void TfrCurrency::pickCurrency() {
    const auto chosen = PickCurrency(this, host(), meCurrencyCode->text());
    if (!chosen || chosen->code == meCurrencyCode->text())
        return;
    contentChanged();
    meCurrencyCode->setText(chosen->code);
}

// A non-negative index edits that source and a negative one adds a source. Cancelling or leaving a
// blank name returns false with the records untouched, because a record is added only after
// acceptance. The page is marked changed only for a new source or a changed name or country.
bool TfrCurrency::runDialog(int index) {
    auto& records = declaration().currencyIncomes;
    TfmInputCurrencySourseIncome dialog(this, host());
    if (index >= 0) {
        dialog.meSourseName->loadText(records.Get(index).sourceName);
        dialog.meGos->loadText(records.Get(index).countryCode);
    }
    if (Dialogs().exec(dialog) != QDialog::Accepted ||
        dialog.meSourseName->text().trimmed().isEmpty())
        return false;
    const QString name = dialog.meSourseName->text();
    const QString country = dialog.meGos->text();
    if (index < 0 || records.Get(index).sourceName != name ||
        records.Get(index).countryCode != country)
        contentChanged();
    mTCurrencyIncome& c = records.Get(index >= 0 ? index : records.Add());
    c.sourceName = name;
    c.countryCode = country;
    return true;
}

// Runs the page-scope checks of the currency incomes and passes them to askFirst for the Currency
// area through the host's check asker, returning that result.
int TfrCurrency::CheckPage() {
    return TPageCheckRun(host().checkAsker(), FieldArea::Currency)
        .askFirst(CheckCurrencyIncomes(declaration(), CheckFor::Page));
}
