/*
 * Checks a whole declaration against field rules and collects each value that breaks one as a
 * FieldFault, carrying its area, a dotted JSON path, a caption for the user and the problem text.
 * FieldFaults drives a single Walk through the sections in a fixed order: conditions, declarant,
 * income, currency, business, deductions. Each section builds Scope chains that name the object or
 * list element being checked, and each Walk check formats names only for a failing value. When
 * stopAtFirst is set, every check first asks done(), so the walk reports at most one fault, the
 * first found in that order.
 */
#include "FieldRules.h"

#include "DeclClasses.h"
#include "TextRule.h"

#include <cmath>
#include <limits>

namespace FieldRule {

// True only when the text has exactly the given length and every character is an ASCII digit; an
// empty string passes only when length is 0.
bool isDigits(QStringView text, qsizetype length) {
    if (text.size() != length)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// An inspection code fits only as exactly four ASCII digits, for example "7701"; "770" or "77O1"
// fail.
bool inspectionCodeFits(const QString& code) {
    return isDigits(code, 4);
}

// Accepts 0 through 99, so a zero code passes this check.
bool regionFits(qint64 code) {
    return code >= 0 && code <= 99;
}

} // namespace FieldRule

namespace {

// Days from 30.12.1899 to 01.01.0001 and to 31.12.9999: what the exchange file
// can write as a date.
constexpr double kFirstDay = -693593;
// Dates are day numbers as doubles, and date() accepts anything below kLastDay + 1, so a time of
// day within the last day still passes.
constexpr double kLastDay = 2958465;

// Captions for the twelve monthly income amounts of the standard deduction, indexed by month
// 0..11; the scope of those values has no name of its own, so the caption alone tells the user
// which month.
const char* const kMonthIncome[12] = {"Доходы: январь",  "Доходы: февраль", "Доходы: март",
                                      "Доходы: апрель",  "Доходы: май",     "Доходы: июнь",
                                      "Доходы: июль",    "Доходы: август",  "Доходы: сентябрь",
                                      "Доходы: октябрь", "Доходы: ноябрь",  "Доходы: декабрь"};
// Same indexing as kMonthIncome, for the monthly expense amounts.
const char* const kMonthExpense[12] = {"Расходы: январь",  "Расходы: февраль", "Расходы: март",
                                       "Расходы: апрель",  "Расходы: май",     "Расходы: июнь",
                                       "Расходы: июль",    "Расходы: август",  "Расходы: сентябрь",
                                       "Расходы: октябрь", "Расходы: ноябрь",  "Расходы: декабрь"};

// Which part of the declaration the values walked next belong to. Names are
// formed only for a value that breaks its rule: the check walks the whole
// declaration after every change the user makes.
struct Scope {
    FieldArea area;
    // Points at the enclosing scope, which must outlive this one; the walk keeps every parent as a
    // local or a temporary that lives through the calls made with its children.
    const Scope* parent = nullptr;
    const char* key = nullptr;  // the object's or list's key in the JSON form
    int index = -1;             // the element of that list
    const char* what = nullptr; // the element for the user, "%1" for its number

    // A child scope for element i of the list stored under listKey. The area is inherited, so
    // every value under one top scope lands in the same area.
    Scope element(const char* listKey, int i, const char* name) const {
        return {area, this, listKey, i, name};
    }
    // A child scope for a nested object: it adds a key to the path but no index and no name for
    // the user.
    Scope object(const char* objectKey) const { return {area, this, objectKey, -1, nullptr}; }

    // Builds the path from the root down, joining keys with dots and appending "[index]" with the
    // zero-based index; for example social, then element pensionContracts 2, gives
    // "socialDeduction.pensionContracts[2]".
    QString path() const {
        QString p = parent ? parent->path() : QString();
        if (key) {
            if (!p.isEmpty())
                p += QLatin1Char('.');
            p += QLatin1String(key);
        }
        if (index >= 0)
            p += QStringLiteral("[%1]").arg(index);
        return p;
    }
    // Joins the user names of all scopes that have one, outermost first, with ", ". The number
    // shown is index + 1, so the element at index 0 reads as number 1; a scope without a name adds
    // nothing.
    QString where() const {
        const QString up = parent ? parent->where() : QString();
        if (!what)
            return up;
        const QString mine = QString::fromUtf8(what).arg(index + 1);
        return up.isEmpty() ? mine : up + QStringLiteral(", ") + mine;
    }
    // The index in the top-level list the value belongs to.
    int item() const {
        // The outermost indexed ancestor wins. A row of source 2 gets 2 from its parent and
        // ignores its own row index; a scope with no indexed ancestor returns its own index, and
        // -1 at the top.
        const int up = parent ? parent->item() : -1;
        return up >= 0 ? up : index;
    }
};

class Walk {
public:
    // separator is the decimal separator used to print amounts in messages. stopAtFirst makes
    // done() true once any fault is held.
    Walk(QChar separator, bool stopAtFirst) : separator_(separator), stopAtFirst_(stopAtFirst) {}

