#pragma once

#include "FormPages.h"
#include "print/PageSource.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <unordered_map>

// The fonts of the form: Liberation Mono in the cells, embedded in every PDF.
// Where it is not installed a substitute stands in and notice says so.
struct TFormFonts {
    QRawFont cells;
    QFont cellFont; // the same face as cells, for devices that record text
    QFont caption, code, heading;
    QString notice;
};
// wanted: the cells' family ("Liberation Mono" unless a test asks otherwise).
TFormFonts LoadFormFonts(const QString& wanted = QStringLiteral("Liberation Mono"));

// A fixed text shaped once: its glyphs, placed, and the room they take; its
// lines as text too, with their baselines, for devices that record text.
struct TLaidText {
    QList<QGlyphRun> runs;
    QFont font;
    QList<std::pair<QPointF, QString>> lines;
    QSizeF extent;
    QSizeF size() const { return extent; }
};

// The filled form drawn on A4 pages after its tables: frame, barcode, cells.
// Fixed texts are laid out once and kept; cell characters are drawn as glyphs
// of the cell font, without shaping.
class TFormPages : public TPageSource {
public:
    explicit TFormPages(TFilledForm form, TFormFonts fonts = LoadFormFonts());

    int pageCount() const override { return int(form_.pages.size()); }
    void paintPage(QPainter& painter, int page) const override;
    QString title() const override { return form_.title; }
    QString author() const override { return form_.author; }
    QString notice() const override { return fonts_.notice; }

    const TFilledForm& form() const { return form_; }

    // Captions of the tables that would run out of their place, "page kind:
    // caption" each: what a corrected table must not bring about.
    QStringList captionsThatDoNotFit() const;

private:
    const TLaidText& text(const void* key, const QString& s, const QFont& font, qreal width) const;
    QRectF captionBox(const TFormLine& line, int row, qreal left) const;
    void drawGlyphs(QPainter& p, const QRawFont& font, const QList<quint32>& glyphs,
                    QList<QPointF> positions) const;

    TFilledForm form_;
    TFormFonts fonts_;
    mutable std::unordered_map<const void*, TLaidText> texts_;
    mutable QHash<QString, TLaidText> strings_;
    mutable std::unordered_map<char16_t, std::pair<quint32, qreal>> glyphs_; // index, advance
    mutable std::unordered_map<const char*, qreal> codeWidths_;
    mutable std::vector<std::pair<QRawFont, QRawFont>> fineFonts_; // a font, at 64 times its size
};
