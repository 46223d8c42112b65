/*
 * A modal dialog that explains why an inspection may be missing from the directory and lets the
 * user import soun1.dbf. The help and site lines are link labels: the first emits helpRequested
 * with the SOUN help topic, the second asks Dialogs to open the program's page. Browsing fills the
 * read-only path, enables Import and disables OK. Import turns OK back on and hands the path and
 * the program's data folders to ImportSounForUser, then reports success or the error text.
 */
#include "LoadSounForm.h"

#include "dialogs/Dialogs.h"
#include "refdata/DataFolders.h"
#include "refdata/LoadSoun.h"
#include "ui/shell/HelpWindow.h"
#include "ui/widgets/WidgetKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QLabel* link(QWidget* parent, const QString& text) {
    // The text is HTML-escaped inside an anchor. The "#" target is never opened: only the
    // linkActivated handlers connected in the constructor act on a click.
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    l->setTextFormat(Qt::RichText);
    l->setCursor(Qt::PointingHandCursor);
    // Keyboard access lets the link be focused with Tab and activated with Enter, not only
    // clicked.
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return l;
}
} // namespace

TfmLoadSoun::TfmLoadSoun(QWidget* parent, const QString& programFolder)
    : QDialog(parent), programFolder_(programFolder) {
    setWindowTitle(QStringLiteral("Загрузка СОУН"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // Each call adds a plain label in order, so the instructions read top to bottom between the
    // links and the path row.
    auto line = [&](const QString& text) { layout->addWidget(new QLabel(text, this)); };
    line(QStringLiteral("Инспекция может отсутствовать в справочнике по двум причинам:"));
    line(QStringLiteral("- у инспекции изменился код и название, а вы не в курсе"));
    line(QStringLiteral("- справочник устарел"));
    line(QStringLiteral("Возможно два решения проблемы: простое и более сложное"));
    line(QStringLiteral("Простое: отредактировать справочник вручную. Как это сделать,"));
    lbHelpLink = link(this, QStringLiteral("подробно расписано в Справке"));
    layout->addWidget(lbHelpLink);
    line(QStringLiteral("Сложное:"));
    lbSiteLink = link(this, QStringLiteral("- скачать справочник СОУН с сайта программы"));
    layout->addWidget(lbSiteLink);
    line(QStringLiteral("- извлечь из скаченного архива SOUN_DBF.ARJ файл soun1.dbf"));
    line(QStringLiteral("- указать путь к файлу soun1.dbf и обновить справочник"));
    mePath = new QLineEdit(this);
    // The path cannot be typed, so only browse fills it, and Import is enabled only for a chosen
    // file.
    mePath->setReadOnly(true);
    WidgetKit::lookReadOnly(mePath);
    mePath->setAccessibleName(QStringLiteral("Путь к файлу soun1.dbf"));
    bnBrowse = new QPushButton(QStringLiteral("..."), this);
    bnBrowse->setFixedWidth(30);
    bnBrowse->setAccessibleName(QStringLiteral("Выбрать файл soun1.dbf"));
    bnBrowse->setToolTip(bnBrowse->accessibleName());
    bnImport = new QPushButton(QStringLiteral("&Импорт СОУН"), this);
    // Import stays off until browse returns a file.
    bnImport->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addWidget(mePath, 1);
    row->addWidget(bnBrowse);
    row->addWidget(bnImport);
    layout->addLayout(row);
    line(QStringLiteral("- перезапустить программу \"Qarv 2011\""));
    bnOk = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(bnOk, 0, Qt::AlignRight);

    connect(lbHelpLink, &QLabel::linkActivated, this,
            [this] { emit helpRequested(THelpWindow::kSounTopic); });
    connect(lbSiteLink, &QLabel::linkActivated, this, [this] {
        // A false return from openUrl is the only failure reported here, and the message names the
        // browser.
        if (!Dialogs().openUrl(QUrl(kSiteUrl)))
            ShowMessage(this, QStringLiteral("Не удалось запустить браузер"),
                        QMessageBox::Critical);
    });
    connect(bnBrowse, &QPushButton::clicked, this, &TfmLoadSoun::browse);
    connect(bnImport, &QPushButton::clicked, this, &TfmLoadSoun::import);
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmLoadSoun::browse() {
    const QString file =
        Dialogs().openFileName(this, programFolder_, QStringLiteral("*.dbf (soun1.dbf)"));
    // A cancelled file dialog gives an empty name and leaves the path and buttons as they were.
    if (file.isEmpty())
        return;
    mePath->setText(file);
    bnImport->setEnabled(true);
    // OK is disabled once a file is chosen, so Import comes before leaving; import turns OK back
    // on.
    bnOk->setEnabled(false);
}

void TfmLoadSoun::import() {
    // OK comes back before any check, so the dialog can be closed whatever the import's outcome,
    // an empty path included.
    bnOk->setEnabled(true);
    const QString path = mePath->text().trimmed();
    if (path.isEmpty()) {
        ShowMessage(this, QStringLiteral("Укажите путь к файлу soun1.dbf"),
                    QMessageBox::Information);
        return;
    }
    // The table goes to the data folders derived from the program folder given to the constructor.
    const SounImportResult r = ImportSounForUser(path, DataFolders::forProgram(programFolder_));
    if (r.ok)
        ShowMessage(
            this,
            QStringLiteral("Данные успешно импортированы. Не забудьте перезапустить программу."),
            QMessageBox::Information);
    else
        // What happened and to which file, after the message the user knows.
        ShowMessage(this, QStringLiteral("Импортировать данные не удалось\n") + r.error,
                    QMessageBox::Critical);
}
