/*
 * A two-button frame for the declarant's data: one button for the name and identity document, one
 * for the address. Sub-pages are made through createSubPage, where index 0 is the name page and
 * any other index is the address page. ShowFinding picks the sub-page from a check's page code and
 * then passes the position on to FocusField.
 */
#include "FramePersonData.h"

#include "FramePersonAddress.h"
#include "FramePersonName.h"
#include "checks/CheckAsk.h"
#include "model/DeclClasses.h"
#include "ui/shell/PageButton.h"

TfrPersonData::TfrPersonData(TPageHost& host, QWidget* parent) : TSubPagedFrame(host, parent) {
    fbPersonNaim = makeBarButton<TSubPageButton>(
        "fbPersonNaim", QStringLiteral("ФИО и докум&ент"),
        QStringLiteral("Сведения о ФИО и документе, удостоверяющем личность"), 150);
    fbPersonAddress =
        makeBarButton<TSubPageButton>("fbPersonAddress", QStringLiteral("Место &жительства"),
                                      QStringLiteral("Сведения о месте жительства"), 150);
    // The address button is hidden for the 4-NDFL form, and the frame opens on the name sub-page.
    fbPersonAddress->setVisible(declaration().Form() != FormKind::Ndfl4);
    buildBar({fbPersonNaim, fbPersonAddress});
    showSubPage(0);
}

TThinkingFrame* TfrPersonData::createSubPage(int index) {
    if (index == 0)
        return new TfrPersonNaim(host(), subPageArea());
    return new TfrPersonAddress(host(), subPageArea());
}

void TfrPersonData::ShowFinding(int pageCode, int position) {
    // The address page code leads to sub-page 1; every other page code leads to the name sub-page.
    showSubPage(pageCode == ::CheckPage::kDeclarantAddress ? 1 : 0);
    FocusField(position);
}
