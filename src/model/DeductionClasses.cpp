/*
 * Defines the four deduction records and the pension contracts kept in the social one, each
 * listing its fields once in stored order through a Fields template. The same template serves
 * storage and JSON. The standard, social and property records open with a granted switch that
 * decides whether anything else of them is stored. The social deduction writes its own streams,
 * then its pension contracts as a counted list after them. Its indexed accessors throw on an index
 * outside the current list.
 */
#include "DeductionClasses.h"

#include "RecordFields.h"
#include "storage/DateTime.h"

namespace {

// Context codes wrapped around the social deduction's own streams on save and on load.
constexpr quint16 kSocialSave = 383;
constexpr quint16 kSocialLoad = 384;

// An index with no entry behind it.
constexpr quint16 kBadIndex = 0;

// The social deduction's stream and the stream opening its pension contract list.
const QString kSocialStream = QStringLiteral("@SocialDeduct");
const QString kPensStream = QStringLiteral("@Pens");

// The switch the standard, social and property deductions open with: when it is
// off the document holds nothing else of them.
template <typename W, typename Self> bool grantedSwitch(W& w, Self& d) {
    // The flag is handled before the test, so on a read the test sees the stored value.
    w.flag("granted", d.granted);
    return w.stored(d.granted != 0);
}

} // namespace

// ------------------------------------------------------------ mTStandartDeduct

mTStandartDeduct::mTStandartDeduct()
    : granted(1), personalCode(103), childMode(101), childrenConst(1),
      childrenCount(0), childrenByMonth{}, disabledConst(1), disabledCount(0), disabledByMonth{},
      ownMonthlyData(0), monthIncome{}, monthExpense{}, monthTicked{},
      combinationGiven(0), monthCombination{}, singleParentGiven(0), monthSingleParent{},
      thirdConst(1), thirdCount(0), thirdByMonth{} {}

void mTStandartDeduct::checkMonth(int month) {
    // Only months 1 to 12 pass; anything else throws the memory error with kBadIndex.
    if (month < 1 || month > 12)
        throw mEMemoryAllocate(StorageMessages::kNoMemory, kBadIndex);
}

// A count given for the whole year is stored alone, otherwise the one of each
// month; the three late switches have their monthly figures only when set.
template <typename W, typename Self> void mTStandartDeduct::Fields(W& w, Self& d) {
    if (!grantedSwitch(w, d))
        return;
    w.int32("personalCode", d.personalCode);
    w.int32("childMode", d.childMode);
    w.flag("childrenConst", d.childrenConst);
    // Each pair of conditions picks exactly one of a yearly count and twelve monthly figures.
    // Example: childrenConst 1 stores childrenCount alone, and any other value stores
    // childrenByMonth alone.
    if (w.stored(d.childrenConst == 1))
        w.int32("childrenCount", d.childrenCount);
    if (w.stored(d.childrenConst != 1))
        w.int32Array("childrenByMonth", d.childrenByMonth);
    w.flag("disabledConst", d.disabledConst);
    if (w.stored(d.disabledConst == 1))
        w.int32("disabledCount", d.disabledCount);
    if (w.stored(d.disabledConst != 1))
        w.int32Array("disabledByMonth", d.disabledByMonth);
    w.lateFlag("ownMonthlyData", d.ownMonthlyData);
    if (w.stored(d.ownMonthlyData == 1)) {
        w.moneyArray("monthIncome", d.monthIncome);
        w.moneyArray("monthExpense", d.monthExpense);
        w.flagArray("monthTicked", d.monthTicked);
    }
    w.lateFlag("combinationGiven", d.combinationGiven);
    if (w.stored(d.combinationGiven == 1))
        w.int32Array("monthCombination", d.monthCombination);
    w.lateFlag("singleParentGiven", d.singleParentGiven);
    if (w.stored(d.singleParentGiven == 1))
        w.int32Array("monthSingleParent", d.monthSingleParent);
    // The third group follows the same count-or-months pattern as the children and disabled
    // groups.
    w.flag("thirdConst", d.thirdConst);
    if (w.stored(d.thirdConst == 1))
        w.int32("thirdCount", d.thirdCount);
    if (w.stored(d.thirdConst != 1))
        w.int32Array("thirdByMonth", d.thirdByMonth);
}

// Explicit instantiation of the single-record base for this type.
template class mTSingleRecord<mTStandartDeduct>;

// ---------------------------------------------------------------------- mTPens

mTPens::mTPens() : contractKind(0), contractDate(0) {}

