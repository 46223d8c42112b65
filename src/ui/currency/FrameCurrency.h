#pragma once

#include "refdata/IncomeDict.h"
#include "storage/Money.h"
#include "ui/widgets/RecordListPage.h"

#include <QDomDocument>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TDateEdit;
class TMaskedEdit;
class mTCurrencyIncome;
struct Currency;

// "Доходы за пределами РФ": one record per income received in a foreign
// currency, its rouble amounts worked out from the bank's rates as the user types.
class TfrCurrency : public TfrRecordFormPage {
    Q_OBJECT
public:
    TfrCurrency(TPageHost& host, QWidget* parent);

    void StoreToModel() override;
    int CheckPage() override;

    // The rate directory was reloaded: the selected record looks its rates up
    // again (a ticked automatic box takes the new figures).
    void RatesReloaded();

    TDateEdit* dtIncomeGetDate;
    TMaskedEdit* meCurrencyCode;
    QPushButton* bnCurrencyCode;
    TMaskedEdit* meCurrencyName;
    TDateEdit* dtSubtractDate;
    QCheckBox* chbAutoExchange;
    TMaskedEdit* meCurrencyExchange;
    TMaskedEdit* meCurrencyUnits;
    TMaskedEdit* meCurrencyExchange2;
    TMaskedEdit* meCurrencyUnits2;
    TMaskedEdit* meIncomeCurrencySum;
    QLabel* pnlIncomeRublSum;
    QLabel* pnlIncomeCod;
    QPushButton* bnIncomeCod;
    TMaskedEdit* meTaxCurrencySum;
    QLabel* pnlTaxRoubleSum;
    QLabel* pnlSubtractCod;
    QPushButton* bnSubtractCod;
    TMaskedEdit* meSubtractSum;

private:
    void buildLayout();
    QString rowText(int index) const override;
    void storeRecord(int index) override;
    void loadRecord(int index) override;
    void setDetailsEnabled(bool enabled) override;
    bool runDialog(int index) override;
    void clearDetails();

    void currencyCodeChanged();
    // One date's rate row from the directory; false when the date has no entry.
    bool fillRateRow(bool incomeDate, bool emptyWhenUnticked);
    void autoRateClicked();
    void applyAutoRate();
    void setRateFieldsReadOnly(bool readOnly);
    // The income in roubles shown; true when the text changed.
    // The income in roubles by the rate of its date; 0 until an income code is chosen.
    Money incomeRoubles() const;
    bool showIncomeRoubles();
    void recomputeIncome();
    void recomputeTax();
    void applyDeductRule();
    void pickIncomeCode();
    void pickDeductCode();
    void pickCurrency();
    void applyDeduction(const DeductCodeItem& d);
    void clearDeduction(bool enabled);

    QList<QWidget*> details_;
    QList<QLabel*> deductLabels_;
    QLabel* lbSubtractSum_ = nullptr;

    QDomDocument dict_;
    QList<IncomeCodeItem> incomes_;
    int incomeRate_ = 0;
    QString incomeName_;
    bool incomeHasDeductions_ = false;
    // The deduction's percent, limit and whether it follows the income.
    DeductCodeItem deduct_;
    const Currency* currency_ = nullptr;
};
