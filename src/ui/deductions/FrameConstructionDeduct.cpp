/*
 * The property deduction page of the declaration: a checkbox that grants the deduction and two
 * panes. One pane holds the object (kind, acquisition way, ownership, address, dates, first year,
 * share), the other the expense and interest amounts. The constructor builds both panes, whose
 * widgets go into fields_, and then loadFromModel fills them from propertyDeduction with loading_
 * set. Choices of the way, the pensioner box and the lists call contentChanged and then a rule:
 * applyAcquisition trims or restores the object kinds, applyRules enables fields, and
 * applyPensioner caps the dates and the first year. StoreToModel writes the fields back, and
 * FocusField turns to the pane holding a field the page check names.
 */
#include "FrameConstructionDeduct.h"

#include "model/DeclClasses.h"
#include "storage/DateTime.h"
#include "ui/PageCheck.h"
#include "ui/pickers/CodeTablePickers.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/WidgetKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// The list order follows the stored objectKind minus one, so kind 1 is index 0.
const QStringList kObjectKinds = {QStringLiteral("Жилой дом"),
                                  QStringLiteral("Квартира"),
                                  QStringLiteral("Комната"),
                                  QStringLiteral("Доля в доме, квартире, комнате"),
                                  QStringLiteral("Земельный участок под строительство"),
                                  QStringLiteral("Земельный участок с приобретенным домом"),
                                  QStringLiteral("Дом с земельным участком"),
                                  QStringLiteral("Доля в земле")};
// An investment contract buys only a dwelling: the first four kinds.
constexpr int kDwellingKinds = 4;
constexpr int kFirstYear = 1992;

const QString kPurchaseHint =
    QStringLiteral("указывается при приобретении по договору купли-продажи");

// Each list starts with no selection. loadFromModel sets the stored value minus one, so a stored 0
// keeps the list empty.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

TDateEdit* date(QWidget* parent, const char* name, const QString& hint) {
    auto* d = new TDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setToolTip(hint);
    return d;
}

int yearOf(double dateTime) {
    return TDateTime::toDate(dateTime).year();
}

// A share part: 1 when empty or "0".
int sharePart(const TMaskedEdit* e) {
    const int v = WidgetKit::intOf(e);
    return v == 0 ? 1 : v;
}

// True when p differs from a freshly built record in nothing but granted, compared through their
// JSON text.
bool isDefault(const mTConstructionDeduct& p) {
    mTConstructionDeduct fresh;
    fresh.granted = p.granted;
    return fresh.ToJson() == p.ToJson();
}

} // namespace

// The range runs from kFirstYear to kTaxYear, and applyPensioner can lower the top later.
TYearSpin::TYearSpin(QWidget* parent) : QSpinBox(parent) {
    setRange(kFirstYear, kTaxYear);
    setValue(kTaxYear);
}

// Any typed text other than the current value's own text is refused, so the year cannot be typed
// over; it moves only by stepping inside the range.
QValidator::State TYearSpin::validate(QString& input, int&) const {
    return input == textFromValue(value()) ? QValidator::Acceptable : QValidator::Invalid;
}

// The page check handed to TSectionPage runs CheckPropertyDeduction on the whole declaration.
TfrConstructionDeduct::TfrConstructionDeduct(TPageHost& host, QWidget* parent)
    : TSectionPage(host, parent, FieldArea::Property, [](const mTDeclaration& d) {
          return CheckPropertyDeduction(d, CheckFor::Page);
      }) {
    chbGrantingDeduct =
        new QCheckBox(QStringLiteral("Предоставить имущественный налоговый вычет"), this);
    chbGrantingDeduct->setObjectName(QStringLiteral("chbGrantingDeduct"));
    // Pane 0 holds the object and pane 1 the amounts, the order that showPane and FocusField rely
    // on.
    panes_ = new QStackedWidget(this);
    // buildObjectPane must run first, because it assigns fields_ and buildAmountsPane then appends
    // to it.
    panes_->addWidget(buildObjectPane());
    panes_->addWidget(buildAmountsPane());
    WidgetKit::column(this, {chbGrantingDeduct, panes_});

    // The grant box is not in fields_, so it stays enabled and can switch the rest back on.
    connect(chbGrantingDeduct, &QCheckBox::clicked, this, [this] {
        contentChanged();
        applyRules();
    });
    // Loading comes last, once every widget and connection exists.
    TPageBuilding building(host);
    loadFromModel();
}

