#pragma once

class QApplication;
class QWidget;

// Whatever takes the focus - by Tab, by a finding, by a page's own call - is
// scrolled into view in every scroll area around it, innermost first.
void InstallFocusScrolling(QApplication& app);
// The same for one widget, now.
void ScrollIntoView(QWidget* widget);
