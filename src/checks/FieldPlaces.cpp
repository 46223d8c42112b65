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

FieldPlace single(quint16 page, const char* caption, const Positions& positions,
                  const QString& key) {
    return {page, QString::fromUtf8(caption), positions.value(key, 1)};
}

// A list's element is found by its number; a value of the page outside the
// list by the list itself.
FieldPlace listed(quint16 page, const char* caption, int item) {
    return {page, QString::fromUtf8(caption), item >= 0 ? item + 1 : 1};
}

} // namespace

FieldPlace placeOf(const FieldFault& f) {
    const char* declarant = "Сведения о декларанте";
    switch (f.area) {
    case FieldArea::Conditions:
        return single(CheckPage::kConditions, "Задание условий", conditionsPositions(), f.key);
    case FieldArea::DeclarantName:
        return single(CheckPage::kDeclarantName, declarant, namePositions(), f.key);
    case FieldArea::DeclarantAddress:
        return single(CheckPage::kDeclarantAddress, declarant, addressPositions(), f.key);
    case FieldArea::Thirteen:
        return listed(CheckPage::kThirteen, "Доходы, облагаемые ставкой 13%", f.item);
    case FieldArea::ThirteenNr:
        return listed(CheckPage::kThirteenNr,
                      "Доходы нерезидентов, высококвалифицированных специалистов", f.item);
    case FieldArea::Dividends:
        return listed(CheckPage::kDividends, "Доходы в виде дивидендов", f.item);
    case FieldArea::ThirtyFive:
        return listed(CheckPage::kThirtyFive, "Доходы, облагаемые ставкой 35%", f.item);
    case FieldArea::Currency:
        return listed(CheckPage::kCurrency, "Доходы в валюте", f.item);
    case FieldArea::Business:
        return listed(CheckPage::kBusiness, "Доходы от предпринимательской деятельности", f.item);
    case FieldArea::Repetit:
        return listed(CheckPage::kRepetit, "Доходы от частной практики", f.item);
    case FieldArea::Standard:
        return {CheckPage::kStandard, QStringLiteral("Стандартные вычеты"), 1};
    case FieldArea::Social:
        return {CheckPage::kStandard, QStringLiteral("Социальные вычеты"), 1};
    case FieldArea::Securities:
        return {CheckPage::kStandard, QStringLiteral("Убытки предыдущих налоговых периодов"), 1};
    case FieldArea::Property:
        return single(CheckPage::kProperty, "Имущественный налоговый вычет", propertyPositions(),
                      f.key);
    }
    return {};
}
