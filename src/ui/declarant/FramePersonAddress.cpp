/*
 * The page for the declarant's address. Group boxes hold the address in Russia (a
 * residence-or-stay radio pair, postal index, region, district, city, locality, street, house,
 * building, flat and OKATO), the contact telephone and the address abroad. The fields are filled
 * from the declaration's person record when the page is built and written back in StoreToModel.
 * The region is chosen from a directory: its name is shown in a panel and its code is kept
 * separately in regionCode_. FocusField turns the positions of check findings into the field that
 * gets focus.
 */
#include "FramePersonAddress.h"

#include "model/DeclClasses.h"
#include "ui/PageCheck.h"
#include "ui/pickers/CodeTablePickers.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WidgetKit::edit;

TfrPersonAddress::TfrPersonAddress(TPageHost& host, QWidget* parent)
    : TSectionPage(host, parent, FieldArea::DeclarantAddress, [](const mTDeclaration& d) {
          return CheckDeclarantAddress(d, CheckFor::Page);
      }) {
    buildLayout();
    // The TPageBuilding object lives for the rest of the constructor, so it is alive while
    // loadFromModel fills the fields.
    TPageBuilding building(host);
    loadFromModel();
}

void TfrPersonAddress::buildLayout() {
    auto* gbAddress = new QGroupBox(QStringLiteral("Адрес в Российской Федерации"), this);
    rbReg = new QRadioButton(QStringLiteral("ж&ительства"), gbAddress);
    rbReg->setObjectName(QStringLiteral("rbReg"));
    rbPreb = new QRadioButton(QStringLiteral("&пребывания"), gbAddress);
    rbPreb->setObjectName(QStringLiteral("rbPreb"));
    mePostIndex = edit(gbAddress, "mePostIndex", edtDigital, 6);
    mePostIndex->setFixedWidth(80);
    pnlRegion = WidgetKit::valuePanel(gbAddress, "pnlRegion", QStringLiteral("Выбранный регион"));
    pnlRegion->setMinimumHeight(24);
    bnRegion = WidgetKit::pickerButton(gbAddress, "bnRegion",
                                       QStringLiteral("Выбрать регион из справочника"));
    // The region is shown in a panel; its caption leads to the button that picks it.
    bnRegion->setAccessibleName(QStringLiteral("Регион"));
    meDistrict = edit(gbAddress, "meDistrict", edtNone, 40);
    meCity = edit(gbAddress, "meCity", edtNone, 40);
    meArea = edit(gbAddress, "meArea", edtNone, 40);
    meStreet = edit(gbAddress, "meStreet", edtNone, 40);
    meHouse = edit(gbAddress, "meHouse", edtNone, 7);
    meBuilding = edit(gbAddress, "meBuilding", edtNone, 7);
    meFlat = edit(gbAddress, "meFlat", edtNone, 7);
    meOKATO = edit(gbAddress, "meOKATO", edtDigital, 11);
    for (TMaskedEdit* e : {meHouse, meBuilding, meFlat})
        e->setFixedWidth(80);
    meOKATO->setFixedWidth(120);

    auto* g = new QGridLayout(gbAddress);
    auto* kind = new QHBoxLayout;
    kind->addWidget(rbReg);
    kind->addWidget(rbPreb);
    kind->addStretch();
    g->addLayout(kind, 0, 0, 1, 3);
    int row = 1;
    // Adds one caption row and moves to the next row. With a button, the caption's buddy is the
    // button, so the mnemonic focuses something that can take focus rather than the value panel.
    // Without a button, the field is aligned left so it keeps its fixed width.
    auto add = [&](const QString& caption, QWidget* field, QWidget* button = nullptr) {
        auto* label = new QLabel(caption, gbAddress);
        label->setBuddy(button ? button : field);
        g->addWidget(label, row, 0);
        g->addWidget(field, row, 1, button ? Qt::Alignment() : Qt::AlignLeft);
        if (button)
            g->addWidget(button, row, 2);
        ++row;
    };
    add(QStringLiteral("Почтовый и&ндекс"), mePostIndex);
    add(QStringLiteral("&Регион"), pnlRegion, bnRegion);
    add(QStringLiteral("Р&айон"), meDistrict, nullptr);
    add(QStringLiteral("&Город"), meCity, nullptr);
    add(QStringLiteral("Населенный пун&кт"), meArea, nullptr);
    add(QStringLiteral("&Улица"), meStreet, nullptr);
    add(QStringLiteral("&Дом"), meHouse);
    add(QStringLiteral("Корпу&с"), meBuilding);
    add(QStringLiteral("Квар&тира"), meFlat);
    add(QStringLiteral("&ОКАТО"), meOKATO);
    // These four fields came through add without a button, which aligned them left; clearing the
    // alignment lets them fill the whole width of their column.
    for (TMaskedEdit* e : {meDistrict, meCity, meArea, meStreet})
        g->setAlignment(e, Qt::Alignment());

    gbPhone = new QGroupBox(QStringLiteral("Контактный телефон"), this);
    meHomePhone = edit(gbPhone, "meHomePhone", edtDigital, 20);
    meHomePhone->setAccessibleName(QStringLiteral("Контактный телефон"));
    auto* phone = new QHBoxLayout(gbPhone);
    phone->addWidget(meHomePhone);
    phone->addStretch();

    auto* gbAbroad = new QGroupBox(QStringLiteral("Адрес за пределами РФ"), this);
    meAdr = edit(gbAbroad, "meAdr", edtNone, 140);
    meAdr->setAccessibleName(QStringLiteral("Адрес за пределами РФ"));
    auto* abroad = new QHBoxLayout(gbAbroad);
    abroad->addWidget(meAdr);

    WidgetKit::column(this, {gbAddress, gbPhone, gbAbroad});

    connect(bnRegion, &QPushButton::clicked, this, &TfrPersonAddress::pickRegion);
    noticeClicks({rbReg, rbPreb});
}

