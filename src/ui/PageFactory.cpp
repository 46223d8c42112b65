/*
 * Maps page ids to their button texts and to the classes that build them, and maps a check's page
 * codes to the page that shows their findings. kPageTexts is indexed by the enum's value, so its
 * rows must stay in TPageId order. CreatePage only constructs the page; the caller sets
 * pageBuilding around it.
 */
#include "PageFactory.h"

#include "business/FrameBusinessNew.h"
#include "checks/CheckAsk.h"
#include "currency/FrameCurrency.h"
#include "deductions/FrameDeductData.h"
#include "income/RussianIncome.h"
#include "ui/conditions/FrameInitialData.h"
#include "ui/declarant/FramePersonData.h"

namespace {

// Static UTF-16 literals, turned into a new QString on each call.
struct PageTexts {
    const char16_t* caption;
    const char16_t* hint;
};

// In the order of TPageId.
constexpr PageTexts kPageTexts[kPageCount] = {
    {u"Задание условий", u"Выбор режима ввода"},
    {u"Сведения о декларанте", u"Персональные данные налогоплательщика"},
    {u"Доходы, полученные в РФ",
     u"Доходы, полученные от налоговых агентов или иных источников, в т.ч. физлиц"},
    {u"Доходы за пределами РФ", u"Доходы, полученные в иностранной валюте"},
    {u"Предприниматели", u"Доходы, полученные от проедпринимательской деятельности без "
                         u"образования юридического лица и частной практики"},
    {u"Вычеты", u"Стандартные, социальные и имущественный налоговые вычеты"},
};

} // namespace

QString PageCaption(TPageId page) {
    // The enum's value is the row: Business, 4, takes the fifth row.
    return QString::fromUtf16(kPageTexts[int(page)].caption);
}

QString PageHint(TPageId page) {
    return QString::fromUtf16(kPageTexts[int(page)].hint);
}

std::optional<TPageId> FindingPage(int pageCode) {
    switch (pageCode) {
    case CheckPage::kConditions:
        return TPageId::InitialData;
    case CheckPage::kDeclarantName:
    case CheckPage::kDeclarantAddress:
        return TPageId::PersonInfo;
    case CheckPage::kThirteen:
    case CheckPage::kDividends:
    case CheckPage::kThirtyFive:
    case CheckPage::kThirteenNr:
        return TPageId::RussianIncome;
    case CheckPage::kCurrency:
        return TPageId::ForeignIncome;
    case CheckPage::kBusiness:
        return TPageId::Business;
    case CheckPage::kStandard:
    case CheckPage::kSocial:
    case CheckPage::kSecurities:
    case CheckPage::kProperty:
        return TPageId::Deduction;
    // Any code not listed above gives nullopt, and the caller then has no page to show.
    default:
        return std::nullopt;
    }
}

// With a non-null parent the page is owned and deleted by it, as Qt parents do.
TThinkingFrame* CreatePage(TPageId page, TPageHost& host, QWidget* parent) {
    switch (page) {
    case TPageId::InitialData:
        return new TfrInitialData(host, parent);
    case TPageId::PersonInfo:
        return new TfrPersonData(host, parent);
    case TPageId::ForeignIncome:
        return new TfrCurrency(host, parent);
    case TPageId::RussianIncome:
        return new TfrRussianIncome(host, parent);
    case TPageId::Deduction:
        return new TfrFrameDeductData(host, parent);
    case TPageId::Business:
        return new TfrBusinessNew(host, parent);
    }
    // Every enumerator returns above, so only a value outside the enum gets here.
    Q_UNREACHABLE();
    return nullptr;
}
