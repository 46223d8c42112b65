#pragma once

#include "model/OwnedList.h"
#include "ui/MyFrame.h"

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class QTreeWidget;

// A page that lists records the user adds, edits and deletes. Every such list
// answers alike: its buttons, Enter and a double click edit the record, the
// Delete key deletes it.
class TfrRecordListPage : public TThinkingFrame {
    Q_OBJECT
protected:
    using TThinkingFrame::TThinkingFrame;

    struct ListActions {
        std::function<void()> add;
        std::function<void()> edit;
        std::function<void()> remove;
    };
    void keepList(QTreeWidget* list, QAbstractButton* add, QAbstractButton* remove,
                  QAbstractButton* edit, const ListActions& actions);
    // The list with its buttons in a column at its right.
    static QHBoxLayout* listBeside(QTreeWidget* list,
                                   std::initializer_list<QAbstractButton*> buttons);
    // The row of an index made current and scrolled into view; nothing for an index out of range.
    static void showRow(QTreeWidget* list, int index);
    // The index of the list's current row when it is selected, else -1.
    static int selectedRow(const QTreeWidget* list);
    // Deletes the list's selected row and, through remove, its record; the row's
    // index, or -1 when none was selected.
    int deleteSelectedRow(QTreeWidget* list, const std::function<void(int)>& remove);
};

// A record list whose selected record is edited in the page's own fields: the
// fields are stored back when another record is selected.
class TfrRecordFormPage : public TfrRecordListPage {
    Q_OBJECT
public:
    void FocusField(int position) override;
    void PageShown() override;

    // The selected record's index, -1 for none.
    int selectedIndex() const { return selected_; }
    void selectRecord(int index);

    QTreeWidget* lvSourseIncomeInfo = nullptr;
    QPushButton* bnAdd = nullptr;
    QPushButton* bnDelete = nullptr;
    QPushButton* bnEdit = nullptr;

protected:
    using TfrRecordListPage::TfrRecordListPage;

    // The declaration's list the page keeps; set once in the constructor.
    template <class Record> void keepRecords(mTOwnedList<Record> mTDeclaration::*records) {
        count_ = [this, records] { return (declaration().*records).Count(); };
        remove_ = [this, records](int index) { (declaration().*records).Remove(index); };
    }
    // Makes the list and its buttons; the layout holds them side by side.
    QHBoxLayout* makeList(const QString& header, const QString& hint);
    // One row per record, none selected.
    void fillList();

    int recordCount() const { return count_(); }
    virtual QString rowText(int index) const = 0;
    virtual void loadRecord(int index) = 0;
    // Called with a record that exists only.
    virtual void storeRecord(int index) = 0;
    virtual void setDetailsEnabled(bool enabled) = 0;
    // Runs the record's dialog (-1: a new record, added at the end) and keeps
    // what it took; true when the list changed.
    virtual bool runDialog(int index) = 0;

    void addRecord();
    void editRecord();
    void deleteRecord();
    // Stores the fields into the selected record, if one is selected.
    void storeSelected();

    int selected_ = -1;
    // Set while the page itself fills its fields, so that they report no edit.
    bool loading_ = false;

private:
    std::function<int()> count_;
    std::function<void(int)> remove_;
};
