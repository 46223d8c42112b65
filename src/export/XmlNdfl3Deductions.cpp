/*
 * Writes the deduction sheets and payment lines of the 3-NDFL body from a finished kTSvodSum.
 * AppendDeductionSheets adds the sheets into the given element in a fixed order: property sale,
 * standard, social, pension contracts, securities and new housing. The standard, social and
 * housing sheets depend on the form being Resident and on the declaration's granted flags. The
 * rest appear only when their calculated amounts are positive. Small helpers decide when each
 * group is present. Positive checks compare against a default Money(). Within a written group,
 * most amounts are written with SetK even when zero.
 */
#include "XmlForms.h"
#include "XmlNdfl3.h"
#include "XmlTree.h"
#include "calc/BMLogik.h"
#include "model/DeclClasses.h"

namespace {

void appendByLimit(XmlElement& parent, const QString& name, const SaleByLimit& s) {
    // A zero or negative deduction leaves the element out; once it is written, both amounts are
    // set even if the income is zero.
    if (s.НалВычет <= Money())
        return;
    XmlElement& e = AddXmlElement(parent, name);
    SetK(e, QStringLiteral("ДохВсехИст"), s.ДохВсехИст);
    SetK(e, QStringLiteral("НалВычет"), s.НалВычет);
}

void appendByExpenses(XmlElement& parent, const QString& name, const SaleByExpenses& s) {
    // Presence here depends on the documented expenses, not on the income.
    if (s.РасхДок <= Money())
        return;
    XmlElement& e = AddXmlElement(parent, name);
    SetK(e, QStringLiteral("ДохВсехИст"), s.ДохВсехИст);
    SetK(e, QStringLiteral("РасхДок"), s.РасхДок);
}

void appendPropertySale(XmlElement& sheets, const kTSvodSumPrilH1& h) {
    // The whole element is skipped unless the overall deduction is positive. Each inner group then
    // has its own positive-total test, so ВычетОбщ can appear with only some of them.
    if (h.ВычетОбщ <= Money())
        return;
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ВычПродИмущ"));
    SetK(e, QStringLiteral("ВычетОбщ"), h.ВычетОбщ);
    const HousingSale& housing = h.ВычЖилИмущ;
    if (housing.ВычИмущИтог > Money()) {
        XmlElement& g = AddXmlElement(e, QStringLiteral("ВычЖилИмущ"));
        SetK(g, QStringLiteral("ДохИстИтог"), housing.ДохИстИтог);
        SetK(g, QStringLiteral("ВычИмущИтог"), housing.ВычИмущИтог);
        appendByLimit(g, QStringLiteral("СумИмущ"), housing.СумИмущ);
        appendByLimit(g, QStringLiteral("СумДолИмущ"), housing.СумДолИмущ);
        appendByLimit(g, QStringLiteral("СумИмущОбщ"), housing.СумИмущОбщ);
        appendByExpenses(g, QStringLiteral("СумИмущДок"), housing.СумИмущДок);
    }
    const OtherSale& other = h.ВычИноеИмущ;
    if (other.ВычИнИмущИтог > Money()) {
        XmlElement& g = AddXmlElement(e, QStringLiteral("ВычИноеИмущ"));
        SetK(g, QStringLiteral("ДохИстИтог"), other.ДохИстИтог);
        SetK(g, QStringLiteral("ВычИнИмущИтог"), other.ВычИнИмущИтог);
        appendByLimit(g, QStringLiteral("СумИнИмущ"), other.СумИнИмущ);
        appendByExpenses(g, QStringLiteral("СумИнИмущДок"), other.СумИнИмущДок);
    }
    // This group has no totals of its own; it holds just the one by-limit element.
    if (h.СумИзтИмущ.НалВычет > Money()) {
        XmlElement& g = AddXmlElement(e, QStringLiteral("ВычИзтИмущ"));
        appendByLimit(g, QStringLiteral("СумИзтИмущ"), h.СумИзтИмущ);
    }
}

void appendStandard(XmlElement& sheets, const kTSvodSumPrilE1& e1) {
    // No presence test here: the caller decides, so a granted deduction always writes ВычСтанд,
    // ДохМес and РасчВычСтанд, even when every amount is zero.
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ВычСтанд"));
    // The standard sheet's totals are in roubles (SetR), while the twelve monthly amounts below
    // are in kopecks (SetK).
    SetR(e, QStringLiteral("ИтогВычСтанд"), e1.ИтогВычСтанд);
    XmlElement& months = AddXmlElement(e, QStringLiteral("ДохМес"));
    // kCumulativeNames and cumulative are both indexed 0 to 11, one name per month, so the two
    // arrays must stay aligned.
    for (std::size_t m = 0; m < 12; ++m)
        SetK(months, QString::fromUtf16(kTSvodSumPrilE1::kCumulativeNames[m]), e1.cumulative[m]);
    SetXmlAttribute(months, QStringLiteral("КолМес40000"), QString::number(e1.КолМес40000));
    SetXmlAttribute(months, QStringLiteral("КолМес280000"), QString::number(e1.КолМес280000));
    // The element is always added; if no amount is positive, it stays empty.
    XmlElement& calc = AddXmlElement(e, QStringLiteral("РасчВычСтанд"));
    SetRIfPositive(calc, QStringLiteral("ВычСтанд218.1.1"), e1.ВычСтанд218_1_1);
    SetRIfPositive(calc, QStringLiteral("ВычСтанд218.1.2"), e1.ВычСтанд218_1_2);
    SetRIfPositive(calc, QStringLiteral("ВычСтанд218.1.3"), e1.ВычСтанд218_1_3);
    SetRIfPositive(calc, QStringLiteral("ВычСтандРеб"), e1.ВычСтандРеб);
    SetRIfPositive(calc, QStringLiteral("ВычСтРебОпек"), e1.ВычСтРебОпек);
    SetRIfPositive(calc, QStringLiteral("ВычСтРебИнв"), e1.ВычСтРебИнв);
    SetRIfPositive(calc, QStringLiteral("ВычСтРебИнвОпек"), e1.ВычСтРебИнвОпек);
}

void appendSocial(XmlElement& sheets, const kTSvodSumPrilE2& e2) {
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ВычСоциал"));
    // ВычСоциал and its total are written whenever the caller asks, even when the total is zero.
    SetK(e, QStringLiteral("ИтогВычСоциал"), e2.ИтогВычСоциал);
    const SocialUnlimited& u = e2.РасчВычСоцБез219_2;
    // The first group appears only when its own total is positive; its parts are written only when
    // positive, and its total always.
    if (u.ИтогВычСоциал > Money()) {
        XmlElement& g = AddXmlElement(e, QStringLiteral("РасчВычСоцБез219.2"));
        SetKIfPositive(g, QStringLiteral("СумБлагЦел"), u.СумБлагЦел);
        SetKIfPositive(g, QStringLiteral("СумОбуч"), u.СумОбуч);
        SetKIfPositive(g, QStringLiteral("СумЛечен"), u.СумЛечен);
        SetK(g, QStringLiteral("ИтогВычСоциал"), u.ИтогВычСоциал);
    }
    const SocialLimited& l = e2.РасчВычСоц219_2;
    // Contributions for another person's pension show even when nothing of them
    // is deducted.
    if (l.ИтогВычСоциал > Money() || l.СумПенсСтрахДр > Money() || l.СумНгПенсСтрахДр > Money()) {
        XmlElement& g = AddXmlElement(e, QStringLiteral("РасчВычСоц219.2"));
        SetKIfPositive(g, QStringLiteral("СумОбуч"), l.СумОбуч);
        SetKIfPositive(g, QStringLiteral("СумЛечен"), l.СумЛечен);
        SetKIfPositive(g, QStringLiteral("СумЛичСтрах"), l.СумЛичСтрах);
        SetKIfPositive(g, QStringLiteral("СумПенсСтрахДр"), l.СумПенсСтрахДр);
        SetKIfPositive(g, QStringLiteral("СумНгПенсСтрахДр"), l.СумНгПенсСтрахДр);
        SetKIfPositive(g, QStringLiteral("СумДопСтрахФЗ"), l.СумДопСтрахФЗ);
        SetK(g, QStringLiteral("ИтогВычСоциал"), l.ИтогВычСоциал);
    }
}

// Element and attribute names of one kind of pension contract.
struct PensionNames {
    const char16_t* group;
    const char16_t* total;
    const char16_t* row;
    const char16_t* date;
    const char16_t* number;
    const char16_t* paid;
    const char16_t* deduction;
    const char16_t* agent;
};

// The contracts of one kind with their total, when there are any.
void appendPensionGroup(XmlElement& parent, Money total, const std::vector<PensionRow>& rows,
                        const PensionNames& n) {
    // An empty row list writes nothing, not even the total. With at least one row, the total is
    // written even when it is zero.
    if (rows.empty())
        return;
    XmlElement& g = AddXmlElement(parent, QString::fromUtf16(n.group));
    SetK(g, QString::fromUtf16(n.total), total);
    for (const PensionRow& row : rows) {
        XmlElement& r = AddXmlElement(g, QString::fromUtf16(n.row));
        // Both kinds name the contract sign "ПрДогНПО".
        SetXmlAttribute(r, QStringLiteral("ПрДогНПО"), QString::number(row.sign));
        // Each row's date, number and amounts use the names passed in n; only ПрДогНПО and the
        // СведИст child are shared by both kinds.
        SetXmlAttribute(r, QString::fromUtf16(n.date), DateText(row.contractDate));
        SetXmlAttribute(r, QString::fromUtf16(n.number), row.contractNumber);
        SetK(r, QString::fromUtf16(n.paid), row.contributionPaid);
        SetK(r, QString::fromUtf16(n.deduction), row.forDeduction);
        SetK(r, QString::fromUtf16(n.agent), row.agentDeduction);
        // The organisation block is written for every row, including empty name, INN or KPP
        // values.
        XmlElement& org = AddXmlElement(r, QStringLiteral("СведИст"));
        SetXmlAttribute(org, QStringLiteral("Наим"), row.orgName);
        SetXmlAttribute(org, QStringLiteral("ИННЮЛ"), row.orgInn);
        SetXmlAttribute(org, QStringLiteral("КПП"), row.orgKpp);
    }
}

void appendPension(XmlElement& sheets, const kTSvodSumPrilE3& e3) {
    // The sheet is written when either list has rows; the list that is empty then adds nothing
    // through appendPensionGroup.
    if (e3.РасчСумПВВыч.empty() && e3.РасчСумСВВыч.empty())
        return;
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ВычДогНПО_ДПС"));
    SetK(e, QStringLiteral("СумВычОбщ"), e3.СумВычОбщ);
    // The first table feeds the РасчВычДогНПО group and the second the РасчВычДогДПС group; the
    // field order matches PensionNames.
    appendPensionGroup(e, e3.СумПВВычОбщ, e3.РасчСумПВВыч,
                       {u"РасчВычДогНПО", u"СумПВВычОбщ", u"РасчСумПВВыч", u"ДатаДогНПО",
                        u"НомДогНПО", u"СумПВОбщПер", u"СумПВВыч", u"СумВычПВПерНА"});
    appendPensionGroup(e, e3.СумСВВычОбщ, e3.РасчСумСВВыч,
                       {u"РасчВычДогДПС", u"СумСВВычОбщ", u"РасчСумСВВыч", u"ДатаДогДПС",
                        u"НомДогДПС", u"СумСВОбщПер", u"СумСВВыч", u"СумВычСВПерНА"});
}

// One group of the securities sheet: its amounts in order, written when the first
// two are positive together (the totals: when the first is).
struct Amount {
    const char16_t* name;
    Money value;
};

void appendSecuritiesGroup(XmlElement& parent, const char16_t* name,
                           std::initializer_list<Amount> amounts, bool firstOnly = false) {
    // Without firstOnly at least two amounts are read, which every caller here supplies.
    const Amount* a = amounts.begin();
    // Presence is tested on a sum. With 100 income and 0 expenses the total is 100, so the group
    // is written; with 0 and 0 it is left out. A negative second value can also hide a positive
    // first.
    const Money presence = firstOnly ? a[0].value : a[0].value + a[1].value;
    if (presence <= Money())
        return;
    XmlElement& e = AddXmlElement(parent, QString::fromUtf16(name));
    // Once the group is present, every listed amount is written, zeros included, in the listed
    // order.
    for (const Amount& amount : amounts)
        SetK(e, QString::fromUtf16(amount.name), amount.value);
}

void appendPlain(XmlElement& parent, const char16_t* name, const PlainOperations& g) {
    appendSecuritiesGroup(parent, name,
                          {{u"ДохСовОпер", g.ДохСовОпер},
                           {u"РасхСовОпер", g.РасхСовОпер},
                           {u"НалДохРезОпер", g.НалДохРезОпер}});
}

void appendLosses(XmlElement& parent, const char16_t* name, const SecuritiesLosses& g) {
    appendSecuritiesGroup(parent, name,
                          {{u"УбытОперЦБ", g.УбытОперЦБ}, {u"УбытФинИнсСС", g.УбытФинИнсСС}});
}

void appendSecurities(XmlElement& sheets, const kTSvodSumPrilJ& j) {
    // The sheet needs positive total income or losses carried from the previous period; each group
    // inside then applies its own test.
    if (j.ИтогСовОпер.ОбщПолучДох + j.УбытПредПер.УбытОперЦБ + j.УбытПредПер.УбытФинИнсСС <=
        Money())
        return;
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ДохОперЦБ"));
    const SecuritiesOrg& g1 = j.ДохОперЦБОрг;
    // The groups follow in document order. The helpers only add the groups that pass their own
    // tests.
    appendSecuritiesGroup(e, u"ДохОперЦБОрг",
                          {{u"ДохСовОпер", g1.ДохСовОпер},
                           {u"РасхСовОпер", g1.РасхСовОпер},
                           {u"УбытРезСовОпер", g1.УбытРезСовОпер},
                           {u"УбытУчРасчДох", g1.УбытУчРасчДох},
                           {u"УбытСовОперВыч", g1.УбытСовОперВыч},
                           {u"УбытОперЦБВыч", g1.УбытОперЦБВыч},
                           {u"НалДохРезОпер", g1.НалДохРезОпер}});
    const SecuritiesOrgAtPurchase& g2 = j.ДохОперЦБОргНеОрг;
    appendSecuritiesGroup(e, u"ДохОперЦБОргНеОрг",
                          {{u"ДохСовОпер", g2.ДохСовОпер},
                           {u"РасхСовОпер", g2.РасхСовОпер},
                           {u"УбытУчРасчДох", g2.УбытУчРасчДох},
                           {u"НалДохРезОпер", g2.НалДохРезОпер}});
    appendPlain(e, u"ДохОперЦБНеОрг", j.ДохОперЦБНеОрг);
    const InstrumentsOnSecurities& g4 = j.ДохФИССОргЦБ;
    appendSecuritiesGroup(e, u"ДохФИССОргЦБ",
                          {{u"ДохСовОпер", g4.ДохСовОпер},
                           {u"РасхСовОпер", g4.РасхСовОпер},
                           {u"УбытРезСовОпер", g4.УбытРезСовОпер},
                           {u"УбытУчРасчДохФИ", g4.УбытУчРасчДохФИ},
                           {u"УбытУчРасчДохЦБ", g4.УбытУчРасчДохЦБ},
                           {u"УбытПрмВыч", g4.УбытПрмВыч},
                           {u"НалДохРезОпер", g4.НалДохРезОпер}});
    const InstrumentsOther& g5 = j.ДохФИССОргНеЦБ;
    appendSecuritiesGroup(e, u"ДохФИССОргНеЦБ",
                          {{u"ДохСовОпер", g5.ДохСовОпер},
                           {u"РасхСовОпер", g5.РасхСовОпер},
                           {u"УбытРезСовОпер", g5.УбытРезСовОпер},
                           {u"УбытУчРасчДох", g5.УбытУчРасчДох},
                           {u"УбытПрмВыч", g5.УбытПрмВыч},
                           {u"НалДохРезОпер", g5.НалДохРезОпер}});
    appendPlain(e, u"ДохФИССНеОрг", j.ДохФИССНеОрг);
    appendPlain(e, u"ДохРЕПО", j.ДохРЕПО);
    appendPlain(e, u"ДохЗаймЦБ", j.ДохЗаймЦБ);
    appendLosses(e, u"УбытПредПер", j.УбытПредПер);
    appendLosses(e, u"УбытПрхПер", j.УбытПрхПер);
    const SecuritiesTotals& t = j.ИтогСовОпер;
    appendSecuritiesGroup(e, u"ИтогСовОпер",
                          {{u"ОбщПолучДох", t.ОбщПолучДох},
                           {u"ОбщНалогДох", t.ОбщНалогДох},
                           {u"РасхПрмВыч", t.РасхПрмВыч}},
                          true);
}

void appendHousing(XmlElement& sheets, const mTConstructionDeduct& p, const kTSvodSumPrilZ& z) {
    // Written whenever the caller passes a granted property deduction for a resident; no amount
    // test applies to the sheet itself.
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ВычИмущНов"));
    XmlElement& obj = AddXmlElement(e, QStringLiteral("СвОбъектРасх"));
    // The share in a house with its land goes under the share code.
    SetXmlAttribute(obj, QStringLiteral("КодНаимОб"),
                    QString::number(p.objectKind == 8 ? 4 : p.objectKind));
    SetXmlAttribute(obj, QStringLiteral("ВидСобствОб"), QString::number(p.ownershipKind));
    SetXmlAttribute(obj, QStringLiteral("ПризнакНП"), QString::number(p.taxpayerSign));
    // An investment purchase has only the act date. Otherwise the ownership registration date is
    // written, plus the land date for kinds above 4.
    if (p.byInvestment) {
        SetXmlAttribute(obj, QStringLiteral("ДатаАкт"), DateText(p.actDate));
    } else {
        SetXmlAttribute(obj, QStringLiteral("ДатаРегЖил"), DateText(p.rightRegDate));
        if (p.objectKind > 4)
            SetXmlAttribute(obj, QStringLiteral("ДатаРегЗем"), DateText(p.landRegDate));
    }
    // The application date is written only for ownership kind 3, or kind 1 together with taxpayer
    // sign 2.
    if (p.ownershipKind == 3 || (p.ownershipKind == 1 && p.taxpayerSign == 2))
        SetXmlAttribute(obj, QStringLiteral("ДатаЗаявВыч"), DateText(p.applicationDate));
    SetXmlAttribute(obj, QStringLiteral("ДолСобств"),
                    QStringLiteral("%1/%2").arg(p.shareNumerator).arg(p.shareDenominator));
    SetXmlAttribute(obj, QStringLiteral("ГодНачИспВыч"), YearText(p.firstUseYear));
    // Actual costs and interest paid appear only when positive, unlike the calculation amounts
    // below.
    SetKIfPositive(obj, QStringLiteral("СумРасхФакт"), z.СумРасхФакт);
    SetKIfPositive(obj, QStringLiteral("СумФактУплПроц"), z.СумФактУплПроц);

    AppendAddress(obj, QStringLiteral("АдрОбъект"),
                  {p.objectPostIndex, p.objectRegionCode, p.objectDistrict, p.objectCity,
                   p.objectLocality, p.objectStreet, p.objectHouse, p.objectBuilding,
                   p.objectFlat});

    XmlElement& calc = AddXmlElement(e, QStringLiteral("РасчИмущВыч"));
    // All fifteen amounts are written with SetK, zero or not, in this fixed order.
    const std::initializer_list<Amount> amounts = {{u"ВычНовЗачПред", z.ВычНовЗачПред},
                                                   {u"ВычНовЗачПредНД", z.ВычНовЗачПредНД},
                                                   {u"ВычНовЗачПредУп", z.ВычНовЗачПредУп},
                                                   {u"ВычПроцЗачПред", z.ВычПроцЗачПред},
                                                   {u"ВычПроцЗачПредНД", z.ВычПроцЗачПредНД},
                                                   {u"ВычПроцЗачПредУп", z.ВычПроцЗачПредУп},
                                                   {u"ОстВычПршПред", z.ОстВычПршПред},
                                                   {u"ПроцПршПред", z.ПроцПршПред},
                                                   {u"ВычНАУвед", z.ВычНАУвед},
                                                   {u"ПроцНАУвед", z.ПроцНАУвед},
                                                   {u"НалБаз13БезВыч", z.НалБаз13БезВыч},
                                                   {u"РасхНовВычНД", z.РасхНовВычНД},
                                                   {u"ПроцВычНД", z.ПроцВычНД},
                                                   {u"ОстВычПрхСлед", z.ОстВычПрхСлед},
                                                   {u"ПроцПрхСлед", z.ПроцПрхСлед}};
    for (const Amount& a : amounts)
        SetK(calc, QString::fromUtf16(a.name), a.value);
}

} // namespace

