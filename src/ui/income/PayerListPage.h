#pragma once

#include "dialogs/Dialogs.h"
#include "model/OwnedList.h"
#include "ui/widgets/RecordListPage.h"

#include <QDialog>
#include <tuple>

class QGridLayout;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class TMaskedEdit;

// The payers' list with its add, delete and edit buttons, as every payer page
// shows them.
using PayerListWidgets = std::tuple<QTreeWidget*, QPushButton*, QPushButton*, QPushButton*>;
PayerListWidgets PayerList(QWidget* page);

// A sub-page of payers whose income is entered in one dialog per payer: the
// list, its three buttons and the selected payer's values. Nothing to store or
// check: the dialogs check what they take.
class TfrPayerList : public TfrRecordListPage {
    Q_OBJECT
public:
    void StoreToModel() override {}
    int CheckPage() override { return 0; }
    // Selects the payer of a 1-based position (a finding of the document check).
    void FocusField(int position) override;
    void PageShown() override;

    int selectedPayer() const;
    void addPayer();
    void editPayer();
    void deletePayer();

    QTreeWidget* lvSourseIncomeInfo;
    QPushButton* bnAddSourse;
    QPushButton* bnDelSourse;
    QPushButton* bnEditSourse;
    QGroupBox* gbResult;

protected:
    TfrPayerList(TPageHost& host, QWidget* parent);
    // Fills the list; the subclass calls it once its own parts exist.
    void fill();
    // A read-only value of the result panel.
    TMaskedEdit* addValue(const char* name, const QString& caption);

    virtual int count() const = 0;
    virtual QString nameOf(int index) const = 0;
    // Runs the dialog on a payer (-1: a new one); true when the list changed.
    virtual bool runDialog(int index) = 0;
    virtual void removePayer(int index) = 0;
    // The values of a payer, or an empty panel for -1.
    virtual void showResult(int index) = 0;

private:
    void select(int index);

    QGridLayout* values_;
};

// A payer list kept in one of the declaration's lists, each payer entered in
// one dialog with load and store.
template <class Payer> class TfrPayerListOf : public TfrPayerList {
protected:
    using PayerList = mTOwnedList<Payer> mTDeclaration::*;

    TfrPayerListOf(TPageHost& host, QWidget* parent, PayerList payers)
        : TfrPayerList(host, parent), payers_(payers) {}

    mTOwnedList<Payer>& payers() const { return declaration().*payers_; }

    int count() const override { return payers().Count(); }
    QString nameOf(int index) const override { return payers().Get(index).sourceName; }
    void removePayer(int index) override { payers().Remove(index); }

    // The dialog on the payer of index (-1: a new one); what it holds is stored
    // when it is accepted with a payer's name and complete() agrees.
    template <class Dialog, class Complete>
    bool enter(Dialog& dialog, int index, Complete complete) {
        mTOwnedList<Payer>& list = payers();
        if (index >= 0)
            dialog.load(list.Get(index));
        if (Dialogs().exec(dialog) != QDialog::Accepted ||
            dialog.sourceName().trimmed().isEmpty() || !complete())
            return false;
        // Editing is a change of the document as much as adding.
        contentChanged();
        dialog.store(list.Get(index >= 0 ? index : list.Add()));
        return true;
    }

private:
    PayerList payers_;
};