    std::vector<FieldFault> faults;

    bool done() const { return stopAtFirst_ && !faults.empty(); }

    // Empty text is passed to TextRule like any other; only text it reports as not writable
    // becomes a fault, described by TextRule::fault.
    void text(const Scope& s, const char* key, const char* caption, const QString& value) {
        if (!done() && !TextRule::isWritable(value))
            add(s, key, caption, TextRule::fault(value));
    }

    // An amount typed on a page: never negative, in kopecks. The fields a page
    // takes in whole roubles are held to kopecks like the rest: older files
    // carry kopecks in them, and the export writes them. The number of whole
    // digits is left to the export, which has a form for any amount.
    void amount(const Scope& s, const char* key, const char* caption, Money value) {
        // The maximum raw value stands in for "no upper limit", so only the sign and the
        // two-decimal rule can fail here.
        limited(s, key, caption, value, Money::fromRaw(std::numeric_limits<qint64>::max()), 2);
    }

    void limited(const Scope& s, const char* key, const char* caption, Money value, Money max,
                 int decimals) {
        // unit is 10 raised to (4 - decimals) raw steps, which matches raw values carrying four
        // decimal places. For decimals 2, unit is 100, so a raw 12345 leaves remainder 45 and
        // fails; for decimals 4, unit is 1 and every value passes that part.
        qint64 unit = 1;
        for (int i = 0; i < 4 - decimals; ++i)
            unit *= 10;
        // All three conditions are tested at once so that a valid value returns before any text is
        // formatted. On failure, exactly one message is chosen, in the order negative, too many
        // decimals, over max.
        if (done() || (value >= Money() && value.raw() % unit == 0 && value <= max))
            return;
        const QString shown = value.toString(separator_);
        if (value < Money())
            add(s, key, caption, QStringLiteral("сумма не может быть отрицательной: ") + shown);
        else if (value.raw() % unit != 0)
            add(s, key, caption, QStringLiteral("больше двух знаков после запятой: ") + shown);
        else
            add(s, key, caption,
                QStringLiteral("значение больше допустимого (%1): %2")
                    .arg(max.toString(separator_), shown));
    }

    // A rate or a count of currency units: any size, never negative.
    void notNegative(const Scope& s, const char* key, const char* caption, qint64 value,
                     const QString& shown) {
        // Takes the value and its printed form separately, so both raw Money rates and plain unit
        // counts can go through one check.
        if (!done() && value < 0)
            add(s, key, caption, QStringLiteral("значение не может быть отрицательным: ") + shown);
    }

    void date(const Scope& s, const char* key, const char* caption, double value) {
        // The negated form also rejects NaN and infinities, since every comparison with NaN is
        // false. The value is printed with 17 significant digits, so the user sees the stored
        // number as it is.
        if (!done() && !(std::isfinite(value) && value >= kFirstDay && value < kLastDay + 1))
            add(s, key, caption,
                QStringLiteral("значение %1 не является датой").arg(value, 0, 'g', 17));
    }

    // Text rules come first. The four-digit rule is applied only to non-empty writable text, so
    // unwritable text gets one fault, not two, and an empty code is accepted.
    void inspectionCode(const Scope& s, const QString& value) {
        const char* key = "inspectionCode";
        const char* caption = "Номер инспекции";
        text(s, key, caption, value);
        if (!done() && !value.isEmpty() && TextRule::isWritable(value) &&
            !FieldRule::inspectionCodeFits(value))
            add(s, key, caption,
                QStringLiteral("код инспекции должен состоять из четырех цифр: «%1»").arg(value));
    }

