/*
 * Draws filled declaration pages with QPainter on a fixed grid measured in points. LoadFormFonts
 * picks a monospaced cell font and a sans font for captions, falling back with a notice when the
 * wanted cell font is missing. paintPage draws one page: corner markers, the EAN-8 barcode, the
 * ИНН and page-number cells, the surname line, the heading, each line's caption, code and cells,
 * and the foot. Texts are laid out once and kept in the object's caches, keyed mostly by
 * addresses, then batched by font. Cell frames and glyphs are gathered and drawn in a few calls:
 * as glyph runs for most devices, or as plain text for a QPicture recording.
 */
#include "FormPainter.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

using namespace FormGrid;

// The frame every page shares, in points.
constexpr qreal kMarker = 11;                   // the black corner squares
constexpr qreal kMarkerIn = 17;                 // their distance from the edge
constexpr qreal kBarcodeX = 36, kBarcodeY = 17; // the barcode's top left
constexpr qreal kModule = 1.0, kBarHeight = 24; // EAN-8: 67 modules
constexpr qreal kSecondMarkerX = 110;           // the square after the barcode
constexpr int kInnColumn = 14;                  // ИНН cells
constexpr qreal kInnY = 17;
constexpr int kPageColumn = 22; // "Стр." cells
constexpr qreal kPageY = 38;
constexpr qreal kSurnameY = 62; // the surname line's baseline
constexpr qreal kHeadingTop = 72, kHeadingBottom = kBodyTop - 4;
constexpr qreal kFootTop = 776, kSignY = 806;
// Right edge of the grid, kColumns cells from kLeft; headings wrap to it and captions of
// caption-only lines run to it.
constexpr qreal kRight = kLeft + kColumns * kCellWidth;
constexpr qreal kGap = 3;
constexpr qreal kCellInset = (kRowHeight - kCellHeight) / 2; // a cell's frame in its row
constexpr qreal kFrameLine = 0.5;
const QColor kFrameColour(60, 60, 60);
constexpr qreal kCaptionPixels = 7, kHeadingPixels = 9, kCellPixels = 11;

// Its address is also the key of its cached layout.
const QString kFoot =
    QStringLiteral("Достоверность и полноту сведений, указанных на данной странице, подтверждаю:");

// EAN-8 digit patterns, left-hand odd parity; the right hand is their complement.
const char* const kEanLeft[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                  "0110001", "0101111", "0111011", "0110111", "0001011"};

// Grid columns and rows to points, measured from kLeft and kBodyTop; a fractional column is
// allowed.
qreal columnX(qreal column) {
    return kLeft + column * kCellWidth;
}
qreal rowY(int row) {
    return kBodyTop + row * kRowHeight;
}

// Returns the first of families that the font database lists. Failing that, each file is
// registered and the first wanted family it provides is returned; a file that fails to load is
// passed over. Empty when nothing matches.
QString findFamily(const QStringList& families, const QStringList& files) {
    const QStringList known = QFontDatabase::families();
    for (const QString& f : families)
        if (known.contains(f))
            return f;
    // fontconfig may not list a font installed after start; the file will do.
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0) {
            const QStringList loaded = QFontDatabase::applicationFontFamilies(id);
            for (const QString& f : families)
                if (loaded.contains(f))
                    return f;
        }
    }
    return QString();
}

// Sized in pixels, unhinted and unkerned, so each glyph's advance is its own, independent of its
// neighbours.
QFont pixelFont(const QString& family, int pixels, bool bold) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

// The bars of an EAN-8 symbol as module runs: start guard, four digits, centre
// guard, four digits, end guard.
QString eanModules(const QString& digits) {
    // Built from the one pattern table: left digits as given, right digits with every module
    // flipped. That gives 3 + 4×7 + 5 + 4×7 + 3 = 67 modules, '1' being a bar. digits must hold
    // eight decimal digits, since each digitValue indexes the table.
    QString m = QStringLiteral("101");
    for (int i = 0; i < 4; ++i)
        m += QLatin1String(kEanLeft[digits.at(i).digitValue()]);
    m += QStringLiteral("01010");
    for (int i = 4; i < 8; ++i)
        for (const char c : std::string_view(kEanLeft[digits.at(i).digitValue()]))
            m += c == '1' ? u'0' : u'1';
    return m + QStringLiteral("101");
}

