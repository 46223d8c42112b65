#pragma once

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class TFormMain;
class TProgramSettings;

// The main window's commands as actions, its menus and its standard toolbar.
class TMainActions {
public:
    QAction* acCreate = nullptr;
    QAction* acOpen = nullptr;
    QAction* acSave = nullptr;
    QAction* acSaveAs = nullptr;
    QAction* acQuit = nullptr;
    QAction* acPreview = nullptr;
    QAction* acPrint = nullptr;
    QAction* acExport = nullptr;
    QAction* acCheck = nullptr;
    QAction* acStdToolbar = nullptr;
    QAction* acTextLabels = nullptr;
    QAction* acLoadRates = nullptr;
    QAction* acHelp = nullptr;
    QAction* acAbout = nullptr;

    QToolBar* standardPanel() const { return toolbar_; }

protected:
    // The actions, each wired to its command of the window; the two toolbar
    // switches store themselves in the settings.
    void buildActions(TFormMain& window, TProgramSettings& settings);
    // The menus; returns "Декларация", where the result line's commands join.
    QMenu* buildMenus(QMainWindow& window);
    // The toolbar, shown and captioned as the settings say.
    void buildToolbar(QMainWindow& window, const TProgramSettings& settings);

private:
    void applyToolbarSettings();

    QToolBar* toolbar_ = nullptr;
};
