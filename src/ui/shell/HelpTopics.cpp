/*
 * Maps window, page and dialog classes to help topics and finds the topic for wherever F1 was
 * pressed. byClass is a static table keyed by Qt class name, and ofClass scans it. forWidget walks
 * the widgets of the window in front to pick the deepest visible one that has a topic.
 * THelpKeyFilter, installed on the application, catches plain F1 before any window shortcut and
 * passes the chosen topic to the callback it was given.
 */
#include "HelpTopics.h"

#include "HelpWindow.h"

#include <QKeyEvent>
#include <QWidget>
#include <cstring>

namespace HelpTopics {

const std::vector<std::pair<const char*, const char*>>& byClass() {
    static const std::vector<std::pair<const char*, const char*>> topics{
        // The main window and its pages.
        {"TFormMain", "runprogramm.htm"},
        {"TfrInitialData", "conditions.htm"},
        {"TfrPersonData", "declarant.htm"},
        {"TfrPersonNaim", "declarant.htm#name"},
        {"TfrPersonAddress", "declarant.htm#address"},
        {"TfrRussianIncome", "income.htm"},
        {"TfrThirteenPercent", "income.htm#rate13"},
        {"TfrThirtyPercent", "income.htm#dividends"},
        {"TfrThirtyFivePercent", "income.htm#rate35"},
        {"TTfrThirteenPercentNR", "income.htm#specialists"},
        {"TfrCurrency", "foreign.htm"},
        {"TfrBusinessNew", "business.htm"},
        {"TfrFrameDeductData", "deductions.htm"},
        {"TfrFrameStandartDeduct", "deductions.htm#standard"},
        {"TfrConstructionDeduct", "deductions.htm#property"},
        {"TfrFramePensDeduct", "deductions.htm#social"},
        {"TfrCB", "deductions.htm#securities"},
        // Dialogs of the pages.
        {"TfmInput13SourseIncome", "income.htm#payer"},
        {"TfmInput13Income", "income.htm#row"},
        {"TfmInput13NRIncome", "income.htm#specialists"},
        {"TfmInput30SourseIncome", "income.htm#dividends"},
        {"TfmInput35SourseIncome", "income.htm#rate35"},
        {"TfmInputCurrencySourseIncome", "foreign.htm#record"},
        {"TfmInputBusinessIncome", "business.htm#activity"},
        {"TFormOKVED", "business.htm#okved"},
        {"TfmDif", "deductions.htm#months"},
        {"TfmDif2", "deductions.htm#months"},
        {"TfmChildEduSum", "deductions.htm#education"},
        {"TfmInputSoursePens", "deductions.htm#pension"},
        // Directory windows.
        {"TfmCodePicker", "runprogramm.htm#pickers"},
        {"TfmInputIncomeCode", "runprogramm.htm#pickers"},
        {"TfmInputDeductCode", "runprogramm.htm#pickers"},
        {"TfmDocType", "declarant.htm#name"},
        {"TfmGrazhd", "declarant.htm#name"},
        {"TfmRegionName", "declarant.htm#address"},
        {"TfmInputCurrencyCode", "foreign.htm#record"},
        {"TfmInputInspectionNumber", "conditions.htm#inspection"},
        {"TfmLoadSoun", "EditSOUN.htm"},
        // Check, calculation and the program's own windows.
        {"TfmCheckError", "runprogramm.htm#check"},
        {"TfmCheckAllError", "runprogramm.htm#check"},
        {"TCalcReportWindow", "runprogramm.htm#report"},
        {"TfmAbout", "runprogramm.htm"},
        {"THelpWindow", "contents.htm"},
    };
    // Built once on first call; its pointers are string literals, so the pairs stay valid for the
    // program's life.
    return topics;
}

QString ofClass(const char* className) {
    // A linear scan comparing C strings; the first pair with an equal class name wins, so a later
    // duplicate in the table would never be reached.
    for (const auto& [cls, topic] : byClass())
        if (std::strcmp(cls, className) == 0)
            return QString::fromLatin1(topic);
    return {};
}

namespace {

// Counts parent steps from widget up to window; a direct child of the window has depth 1.
int depthIn(const QWidget* widget, const QWidget* window) {
    int depth = 0;
    for (; widget && widget != window; widget = widget->parentWidget())
        ++depth;
    return depth;
}

} // namespace

QString forWidget(QWidget* widget) {
    if (!widget)
        return THelpWindow::kMainTopic;
    QWidget* window = widget->window();
    QString best;
    int bestDepth = -1;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // Children that are windows of their own, such as open dialogs, and hidden pages are
        // passed over.
        if (child->window() != window || !child->isVisible())
            continue;
        const QString topic = ofClass(child->metaObject()->className());
        const int depth = depthIn(child, window);
        // The strict > keeps the first class found at a given depth, and a sub-page at depth 3
        // beats the page at depth 2 that holds it.
        if (!topic.isEmpty() && depth > bestDepth) {
            best = topic;
            bestDepth = depth;
        }
    }
    if (!best.isEmpty())
        return best;
    // A message box or an unnamed dialog: the topic of what opened it.
    for (QWidget* w = window; w; w = w->parentWidget()) {
        // The walk starts at the window itself, so its own class is tried before the widgets it
        // was opened from.
        const QString topic = ofClass(w->metaObject()->className());
        if (!topic.isEmpty())
            return topic;
    }
    return THelpWindow::kMainTopic;
}

} // namespace HelpTopics

THelpKeyFilter::THelpKeyFilter(QObject* parent, std::function<void(const QString&)> show)
    : QObject(parent), show_(std::move(show)) {}

bool THelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Both event types are handled: the shortcut override is where Qt decides whether a shortcut
    // fires, and the key press is where the topic is shown.
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only F1 without modifiers is handled; Shift+F1 and the like pass on untouched.
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    // Claiming the override keeps the main window's F1 shortcut from firing, so
    // the key press arrives here with the widget it was meant for.
    event->accept();
    // The topic is shown once per press, on the key press, not on the override that comes before
    // it.
    if (type == QEvent::KeyPress)
        show_(HelpTopics::forWidget(static_cast<QWidget*>(watched)));
    // Returning true consumes both events, so the watched widget itself never receives F1.
    return true;
}