QWidget* TfrConstructionDeduct::buildObjectPane() {
    auto* pane = new QGroupBox(QStringLiteral("Сведения об объекте"), this);
    chbPensioner = new QCheckBox(QStringLiteral("Являюсь пенсионером"), pane);
    chbPensioner->setObjectName(QStringLiteral("chbPensioner"));
    cbObjectNaim = combo(pane, "cbObjectNaim", kObjectKinds);
    auto* gbWay = WidgetKit::group(QStringLiteral("Способ приобретения"), pane);
    rbInvest = new QRadioButton(QStringLiteral("инвестирование"), gbWay);
    rbInvest->setObjectName(QStringLiteral("rbInvest"));
    rbBay = new QRadioButton(QStringLiteral("договор купли-продажи"), gbWay);
    rbBay->setObjectName(QStringLiteral("rbBay"));
    rbBay->setToolTip(QStringLiteral("а также самостоятельное строительство"));
    rbBay->setChecked(true);
    auto* way = new QHBoxLayout(gbWay);
    way->addWidget(rbInvest);
    way->addWidget(rbBay);
    way->addStretch();
    cbVidSob =
        combo(pane, "cbVidSob",
              {QStringLiteral("Собственность"), QStringLiteral("Собственность общая долевая"),
               QStringLiteral("Собственность общая совместная")});
    cbPrizNal = combo(
        pane, "cbPrizNal",
        {QStringLiteral("Собственник объекта"), QStringLiteral("Супруг(а) собственника объекта")});
    mePostIndex = WidgetKit::edit(pane, "mePostIndex", edtDigital, 6);
    mePostIndex->setFixedWidth(80);
    pnlRegion = WidgetKit::valuePanel(pane, "pnlRegion", QStringLiteral("Код субъекта РФ"));
    // The region panel shows 0 until a region is loaded or picked.
    pnlRegion->setText(QStringLiteral("0"));
    pnlRegion->setMinimumWidth(40);
    bnRegion = WidgetKit::pickerButton(pane, "bnRegion", QString());
    bnRegion->setAccessibleName(QStringLiteral("Выбрать код субъекта РФ"));
    meDistrict = WidgetKit::edit(pane, "meDistrict", edtNone, 40);
    meCity = WidgetKit::edit(pane, "meCity", edtNone, 40);
    meArea = WidgetKit::edit(pane, "meArea", edtNone, 40);
    meStreet = WidgetKit::edit(pane, "meStreet", edtNone, 40);
    meHouse = WidgetKit::edit(pane, "meHouse", edtNone, 7);
    meBuilding = WidgetKit::edit(pane, "meBuilding", edtNone, 7);
    meFlat = WidgetKit::edit(pane, "meFlat", edtNone, 7);
    for (TMaskedEdit* e : {meHouse, meBuilding, meFlat})
        e->setFixedWidth(70);
    dtpRegRightDate = date(pane, "dtpRegRightDate", kPurchaseHint);
    dtpRegZemDate = date(pane, "dtpRegZemDate", kPurchaseHint);
    dtpBayDate = date(pane, "dtpBayDate",
                      QStringLiteral("указывается при приобретении по договору инвестирования"));
    dtpAppDate = date(pane, "dtpAppDate", QString());
    meBeginningUsePrivilegeDate = new TYearSpin(pane);
    meBeginningUsePrivilegeDate->setObjectName(QStringLiteral("meBeginningUsePrivilegeDate"));
    meDol1 = WidgetKit::edit(pane, "meDol1", edtDigital, 6);
    meDol2 = WidgetKit::edit(pane, "meDol2", edtDigital, 6);
    // Both share parts start at 1, a whole share.
    meDol1->loadText(QStringLiteral("1"));
    meDol2->loadText(QStringLiteral("1"));
    meDol2->setAccessibleName(QStringLiteral("Доля, знаменатель"));
    for (TMaskedEdit* e : {meDol1, meDol2})
        e->setFixedWidth(70);
    // mePart holds a fraction with four decimals; it is hidden but is still loaded and stored.
    mePart = WidgetKit::edit(pane, "mePart", edtCurrency, 1, 4);
    mePart->hide();
    // As soon as it changes, a value above one rouble, for example 1.5, is cut back to 1.
    connect(mePart, &TMaskedEdit::changed, this, [this] {
        if (mePart->money() > Money::fromRoubles(1))
            mePart->setText(QStringLiteral("1"));
    });
    bnNext = WidgetKit::button(pane, "bnNext", QStringLiteral("Перейти к вводу &сумм"));

    auto* g = new QGridLayout(pane);
    int row = 0;
    // When rest is given, it is placed instead of the field, so a short field does not stretch
    // across the column; the caption still names the field.
    auto add = [&](const QString& caption, QWidget* field, QLayout* rest = nullptr) {
        // The longest captions wrap, so the fields stay in a narrow window.
        QLabel* label = WidgetKit::spokenCaption(pane, caption, field);
        label->setWordWrap(true);
        g->addWidget(label, row, 0);
        if (rest)
            g->addLayout(rest, row, 1);
        else
            g->addWidget(field, row, 1);
        ++row;
    };
    auto line = [](std::initializer_list<QWidget*> ws) {
        auto* l = new QHBoxLayout;
        for (QWidget* w : ws)
            l->addWidget(w);
        l->addStretch();
        return l;
    };
    g->addWidget(chbPensioner, row++, 0, 1, 2);
    add(QStringLiteral("&Наименование объекта"), cbObjectNaim);
    g->addWidget(gbWay, row++, 0, 1, 2);
    add(QStringLiteral("&Вид собственности"), cbVidSob);
    add(QStringLiteral("П&ризнак налогоплательщика"), cbPrizNal);
    add(QStringLiteral("Почтовый &индекс"), mePostIndex, line({mePostIndex}));
    // The region caption has no buddy, because the panel only shows a value that changes through
    // bnRegion.
    auto* regionCaption = new QLabel(QStringLiteral("Код субъекта РФ"), pane);
    g->addWidget(regionCaption, row, 0);
    g->addLayout(line({pnlRegion, bnRegion}), row++, 1);
    add(QStringLiteral("Ра&йон"), meDistrict);
    add(QStringLiteral("&Город"), meCity);
    add(QStringLiteral("Населенный п&ункт"), meArea);
    add(QStringLiteral("&Улица"), meStreet);
    auto* houseCaption = WidgetKit::spokenCaption(pane, QStringLiteral("&Дом"), meHouse);
    auto* buildingCaption = WidgetKit::spokenCaption(pane, QStringLiteral("&Корпус"), meBuilding);
    auto* flatCaption = WidgetKit::spokenCaption(pane, QStringLiteral("Кв&артира"), meFlat);
    g->addWidget(houseCaption, row, 0);
    g->addLayout(line({meHouse, buildingCaption, meBuilding, flatCaption, meFlat}), row++, 1);
    add(QStringLiteral("Дата &регистрации права собственности на жилой дом, квартиру, комнату"),
        dtpRegRightDate, line({dtpRegRightDate}));
    add(QStringLiteral("на &земельный участок"), dtpRegZemDate, line({dtpRegZemDate}));
    add(QStringLiteral("Дата &акта о передаче квартиры, комнаты или доли в них"), dtpBayDate,
        line({dtpBayDate}));
    add(QStringLiteral("Дата заявления о распределении имущественного &вычета"), dtpAppDate,
        line({dtpAppDate}));
    add(QStringLiteral("Год начала использования в&ычета"), meBeginningUsePrivilegeDate,
        line({meBeginningUsePrivilegeDate}));
    auto* slash = new QLabel(QStringLiteral("/"), pane);
    add(QStringLiteral("Д&оля"), meDol1, line({meDol1, slash, meDol2}));
    g->addWidget(bnNext, row++, 1, Qt::AlignRight);

    // fields_ lists what the grant box switches on and off; mePart and the grant box itself are
    // not in it.
    fields_ = {chbPensioner, cbObjectNaim,    rbInvest,
               rbBay,        cbVidSob,        cbPrizNal,
               mePostIndex,  pnlRegion,       bnRegion,
               meDistrict,   meCity,          meArea,
               meStreet,     meHouse,         meBuilding,
               meFlat,       dtpRegRightDate, dtpRegZemDate,
               dtpBayDate,   dtpAppDate,      meBeginningUsePrivilegeDate,
               meDol1,       meDol2,          bnNext,
               regionCaption};

    auto* way2 = new QButtonGroup(this);
    way2->addButton(rbInvest);
    way2->addButton(rbBay);
    // A choice is a change of the document, then its rule runs.
    auto changedThen = [this](void (TfrConstructionDeduct::*rule)()) {
        return [this, rule] {
            contentChanged();
            (this->*rule)();
        };
    };
    // clicked and activated fire only on user action, not on the setChecked and setCurrentIndex
    // calls made while loading, so loading does not mark the document changed.
    for (QRadioButton* r : {rbInvest, rbBay})
        connect(r, &QRadioButton::clicked, this,
                changedThen(&TfrConstructionDeduct::applyAcquisition));
    connect(chbPensioner, &QCheckBox::clicked, this,
            changedThen(&TfrConstructionDeduct::applyPensioner));
    for (QComboBox* c : {cbObjectNaim, cbVidSob, cbPrizNal})
        connect(c, &QComboBox::activated, this, changedThen(&TfrConstructionDeduct::applyRules));
    // valueChanged also fires on setValue during loading, which is why loading_ is tested here.
    connect(meBeginningUsePrivilegeDate, &QSpinBox::valueChanged, this, [this] {
        if (!loading_)
            contentChanged();
    });
    // pickRegion marks the document changed itself, and only when the region actually differs.
    connect(bnRegion, &QPushButton::clicked, this, &TfrConstructionDeduct::pickRegion);
    // bnNext and bnPrev only switch panes and store nothing.
    connect(bnNext, &QPushButton::clicked, this, [this] { showPane(1); });
    return pane;
}

