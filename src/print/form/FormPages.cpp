/*
 * Turns the exchange document's text into laid-out declaration pages. FillForm parses the text and
 * finds the document element. It picks the form number, fills the frame fields (title, surname,
 * initials, ИНН) and then runs every page kind of that form over its sheets. TFiller pours each
 * sheet into pages: the head repeats on each page, repeated blocks are split across pages, and the
 * tail goes after the last block. resolve finds each line's value and CellText turns it into
 * cells. Page-count lines stay empty until all pages exist, and DescribeForm renders the result as
 * text.
 */
#include "FormPages.h"

#include <QStringList>
#include <algorithm>
#include <limits>

// Defined elsewhere; FillForm returns an empty form as soon as this returns false.
bool ParseFormXml(const QString& text, TXmlNode& root, QString* error);

namespace {

// Fills every cell a value leaves empty, and stands for a whole empty amount or date.
constexpr QChar kDash = u'-';

// Reads a table's null-terminated UTF-16 text as a QString.
QString fromTable(const char16_t* s) {
    return QString::fromUtf16(s);
}

// What a source names: the element and attribute, or nothing.
struct TFound {
    // Null when no alternative matched; attribute and value are then empty.
    const TXmlNode* node = nullptr;
    QString attribute;
    QString value;
};

// The first alternative of source that the document holds.
TFound resolve(QStringView source, const TXmlNode& here, const TXmlNode& document) {
    // Alternatives are tried left to right, and the first one whose element path exists and whose
    // last step is a present attribute wins. A leading slash starts from the document instead of
    // here. For example, "a/b|c" first reads attribute b of here's first child a, and reads here's
    // own attribute c only if that fails.
    for (QStringView alternative : source.split(u'|')) {
        const TXmlNode* node = &here;
        if (alternative.startsWith(u'/')) {
            node = &document;
            alternative = alternative.mid(1);
        }
        const auto steps = alternative.split(u'/');
        // Every step but the last names an element; child takes the first of that name, and a
        // missing one leaves node null so the next alternative is tried.
        for (qsizetype i = 0; node && i + 1 < steps.size(); ++i)
            node = node->child(steps[i]);
        if (!node)
            continue;
        if (const QString* value = node->attr(steps.last()))
            return {node, steps.last().toString(), *value};
    }
    // Nothing found: the caller prints the value's empty form.
    return {};
}

// Every element at path below from: the first of each name on the way, all of the last.
void elementsAt(const TXmlNode& from, QStringView path, std::vector<const TXmlNode*>& out) {
    // An empty path stands for from itself.
    if (path.isEmpty()) {
        out.push_back(&from);
        return;
    }
    const auto steps = path.split(u'/');
    const TXmlNode* node = &from;
    // Intermediate steps follow only the first child of each name; only the last step collects
    // every match, in document order.
    for (qsizetype i = 0; node && i + 1 < steps.size(); ++i)
        node = node->child(steps[i]);
    if (!node)
        return;
    for (const TXmlNode& c : node->children)
        if (c.name == steps.last())
            out.push_back(&c);
}

// Rows a set of lines spans: the furthest row plus its height, with a line whose lines is 0
// counted as one. For example, a line at row 0 with 2 lines and one at row 3 with 0 lines give
// max(2, 4) = 4.
int rowsOf(std::span<const TFormLine> lines) {
    int rows = 0;
    for (const TFormLine& l : lines)
        rows = std::max(rows, int(l.row) + std::max(1, int(l.lines)));
    return rows;
}

// Left-aligns text in cells. A longer text is cut to cells and the dropped count is added to *cut,
// so cut must not be null; a shorter text is padded with dashes. For example, "12" in 5 cells
// gives "12---", and "123456" in 4 gives "1234" and adds 2.
QString fill(const QString& text, int cells, int* cut) {
    if (text.size() > cells) {
        *cut += int(text.size()) - cells;
        return text.left(cells);
    }
    return text + QString(cells - text.size(), kDash);
}

// First letter of the trimmed name plus a point; empty for a missing or blank name.
QString initial(const QString* name) {
    return name && !name->trimmed().isEmpty() ? name->trimmed().left(1) + QLatin1Char('.')
                                              : QString();
}

// Appends pages to form_ one sheet at a time. Page numbers are the running page count, so sheets
// must be added in print order.
class TFiller {
public:
    TFiller(TFilledForm& form, const TXmlNode& document) : form_(form), document_(document) {}

