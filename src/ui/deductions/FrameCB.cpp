/*
 * A deduction page section holding two amounts: the losses of earlier years on securities and on
 * derivatives. The constructor builds a captioned grid inside a box titled with the securities
 * section caption and fills both fields from the declaration's securitiesDeduction. StoreToModel
 * writes the two fields back into the same record.
 */
#include "FrameCB.h"

#include "checks/FieldPlaces.h"
#include "model/DeclClasses.h"
#include "ui/widgets/WidgetKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TfrCB::TfrCB(TPageHost& host, QWidget* parent) : TUncheckedFrame(host, parent) {
    auto* gb = new QGroupBox(SectionCaption(FieldArea::Securities), this);
    meCB = WidgetKit::money(gb, "meCB");
    meFinInstr = WidgetKit::money(gb, "meFinInstr");
    auto* g = new QGridLayout(gb);
    g->addWidget(WidgetKit::spokenCaption(
                     gb, QStringLiteral("Убыток по операциям с &ценными бумагами"), meCB),
                 0, 0);
    g->addWidget(meCB, 0, 1);
    g->addWidget(WidgetKit::spokenCaption(gb,
                                          QStringLiteral("Убыток по операциям с &финансовыми "
                                                         "инструментами срочных сделок"),
                                          meFinInstr),
                 1, 0);
    g->addWidget(meFinInstr, 1, 1);
    WidgetKit::column(this, {gb});

    // The fields are filled while the TPageBuilding object lives, after every widget exists.
    TPageBuilding building(host);
    const mTCBDeduct& s = declaration().securitiesDeduction;
    meCB->loadMoney(s.prevSecuritiesLoss);
    meFinInstr->loadMoney(s.prevDerivativesLoss);
}

void TfrCB::StoreToModel() {
    mTCBDeduct& s = declaration().securitiesDeduction;
    s.prevSecuritiesLoss = meCB->money();
    s.prevDerivativesLoss = meFinInstr->money();
}
