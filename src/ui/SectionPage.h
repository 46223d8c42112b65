#pragma once

#include "checks/FieldPlaces.h"
#include "checks/SectionChecks.h"
#include "ui/MyFrame.h"

// A page whose check is one section check of the core: leaving it asks each
// finding through the page-check dialog.
class TSectionPage : public TThinkingFrame {
    Q_OBJECT
public:
    using SectionCheck = CheckFindings (*)(const mTDeclaration&);

    int CheckPage() final;

protected:
    TSectionPage(TPageHost& host, QWidget* parent, FieldArea section, SectionCheck check);

private:
    FieldArea section_;
    SectionCheck check_;
};