QWidget* TfrConstructionDeduct::buildAmountsPane() {
    auto* pane = new QGroupBox(QStringLiteral("Расчет имущественного вычета"), this);
    auto* gbCost =
        WidgetKit::group(QStringLiteral("Расходы по покупке (строительству) жилья"), pane);
    auto* gbCredit = WidgetKit::group(QStringLiteral("Расходы по погашению кредитов"), pane);
    const QString agentHint = QStringLiteral("т.е. у работодателя");
    // group builds the five amount rows of one box and writes each new edit through out. keys
    // gives, for each row, the letter that gets the Alt mark.
    auto group = [&](QGroupBox* box, const char* names[5], const QString& first,
                     std::array<TMaskedEdit**, 5> out, const char16_t* keys) {
        const QString captions[5] = {first, QStringLiteral("Сумма, перешедшая с предыдущего года"),
                                     QStringLiteral("Вычет по предыдущим годам по декларации "),
                                     QStringLiteral("Вычет по пред. годам у налогового агента "),
                                     QStringLiteral("Вычет у налогового агента в отчетном году ")};
        auto* g = new QGridLayout(box);
        for (int i = 0; i < 5; ++i) {
            TMaskedEdit* e = WidgetKit::money(box, names[i], 8);
            if (i >= 3)
                e->setToolTip(agentHint);
            *out[std::size_t(i)] = e;
            // Each caption's own Alt key, set in front of the letter given for it.
            QString text = captions[i];
            // With the cost box's keys, row 0 gets & before С, giving &Стоимость объекта (доли),
            // and row 1 gets it before the first ш. A letter that is not found leaves the caption
            // without a key.
            const int at = int(text.indexOf(QChar(keys[i])));
            if (at >= 0)
                text.insert(at, QLatin1Char('&'));
            g->addWidget(WidgetKit::spokenCaption(box, text, e), i, 0);
            // The two groups share these captions.
            if (i > 0)
                WidgetKit::nameInGroup(e, captions[i], box->title());
            g->addWidget(e, i, 1);
            // Every amount edit joins fields_, so the grant box controls it.
            fields_.push_back(e);
        }
    };
    const char* costNames[5] = {"meObsch", "meTransferringChargeSum", "mePostYears",
                                "mePostYearsNA", "meVychNA"};
    const char* creditNames[5] = {"meobschip", "meTransferringCreditSum", "mePostYearsIp",
                                  "mePostYearsIpNA", "meVychIpNA"};
    group(gbCost, costNames, QStringLiteral("Стоимость объекта (доли)"),
          {&meObsch, &meTransferringChargeSum, &mePostYears, &mePostYearsNA, &meVychNA}, u"Сшдго");
    group(gbCredit, creditNames, QStringLiteral("Проценты по кредитам за все годы"),
          {&meobschip, &meTransferringCreditSum, &mePostYearsIp, &mePostYearsIpNA, &meVychIpNA},
          u"Пекат");
    bnPrev = WidgetKit::button(pane, "bnPrev", QStringLiteral("Вернуться к сведениям об &объекте"));
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(gbCost);
    layout->addWidget(gbCredit);
    layout->addWidget(bnPrev, 0, Qt::AlignRight);
    fields_.push_back(bnPrev);
    connect(bnPrev, &QPushButton::clicked, this, [this] { showPane(0); });
    return pane;
}