    void addSheet(const TPageKind& kind, const TXmlNode& sheet) {
        // Each non-empty alternative of repeat adds its elements in turn, so all blocks of the
        // first alternative come before those of the second.
        std::vector<const TXmlNode*> blocks;
        for (QStringView alternative : QStringView(kind.repeat).split(u'|'))
            if (!alternative.isEmpty())
                elementsAt(sheet, alternative, blocks);
        // A sheet with no blocks and no head or tail value found in it prints no page unless its
        // kind is always printed.
        if (!kind.always && blocks.empty() && !holdsData(kind, sheet))
            return;
        const int tailRows = rowsOf(kind.tail);
        // Zero blocksPerPage means no count limit; only the body's height then ends a page.
        const std::size_t perPage =
            kind.blocksPerPage ? kind.blocksPerPage : std::numeric_limits<std::size_t>::max();
        std::size_t next = 0;
        for (;;) {
            TFilledPage& page = newPage(kind);
            addLines(page, kind.head, sheet, 0);
            int top = kind.blockTop;
            std::size_t onPage = 0;
            // A page always takes at least one block, even if that block overruns the body. After
            // the first, it takes blocks while they fit and the count limit allows.
            while (next < blocks.size() && onPage < perPage &&
                   (onPage == 0 || top + kind.blockRows <= FormGrid::kBodyRows)) {
                // The last block goes on with the totals when they would not fit beside it.
                const bool last = next + 1 == blocks.size();
                // For example, with a 40-row body, top 30, a 6-row block and a 5-row tail: 30 + 6
                // + 5 = 41 > 40, so the last block moves to the next page.
                if (last && onPage > 0 && top + kind.blockRows + tailRows > FormGrid::kBodyRows)
                    break;
                addLines(page, kind.block, *blocks[next++], top);
                top += kind.blockRows;
                ++onPage;
            }
            // Blocks remain: start another page, which repeats the head.
            if (next < blocks.size())
                continue;
            // The tail does not fit under the last block, so it gets a page of its own after the
            // head; otherwise it follows the last block. With no blocks at all, it starts at
            // blockTop on the first page.
            if (top + tailRows > FormGrid::kBodyRows) {
                TFilledPage& rest = newPage(kind);
                addLines(rest, kind.head, sheet, 0);
                top = kind.blockTop;
                addLines(rest, kind.tail, sheet, top);
            } else {
                addLines(form_.pages.back(), kind.tail, sheet, top);
            }
            return;
        }
    }

private:
    bool holdsData(const TPageKind& kind, const TXmlNode& sheet) const {
        // Only head and tail lines whose source is relative to the sheet count. Sources starting
        // with a slash read the whole document and those with # are computed, so neither says
        // anything about this sheet. One found value is enough.
        for (const auto& part : {kind.head, kind.tail})
            for (const TFormLine& l : part)
                if (l.kind != TCellKind::None && l.source[0] != u'/' && l.source[0] != u'#' &&
                    resolve(QStringView(l.source), sheet, document_).node)
                    return true;
        return false;
    }

    TFilledPage& newPage(const TPageKind& kind) {
        // The barcode is the kind's digits with Ean8CheckDigit's result appended; the number is
        // the page's 1-based place in the whole form.
        TFilledPage& page = form_.pages.emplace_back();
        page.kind = &kind;
        page.barcode = QString::fromLatin1(kind.barcode);
        page.barcode += Ean8CheckDigit(page.barcode);
        page.number = int(form_.pages.size());
        return page;
    }

    void addLines(TFilledPage& page, std::span<const TFormLine> lines, const TXmlNode& here,
                  int top) {
        // Every line gets an entry, caption-only ones included, so the painter sees every row; its
        // row is offset by top, the first row of the head, block or tail.
        for (const TFormLine& l : lines) {
            TFilledLine& out = page.lines.emplace_back();
            out.line = &l;
            out.row = top + l.row;
            if (l.kind == TCellKind::None)
                continue;
            const QStringView source(l.source);
            TFound found;
            if (source == u"#pages")
                continue; // once every page is known
            // "!" marks cells left blank for the office: no lookup, and CellText draws only the
            // separators. An empty source also skips the lookup, so the value prints in its empty
            // form.
            if (!source.isEmpty() && source != u"!")
                found = resolve(source, here, document_);
            out.node = found.node;
            out.attribute = found.attribute;
            out.cells = CellText(l, found.value, source == u"!", &out.cut);
        }
    }

    // Pages are appended to its vector, so a reference into form_.pages may not survive a later
    // newPage.
    TFilledForm& form_;
    const TXmlNode& document_;
};

} // namespace

