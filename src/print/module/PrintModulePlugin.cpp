/*
 * Connects the drawn form to the print-module interface. create hands out a module that fills the
 * form from declaration text and then either previews it or prints it. layOut returns the filled
 * pages to a caller that draws them itself. Failure comes back as message text, and success as an
 * empty string or a non-null result; the parameters and the image folder are stored but not used
 * in drawing.
 */
#include "PrintModulePlugin.h"

#include "print/PrintPreview.h"
#include "print/form/FormPainter.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <map>

namespace {

class TFormPrintModule : public TPrintModule {
public:
    // Kept as given: the approved form has no place for the inspection's name.
    QString SetPrintTiffParam(const QString& name, const QString& value) override {
        params_[name] = value;
        return QString();
    }
    // Kept for the form's images; the form is drawn, so nothing is read from it.
    QString setPrintTiffFolder(const QString& folder) override {
        folder_ = folder;
        return QString();
    }
    QString PreviewData(QString& text, QWidget* owner) override {
        QString error;
        // FillForm reports failure only through error, so the pages are built first and dropped
        // when it is set.
        const TFormPages pages(FillForm(text, &error));
        if (!error.isEmpty())
            return error;
        TPrintPreview preview(pages, pages.title(), owner);
        preview.exec();
        return QString();
    }
    QString PrintData(QString& text, const QString&, QString& printerName, int) override {
        QString error;
        const TFormPages pages(FillForm(text, &error));
        if (!error.isEmpty())
            return error;
        // The print dialog gives no name when the system has no printer at all.
        if (printerName.isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty())
            return kNoPrinterInstalled;
        // A name that matches no installed printer is reported before any page is drawn.
        if (QPrinterInfo::printerInfo(printerName).isNull())
            return QStringLiteral("Принтер «%1» не найден. Выберите другой принтер.")
                .arg(printerName);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(printerName);
        // Full page puts the painter's origin at the paper's corner rather than at the corner of
        // the printable area.
        printer.setFullPage(true);
        printer.setCopyCount(1);
        printer.setDocName(pages.title());
        printer.setCreator(PdfCreator());
        if (!RenderPages(pages, printer, &error))
            return QStringLiteral("Декларация не напечатана: ") + error;
        return QString();
    }

private:
    std::map<QString, QString> params_;
    QString folder_;
};

} // namespace

std::unique_ptr<TPrintModule> TPrintModulePlugin::create() {
    return std::make_unique<TFormPrintModule>();
}

std::unique_ptr<TPageSource> TPrintModulePlugin::layOut(const QString& text, const QString&,
                                                        QString* error) {
    QString why;
    TFilledForm form = FillForm(text, &why);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return nullptr;
    }
    return std::make_unique<TFormPages>(std::move(form));
}