void TfrPersonAddress::loadFromModel() {
    const mTDeclaration& d = declaration();
    const mTPersonInformation& p = d.person;
    (p.addressKind == 1 ? rbPreb : rbReg)->setChecked(true);
    mePostIndex->loadText(p.postIndex);
    regionCode_ = p.regionCode;
    pnlRegion->setText(p.regionName);
    meDistrict->loadText(p.district);
    meCity->loadText(p.city);
    meArea->loadText(p.locality);
    meStreet->loadText(p.street);
    meHouse->loadText(p.house);
    meBuilding->loadText(p.building);
    meFlat->loadText(p.flat);
    meOKATO->loadText(p.okato);
    meHomePhone->loadText(p.homePhone);
    meAdr->loadText(p.foreignAddress);
    // For the 4-NDFL form the phone group is hidden, but its text is still loaded and stored.
    gbPhone->setVisible(d.Form() != FormKind::Ndfl4);
}

void TfrPersonAddress::pickRegion() {
    const auto chosen = PickRegion(this, regionCode_);
    // Picking the region already shown, compared by name, changes nothing and does not mark the
    // page changed.
    if (!chosen || chosen->name == pnlRegion->text())
        return;
    // The code text goes through toInt, so a non-numeric code is stored as 0.
    regionCode_ = chosen->code.toInt();
    pnlRegion->setText(chosen->name);
    contentChanged();
}

void TfrPersonAddress::StoreToModel() {
    mTPersonInformation& p = declaration().person;
    p.postIndex = mePostIndex->text();
    // The region code is narrowed to qint16 when it is stored.
    p.regionCode = qint16(regionCode_);
    p.regionName = pnlRegion->text();
    p.district = meDistrict->text();
    p.city = meCity->text();
    p.locality = meArea->text();
    p.street = meStreet->text();
    p.house = meHouse->text();
    p.building = meBuilding->text();
    p.flat = meFlat->text();
    p.okato = meOKATO->text();
    p.homePhone = meHomePhone->text();
    p.addressKind = rbPreb->isChecked() ? 1 : 0;
    p.foreignAddress = meAdr->text();
}

// Position 2 is the region: the panel cannot take focus, so the picker button is focused and the
// picker is opened at once. Positions missing from the table below, such as 1 or 3, focus nothing.
void TfrPersonAddress::FocusField(int position) {
    if (position == 2) {
        bnRegion->setFocus();
        pickRegion();
        return;
    }
    // From 6 on, the fields only the check of the texts and codes names.
    if (QWidget* field = WidgetKit::fieldAt(position, {{4, meOKATO},
                                                       {5, meArea},
                                                       {6, mePostIndex},
                                                       {7, meDistrict},
                                                       {8, meCity},
                                                       {9, meStreet},
                                                       {10, meHouse},
                                                       {11, meBuilding},
                                                       {12, meFlat},
                                                       {13, meHomePhone},
                                                       {14, meAdr}}))
        field->setFocus();
}
