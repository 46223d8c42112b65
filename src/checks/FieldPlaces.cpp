#include "FieldPlaces.h"

#include "CheckAsk.h"

#include <QHash>

namespace {

using Positions = QHash<QString, int>;

// The pages' own field positions; the fields that only the rules of texts,
// amounts and codes name got theirs after those.
const Positions& conditionsPositions() {
    static const Positions p{{QStringLiteral("inspectionCode"), 1},
                             {QStringLiteral("inspectionName"), 1},
                             {QStringLiteral("expectedIncome"), 2},
                             {QStringLiteral("representativeName"), 3},
                             {QStringLiteral("representativeDocument"), 4},
                             {QStringLiteral("representativeOrgName"), 5}};
    return p;
}

const Positions& namePositions() {
    static const Positions p{{QStringLiteral("surname"), 1},
                             {QStringLiteral("firstName"), 2},
                             {QStringLiteral("patronymic"), 3},
                             {QStringLiteral("inn"), 4},
                             {QStringLiteral("idDocName"), 5},
                             {QStringLiteral("idDocSeriesNumber"), 6},
                             {QStringLiteral("idDocIssueDate"), 7},
                             {QStringLiteral("idDocIssuer"), 8},
                             {QStringLiteral("birthPlace"), 9},
                             {QStringLiteral("okato"), 10},
                             {QStringLiteral("homePhone"), 11},
                             {QStringLiteral("citizenshipKind"), 12},
                             {QStringLiteral("citizenshipCountry"), 12},
                             {QStringLiteral("citizenshipCode"), 13},
                             {QStringLiteral("birthDate"), 14}};
    return p;
}

const Positions& addressPositions() {
    static const Positions p{
        {QStringLiteral("regionCode"), 2},     {QStringLiteral("regionName"), 2},
        {QStringLiteral("okato"), 4},          {QStringLiteral("locality"), 5},
        {QStringLiteral("postIndex"), 6},      {QStringLiteral("district"), 7},
        {QStringLiteral("city"), 8},           {QStringLiteral("street"), 9},
        {QStringLiteral("house"), 10},         {QStringLiteral("building"), 11},
        {QStringLiteral("flat"), 12},          {QStringLiteral("homePhone"), 13},
        {QStringLiteral("foreignAddress"), 14}};
    return p;
}

const Positions& propertyPositions() {
    static const Positions p{
        {QStringLiteral("objectPostIndex"), 2},    {QStringLiteral("rightRegDate"), 4},
        {QStringLiteral("firstUseYear"), 5},       {QStringLiteral("carriedExpenses"), 6},
        {QStringLiteral("carriedInterest"), 7},    {QStringLiteral("prevDeclExpenses"), 8},
        {QStringLiteral("prevDeclInterest"), 9},   {QStringLiteral("objectRegionCode"), 12},
        {QStringLiteral("objectRegionName"), 12},  {QStringLiteral("objectDistrict"), 13},
        {QStringLiteral("objectCity"), 14},        {QStringLiteral("objectLocality"), 15},
        {QStringLiteral("objectStreet"), 16},      {QStringLiteral("objectHouse"), 17},
        {QStringLiteral("objectBuilding"), 18},    {QStringLiteral("objectFlat"), 19},
        {QStringLiteral("objectCost"), 20},        {QStringLiteral("prevAgentExpenses"), 21},
        {QStringLiteral("agentExpenses"), 22},     {QStringLiteral("interestPaid"), 23},
        {QStringLiteral("prevAgentInterest"), 24}, {QStringLiteral("agentInterest"), 25},
        {QStringLiteral("landRegDate"), 26},       {QStringLiteral("actDate"), 27},
        {QStringLiteral("applicationDate"), 28},   {QStringLiteral("partValue"), 29}};
    return p;
}

FieldPlace single(quint16 page, FieldArea area, const Positions& positions, const QString& key) {
    return {page, SectionCaption(area), positions.value(key, 1)};
}

// A list's element is found by its number; a value of the page outside the
// list by the list itself.
FieldPlace listed(quint16 page, FieldArea area, int item) {
    return {page, SectionCaption(area), item >= 0 ? item + 1 : 1};
}

} // namespace

QString SectionCaption(FieldArea area) {
    switch (area) {
    case FieldArea::Conditions:
        return QStringLiteral("Задание условий");
    case FieldArea::DeclarantName:
    case FieldArea::DeclarantAddress:
        return QStringLiteral("Сведения о декларанте");
    case FieldArea::Thirteen:
        return QStringLiteral("Доходы, облагаемые ставкой 13%");
    case FieldArea::ThirteenNr:
        return QStringLiteral("Доходы нерезидентов, высококвалифицированных специалистов");
    case FieldArea::Dividends:
        return QStringLiteral("Доходы в виде дивидендов");
    case FieldArea::ThirtyFive:
        return QStringLiteral("Доходы, облагаемые ставкой 35%");
    case FieldArea::Currency:
        return QStringLiteral("Доходы в валюте");
    case FieldArea::Business:
        return QStringLiteral("Доходы от предпринимательской деятельности");
    case FieldArea::Repetit:
        return QStringLiteral("Доходы от частной практики");
    case FieldArea::Standard:
        return QStringLiteral("Стандартные вычеты");
    case FieldArea::Social:
        return QStringLiteral("Социальные вычеты");
    case FieldArea::Property:
        return QStringLiteral("Имущественный налоговый вычет");
    case FieldArea::Securities:
        return QStringLiteral("Убытки предыдущих налоговых периодов");
    }
    return QString();
}

FieldPlace placeOf(const FieldFault& f) {
    switch (f.area) {
    case FieldArea::Conditions:
        return single(CheckPage::kConditions, f.area, conditionsPositions(), f.key);
    case FieldArea::DeclarantName:
        return single(CheckPage::kDeclarantName, f.area, namePositions(), f.key);
    case FieldArea::DeclarantAddress:
        return single(CheckPage::kDeclarantAddress, f.area, addressPositions(), f.key);
    case FieldArea::Thirteen:
        return listed(CheckPage::kThirteen, f.area, f.item);
    case FieldArea::ThirteenNr:
        return listed(CheckPage::kThirteenNr, f.area, f.item);
    case FieldArea::Dividends:
        return listed(CheckPage::kDividends, f.area, f.item);
    case FieldArea::ThirtyFive:
        return listed(CheckPage::kThirtyFive, f.area, f.item);
    case FieldArea::Currency:
        return listed(CheckPage::kCurrency, f.area, f.item);
    case FieldArea::Business:
        return listed(CheckPage::kBusiness, f.area, f.item);
    case FieldArea::Repetit:
        return listed(CheckPage::kRepetit, f.area, f.item);
    // Each deduction on its own sub-page. The standard sub-page focuses no
    // field; position 1 under its code is the social finding of the check.
    case FieldArea::Standard:
        return {CheckPage::kStandard, SectionCaption(f.area), 2};
    case FieldArea::Social:
        return {CheckPage::kSocial, SectionCaption(f.area), 1};
    case FieldArea::Securities:
        return {CheckPage::kSecurities, SectionCaption(f.area), 1};
    case FieldArea::Property:
        return single(CheckPage::kProperty, f.area, propertyPositions(), f.key);
    }
    return {};
}