// The index argument is not used; every contract has the same field list.
template <typename W, typename Self> void mTPens::Fields(W& w, Self& p, int) {
    w.int32("contractKind", p.contractKind);
    w.text("orgName", p.orgName);
    w.text("orgInn", p.orgInn);
    w.text("orgKpp", p.orgKpp);
    w.text("contractNumber", p.contractNumber);
    w.date("contractDate", p.contractDate);
    w.money("contributionPaid", p.contributionPaid);
    w.money("contributionClaimed", p.contributionClaimed);
    w.money("agentDeduction", p.agentDeduction);
}

template class mTListRecord<mTPens>;

// -------------------------------------------------------------- mTSocialDeduct

mTSocialDeduct::mTSocialDeduct() : granted(0) {}

void mTSocialDeduct::checkChildEducation(int index) const {
    // Valid indices are 0 up to one less than the count: with three entries, index 3 throws.
    if (index < 0 || index >= ChildEducationCount())
        throw mEMemoryAllocate(StorageMessages::kNoMemory, kBadIndex);
}

void mTSocialDeduct::checkPensionContract(int index) const {
    if (index < 0 || index >= PensionContractCount())
        throw mEMemoryAllocate(StorageMessages::kNoMemory, kBadIndex);
}

int mTSocialDeduct::AddChildEducation(Money amount) {
    // Returns the new entry's index, 0 after the first add.
    childEducation.push_back(amount);
    return ChildEducationCount() - 1;
}

Money mTSocialDeduct::GetChildEducation(int index) const {
    checkChildEducation(index);
    return childEducation[std::size_t(index)];
}

void mTSocialDeduct::SetChildEducation(int index, Money amount) {
    checkChildEducation(index);
    childEducation[std::size_t(index)] = amount;
}

void mTSocialDeduct::DeleteChildEducation(int index) {
    checkChildEducation(index);
    // Erasing shifts every later entry down by one index.
    childEducation.erase(childEducation.begin() + index);
}

int mTSocialDeduct::AddPensionContract() {
    // Each contract sits behind its own unique_ptr, so a reference from GetPensionContract
    // survives later adds but not removal of that contract.
    pensionContracts.push_back(std::make_unique<mTPens>());
    return PensionContractCount() - 1;
}

mTPens& mTSocialDeduct::GetPensionContract(int index) {
    checkPensionContract(index);
    return *pensionContracts[std::size_t(index)];
}

const mTPens& mTSocialDeduct::GetPensionContract(int index) const {
    checkPensionContract(index);
    return *pensionContracts[std::size_t(index)];
}

void mTSocialDeduct::RemovePensionContract(int index) {
    checkPensionContract(index);
    pensionContracts.erase(pensionContracts.begin() + index);
}

template <typename W, typename Self> void mTSocialDeduct::Fields(W& w, Self& d) {
    // Pension contracts are not among these fields; the storage and JSON paths handle them
    // separately.
    if (!grantedSwitch(w, d))
        return;
    w.money("charity", d.charity);
    w.money("ownEducation", d.ownEducation);
    w.moneyList("childEducation", d.childEducation);
    w.money("treatment", d.treatment);
    w.money("expensiveTreatment", d.expensiveTreatment);
    w.money("voluntaryInsurance", d.voluntaryInsurance);
    w.money("extraPensionContributions", d.extraPensionContributions);
}

void mTSocialDeduct::SaveToStorage(mTDocumentStorage& s) const {
    // The switch, the sums and the list count are written under the social save context. The
    // contracts are written after it, outside that context.
    RecordFields::WithContext(kSocialSave, [&] {
        s.BeginStream(kSocialStream);
        RecordFields::StorageWriter w(s);
        Fields(w, *this);
        // This return leaves only the lambda, hence the same test again after it.
        if (granted == 0)
            return;
        // The list marker goes first: searching for it must not land on a contract's name.
        s.BeginStream(kPensStream);
        s.WriteInt16(qint16(pensionContracts.size()));
    });
    if (granted == 0)
        return;
    for (std::size_t i = 0; i < pensionContracts.size(); ++i)
        pensionContracts[i]->SaveToStorage(s, int(i));
}

void mTSocialDeduct::LoadFromStorage(mTDocumentStorage& s) {
    *this = mTSocialDeduct();
    quint16 contracts = 0;
    RecordFields::WithContext(kSocialLoad, [&] {
        s.OpenStream(kSocialStream);
        RecordFields::StorageReader w(s);
        Fields(w, *this);
        if (granted == 0)
            return;
        s.OpenStream(kPensStream);
        // The count is carried out of the lambda; with granted 0, it stays 0 and no contract is
        // read.
        contracts = quint16(s.ReadInt16());
    });
    for (int i = 0; i < int(contracts); ++i)
        GetPensionContract(AddPensionContract()).LoadFromStorage(s, i);
}

