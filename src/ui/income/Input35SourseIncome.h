/*
 * Declares the dialog that enters one mTThirtyFivePercent payer on top of TfmPayerDialog, which
 * handles the payer's four fields. load fills the dialog from a payer and store writes it back.
 * Beside the widgets, it keeps the chosen income code, a QDomDocument and an optional deduction.
 */
#pragma once

#include "PayerDialog.h"
#include "refdata/IncomeDict.h"

#include <QDomDocument>
#include <optional>

class CheckAsker;
class QLabel;
class QPushButton;
class TMaskedEdit;
class mTThirtyFivePercent;

// "Доход": a payer of income at 35 percent with its one income and deduction.
class TfmInput35SourseIncome : public TfmPayerDialog {
    Q_OBJECT
public:
    TfmInput35SourseIncome(QWidget* parent, CheckAsker& asker);

    void load(const mTThirtyFivePercent& payer);
    void store(mTThirtyFivePercent& payer) const;
    QString incomeCode() const { return incomeCode_; }

    void focusPosition(int position) override;
    void pickIncome();
    void pickDeduction();

    QLabel* pnlIncomeCod;
    QPushButton* bnIncomeCod;
    TMaskedEdit* meItogIncomeSum;
    QLabel* lbSubtractCod;
    QLabel* pnlSubtractCod;
    QPushButton* bnSubtractCod;
    QLabel* lbSubtractSum;
    TMaskedEdit* meSubtractSum;
    TMaskedEdit* meHoldSum;

private:
    void takeIncome(const QString& code, bool hasDeductions);
    void takeDeduction(const DeductCodeItem& deduction);
    void incomeChanged();
    void amountTyped();
    bool amountEditable() const;
    // Runs only after the payer's own check passes. It returns the position of the field to fix,
    // or 0 when the dialog's rules pass.
    int checkOwn() override;

    QDomDocument dict_;
    QString incomeCode_;
    bool deductionPart_ = false;
    std::optional<DeductCodeItem> deduction_;
};
