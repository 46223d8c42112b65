#pragma once

#include "model/FormKind.h"

#include <QHash>
#include <QStringList>
#include <span>
#include <vector>

// The calculation report's table (CalcReportTable.cpp): the captions of the
// values, the parts of the report and the formulas whose terms it shows.
namespace CalcReportTable {

// The forms a formula holds for, as bits.
constexpr quint8 FormBit(FormKind form) {
    return quint8(1 << int(form));
}
constexpr quint8 kResident = FormBit(FormKind::Resident);
constexpr quint8 kNonResident = FormBit(FormKind::NonResident);
constexpr quint8 kEveryForm = kResident | kNonResident;

// The parts in the order of the report: the rate sections, then the sheets.
struct PartRow {
    const char16_t* object; // path of the object in the calculation
    const char16_t* title;
    bool section;
};
std::span<const PartRow> Parts();

// Captions of values and of the groups and lists that hold them, by XML name.
// Where a name means different things in different places, the longer path
// ("object/name") is listed as well and wins.
const QHash<QString, QString>& Captions();

// A value formed as a sum or difference of others. Terms are "+path" or
// "-path"; a path without an object is in the result's own object; "*" in a
// path stands for every row of a list.
struct Formula {
    QString result;
    quint8 forms;
    bool floored; // a negative total gives zero
    QStringList terms;
};
// By the name of the value they form.
const QHash<QString, std::vector<Formula>>& FormulasByName();

} // namespace CalcReportTable