int TfrConstructionDeduct::currentPane() const {
    return panes_->currentIndex();
}

void TfrConstructionDeduct::showPane(int pane) {
    panes_->setCurrentIndex(pane);
}

void TfrConstructionDeduct::loadFromModel() {
    // loading_ stays set for the whole load, so the year spin's change does not count as an edit.
    loading_ = true;
    const mTDeclaration& d = declaration();
    const mTConstructionDeduct& p = d.propertyDeduction;
    chbGrantingDeduct->setChecked(p.granted);
    // A record with values shows them even when not granted, so that ticking
    // the box again does not store the defaults over them.
    if (p.granted || !isDefault(p)) {
        // Stored codes start at 1 and list indexes at 0: objectKind 3 selects index 2, Комната,
        // and 0 selects nothing.
        cbObjectNaim->setCurrentIndex(p.objectKind - 1);
        cbVidSob->setCurrentIndex(p.ownershipKind - 1);
        cbPrizNal->setCurrentIndex(p.taxpayerSign - 1);
        chbPensioner->setChecked(d.isPensioner);
        // The pensioner caps are set before the dates and year are loaded, so the spin clamps the
        // loaded year to the new maximum.
        applyPensioner();
        mePostIndex->loadText(p.objectPostIndex);
        pnlRegion->setText(p.objectRegionCode.isEmpty() ? QStringLiteral("0") : p.objectRegionCode);
        regionName_ = p.objectRegionName;
        meDistrict->loadText(p.objectDistrict);
        meCity->loadText(p.objectCity);
        meArea->loadText(p.objectLocality);
        meStreet->loadText(p.objectStreet);
        meHouse->loadText(p.objectHouse);
        meBuilding->loadText(p.objectBuilding);
        meFlat->loadText(p.objectFlat);
        dtpRegRightDate->loadValue(p.rightRegDate);
        dtpRegZemDate->loadValue(p.landRegDate);
        dtpBayDate->loadValue(p.actDate);
        dtpAppDate->loadValue(p.applicationDate);
        // QSpinBox clamps a year outside its range, so a stored 1980 shows 1992.
        meBeginningUsePrivilegeDate->setValue(yearOf(p.firstUseYear));
        mePart->loadMoney(p.partValue);
        meDol1->loadText(QString::number(p.shareNumerator));
        meDol2->loadText(QString::number(p.shareDenominator));
        // The ten amount fields are paired with their record values, the cost box first and then
        // the credit box.
        const std::array<std::pair<TMaskedEdit*, Money>, 10> amounts = {{
            {meObsch, p.objectCost},
            {meTransferringChargeSum, p.carriedExpenses},
            {mePostYears, p.prevDeclExpenses},
            {mePostYearsNA, p.prevAgentExpenses},
            {meVychNA, p.agentExpenses},
            {meobschip, p.interestPaid},
            {meTransferringCreditSum, p.carriedInterest},
            {mePostYearsIp, p.prevDeclInterest},
            {mePostYearsIpNA, p.prevAgentInterest},
            {meVychIpNA, p.agentInterest},
        }};
        for (const auto& [field, value] : amounts)
            field->loadMoney(value);
        (p.byInvestment ? rbInvest : rbBay)->setChecked(true);
    } else {
        // The pensioner box keeps its unchecked start here, so the non-pensioner caps apply; every
        // other widget keeps the value it was built with, except the dates.
        applyPensioner();
        // Untouched dates give back the record's own.
        dtpRegRightDate->loadValue(p.rightRegDate);
        dtpRegZemDate->loadValue(p.landRegDate);
        dtpBayDate->loadValue(p.actDate);
        dtpAppDate->loadValue(p.applicationDate);
    }
    // This runs in both branches: it trims the kind list for an investment and then applies the
    // enable rules.
    applyAcquisition();
    loading_ = false;
}

