/*
 * Builds the deduction section's bar of four buttons and gives the base class a frame for each
 * sub-page index it asks for. It also sends each check finding to the sub-page that owns it. The
 * bar order, the SubPage values and the switch in createSubPage all use the same indices, and the
 * standard sub-page is shown first.
 */
#include "FrameDeductData.h"

#include "FrameCB.h"
#include "FrameConstructionDeduct.h"
#include "FramePensDeduct.h"
#include "FrameStandartDeduct.h"
#include "checks/CheckAsk.h"

#include <QToolButton>

TfrFrameDeductData::TfrFrameDeductData(TPageHost& host, QWidget* parent)
    : TSubPagedFrame(host, parent) {
    // Every bar button also takes its hint as its accessible name, so it is announced by its full
    // description rather than its short caption.
    auto make = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = makeBarButton<QToolButton>(name, text, hint, 130);
        b->setAccessibleName(hint);
        return b;
    };
    fbStandartDeduct = make("fbStandartDeduct", QStringLiteral("&Стандартные"),
                            QStringLiteral("Стандартные налоговые вычеты"));
    fbConstructionDeduct = make("fbConstructionDeduct", QStringLiteral("&Имущественный"),
                                QStringLiteral("Имущественный налоговый вычет на строительство"));
    fbPensDeduct = make("fbPensDeduct", QStringLiteral("С&оциальные"),
                        QStringLiteral("Социальные налоговые вычеты"));
    fbCB = make("fbCB", QStringLiteral("Убытки по &ценным бумагам"),
                QStringLiteral("Убытки прошлых налоговых периодов по операциям с ЦБ"));
    // The list order must stay that of the SubPage values, since button() and createSubPage look
    // pages up by these indices.
    buildBar({fbStandartDeduct, fbConstructionDeduct, fbPensDeduct, fbCB});
    showSubPage(Standard);
}

QToolButton* TfrFrameDeductData::button(SubPage page) const {
    return static_cast<QToolButton*>(subPageButton(page));
}

TThinkingFrame* TfrFrameDeductData::createSubPage(int index) {
    // Standard and any index matching no case both fall through to the standard frame after the
    // switch.
    switch (SubPage(index)) {
    case Property:
        return new TfrConstructionDeduct(host(), subPageArea());
    case Social:
        return new TfrFramePensDeduct(host(), subPageArea());
    case Securities:
        return new TfrCB(host(), subPageArea());
    case Standard:
        break;
    }
    return new TfrFrameStandartDeduct(host(), subPageArea());
}

// Each deduction's findings come under its own code, except the check's social
// finding: it comes under the standard code, the only one there at position 1,
// and is mended on its own sub-page.
void TfrFrameDeductData::ShowFinding(int pageCode, int position) {
    // Property and securities codes are tested before the position rule, so a position 1 finding
    // under either code stays on its own sub-page.
    if (pageCode == ::CheckPage::kProperty)
        showSubPage(Property);
    else if (pageCode == ::CheckPage::kSecurities)
        showSubPage(Securities);
    else if (pageCode == ::CheckPage::kSocial || position == 1)
        showSubPage(Social);
    else
        showSubPage(Standard);
    FocusField(position);
}
