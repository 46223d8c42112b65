#pragma once

#include "PayerDialog.h"

class CheckAsker;
class QCheckBox;
class mTThirteenPercent;

// "Источник выплаты": a payer of income at 13 percent.
class TfmInput13SourseIncome : public TfmPayerDialog {
    Q_OBJECT
public:
    // nonResident hides the standard-deductions box.
    TfmInput13SourseIncome(QWidget* parent, CheckAsker& asker, bool nonResident);

    void load(const mTThirteenPercent& payer);
    // The five values of the dialog; the name trimmed check is the caller's.
    void store(mTThirteenPercent& payer) const;

    QCheckBox* chbPrimaryWorkplase;
};
