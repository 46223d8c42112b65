#pragma once

#include "PayerListPage.h"
#include "model/StavClasses.h"

// Income at 35 percent: one income and one deduction per payer.
class TfrThirtyFivePercent : public TfrPayerListOf<mTThirtyFivePercent> {
    Q_OBJECT
public:
    TfrThirtyFivePercent(TPageHost& host, QWidget* parent);

    TMaskedEdit* meIncomeCod;
    TMaskedEdit* meIncomeSum;
    TMaskedEdit* meSubtractCod;
    TMaskedEdit* meSubtractSum;
    TMaskedEdit* meHoldSum;

protected:
    bool runDialog(int index) override;
    void showResult(int index) override;
};
