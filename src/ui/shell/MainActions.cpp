/*
 * Builds the main window's actions, its menu bar and its standard toolbar. buildActions has to run
 * first, because buildMenus and buildToolbar only place the ac* pointers it creates, and
 * applyToolbarSettings needs both toolbar_ and the two toggle actions to exist. The two toggle
 * actions write their new state to the settings and then apply it to the toolbar at once, so the
 * setting and what is on screen stay in step. buildMenus also sets up the menu bar's keyboard
 * entry by Alt and by F10.
 */
#include "MainActions.h"

#include "Main.h"
#include "ProgramSettings.h"

#include <QAction>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QToolBar>

namespace {

// Proxy style that reports Alt-key menu bar navigation as on and passes every other hint to the
// wrapped style.
class AltKeyMenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void TMainActions::buildActions(TFormMain& window, TProgramSettings& settings) {
    TFormMain* w = &window;
    // Each action is parented to the window and connected with the window as context, so the
    // connection ends when the window is destroyed.
    auto make = [w](const QString& text, QStyle::StandardPixmap icon, auto slot) {
        // Every toolbar icon drawn at one size: a style may offer some only smaller,
        // which would sit apart from the others.
        const int side = w->style()->pixelMetric(QStyle::PM_ToolBarIconSize);
        // pixmap(side) can return a smaller image when the icon has no larger size; the scaling
        // below brings it up to side x side, keeping its proportions.
        const QPixmap pixmap = w->style()->standardIcon(icon).pixmap(side);
        auto* a = new QAction(
            QIcon(pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)), text,
            w);
        QObject::connect(a, &QAction::triggered, w, slot);
        return a;
    };
    acCreate = make(QStringLiteral("&Создать"), QStyle::SP_FileIcon, [w] { w->CreateDoc(); });
    acCreate->setShortcut(QKeySequence::New);
    acOpen = make(QStringLiteral("&Открыть"), QStyle::SP_DialogOpenButton, [w] { w->OpenDoc(); });
    acOpen->setShortcut(QKeySequence::Open);
    acSave = make(QStringLiteral("Со&хранить"), QStyle::SP_DialogSaveButton, [w] { w->SaveDoc(); });
    acSave->setShortcut(QKeySequence::Save);
    acSaveAs = make(QStringLiteral("Сохранить &как..."), QStyle::SP_DialogSaveButton,
                    [w] { w->SaveAsDoc(); });
    acQuit = make(QStringLiteral("В&ыход"), QStyle::SP_DialogCloseButton, [w] { w->close(); });
    acPreview = make(QStringLiteral("&Просмотр"), QStyle::SP_FileDialogContentsView,
                     [w] { w->PreviewDoc(); });
    acPrint = make(QStringLiteral("П&ечать"), QStyle::SP_DriveFDIcon, [w] { w->PrintDoc(); });
    acPrint->setShortcut(QKeySequence::Print);
    acExport =
        make(QStringLiteral("&Экспорт в xml"), QStyle::SP_ArrowRight, [w] { w->ExportDoc(); });
    // The shorter icon text is what appears as the caption under the toolbar button.
    acExport->setIconText(QStringLiteral("Файл xml"));
    acCheck =
        make(QStringLiteral("Про&верить"), QStyle::SP_DialogApplyButton, [w] { w->CheckDoc(); });
    TProgramSettings* s = &settings;
    // A checkable action with no icon; on each trigger it stores the new checked state under its
    // setting name and reapplies the toolbar, so the change is both saved and shown.
    auto toggle = [this, w, s](const QString& text, const QString& setting) {
        auto* a = new QAction(text, w);
        a->setCheckable(true);
        QObject::connect(a, &QAction::triggered, w, [this, s, setting](bool on) {
            s->write(setting, on);
            applyToolbarSettings();
        });
        return a;
    };
    acStdToolbar = toggle(QStringLiteral("&Стандартная панель"), TProgramSettings::kShowStdToolbar);
    acTextLabels = toggle(QStringLiteral("&Подписи под кнопками"), TProgramSettings::kTextLabels);
    // No icon and no toolbar button, so it is built directly rather than through make.
    acLoadRates = new QAction(QStringLiteral("&Загрузить курсы валют ЦБ РФ..."), w);
    QObject::connect(acLoadRates, &QAction::triggered, w, [w] { w->LoadRates(); });
    acHelp = make(QStringLiteral("&Справка"), QStyle::SP_DialogHelpButton, [w] { w->Help(); });
    acHelp->setShortcut(Qt::Key_F1);
    acAbout =
        make(QStringLiteral("&О программе"), QStyle::SP_MessageBoxInformation, [w] { w->About(); });
    // Adding acHelp to the window itself keeps F1 live as a window shortcut wherever focus is
    // inside the window.
    window.addAction(acHelp);
}

