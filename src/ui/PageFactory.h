#pragma once

#include "MyFrame.h"

#include <optional>

// Caption and hint of a page's button.
QString PageCaption(TPageId page);
QString PageHint(TPageId page);

// The page that shows the findings of a check's page code; private practice
// has none.
std::optional<TPageId> FindingPage(int pageCode);

// A new page of that kind, filled from the model. The caller sets pageBuilding.
TThinkingFrame* CreatePage(TPageId page, TPageHost& host, QWidget* parent);
