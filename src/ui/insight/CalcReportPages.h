#pragma once

#include "print/PageSource.h"

#include <QTextDocument>

// The calculation report laid out on A4 pages for the print preview, the
// printer and PDF, as the window shows it.
class TCalcReportPages : public TPageSource {
public:
    TCalcReportPages(const QString& html, const QString& title);

    int pageCount() const override;
    void paintPage(QPainter& painter, int page) const override;
    QString title() const override { return title_; }

private:
    QString title_;
    mutable QTextDocument document_;
};
