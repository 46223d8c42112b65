/*
 * Sets up the main window and carries out its commands. It owns the directories, the check asker,
 * the document session and the page navigator, and it answers both the session's questions and the
 * pages' host calls. Construction follows a fixed order: actions, menus and toolbar, the
 * navigator, the session start and then the directories; a fatal directory message ends it there.
 * Print, preview and export first run RunDocumentCheck and go on only when it returns 0. Edits
 * reach the session through contentChanged, which ignores changes made while a page is being
 * built.
 */
#include "Main.h"

#include "AboutForm.h"
#include "ExportCommand.h"
#include "HelpTopics.h"
#include "HelpWindow.h"
#include "WindowPlacement.h"
#include "checks/DocumentCheck.h"
#include "dialogs/Dialogs.h"
#include "print/PrintCommands.h"
#include "refdata/Directories.h"
#include "ui/currency/RateImportCommand.h"
#include "ui/insight/CheckError.h"
#include "ui/insight/Insight.h"
#include "ui/pickers/LoadSounForm.h"
#include "ui/widgets/ContentNotice.h"
#include "ui/widgets/FocusScroll.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>

namespace {

const QString kUntitled = QStringLiteral("Без имени");
const QString kTitleTail = QStringLiteral(" - Qarv 2011");
const QString kCheckPassed = QStringLiteral("Проверка декларации завершена успешно");

// The document named on the command line: the first argument, or the second
// after "-p" (in any case).
QString commandLineDocument(const QStringList& args) {
    // Examples: no arguments or more than two give no document; ["-P", "a"] gives "a"; ["-p"]
    // alone gives nothing; ["a", "b"] gives "a".
    if (args.size() < 1 || args.size() > 2)
        return QString();
    if (args.at(0).toLower() == QLatin1String("-p"))
        return args.size() == 2 ? args.at(1) : QString();
    return args.at(0);
}

} // namespace

TFormMain::TFormMain(TProgramSettings& settings, const QString& programFolder,
                     const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), settings_(settings),
      programFolder_(QDir::fromNativeSeparators(programFolder)),
      directories_(std::make_unique<RefDirectories>()),
      asker_(std::make_unique<TWindowCheckAsker>(this)),
      session_(std::make_unique<TDocumentSession>(static_cast<TSessionUser&>(*this))) {
    // A trailing slash is kept so that file names can be appended directly.
    if (!programFolder_.endsWith(QLatin1Char('/')))
        programFolder_ += QLatin1Char('/');
    ContentNotice::setReceiver(this, [this] { contentChanged(); });
    setMinimumSize(kMinWindowWidth, kMinWindowHeight);

    // The window, its toolbar as the settings show it.
    buildActions(*this, settings_);
    insight_ = new TInsight(*this, *buildMenus(*this));
    buildToolbar(*this, settings_);
    pages_ = new TPageNavigator(*this, *this);
    connect(pages_, &TPageNavigator::pageShown, this, &TFormMain::declarationTouched);

    // The declaration, or the document named on the command line.
    session_->start(commandLineDocument(arguments));

    // The directories: the user's, else the program's, else the installed ones.
    *directories_ = RefDirectories::load(DataFolders::forProgram(programFolder_));
    // On a fatal message the rest is skipped: no placement, no load dialog and no F1 filter.
    // fatalMessage_ then tells the destructor to skip storing placement, and loadSoun_ stays null.
    if (!directories_->fatalMessage.isEmpty()) {
        fatalMessage_ = directories_->fatalMessage;
        return;
    }

    showDocument();
    // Remembers whether showPlaced should maximize the window.
    maximizeOnShow_ = PlaceWindow(*this, settings_);

    loadSoun_ = new TfmLoadSoun(this, programFolder_);
    loadSoun_->hide();
    connect(loadSoun_, &TfmLoadSoun::helpRequested, this, &TFormMain::showHelpTopic);
    // F1 in any window of the program opens the topic of what is on screen there.
    qApp->installEventFilter(
        new THelpKeyFilter(this, [this](const QString& topic) { showHelpTopic(topic); }));
    InstallFocusScrolling(*qApp);
    session_->startRecovery();
}

TFormMain::~TFormMain() {
    ContentNotice::clearReceiver(this);
    // Placement is stored only for a window that was fully built and placed.
    if (fatalMessage_.isEmpty())
        StorePlacement(*this, settings_);
    // The help window has no parent, so it is deleted here explicitly.
    delete help_;
    // The page goes before the declaration it shows; the session then lets go of
    // the lock and the recovery copy.
    pages_->dropPage();
}

void TFormMain::showPlaced() {
    if (maximizeOnShow_)
        showMaximized();
    else
        show();
}

// ---- Commands ----

void TFormMain::CreateDoc() {
    session_->create();
}

void TFormMain::OpenDoc() {
    session_->open();
}

int TFormMain::RunDocumentCheck() {
    // The current page's edits are written into the declaration first so the check sees them.
    pages_->storePage();
    const CheckResult r = CheckWholeDocument(declaration(), *asker_);
    // Return codes: 0 passed, 2 cancelled by the user, 1 found a problem whose page and field are
    // then shown.
    if (r.passed())
        return 0;
    if (r.cancelled())
        return 2;
    pages_->showFinding(r.targetPage, r.targetField);
    return 1;
}

