#pragma once

#include "PayerListPage.h"
#include "model/StavClasses.h"

// Dividends: one amount per payer, taxed at 9 % for a resident and 15 % for a
// non-resident.
class TfrThirtyPercent : public TfrPayerListOf<mTThirtyPercent> {
    Q_OBJECT
public:
    TfrThirtyPercent(TPageHost& host, QWidget* parent);

    TMaskedEdit* meItogIncomeSum;
    TMaskedEdit* meHoldSum;

protected:
    bool runDialog(int index) override;
    void showResult(int index) override;
};
