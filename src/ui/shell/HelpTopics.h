#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

// F1 opens the help topic of the window, page or sub-page in front of the user.
namespace HelpTopics {

// Every window, page and sub-page class that has a topic, with its topic
// ("file.htm" or "file.htm#anchor").
const std::vector<std::pair<const char*, const char*>>& byClass();
// The topic of a class; empty when it has none.
QString ofClass(const char* className);
// The topic for F1 pressed in a widget: the innermost visible page of its window
// with a topic (a sub-page before its page), else the window's own, else that of
// the window it was opened from, else the main topic.
QString forWidget(QWidget* widget);

} // namespace HelpTopics

// Takes F1 away from the window shortcuts of the whole program and opens the
// topic of where it was pressed.
class THelpKeyFilter : public QObject {
    Q_OBJECT
public:
    THelpKeyFilter(QObject* parent, std::function<void(const QString&)> show);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> show_;
};