void TfrConstructionDeduct::applyAcquisition() {
    // The index is read before any item is removed, because removing the current item moves the
    // selection.
    const int kind = cbObjectNaim->currentIndex();
    // An investment keeps only the first kDwellingKinds kinds. A land kind chosen before, such as
    // index 5, is cleared to no selection.
    if (rbInvest->isChecked()) {
        while (cbObjectNaim->count() > kDwellingKinds)
            cbObjectNaim->removeItem(cbObjectNaim->count() - 1);
        if (kind >= kDwellingKinds)
            cbObjectNaim->setCurrentIndex(-1);
    } else if (cbObjectNaim->count() < kObjectKinds.size()) {
        for (qsizetype i = cbObjectNaim->count(); i < kObjectKinds.size(); ++i)
            cbObjectNaim->addItem(kObjectKinds.at(i));
        cbObjectNaim->setCurrentIndex(kind);
    }
    applyRules();
}

void TfrConstructionDeduct::applyRules() {
    // All listed fields follow the grant box first, and the date rules below override that, so
    // this order matters.
    const bool on = chbGrantingDeduct->isChecked();
    for (QWidget* w : fields_)
        w->setEnabled(on);
    const bool invest = rbInvest->isChecked();
    dtpRegRightDate->setEnabled(on && !invest);
    dtpBayDate->setEnabled(on && invest);
    // The land date is open only for a purchase of a kind from index 4 on.
    dtpRegZemDate->setEnabled(on && !invest && cbObjectNaim->currentIndex() >= kDwellingKinds);
    const int ownership = cbVidSob->currentIndex();
    // The application date is open for shared joint ownership (index 2), or for plain ownership
    // (index 0) when the taxpayer sign is the owner's spouse (index 1).
    dtpAppDate->setEnabled(on &&
                           (ownership == 2 || (ownership == 0 && cbPrizNal->currentIndex() == 1)));
}

