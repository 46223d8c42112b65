/*
 * Builds the НДФЛ3 element. AppendNdfl3 writes the per-rate totals first. When HasSheets finds
 * income or deduction data, it then adds a СведДохВыч element filled by sheet A, the income sheets
 * and the deduction sheets. The payment lines come last. The per-rate totals share one template,
 * appendBase, whose attribute list adapts at compile time to each section type, and overloaded
 * presence sums decide which rate elements appear. Sheet A rows take their source identity from
 * the declaration's source lists by index, and the attribute helpers shared with the other sheets
 * (money, source identity, address) are defined here too.
 */
#include "XmlForms.h"
#include "XmlNdfl3.h"
#include "XmlTree.h"
#include "calc/BMLogik.h"
#include "model/DeclClasses.h"

namespace {

// Fixed advance text for every sheet A rate except 13, which carries prilA13's own amount.
const QString kZero = QStringLiteral("0");

// The rate elements keep their attributes in one order; each writes those its
// section has.
template <typename Section>
void appendBase(XmlElement& totals, const QString& name, const Section& s) {
    XmlElement& e = AddXmlElement(totals, name);
    SetK(e, QStringLiteral("ДоходОбщ"), s.ДоходОбщ);
    // Each requires-expression is checked at compile time, so a section type without the member
    // never writes that attribute.
    if constexpr (requires { s.ДоходОбщНеНал; })
        SetK(e, QStringLiteral("ДоходОбщНеНал"), s.ДоходОбщНеНал);
    if constexpr (requires { s.ДоходОбщНал; })
        SetK(e, QStringLiteral("ДоходОбщНал"), s.ДоходОбщНал);
    if constexpr (requires { s.РасхВычОбщ; })
        SetK(e, QStringLiteral("РасхВычОбщ"), s.РасхВычОбщ);
    if constexpr (requires { s.РасхОбщ; })
        SetK(e, QStringLiteral("РасхОбщ"), s.РасхОбщ);
    SetK(e, QStringLiteral("НалБаза"), s.НалБаза);
    SetR(e, QStringLiteral("Исчисл"), s.Исчисл);
    SetR(e, QStringLiteral("УдержОбщ"), s.УдержОбщ);
    // УплФактАв is written only for sections that also have УплФиксирАв; both hang on that one
    // test.
    if constexpr (requires { s.УплФиксирАв; }) {
        SetR(e, QStringLiteral("УплФактАв"), s.УплФактАв);
        SetR(e, QStringLiteral("УплФиксирАв"), s.УплФиксирАв);
    }
    if constexpr (requires { s.УдержОбщЛиш; })
        SetR(e, QStringLiteral("УдержОбщЛиш"), s.УдержОбщЛиш);
    if constexpr (requires { s.УплИно; })
        SetR(e, QStringLiteral("УплИно"), s.УплИно);
    // Written for every section, zero or not.
    SetR(e, QStringLiteral("ПодлВозв"), s.ПодлВозв);
    SetR(e, QStringLiteral("ПодлУпл"), s.ПодлУпл);
}

// Each rate element is written when the sum of its values is positive; the amount
// payable of 13 percent alone does not count.
Money presence(const kTSvodSumList1& s) {
    // The payments field counts toward presence but appendBase never writes it. Example: only
    // ДоходОбщ of 1000 gives 1000, so НалБаза13 appears; only ПодлУпл of 500 gives 0, so it does
    // not.
    return s.ДоходОбщ + s.ДоходОбщНеНал + s.РасхВычОбщ + s.ДоходОбщНал + s.НалБаза + s.Исчисл +
           s.УдержОбщ + s.УплФактАв + s.УплФиксирАв + s.payments13 + s.УплИно + s.ПодлВозв;
}

Money presence(const kTSvodSumList2& s) {
    return s.ДоходОбщ + s.ДоходОбщНеНал + s.РасхОбщ + s.ДоходОбщНал + s.НалБаза + s.Исчисл +
           s.УдержОбщ + s.payments30 + s.ПодлВозв + s.ПодлУпл;
}

Money presence(const kTSvodSumList3& s) {
    return s.ДоходОбщ + s.ДоходОбщНеНал + s.Исчисл + s.НалБаза + s.УдержОбщ + s.УплИно +
           s.payments35 + s.ПодлВозв + s.ПодлУпл + s.УдержОбщЛиш;
}

Money presence(const kTSvodSumList4& s) {
    return s.ДоходОбщ + s.НалБаза + s.Исчисл + s.УдержОбщ + s.payments9 + s.ПодлВозв + s.УплИно +
           s.ПодлУпл;
}

Money presence(const kTSvodSumList5& s) {
    return s.ДоходОбщ + s.НалБаза + s.Исчисл + s.УдержОбщ + s.payments15 + s.ПодлВозв + s.ПодлУпл;
}

template <typename Section>
bool appendIfPresent(XmlElement& totals, const QString& name, const Section& s) {
    // Returns whether the element was written, so AppendTotals can tell when every rate was
    // skipped.
    if (presence(s) <= Money())
        return false;
    appendBase(totals, name, s);
    return true;
}

// The identity of the source behind a sheet A row, from the list the sheet walked.
struct SourceIdentity {
    QString inn, kpp, name;
};

template <typename List> SourceIdentity identityIn(const List& list, int index) {
    const auto& s = list.Get(index);
    return {s.sourceInn, s.sourceKpp, s.sourceName};
}

template <typename List>
void appendIncomeRf(XmlElement& sheets, const QString& rate, const kTSvodSumPrilA& sheet,
                    const QString& fixedAdvance, const List& sources) {
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ДоходИстРФ"));
    SetXmlAttribute(e, QStringLiteral("Ставка"), rate);
    SetK(e, QStringLiteral("ДоходОбщ"), sheet.ДоходОбщ);
    SetK(e, QStringLiteral("ДоходОблОбщ"), sheet.ДоходОблОбщ);
    SetR(e, QStringLiteral("НалИсчислИт"), sheet.НалИсчислИт);
    SetR(e, QStringLiteral("НалУдержИт"), sheet.НалУдержИт);
    // Written as given: kZero for every rate except 13.
    SetXmlAttribute(e, QStringLiteral("НалУплФАП"), fixedAdvance);
    // The sheet's rows follow the walked list in order and carry the per-source
    // taxable amount and tax (after the prize exemption at 35 percent).
    for (const SourceRow& row : sheet.РасчДохНал) {
        XmlElement& r = AddXmlElement(e, QStringLiteral("РасчДохНал"));
        SetK(r, QStringLiteral("Доход"), row.Доход);
        SetK(r, QStringLiteral("ДоходОбл"), row.ДоходОбл);
        SetR(r, QStringLiteral("НалИсчисл"), row.НалИсчисл);
        SetR(r, QStringLiteral("НалУдерж"), row.НалУдерж);
        // Unlike the benefit sheet, ОКАТО is written whenever it is not blank, whatever its
        // length.
        SetXmlAttributeIfNotBlank(r, QStringLiteral("ОКАТО"), row.ОКАТО);
        // The identity comes from the list passed in, not from the row, so that list must be the
        // one the sheet's rows were built from, and sourceIndex must be a valid position in it.
        const SourceIdentity id = identityIn(sources, row.sourceIndex);
        AppendSourceIdentity(r, id.inn, id.kpp, id.name);
    }
}

} // namespace

