/*
 * Shows the payers of one declaration list and, for the payer selected there, its income rows and
 * four totals. Everything follows the selection in the payer list: payerChanged writes the totals
 * typed for the outgoing payer into the model, then showPayer refills the rows and totals for the
 * new one. Payers and rows are changed through modal dialogs, and each accepted change calls
 * contentChanged before it touches the model. The tree items stay index-aligned with the model
 * lists, so a tree index is used directly as a model index. StoreToModel flushes what is still
 * held only in the edits.
 */
#include "FrameThirteenPercent.h"

#include "Input13Income.h"
#include "Input13NRIncome.h"
#include "Input13SourseIncome.h"
#include "PayerListPage.h"
#include "dialogs/Dialogs.h"
#include "model/DeclClasses.h"
#include "model/FormKind.h"
#include "ui/PageCheck.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace WidgetKit;

// The public form builds the ordinary page, which works on thirteenSources.
TfrThirteenPercent::TfrThirteenPercent(TPageHost& host, QWidget* parent)
    : TfrThirteenPercent(host, parent, false) {}

TfrThirteenPercent::TfrThirteenPercent(TPageHost& host, QWidget* parent, bool highlyQualified)
    : TfrRecordListPage(host, parent), highlyQualified_(highlyQualified) {
    // Widgets must exist before anything is loaded into them; the guard then covers the initial
    // filling, so loading the list and the fixed sum is not taken as an edit.
    build();
    TPageBuilding building(host);
    // Adding items would otherwise emit currentItemChanged and run payerChanged. The page starts
    // with no payer selected and payer_ at -1 until PageShown or the user picks one.
    ignoreSelection_ = true;
    QList<QTreeWidgetItem*> items;
    items.reserve(payers().Count());
    for (const mTThirteenPercent& p : payers())
        items.append(new QTreeWidgetItem(QStringList{p.sourceName}));
    lvSourseIncomeInfo->addTopLevelItems(items);
    lvSourseIncomeInfo->setCurrentItem(nullptr);
    lvSourseIncomeInfo->clearSelection();
    ignoreSelection_ = false;
    meFixedSum->loadMoney(declaration().foreignerFixedPayments);
    // With payer_ still -1, this disables the row buttons, the row list and the totals.
    enablePayerParts();
}

