/*
 * Maps a field fault to the place where the user mends it: the page the check opens, the caption
 * of the message and the field that page focuses. The conditions, name, address and property
 * sections look up the fault's key in their own position tables; list sections use the item's
 * number, and the remaining deduction sections get a fixed position. Every place takes its page
 * and caption from kSections, indexed by the FieldArea value, so that table must follow the order
 * of FieldArea. The position tables are built once, on first use.
 */
#include "FieldPlaces.h"

#include "CheckAsk.h"

#include <QHash>
#include <iterator>

namespace {

using Positions = QHash<QString, int>;

// The pages' own field positions; the fields that only the rules of texts,
// amounts and codes name got theirs after those.
const Positions& conditionsPositions() {
    // Several keys may share one position when they are edited in one place, as the inspection
    // code and name both are at 1.
    static const Positions p{{QStringLiteral("inspectionCode"), 1},
                             {QStringLiteral("inspectionName"), 1},
                             {QStringLiteral("expectedIncome"), 2},
                             {QStringLiteral("representativeName"), 3},
                             {QStringLiteral("representativeDocument"), 4},
                             {QStringLiteral("representativeOrgName"), 5}};
    return p;
}

// The citizenship kind and country share position 12.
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

// These agree with the positions CheckPropertyDeduction gives its own findings: 2 post index, 5
// first-use year, 6 carried expenses, 8 earlier declarations, 12 region code. Positions 1, 10 and
// 11 are left to that check's object kind, ownership kind and taxpayer sign.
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

// Each section's page, which the check opens, and the caption of its messages,
// in the order of FieldArea.
struct Section {
    quint16 page;
    // UTF-8 text, turned into a QString only by SectionCaption.
    const char* caption;
};
// The Social entry keeps its own caption, while DocumentCheck still sends the social finding to
// the standard page.
constexpr Section kSections[] = {
    {CheckPage::kConditions, "Задание условий"},
    {CheckPage::kDeclarantName, "Сведения о декларанте"},
    {CheckPage::kDeclarantAddress, "Сведения о декларанте"},
    {CheckPage::kThirteen, "Доходы, облагаемые ставкой 13%"},
    {CheckPage::kThirteenNr, "Доходы нерезидентов, высококвалифицированных специалистов"},
    {CheckPage::kDividends, "Доходы в виде дивидендов"},
    {CheckPage::kThirtyFive, "Доходы, облагаемые ставкой 35%"},
    {CheckPage::kCurrency, "Доходы в валюте"},
    {CheckPage::kBusiness, "Доходы от предпринимательской деятельности"},
    {CheckPage::kRepetit, "Доходы от частной практики"},
    {CheckPage::kStandard, "Стандартные вычеты"},
    {CheckPage::kSocial, "Социальные вычеты"},
    {CheckPage::kProperty, "Имущественный налоговый вычет"},
    {CheckPage::kSecurities, "Убытки предыдущих налоговых периодов"},
};
// This proves only the length, on the assumption that Securities is the last enumerator; a
// reordered FieldArea with the same count still compiles.
static_assert(std::size(kSections) == std::size_t(FieldArea::Securities) + 1);

FieldPlace at(FieldArea area, int position) {
    return {kSections[int(area)].page, SectionCaption(area), position};
}

// A key missing from the table falls back to position 1.
FieldPlace single(const FieldFault& f, const Positions& positions) {
    return at(f.area, positions.value(f.key, 1));
}

} // namespace

QString SectionCaption(FieldArea area) {
    return QString::fromUtf8(kSections[int(area)].caption);
}

FieldPlace placeOf(const FieldFault& f) {
    switch (f.area) {
    case FieldArea::Conditions:
        return single(f, conditionsPositions());
    case FieldArea::DeclarantName:
        return single(f, namePositions());
    case FieldArea::DeclarantAddress:
        return single(f, addressPositions());
    case FieldArea::Property:
        return single(f, propertyPositions());
    // A list's element is found by its number; a value of the page outside the
    // list by the list itself.
    case FieldArea::Thirteen:
    case FieldArea::ThirteenNr:
    case FieldArea::Dividends:
    case FieldArea::ThirtyFive:
    case FieldArea::Currency:
    case FieldArea::Business:
    case FieldArea::Repetit:
        // Items count from 0 and positions from 1, so item 3 gives 4; a negative item, a value of
        // the page outside the list, gives 1, the same as item 0.
        return at(f.area, f.item >= 0 ? f.item + 1 : 1);
    // Each deduction on its own sub-page. The standard sub-page focuses no
    // field; position 1 under its code is the social finding of the check.
    case FieldArea::Standard:
        return at(f.area, 2);
    case FieldArea::Social:
    case FieldArea::Securities:
        return at(f.area, 1);
    }
    // Reached only for a value outside the enumerators: page 0, an empty caption and position 1.
    return {};
}