void AppendDeductionSheets(XmlElement& sheets, const mTDeclaration& d, const kTSvodSum& sum) {
    // Only the Resident form gets the standard, social and housing sheets. The other sheets depend
    // only on their calculated amounts.
    const bool resident = d.Form() == FormKind::Resident;
    // The call order is the element order in the file, so a new sheet must be inserted at its
    // place in the document.
    appendPropertySale(sheets, sum.prilH1);
    if (resident && d.standardDeduction.granted)
        appendStandard(sheets, sum.prilE1);
    if (resident && d.socialDeduction.granted)
        appendSocial(sheets, sum.prilE2);
    appendPension(sheets, sum.prilE3);
    appendSecurities(sheets, sum.prilJ);
    if (resident && d.propertyDeduction.granted)
        appendHousing(sheets, d.propertyDeduction, sum.prilZ);
}

void AppendPaymentLines(XmlElement& ndfl3, const kTSvodSum& sum) {
    // One ПодлУплВозв is written per calculated line, in list order; an empty list writes none.
    for (const PaymentLine& line : sum.list6.lines) {
        XmlElement& e = AddXmlElement(ndfl3, QStringLiteral("ПодлУплВозв"));
        SetXmlAttribute(e, QStringLiteral("ПрУплВозв"), line.lineKind);
        SetXmlAttribute(e, QStringLiteral("КБК"), line.budgetCode);
        SetXmlAttribute(e, QStringLiteral("ОКАТО"), line.okato);
        // The amount goes to ПодлУпл for line kind "1" and to ПодлВозв for kind "2", and the other
        // attribute gets "0". A line of any other kind has "0" in both.
        SetXmlAttribute(e, QStringLiteral("ПодлУпл"),
                        line.lineKind == QLatin1String("1") ? RubText(line.amount)
                                                            : QStringLiteral("0"));
        SetXmlAttribute(e, QStringLiteral("ПодлВозв"),
                        line.lineKind == QLatin1String("2") ? RubText(line.amount)
                                                            : QStringLiteral("0"));
    }
}
