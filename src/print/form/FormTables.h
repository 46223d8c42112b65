#pragma once

// Shared by the files holding the forms' tables, one file a group of pages:
// the title pages and sections, the income sheets, the deduction sheets and
// 4-NDFL. Each line: code, caption, cells (kind, cells a row, rows), the XML
// source of its value, its place (grid row, grid column of the first cell).
// Lines resting on an inferred or unknown point of the approved blank are
// listed in docs/print-form.md.

#include "FormLayout.h"

namespace FormTables {

inline constexpr TCellKind N = TCellKind::None, T = TCellKind::Text, M = TCellKind::Money,
                           R = TCellKind::Roubles, D = TCellKind::Date, S = TCellKind::Share,
                           P = TCellKind::Percent;
// Amounts and taxes end at the right edge; their rouble cells start here.
inline constexpr quint8 A = 26;

inline constexpr TFormLine kNone[] = {{"", u"", N, 0, 0, u"", 0, 0}};
inline constexpr std::span<const TFormLine> kNothing(kNone, 0);

// The page kinds of each group, in the order of the printed declaration.
std::span<const TPageKind> TitleAndSections();
std::span<const TPageKind> IncomeSheets();
std::span<const TPageKind> DeductionSheets();
std::span<const TPageKind> Form4Ndfl();

} // namespace FormTables
