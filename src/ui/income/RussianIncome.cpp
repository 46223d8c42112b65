/*
 * Builds the income page's button bar by the declaration's form kind and creates its sub-pages on
 * demand, one per SubPage index. Whole-document check findings are routed here to the sub-page and
 * field they name. On a 4-NDFL form no button shows and no sub-page is ever switched to.
 */
#include "RussianIncome.h"

#include "FrameThirteenPercent.h"
#include "FrameThirteenPercentNR.h"
#include "FrameThirtyFivePercent.h"
#include "FrameThirtyPercent.h"
#include "checks/CheckAsk.h"
#include "checks/FieldPlaces.h"
#include "model/DeclClasses.h"

#include <QToolButton>

TfrRussianIncome::TfrRussianIncome(TPageHost& host, QWidget* parent)
    : TSubPagedFrame(host, parent) {
    const FormKind kind = declaration().Form();
    const bool resident = kind == FormKind::Resident;
    auto make = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = makeBarButton<QToolButton>(name, text, hint, 110);
        b->setAccessibleName(hint);
        return b;
    };
    // Resident forms label the first two buttons 13% and 9%, the others 30% and 15%. The 35%
    // button shows only for residents, and the ВКС button only for non-residents.
    FlashButton1 =
        resident
            ? make("FlashButton1", QStringLiteral("1&3%"),
                   QStringLiteral("Доходы, облагаемые по ставке 13%, полученные от "
                                  "налоговых агентов или иных источников выплаты, в "
                                  "т.ч. от физических лиц"))
            : make("FlashButton1", QStringLiteral("&30%"), QStringLiteral("Доходы нерезидента"));
    FlashButton2 = make("FlashButton2", resident ? QStringLiteral("&9%") : QStringLiteral("1&5%"),
                        QStringLiteral("Доходы в виде дивидендов"));
    FlashButton3 = make("FlashButton3", QStringLiteral("3&5%"),
                        QStringLiteral("Доходы, облагаемые по ставке 35%"));
    FlashButton6 =
        make("FlashButton6", QStringLiteral("1&3% ВКС"), SectionCaption(FieldArea::ThirteenNr));
    FlashButton3->setVisible(resident);
    FlashButton6->setVisible(kind == FormKind::NonResident);
    buildBar({FlashButton1, FlashButton2, FlashButton3, FlashButton6});
    // Returning before switchTo leaves no current sub-page, which PageShown checks for.
    if (kind == FormKind::Ndfl4) {
        // A 4-NDFL declaration has no income by payer.
        for (QToolButton* b : {FlashButton1, FlashButton2, FlashButton3, FlashButton6})
            b->setVisible(false);
        return;
    }
    switchTo(Thirteen);
}

TThinkingFrame* TfrRussianIncome::createSubPage(int index) {
    TThinkingFrame* sub = nullptr;
    switch (index) {
    case Dividends:
        sub = new TfrThirtyPercent(host(), subPageArea());
        break;
    case ThirtyFive:
        sub = new TfrThirtyFivePercent(host(), subPageArea());
        break;
    case ThirteenNr:
        sub = new TTfrThirteenPercentNR(host(), subPageArea());
        break;
    // Any other index, Thirteen included, gets the 13% page.
    default:
        sub = new TfrThirteenPercent(host(), subPageArea());
        break;
    }
    sub->setObjectName(QStringLiteral("subPage"));
    return sub;
}

void TfrRussianIncome::subPageEntered() {
    currentSubPage()->PageShown();
}

void TfrRussianIncome::showSubPage(int index, int position) {
    // A 4-NDFL form has nothing to switch to, so findings there show no sub-page.
    if (declaration().Form() == FormKind::Ndfl4)
        return;
    switchTo(index);
    currentSubPage()->FocusField(position);
}

void TfrRussianIncome::PageShown() {
    if (currentSubPage())
        currentSubPage()->PageShown();
}

void TfrRussianIncome::ShowFinding(int pageCode, int position) {
    switch (pageCode) {
    case ::CheckPage::kDividends:
        showSubPage(Dividends, position);
        break;
    case ::CheckPage::kThirtyFive:
        showSubPage(ThirtyFive, position);
        break;
    case ::CheckPage::kThirteenNr:
        showSubPage(ThirteenNr, position);
        break;
    // Codes without a sub-page of their own go to the 13% page.
    default:
        showSubPage(Thirteen, position);
        break;
    }
}
