#pragma once

#include "ui/SubPagedFrame.h"

class QToolButton;

// "Доходы, полученные в РФ": the income-by-payer sub-pages, one at a time, with
// a bar of buttons by form kind.
class TfrRussianIncome : public TSubPagedFrame {
    Q_OBJECT
public:
    // Sub-page indexes, also those the whole-document check's findings take.
    enum SubPage { Thirteen = 0, Dividends = 1, ThirtyFive = 2, ThirteenNr = 3 };

    TfrRussianIncome(TPageHost& host, QWidget* parent);

    void ShowFinding(int pageCode, int position) override;
    void PageShown() override;

    // Puts a sub-page on screen without storing or checking the one there, and
    // focuses the position on it.
    void showSubPage(int index, int position);

    QToolButton* FlashButton1;
    QToolButton* FlashButton2;
    QToolButton* FlashButton3;
    QToolButton* FlashButton6;

protected:
    TThinkingFrame* createSubPage(int index) override;
    void subPageEntered() override;
};
