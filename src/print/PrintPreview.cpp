/*
 * A modal preview dialog over a page source. The QPrintPreviewWidget draws onto a
 * screen-resolution printer by calling RenderPages for all pages. Its previewChanged signal and
 * turnTo both go through updatePageLabel, which keeps the page field and the "из N" label in step
 * with the view. Every button triggers an action that also carries a shortcut, so keys and buttons
 * share one path. Saving a PDF and showing failures go through askPdfName and showError, set at
 * the end of the constructor and replaceable.
 */
#include "PrintPreview.h"

#include "dialogs/Dialogs.h"

#include "PageSource.h"
#include "PrintModuleLoader.h"

#include <algorithm>

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QPushButton* addButton(QHBoxLayout* row, QWidget* parent, const QString& text, QAction* action) {
    auto* b = new QPushButton(text, parent);
    // Not auto-default, so Enter, which the page field takes to commit its number, does not also
    // press a button of the dialog.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    row->addWidget(b);
    return b;
}

QAction* makeAction(QWidget* owner, const QString& text, const QKeySequence& key) {
    auto* a = new QAction(text, owner);
    a->setShortcut(key);
    // The shortcut acts only while focus is within the dialog.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(a);
    return a;
}

} // namespace

TPrintPreview::TPrintPreview(const TPageSource& pages, const QString& title, QWidget* owner)
    : QDialog(owner), pages_(pages), title_(title),
      printer_(std::make_unique<QPrinter>(QPrinter::ScreenResolution)) {
    setWindowTitle(QStringLiteral("Просмотр - ") + title);
    setWindowModality(Qt::WindowModal);
    // Full page, A4 portrait, matching the zero-margin A4 layout that RenderPages sets.
    printer_->setFullPage(true);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setPageOrientation(QPageLayout::Portrait);

    view_ = new QPrintPreviewWidget(printer_.get(), this);
    view_->setAccessibleName(QStringLiteral("Страницы формы"));
    connect(view_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { RenderPages(pages_, *p, nullptr); });
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &TPrintPreview::updatePageLabel);

    acPrint = makeAction(this, QStringLiteral("Печать"), QKeySequence::Print);
    acSavePdf = makeAction(this, QStringLiteral("Сохранить в PDF"), QKeySequence::Save);
    acZoomIn = makeAction(this, QStringLiteral("Увеличить"), QKeySequence::ZoomIn);
    acZoomOut = makeAction(this, QStringLiteral("Уменьшить"), QKeySequence::ZoomOut);
    acFitWidth = makeAction(this, QStringLiteral("По ширине"), QKeySequence(Qt::CTRL | Qt::Key_0));
    acFirst =
        makeAction(this, QStringLiteral("Первая страница"), QKeySequence(Qt::CTRL | Qt::Key_Home));
    acPrevious = makeAction(this, QStringLiteral("Предыдущая"), QKeySequence(Qt::Key_PageUp));
    acNext = makeAction(this, QStringLiteral("Следующая"), QKeySequence(Qt::Key_PageDown));
    acLast = makeAction(this, QStringLiteral("Последняя"), QKeySequence(Qt::CTRL | Qt::Key_End));
    acClose = makeAction(this, QStringLiteral("Закрыть"), QKeySequence());

    connect(acPrint, &QAction::triggered, this, &TPrintPreview::print);
    connect(acSavePdf, &QAction::triggered, this, [this] { savePdf(); });
    connect(acZoomIn, &QAction::triggered, view_, [this] { view_->zoomIn(1.25); });
    connect(acZoomOut, &QAction::triggered, view_, [this] { view_->zoomOut(1.25); });
    connect(acFitWidth, &QAction::triggered, view_, &QPrintPreviewWidget::fitToWidth);
    connect(acFirst, &QAction::triggered, view_, [this] { turnTo(1); });
    connect(acPrevious, &QAction::triggered, view_, [this] { turnTo(view_->currentPage() - 1); });
    connect(acNext, &QAction::triggered, view_, [this] { turnTo(view_->currentPage() + 1); });
    connect(acLast, &QAction::triggered, view_, [this] { turnTo(view_->pageCount()); });
    connect(acClose, &QAction::triggered, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    addButton(row, this, QStringLiteral("&Печать..."), acPrint);
    addButton(row, this, QStringLiteral("Сохранить в &PDF..."), acSavePdf);
    row->addSpacing(12);
    addButton(row, this, QStringLiteral("&Увеличить"), acZoomIn);
    addButton(row, this, QStringLiteral("У&меньшить"), acZoomOut);
    addButton(row, this, QStringLiteral("По &ширине"), acFitWidth);
    row->addSpacing(12);
    addButton(row, this, QStringLiteral("&Назад"), acPrevious);
    auto* pageCaption = new QLabel(QStringLiteral("С&тр."), this);
    pageField_ = new QSpinBox(this);
    pageField_->setObjectName(QStringLiteral("pageNumber"));
    // At least 1, so the field keeps a valid range when the source has no pages.
    pageField_->setRange(1, std::max(1, pages_.pageCount()));
    pageField_->setKeyboardTracking(false); // the number as typed, once Enter is pressed
    pageField_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    pageCaption->setBuddy(pageField_);
    // Only a number that differs from the view's page turns it; updatePageLabel sets the field
    // with its signals blocked, so its own updates do not come back here.
    connect(pageField_, &QSpinBox::valueChanged, this, [this](int page) {
        if (page != view_->currentPage())
            turnTo(page);
    });
    pageCountLabel_ = new QLabel(this);
    row->addWidget(pageCaption);
    row->addWidget(pageField_);
    row->addWidget(pageCountLabel_);
    addButton(row, this, QStringLiteral("&Вперед"), acNext);
    row->addStretch();
    addButton(row, this, QStringLiteral("&Закрыть"), acClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    if (!pages.notice().isEmpty()) {
        auto* notice = new QLabel(pages.notice(), this);
        notice->setWordWrap(true);
        layout->addWidget(notice);
    }
    layout->addWidget(view_, 1);
    resize(900, 1000);

    // The suggested name is the title made into a file name inside the documents folder: a title
    // "Декларация" proposes Декларация.pdf there.
    askPdfName = [this](QWidget* parent) {
        return Dialogs().saveFileName(parent, QDir(DocumentsFolder()).filePath(PdfFileName(title_)),
                                      QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    };
    showError = [this](const QString& text) { ShowMessage(this, text, QMessageBox::Critical); };
    view_->fitToWidth();
    view_->setFocus();
}

TPrintPreview::~TPrintPreview() = default;

int TPrintPreview::currentPage() const {
    return view_->currentPage();
}

QString TPrintPreview::pageText() const {
    // With the field at 2 and 5 pages this gives "Стр. 2 из 5".
    return QStringLiteral("Стр. %1 %2").arg(pageField_->value()).arg(pageCountLabel_->text());
}

void TPrintPreview::turnTo(int page) {
    // The view gives no notice of a page turned by a call, only of one scrolled to.
    view_->setCurrentPage(std::clamp(page, 1, std::max(1, view_->pageCount())));
    updatePageLabel();
}

int TPrintPreview::pageCount() const {
    return view_->pageCount();
}

void TPrintPreview::updatePageLabel() {
    const QSignalBlocker quiet(pageField_);
    // The maximum follows the view's own page count rather than the one set in the constructor.
    pageField_->setMaximum(std::max(1, view_->pageCount()));
    pageField_->setValue(view_->currentPage());
    pageCountLabel_->setText(QStringLiteral("из %1").arg(view_->pageCount()));
}

bool TPrintPreview::savePdf() {
    QString name = askPdfName(this);
    if (name.isEmpty())
        return false;
    // A name without the suffix, in any letter case, gets ".pdf": "Декл" becomes "Декл.pdf", while
    // "Декл.PDF" stays as it is.
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    const QString error = WritePdf(pages_, name, title_);
    if (!error.isEmpty()) {
        showError(error);
        return false;
    }
    return true;
}

void TPrintPreview::print() {
    // Without a printer, the print dialog is not shown at all.
    if (!PrinterInstalled()) {
        showError(kNoPrinterInstalled);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    // The dialog's page range is limited to the source's pages.
    dialog.setMinMax(1, pages_.pageCount());
    if (Dialogs().exec(dialog) != QDialog::Accepted)
        return;
    // The dialog's 1-based choice becomes RenderPages' 0-based range: pages 2 to 3 give 1 and 2,
    // current page 4 gives 3 and 3, and any other choice prints everything (0 and -1).
    int from = 0, to = -1;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage() - 1;
        to = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = view_->currentPage() - 1;
    }
    QString error;
    if (!RenderPages(pages_, printer, &error, from, to))
        showError(error);
}
