/*
 * Sorts income rows into five income-and-deduction pairs by a table of code rules, caps each
 * pair's deduction at its income and sums the capped deductions. Compute feeds rows to add, which
 * only adds to the pairs and never clears them, and then calls finish. pairs() gives names and
 * pointers in table order for ToJson.
 */
#include "SvodPrilG.h"

#include "model/DeclClasses.h"

namespace {

// A rule matches a row when the income code lies in the range and the deduction code is equal. The
// two 2201 to 2209 rules are told apart only by deduction code 404 or 405.
struct PairRule {
    qint32 incomeFrom, incomeTo; // a range of income codes, both included
    qint32 deductionCode;
    ProfPair kTSvodSumPrilGBase::*pair;
    const char16_t* name;
    const char16_t* incomeName;
};

// Author's fees are 2201 to 2209; 2210 is not one of them.
const PairRule kPairs[] = {
    {2010, 2010, 403, &kTSvodSumPrilGBase::РасхФактДогГПХ, u"РасхФактДогГПХ", u"СумДохДогГПХ"},
    {2201, 2209, 404, &kTSvodSumPrilGBase::РасхФактАвтВозн, u"РасхФактАвтВозн", u"СумАвторВозн"},
    {2201, 2209, 405, &kTSvodSumPrilGBase::РасхНормАвтВозн, u"РасхНормАвтВозн", u"СумАвторВозн"},
    {1540, 1540, 315, &kTSvodSumPrilGBase::РасхФактУстКап, u"РасхФактУстКап", u"СумДохУстКап"},
    {1550, 1550, 314, &kTSvodSumPrilGBase::РасхФактДолСтр, u"РасхФактДолСтр", u"СумДохДолСтр"},
};

} // namespace

void kTSvodSumPrilGBase::Reset() {
    for (const PairRule& rule : kPairs)
        this->*rule.pair = ProfPair();
    РасходОбщИт = Money();
}

void kTSvodSumPrilGBase::add(qint32 incomeCode, qint32 deductionCode, Money income, Money deduction,
                             bool onlyContracts) {
    for (const PairRule& rule : kPairs) {
        if (incomeCode < rule.incomeFrom || incomeCode > rule.incomeTo ||
            deductionCode != rule.deductionCode)
            continue;
        // A row that matches any pair but the contract one is dropped, not tried against later
        // rules.
        if (onlyContracts && rule.pair != &kTSvodSumPrilGBase::РасхФактДогГПХ)
            return;
        ProfPair& p = this->*rule.pair;
        p.income += income;
        p.СумРасхВыч += deduction;
        return;
    }
}

void kTSvodSumPrilGBase::finish() {
    РасходОбщИт = Money();
    for (const PairRule& rule : kPairs) {
        ProfPair& p = this->*rule.pair;
        // The deduction is capped at the pair's income: income 100 with deduction 150 gives 100.
        // The total is rebuilt from zero on each call.
        p.СумРасхВыч = qMin(p.СумРасхВыч, p.income);
        РасходОбщИт += p.СумРасхВыч;
    }
}

// The pointers point into this object and are valid only while it lives.
std::vector<kTSvodSumPrilGBase::NamedPair> kTSvodSumPrilGBase::pairs() const {
    std::vector<NamedPair> named;
    for (const PairRule& rule : kPairs)
        named.push_back({QString::fromUtf16(rule.name), QString::fromUtf16(rule.incomeName),
                         &(this->*rule.pair)});
    return named;
}

CalcJson kTSvodSumPrilGBase::ToJson() const {
    CalcJson j;
    j.money(QStringLiteral("РасходОбщИт"), РасходОбщИт);
    for (const NamedPair& p : pairs())
        j.object(p.name, CalcJson()
                             .money(p.incomeName, p.pair->income)
                             .money(QStringLiteral("СумРасхВыч"), p.pair->СумРасхВыч));
    return j;
}

bool kTSvodSumPrilG::Compute(const mTDeclaration& d) {
    // With no payer list nothing is added, but finish still runs. On the non-resident form only
    // the contract pair is filled.
    if (const mTOwnedList<mTThirteenPercent>* payers = d.ThirteenPayers()) {
        for (const mTThirteenPercent& s : *payers)
            for (const mTThirteenPercent::IncomeRow& r : s.rows())
                add(r.incomeCode, r.deductionCode, r.amount, r.deductionAmount,
                    d.Form() == FormKind::NonResident);
    }
    finish();
    return true;
}

bool kTSvodSumPrilG_In::Compute(const mTDeclaration& d) {
    if (d.incomeFlags() & mTDeclaration::kFlagCurrency)
        for (const mTCurrencyIncome& c : d.currencyIncomes)
            add(c.incomeCode, c.deductionCode, c.incomeInRubles, c.deductionAmount, false);
    finish();
    return true;
}
