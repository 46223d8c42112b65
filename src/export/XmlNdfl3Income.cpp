/*
 * Writes the income sheets of the declaration XML under the caller's sheets element: foreign
 * income per rate, business activities, exempt income, prizes, material benefit and professional
 * deductions. AppendIncomeSheets calls the helpers in a fixed order, and that order sets the order
 * of the child elements. Each helper reads one summed section of kTSvodSum, plus the declaration
 * where per-activity data is needed. A helper adds nothing when its section's driving total is
 * zero or negative.
 */
#include "XmlForms.h"
#include "XmlNdfl3.h"
#include "XmlTree.h"
#include "calc/BMLogik.h"
#include "model/DeclClasses.h"

namespace {

// One РасчДохНалИно child per foreign row; the country code is trimmed before PadCode, the
// currency code is not.
void appendForeignRow(XmlElement& parent, const ForeignIncomeRow& row) {
    XmlElement& e = AddXmlElement(parent, QStringLiteral("РасчДохНалИно"));
    SetXmlAttribute(e, QStringLiteral("ОКСМ"), PadCode(row.countryCode.trimmed(), 3));
    SetXmlAttribute(e, QStringLiteral("НаимИстДох"), row.sourceName);
    SetXmlAttribute(e, QStringLiteral("КодВалют"), PadCode(row.currencyCode, 3));
    SetXmlAttribute(e, QStringLiteral("ДатаДох"), DateText(row.incomeDate));
    SetXmlAttribute(e, QStringLiteral("КурсВалютДох"), row.rateOnIncomeDate);
    SetXmlAttribute(e, QStringLiteral("ДоходИноВал"), DotDecimal(row.incomeInCurrency));
    SetK(e, QStringLiteral("ДоходИноРуб"), row.incomeInRubles);
    // A zero or negative rouble tax drops all four tax attributes, payment date and rate included,
    // so an untaxed row carries only its income part.
    if (row.taxInRubles > Money()) {
        SetXmlAttribute(e, QStringLiteral("ДатаУплНал"), DateText(row.taxPaidDate));
        SetXmlAttribute(e, QStringLiteral("КурсВалютНал"), row.rateOnTaxDate);
        SetXmlAttribute(e, QStringLiteral("НалУплИноВал"), DotDecimal(row.taxInCurrency));
        SetK(e, QStringLiteral("НалУплИноРуб"), row.taxInRubles);
    }
    // The row's own "НалЗачРФОбщ" is its Russian tax; what is credited goes apart.
    SetR(e, QStringLiteral("НалЗачРФОбщ"), row.russianTax);
    // Only a positive credit is written; otherwise the attribute is left out.
    SetRIfPositive(e, QStringLiteral("НалогЗачРФОбщ"), row.credit);
}

// Totals come first, then the rows in list order; the rate text comes from the caller.
void appendForeign(XmlElement& sheets, const QString& rate, const kTSvodSumPrilB& b) {
    if (b.ДоходИноРубОбщ <= Money())
        return;
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ДоходИстИно"));
    SetXmlAttribute(e, QStringLiteral("Ставка"), rate);
    SetK(e, QStringLiteral("ДоходИноРубОбщ"), b.ДоходИноРубОбщ);
    SetK(e, QStringLiteral("НалУплИноРубОбщ"), b.НалУплИноРубОбщ);
    SetR(e, QStringLiteral("НалИсчислРФОбщ"), b.НалИсчислРФОбщ);
    SetR(e, QStringLiteral("НалЗачРФОбщ"), b.НалЗачРФОбщ);
    for (const ForeignIncomeRow& row : b.РасчДохНалИно)
        appendForeignRow(e, row);
}

// Unlike SetKIfPositive, negative amounts are written too; only an exact zero is omitted.
void setKIfNotZero(XmlElement& e, const QString& name, Money value) {
    if (!value.isZero())
        SetK(e, name, value);
}

// Needs both the business flag and at least one activity. The totals come from the summed section,
// but each РасчВидДеят row is built from the declaration's activity list, and farm details follow
// the rows.
void appendBusiness(XmlElement& sheets, const mTDeclaration& d, const kTSvodSumPrilV1& v) {
    if (!(d.incomeFlags() & mTDeclaration::kFlagBusiness) || d.businessActivities.Count() == 0)
        return;
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ДоходПредпр"));
    SetK(e, QStringLiteral("ДоходИт"), v.ДоходИт);
    SetK(e, QStringLiteral("ВычПрофИт"), v.ВычПрофИт);
    SetR(e, QStringLiteral("НачислАванИт"), v.НачислАванИт);
    SetRIfPositive(e, QStringLiteral("УплАванИт"), v.УплАванИт);
    for (const mTBusinessNew& a : d.businessActivities) {
        XmlElement& r = AddXmlElement(e, QStringLiteral("РасчВидДеят"));
        SetXmlAttribute(r, QStringLiteral("КодВД"), a.activityKind);
        // Only an entrepreneur's activity has an economic activity code.
        if (a.activityKind == QLatin1String("1"))
            SetXmlAttribute(r, QStringLiteral("ОКВЭД"), a.activityCode);
        SetK(r, QStringLiteral("Доход"), a.income);
        // Any non-zero flag counts as confirmed: then up to six confirmed amounts are written,
        // each only when non-zero, and the normative amount is ignored; otherwise only the
        // normative amount can appear, the same split as in mTBusinessNew::Fields.
        if (a.hasConfirmedExpenses) {
            setKIfNotZero(r, QStringLiteral("РасхФакт"), a.expensesTotal);
            setKIfNotZero(r, QStringLiteral("РасхФМат"), a.materialExpenses);
            setKIfNotZero(r, QStringLiteral("РасхФАмНач"), a.depreciation);
            setKIfNotZero(r, QStringLiteral("РасхФОплТруд"), a.labourExpenses);
            setKIfNotZero(r, QStringLiteral("РасхФТрДог"), a.labourContractExpenses);
            setKIfNotZero(r, QStringLiteral("РасхФПроч"), a.otherExpenses);
        } else {
            setKIfNotZero(r, QStringLiteral("РасхПредНорм"), a.unconfirmedExpenses);
        }
    }
    if (d.isFarm) {
        XmlElement& farm = AddXmlElement(e, QStringLiteral("СведКФХ"));
        SetXmlAttribute(farm, QStringLiteral("ГодРегКФХ"), YearText(d.farmFoundedDate));
        SetK(farm, QStringLiteral("ДоходНеНал"), d.farmExemptIncome);
    }
}

// Skipped when the non-taxable amount is zero or negative, even if the all-source income is
// positive.
void appendExemptGroup(XmlElement& parent, const QString& name, const ExemptGroup& g) {
    if (g.ДоходНеНал <= Money())
        return;
    XmlElement& e = AddXmlElement(parent, name);
    SetK(e, QStringLiteral("ДоходВсИст"), g.ДоходВсИст);
    SetK(e, QStringLiteral("ДоходНеНал"), g.ДоходНеНал);
}

// Reads months[0] to months[11], so row.months must hold at least twelve entries; months 1 and 12
// each lack one carried amount, giving four amounts against five for months 2 to 11.
void appendProducerRow(XmlElement& parent, const ProducerPayRow& row) {
    XmlElement& e = AddXmlElement(parent, QStringLiteral("ДохОплСХ"));
    SetK(e, QStringLiteral("ДоходНеНал"), row.ДоходНеНал);
    for (int m = 1; m <= 12; ++m) {
        const ProducerMonth& month = row.months[std::size_t(m - 1)];
        XmlElement& me = AddXmlElement(e, QStringLiteral("СумДохМес"));
        SetXmlAttribute(me, QStringLiteral("Месяц"), PadCode(m, 2));
        SetK(me, QStringLiteral("ОплТрудОбщ"), month.ОплТрудОбщ);
        SetK(me, QStringLiteral("ОплТрудНатур"), month.ОплТрудНатур);
        // Nothing is carried into January or out of December.
        if (m > 1)
            SetK(me, QStringLiteral("ДохНеНалПред"), month.ДохНеНалПред);
        SetK(me, QStringLiteral("ДоходНеНалМ"), month.ДоходНеНалМ);
        if (m < 12)
            SetK(me, QStringLiteral("ДохНеНалПослед"), month.ДохНеНалПослед);
    }
    // Individual only when the INN is not 10 characters and the KPP is blank: a 12-character INN
    // with a blank KPP gives СвФЛ, while a 10-character INN or any non-blank KPP gives СвОрг with
    // both values.
    if (row.sourceInn.size() != 10 && IsBlank(row.sourceKpp)) {
        XmlElement& fl = AddXmlElement(e, QStringLiteral("СвФЛ"));
        SetXmlAttribute(fl, QStringLiteral("ИННФЛ"), row.sourceInn);
    } else {
        XmlElement& org = AddXmlElement(e, QStringLiteral("СвОрг"));
        SetXmlAttribute(org, QStringLiteral("ИННЮЛ"), row.sourceInn);
        SetXmlAttribute(org, QStringLiteral("КПП"), row.sourceKpp);
    }
}

void appendExempt(XmlElement& sheets, const kTSvodSumPrilM& m) {
    if (m.ДохНеНалОбщ <= Money())
        return;
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ДоходОсвПрев"));
    SetK(e, QStringLiteral("ДохНеНалОбщ"), m.ДохНеНалОбщ);
    SetK(e, QStringLiteral("ДохНеНалОплСХ"), m.ДохНеНалОплСХ);
    // Each named group filters itself; its group pointer is dereferenced, so groups() must not
    // yield a null one.
    for (const kTSvodSumPrilM::NamedGroup& g : m.groups())
        appendExemptGroup(e, g.name, *g.group);
    // Producer rows need their own positive total, apart from the overall one checked above.
    if (m.ДохНеНалОплСХ > Money()) {
        for (const ProducerPayRow& row : m.ДохОплСХ)
            appendProducerRow(e, row);
    }
}

void appendPrizes(XmlElement& sheets, const kTSvodSumPrilM2& m2) {
    if (m2.ДоходНеНалОбщ <= Money())
        return;
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ДоходИгрПриз"));
    SetK(e, QStringLiteral("ДоходНеНалОбщ"), m2.ДоходНеНалОбщ);
    for (const PrizeRow& row : m2.СвДоход) {
        XmlElement& r = AddXmlElement(e, QStringLiteral("СвДоход"));
        SetK(r, QStringLiteral("Доход"), row.Доход);
        SetK(r, QStringLiteral("ДоходНеНал"), row.ДоходНеНал);
        AppendSourceIdentity(r, row.sourceInn, row.sourceKpp, row.sourceName);
    }
}

void appendBenefit(XmlElement& sheets, const kTSvodSumPrilM3& m3) {
    if (m3.НалогУдЛОбщ <= Money())
        return;
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ДоходМатВыг"));
    SetR(e, QStringLiteral("НалогУдЛОбщ"), m3.НалогУдЛОбщ);
    for (const BenefitRow& row : m3.РасчНалогУдЛ) {
        XmlElement& r = AddXmlElement(e, QStringLiteral("РасчНалогУдЛ"));
        SetK(r, QStringLiteral("Доход"), row.Доход);
        SetR(r, QStringLiteral("НалогУдЛ"), row.НалогУдЛ);
        // Written only at exactly 11 characters; any other length, blank included, drops the
        // attribute but keeps the row.
        if (row.sourceOkato.size() == 11)
            SetXmlAttribute(r, QStringLiteral("ОКАТО"), row.sourceOkato);
        AppendSourceIdentity(r, row.sourceInn, row.sourceKpp, row.sourceName);
    }
}

void appendProfPair(XmlElement& parent, const QString& name, const QString& incomeName,
                    const ProfPair& pair) {
    // Skipped when the deduction is zero or negative, even if the income is positive; the caller
    // names both the element and its income attribute.
    if (pair.СумРасхВыч <= Money())
        return;
    XmlElement& e = AddXmlElement(parent, name);
    SetK(e, incomeName, pair.income);
    SetK(e, QStringLiteral("СумРасхВыч"), pair.СумРасхВыч);
}

void appendProfessional(XmlElement& sheets, const QString& source, const kTSvodSumPrilGBase& g) {
    if (g.РасходОбщИт <= Money())
        return;
    XmlElement& e = AddXmlElement(sheets, QStringLiteral("ВычПрофВозн"));
    // The caller passes "1" for prilG and "2" for prilG_In.
    SetXmlAttribute(e, QStringLiteral("ПрИст"), source);
    SetK(e, QStringLiteral("РасходОбщИт"), g.РасходОбщИт);
    for (const kTSvodSumPrilGBase::NamedPair& p : g.pairs())
        appendProfPair(e, p.name, p.incomeName, *p.pair);
}

} // namespace

void AppendIncomeSheets(XmlElement& sheets, const mTDeclaration& d, const kTSvodSum& sum) {
    // Foreign sheets need the currency flag and come in rate order 09, 13, 35, each still checking
    // its own total; the remaining helpers always run and filter themselves.
    if (d.incomeFlags() & mTDeclaration::kFlagCurrency) {
        appendForeign(sheets, QStringLiteral("09"), sum.prilB9);
        appendForeign(sheets, QStringLiteral("13"), sum.prilB13);
        appendForeign(sheets, QStringLiteral("35"), sum.prilB35);
    }
    appendBusiness(sheets, d, sum.prilV1);
    appendExempt(sheets, sum.prilM);
    appendPrizes(sheets, sum.prilM2);
    appendBenefit(sheets, sum.prilM3);
    appendProfessional(sheets, QStringLiteral("1"), sum.prilG);
    appendProfessional(sheets, QStringLiteral("2"), sum.prilG_In);
}
