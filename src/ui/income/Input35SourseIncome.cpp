/*
 * Edits a payer of income at 35 percent: one income code, its amount, an optional deduction code
 * and amount, and the tax withheld. Picking an income code drops the deduction and opens the
 * deduction part when the dictionary gives that code deductions. Picking a deduction sets whether
 * its amount is shown and typed, then fills the amount through ApplyDeductRules. Later changes of
 * the income or of the typed amount keep the deduction within its limit. load and store move the
 * payer in and out, and checkOwn and focusPosition lead the user to a field that failed the check.
 */
#include "Input35SourseIncome.h"

#include "checks/EntryChecks.h"
#include "checks/PrimaryCheck.h"
#include "model/StavClasses.h"
#include "refdata/DeductAmount.h"
#include "ui/PageCheck.h"
#include "ui/pickers/IncomeCodePickers.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

namespace {
const QString kTitle = QStringLiteral("Доходы, облагаемые по ставке 35%");
}

TfmInput35SourseIncome::TfmInput35SourseIncome(QWidget* parent, CheckAsker& asker)
    : TfmPayerDialog(parent, asker, kTitle, 12), dict_(LoadIncomeDict()) {
    setWindowTitle(QStringLiteral("Доход"));
    pnlIncomeCod = codePanel(this, "pnlIncomeCod", QStringLiteral("Выбранный код дохода"));
    bnIncomeCod = codePickButton(this, "bnIncomeCod", QStringLiteral("Код дохода"));
    meItogIncomeSum = edit(this, "meItogIncomeSum", edtCurrency, 12, 2);
    pnlSubtractCod = codePanel(this, "pnlSubtractCod", QStringLiteral("Выбранный код вычета"));
    bnSubtractCod = codePickButton(this, "bnSubtractCod", QStringLiteral("Код вычета"));
    meSubtractSum = edit(this, "meSubtractSum", edtCurrency, 12, 2);
    meHoldSum = edit(this, "meHoldSum", edtDigital, 12, 0);
    lbSubtractCod = caption(this, QStringLiteral("Код в&ычета"), bnSubtractCod);
    lbSubtractSum = caption(this, QStringLiteral("Сумма выч&ета"), meSubtractSum);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(caption(this, QStringLiteral("Наименование исто&чника выплаты"), meSourseName),
                    row, 0);
    grid->addWidget(meSourseName, row++, 1, 1, 2);
    grid->addWidget(caption(this, QStringLiteral("&ИНН"), meINN), row, 0);
    grid->addWidget(meINN, row++, 1, 1, 2);
    grid->addWidget(caption(this, QStringLiteral("&КПП"), meKPP), row, 0);
    grid->addWidget(meKPP, row++, 1, 1, 2);
    grid->addWidget(caption(this, QStringLiteral("OK&ATO"), meOKATO), row, 0);
    grid->addWidget(meOKATO, row++, 1, 1, 2);
    grid->addWidget(caption(this, QStringLiteral("Код до&хода"), bnIncomeCod), row, 0);
    grid->addWidget(pnlIncomeCod, row, 1);
    grid->addWidget(bnIncomeCod, row++, 2);
    grid->addWidget(caption(this, QStringLiteral("&Сумма дохода"), meItogIncomeSum), row, 0);
    grid->addWidget(meItogIncomeSum, row++, 1, 1, 2);
    grid->addWidget(lbSubtractCod, row, 0);
    grid->addWidget(pnlSubtractCod, row, 1);
    grid->addWidget(bnSubtractCod, row++, 2);
    grid->addWidget(lbSubtractSum, row, 0);
    grid->addWidget(meSubtractSum, row++, 1, 1, 2);
    grid->addWidget(caption(this, QStringLiteral("Сумма &удержанного налога"), meHoldSum), row, 0);
    grid->addWidget(meHoldSum, row++, 1, 1, 2);
    QLayout* buttons = yesNoRow();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(480, layout->sizeHint().height());

    // No income amount or deduction can be entered before an income code is chosen.
    meItogIncomeSum->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{lbSubtractCod, bnSubtractCod, lbSubtractSum,
                                                      meSubtractSum})
        w->setEnabled(false);
    meSubtractSum->setReadOnly(true);

    connect(bnIncomeCod, &QPushButton::clicked, this, &TfmInput35SourseIncome::pickIncome);
    connect(bnSubtractCod, &QPushButton::clicked, this, &TfmInput35SourseIncome::pickDeduction);
    connect(meItogIncomeSum, &TMaskedEdit::changed, this, &TfmInput35SourseIncome::incomeChanged);
    connect(meSubtractSum, &TMaskedEdit::changed, this, &TfmInput35SourseIncome::amountTyped);
}

