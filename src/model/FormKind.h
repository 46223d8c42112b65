#pragma once

#include <QtGlobal>

// The three forms of the declaration. The document and the JSON form keep them
// as the numbers 0, 1 and 2.
enum class FormKind : quint8 {
    Resident = 0,    // 3-NDFL
    NonResident = 1, // 3-NDFL of a non-resident
    Ndfl4 = 2,       // 4-NDFL, the income expected in the year after
};

// The year the declaration is for.
inline constexpr int kTaxYear = 2011;
