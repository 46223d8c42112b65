#pragma once

// Shared by the files holding the forms' tables, one file a group of pages:
// the title pages and sections, the income sheets, the deduction sheets and
// 4-NDFL. Each line: code, caption, cells (kind, cells a row, rows), the XML
// source of its value, its place (grid row, grid column of the first cell).
// Lines resting on an inferred or unknown point of the approved blank are
// listed in docs/print-form.md.

#include "FormLayout.h"

#include <array>

namespace FormTables {

inline constexpr TCellKind N = TCellKind::None, T = TCellKind::Text, M = TCellKind::Money,
                           R = TCellKind::Roubles, D = TCellKind::Date, S = TCellKind::Share,
                           P = TCellKind::Percent;
// Amounts and taxes end at the right edge; their rouble cells start here.
inline constexpr quint8 A = 26;

inline constexpr TFormLine kNone[] = {{"", u"", N, 0, 0, u"", 0, 0}};
inline constexpr std::span<const TFormLine> kNothing(kNone, 0);

// Page 001 of both forms, 3-NDFL's title page and 4-NDFL, opens with the
// document's head and closes with who signs and what the tax office fills in;
// the two blanks differ there only in the signature line's words.
namespace Page001Parts {
inline constexpr TFormLine kHead[] = {
    {"", u"Форма по КНД", T, 7, 1, u"/КНД", 0, 34},
    {"", u"Номер корректировки", T, 3, 1, u"/НомКорр", 1, 8},
    {"", u"Налоговый период (год)", T, 4, 1, u"/ОтчетГод", 1, 20},
    {"", u"Представляется в налоговый орган (код)", T, 4, 1, u"/КодНО", 1, 37},
};
// Rows from the row of the page count.
inline constexpr TFormLine kPages[] = {
    {"", u"Декларация составлена на (страниц)", T, 3, 1, u"#pages", 0, 10},
    {"", u"с приложением подтверждающих документов или их копий на (листов)", T, 3, 1, u"", 0, 38},
};
// Rows from the foot's top; the signature line (row 7) comes between these two.
inline constexpr TFormLine kSigner[] = {
    {"", u"Достоверность и полноту сведений, указанных в настоящей декларации, подтверждаю:", N, 0,
     0, u"", 0, 0},
    {"", u"1 — налогоплательщик, 2 — представитель налогоплательщика", T, 1, 1,
     u"/Подписант/ПрПодп", 1, 24},
    {"", u"Фамилия", T, 20, 1, u"/Подписант/ФИО/Фамилия", 2, 7},
    {"", u"(фамилия, имя, отчество представителя налогоплательщика полностью)", N, 0, 0, u"", 2,
     28},
    {"", u"Имя", T, 20, 1, u"/Подписант/ФИО/Имя", 3, 7},
    {"", u"Отчество", T, 20, 1, u"/Подписант/ФИО/Отчество", 4, 7},
    {"", u"Наименование организации — представителя налогоплательщика", T, 20, 2,
     u"/Подписант/СвПред/НаимОрг", 5, 20},
};
inline constexpr quint8 kSignatureRow = 7;
inline constexpr TFormLine kSigned[] = {
    {"", u"Дата", D, 0, 1, u"/ДатаДок", 7, 20},
    {"", u"Наименование документа, подтверждающего полномочия представителя", T, 20, 2,
     u"/Подписант/СвПред/НаимДок", 8, 20},
    {"", u"Заполняется работником налогового органа", N, 0, 0, u"", 11, 0},
    {"", u"Сведения о представлении декларации. Данная декларация представлена (код)", T, 2, 1,
     u"!", 12, 24},
    {"", u"на (страницах)", T, 3, 1, u"!", 13, 6},
    {"", u"с приложением подтверждающих документов или их копий на (листах)", T, 3, 1, u"!", 13,
     38},
    {"", u"Дата представления декларации", D, 0, 1, u"!", 14, 12},
    {"", u"Зарегистрирована за №", T, 13, 1, u"!", 15, 12},
    {"", u"Фамилия, И. О. ____________________     Подпись ____________________", N, 0, 0, u"", 16,
     0},
};
} // namespace Page001Parts

// The lines of a page 001: the head, the form's own lines, the page count at
// pagesRow, the foot from footTop with the blank's signature line.
template <std::size_t Own>
constexpr auto Page001(const TFormLine (&own)[Own], quint8 pagesRow, quint8 footTop,
                       const char16_t* signature) {
    using namespace Page001Parts;
    std::array<TFormLine, std::size(kHead) + Own + std::size(kPages) + std::size(kSigner) + 1 +
                              std::size(kSigned)>
        all{};
    std::size_t at = 0;
    const auto put = [&](std::span<const TFormLine> lines, quint8 top) {
        for (TFormLine l : lines) {
            l.row = quint8(l.row + top);
            all[at++] = l;
        }
    };
    put(kHead, 0);
    put(own, 0);
    put(kPages, pagesRow);
    put(kSigner, footTop);
    all[at++] = {"", signature, N, 0, 0, u"", quint8(footTop + kSignatureRow), 0};
    put(kSigned, footTop);
    return all;
}

// The page kinds of each group, in the order of the printed declaration.
std::span<const TPageKind> TitleAndSections();
std::span<const TPageKind> IncomeSheets();
std::span<const TPageKind> DeductionSheets();
std::span<const TPageKind> Form4Ndfl();

} // namespace FormTables