void TfmInput35SourseIncome::pickIncome() {
    const std::optional<IncomeCodeItem> item =
        PickIncomeCode(this, dict_.documentElement(), QStringLiteral("35"), false, incomeCode_);
    // Cancelling, or picking the same code again, keeps the entered amount and deduction.
    if (!item || item->code == incomeCode_)
        return;
    takeIncome(item->code, item->hasDeductions);
    meItogIncomeSum->setFocus();
}

// Clears the income amount itself, so load must fill the amount after this call. The deduction
// amount stays read-only until takeDeduction allows typing.
void TfmInput35SourseIncome::takeIncome(const QString& code, bool hasDeductions) {
    incomeCode_ = code;
    pnlIncomeCod->setText(code);
    meItogIncomeSum->loadText(QString());
    meItogIncomeSum->setEnabled(true);
    deduction_.reset();
    pnlSubtractCod->clear();
    meSubtractSum->loadText(QString());
    meSubtractSum->setVisible(true);
    meSubtractSum->setReadOnly(true);
    deductionPart_ = hasDeductions;
    for (QWidget* w : std::initializer_list<QWidget*>{lbSubtractCod, bnSubtractCod, lbSubtractSum,
                                                      meSubtractSum})
        w->setEnabled(hasDeductions);
}

void TfmInput35SourseIncome::pickDeduction() {
    if (!deductionPart_)
        return;
    const std::optional<DeductCodeItem> item =
        PickDeductCode(this, dict_.documentElement(), incomeCode_, true,
                       deduction_ ? deduction_->code : QString());
    // Cancelling, or picking the same deduction again, changes nothing.
    if (!item || (deduction_ && item->code == deduction_->code))
        return;
    takeDeduction(*item);
    // Visibility, editability, equivalent fill and limit; the norm percent is
    // not used at this rate.
    DeductCodeItem rules = *item;
    // stav is zeroed on a copy, so the rules skip the norm percent while deduction_ keeps the
    // dictionary value.
    rules.stav = 0;
    // CodeChosen passes no amount, because takeDeduction has just emptied the field.
    const DeductAmountState s = ApplyDeductRules(rules, DeductEvent::CodeChosen,
                                                 fieldAmount(meItogIncomeSum), std::nullopt);
    if (s.visible)
        showAmount(meSubtractSum, s.amount);
}

// Empties the amount, so a new deduction never keeps the previous code's amount.
void TfmInput35SourseIncome::takeDeduction(const DeductCodeItem& deduction) {
    deduction_ = deduction;
    pnlSubtractCod->setText(deduction.code);
    pnlSubtractCod->setToolTip(deduction.name);
    meSubtractSum->loadText(QString());
    meSubtractSum->setVisible(deduction.visible);
    lbSubtractSum->setEnabled(deduction.visible);
    meSubtractSum->setReadOnly(!deduction.enabled);
}

void TfmInput35SourseIncome::incomeChanged() {
    // With an equivalent deduction the amount follows the income, capped at a positive maxSum;
    // otherwise it is reset to 0. Any typed amount is replaced either way. For example, with
    // maxSum 4000.00, an income of 5000.00 gives 4000.00 and an income of 3000.00 gives 3000.00.
    if (!deduction_ || !deduction_->visible)
        return;
    Money amount = deduction_->equivalent ? meItogIncomeSum->money() : Money();
    if (deduction_->maxSum > Money() && amount > deduction_->maxSum)
        amount = deduction_->maxSum;
    showAmount(meSubtractSum, amount);
}