void TfrConstructionDeduct::applyPensioner() {
    const bool pensioner = chbPensioner->isChecked();
    // For a pensioner the registration and act dates end on 31 December 2014 and the application
    // date on 31 December 2015. Otherwise each of them ends on 31 December of kTaxYear.
    const QDate last(pensioner ? 2014 : kTaxYear, 12, 31);
    for (TDateEdit* d : {dtpRegRightDate, dtpBayDate, dtpRegZemDate})
        d->setMaximumDate(last);
    dtpAppDate->setMaximumDate(QDate(pensioner ? 2015 : kTaxYear, 12, 31));
    // The first year of use gets the same cap as the registration dates.
    meBeginningUsePrivilegeDate->setMaximum(pensioner ? 2014 : kTaxYear);
}

void TfrConstructionDeduct::pickRegion() {
    const QString shown = pnlRegion->text();
    // The codes are compared as numbers, so 7 and 07 count as the same region. A cancelled or
    // unchanged pick changes nothing.
    const auto chosen = PickRegion(this, shown.toInt());
    if (!chosen || chosen->code.toInt() == shown.toInt())
        return;
    regionName_ = chosen->name;
    // The code is shown padded to two digits, so a code of 7 shows as 07.
    pnlRegion->setText(QStringLiteral("%1").arg(chosen->code.toInt(), 2, 10, QLatin1Char('0')));
    contentChanged();
}

