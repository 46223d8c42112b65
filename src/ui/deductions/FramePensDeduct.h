#pragma once

#include "storage/Money.h"
#include "ui/widgets/RecordListPage.h"

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QToolButton;
class QTreeWidget;
class TMaskedEdit;

// Social deductions: six amounts, the children's education payments and the
// pension contracts. The two lists change the record at once.
class TfrFramePensDeduct : public TfrRecordListPage {
    Q_OBJECT
public:
    static inline const QString kUngrantQuestion =
        QStringLiteral("Сведения о социальных вычетах и договорах будут удалены. Продолжить?");

    TfrFramePensDeduct(TPageHost& host, QWidget* parent);

    void StoreToModel() override;
    int CheckPage() override;
    void FocusField(int position) override;

    void addSum();
    void editSum();
    void deleteSum();
    void addPens();
    void editPens();
    void deletePens();

    QCheckBox* chbGrantingSocDeduct;
    TMaskedEdit* meCharitySum;
    TMaskedEdit* meSelfEducationSum;
    TMaskedEdit* meMedicalSum;
    TMaskedEdit* meExpensiveMedicalSum;
    TMaskedEdit* meStrahovka;
    TMaskedEdit* meStrahovka2;
    QTreeWidget* lvSumList;
    QToolButton* fbAddSum;
    QToolButton* fbDeleteSum;
    QToolButton* fbEditSum;
    QTreeWidget* lvPensInfo;
    QToolButton* fbAddPens;
    QToolButton* fbDeletePens;
    QToolButton* fbEditPens;

private:
    void buildLayout();
    void loadFromModel();
    void applyEnabling();
    void grantClicked(bool ticked);
    bool anythingEntered() const;
    // The children's sum dialog showing a sum (or none); the sum taken, nothing when cancelled.
    std::optional<Money> askSum(std::optional<Money> shown);
    // The contract dialog (-1: a new contract, added at the end); true when it stored.
    bool runPensDialog(int index);
    std::array<TMaskedEdit*, 6> amounts() const;

    std::array<QLabel*, 6> amountLabels_{};
};
