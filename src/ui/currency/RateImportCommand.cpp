/*
 * Imports currency rate files that the user chooses: a file dialog picks XML files, and
 * ImportRatesForUser runs under a window-modal progress dialog that can be cancelled. When the
 * import succeeds, the currency list is loaded again from the target folder the import reports,
 * the currency page is told if it is the current page, and a summary of the counts is shown. The
 * function returns true only on success; after a cancel or a failure a message says the rate
 * directory was not changed, and it returns false.
 */
#include "RateImportCommand.h"

#include "FrameCurrency.h"
#include "dialogs/Dialogs.h"
#include "refdata/DataFolders.h"
#include "refdata/Directories.h"
#include "refdata/RateImport.h"

#include <QApplication>
#include <QProgressDialog>

bool RunRateImportCommand(QWidget* parent, const QString& folder, RefDirectories& directories,
                          TThinkingFrame* currentPage) {
    const QStringList files = Dialogs().openFileNames(
        parent, QString(), QStringLiteral("Курсы валют ЦБ РФ (*.xml);;Все файлы (*)"));
    if (files.isEmpty())
        return false;

    // The range starts as 0 to the number of files, and the callback resets the maximum to
    // whatever total the import reports.
    QProgressDialog progress(QStringLiteral("Загрузка курсов валют..."), QStringLiteral("Отмена"),
                             0, int(files.size()), parent);
    progress.setWindowTitle(kProgramCaption);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the import lasts longer than 300 ms; with auto close and auto
    // reset off it stays up at its maximum until the explicit close() below.
    progress.setMinimumDuration(300);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QString target;
    // Each progress report updates the bar and processes pending events so a click on Cancel is
    // registered; the callback returns false once Cancel has been pressed.
    const RateImportResult r = ImportRatesForUser(files, DataFolders::forProgram(folder), &target,
                                                  [&progress](int done, int total) {
                                                      progress.setMaximum(total);
                                                      progress.setValue(done);
                                                      QApplication::processEvents();
                                                      return !progress.wasCanceled();
                                                  });
    progress.close();

    if (r.cancelled) {
        ShowMessage(parent,
                    QStringLiteral("Загрузка курсов валют отменена. Справочник курсов не изменен."),
                    QMessageBox::Information);
        return false;
    }
    if (!r.ok) {
        ShowMessage(parent,
                    QStringLiteral("Не удалось загрузить курсы валют.\n%1\nСправочник курсов не "
                                   "изменен.")
                        .arg(r.error),
                    QMessageBox::Warning);
        return false;
    }
    // If LoadCurrencies yields nothing, the old currency list stays in directories, and the import
    // is still reported as a success.
    if (auto currencies = LoadCurrencies(target))
        directories.currencies = std::move(*currencies);
    // Only a TfrCurrency page looks up its rates again; any other current page is left alone.
    if (auto* page = qobject_cast<TfrCurrency*>(currentPage))
        page->RatesReloaded();
    QString text = QStringLiteral("Курсы валют загружены.\nДобавлено курсов: %1\nИзменено: "
                                  "%2\nОсталось без изменений: %3")
                       .arg(r.added)
                       .arg(r.replaced)
                       .arg(r.unchanged);
    // For example, 5 added, 2 replaced and 10 unchanged give three count lines, and a fourth line
    // appears only when newCurrencies is above zero.
    if (r.newCurrencies > 0)
        text += QStringLiteral("\nДобавлено новых валют: %1").arg(r.newCurrencies);
    if (!r.warning.isEmpty())
        text += QStringLiteral("\n\n") + r.warning;
    ShowMessage(parent, text, QMessageBox::Information);
    return true;
}
