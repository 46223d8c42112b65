/*
 * Shows the HTML help in a separate top-level window with Back, Forward and Contents buttons.
 * helpFolders turns the program's data folders into a list of "help" subfolders. topicPath looks a
 * topic's file up in them in order, and showTopic opens it at its anchor in a QTextBrowser that
 * resolves links through the same folders. ShowHelpTopic creates the window once through the
 * caller's pointer and tries the main topic before reporting that the help is missing.
 */
#include "HelpWindow.h"

#include "dialogs/Dialogs.h"
#include "refdata/DataFolders.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QPushButton* makeButton(QWidget* parent, const QString& text, const QString& description,
                        QStyle::StandardPixmap icon) {
    auto* b = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    b->setAccessibleDescription(description);
    b->setToolTip(description);
    // These buttons never become the default, so Enter in the window does not trigger them.
    b->setAutoDefault(false);
    return b;
}

// Alt+Left and Alt+Right work wherever the focus is in the window, not only in
// the text.
void addShortcut(QWidget* window, QKeySequence::StandardKey key, QPushButton* button) {
    auto* action = new QAction(window);
    action->setShortcuts(key);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, button, [button] {
        // The shortcut follows the button's state, so it does nothing while the browser has no
        // history in that direction.
        if (button->isEnabled())
            button->click();
    });
    window->addAction(action);
}

} // namespace

THelpWindow::THelpWindow(const QString& programFolder)
    : QWidget(nullptr, Qt::Window), folders_(helpFolders(programFolder)) {
    setWindowTitle(QStringLiteral("Справка Qarv 2011"));
    browser = new QTextBrowser(this);
    // Relative links inside topics resolve against the same folders, in the same order, as
    // topicPath uses.
    browser->setSearchPaths(folders_);
    browser->setOpenExternalLinks(true);
    browser->setAccessibleName(QStringLiteral("Справка"));

    btBack = makeButton(this, QStringLiteral("&Назад"),
                        QStringLiteral("Вернуться к предыдущему разделу (Alt+Стрелка влево)"),
                        QStyle::SP_ArrowBack);
    btForward = makeButton(this, QStringLiteral("&Вперед"),
                           QStringLiteral("Перейти к следующему разделу (Alt+Стрелка вправо)"),
                           QStyle::SP_ArrowForward);
    btContents = makeButton(this, QStringLiteral("&Содержание"),
                            QStringLiteral("Список всех разделов справки"),
                            QStyle::SP_FileDialogContentsView);
    // Both start disabled; backwardAvailable and forwardAvailable switch them on and off as
    // history builds up.
    btBack->setEnabled(false);
    btForward->setEnabled(false);
    connect(btBack, &QPushButton::clicked, browser, &QTextBrowser::backward);
    connect(btForward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    connect(btContents, &QPushButton::clicked, this, [this] { showTopic(kContentsTopic); });
    connect(browser, &QTextBrowser::backwardAvailable, btBack, &QPushButton::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, btForward, &QPushButton::setEnabled);
    addShortcut(this, QKeySequence::Back, btBack);
    addShortcut(this, QKeySequence::Forward, btForward);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 0);
    bar->addWidget(btBack);
    bar->addWidget(btForward);
    bar->addWidget(btContents);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(browser);
    resize(900, 700);
}

QStringList THelpWindow::helpFolders(const QString& programFolder) {
    QStringList folders;
    for (const QString& folder : DataFolders::forProgram(programFolder).searchOrder())
        folders.append(QDir(folder).filePath(QStringLiteral("help")));
    return folders;
}

QString THelpWindow::topicPath(const QString& topic) const {
    // The anchor is dropped for the file lookup, so "deductions.htm#social" is looked up as
    // "deductions.htm".
    const QString file = topic.section(QLatin1Char('#'), 0, 0);
    for (const QString& folder : folders_) {
        const QString path = QDir(folder).filePath(file);
        // isFile rejects a directory of that name; the first folder that holds the file wins.
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool THelpWindow::hasTopic(const QString& topic) const {
    return !topicPath(topic).isEmpty();
}

bool THelpWindow::showTopic(const QString& topic) {
    const QString path = topicPath(topic);
    if (path.isEmpty())
        return false;
    QUrl url = QUrl::fromLocalFile(path);
    // Everything after the first '#' becomes the fragment, "social" in the example above; a topic
    // without '#' opens at its top.
    const QString anchor = topic.section(QLatin1Char('#'), 1);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    // F1 in a modal dialog: the help must stay usable while the dialog is open.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        // winId forces the native window to exist so that windowHandle is not null on the first
        // show.
        winId();
        if (windowHandle() && modal->windowHandle())
            windowHandle()->setTransientParent(modal->windowHandle());
    } else if (windowHandle()) {
        // With no modal dialog open, any earlier transient parent is cleared, so the window is no
        // longer tied to a dialog that has closed.
        windowHandle()->setTransientParent(nullptr);
    }
    browser->setSource(url);
    showMaximized();
    raise();
    activateWindow();
    return true;
}

QString THelpWindow::currentTopic() const {
    // Only the file name is returned, without folder or anchor.
    return QFileInfo(browser->source().toLocalFile()).fileName();
}

QString THelpWindow::currentAnchor() const {
    return browser->source().fragment();
}

void ShowHelpTopic(QWidget* parent, THelpWindow*& window, const QString& programFolder,
                   const QString& topic) {
    // The pointer is taken by reference so that the new window is stored in the caller's variable
    // and reused on later calls.
    if (!window)
        window = new THelpWindow(programFolder);
    // A help folder of an older edition may lack a newer topic: its start page
    // still helps more than an error.
    if (!window->showTopic(topic) && !window->showTopic(THelpWindow::kMainTopic))
        ShowMessage(parent, THelpWindow::kMissingMessage, QMessageBox::Critical);
}