// Slots include separators. Money is the rouble cells plus a point and two kopecks, Share is two
// halves and a stroke, Percent adds a sign, and Date is always ten. For example, Money with 8
// cells takes 11 slots.
int SlotsPerRow(const TFormLine& line) {
    switch (line.kind) {
    case TCellKind::None:
        return 0;
    case TCellKind::Text:
    case TCellKind::Roubles:
        return line.cells;
    case TCellKind::Money:
        return line.cells + 3;
    case TCellKind::Date:
        return 10;
    case TCellKind::Share:
        return 2 * line.cells + 1;
    case TCellKind::Percent:
        return line.cells + 1;
    }
    return 0;
}

// The separator is the slot right after the value's cells for Money, Share and Percent; a date's
// separators are slots 2 and 5.
bool IsSeparatorSlot(const TFormLine& line, int slot) {
    switch (line.kind) {
    case TCellKind::Money:
    case TCellKind::Share:
    case TCellKind::Percent:
        return slot == line.cells;
    case TCellKind::Date:
        return slot == 2 || slot == 5;
    default:
        return false;
    }
}

// One character per slot, with a multi-line Text value's rows following each other. cut may be
// null, in which case the losses go to a local.
QString CellText(const TFormLine& line, const QString& value, bool blank, int* cut) {
    int ignored = 0;
    int& lost = cut ? *cut : ignored;
    const int slotCount = SlotsPerRow(line);
    // Blank: spaces across every row, with separators marked only in the first row.
    if (blank) {
        QString out(slotCount * std::max(1, int(line.lines)), QLatin1Char(' '));
        for (int i = 0; i < slotCount; ++i)
            if (IsSeparatorSlot(line, i))
                out[i] = line.kind == TCellKind::Date || line.kind == TCellKind::Money ? u'.'
                         : line.kind == TCellKind::Share                               ? u'/'
                                                                                       : u'%';
        return out;
    }
    // Every kind but Text is trimmed and capitalised. Text keeps its spaces, is only capitalised,
    // and fills cells × lines slots.
    const QString v = value.trimmed().toUpper();
    switch (line.kind) {
    case TCellKind::None:
        return QString();
    case TCellKind::Text:
        return fill(value.toUpper(), line.cells * std::max(1, int(line.lines)), &lost);
    case TCellKind::Roubles:
        return fill(v, line.cells, &lost);
    case TCellKind::Percent:
        return fill(v, line.cells, &lost) + QLatin1Char('%');
    // Splits at the first point. Kopeck digits beyond two are dropped and counted, and fewer are
    // padded with zeros. For example, "1234.5" in 6 cells gives "1234--.50", and an empty value in
    // 6 cells gives "------.--".
    case TCellKind::Money: {
        if (v.isEmpty())
            return QString(line.cells, kDash) + QStringLiteral(".--");
        const qsizetype point = v.indexOf(QLatin1Char('.'));
        const QString roubles = point < 0 ? v : v.left(point);
        QString kopecks = point < 0 ? QString() : v.mid(point + 1);
        if (kopecks.size() > 2) {
            lost += int(kopecks.size()) - 2;
            kopecks.truncate(2);
        }
        return fill(roubles, line.cells, &lost) + QLatin1Char('.') +
               kopecks.leftJustified(2, QLatin1Char('0'));
    }
    case TCellKind::Date:
        if (v.isEmpty())
            return QStringLiteral("--.--.----");
        // A date is cut or dash-padded to ten slots as given, with no reformatting.
        return fill(v, 10, &lost);
    case TCellKind::Share: {
        if (v.isEmpty())
            return fill(QString(), line.cells, &lost) + QLatin1Char('/') +
                   fill(QString(), line.cells, &lost);
        // Without a stroke, left(-1) yields the whole value as the first half and the second half
        // stays empty. For example, "1/4" with 2 cells gives "1-/4-".
        const qsizetype stroke = v.indexOf(QLatin1Char('/'));
        return fill(v.left(stroke), line.cells, &lost) + QLatin1Char('/') +
               fill(stroke < 0 ? QString() : v.mid(stroke + 1), line.cells, &lost);
    }
    }
    return QString();
}

