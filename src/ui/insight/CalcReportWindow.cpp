/*
 * Builds the tax-calculation window. fill turns the declaration and its summary into a CalcReport,
 * keeps it both as plain text and as HTML, and shows the HTML; printing lays the same HTML out on
 * pages. The "Обновить" button and printReport only emit refreshRequested. New figures arrive when
 * a receiver calls fill again.
 */
#include "CalcReportWindow.h"

#include "CalcReportPages.h"
#include "calc/BMLogik.h"
#include "calc/CalcReport.h"
#include "dialogs/Dialogs.h"
#include "model/DeclClasses.h"
#include "print/PrintPreview.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QString html(const mTDeclaration& d, const CalcReport& report) {
    const mTPersonInformation& p = d.person;
    // Empty name parts leave doubled or outer spaces, which simplified() collapses. A name made
    // only of spaces prints nothing.
    const QString who = QStringList{p.surname, p.firstName, p.patronymic}.join(QLatin1Char(' '));
    QString out = QStringLiteral("<html><body><h2>Расчет налога</h2>");
    if (!who.trimmed().isEmpty())
        out += QStringLiteral("<p>") + who.simplified().toHtmlEscaped() + QStringLiteral("</p>");
    for (const ReportPart& part : report.parts) {
        out += QStringLiteral("<h3>") + part.title.toHtmlEscaped() + QStringLiteral("</h3>");
        out += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">");
        for (const ReportValue& v : part.values) {
            out += QStringLiteral("<tr><td>%1</td><td align=\"right\"><b>%2</b></td></tr>")
                       .arg(v.caption.toHtmlEscaped(), GroupedRoubles(v.amount));
            // Only the first shown term goes unsigned, and subtracted terms always take −. Terms
            // 100, 0, 30 subtracted and 20 come out as "100", "− 30", "+ 20": the zero is skipped
            // and does not use up the first place.
            bool first = true;
            for (const ReportTerm& t : v.terms) {
                if (t.amount.isZero())
                    continue;
                const QString sign = t.subtracted ? QStringLiteral("−")
                                     : first      ? QString()
                                                  : QStringLiteral("+");
                out += QStringLiteral("<tr><td style=\"padding-left:24px; color:#555\">%1 %2</td>"
                                      "<td align=\"right\" style=\"color:#555\">%3</td></tr>")
                           .arg(sign, t.caption.toHtmlEscaped(), GroupedRoubles(t.amount));
                first = false;
            }
        }
        out += QStringLiteral("</table>");
    }
    if (report.parts.empty())
        out += QStringLiteral(
            "<p>Налог не исчисляется: декларация 4-НДФЛ содержит только предполагаемый доход.</p>");
    return out + QStringLiteral("</body></html>");
}

} // namespace

TCalcReportWindow::TCalcReportWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), view_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("calcReportWindow"));
    setWindowTitle(QStringLiteral("Расчет налога"));
    resize(720, 640);
    view_->setObjectName(QStringLiteral("calcReport"));
    view_->setAccessibleName(QStringLiteral("Расчет налога"));
    // Links in the report are not followed, so clicking one keeps the report in view.
    view_->setOpenLinks(false);
    auto* column = new QVBoxLayout(this);
    column->addWidget(view_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* refresh = new QPushButton(QStringLiteral("&Обновить"), this);
    refresh->setObjectName(QStringLiteral("refreshReport"));
    auto* print = new QPushButton(QStringLiteral("&Печать..."), this);
    print->setObjectName(QStringLiteral("printReport"));
    auto* close = new QPushButton(QStringLiteral("&Закрыть"), this);
    close->setObjectName(QStringLiteral("closeReport"));
    row->addWidget(refresh);
    row->addWidget(print);
    row->addWidget(close);
    column->addLayout(row);
    connect(refresh, &QPushButton::clicked, this, &TCalcReportWindow::refreshRequested);
    connect(print, &QPushButton::clicked, this, &TCalcReportWindow::printReport);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    view_->setFocus();
}

void TCalcReportWindow::fill(const mTDeclaration& d, const kTSvodSum& sum) {
    const CalcReport report = BuildCalcReport(d, sum);
    text_ = CalcReportText(report);
    // Keep the reader's place when the figures follow an edit.
    const int scrolled = view_->verticalScrollBar()->value();
    html_ = html(d, report);
    const mTPersonInformation& p = d.person;
    // Initials are the first letters of first name and patronymic, and the "." filter drops empty
    // ones. Surname S, first name A and patronymic B give "Расчет налога — S A. B."; with no
    // patronymic the title ends in "— S A.". With no surname the title stays plain.
    const QString initials =
        QStringList{p.firstName.trimmed().left(1), p.patronymic.trimmed().left(1)}
            .filter(QRegularExpression(QStringLiteral(".")))
            .join(QStringLiteral(". "));
    title_ = QStringLiteral("Расчет налога");
    if (!p.surname.trimmed().isEmpty())
        title_ += QStringLiteral(" — ") + p.surname.trimmed() +
                  (initials.isEmpty() ? QString() : QLatin1Char(' ') + initials + QLatin1Char('.'));
    view_->setHtml(html_);
    view_->verticalScrollBar()->setValue(scrolled);
}

std::unique_ptr<TPageSource> TCalcReportWindow::reportPages() const {
    // Before the first fill, title_ is empty and the window's title names the pages.
    return std::make_unique<TCalcReportPages>(html_, title_.isEmpty() ? windowTitle() : title_);
}

void TCalcReportWindow::printReport() {
    emit refreshRequested(); // the figures as they stand now
    // A receiver connected directly has refilled html_ by now, so the pages match the window.
    const std::unique_ptr<TPageSource> pages = reportPages();
    TPrintPreview preview(*pages, windowTitle(), this);
    Dialogs().exec(preview);
}