// SetK formats through KopText, SetR below through RubText; callers pick one per attribute.
void SetK(XmlElement& e, const QString& name, Money value) {
    SetXmlAttribute(e, name, KopText(value));
}

void SetR(XmlElement& e, const QString& name, Money value) {
    SetXmlAttribute(e, name, RubText(value));
}

// Zero and negative amounts are both left out.
void SetKIfPositive(XmlElement& e, const QString& name, Money value) {
    if (value > Money())
        SetK(e, name, value);
}

void SetRIfPositive(XmlElement& e, const QString& name, Money value) {
    if (value > Money())
        SetR(e, name, value);
}

void AppendSourceIdentity(XmlElement& parent, const QString& inn, const QString& kpp,
                          const QString& name) {
    // Same test as the farm producer rows: individual only when the INN is not 10 characters and
    // the KPP is blank. The individual branch omits a blank INN, while the organisation branch
    // writes name, INN and KPP even when blank.
    if (inn.size() != 10 && IsBlank(kpp)) {
        XmlElement& e = AddXmlElement(parent, QStringLiteral("ИстФЛИн"));
        SetXmlAttribute(e, QStringLiteral("ФИОИн"), name);
        SetXmlAttributeIfNotBlank(e, QStringLiteral("ИННФЛ"), inn);
    } else {
        XmlElement& e = AddXmlElement(parent, QStringLiteral("ИстЮЛ"));
        SetXmlAttribute(e, QStringLiteral("Наим"), name);
        SetXmlAttribute(e, QStringLiteral("ИННЮЛ"), inn);
        SetXmlAttribute(e, QStringLiteral("КПП"), kpp);
    }
}

void AppendAddress(XmlElement& parent, const QString& name, const XmlAddress& a) {
    XmlElement& adr = AddXmlElement(parent, name);
    SetXmlAttributeIfNotBlank(adr, QStringLiteral("Индекс"), a.postIndex);
    // The region code is always written, through PadCode with width 2; every other part is left
    // out when blank.
    SetXmlAttribute(adr, QStringLiteral("КодРегион"), PadCode(a.regionCode, 2));
    SetXmlAttributeIfNotBlank(adr, QStringLiteral("Район"), a.district);
    SetXmlAttributeIfNotBlank(adr, QStringLiteral("Город"), a.city);
    SetXmlAttributeIfNotBlank(adr, QStringLiteral("НаселПункт"), a.locality);
    SetXmlAttributeIfNotBlank(adr, QStringLiteral("Улица"), a.street);
    SetXmlAttributeIfNotBlank(adr, QStringLiteral("Дом"), a.house);
    SetXmlAttributeIfNotBlank(adr, QStringLiteral("Корпус"), a.building);
    SetXmlAttributeIfNotBlank(adr, QStringLiteral("Кварт"), a.flat);
}