QMenu* TMainActions::buildMenus(QMainWindow& window) {
    QMenuBar* bar = window.menuBar();
    // Alt alone takes the keyboard to the menu bar whatever the desktop's style.
    auto* style = new AltKeyMenuStyle;
    // QWidget::setStyle does not take ownership, so the bar is made the style's parent and deletes
    // it.
    style->setParent(bar);
    bar->setStyle(style);
    // F10 opens the first menu.
    auto* f10 = new QAction(&window);
    f10->setShortcut(Qt::Key_F10);
    // WindowShortcut: F10 works wherever the focus is inside the main window.
    f10->setShortcutContext(Qt::WindowShortcut);
    // The guard keeps an empty menu bar from being indexed; otherwise the first menu, "Файл",
    // becomes active.
    QObject::connect(f10, &QAction::triggered, bar, [bar] {
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().first());
    });
    window.addAction(f10);
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addAction(acCreate);
    file->addAction(acOpen);
    file->addAction(acSave);
    file->addAction(acSaveAs);
    file->addSeparator();
    file->addAction(acQuit);
    QMenu* decl = window.menuBar()->addMenu(QStringLiteral("&Декларация"));
    decl->addAction(acPreview);
    decl->addAction(acPrint);
    decl->addAction(acExport);
    decl->addAction(acCheck);
    QMenu* options = window.menuBar()->addMenu(QStringLiteral("Настро&йки"));
    options->addAction(acStdToolbar);
    options->addAction(acTextLabels);
    options->addSeparator();
    options->addAction(acLoadRates);
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Справка"));
    help->addAction(acHelp);
    help->addSeparator();
    help->addAction(acAbout);
    // The caller adds further commands to this menu.
    return decl;
}

void TMainActions::buildToolbar(QMainWindow& window, const TProgramSettings& settings) {
    toolbar_ = window.addToolBar(QStringLiteral("Стандартная панель"));
    toolbar_->setObjectName(QStringLiteral("StdToolbar"));
    toolbar_->setMovable(false);
    // With the toolbar's own toggle hidden and the context menu off, acStdToolbar is the only way
    // to show or hide the toolbar, so the stored setting cannot drift from it.
    toolbar_->toggleViewAction()->setVisible(false);
    window.setContextMenuPolicy(Qt::NoContextMenu);
    // A null pair stands for a separator; each name becomes the object name of the tool button
    // made for its action.
    const std::pair<QAction*, const char*> buttons[] = {
        {acCreate, "fbCreate"}, {acOpen, "fbOpen"},      {acSave, "fbSave"},
        {nullptr, nullptr},     {acPreview, "fbView"},   {acPrint, "fbPrint"},
        {nullptr, nullptr},     {acExport, "fbExsport"}, {acCheck, "fbCheck"}};
    for (const auto& [action, name] : buttons) {
        if (!action) {
            toolbar_->addSeparator();
            continue;
        }
        toolbar_->addAction(action);
        // widgetForAction returns the tool button that addAction has just created.
        toolbar_->widgetForAction(action)->setObjectName(QString::fromLatin1(name));
    }
    // A missing or unreadable setting counts as true, so both the toolbar and its captions start
    // shown.
    acStdToolbar->setChecked(settings.readBool(TProgramSettings::kShowStdToolbar).value_or(true));
    acTextLabels->setChecked(settings.readBool(TProgramSettings::kTextLabels).value_or(true));
    applyToolbarSettings();
}

void TMainActions::applyToolbarSettings() {
    const bool captions = acTextLabels->isChecked();
    toolbar_->setVisible(acStdToolbar->isChecked());
    toolbar_->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // Every button gets one fixed size: with captions 80 x 47 and a toolbar at least 50 high,
    // without them 35 x 35 and at least 38. Only the seven actions placed on the toolbar are sized
    // here.
    const QSize size = captions ? QSize(80, 47) : QSize(35, 35);
    for (QAction* a : {acCreate, acOpen, acSave, acPreview, acPrint, acExport, acCheck})
        toolbar_->widgetForAction(a)->setFixedSize(size);
    toolbar_->setMinimumHeight(captions ? 50 : 38);
}
