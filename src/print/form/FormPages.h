#pragma once

#include "FormLayout.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

// An element of the exchange document with its attributes in their order.
struct TXmlNode {
    QString name;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<TXmlNode> children;

    // Null when the element has no such attribute.
    const QString* attr(QStringView n) const;
    // The first child of that name, or nullptr.
    const TXmlNode* child(QStringView n) const;
};

// One line as printed: its table entry, its grid row on the page and the text
// of its cells, one character a slot (an amount's point, a date's dots, a
// share's stroke included; a blank is an empty cell).
struct TFilledLine {
    const TFormLine* line = nullptr;
    int row = 0;
    QString cells;
    int cut = 0;                    // characters of the value beyond the last cell
    const TXmlNode* node = nullptr; // the element the value came from, if any
    QString attribute;
};

struct TFilledPage {
    const TPageKind* kind = nullptr;
    QString barcode; // eight digits
    int number = 0;  // "Стр.", counted from 1
    std::vector<TFilledLine> lines;
};

// The whole printed declaration, laid out from the exchange document alone.
struct TFilledForm {
    QString title;    // "3-НДФЛ за 2011 год — ИВАНОВ И. И."
    QString author;   // the declarant's full name
    QString inn;      // the frame's twelve cells
    QString surname;  // the line on every page after the first
    QString initials; // "И. И."
    std::vector<TFilledPage> pages;
    std::shared_ptr<const TXmlNode> document; // what the lines point into
};

// The form of the text; no pages, with error set, when the text holds no declaration.
TFilledForm FillForm(const QString& text, QString* error);

// Slots of one row of cells, and whether a slot is a separator drawn without a cell.
int SlotsPerRow(const TFormLine& line);
bool IsSeparatorSlot(const TFormLine& line, int slot);
// The cells of a value: capitals from the left, dashes after it and across an
// empty value; blank cells for what the tax office fills in.
QString CellText(const TFormLine& line, const QString& value, bool blank, int* cut = nullptr);

// The pages as text, one line each for the page (number, kind, barcode) and
// for every printed line (code or caption, then its cells): what the tests
// compare with their golden descriptions.
QString DescribeForm(const TFilledForm& form);
