#pragma once

#include "ui/SubPagedFrame.h"

class QToolButton;

// "Вычеты": one deduction sub-page at a time under a bar of four buttons.
class TfrFrameDeductData : public TSubPagedFrame {
    Q_OBJECT
public:
    // The sub-pages in the order of their buttons.
    enum SubPage { Standard = 0, Property = 1, Social = 2, Securities = 3 };

    TfrFrameDeductData(TPageHost& host, QWidget* parent);

    void ShowFinding(int pageCode, int position) override;

    SubPage currentIndex() const { return SubPage(TSubPagedFrame::currentIndex()); }
    QToolButton* button(SubPage page) const;
    // Puts a sub-page on show without storing or checking the one there.
    void showSubPage(SubPage page) { switchTo(page); }

    QToolButton* fbStandartDeduct;
    QToolButton* fbConstructionDeduct;
    QToolButton* fbPensDeduct;
    QToolButton* fbCB;

protected:
    TThinkingFrame* createSubPage(int index) override;
};