void TFormMain::CheckDoc() {
    // Only a clean pass is reported; a cancel shows nothing, and a finding has already moved to
    // its page.
    if (RunDocumentCheck() == 0)
        ShowMessage(this, kCheckPassed, QMessageBox::Information);
}

void TFormMain::runPrint(bool preview) {
    RunPrintCommand(
        preview ? TPrintMode::Preview : TPrintMode::Print,
        {this, &declaration(), programFolder_, [this] { return RunDocumentCheck() == 0; }});
}

void TFormMain::PreviewDoc() {
    runPrint(true);
}

void TFormMain::PrintDoc() {
    runPrint(false);
}

void TFormMain::ExportDoc() {
    RunExportCommand(*this, declaration(), [this] { return RunDocumentCheck() == 0; });
}

void TFormMain::LoadRates() {
    RunRateImportCommand(this, programFolder_, *directories_, pages_->currentPage());
}

void TFormMain::Help() {
    showHelpTopic(THelpWindow::kMainTopic);
}

void TFormMain::About() {
    TfmAbout about(this);
    Dialogs().exec(about);
}

// ---- Window events ----

void TFormMain::closeEvent(QCloseEvent* event) {
    // A false savePrompt means the user cancelled, so the window stays open with its document.
    if (!session_->savePrompt()) {
        event->ignore();
        return;
    }
    session_->release();
    event->accept();
}

void TFormMain::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // firstPainted is emitted on the first paint only.
    if (!painted_) {
        painted_ = true;
        emit firstPainted();
    }
}

void TFormMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A recovery copy is written each time the window stops being the active one.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        session_->writeRecovery();
}

// ---- The document session's side of the window ----

TSessionUser::Answer TFormMain::ask(const QString& question, Buttons buttons) {
    // SaveCancel offers Save and Cancel with a warning icon, YesNo offers Yes and No, and any
    // other value offers Yes, No and Cancel.
    const bool warning = buttons == Buttons::SaveCancel;
    const QMessageBox::StandardButtons offered =
        warning                     ? QMessageBox::Save | QMessageBox::Cancel
        : buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                    : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const auto answer = ShowMessage(
        this, question, warning ? QMessageBox::Warning : QMessageBox::Question, offered);
    // Save counts as Yes; any answer other than Yes, Save or No, such as closing the box, counts
    // as Cancel.
    if (answer == QMessageBox::Yes || answer == QMessageBox::Save)
        return Answer::Yes;
    return answer == QMessageBox::No ? Answer::No : Answer::Cancel;
}

void TFormMain::tell(const QString& message, Notice notice) {
    ShowMessage(this, message,
                notice == Notice::Error ? QMessageBox::Critical : QMessageBox::Warning);
}

QString TFormMain::saveName(const QString& folder, const QString& filters, const QString& suffix) {
    // An empty folder falls back to DocumentsFolder.
    return Dialogs().saveFileName(this, folder.isEmpty() ? DocumentsFolder() : folder, filters,
                                  suffix);
}

QString TFormMain::openName(const QString& folder, const QString& filters) {
    return Dialogs().openFileName(this, folder.isEmpty() ? DocumentsFolder() : folder, filters);
}

bool TFormMain::atRest() const {
    // At rest means that no page is being built, a page is on screen and no modal dialog is open.
    return !pageBuilding_ && pages_->currentPage() && !QApplication::activeModalWidget();
}

void TFormMain::dropPage() {
    pages_->dropPage();
    emit declarationTouched();
}

void TFormMain::showDocument() {
    pages_->showPage(TPageId::InitialData);
    pages_->applyEnablingRule(declaration());
}

void TFormMain::nameChanged() {
    const QString name = session_->fileName();
    // A read-only document cannot be saved, and its title is marked as view-only.
    acSave->setEnabled(!session_->isReadOnly());
    // An unnamed document gives kUntitled followed by kTitleTail; a named one contributes only its
    // file name, without the folder.
    setWindowTitle(
        (name.isEmpty() ? kUntitled : QFileInfo(name).fileName()) +
        (session_->isReadOnly() ? QStringLiteral(" (только для просмотра)") : QString()) +
        kTitleTail);
}

// ---- TPageHost ----

void TFormMain::contentChanged() {
    // Filling a page sets pageBuilding_, so the notices raised then do not mark the document as
    // changed.
    if (!pageBuilding_) {
        session_->changed();
        emit declarationTouched();
    }
}

void TFormMain::setPageButtonEnabled(TPageId page, bool enabled) {
    pages_->button(page)->setEnabled(enabled);
}

bool TFormMain::pageButtonEnabled(TPageId page) const {
    return pages_->button(page)->isEnabled();
}

bool TFormMain::inspectionPickerReady() const {
    // Each picker is ready only when its directory was loaded.
    return directories_->inspections.has_value();
}

bool TFormMain::countryPickerReady() const {
    return directories_->countries.has_value();
}

CheckAsker& TFormMain::checkAsker() {
    return *asker_;
}

void TFormMain::showHelpTopic(const QString& topic) {
    ShowHelpTopic(this, help_, programFolder_, topic);
}

void TFormMain::showLoadSoun() {
    // Null when construction stopped on a fatal directory message.
    if (loadSoun_)
        Dialogs().exec(*loadSoun_);
}