    void region(const Scope& s, const char* key, const char* caption, qint64 value) {
        if (!done() && !FieldRule::regionFits(value))
            add(s, key, caption,
                QStringLiteral("код региона должен быть от 01 до 99: %1").arg(value));
    }

    // The property's region is kept as the picker's text: "0" or empty when none.
    void regionText(const Scope& s, const char* key, const char* caption, const QString& value) {
        // As in inspectionCode, the region rule runs only on writable, non-empty text that is not
        // the "0" meaning none.
        text(s, key, caption, value);
        if (done() || value.isEmpty() || value == QLatin1String("0") ||
            !TextRule::isWritable(value))
            return;
        // Passes only one or two ASCII digits with a value of at least 1: "7" and "77" pass, while
        // "00", "100" and "7a" fail.
        bool digits = value.size() <= 2;
        for (const QChar c : value)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digits || value.toInt() < 1)
            add(s, key, caption,
                QStringLiteral("код региона должен быть от 01 до 99: «%1»").arg(value));
    }

    // Months are 1-based here, from 1 to 12, unlike the 0-based month loops in deductions.
    void month(const Scope& s, const char* key, const char* caption, qint64 value) {
        if (!done() && (value < 1 || value > 12))
            add(s, key, caption,
                QStringLiteral("номер месяца должен быть от 1 до 12: %1").arg(value));
    }

private:
    // key null: the scope is the value itself (an element of an array of amounts).
    void add(const Scope& s, const char* key, const char* caption, const QString& problem) {
        FieldFault f;
        f.area = s.area;
        // The fault path is the scope path, plus the key when there is one. A null key leaves the
        // path ending at the element, for example "standardDeduction.monthIncome[3]", and takes
        // the list key from the scope as the fault's key.
        f.path = s.path();
        if (key) {
            if (!f.path.isEmpty())
                f.path += QLatin1Char('.');
            f.path += QLatin1String(key);
            f.key = QLatin1String(key);
        } else {
            f.key = QLatin1String(s.key);
        }
        const QString where = s.where();
        // With no named scope, the message starts with just the field caption; otherwise it
        // follows the element names from where(), for example a source number and then the field.
        f.where =
            (where.isEmpty() ? QStringLiteral("Поле «%1»") : where + QStringLiteral(", поле «%1»"))
                .arg(QString::fromUtf8(caption));
        // Records which top-level list element the fault belongs to, or -1 when the value is not
        // in any list.
        f.item = s.item();
        f.problem = problem;
        faults.push_back(std::move(f));
    }