TFilledForm FillForm(const QString& text, QString* error) {
    TFilledForm form;
    // Kept in form.document below, so each TFilledLine::node stays valid as long as the form does.
    auto root = std::make_shared<TXmlNode>();
    if (!ParseFormXml(text, *root, error))
        return form;
    // The document element may be the root itself or one of its direct children.
    const TXmlNode* document = root->name == u"Документ" ? root.get() : root->child(u"Документ");
    if (!document) {
        if (error)
            *error =
                QStringLiteral("Не удалось подготовить декларацию к печати: нет данных декларации");
        return form;
    }
    form.document = root;
    // Form 4 only when the КНД attribute equals exactly that code; anything else, a missing
    // attribute included, gives form 3. The number picks the element names read below and which
    // page kinds are printed.
    const int formNumber = document->attr(u"КНД") && *document->attr(u"КНД") == u"1151021" ? 4 : 3;

    const TXmlNode* person = nullptr;
    if (const TXmlNode* np = document->child(u"СвНП"))
        person = np->child(formNumber == 4 ? u"НПФЛ" : u"НПФЛ3");
    const TXmlNode* name = person ? person->child(formNumber == 4 ? u"ФИО" : u"ФИОФЛ") : nullptr;
    if (name) {
        const QString* surname = name->attr(u"Фамилия");
        form.surname = surname ? surname->trimmed() : QString();
        // For example, given names "Ivan" and "Ivanovich" give "I. I.". With only the first name,
        // the trailing space is trimmed off, leaving "I.".
        form.initials =
            (initial(name->attr(u"Имя")) + QLatin1Char(' ') + initial(name->attr(u"Отчество")))
                .trimmed();
        QStringList full;
        for (const char16_t* part : {u"Фамилия", u"Имя", u"Отчество"})
            if (const QString* v = name->attr(part); v && !v->trimmed().isEmpty())
                full << v->trimmed();
        form.author = full.join(QLatin1Char(' '));
    }
    const TFound inn = resolve(formNumber == 4 ? QStringView(u"/СвНП/НПФЛ/ИННФЛ")
                                               : QStringView(u"/СвНП/НПФЛ3/СведФЛ1/ИННФЛ"),
                               *document, *document);
    static const TFormLine innLine{"", u"ИНН", TCellKind::Text, 12, 1, u"", 0, 0};
    // A missing ИНН prints as twelve dashes through CellText's Text path.
    form.inn = CellText(innLine, inn.value, false);
    const QString* year = document->attr(u"ОтчетГод");
    // A missing year is left empty in the title; the name is appended only when a surname or
    // initials exist.
    form.title = QStringLiteral("%1-НДФЛ за %2 год").arg(formNumber).arg(year ? *year : QString());
    const QString who = (form.surname + QLatin1Char(' ') + form.initials).trimmed();
    if (!who.isEmpty())
        form.title += QStringLiteral(" — ") + who;

    TFiller filler(form, *document);
    // Kinds in table order and, within a kind, sheets in document order, which fixes the page
    // numbering.
    for (const TPageKind& kind : FormPageKinds()) {
        if (kind.form != formNumber)
            continue;
        std::vector<const TXmlNode*> sheets;
        elementsAt(*document, QStringView(kind.element), sheets);
        for (const TXmlNode* sheet : sheets)
            filler.addSheet(kind, *sheet);
    }
    // The page total as three zero-padded digits, so 7 pages give "007". It is written into every
    // #pages line now that all pages exist.
    const QString count = QStringLiteral("%1").arg(form.pages.size(), 3, 10, QLatin1Char('0'));
    for (TFilledPage& page : form.pages)
        for (TFilledLine& l : page.lines)
            if (QStringView(l.line->source) == u"#pages")
                l.cells = CellText(*l.line, count, false);
    return form;
}

// Lines without cells are skipped. Each other line is named by its code, else its caption, else a
// placeholder; its cells are cut into rows of SlotsPerRow slots and joined with a broken bar.
QString DescribeForm(const TFilledForm& form) {
    QString out;
    for (const TFilledPage& page : form.pages) {
        out += QStringLiteral("Стр. %1 | %2 | %3 | ИНН %4\n")
                   .arg(page.number, 3, 10, QLatin1Char('0'))
                   .arg(fromTable(page.kind->name), page.barcode, form.inn);
        for (const TFilledLine& l : page.lines) {
            if (l.line->kind == TCellKind::None)
                continue;
            QString id = QString::fromLatin1(l.line->code);
            if (id.isEmpty())
                id = fromTable(l.line->caption);
            if (id.isEmpty())
                id = QStringLiteral("(без подписи)");
            const int slotCount = SlotsPerRow(*l.line);
            QStringList rows;
            for (qsizetype at = 0; at < l.cells.size(); at += slotCount)
                rows << l.cells.mid(at, slotCount);
            out +=
                QStringLiteral("  ") + id + QStringLiteral(": ") + rows.join(QStringLiteral(" ¦ "));
            // Reports how many characters of the value were dropped for want of cells.
            if (l.cut > 0)
                out += QStringLiteral("  (не поместилось знаков: %1)").arg(l.cut);
            out += QLatin1Char('\n');
        }
    }
    return out;
}
