/*
 * Implements the shared payer list page: the list, its add, delete and edit buttons, and a result
 * panel for the selected payer. The payers themselves are reached only through the subclass's
 * count, nameOf, runDialog, removePayer and showResult. Rows match payers one to one by index, so
 * each change to the payers is followed at once by the same change to the rows. Selecting a row
 * shows that payer and enables delete and edit. No selection shows the empty panel (-1) and
 * disables both buttons.
 */
#include "PayerListPage.h"

#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace WidgetKit;

PayerListWidgets PayerList(QWidget* page) {
    return {list(page, "lvSourseIncomeInfo", {QStringLiteral("Источники выплат")},
                 QStringLiteral("Источники выплат"), QStringLiteral("Список источников выплат")),
            quietButton(page, "bnAddSourse", QStringLiteral("&Добавить источник выплат")),
            quietButton(page, "bnDelSourse", QStringLiteral("&Удалить источник выплат")),
            quietButton(page, "bnEditSourse", QStringLiteral("&Редактировать источник выплат"))};
}

TfrPayerList::TfrPayerList(TPageHost& host, QWidget* parent) : TfrRecordListPage(host, parent) {
    std::tie(lvSourseIncomeInfo, bnAddSourse, bnDelSourse, bnEditSourse) = PayerList(this);
    gbResult = new QGroupBox(this);
    values_ = new QGridLayout(gbResult);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listBeside(lvSourseIncomeInfo, {bnAddSourse, bnDelSourse, bnEditSourse}), 1);
    layout->addWidget(gbResult);

    connect(lvSourseIncomeInfo, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) {
                // Index is -1 when no row is current, which empties the result panel and disables
                // delete and edit.
                const int index = current ? lvSourseIncomeInfo->indexOfTopLevelItem(current) : -1;
                showResult(index);
                bnDelSourse->setEnabled(index >= 0);
                bnEditSourse->setEnabled(index >= 0);
            });
    keepList(lvSourseIncomeInfo, bnAddSourse, bnDelSourse, bnEditSourse,
             {[this] { addPayer(); }, [this] { editPayer(); }, [this] { deletePayer(); }});
}

TMaskedEdit* TfrPayerList::addValue(const char* name, const QString& text) {
    TMaskedEdit* e = display(gbResult, name);
    // Each value goes on the next free row, so values appear in the order they are added.
    const int row = values_->rowCount();
    addCaptioned(values_, gbResult, text, e, row, 0);
    return e;
}

void TfrPayerList::fill() {
    TPageBuilding building(host());
    QList<QTreeWidgetItem*> items;
    const int n = count();
    items.reserve(n);
    for (int i = 0; i < n; ++i)
        items.append(new QTreeWidgetItem(QStringList{nameOf(i)}));
    // Blocked so that adding the rows fires no currentItemChanged. The cleared state is then set
    // by hand below.
    const QSignalBlocker blocker(lvSourseIncomeInfo);
    lvSourseIncomeInfo->addTopLevelItems(items);
    lvSourseIncomeInfo->setCurrentItem(nullptr);
    showResult(-1);
    bnDelSourse->setEnabled(false);
    bnEditSourse->setEnabled(false);
}

int TfrPayerList::selectedPayer() const {
    QTreeWidgetItem* item = lvSourseIncomeInfo->currentItem();
    return item ? lvSourseIncomeInfo->indexOfTopLevelItem(item) : -1;
}

void TfrPayerList::select(int index) {
    selectItem(lvSourseIncomeInfo, lvSourseIncomeInfo->topLevelItem(index));
}

void TfrPayerList::addPayer() {
    if (!runDialog(-1))
        return;
    // An accepted new payer is appended last, so its row index is count() - 1.
    const int index = count() - 1;
    lvSourseIncomeInfo->addTopLevelItem(new QTreeWidgetItem(QStringList{nameOf(index)}));
    select(index);
    lvSourseIncomeInfo->setFocus();
}

void TfrPayerList::editPayer() {
    const int index = selectedPayer();
    if (index < 0 || !runDialog(index))
        return;
    lvSourseIncomeInfo->topLevelItem(index)->setText(0, nameOf(index));
    showResult(index);
}

void TfrPayerList::deletePayer() {
    const int index = selectedPayer();
    if (index < 0)
        return;
    // The document is marked changed before the removal. The blocker keeps the list from showing
    // another payer while the row goes, until the selection is cleared.
    contentChanged();
    removePayer(index);
    {
        const QSignalBlocker blocker(lvSourseIncomeInfo);
        delete lvSourseIncomeInfo->takeTopLevelItem(index);
        lvSourseIncomeInfo->setCurrentItem(nullptr);
    }
    showResult(-1);
    bnDelSourse->setEnabled(false);
    bnEditSourse->setEnabled(false);
    // The previous row is chosen: deleting index 2 of 4 selects 1, and deleting index 0 selects
    // the new first row.
    if (count() > 0)
        select(qMax(0, index - 1));
}

void TfrPayerList::FocusField(int position) {
    if (count() == 0)
        return;
    lvSourseIncomeInfo->setFocus();
    // Position 3 selects the row of index 2. A position out of range only focuses the list.
    if (position >= 1 && position <= count())
        select(position - 1);
}

void TfrPayerList::PageShown() {
    if (count() == 0)
        return;
    lvSourseIncomeInfo->setFocus();
    // An existing selection is kept; only an unselected list gets its first row.
    if (selectedPayer() < 0)
        select(0);
}