qint64 mTSocialDeduct::StorageSize() const {
    // Measured by running the full save, contracts included, through SizeOf.
    return mTDocumentStorage::SizeOf([this](mTDocumentStorage& m) { SaveToStorage(m); });
}

QJsonObject mTSocialDeduct::ToJson() const {
    QJsonObject o;
    RecordFields::JsonWriter w(o);
    Fields(w, *this);
    QJsonArray contracts;
    for (const auto& p : pensionContracts)
        contracts.append(p->ToJson());
    // The pensionContracts key is always written, an empty array when there are none.
    o.insert(QStringLiteral("pensionContracts"), contracts);
    return o;
}

// Into this object, which cannot be copied: a failure leaves it partly read.
void mTSocialDeduct::FromJson(const QJsonObject& o, const QString& path) {
    JsonIO::Reader r(o, path);
    RecordFields::JsonReader w(r);
    Fields(w, *this);
    if (const auto list = r.list("pensionContracts")) {
        // The new list is built aside and swapped in only when every element has been read. A
        // failing element leaves the old contracts, and an absent key keeps them too.
        std::vector<std::unique_ptr<mTPens>> contracts;
        for (qsizetype i = 0; i < list->size(); ++i) {
            const QString itemPath = r.path("pensionContracts") + QStringLiteral("[%1]").arg(i);
            auto p = std::make_unique<mTPens>();
            p->FromJson(JsonIO::Reader::objectValue(list->at(i), itemPath), itemPath);
            contracts.push_back(std::move(p));
        }
        pensionContracts = std::move(contracts);
    }
    r.finish();
}

// -------------------------------------------------------- mTConstructionDeduct

mTConstructionDeduct::mTConstructionDeduct()
    : granted(0), objectKind(0), ownershipKind(0), taxpayerSign(0),
      rightRegDate(TDateTime::fromYmd(2003, 1, 1)), landRegDate(0),
      actDate(TDateTime::fromYmd(2003, 1, 1)), applicationDate(0),
      firstUseYear(TDateTime::fromYmd(2003, 1, 1)), shareNumerator(0), shareDenominator(0),
      byInvestment(0) {}

template <typename W, typename Self> void mTConstructionDeduct::Fields(W& w, Self& d) {
    // Nothing follows the switch when it is off. Otherwise every field below is stored, in this
    // order, with no further conditions.
    if (!grantedSwitch(w, d))
        return;
    w.int32("objectKind", d.objectKind);
    w.int32("ownershipKind", d.ownershipKind);
    w.int32("taxpayerSign", d.taxpayerSign);
    w.text("objectPostIndex", d.objectPostIndex);
    w.text("objectRegionCode", d.objectRegionCode);
    w.text("objectRegionName", d.objectRegionName);
    w.text("objectDistrict", d.objectDistrict);
    w.text("objectCity", d.objectCity);
    w.text("objectLocality", d.objectLocality);
    w.text("objectStreet", d.objectStreet);
    w.text("objectHouse", d.objectHouse);
    w.text("objectBuilding", d.objectBuilding);
    w.text("objectFlat", d.objectFlat);
    w.date("rightRegDate", d.rightRegDate);
    w.date("actDate", d.actDate);
    w.date("firstUseYear", d.firstUseYear);
    w.date("applicationDate", d.applicationDate);
    w.money("carriedExpenses", d.carriedExpenses);
    w.money("carriedInterest", d.carriedInterest);
    w.money("prevDeclExpenses", d.prevDeclExpenses);
    w.money("prevDeclInterest", d.prevDeclInterest);
    w.money("partValue", d.partValue);
    w.money("prevAgentExpenses", d.prevAgentExpenses);
    w.money("prevAgentInterest", d.prevAgentInterest);
    w.money("objectCost", d.objectCost);
    w.money("interestPaid", d.interestPaid);
    w.money("agentExpenses", d.agentExpenses);
    w.money("agentInterest", d.agentInterest);
    w.int32("shareNumerator", d.shareNumerator);
    w.int32("shareDenominator", d.shareDenominator);
    w.flag("byInvestment", d.byInvestment);
    w.date("landRegDate", d.landRegDate);
}

template class mTSingleRecord<mTConstructionDeduct>;

// ------------------------------------------------------------------ mTCBDeduct

template <typename W, typename Self> void mTCBDeduct::Fields(W& w, Self& d) {
    // No granted switch here: both carried-over losses are always stored.
    w.money("prevSecuritiesLoss", d.prevSecuritiesLoss);
    w.money("prevDerivativesLoss", d.prevDerivativesLoss);
}

// Explicit instantiation of the single-record base for the securities deduction.
template class mTSingleRecord<mTCBDeduct>;
