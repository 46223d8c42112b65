#pragma once

#include "MainActions.h"
#include "PageNavigator.h"
#include "session/DocumentSession.h"
#include "ui/MyFrame.h"

#include <QMainWindow>
#include <memory>

class QToolButton;
class THelpWindow;
class TInsight;
class TProgramSettings;
class TRecoveryWriter;
class TWindowCheckAsker;
class TfmLoadSoun;

// The program's only main window: it shows the open document (its session
// holds the declaration, the file, the lock and the recovery copy), one input
// page at a time, and runs the file, check, export and print commands.
class TFormMain : public QMainWindow, public TPageHost, public TMainActions, private TSessionUser {
    Q_OBJECT
public:
    // arguments: the command line without the program name.
    TFormMain(TProgramSettings& settings, const QString& programFolder,
              const QStringList& arguments, QWidget* parent = nullptr);
    ~TFormMain() override;

    // Set when the inspections directory exists but cannot be read: the program
    // shows it and ends.
    QString fatalMessage() const { return fatalMessage_; }
    // Shows the window where the settings place it, maximised when it was.
    void showPlaced();

    // Commands.
    void CreateDoc();
    void OpenDoc();
    bool SaveDoc() { return session_->save(); }
    bool SaveAsDoc() { return session_->saveAs(); }
    void PreviewDoc();
    void PrintDoc();
    void ExportDoc();
    void CheckDoc();
    void LoadRates();
    void Help();
    void About();
    // 0 passed, 1 "Исправить" (the page of the finding is shown), 2 "Отмена".
    int RunDocumentCheck();
    // A click on a page button.
    void pageButtonClicked(TPageId page) { pages_->buttonClicked(page); }

    bool isSaved() const { return session_->isSaved(); }
    QString fileName() const { return session_->fileName(); }
    TThinkingFrame* currentPage() const { return pages_->currentPage(); }
    TPageId currentPageId() const { return pages_->currentPageId(); }
    QToolButton* pageButton(TPageId page) const { return pages_->button(page); }
    TfmLoadSoun* loadSounWindow() const { return loadSoun_; }
    THelpWindow* helpWindow() const { return help_; }

    // The document's lock and its recovery copy.
    // Offers the copies of programs that ended without saving, newest first.
    void offerRecovery() { session_->offerRecovery(); }
    // Writes the recovery copy now if there are changes it does not hold yet.
    void writeRecovery() { session_->writeRecovery(); }
    void setRecoveryInterval(int milliseconds) { session_->setRecoveryInterval(milliseconds); }
    TRecoveryWriter& recoveryWriter() { return session_->recoveryWriter(); }
    // Opened while another window holds it, or where no lock can be written.
    bool isReadOnly() const { return session_->isReadOnly(); }
    // The result line, the findings panel and the calculation report.
    TInsight* insight() const { return insight_; }
    // The page and field of a whole-document finding, as "Исправить" opens them.
    void showCheckFinding(int pageCode, int position) { pages_->showFinding(pageCode, position); }

    // TPageHost
    mTDeclaration& declaration() override { return session_->declaration(); }
    void contentChanged() override;
    bool pageBuilding() const override { return pageBuilding_; }
    void setPageBuilding(bool building) override { pageBuilding_ = building; }
    void setPageButtonEnabled(TPageId page, bool enabled) override;
    bool pageButtonEnabled(TPageId page) const override;
    const RefDirectories& directories() const override { return *directories_; }
    bool inspectionPickerReady() const override;
    bool countryPickerReady() const override;
    QString programFolder() const override { return programFolder_; }
    CheckAsker& checkAsker() override;
    void showHelpTopic(const QString& topic) override;
    void showLoadSoun() override;

signals:
    // Once, after the window first painted itself (start-up timing).
    void firstPainted();
    // The declaration may differ from what was shown: the user edited a field,
    // a page was left or another declaration was opened.
    void declarationTouched();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // TSessionUser: the dialog seam, the page on screen and the title.
    Answer ask(const QString& question, Buttons buttons) override;
    void tell(const QString& message, Notice notice) override;
    QString saveName(const QString& folder, const QString& filters, const QString& suffix) override;
    QString openName(const QString& folder, const QString& filters) override;
    bool atRest() const override;
    void storePage() override { pages_->storePage(); }
    void dropPage() override;
    void showDocument() override;
    void nameChanged() override;

    void runPrint(bool preview);

    TProgramSettings& settings_;
    QString programFolder_;
    QString fatalMessage_;
    std::unique_ptr<RefDirectories> directories_;
    std::unique_ptr<TWindowCheckAsker> asker_;
    std::unique_ptr<TDocumentSession> session_;
    TPageNavigator* pages_ = nullptr;
    bool pageBuilding_ = false;
    bool painted_ = false;
    bool maximizeOnShow_ = false;
    THelpWindow* help_ = nullptr;
    TInsight* insight_ = nullptr;
    TfmLoadSoun* loadSoun_ = nullptr;
};
