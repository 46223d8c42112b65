/*
 * Runs a print or preview command for a declaration through the print module. RunPrintCommand
 * disables the window, calls printProcedure and shows any std::exception as an error.
 * printProcedure creates a fresh module and sets the inspection name and the program folder. It
 * then builds the declaration's XML text and hands it either to the module's preview or to its
 * printing, once per copy.
 */
#include "PrintCommands.h"

#include "PrintModuleLoader.h"
#include "dialogs/Dialogs.h"
#include "export/DOMXML_unit.h"
#include "model/DeclClasses.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <exception>

namespace {

void showError(QWidget* window, const QString& text) {
    ShowMessage(window, text, QMessageBox::Critical);
}

void printProcedure(TPrintMode mode, const TPrintRequest& r) {
    if (!r.checkPassed())
        return;
    std::unique_ptr<TPrintModule> module = CreatePrintModule();
    if (!module) {
        showError(r.window, kNoPrintModule);
        return;
    }
    QString error = module->SetPrintTiffParam(kInspectionParam, r.declaration->inspectionName);
    // The folder is set only when the parameter was accepted; the first error stops the command.
    if (error.isEmpty())
        error = module->setPrintTiffFolder(QDir::toNativeSeparators(r.programFolder));
    if (!error.isEmpty()) {
        showError(r.window, error);
        return;
    }
    XmlExportOptions options;
    options.showMessage = [&r](const QString& m) { showError(r.window, m); };
    // Passed on as it comes, also "ERROR": the module then says there is no form.
    QString text = BuildDeclarationXml(r.programFolder, *r.declaration, ReturnText, options);
    if (mode == TPrintMode::Preview) {
        error = module->PreviewData(text, r.window);
        if (!error.isEmpty())
            showError(r.window, error);
        return;
    }
    // With no printer the module is still asked, so its own message is shown when it gives one.
    if (!PrinterInstalled()) {
        // The module names the fault; no dialog offers a printer that is not there.
        QString none;
        error = module->PrintData(text, QString(), none, 0);
        showError(r.window, error.isEmpty() ? kNoPrinterInstalled : error);
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, r.window);
    // Printing to a file is not offered: the module prints only to a named printer.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (Dialogs().exec(dialog) != QDialog::Accepted)
        return;
    QString printerName = printer.printerName();
    const int copies = printer.copyCount();
    // The module prints one copy per call, so the copy count from the dialog becomes that many
    // calls; the first error stops the rest.
    for (int i = 0; i < copies; ++i) {
        error = module->PrintData(text, QString(), printerName, 0);
        if (!error.isEmpty()) {
            showError(r.window, error);
            return;
        }
    }
}

} // namespace

void RunPrintCommand(TPrintMode mode, const TPrintRequest& request) {
    if (!request.checkPassed())
        return;
    // The window takes no input while the module works and is enabled again afterwards.
    request.window->setEnabled(false);
    try {
        printProcedure(mode, request);
    } catch (const std::exception& e) {
        showError(request.window, QString::fromUtf8(e.what()));
    }
    request.window->setEnabled(true);
}
