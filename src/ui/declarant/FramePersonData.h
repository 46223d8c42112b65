#pragma once

#include "ui/SubPagedFrame.h"

class QToolButton;

// "Сведения о декларанте": the name and document sub-page and the address
// sub-page, one at a time.
class TfrPersonData : public TSubPagedFrame {
    Q_OBJECT
public:
    TfrPersonData(TPageHost& host, QWidget* parent);

    void ShowFinding(int pageCode, int position) override;

    // 0 the name sub-page, 1 the address sub-page; shown without storing or
    // checking the one there.
    void showSubPage(int index) { switchTo(index); }

    QToolButton* fbPersonNaim;
    QToolButton* fbPersonAddress;

protected:
    TThinkingFrame* createSubPage(int index) override;
};
