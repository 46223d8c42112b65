#pragma once

#include <QString>
#include <span>

// The approved paper forms as data: every page kind is one table of lines
// (code, caption, cells, the XML source of the value, its place on the page),
// all of them in this folder, one file a group of pages (FormTables.h names
// them). The drawing code reads nothing else.

// How a value sits in its cells.
enum class TCellKind : quint8 {
    None,    // a heading or a note: the caption alone
    Text,    // cells × lines, capitals from the left, dashes after
    Money,   // rouble cells, a point, two kopeck cells
    Roubles, // whole-rouble cells
    Date,    // ДД.ММ.ГГГГ
    Share,   // cells each side of "/"
    Percent, // cells, then "%"
};

struct TFormLine {
    const char* code;        // line code as printed ("010"); "" where the form has none
    const char16_t* caption; // as printed; for a line without a caption of its own, ""
    TCellKind kind;
    quint8 cells; // cells of one row (rouble cells of an amount, cells each side of a share)
    quint8 lines; // rows of cells a text takes
    // Where the value comes from: an attribute path below the sheet's element
    // ("Child/Attr"), from the document when it starts with "/", alternatives
    // separated by "|". "" for cells left to the dashes, "!" for cells the tax
    // office fills in, "#pages" for the number of pages printed.
    const char16_t* source;
    quint8 row;    // grid row within the page's part (head, block or tail)
    quint8 column; // grid column of the first cell (of the caption for a heading)
};

struct TPageKind {
    const char16_t* name;    // as a person calls the page: "Лист А"
    const char* barcode;     // the first seven digits of the page's barcode
    const char16_t* heading; // printed above the lines
    int form;                // 3 or 4
    bool titlePage;          // page 001: its own signer block, no surname line
    bool always;             // printed even when the declaration has nothing for it
    // The element, from Документ, that makes one sheet of this kind (one per
    // element found); "" for the document itself.
    const char16_t* element;
    // Children of the sheet's element printed as blocks, in document order,
    // alternatives separated by "|"; "" for a page without blocks.
    const char16_t* repeat;
    quint8 blockTop;                  // grid row where the first block starts
    quint8 blockRows;                 // rows one block takes
    quint8 blocksPerPage;             // at most this many blocks on one copy of the page
    std::span<const TFormLine> head;  // on every copy
    std::span<const TFormLine> block; // once per block, rows counted from the block's top
    std::span<const TFormLine> tail;  // once, on the last copy, after the last block
};

// The page kinds in the order of the printed declaration.
std::span<const TPageKind> FormPageKinds();

// The page grid, in points on A4 portrait.
namespace FormGrid {
constexpr qreal kPageWidth = 595.276, kPageHeight = 841.89;
constexpr qreal kLeft = 28;       // x of column 0
constexpr qreal kCellWidth = 13;  // one column
constexpr int kColumns = 41;      // columns 0..40
constexpr qreal kBodyTop = 132;   // y of row 0
constexpr qreal kRowHeight = 18;  // one row
constexpr int kBodyRows = 35;     // rows 0..34
constexpr qreal kCellHeight = 15; // a cell's frame, centred in its row
} // namespace FormGrid

// The barcode's eighth digit: EAN-8 check digit of the first seven.
QChar Ean8CheckDigit(const QString& seven);