void TfrConstructionDeduct::StoreToModel() {
    mTDeclaration& d = declaration();
    mTConstructionDeduct& p = d.propertyDeduction;
    // When the deduction is not granted, only this flag and the amounts below are written. The
    // object fields keep the record's values, which loadFromModel then shows again.
    p.granted = chbGrantingDeduct->isChecked() ? 1 : 0;
    if (p.granted) {
        d.isPensioner = chbPensioner->isChecked() ? 1 : 0;
        // The lists store index plus one, so a list with nothing chosen stores 0.
        p.objectKind = cbObjectNaim->currentIndex() + 1;
        p.ownershipKind = cbVidSob->currentIndex() + 1;
        p.taxpayerSign = cbPrizNal->currentIndex() + 1;
        p.objectPostIndex = mePostIndex->text();
        p.objectRegionCode = pnlRegion->text();
        p.objectRegionName = regionName_;
        p.objectDistrict = meDistrict->text();
        p.objectCity = meCity->text();
        p.objectLocality = meArea->text();
        p.objectStreet = meStreet->text();
        p.objectHouse = meHouse->text();
        p.objectBuilding = meBuilding->text();
        p.objectFlat = meFlat->text();
        p.landRegDate = dtpRegZemDate->value();
        p.rightRegDate = dtpRegRightDate->value();
        p.actDate = dtpBayDate->value();
        p.applicationDate = dtpAppDate->value();
        p.byInvestment = rbInvest->isChecked() ? 1 : 0;
        // The year is kept as a date-time of 1 January of that year.
        p.firstUseYear = TDateTime::fromYmd(meBeginningUsePrivilegeDate->value(), 1, 1);
        const Money part = mePart->money();
        // A zero, or a value above one rouble, stores 1; a value of 0.25 is stored as it is.
        p.partValue = part.isZero() || part > Money::fromRoubles(1) ? Money::fromRoubles(1) : part;
        // Empty or zero parts count as 1, and the numerator never exceeds the denominator: 3 over
        // an empty denominator stores 1/1.
        p.shareDenominator = sharePart(meDol2);
        p.shareNumerator = std::min(sharePart(meDol1), p.shareDenominator);
        p.objectCost = meObsch->money();
        p.interestPaid = meobschip->money();
    }
    // These eight amounts are written whether or not the deduction is granted.
    p.carriedExpenses = meTransferringChargeSum->money();
    p.prevDeclExpenses = mePostYears->money();
    p.prevAgentExpenses = mePostYearsNA->money();
    p.agentExpenses = meVychNA->money();
    p.carriedInterest = meTransferringCreditSum->money();
    p.prevDeclInterest = mePostYearsIp->money();
    p.prevAgentInterest = mePostYearsIpNA->money();
    p.agentInterest = meVychIpNA->money();
}

// Asked on the record just stored, the pensioner mark with it.
void TfrConstructionDeduct::FocusField(int position) {
    // From 13 on, the fields only the check of the texts, amounts and dates names.
    QWidget* target = WidgetKit::fieldAt(position, {{1, cbObjectNaim},
                                                    {2, mePostIndex},
                                                    {4, dtpRegRightDate},
                                                    {5, meBeginningUsePrivilegeDate},
                                                    {6, meTransferringChargeSum},
                                                    {7, meTransferringCreditSum},
                                                    {8, mePostYears},
                                                    {9, mePostYearsIp},
                                                    {10, cbVidSob},
                                                    {11, cbPrizNal},
                                                    {12, bnRegion},
                                                    {13, meDistrict},
                                                    {14, meCity},
                                                    {15, meArea},
                                                    {16, meStreet},
                                                    {17, meHouse},
                                                    {18, meBuilding},
                                                    {19, meFlat},
                                                    {20, meObsch},
                                                    {21, mePostYearsNA},
                                                    {22, meVychNA},
                                                    {23, meobschip},
                                                    {24, mePostYearsIpNA},
                                                    {25, meVychIpNA},
                                                    {26, dtpRegZemDate},
                                                    {27, dtpBayDate},
                                                    {28, dtpAppDate},
                                                    {29, meDol1}});
    // A position that is not in the table changes neither the pane nor the focus.
    if (!target)
        return;
    // Positions 6 to 9 and 20 to 25 are amount fields on pane 1; the rest sit on pane 0. The right
    // pane must be shown before a field on it can take the focus.
    const bool amounts = (position >= 6 && position <= 9) || (position >= 20 && position <= 25);
    showPane(amounts ? 1 : 0);
    target->setFocus();
    // Position 12 names the region, so the picker opens on it at once.
    if (position == 12)
        pickRegion();
}
