/*
 * Edits a dividend payer. It shows the source fields from TfmPayerDialog plus the dividends, the
 * taxable amount, a hidden computed tax and the tax withheld. Each change of the taxable amount
 * recomputes the tax at the rate given to the constructor, and store saves that tax with the other
 * values. checkOwn runs the dividend check, and focusPosition maps the position the user chose
 * back to a field.
 */
#include "Input30SourseIncome.h"

#include "calc/RateMath.h"
#include "checks/EntryChecks.h"
#include "checks/PrimaryCheck.h"
#include "model/StavClasses.h"
#include "ui/PageCheck.h"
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
const QString kTitle = QStringLiteral("Доходы, облагаемые по ставке 30%");
}

TfmInput30SourseIncome::TfmInput30SourseIncome(QWidget* parent, CheckAsker& asker, int taxRate)
    : TfmPayerDialog(parent, asker, kTitle, 10, true), taxRate_(taxRate) {
    setWindowTitle(QStringLiteral("Доход"));
    meItogIncomeSum = edit(this, "meItogIncomeSum", edtCurrency, 12, 2);
    meOblSum = edit(this, "meOblSum", edtCurrency, 12, 2);
    meTaxDiscount = display(this, "meTaxDiscount");
    meHoldSum = edit(this, "meHoldSum", edtDigital, 12, 0);
    lbTaxDiscount = caption(this, QStringLiteral("Налог, исчисленный:"), meTaxDiscount);
    // Computed and stored, never typed.
    lbTaxDiscount->setVisible(false);
    meTaxDiscount->setVisible(false);

    auto* grid = new QGridLayout;
    int row = 0;
    // add puts a caption and its field on the next grid row. The tax row is placed by hand because
    // its caption already exists and stays hidden with the field.
    auto add = [&](const QString& text, QWidget* field) {
        addCaptioned(grid, this, text, field, row++, 0);
    };
    add(QStringLiteral("Наименование исто&чника выплаты"), meSourseName);
    add(QStringLiteral("&ИНН"), meINN);
    add(QStringLiteral("&КПП"), meKPP);
    add(QStringLiteral("ОК&АТО"), meOKATO);
    add(QStringLiteral("&Сумма дивидендов"), meItogIncomeSum);
    add(QStringLiteral("&Облагаемая сумма дивидендов"), meOblSum);
    grid->addWidget(lbTaxDiscount, row, 0);
    grid->addWidget(meTaxDiscount, row++, 1);
    add(QStringLiteral("&Удержанный налог"), meHoldSum);
    QLayout* buttons = yesNoRow();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(480, layout->sizeHint().height());

    connect(meOblSum, &TMaskedEdit::changed, this, &TfmInput30SourseIncome::taxableChanged);
}

void TfmInput30SourseIncome::taxableChanged() {
    // An empty taxable amount empties the computed tax; otherwise TaxAt(taxable, taxRate_) is
    // shown in amountText form.
    const std::optional<Money> taxable = fieldAmount(meOblSum);
    meTaxDiscount->loadText(taxable ? amountText(TaxAt(*taxable, taxRate_)) : QString());
}

void TfmInput30SourseIncome::load(const mTThirtyPercent& p) {
    loadPayer(p);
    meItogIncomeSum->loadMoney(p.totalIncome);
    meOblSum->loadMoney(p.taxableAmount);
    // The computed tax is loaded as stored, not recomputed from the taxable amount.
    meTaxDiscount->loadMoney(p.taxComputed);
    meHoldSum->loadMoney(p.taxWithheld);
}

void TfmInput30SourseIncome::store(mTThirtyPercent& p) const {
    storePayer(p);
    p.totalIncome = meItogIncomeSum->money();
    p.taxableAmount = meOblSum->money();
    p.taxComputed = meTaxDiscount->money();
    p.taxWithheld = meHoldSum->money();
}

int TfmInput30SourseIncome::checkOwn() {
    // The dividends reach the check as an optional, so an empty field is told apart from zero; the
    // taxable amount and the tax withheld are read with money().
    return TDialogCheckRun(asker_, kTitle, true)
        .askEach(
            CheckDividends(fieldAmount(meItogIncomeSum), meOblSum->money(), meHoldSum->money()));
}

void TfmInput30SourseIncome::focusPosition(int position) {
    // Positions come from the source and dividend field constants; a position with no field sends
    // focus to the payer name.
    QWidget* field = fieldAt(position, {{SourceField::kInn, meINN},
                                        {SourceField::kKpp, meKPP},
                                        {SourceField::kOkato, meOKATO},
                                        {DividendField::kTaxable, meOblSum},
                                        {DividendField::kWithheld, meHoldSum},
                                        {DividendField::kDividends, meItogIncomeSum}});
    (field ? field : meSourseName)->setFocus();
}
