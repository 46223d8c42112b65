/*
 * Runs the XML export: the check callback first, then a folder choice and BuildDeclarationXml into
 * that folder, with the window disabled throughout and a message for the outcome.
 */
#include "ExportCommand.h"

#include "dialogs/Dialogs.h"
#include "export/DOMXML_unit.h"

#include <QDir>
#include <QWidget>
#include <exception>

void RunExportCommand(QWidget& window, const mTDeclaration& declaration,
                      const std::function<bool()>& checkPassed) {
    // A failed check returns before anything is disabled.
    if (!checkPassed())
        return;
    window.setEnabled(false);
    const QString folder = Dialogs().folderName(&window, kProgramCaption, QDir::homePath());
    if (!folder.isEmpty()) {
        XmlExportOptions options;
        options.showMessage = [&window](const QString& text) {
            ShowMessage(&window, text, QMessageBox::Critical);
        };
        QString path = QDir::fromNativeSeparators(folder);
        // The folder always ends in '/' before it is passed on; for example, "C:\Docs" becomes
        // "C:/Docs/".
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        try {
            const QString result =
                BuildDeclarationXml(path, declaration, XmlExportMode::SaveToFolder, options);
            ShowMessage(&window, ExportResultMessage(result), QMessageBox::Information);
        } catch (const std::exception& e) {
            // A thrown std::exception is reported with its text as a critical message, and the
            // window is still re-enabled below.
            ShowMessage(&window, QString::fromUtf8(e.what()), QMessageBox::Critical);
        }
    }
    // Reached also when the folder dialog was cancelled.
    window.setEnabled(true);
}
