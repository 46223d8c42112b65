/*
 * Describes form 4-NDFL as data: a table of its lines and one page kind built from it, handed to
 * FormPageKinds through Form4Ndfl().
 */
#include "FormTables.h"

// The one page of 4-NDFL.

namespace FormTables {

namespace {

// ---- 4-НДФЛ ----

#define NP4 u"/СвНП/НПФЛ/"
// Each entry is a TFormLine: code, caption, kind, cells per row, rows, value source, grid row and
// column. The NP4 prefix makes the taxpayer sources absolute paths into the document.
constexpr TFormLine kForm4Own[] = {
    {"", u"Код категории налогоплательщика", T, 3, 1, NP4 u"ДокПредст", 2, 12},
    {"", u"Код по ОКАТО", T, 11, 1, NP4 u"ОКАТО", 2, 30},
    {"", u"Сведения о налогоплательщике", N, 0, 0, u"", 3, 0},
    {"", u"Фамилия", T, 34, 1, NP4 u"ФИО/Фамилия", 4, 7},
    {"", u"Имя", T, 34, 1, NP4 u"ФИО/Имя", 5, 7},
    {"", u"Отчество", T, 34, 1, NP4 u"ФИО/Отчество", 6, 7},
    {"", u"Номер контактного телефона", T, 20, 1, NP4 u"Тлф", 7, 21},
    {"010", u"Сумма предполагаемого дохода (руб.)", M, 12, 1, u"/НДФЛ4/ПредДоход", 9, A},
};
#undef NP4
constexpr auto kForm4 =
    Page001(kForm4Own, 11, 13,
            u"Подпись ____________________                                              М. П.");

// Form 4, barcode start 0340001, a title page that is always printed. The empty element makes its
// one sheet from the document itself, and the empty repeat means the page has no blocks.
constexpr TPageKind kKinds[] = {
    {u"4-НДФЛ", "0340001",
     u"Налоговая декларация о предполагаемом доходе физического лица (форма 4-НДФЛ)", 4, true, true,
     u"", u"", 0, 0, 0, kForm4, kNothing, kNothing},
};

} // namespace

std::span<const TPageKind> Form4Ndfl() {
    return kKinds;
}

} // namespace FormTables
