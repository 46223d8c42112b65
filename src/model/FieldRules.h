#pragma once

#include <QString>
#include <vector>

class mTDeclaration;

// The rules every value of the declaration keeps, whether it was typed on a
// page, read from an older file or built from JSON: texts the export can write,
// amounts in the range of their fields (non-negative, the digits a page takes),
// codes in their range, dates a calendar has. The JSON form refuses a value that
// breaks one; the whole-document check finds any that reached the model, so an
// export never fails after the check passed.

// Where a value is typed. The check turns this into a page and a field.
enum class FieldArea {
    Conditions,
    DeclarantName,
    DeclarantAddress,
    Thirteen,
    ThirteenNr,
    Dividends,
    ThirtyFive,
    Currency,
    Business,
    Repetit,
    Standard,
    Social,
    Property,
    Securities,
};

struct FieldFault {
    FieldArea area = FieldArea::Conditions;
    // As the JSON form names it: "thirteenSources[0].rows[2].amount".
    QString path;
    // The value's own name in the model: "amount".
    QString key;
    // The value for the user: "Источник выплаты № 1, доход № 3, поле «Сумма дохода»".
    QString where;
    // Its index in its list; -1 outside lists.
    int item = -1;
    // What is wrong: "сумма не может быть отрицательной: -5".
    QString problem;
};

// Every value that breaks its rule, in the order of the pages. Amounts in the
// problems are written with decimalSeparator. stopAtFirst: at most one.
std::vector<FieldFault> FieldFaults(const mTDeclaration& declaration, QChar decimalSeparator,
                                    bool stopAtFirst = false);

// The single rules, for the fields that take a value one at a time.
namespace FieldRule {
// Exactly length decimal digits, as the codes of the directories are written.
bool isDigits(QStringView text, qsizetype length);
// An inspection code: four digits (empty means not given, which the check
// reports on its own).
bool inspectionCodeFits(const QString& code);
// A region code: 0 (not chosen) or 1 to 99.
bool regionFits(qint64 code);
} // namespace FieldRule
