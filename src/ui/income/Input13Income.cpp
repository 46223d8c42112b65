/*
 * Edits one income row of a 13 percent payer: an income code from the income dictionary, its
 * amount, an optional deduction code and amount, and a month. Picking an income code goes through
 * takeIncome, which drops any deduction and decides whether the deduction part is enabled. Picking
 * a deduction goes through takeDeduction, which sets how the amount field may be used, and
 * applyDeduction recomputes that amount whenever the code, the income or the typed amount changes.
 * load fills the dialog from a stored row, row() reads it back, and confirm runs the row check
 * before accepting.
 */
#include "Input13Income.h"

#include "checks/EntryChecks.h"
#include "refdata/CodeLists.h"
#include "refdata/DeductAmount.h"
#include "ui/PageCheck.h"
#include "ui/pickers/IncomeCodePickers.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"
#include "ui/widgets/YesNoRow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

TfmInput13Income::TfmInput13Income(QWidget* parent, CheckAsker& asker, Mode mode)
    : QDialog(parent), asker_(asker), mode_(mode), dict_(LoadIncomeDict()) {
    setWindowTitle(QStringLiteral("Сведения о доходе"));
    gbIncome = new QGroupBox(QStringLiteral("Сведения о полученном доходе"), this);
    pnlIncomeCod = codePanel(gbIncome, "pnlIncomeCod", QStringLiteral("Выбранный код дохода"));
    bnIncomeCod = codePickButton(gbIncome, "bnIncomeCod", QStringLiteral("Код дохода"));
    meIncomeSum = edit(gbIncome, "meIncomeSum", edtCurrency, 12, 2);
    pnlSubtractCod =
        codePanel(gbIncome, "pnlSubtractCod", QStringLiteral("Выбранный код вычета (расхода)"));
    lbIncomeName = codeName(gbIncome, "lbIncomeName");
    lbSubtractName = codeName(gbIncome, "lbSubtractName");
    bnSubtractCod =
        codePickButton(gbIncome, "bnSubtractCod", QStringLiteral("Код вычета (расхода)"));
    meSubtractSum = edit(gbIncome, "meSubtractSum", edtCurrency, 12, 2);
    mePropSale = edit(gbIncome, "mePropSale", edtDigital, 2, 0);
    mePropSale->setMaximumWidth(50);
    lbSubtractCod = caption(gbIncome, QStringLiteral("Код в&ычета (расхода)"), bnSubtractCod);
    lbSubtractSum = caption(gbIncome, QStringLiteral("Сумма выч&ета (расхода)"), meSubtractSum);

    auto* grid = new QGridLayout(gbIncome);
    grid->addWidget(caption(gbIncome, QStringLiteral("&Код дохода"), bnIncomeCod), 0, 0);
    grid->addWidget(pnlIncomeCod, 0, 1);
    grid->addWidget(bnIncomeCod, 0, 2);
    grid->addWidget(lbIncomeName, 0, 3);
    grid->addWidget(caption(gbIncome, QStringLiteral("&Сумма дохода"), meIncomeSum), 1, 0);
    grid->addWidget(meIncomeSum, 1, 1, 1, 2);
    grid->addWidget(lbSubtractCod, 2, 0);
    grid->addWidget(pnlSubtractCod, 2, 1);
    grid->addWidget(bnSubtractCod, 2, 2);
    grid->addWidget(lbSubtractName, 2, 3);
    grid->addWidget(lbSubtractSum, 3, 0);
    grid->addWidget(meSubtractSum, 3, 1, 1, 2);
    addCaptioned(grid, gbIncome, QStringLiteral("&Месяц получения дохода "), mePropSale, 4, 0,
                 Qt::AlignLeft);
    grid->setColumnStretch(3, 1);

    const TYesNoRow buttons(this, TYesNoRow::Enter::Dialog, [this] { confirm(); });
    bnYes = buttons.yes;
    bnNo = buttons.no;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbIncome);
    layout->addLayout(buttons.layout);
    resize(620, layout->sizeHint().height());

    // Until an income code is chosen, the amount and month stay disabled and the whole deduction
    // part is off; takeIncome turns them on.
    meIncomeSum->setEnabled(false);
    mePropSale->setEnabled(false);
    setDeductionPart(false);

    connect(bnIncomeCod, &QPushButton::clicked, this, &TfmInput13Income::pickIncome);
    connect(bnSubtractCod, &QPushButton::clicked, this, &TfmInput13Income::pickDeduction);
    // Each change of the income or of the deduction amount reaches applyDeduction with its own
    // event, so the rules can tell a typed amount from a derived one.
    connect(meIncomeSum, &TMaskedEdit::changed, this,
            [this] { applyDeduction(int(DeductEvent::IncomeChanged)); });
    connect(meSubtractSum, &TMaskedEdit::changed, this,
            [this] { applyDeduction(int(DeductEvent::AmountTyped)); });
    // monthChanged mends the value while it is typed; monthFinished mends it when the field is
    // left.
    connect(mePropSale, &TMaskedEdit::changed, this, &TfmInput13Income::monthChanged);
    connect(mePropSale, &TMaskedEdit::editingFinished, this, &TfmInput13Income::monthFinished);
}