void TfrThirteenPercent::build() {
    std::tie(lvSourseIncomeInfo, bnAddSourse, bnDelSourse, bnEditSourse) = PayerList(this);
    lvIncome = list(this, "lvIncome",
                    {QStringLiteral("Месяц дохода"), QStringLiteral("Код дохода"),
                     QStringLiteral("Сумма дохода"), QStringLiteral("Код вычета"),
                     QStringLiteral("Сумма вычета")},
                    QStringLiteral("Доходы по источнику выплат"),
                    QStringLiteral("Список доходов по выбранному источнику выплат (п. 3.1 справки "
                                   "о доходах)"));
    // The amounts beside the month, where a narrow window still shows them; the
    // codes, which the row dialog names, last.
    QHeaderView* header = lvIncome->header();
    // Only the visual order moves; setRowTexts still writes logical columns 0 to 4. Visual order
    // 0,1,2,3,4 becomes 0,2,1,3,4 after the first move and 0,2,4,1,3 after the second: month,
    // amount, deduction amount, income code, deduction code.
    header->moveSection(header->visualIndex(2), 1);
    header->moveSection(header->visualIndex(4), 2);
    bnAddIncome = quietButton(this, "bnAddIncome", QStringLiteral("Доба&вить доход"));
    bnDelIncome = quietButton(this, "bnDelIncome", QStringLiteral("Уд&алить доход"));
    bnEditIncome = quietButton(this, "bnEditIncome", QStringLiteral("Редак&тировать доход"));
    bnRepeatIncome = quietButton(this, "bnRepeatIncome", QStringLiteral("&Повторить доход"));

    gbTotals = new QGroupBox(QStringLiteral("Итоговые суммы по источнику выплат"), this);
    meItogIncome = display(gbTotals, "meItogIncome");
    meHoldSum = edit(gbTotals, "meHoldSum", edtDigital, 12, 0);
    meOblSum = edit(gbTotals, "meOblSum", edtCurrency, 12, 2);
    meTaxSum = edit(gbTotals, "meTaxSum", edtDigital, 12, 0);
    auto* totals = new QGridLayout(gbTotals);
    addCaptioned(totals, gbTotals, QStringLiteral("Общая су&мма дохода"), meItogIncome, 0, 0);
    addCaptioned(totals, gbTotals, QStringLiteral("Сумма налога удержанна&я "), meHoldSum, 0, 2);
    addCaptioned(totals, gbTotals, QStringLiteral("О&благаемая сумма дохода"), meOblSum, 1, 0);
    addCaptioned(totals, gbTotals, QStringLiteral("Сумма налога &исчисленная"), meTaxSum, 1, 2);

    gbForeigner = new QGroupBox(QStringLiteral("Авансовые платежи иностранца"), this);
    gbForeigner->setToolTip(
        QStringLiteral("Указывается иностранцами, работающими у физ.лиц на основании патента"));
    meFixedSum = edit(gbForeigner, "meFixedSum", edtDigital, 12, 0);
    auto* foreigner = new QHBoxLayout(gbForeigner);
    foreigner->addWidget(
        caption(gbForeigner, QStringLiteral("Сумма &фиксированных платежей"), meFixedSum));
    foreigner->addWidget(meFixedSum);
    foreigner->addStretch();
    // The group is hidden for other forms, but StoreToModel still writes meFixedSum to the
    // declaration whatever the visibility.
    gbForeigner->setVisible(highlyQualified_ || declaration().Form() == FormKind::Resident);

    auto* payerButtons = new QVBoxLayout;
    for (QPushButton* b : {bnAddSourse, bnDelSourse, bnEditSourse})
        payerButtons->addWidget(b);
    payerButtons->addStretch();
    auto* rowButtons = new QVBoxLayout;
    for (QPushButton* b : {bnAddIncome, bnDelIncome, bnEditIncome, bnRepeatIncome})
        rowButtons->addWidget(b);
    rowButtons->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(lvSourseIncomeInfo, 0, 0);
    lists->addLayout(payerButtons, 0, 1);
    lists->addWidget(lvIncome, 1, 0);
    lists->addLayout(rowButtons, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(gbTotals);
    layout->addWidget(gbForeigner);

    // The previous item is dropped; payerChanged finds the old payer through payer_ instead.
    connect(lvSourseIncomeInfo, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { payerChanged(current); });
    keepList(lvSourseIncomeInfo, bnAddSourse, bnDelSourse, bnEditSourse,
             {[this] { addPayer(); }, [this] { editPayer(); }, [this] { deletePayer(); }});
    keepList(lvIncome, bnAddIncome, bnDelIncome, bnEditIncome,
             {[this] { addRow(); }, [this] { editRow(); }, [this] { deleteRow(); }});
    connect(bnRepeatIncome, &QPushButton::clicked, this, &TfrThirteenPercent::repeatRow);
}

// Every payer index on this page refers to the list chosen here.
mTOwnedList<mTThirteenPercent>& TfrThirteenPercent::payers() const {
    mTDeclaration& d = declaration();
    return highlyQualified_ ? d.thirteenNrSources : d.thirteenSources;
}

mTThirteenPercent* TfrThirteenPercent::payer() const {
    // A stale or -1 payer_ yields null, so every method that needs a payer checks this pointer
    // rather than payer_.
    return payer_ >= 0 && payer_ < payers().Count() ? &payers().Get(payer_) : nullptr;
}

int TfrThirteenPercent::selectedRow() const {
    return TfrRecordListPage::selectedRow(lvIncome);
}

std::pair<mTThirteenPercent*, int> TfrThirteenPercent::selectedIncomeRow() const {
    const int index = selectedRow();
    mTThirteenPercent* p = payer();
    // With no row selected the payer is returned as null, so callers test only the pointer before
    // using the index.
    return {index >= 0 ? p : nullptr, index};
}

void TfrThirteenPercent::payerChanged(QTreeWidgetItem* current) {
    // Set while the tree is filled or an item removed, when payer_ and the tree do not yet agree.
    if (ignoreSelection_)
        return;
    // Must run before payer_ changes; afterwards it would write the old payer's edits into the new
    // payer.
    storeTotals();
    // The tree index equals the model index because items are added in list order and removed
    // together with their payer.
    payer_ = current ? lvSourseIncomeInfo->indexOfTopLevelItem(current) : -1;
    showPayer();
}

void TfrThirteenPercent::selectPayer(int index) {
    selectItem(lvSourseIncomeInfo, lvSourseIncomeInfo->topLevelItem(index));
}

void TfrThirteenPercent::storeTotals() {
    mTThirteenPercent* p = payer();
    if (!p)
        return;
    p->taxWithheld = meHoldSum->money();
    p->taxableIncome = meOblSum->money();
    p->taxComputed = meTaxSum->money();
}

// Filling rows and totals is not an edit of the document.
void TfrThirteenPercent::showPayer() {
    TPageBuilding building(host());
    lvIncome->clear();
    const mTThirteenPercent* p = payer();
    if (p) {
        QList<QTreeWidgetItem*> items;
        items.reserve(p->RowCount());
        for (const mTThirteenPercent::IncomeRow& r : p->rows())
            items.append(rowItem(r, false));
        lvIncome->addTopLevelItems(items);
        // The first row becomes current; with no rows the item passed is null.
        selectItem(lvIncome, lvIncome->topLevelItem(0));
        meHoldSum->loadMoney(p->taxWithheld);
        meOblSum->loadMoney(p->taxableIncome);
        meTaxSum->loadMoney(p->taxComputed);
    } else {
        // No payer: the totals are emptied rather than left showing the previous payer.
        for (TMaskedEdit* e : {meHoldSum, meOblSum, meTaxSum})
            e->loadText(QString());
    }
    showTotal();
    enablePayerParts();
}

void TfrThirteenPercent::showTotal() {
    const mTThirteenPercent* p = payer();
    meItogIncome->loadText(p ? amountText(p->totalIncome) : QString());
}

void TfrThirteenPercent::enablePayerParts() {
    const bool selected = payer() != nullptr;
    // Only adding a payer stays available without a selection.
    for (QWidget* w :
         std::initializer_list<QWidget*>{bnAddIncome, bnDelIncome, bnEditIncome, bnRepeatIncome,
                                         lvIncome, meItogIncome, meHoldSum, meOblSum, meTaxSum})
        w->setEnabled(selected);
    bnDelSourse->setEnabled(selected);
    bnEditSourse->setEnabled(selected);
}

void TfrThirteenPercent::setRowTexts(QTreeWidgetItem* item, const mTThirteenPercent::IncomeRow& r,
                                     bool fresh) const {
    // A row just entered shows what is missing; a row read back shows numbers.
    const QString none = fresh ? QStringLiteral("Нет") : QStringLiteral("0");
    const QString noAmount = fresh ? QStringLiteral("-") : QStringLiteral("0");
    auto code = [&](qint32 v) { return v == 0 ? none : QString::number(v); };
    auto amount = [&](Money v) { return v.isZero() ? noAmount : amountText(v); };
    item->setText(0, code(r.month));
    item->setText(1, code(r.incomeCode));
    item->setText(2, amount(r.amount));
    item->setText(3, code(r.deductionCode));
    item->setText(4, amount(r.deductionAmount));
}

QTreeWidgetItem* TfrThirteenPercent::rowItem(const mTThirteenPercent::IncomeRow& r,
                                             bool fresh) const {
    auto* item = new QTreeWidgetItem;
    setRowTexts(item, r, fresh);
    return item;
}

void TfrThirteenPercent::appendRow(const mTThirteenPercent::IncomeRow& row) {
    // Callers have already checked payer(). The model row and the tree item are both appended at
    // the end, so their indices match.
    payer()->AddRow(row);
    QTreeWidgetItem* item = rowItem(row, true);
    lvIncome->addTopLevelItem(item);
    selectItem(lvIncome, item);
    // The total is read again from the payer after its rows changed.
    showTotal();
}

bool TfrThirteenPercent::runPayerDialog(int index) {
    TfmInput13SourseIncome dialog(this, host().checkAsker(),
                                  declaration().Form() == FormKind::NonResident);
    if (index >= 0)
        dialog.load(payers().Get(index));
    // A cancelled dialog or a blank source name stores nothing, even when editing an existing
    // payer.
    if (Dialogs().exec(dialog) != QDialog::Accepted || dialog.sourceName().trimmed().isEmpty())
        return false;
    contentChanged();
    // For a new payer, the result of Add is used as its index; addPayer then assumes it is the
    // last one.
    dialog.store(payers().Get(index >= 0 ? index : payers().Add()));
    return true;
}

void TfrThirteenPercent::addPayer() {
    if (!runPayerDialog(-1))
        return;
    const int index = payers().Count() - 1;
    lvSourseIncomeInfo->addTopLevelItem(
        new QTreeWidgetItem(QStringList{payers().Get(index).sourceName}));
    // Emits currentItemChanged, so payerChanged stores the previous payer's totals and shows the
    // new one.
    selectPayer(index);
    lvSourseIncomeInfo->setFocus();
}

void TfrThirteenPercent::editPayer() {
    if (!payer() || !runPayerDialog(payer_))
        return;
    // The tree text is refreshed from the name just stored.
    lvSourseIncomeInfo->topLevelItem(payer_)->setText(0, payer()->sourceName);
}

void TfrThirteenPercent::deletePayer() {
    if (!payer())
        return;
    contentChanged();
    const int index = payer_;
    // Removing the current item makes the tree report a new current item; with the guard up,
    // payerChanged cannot store totals using the removed payer's stale index. Totals typed for the
    // deleted payer are dropped.
    ignoreSelection_ = true;
    payers().Remove(index);
    delete lvSourseIncomeInfo->takeTopLevelItem(index);
    // With -1, the next switch's storeTotals finds no payer and writes nothing.
    payer_ = -1;
    ignoreSelection_ = false;
    // The previous payer, or the first one: deleting index 2 of 3 selects 1, deleting 0 of 3
    // selects the former index 1, now at 0.
    const int next = qMax(0, index - 1);
    if (next < payers().Count()) {
        // Clearing first means selecting next is a change the tree reports, even if that item
        // became current during the removal.
        lvSourseIncomeInfo->setCurrentItem(nullptr);
        selectPayer(next);
    } else {
        // The last payer is gone: rows and totals are emptied and the payer parts disabled.
        showPayer();
    }
}

std::optional<mTThirteenPercent::IncomeRow>
TfrThirteenPercent::runRowDialog(const mTThirteenPercent::IncomeRow* row) {
    using Mode = TfmInput13Income::Mode;
    std::unique_ptr<TfmInput13Income> dialog;
    // The highly-qualified page uses its own row dialog; the other one chooses a mode from the
    // declaration form.
    if (highlyQualified_)
        dialog = std::make_unique<TfmInput13NRIncome>(this, host().checkAsker());
    else
        dialog = std::make_unique<TfmInput13Income>(
            this, host().checkAsker(),
            declaration().Form() == FormKind::NonResident ? Mode::NonResident : Mode::Resident);
    if (row)
        dialog->load(*row);
    if (Dialogs().exec(*dialog) != QDialog::Accepted)
        return std::nullopt;
    const mTThirteenPercent::IncomeRow result = dialog->row();
    // A row without an income code counts as cancelled.
    if (result.incomeCode == 0)
        return std::nullopt;
    return result;
}

void TfrThirteenPercent::addRow() {
    if (!payer())
        return;
    const std::optional<mTThirteenPercent::IncomeRow> row = runRowDialog(nullptr);
    if (!row)
        return;
    contentChanged();
    appendRow(*row);
}

// Editing and repeating a row change the document as adding does, so they tell
// the window too: the save prompt must not forget them.
void TfrThirteenPercent::editRow() {
    const auto [p, index] = selectedIncomeRow();
    if (!p)
        return;
    // The dialog opens filled with the row being edited.
    const std::optional<mTThirteenPercent::IncomeRow> row = runRowDialog(&p->GetRow(index));
    if (!row)
        return;
    contentChanged();
    p->ReplaceRow(index, *row);
    // The edited row is shown with the fresh markers, as an added row is.
    setRowTexts(lvIncome->topLevelItem(index), *row, true);
    showTotal();
}

void TfrThirteenPercent::deleteRow() {
    const auto [p, index] = selectedIncomeRow();
    if (!p)
        return;
    contentChanged();
    p->DeleteRow(index);
    delete lvIncome->takeTopLevelItem(index);
    // The previous row, or row 0 after deleting the first; when no rows remain the item is null.
    selectItem(lvIncome, lvIncome->topLevelItem(qMax(0, index - 1)));
    showTotal();
}

void TfrThirteenPercent::repeatRow() {
    const auto [p, index] = selectedIncomeRow();
    if (!p)
        return;
    mTThirteenPercent::IncomeRow copy = p->GetRow(index);
    // The copy moves to the next month, capped at 12: month 5 becomes 6, month 12 stays 12, month
    // 0 becomes 1.
    copy.month = qint16(qMin(12, copy.month + 1));
    contentChanged();
    appendRow(copy);
}

void TfrThirteenPercent::StoreToModel() {
    // The current payer's totals are otherwise stored only when the selection changes.
    storeTotals();
    declaration().foreignerFixedPayments = meFixedSum->money();
}

int TfrThirteenPercent::CheckPage() {
    return TPageCheckRun(host().checkAsker(), FieldArea::Thirteen)
        .askFirst(CheckWithheldTax(declaration()));
}

void TfrThirteenPercent::FocusField(int position) {
    // With no payers there is nothing to focus.
    if (payers().Count() == 0)
        return;
    lvSourseIncomeInfo->setFocus();
    // Position is 1-based; an out-of-range position focuses the list and leaves the selection
    // unchanged.
    if (position >= 1 && position <= payers().Count())
        selectPayer(position - 1);
}

void TfrThirteenPercent::PageShown() {
    if (payers().Count() == 0)
        return;
    lvSourseIncomeInfo->setFocus();
    // The first payer is selected on first showing, while an existing selection is kept.
    if (!payer())
        selectPayer(0);
}
