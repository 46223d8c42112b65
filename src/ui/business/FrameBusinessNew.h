#pragma once

#include "ui/widgets/RecordListPage.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QWidget;
class TMaskedEdit;
class mTBusinessNew;

// "Предприниматели": one record per kind of activity with its income and either
// documented expenses or the 20 percent norm, and below them the advance
// payments and the farm data of the declaration.
class TfrBusinessNew : public TfrRecordFormPage {
    Q_OBJECT
public:
    TfrBusinessNew(TPageHost& host, QWidget* parent);

    void StoreToModel() override;
    int CheckPage() override;

    // The list row of an activity.
    static QString RowText(const mTBusinessNew& b);

    TMaskedEdit* MaskedEdit1;
    QCheckBox* chbIsConfirmedExpensies;
    TMaskedEdit* MaskedEdit2;
    TMaskedEdit* MaskedEdit3;
    TMaskedEdit* MaskedEdit4;
    TMaskedEdit* MaskedEdit5;
    TMaskedEdit* MaskedEdit6;
    TMaskedEdit* MaskedEdit7;
    QLabel* Panel5;
    TMaskedEdit* meNachPrepayment;
    TMaskedEdit* meActualPrepayment;
    QCheckBox* cbIsFH;
    TMaskedEdit* meBeginninFH;
    QSpinBox* updBeginningUsePrivilegeDate;
    TMaskedEdit* meFHSum;

private:
    void buildLayout();
    QString rowText(int index) const override;
    void storeRecord(int index) override;
    void loadRecord(int index) override;
    void setDetailsEnabled(bool enabled) override;
    bool runDialog(int index) override;
    void applyFarmEnabling();
    void showExpenseGroup();
    void recomputeNorm();

    QWidget* gbConfirmed_ = nullptr;
    QWidget* gbNorm_ = nullptr;
    QList<QWidget*> recordFields_;
    QList<QWidget*> farmFields_;
    QList<QWidget*> declarationFields_;
    // The record's stored norm stays as loaded until its income is edited or
    // its box clicked; from then on the norm is the income's.
    bool normFollowsIncome_ = false;
};