void AppendTotals(XmlElement& ndfl3, const kTSvodSum& sum) {
    XmlElement& totals = AddXmlElement(ndfl3, QStringLiteral("ИтогУплВозв"));
    bool any = appendIfPresent(totals, QStringLiteral("НалБаза13"), sum.list1);
    // Each call sits left of ||, so it still runs after an earlier rate was written; with any on
    // the left, short-circuiting would skip every later rate. Elements come in the order 13, 30,
    // 35, 9, 15.
    any = appendIfPresent(totals, QStringLiteral("НалБаза30"), sum.list2) || any;
    any = appendIfPresent(totals, QStringLiteral("НалБаза35"), sum.list3) || any;
    any = appendIfPresent(totals, QStringLiteral("НалБаза9"), sum.list4) || any;
    any = appendIfPresent(totals, QStringLiteral("НалБаза15"), sum.list5) || any;
    // The element is never empty: the 13 percent totals stand in, zeros as a rule.
    if (!any)
        appendBase(totals, QStringLiteral("НалБаза13"), sum.list1);
}

bool HasSheets(const mTDeclaration& d, const kTSvodSum& sum) {
    const Money zero;
    // True when a deduction is granted, a source list is non-empty, the currency, business or
    // kFlagRepetit flag is set, or a sheet total is positive. The exempt and prize totals are
    // summed, so one positive with the other zero is enough.
    return d.propertyDeduction.granted || d.socialDeduction.granted ||
           d.thirteenSources.Count() > 0 || d.thirteenNrSources.Count() > 0 ||
           d.thirtySources.Count() > 0 || d.thirtyFiveSources.Count() > 0 ||
           (d.incomeFlags() & (mTDeclaration::kFlagCurrency | mTDeclaration::kFlagBusiness |
                               mTDeclaration::kFlagRepetit)) != 0 ||
           sum.prilM.ДохНеНалОбщ + sum.prilM2.ДоходНеНалОбщ > zero ||
           sum.prilM3.НалогУдЛОбщ > zero || sum.prilG_In.РасходОбщИт > zero ||
           sum.prilG.РасходОбщИт > zero || sum.prilH1.ВычетОбщ > zero ||
           sum.prilJ.ИтогСовОпер.РасхПрмВыч > zero;
}

void AppendSheetA(XmlElement& sheets, const mTDeclaration& d, const kTSvodSum& sum) {
    const qint64 sources =
        d.thirteenSources.Count() + d.thirteenNrSources.Count() + d.thirtySources.Count();
    // Source counts become money so one comparison covers them and the rate 35 income: no sources
    // and zero rate 35 income give zero, and nothing is written.
    if (Money::fromRoubles(sources) + sum.prilA35.ДоходОбщ <= Money())
        return;
    // Residency picks the rates: Resident writes 09, 13 and 35, NonResident 13, 15 and 30, each
    // only with a non-empty list or, for 35, positive income; any other form writes none.
    const bool resident = d.Form() == FormKind::Resident;
    const bool nonResident = d.Form() == FormKind::NonResident;
    if (resident && d.thirtySources.Count() > 0)
        appendIncomeRf(sheets, QStringLiteral("09"), sum.prilA6, kZero, d.thirtySources);
    if (resident && d.thirteenSources.Count() > 0)
        appendIncomeRf(sheets, QStringLiteral("13"), sum.prilA13, RubText(sum.prilA13.НалУплФАП),
                       d.thirteenSources);
    if (nonResident && d.thirteenNrSources.Count() > 0)
        appendIncomeRf(sheets, QStringLiteral("13"), sum.prilA13, RubText(sum.prilA13.НалУплФАП),
                       d.thirteenNrSources);
    if (nonResident && d.thirtySources.Count() > 0)
        appendIncomeRf(sheets, QStringLiteral("15"), sum.prilA15, kZero, d.thirtySources);
    if (nonResident && d.thirteenSources.Count() > 0)
        appendIncomeRf(sheets, QStringLiteral("30"), sum.prilA30, kZero, d.thirteenSources);
    if (resident && sum.prilA35.ДоходОбщ > Money())
        appendIncomeRf(sheets, QStringLiteral("35"), sum.prilA35, kZero, d.thirtyFiveSources);
}

void AppendNdfl3(XmlElement& document, const mTDeclaration& d, const kTSvodSum& sum) {
    XmlElement& ndfl3 = AddXmlElement(document, QStringLiteral("НДФЛ3"));
    // Totals and payment lines are always written; the sheets element exists only when HasSheets
    // finds something for it.
    AppendTotals(ndfl3, sum);
    if (HasSheets(d, sum)) {
        XmlElement& sheets = AddXmlElement(ndfl3, QStringLiteral("СведДохВыч"));
        AppendSheetA(sheets, d, sum);
        AppendIncomeSheets(sheets, d, sum);
        AppendDeductionSheets(sheets, d, sum);
    }
    AppendPaymentLines(ndfl3, sum);
}