// In the 67-module layout, modules 0–2, 31–35 and 64–66 are the start, centre and end guards;
// paintPage draws their bars 4 points longer.
bool isGuard(int module) {
    return module < 3 || (module >= 31 && module < 36) || module >= 64;
}

} // namespace

// The cell font is the wanted family, or that family from the Liberation Mono files, which count
// only if they register it. Failing both, DejaVu Sans Mono or the system's fixed font is used and
// notice names it. Captions, codes and headings use Liberation Sans or DejaVu Sans, else the
// system's general font, with no notice.
TFormFonts LoadFormFonts(const QString& wanted) {
    TFormFonts f;
    const QString mono = findFamily(
        {wanted},
        {QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf"),
         QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf")});
    QString cells = mono;
    if (cells.isEmpty()) {
        cells = findFamily({QStringLiteral("DejaVu Sans Mono")},
                           {QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")});
        if (cells.isEmpty())
            cells = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        f.notice = QStringLiteral("Шрифт %1 не найден (пакет fonts-liberation2), форма напечатана "
                                  "шрифтом %2.")
                       .arg(wanted, cells);
    }
    f.cellFont = pixelFont(cells, int(kCellPixels), false);
    // The raw font supplies glyph indexes, advances, ascent and descent for the cell characters.
    f.cells = QRawFont::fromFont(f.cellFont);
    f.cells.setPixelSize(kCellPixels);
    QString sans = findFamily(
        {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
         QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")});
    if (sans.isEmpty())
        sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    f.caption = pixelFont(sans, int(kCaptionPixels), false);
    f.code = pixelFont(sans, int(kCaptionPixels), true);
    f.heading = pixelFont(sans, int(kHeadingPixels), true);
    return f;
}

TFormPages::TFormPages(TFilledForm form, TFormFonts fonts)
    : form_(std::move(form)), fonts_(std::move(fonts)) {}

namespace {

// Shapes once; a text wider than width wraps at its words.
TLaidText layOutText(const QString& s, const QFont& font, qreal width) {
    // Lines are placed one under another, each recording its baseline and text. extent is the
    // widest natural width by the total height, and runs are what TGlyphBatch draws. A width of 0,
    // or a text that fits, lays out on one practically unbounded line, so only a text wider than
    // its box wraps.
    QTextLayout layout(s, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const bool wrap = width > 0 && QFontMetricsF(font).horizontalAdvance(s) > width;
    TLaidText out;
    out.font = font;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrap ? width : 1e6);
        line.setPosition(QPointF(0, y));
        out.lines.append(
            {QPointF(0, y + line.ascent()), s.mid(line.textStart(), line.textLength())});
        y += line.height();
        out.extent.setWidth(std::max(out.extent.width(), line.naturalTextWidth()));
    }
    layout.endLayout();
    out.extent.setHeight(y);
    out.runs = layout.glyphRuns();
    return out;
}

// A page's fixed texts gathered by font and drawn as glyphs in one call each:
// a PDF gets them without shaping, and with one text object a font. A
// recording device (the preview's pages) would keep glyphs as outlines, many
// times the work; it gets the texts as text.
class TGlyphBatch {
public:
    explicit TGlyphBatch(bool asText) : asText_(asText) {}
    // In glyph mode, each run's glyphs join the part for their raw font, shifted by at; parts keep
    // first-seen order, so each font gets one drawGlyphs call.
    void add(const QPointF& at, const TLaidText& t) {
        if (asText_) {
            // t is held by pointer and must stay alive until draw.
            texts_.push_back({at, &t});
            return;
        }
        for (const QGlyphRun& run : t.runs) {
            const QRawFont font = run.rawFont();
            auto it = std::find_if(parts_.begin(), parts_.end(),
                                   [&font](const Part& p) { return p.font == font; });
            if (it == parts_.end()) {
                parts_.push_back({font, {}, {}});
                it = parts_.end() - 1;
            }
            it->glyphs += run.glyphIndexes();
            for (const QPointF& pos : run.positions())
                it->positions << pos + at;
        }
    }
    // Text mode draws each line at its baseline in the layout's font, and glyph parts go to
    // drawGlyphs; only the list of the batch's mode holds anything.
    template <typename DrawGlyphs> void draw(QPainter& p, DrawGlyphs drawGlyphs) const {
        for (const auto& [at, t] : texts_) {
            p.setFont(t->font);
            for (const auto& [baseline, s] : t->lines)
                p.drawText(at + baseline, s);
        }
        for (const Part& part : parts_)
            drawGlyphs(p, part.font, part.glyphs, part.positions);
    }

private:
    struct Part {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<Part> parts_;
    bool asText_;
    std::vector<std::pair<QPointF, const TLaidText*>> texts_;
};

} // namespace

// The PDF writer prints each glyph's place as a decimal of up to nine digits.
// Places are kept in 1/64 of a unit anyway: drawn at 64 times the size under a
// scale of 1/64 they print as short whole numbers, the same glyphs in a fifth
// fewer bytes to write and compress.
void TFormPages::drawGlyphs(QPainter& p, const QRawFont& font, const QList<quint32>& glyphs,
                            QList<QPointF> positions) const {
    constexpr qreal kUnits = 64;
    // The enlarged copy of each raw font is made once and kept in fineFonts_, matched by comparing
    // fonts.
    auto fine = std::find_if(fineFonts_.begin(), fineFonts_.end(),
                             [&font](const auto& f) { return f.first == font; });
    if (fine == fineFonts_.end()) {
        QRawFont large = font;
        large.setPixelSize(font.pixelSize() * kUnits);
        fineFonts_.emplace_back(font, large);
        fine = fineFonts_.end() - 1;
    }
    // positions is a copy, so the caller's places are untouched. For example, 12.34 becomes
    // round(789.76) = 790, which the 1/64 scale draws at 12.34375.
    for (QPointF& at : positions)
        at = QPointF(std::round(at.x() * kUnits), std::round(at.y() * kUnits));
    QGlyphRun run;
    run.setRawFont(fine->second);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    p.save();
    p.scale(1 / kUnits, 1 / kUnits);
    p.drawGlyphRun(QPointF(0, 0), run);
    p.restore();
}

const TLaidText& TFormPages::text(const void* key, const QString& s, const QFont& font,
                                  qreal width) const {
    // The first call for a key decides the layout: later calls with the same key get it back
    // whatever s, font and width they pass.
    auto it = texts_.find(key);
    if (it == texts_.end())
        it = texts_.emplace(key, layOutText(s, font, width)).first;
    return it->second;
}

// Where a caption goes: from left (the end of what stands before it on its
// row) to its line code, over the rows its cells take.
QRectF TFormPages::captionBox(const TFormLine& line, int row, qreal left) const {
    const int rows = std::max(1, int(line.lines));
    // A caption-only line runs from its own column to the grid's right edge, whatever left is.
    if (line.kind == TCellKind::None)
        return QRectF(columnX(line.column), rowY(row), kRight - columnX(line.column),
                      rows * kRowHeight);
    qreal right = columnX(line.column) - kGap;
    if (line.code[0]) {
        // Code widths are measured once and cached under line.code; the caption stops a gap before
        // the code, which itself stands a gap before the cells.
        auto width = codeWidths_.find(line.code);
        if (width == codeWidths_.end())
            width =
                codeWidths_
                    .emplace(line.code,
                             QFontMetricsF(fonts_.code).horizontalAdvance(QLatin1String(line.code)))
                    .first;
        right -= width->second + kGap;
    }
    // A caption squeezed to nothing gets zero width; captionsThatDoNotFit reports such lines.
    return QRectF(left, rowY(row), std::max<qreal>(0, right - left), rows * kRowHeight);
}

void TFormPages::paintPage(QPainter& p, int index) const {
    // An index outside the form draws nothing.
    if (index < 0 || index >= pageCount())
        return;
    const TFilledPage& page = form_.pages[std::size_t(index)];
    const TPageKind& kind = *page.kind;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
    // A QPicture recording (the preview) gets its characters as text; any other device gets glyph
    // runs.
    const bool recording = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Picture;
    TGlyphBatch texts(recording);

    // Corner markers, the one after the barcode and the barcode's bars, a run
    // of modules a bar: one fill.
    QList<QRectF> black;
    // The four corners, plus one marker after the barcode on the top edge.
    for (const QPointF at :
         {QPointF(kMarkerIn, kMarkerIn), QPointF(kPageWidth - kMarkerIn - kMarker, kMarkerIn),
          QPointF(kMarkerIn, kPageHeight - kMarkerIn - kMarker),
          QPointF(kPageWidth - kMarkerIn - kMarker, kPageHeight - kMarkerIn - kMarker),
          QPointF(kSecondMarkerX, kMarkerIn)})
        black << QRectF(at, QSizeF(kMarker, kMarker));
    const QString modules = eanModules(page.barcode);
    // Consecutive '1' modules merge into one rectangle, and zeros are stepped over one at a time.
    // For example, "101" gives two one-module bars at modules 0 and 2; a bar starting on a guard
    // module is 4 points longer.
    for (int m = 0; m < modules.size();) {
        int end = m;
        while (end < modules.size() && modules.at(end) == u'1')
            ++end;
        if (end > m)
            black << QRectF(kBarcodeX + m * kModule, kBarcodeY, (end - m) * kModule,
                            kBarHeight + (isGuard(m) ? 4 : 0));
        m = std::max(end, m + 1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRects(black.constData(), int(black.size()));
    p.setBrush(Qt::NoBrush);

    // The barcode's digits beneath.
    p.setPen(Qt::black);
    p.setFont(fonts_.caption);
    // Drawn as four digits, a space and four; the layout is cached under that text.
    const QString shown = page.barcode.left(4) + QLatin1Char(' ') + page.barcode.mid(4);
    if (!strings_.contains(shown))
        strings_.insert(shown, layOutText(shown, fonts_.caption, 0));
    texts.add(QPointF(kBarcodeX + 12, kBarcodeY + kBarHeight + 4), strings_[shown]);

    // Cells and their characters, gathered for one call each. A run of cells
    // (a row of a value, up to a separator) is one frame, its inner dividers
    // one dashed stroke along its middle, each dash a frame line wide and a cell
    // tall: the same lines as a frame a cell, in a fraction of the PDF's bytes.
    QList<QRectF> frames;
    QList<QLineF> dividers;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QString characters;
    const qreal ascent = fonts_.cells.ascent();
    // One frame per run of cells. A run wider than one and a half cells also gets a divider from
    // just before its first inner border to just after its last. For example, a 3-cell run gets a
    // line from one cell width less a quarter of the frame line to two widths plus a quarter,
    // whose dashes fall on borders 1 and 2.
    const auto putRun = [&](qreal from, qreal to, qreal top) {
        if (to <= from)
            return;
        frames << QRectF(from, top, to - from, kCellHeight);
        if (to - from > kCellWidth * 1.5)
            dividers << QLineF(from + kCellWidth - kFrameLine / 2, top + kCellHeight / 2,
                               to - kCellWidth + kFrameLine / 2, top + kCellHeight / 2);
    };
    const auto putCells = [&](const QString& textCells, const TFormLine* line, qreal x, qreal top) {
        // Without a line (ИНН, page number), the whole text is one row of its own length with no
        // separators; an empty text draws nothing.
        const int slotCount = line ? SlotsPerRow(*line) : int(textCells.size());
        if (slotCount <= 0)
            return;
        for (int row = 0; row * slotCount < textCells.size(); ++row) {
            const qreal y = top + row * kRowHeight;
            int from = 0;
            for (int slot = 0; slot <= slotCount; ++slot)
                if (slot == slotCount || (line && IsSeparatorSlot(*line, slot))) {
                    putRun(x + from * kCellWidth, x + slot * kCellWidth, y);
                    from = slot + 1;
                }
        }
        for (int i = 0; i < textCells.size(); ++i) {
            const int slot = i % slotCount;
            const qreal cx = x + slot * kCellWidth;
            const qreal cy = top + (i / slotCount) * kRowHeight + kCellInset;
            const QChar c = textCells.at(i);
            if (c == u' ')
                continue;
            // Glyph index and advance are cached per character; a character missing from the font
            // gets glyph 0.
            auto g = glyphs_.find(c.unicode());
            if (g == glyphs_.end()) {
                const QList<quint32> found = fonts_.cells.glyphIndexesForString(QString(c));
                const quint32 index = found.isEmpty() ? 0 : found.first();
                const qreal advance =
                    fonts_.cells.advancesForGlyphIndexes(QList<quint32>{index}).value(0).x();
                g = glyphs_.emplace(c.unicode(), std::make_pair(index, advance)).first;
            }
            const qreal advance = g->second.second;
            glyphs << g->second.first;
            // Centred by its own advance across the cell, and by ascent and descent down it.
            positions << QPointF(cx + (kCellWidth - advance) / 2,
                                 cy + (kCellHeight + ascent - fonts_.cells.descent()) / 2);
            // Kept in step with glyphs, so the recording path draws the same character at the same
            // position.
            if (recording)
                characters += c;
        }
    };

    p.setFont(fonts_.caption);
    // Keys are the constants' addresses, so each fixed label is laid out once for the whole form.
    texts.add(QPointF(columnX(kInnColumn) - 22, kInnY + 3),
              text(&kInnColumn, QStringLiteral("ИНН"), fonts_.caption, 0));
    putCells(form_.inn, nullptr, columnX(kInnColumn), kInnY - kCellInset);
    texts.add(QPointF(columnX(kPageColumn) - 22, kPageY + 3),
              text(&kPageColumn, QStringLiteral("Стр."), fonts_.caption, 0));
    putCells(QStringLiteral("%1").arg(page.number, 3, 10, QLatin1Char('0')), nullptr,
             columnX(kPageColumn), kPageY - kCellInset);

    if (!kind.titlePage) {
        // Each initial loses its point, and a missing one stays empty: "A. B." gives "A" and "B".
        // The line is cached under &form_.surname, so every page reuses the first page's layout.
        const QStringList initials = form_.initials.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString line =
            QStringLiteral("Фамилия  %1      И. %2      О. %3")
                .arg(form_.surname, initials.value(0).chopped(initials.value(0).isEmpty() ? 0 : 1),
                     initials.value(1).chopped(initials.value(1).isEmpty() ? 0 : 1));
        texts.add(QPointF(kLeft, kSurnameY - 8), text(&form_.surname, line, fonts_.caption, 0));
        p.drawLine(QLineF(kLeft + 34, kSurnameY + 1, kLeft + 300, kSurnameY + 1));
    }

    // The heading, centred in its band.
    p.setFont(fonts_.heading);
    const TLaidText& heading =
        text(kind.heading, QString::fromUtf16(kind.heading), fonts_.heading, kRight - kLeft);
    texts.add(QPointF(kLeft + (kRight - kLeft - heading.size().width()) / 2,
                      kHeadingTop + (kHeadingBottom - kHeadingTop - heading.size().height()) / 2),
              heading);

    // The lines: caption from what stands before on the row, code, cells.
    std::unordered_map<int, qreal> rowEnd;
    for (const TFilledLine& l : page.lines) {
        const TFormLine& line = *l.line;
        auto end = rowEnd.find(l.row);
        const qreal left = end == rowEnd.end() ? kLeft : end->second + 2 * kGap;
        const QRectF box = captionBox(line, l.row, left);
        if (line.caption[0]) {
            const QFont& font = line.kind == TCellKind::None ? fonts_.code : fonts_.caption;
            p.setFont(font);
            // Laid out once per table line, at the width of its first box.
            const TLaidText& caption =
                text(&line, QString::fromUtf16(line.caption), font, box.width());
            // A caption-only line is centred in a single row; others across all the rows their
            // cells take.
            const qreal band = line.kind == TCellKind::None ? kRowHeight : box.height();
            const qreal top = box.top() + std::max<qreal>(0, (band - caption.size().height()) / 2);
            texts.add(QPointF(box.left(), top), caption);
            // A caption-only line's row ends where its caption's text does.
            if (line.kind == TCellKind::None)
                rowEnd[l.row] = box.left() + caption.size().width();
        }
        if (line.kind == TCellKind::None)
            continue;
        if (line.code[0]) {
            p.setFont(fonts_.code);
            const TLaidText& code = text(line.code, QString::fromLatin1(line.code), fonts_.code, 0);
            texts.add(QPointF(columnX(line.column) - kGap - code.size().width(),
                              rowY(l.row) + (kRowHeight - code.size().height()) / 2),
                      code);
        }
        putCells(l.cells, &line, columnX(line.column), rowY(l.row));
        // After cells, the row ends at their last slot.
        rowEnd[l.row] = columnX(line.column) + SlotsPerRow(line) * kCellWidth;
    }

    QPen frame(kFrameColour);
    frame.setWidthF(kFrameLine);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    // Drawn a cell's inset lower, so that the rows' whole numbers place them:
    // the PDF writer prints shorter numbers.
    p.translate(0, kCellInset);
    p.drawRects(frames.constData(), int(frames.size()));
    QPen divider(kFrameColour);
    // The pen is as wide as a cell is tall and flat-capped, and its pattern is in pen widths. Each
    // dash is therefore kFrameLine long and cell-tall, with one every kCellWidth.
    divider.setWidthF(kCellHeight);
    divider.setCapStyle(Qt::FlatCap);
    divider.setDashPattern({kFrameLine / kCellHeight, (kCellWidth - kFrameLine) / kCellHeight});
    p.setPen(divider);
    p.drawLines(dividers.constData(), int(dividers.size()));
    p.translate(0, -kCellInset);
    // Recording path: each character as text in the cell font, at its glyph's place.
    if (recording) {
        p.setPen(Qt::black);
        p.setFont(fonts_.cellFont);
        for (int i = 0; i < characters.size(); ++i)
            p.drawText(positions.at(i), QString(characters.at(i)));
    } else if (!glyphs.isEmpty()) {
        p.setPen(Qt::black);
        drawGlyphs(p, fonts_.cells, glyphs, positions);
    }

    // The confirmation foot on every page but the title page.
    if (!kind.titlePage) {
        p.setPen(Qt::black);
        p.setFont(fonts_.caption);
        texts.add(QPointF(kLeft, kFootTop), text(&kFoot, kFoot, fonts_.caption, 0));
        static const QString sign = QStringLiteral("(подпись)"), date = QStringLiteral("(дата)");
        p.drawLine(QLineF(kLeft, kSignY, kLeft + 150, kSignY));
        texts.add(QPointF(kLeft + 155, kSignY - 8), text(&sign, sign, fonts_.caption, 0));
        p.drawLine(QLineF(kLeft + 260, kSignY, kLeft + 410, kSignY));
        texts.add(QPointF(kLeft + 415, kSignY - 8), text(&date, date, fonts_.caption, 0));
    }
    p.setPen(Qt::black);
    // The batched texts go last, over the frames and cells.
    texts.draw(p, [this](QPainter& painter, const QRawFont& font, const QList<quint32>& glyphs,
                         const QList<QPointF>& positions) {
        drawGlyphs(painter, font, glyphs, positions);
    });
}

// Checks every table line of every kind at its table row, tracking row ends as paintPage does; a
// caption-only line ends where its text does, capped at its box. It lists "kind: caption" for each
// caption whose box is empty, whose wrapped text is wider or taller than the box by more than half
// a point, or whose cells run past the right edge. Font metrics are used here, not the cached
// layouts.
QStringList TFormPages::captionsThatDoNotFit() const {
    QStringList out;
    for (const TPageKind& kind : FormPageKinds()) {
        for (const auto& part : {kind.head, kind.block, kind.tail}) {
            std::unordered_map<int, qreal> rowEnd;
            for (const TFormLine& line : part) {
                const auto end = rowEnd.find(line.row);
                const qreal left = end == rowEnd.end() ? kLeft : end->second + 2 * kGap;
                const QRectF box = captionBox(line, line.row, left);
                const QFont& font = line.kind == TCellKind::None ? fonts_.code : fonts_.caption;
                rowEnd[line.row] =
                    line.kind == TCellKind::None
                        ? box.left() + std::min(box.width(), QFontMetricsF(font).horizontalAdvance(
                                                                 QString::fromUtf16(line.caption)))
                        : columnX(line.column) + SlotsPerRow(line) * kCellWidth;
                if (!line.caption[0])
                    continue;
                const QRectF need = QFontMetricsF(font).boundingRect(
                    QRectF(0, 0, box.width(), 1000), Qt::TextWordWrap,
                    QString::fromUtf16(line.caption));
                const bool wide = need.width() > box.width() + 0.5;
                const bool tall = need.height() > box.height() + 0.5;
                const bool outside =
                    columnX(line.column) + SlotsPerRow(line) * kCellWidth > kRight + 0.5;
                if (box.width() <= 0 || wide || tall || outside)
                    out << QString::fromUtf16(kind.name) + QStringLiteral(": ") +
                               QString::fromUtf16(line.caption);
            }
        }
    }
    return out;
}