    QChar separator_;
    bool stopAtFirst_;
};

// A caption shared by the withheld-tax amount of all three source lists.
const char* const kTaxWithheld = "Сумма налога удержанная";

// Walks each element of a list under its own scope, until the walk is done.
template <typename T, typename Fields>
void each(Walk& w, const Scope& top, const char* key, const char* what, const mTOwnedList<T>& list,
          Fields fields) {
    // Stops before the next element once done() is true. Each element's scope is a temporary that
    // lives for the one call to fields.
    for (int i = 0; i < list.Count() && !w.done(); ++i)
        fields(top.element(key, i, what), list.Get(i));
}

// Text fields common to the entries of the thirteen, thirty-five and thirty percent lists, checked
// under the element's scope.
void sourceTexts(Walk& w, const Scope& s, const mTSourseIncomeInfo& p) {
    w.text(s, "sourceName", "Наименование источника выплаты", p.sourceName);
    w.text(s, "sourceInn", "ИНН", p.sourceInn);
    w.text(s, "sourceKpp", "КПП", p.sourceKpp);
    w.text(s, "sourceOkato", "ОКАТО", p.sourceOkato);
}

// Used for both thirteen percent lists; only the area and the list key differ, so their faults
// keep separate areas and paths.
void thirteen(Walk& w, const Scope& top, const char* key,
              const mTOwnedList<mTThirteenPercent>& list) {
    each(w, top, key, "Источник выплаты № %1", list,
         [&](const Scope& s, const mTThirteenPercent& p) {
             sourceTexts(w, s, p);
             w.amount(s, "taxWithheld", kTaxWithheld, p.taxWithheld);
             w.amount(s, "taxComputed", "Сумма налога исчисленная", p.taxComputed);
             w.amount(s, "taxableIncome", "Облагаемая сумма дохода", p.taxableIncome);
             // Rows sit under the source scope, so a row fault's path reads like
             // "thirteenSources[1].rows[0].month" and its item is the source index 1.
             for (int r = 0; r < p.RowCount() && !w.done(); ++r) {
                 const mTThirteenPercent::IncomeRow& row = p.GetRow(r);
                 const Scope rs = s.element("rows", r, "доход № %1");
                 w.text(rs, "incomeName", "Наименование дохода", row.incomeName);
                 w.amount(rs, "amount", "Сумма дохода", row.amount);
                 w.amount(rs, "deductionAmount", "Сумма вычета (расхода)", row.deductionAmount);
                 w.month(rs, "month", "Месяц получения дохода", row.month);
             }
         });
}

void conditions(Walk& w, const mTDeclaration& d) {
    // A top-level scope with no key, so fields here have bare paths such as "signDate".
    const Scope s{FieldArea::Conditions};
    w.inspectionCode(s, d.inspectionCode);
    w.text(s, "inspectionName", "Наименование инспекции", d.inspectionName);
    w.amount(s, "expectedIncome", "Предполагаемый доход", d.expectedIncome);
    w.text(s, "representativeName", "ФИО представителя", d.representativeName);
    w.text(s, "representativeDocument", "Документ представителя", d.representativeDocument);
    w.text(s, "representativeOrgName", "Организация - представитель", d.representativeOrgName);
    w.date(s, "signDate", "Дата подписи", d.signDate);
}

void declarant(Walk& w, const mTDeclaration& d) {
    const mTPersonInformation& p = d.person;
    const Scope nameTop{FieldArea::DeclarantName};
    const Scope residenceTop{FieldArea::DeclarantAddress};
    // 4-NDFL takes its OKATO and phone beside the name.
    const Scope addressTop{d.Form() == FormKind::Ndfl4 ? FieldArea::DeclarantName
                                                       : FieldArea::DeclarantAddress};
    const Scope name = nameTop.object("person");
    const Scope residence = residenceTop.object("person");
    const Scope address = addressTop.object("person");
    w.text(name, "surname", "Фамилия", p.surname);
    w.text(name, "firstName", "Имя", p.firstName);
    w.text(name, "patronymic", "Отчество", p.patronymic);
    w.text(name, "inn", "ИНН", p.inn);
    w.date(name, "birthDate", "Дата рождения", p.birthDate);
    w.text(name, "birthPlace", "Место рождения", p.birthPlace);
    w.text(name, "idDocName", "Вид документа", p.idDocName);
    w.text(name, "idDocSeriesNumber", "Серия и номер", p.idDocSeriesNumber);
    w.date(name, "idDocIssueDate", "Дата выдачи", p.idDocIssueDate);
    w.text(name, "idDocIssuer", "Кем выдан", p.idDocIssuer);
    w.text(name, "citizenshipKind", "Гражданство", p.citizenshipKind);
    w.text(name, "citizenshipCode", "Код страны гражданства", p.citizenshipCode);
    w.text(name, "citizenshipCountry", "Страна гражданства", p.citizenshipCountry);
    w.text(residence, "postIndex", "Почтовый индекс", p.postIndex);
    w.region(residence, "regionCode", "Регион", p.regionCode);
    w.text(residence, "regionName", "Регион", p.regionName);
    w.text(residence, "district", "Район", p.district);
    w.text(residence, "city", "Город", p.city);
    w.text(residence, "locality", "Населенный пункт", p.locality);
    w.text(residence, "street", "Улица", p.street);
    w.text(residence, "house", "Дом", p.house);
    w.text(residence, "building", "Корпус", p.building);
    w.text(residence, "flat", "Квартира", p.flat);
    // These two use address, whose area depends on the form, while the other residence fields
    // always stay in DeclarantAddress.
    w.text(address, "okato", "ОКАТО", p.okato);
    w.text(address, "homePhone", "Телефон", p.homePhone);
    w.text(residence, "foreignAddress", "Адрес за пределами РФ", p.foreignAddress);
}

void income(Walk& w, const mTDeclaration& d) {
    // The two thirteen percent lists are walked under separate areas, and the fixed payments go
    // under the Thirteen area as a bare key.
    thirteen(w, Scope{FieldArea::Thirteen}, "thirteenSources", d.thirteenSources);
    thirteen(w, Scope{FieldArea::ThirteenNr}, "thirteenNrSources", d.thirteenNrSources);
    w.amount(Scope{FieldArea::Thirteen}, "foreignerFixedPayments", "Сумма фиксированных платежей",
             d.foreignerFixedPayments);
    // Dividends are the thirtySources list, grouped in the Dividends area; the thirty-five percent
    // sources have an area of their own.
    each(w, Scope{FieldArea::ThirtyFive}, "thirtyFiveSources", "Источник дохода по ставке 35% № %1",
         d.thirtyFiveSources, [&](const Scope& s, const mTThirtyFivePercent& p) {
             sourceTexts(w, s, p);
             w.amount(s, "totalIncome", "Сумма дохода", p.totalIncome);
             w.amount(s, "deductionAmount", "Сумма вычета", p.deductionAmount);
             w.amount(s, "taxWithheld", kTaxWithheld, p.taxWithheld);
         });
    each(w, Scope{FieldArea::Dividends}, "thirtySources", "Источник дивидендов № %1",
         d.thirtySources, [&](const Scope& s, const mTThirtyPercent& p) {
             sourceTexts(w, s, p);
             w.amount(s, "totalIncome", "Сумма дивидендов", p.totalIncome);
             w.amount(s, "taxableAmount", "Облагаемая сумма дивидендов", p.taxableAmount);
             w.amount(s, "taxWithheld", kTaxWithheld, p.taxWithheld);
         });
}

void currency(Walk& w, const mTDeclaration& d, QChar separator) {
    each(w, Scope{FieldArea::Currency}, "currencyIncomes", "Доход в валюте № %1", d.currencyIncomes,
         [&](const Scope& s, const mTCurrencyIncome& c) {
             w.text(s, "sourceName", "Источник выплаты", c.sourceName);
             w.text(s, "countryCode", "Код страны", c.countryCode);
             w.date(s, "incomeDate", "Дата получения дохода", c.incomeDate);
             w.date(s, "taxPaidDate", "Дата уплаты налога", c.taxPaidDate);
             w.text(s, "currencyCode", "Код валюты", c.currencyCode);
             w.text(s, "currencyName", "Наименование валюты", c.currencyName);
             // Rates are checked on their raw value for sign only; no decimal limit is applied to
             // them, unlike amounts.
             w.notNegative(s, "rateOnIncomeDate", "Курс валюты на дату дохода",
                           c.rateOnIncomeDate.raw(), c.rateOnIncomeDate.toString(separator));
             w.notNegative(s, "unitsOnIncomeDate", "Единиц валюты на дату дохода",
                           c.unitsOnIncomeDate, QString::number(c.unitsOnIncomeDate));
             w.notNegative(s, "rateOnTaxDate", "Курс валюты на дату уплаты налога",
                           c.rateOnTaxDate.raw(), c.rateOnTaxDate.toString(separator));
             w.notNegative(s, "unitsOnTaxDate", "Единиц валюты на дату уплаты налога",
                           c.unitsOnTaxDate, QString::number(c.unitsOnTaxDate));
             w.text(s, "incomeName", "Наименование дохода", c.incomeName);
             w.amount(s, "incomeInCurrency", "Полученный доход в иностранной валюте",
                      c.incomeInCurrency);
             w.amount(s, "taxInCurrency", "Налог, уплаченный в иностранной валюте",
                      c.taxInCurrency);
             w.amount(s, "deductionAmount", "Сумма вычета (расхода)", c.deductionAmount);
         });
}

void business(Walk& w, const mTDeclaration& d) {
    const Scope top{FieldArea::Business};
    each(w, top, "businessActivities", "Вид деятельности № %1", d.businessActivities,
         [&](const Scope& s, const mTBusinessNew& b) {
             w.text(s, "activityKind", "Вид деятельности", b.activityKind);
             w.text(s, "activityCode", "Код по ОКВЭД", b.activityCode);
             w.amount(s, "income", "Сумма дохода", b.income);
             w.amount(s, "expensesTotal", "Итого расходов", b.expensesTotal);
             w.amount(s, "materialExpenses", "Мат. расходы", b.materialExpenses);
             w.amount(s, "depreciation", "Амортизац. начисл.", b.depreciation);
             w.amount(s, "labourExpenses", "Оплата труда", b.labourExpenses);
             w.amount(s, "labourContractExpenses", "Оплата по трудовым договорам",
                      b.labourContractExpenses);
             w.amount(s, "otherExpenses", "Прочие расходы", b.otherExpenses);
             // Each part gets its own element scope and a null key, so its path ends in
             // "otherExpenseParts[n]" and its item is the activity index. The loop does not test
             // done(), but amount() does.
             for (std::size_t n = 0; n < b.otherExpenseParts.size(); ++n)
                 w.amount(
                     s.element("otherExpenseParts", int(n), "составляющая прочих расходов № %1"),
                     nullptr, "Сумма", b.otherExpenseParts[n]);
         });
    // These farm and advance-payment fields sit directly under the Business scope, outside any
    // list, so their item is -1.
    w.amount(top, "actualAdvancePayments", "Фактические платежи", d.actualAdvancePayments);
    w.amount(top, "accruedAdvancePayments", "Начисленные платежи", d.accruedAdvancePayments);
    w.date(top, "farmFoundedDate", "Год образования", d.farmFoundedDate);
    w.amount(top, "farmExemptIncome", "Необлагаемый доход", d.farmExemptIncome);
    // Private practice entries form a separate area, and only their name is checked.
    each(w, Scope{FieldArea::Repetit}, "repetitIncomes", "Частная практика № %1", d.repetitIncomes,
         [&](const Scope& s, const mTRepetitNew& r) {
             w.text(s, "repetitName", "Наименование", r.repetitName);
         });
}

void deductions(Walk& w, const mTDeclaration& d) {
    const mTStandartDeduct& st = d.standardDeduction;
    const Scope standardTop{FieldArea::Standard};
    const Scope standard = standardTop.object("standardDeduction");
    // The monthly arrays are walked as unnamed elements, so where() is empty and the month caption
    // alone identifies the field to the user.
    for (int m = 0; m < 12; ++m) {
        w.amount(standard.element("monthIncome", m, nullptr), nullptr, kMonthIncome[m],
                 st.monthIncome[std::size_t(m)]);
        w.amount(standard.element("monthExpense", m, nullptr), nullptr, kMonthExpense[m],
                 st.monthExpense[std::size_t(m)]);
    }

    const mTSocialDeduct& so = d.socialDeduction;
    const Scope socialTop{FieldArea::Social};
    const Scope social = socialTop.object("socialDeduction");
    w.amount(social, "charity", "благотворительность", so.charity);
    w.amount(social, "ownEducation", "свое обучение", so.ownEducation);
    w.amount(social, "treatment", "лечение", so.treatment);
    w.amount(social, "expensiveTreatment", "дорогостоящее лечение", so.expensiveTreatment);
    w.amount(social, "voluntaryInsurance", "добровольное страхование", so.voluntaryInsurance);
    w.amount(social, "extraPensionContributions", "дополнительные страховые пенсионные взносы",
             so.extraPensionContributions);
    // Child education amounts are elements with a null key, so each fault path ends in
    // "childEducation[i]" under "socialDeduction".
    for (int i = 0; i < so.ChildEducationCount(); ++i)
        w.amount(social.element("childEducation", i, "Обучение ребенка № %1"), nullptr,
                 "Сумма, уплаченная за обучение ребенка", so.GetChildEducation(i));
    // Unlike the child education loop, this one also stops between contracts once done() is true;
    // within a contract each check guards itself.
    for (int i = 0; i < so.PensionContractCount() && !w.done(); ++i) {
        const mTPens& c = so.GetPensionContract(i);
        const Scope s = social.element("pensionContracts", i, "Пенсионный договор № %1");
        w.text(s, "orgName", "Наименование организации или фонда", c.orgName);
        w.text(s, "orgInn", "ИНН", c.orgInn);
        w.text(s, "orgKpp", "КПП", c.orgKpp);
        w.text(s, "contractNumber", "Номер договора", c.contractNumber);
        w.date(s, "contractDate", "Дата договора", c.contractDate);
        w.amount(s, "contributionPaid", "Сумма взноса", c.contributionPaid);
        w.amount(s, "contributionClaimed", "Сумма взноса к вычету", c.contributionClaimed);
        w.amount(s, "agentDeduction", "Сумма вычета у налогового агента (код 319)",
                 c.agentDeduction);
    }

    const mTConstructionDeduct& p = d.propertyDeduction;
    const Scope propertyTop{FieldArea::Property};
    const Scope property = propertyTop.object("propertyDeduction");
    w.text(property, "objectPostIndex", "Почтовый индекс", p.objectPostIndex);
    // The region here is stored as text, so regionText is used instead of region.
    w.regionText(property, "objectRegionCode", "Код субъекта РФ", p.objectRegionCode);
    w.text(property, "objectRegionName", "Наименование субъекта РФ", p.objectRegionName);
    w.text(property, "objectDistrict", "Район", p.objectDistrict);
    w.text(property, "objectCity", "Город", p.objectCity);
    w.text(property, "objectLocality", "Населенный пункт", p.objectLocality);
    w.text(property, "objectStreet", "Улица", p.objectStreet);
    w.text(property, "objectHouse", "Дом", p.objectHouse);
    w.text(property, "objectBuilding", "Корпус", p.objectBuilding);
    w.text(property, "objectFlat", "Квартира", p.objectFlat);
    w.date(property, "rightRegDate", "Дата регистрации права собственности", p.rightRegDate);
    w.date(property, "landRegDate", "Дата регистрации права на земельный участок", p.landRegDate);
    w.date(property, "actDate", "Дата акта о передаче", p.actDate);
    w.date(property, "applicationDate", "Дата заявления о распределении вычета", p.applicationDate);
    w.date(property, "firstUseYear", "Год начала использования вычета", p.firstUseYear);
    w.amount(property, "objectCost", "Стоимость объекта (доли)", p.objectCost);
    w.amount(property, "carriedExpenses", "Сумма, перешедшая с предыдущего года",
             p.carriedExpenses);
    w.amount(property, "prevDeclExpenses", "Вычет по предыдущим годам по декларации",
             p.prevDeclExpenses);
    w.amount(property, "prevAgentExpenses", "Вычет по пред. годам у налогового агента",
             p.prevAgentExpenses);
    w.amount(property, "agentExpenses", "Вычет у налогового агента в отчетном году",
             p.agentExpenses);
    w.amount(property, "interestPaid", "Проценты по кредитам за все годы", p.interestPaid);
    w.amount(property, "carriedInterest", "Проценты, перешедшие с предыдущего года",
             p.carriedInterest);
    w.amount(property, "prevDeclInterest", "Вычет по процентам по предыдущим годам по декларации",
             p.prevDeclInterest);
    w.amount(property, "prevAgentInterest", "Вычет по процентам по пред. годам у налогового агента",
             p.prevAgentInterest);
    w.amount(property, "agentInterest", "Вычет по процентам у налогового агента в отчетном году",
             p.agentInterest);
    // The share is held to Money with four decimals, where unit is 1 and any raw value passes that
    // step, and a maximum of one rouble. A share of 0.5 passes; 1.5 fails as over the maximum, and
    // -0.1 fails as negative.
    w.limited(property, "partValue", "Доля", p.partValue, Money::fromRoubles(1), 4);

    const Scope securitiesTop{FieldArea::Securities};
    const Scope securities = securitiesTop.object("securitiesDeduction");
    w.amount(securities, "prevSecuritiesLoss", "Убыток по операциям с ценными бумагами",
             d.securitiesDeduction.prevSecuritiesLoss);
    w.amount(securities, "prevDerivativesLoss",
             "Убыток по операциям с финансовыми инструментами срочных сделок",
             d.securitiesDeduction.prevDerivativesLoss);
}

} // namespace

std::vector<FieldFault> FieldFaults(const mTDeclaration& declaration, QChar decimalSeparator,
                                    bool stopAtFirst) {
    // The same separator is used for Walk's own messages and for the rates printed in currency.
    Walk w(decimalSeparator, stopAtFirst);
    conditions(w, declaration);
    declarant(w, declaration);
    income(w, declaration);
    currency(w, declaration, decimalSeparator);
    business(w, declaration);
    deductions(w, declaration);
    // Faults come out in walk order: conditions, then declarant, income, currency, business and
    // deductions, and within each in the order the checks are called.
    return std::move(w.faults);
}