void TfmInput35SourseIncome::amountTyped() {
    // amountEditable is tested first, which also ensures deduction_ is set before it is
    // dereferenced. A maxSum of 0 or less sets no limit; otherwise a larger amount is replaced by
    // maxSum.
    if (!amountEditable() || deduction_->maxSum <= Money())
        return;
    if (meSubtractSum->money() > deduction_->maxSum)
        showAmount(meSubtractSum, deduction_->maxSum);
}

// The amount is the user's to type only with the part on, a deduction chosen, and that deduction
// both visible and enabled.
bool TfmInput35SourseIncome::amountEditable() const {
    return deductionPart_ && deduction_ && deduction_->visible && deduction_->enabled;
}

void TfmInput35SourseIncome::load(const mTThirtyFivePercent& p) {
    // A payer with income code 0 loads only its source fields and the tax withheld.
    if (p.incomeCode != 0) {
        const QString code = QString::number(p.incomeCode);
        const std::optional<IncomeCodeItem> item = FindIncome(dict_.documentElement(), code);
        takeIncome(code, item && item->hasDeductions);
        // takeIncome has just cleared the amount, so the stored income is loaded after it.
        meItogIncomeSum->loadMoney(p.totalIncome);
        if (deductionPart_) {
            if (const std::optional<DeductCodeItem> d = FindDeduction(
                    dict_.documentElement(), code, QString::number(p.deductionCode))) {
                takeDeduction(*d);
                // A hidden deduction's stored amount is not shown.
                if (d->visible)
                    showAmount(meSubtractSum, p.deductionAmount);
            }
        }
    }
    loadPayer(p);
    meHoldSum->loadMoney(p.taxWithheld);
}

void TfmInput35SourseIncome::store(mTThirtyFivePercent& p) const {
    storePayer(p);
    p.incomeCode = incomeCode_.toInt();
    p.totalIncome = meItogIncomeSum->money();
    // A deduction is saved only when the part is on and a code is chosen; otherwise the code is 0
    // and the amount is zero. A hidden amount is also saved as zero.
    const bool withDeduction = deductionPart_ && deduction_;
    p.deductionCode = withDeduction ? deduction_->code.toInt() : 0;
    p.deductionAmount = withDeduction && deduction_->visible ? meSubtractSum->money() : Money();
    p.taxWithheld = meHoldSum->money();
}

int TfmInput35SourseIncome::checkOwn() {
    IncomeEntry e;
    e.incomeCode = incomeCode_.toInt();
    e.income = fieldAmount(meItogIncomeSum);
    e.deductionPart = deductionPart_;
    e.deductionChosen = deduction_.has_value();
    if (deduction_)
        e.deductionCode = deduction_->code.toInt();
    // deductionTyped comes from amountEditable, so it also requires the deduction part to be on.
    // The tax withheld joins this check as well.
    e.deductionTyped = amountEditable();
    e.deduction = fieldAmount(meSubtractSum);
    e.withheld = fieldAmount(meHoldSum);
    return TDialogCheckRun(asker_, kTitle).askEach(CheckThirtyFiveIncome(e));
}

void TfmInput35SourseIncome::focusPosition(int position) {
    // A code is chosen from its list, which opens at once.
    if (position == 6) {
        bnSubtractCod->setFocus();
        pickDeduction();
    } else if (position == 9) {
        bnIncomeCod->setFocus();
        pickIncome();
    } else if (QWidget* field = fieldAt(position, {{1, meSourseName},
                                                   {2, meINN},
                                                   {3, meKPP},
                                                   {4, meOKATO},
                                                   {5, meItogIncomeSum},
                                                   {7, meSubtractSum},
                                                   {8, meHoldSum}})) {
        field->setFocus();
    }
}