void TfmInput13Income::pickIncome() {
    // A non-resident may pick any income code, because the filter is empty; the other modes see
    // only codes filtered by "13". The highly qualified flag and the current code are passed to
    // the picker as well.
    const bool all = mode_ == Mode::NonResident;
    const std::optional<IncomeCodeItem> item =
        PickIncomeCode(this, dict_.documentElement(), all ? QString() : QStringLiteral("13"),
                       mode_ == Mode::HighlyQualified, incomeCode_);
    // Cancelling, or picking the same code again, changes nothing, so an entered amount and
    // deduction survive. Only a new code clears the amount and moves focus to it.
    if (!item || item->code == incomeCode_)
        return;
    takeIncome(item->code, item->name, item->hasDeductions);
    meIncomeSum->loadText(QString());
    meIncomeSum->setFocus();
}

// Stores the code and name, enables the amount and drops any earlier deduction, because deduction
// codes are looked up per income code. The deduction part opens only when the dictionary gives the
// income deductions and, for a non-resident, NonResidentDeductible accepts the code. The month
// stays disabled for a non-resident. The income amount is not cleared here.
void TfmInput13Income::takeIncome(const QString& code, const QString& name, bool hasDeductions) {
    incomeCode_ = code;
    incomeName_ = name;
    pnlIncomeCod->setText(code);
    pnlIncomeCod->setToolTip(name);
    lbIncomeName->setText(name);
    meIncomeSum->setEnabled(true);
    deduction_.reset();
    pnlSubtractCod->clear();
    lbSubtractName->clear();
    meSubtractSum->loadText(QString());
    meSubtractSum->setVisible(true);
    setDeductionPart(hasDeductions &&
                     (mode_ != Mode::NonResident || NonResidentDeductible(code.toInt())));
    if (mode_ != Mode::NonResident)
        mePropSale->setEnabled(true);
}

// The amount field is made read-only whether the part is turned on or off; only takeDeduction can
// make it editable, and only when the chosen deduction is enabled.
void TfmInput13Income::setDeductionPart(bool on) {
    deductionPart_ = on;
    lbSubtractCod->setEnabled(on);
    bnSubtractCod->setEnabled(on);
    lbSubtractSum->setEnabled(on);
    meSubtractSum->setEnabled(on);
    meSubtractSum->setReadOnly(true);
}

void TfmInput13Income::pickDeduction() {
    // The button is already disabled while the part is off; this return also covers a call from
    // focusPosition.
    if (!deductionPart_)
        return;
    const std::optional<DeductCodeItem> item =
        PickDeductCode(this, dict_.documentElement(), incomeCode_, mode_ != Mode::NonResident,
                       deduction_ ? deduction_->code : QString());
    if (!item || (deduction_ && item->code == deduction_->code))
        return;
    takeDeduction(*item);
    // The amount is cleared before the rules run with CodeChosen, so a new deduction starts from
    // what the rules derive and not from the old amount. Focus then goes to the amount only if the
    // user can type into it.
    meSubtractSum->loadText(QString());
    applyDeduction(int(DeductEvent::CodeChosen));
    if (meSubtractSum->isVisible() && !meSubtractSum->isReadOnly())
        meSubtractSum->setFocus();
}

// The visible flag hides the amount field and greys its caption; the enabled flag decides whether
// the amount is typed or only shown.
void TfmInput13Income::takeDeduction(const DeductCodeItem& deduction) {
    deduction_ = deduction;
    pnlSubtractCod->setText(deduction.code);
    pnlSubtractCod->setToolTip(deduction.name);
    lbSubtractName->setText(deduction.name);
    meSubtractSum->setVisible(deduction.visible);
    lbSubtractSum->setEnabled(deduction.visible);
    meSubtractSum->setReadOnly(!deduction.enabled);
}

void TfmInput13Income::applyDeduction(int event) {
    // Nothing is computed before a deduction is chosen or while the deduction part is off.
    if (!deduction_ || !deductionPart_)
        return;
    const DeductEvent e = DeductEvent(event);
    const std::optional<Money> income = fieldAmount(meIncomeSum);
    const std::optional<Money> amount = fieldAmount(meSubtractSum);
    DeductAmountState state;
    // Only the deduction's maxSum applies in this mode. CodeChosen starts with no amount, and
    // every other event keeps the field's amount, lowered to maxSum when maxSum is positive and
    // exceeded. For example, maxSum 1000.00 with 1500.00 typed gives 1000.00. A maxSum of 0 sets
    // no limit.
    if (mode_ == Mode::HighlyQualified) {
        // Only the limit: no norm percent and no equivalent fill.
        state.visible = deduction_->visible;
        state.editable = deduction_->enabled;
        state.amount = e == DeductEvent::CodeChosen ? std::nullopt : amount;
        if (state.amount && deduction_->maxSum > Money() && *state.amount > deduction_->maxSum)
            state.amount = deduction_->maxSum;
    } else {
        // The other modes hand the event, the income and the current amount to ApplyDeductRules.
        state = ApplyDeductRules(*deduction_, e, income, amount);
    }
    // An amount the rules mark as hidden is never written to the field.
    if (!state.visible)
        return;
    // A typed amount stays as typed unless the limit replaced it.
    if (e == DeductEvent::AmountTyped && state.amount == amount)
        return;
    showAmount(meSubtractSum, state.amount);
}

