/*
 * Gives record-list pages their shared wiring: buttons, a double click, Enter and Delete on a list
 * call the page's add, edit and remove actions, and small helpers lay out, select and delete rows.
 * TfrRecordFormPage keeps one list, lvSourseIncomeInfo, whose selected record is shown in the
 * page's fields. selectRecord stores the previous record through storeSelected, makes the row
 * current and loads the new record. loading_ is raised around each change the page makes to the
 * list, so currentItemChanged does not re-enter selectRecord. keepRecords must run before anything
 * counts or removes records, because count_ and remove_ are unset until then.
 */
#include "RecordListPage.h"

#include "WidgetKit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Enter on a list edits its record instead of being swallowed by the view;
// Delete deletes it.
class ListKeys : public QObject {
public:
    ListKeys(QObject* parent, std::function<void()> edit, std::function<void()> remove)
        : QObject(parent), edit_(std::move(edit)), remove_(std::move(remove)) {}
    // Any event other than a key press passes through. Return and Enter both edit, and a handled
    // key is consumed so the view never sees it.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            edit_();
            return true;
        case Qt::Key_Delete:
            remove_();
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void()> edit_;
    std::function<void()> remove_;
};

} // namespace

// The key filter is parented to the list it watches, and the button connections use the page as
// context, so they end when the page is destroyed.
void TfrRecordListPage::keepList(QTreeWidget* list, QAbstractButton* add, QAbstractButton* remove,
                                 QAbstractButton* edit, const ListActions& actions) {
    // The key deletes only where the button may.
    list->installEventFilter(new ListKeys(list, actions.edit, [remove, act = actions.remove] {
        // A page that disables the delete button also silences the Delete key, since the key
        // checks the button's state each time.
        if (remove->isEnabled())
            act();
    }));
    // The item that was hit is ignored, so the edit action works on whatever it takes to be
    // selected.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [edit = actions.edit] { edit(); });
    connect(add, &QAbstractButton::clicked, this, [add = actions.add] { add(); });
    connect(remove, &QAbstractButton::clicked, this, [remove = actions.remove] { remove(); });
    connect(edit, &QAbstractButton::clicked, this, [edit = actions.edit] { edit(); });
}

QHBoxLayout* TfrRecordListPage::listBeside(QTreeWidget* list,
                                           std::initializer_list<QAbstractButton*> buttons) {
    auto* column = new QVBoxLayout;
    for (QAbstractButton* b : buttons)
        column->addWidget(b);
    // The stretch packs the buttons at the top, and the list takes all spare width through its
    // stretch factor of 1.
    column->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(list, 1);
    row->addLayout(column);
    return row;
}

void TfrRecordListPage::showRow(QTreeWidget* list, int index) {
    // An empty list, or an index of -1, leaves the view as it is.
    if (index < 0 || index >= list->topLevelItemCount())
        return;
    QTreeWidgetItem* item = list->topLevelItem(index);
    list->setCurrentItem(item);
    list->scrollToItem(item);
}

int TfrRecordListPage::selectedRow(const QTreeWidget* list) {
    QTreeWidgetItem* item = list->currentItem();
    // A current item that is not selected counts as no selection.
    return item && item->isSelected() ? list->indexOfTopLevelItem(item) : -1;
}

int TfrRecordListPage::deleteSelectedRow(QTreeWidget* list,
                                         const std::function<void(int)>& remove) {
    const int index = selectedRow(list);
    if (index < 0)
        return -1;
    // The record is removed before its row, while index still names the same entry in both.
    remove(index);
    delete list->takeTopLevelItem(index);
    contentChanged();
    return index;
}

QHBoxLayout* TfrRecordFormPage::makeList(const QString& header, const QString& hint) {
    // itemList returns the list and three buttons, which tie stores into the page's public
    // members.
    std::tie(lvSourseIncomeInfo, bnAdd, bnDelete, bnEdit) = WidgetKit::itemList(this, header, hint);
    keepList(lvSourseIncomeInfo, bnAdd, bnDelete, bnEdit,
             {[this] { addRecord(); }, [this] { editRecord(); }, [this] { deleteRecord(); }});
    connect(lvSourseIncomeInfo, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) {
                // Changes the page makes itself under loading_ are skipped, and so is a null item.
                if (!loading_ && item)
                    selectRecord(lvSourseIncomeInfo->indexOfTopLevelItem(item));
            });
    return listBeside(lvSourseIncomeInfo, {bnAdd, bnDelete, bnEdit});
}

void TfrRecordFormPage::PageShown() {
    // The first record is selected when the page is shown with records but nothing selected.
    if (selected_ < 0 && lvSourseIncomeInfo->topLevelItemCount() > 0)
        selectRecord(0);
}

void TfrRecordFormPage::FocusField(int position) {
    // position counts from 1, so position 1 selects record 0.
    if (position < 1 || position > recordCount())
        return;
    lvSourseIncomeInfo->setFocus();
    selectRecord(position - 1);
}

void TfrRecordFormPage::selectRecord(int index) {
    if (index < 0 || index >= recordCount())
        return;
    // Reselecting the current record skips the store, so loadRecord then overwrites unstored edits
    // in the fields.
    if (selected_ != index)
        storeSelected();
    selected_ = index;
    {
        // The earlier flag is restored rather than cleared, so a call inside an outer loading
        // block leaves that block's flag set.
        const bool was = loading_;
        loading_ = true;
        showRow(lvSourseIncomeInfo, index);
        loading_ = was;
    }
    loadRecord(index);
}

void TfrRecordFormPage::storeSelected() {
    if (selected_ >= 0 && selected_ < recordCount())
        storeRecord(selected_);
}

void TfrRecordFormPage::fillList() {
    const bool was = loading_;
    loading_ = true;
    for (int i = 0, n = recordCount(); i < n; ++i)
        new QTreeWidgetItem(lvSourseIncomeInfo, QStringList{rowText(i)});
    loading_ = was;
}

void TfrRecordFormPage::addRecord() {
    if (!runDialog(-1))
        return;
    // runDialog appends the new record at the end: with two records before, index becomes 2.
    const int index = recordCount() - 1;
    new QTreeWidgetItem(lvSourseIncomeInfo, QStringList{rowText(index)});
    // The first record added to an empty list turns the detail fields on.
    if (index == 0)
        setDetailsEnabled(true);
    selectRecord(index);
    lvSourseIncomeInfo->setFocus();
}

void TfrRecordFormPage::editRecord() {
    if (selected_ < 0 || !runDialog(selected_))
        return;
    // Only the row's text is refreshed here; the page's fields are not reloaded.
    lvSourseIncomeInfo->topLevelItem(selected_)->setText(0, rowText(selected_));
}

void TfrRecordFormPage::deleteRecord() {
    if (selected_ < 0)
        return;
    contentChanged();
    const int index = selected_;
    // Clearing selected_ first makes the following selectRecord skip storeSelected, so the fields
    // are not stored into a record that no longer exists.
    selected_ = -1;
    remove_(index);
    {
        const bool was = loading_;
        loading_ = true;
        // Taking the row out can move the current item, and loading_ keeps that move from
        // selecting a record.
        delete lvSourseIncomeInfo->takeTopLevelItem(index);
        loading_ = was;
    }
    if (recordCount() == 0) {
        setDetailsEnabled(false);
        return;
    }
    // The record above the deleted one is selected, or the new first one: deleting index 3 selects
    // 2, and deleting index 0 selects 0.
    selectRecord(index > 0 ? index - 1 : 0);
}
