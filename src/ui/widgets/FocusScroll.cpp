#include "FocusScroll.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

void ScrollIntoView(QWidget* widget) {
    if (!widget)
        return;
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (area && area->widget() && area->widget()->isAncestorOf(widget))
            area->ensureWidgetVisible(widget, 20, 20);
    }
}

void InstallFocusScrolling(QApplication& app) {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QObject::connect(&app, &QApplication::focusChanged, &app, [](QWidget*, QWidget* now) {
        if (!now)
            return;
        ScrollIntoView(now);
        // A page shown just now lays itself out on the next turn of the loop;
        // its field stands where it belongs only then.
        QTimer::singleShot(0, now, [field = QPointer<QWidget>(now)] {
            if (field && field->hasFocus())
                ScrollIntoView(field);
        });
    });
}