void TfmInput13Income::monthChanged() {
    // Two digits above 12 cannot start a month, so they are mended at once; a
    // lone 0 may still become 05 and waits for the field to be left.
    if (mePropSale->text().toInt() >= 13)
        mePropSale->loadText(QStringLiteral("12"));
}

void TfmInput13Income::monthFinished() {
    const QString t = mePropSale->text();
    // When the field is left, "0" or "00" becomes "1". An empty field stays empty, and row() later
    // bounds it to 1.
    if (!t.isEmpty() && t.toInt() == 0)
        mePropSale->loadText(QStringLiteral("1"));
}

void TfmInput13Income::load(const mTThirteenPercent::IncomeRow& row) {
    // Income code 0 means the row holds no income, so the dialog keeps its empty state.
    if (row.incomeCode == 0)
        return;
    const QString code = QString::number(row.incomeCode);
    const std::optional<IncomeCodeItem> item = FindIncome(dict_.documentElement(), code);
    // The stored name is shown, while hasDeductions comes from the dictionary. A code that is
    // missing from the dictionary opens no deduction part.
    takeIncome(code, row.incomeName, item && item->hasDeductions);
    meIncomeSum->loadMoney(row.amount);
    // A stored month of 0 leaves the month field empty.
    if (row.month != 0)
        mePropSale->loadText(QString::number(row.month));
    if (!deductionPart_)
        return;
    const std::optional<DeductCodeItem> d =
        FindDeduction(dict_.documentElement(), code, QString::number(row.deductionCode));
    // A deduction code not found for this income leaves the deduction unset, and its stored amount
    // is not shown.
    if (!d)
        return;
    takeDeduction(*d);
    meSubtractSum->loadMoney(row.deductionAmount);
}

// Highly qualified rows store neither the income name nor the deduction rate. A deduction is
// written only when the part is on and a code is chosen, and a hidden amount is stored as zero.
// The month is clamped to 1..12, so an empty field (0) is stored as 1 and 12 stays 12.
mTThirteenPercent::IncomeRow TfmInput13Income::row() const {
    mTThirteenPercent::IncomeRow r;
    r.incomeCode = incomeCode_.toInt();
    if (mode_ != Mode::HighlyQualified)
        r.incomeName = incomeName_;
    r.amount = meIncomeSum->money();
    if (deductionPart_ && deduction_) {
        r.deductionCode = deduction_->code.toInt();
        r.deductionAmount = deduction_->visible ? meSubtractSum->money() : Money();
        if (mode_ != Mode::HighlyQualified)
            r.deductionRate = deduction_->stav;
    }
    const int month = mePropSale->text().toInt();
    r.month = qint16(qBound(1, month, 12));
    return r;
}

int TfmInput13Income::checkRow() {
    // Enter can confirm while the month field still has focus, so the zero-month mend runs here
    // first.
    monthFinished();
    IncomeEntry e;
    e.incomeCode = incomeCode_.toInt();
    e.income = fieldAmount(meIncomeSum);
    e.deductionPart = deductionPart_;
    e.deductionChosen = deduction_.has_value();
    if (deduction_) {
        e.deductionCode = deduction_->code.toInt();
        // deductionTyped tells the check that the amount was the user's to enter, meaning the
        // deduction is both visible and enabled.
        e.deductionTyped = deduction_->visible && deduction_->enabled;
    }
    e.deduction = fieldAmount(meSubtractSum);
    return TDialogCheckRun(asker_,
                           mode_ == Mode::HighlyQualified
                               ? QStringLiteral("Доходы нерезедентов, облагаемые по ставке 13%")
                               : QStringLiteral("Доходы, облагаемые по ставке 13%"))
        .askEach(CheckIncomeRow(e));
}

void TfmInput13Income::focusPosition(int position) {
    // Positions 1 to 4 map to the income code button, the income amount, the deduction code button
    // and the deduction amount.
    if (QWidget* field = fieldAt(
            position, {{1, bnIncomeCod}, {2, meIncomeSum}, {3, bnSubtractCod}, {4, meSubtractSum}}))
        field->setFocus();
    // A wrong code is mended in its picker.
    if (position == 1)
        pickIncome();
    else if (position == 3)
        pickDeduction();
}

void TfmInput13Income::confirm() {
    const int position = checkRow();
    // The dialog is accepted only when the check returns 0.
    if (position == 0)
        accept();
    else
        focusPosition(position);
}

void TfmInput13Income::keyPressEvent(QKeyEvent* event) {
    // Return and Enter both go through confirm, so the check always runs; QDialog's default-button
    // handling is skipped for these keys.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}
