/*
 * Routes the program's modal dialogs through one replaceable TDialogs object. Dialogs() returns
 * the instance installed by SetDialogs when there is one, otherwise a single default instance
 * whose methods call the standard Qt dialogs. ShowMessage builds the message box itself but runs
 * it through Dialogs().exec, so a test double can answer it.
 */
#include "Dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace {

TDialogs& realDialogs() {
    // Created on first use and kept for the rest of the program; used whenever no replacement is
    // installed.
    static TDialogs d;
    return d;
}

// Not owned: SetDialogs stores the pointer as given, so the replacement must outlive its use or be
// reset with nullptr.
TDialogs* current = nullptr;

} // namespace

int TDialogs::exec(QDialog& dialog) {
    return dialog.exec();
}

QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // QFileInfo on an empty or missing path does not report a directory, so both cases fall back
    // to the home folder.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString TDialogs::openFileName(QWidget* parent, const QString& folder, const QString& filters) {
    return QFileDialog::getOpenFileName(parent, QString(), folder, filters);
}

QStringList TDialogs::openFileNames(QWidget* parent, const QString& folder,
                                    const QString& filters) {
    return QFileDialog::getOpenFileNames(parent, QString(), folder, filters);
}

QString TDialogs::saveFileName(QWidget* parent, const QString& folder, const QString& filters,
                               const QString& defaultSuffix) {
    // Built as a dialog object rather than through the static getter so that the default suffix
    // can be set. It is run directly and not through exec, so a test must replace saveFileName as
    // a whole.
    QFileDialog dialog(parent, QString(), folder, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // Cancel, or an accepted dialog with no selection, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString TDialogs::folderName(QWidget* parent, const QString& title, const QString& root) {
    return QFileDialog::getExistingDirectory(parent, title, root, QFileDialog::ShowDirsOnly);
}

bool TDialogs::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

TDialogs& Dialogs() {
    return current ? *current : realDialogs();
}

void SetDialogs(TDialogs* dialogs) {
    current = dialogs;
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text,
                                        QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, kProgramCaption, text, buttons, parent);
    const struct {
        QMessageBox::StandardButton button;
        const char16_t* text;
    } russian[] = {{QMessageBox::Yes, u"Да"},
                   {QMessageBox::No, u"Нет"},
                   {QMessageBox::Cancel, u"Отмена"},
                   {QMessageBox::Ok, u"OK"},
                   {QMessageBox::Save, u"Сохранить как..."}};
    for (const auto& r : russian)
        if (QAbstractButton* b = box.button(r.button))
            b->setText(QString::fromUtf16(r.text));
    // When Yes is offered it becomes the default, so Enter answers it.
    if (buttons & QMessageBox::Yes)
        box.setDefaultButton(QMessageBox::Yes);
    // exec on a message box returns the chosen standard button, so the int converts straight back.
    return QMessageBox::StandardButton(Dialogs().exec(box));
}
