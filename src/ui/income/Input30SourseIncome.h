#pragma once

#include "PayerDialog.h"

class CheckAsker;
class QLabel;
class TMaskedEdit;
class mTThirtyPercent;

// "Доход": a payer of dividends.
class TfmInput30SourseIncome : public TfmPayerDialog {
    Q_OBJECT
public:
    // taxRate: the percent of the computed tax.
    TfmInput30SourseIncome(QWidget* parent, CheckAsker& asker, int taxRate);

    void load(const mTThirtyPercent& payer);
    void store(mTThirtyPercent& payer) const;

    // "Да" checks the payer as an organisation, Enter as any source.
    void focusPosition(int position) override;

    TMaskedEdit* meItogIncomeSum;
    TMaskedEdit* meOblSum;
    QLabel* lbTaxDiscount;
    TMaskedEdit* meTaxDiscount;
    TMaskedEdit* meHoldSum;

private:
    void taxableChanged();
    int checkOwn() override;

    int taxRate_;
};
