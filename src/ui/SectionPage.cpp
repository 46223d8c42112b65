/*
 * A page checked by a section's check function: leaving it runs check_ on the declaration through
 * the page-check dialog.
 */
#include "SectionPage.h"

#include "ui/PageCheck.h"

TSectionPage::TSectionPage(TPageHost& host, QWidget* parent, FieldArea section, SectionCheck check)
    : TThinkingFrame(host, parent), section_(section), check_(check) {}

int TSectionPage::CheckPage() {
    return TPageCheckRun(host().checkAsker(), section_).askEach(check_(declaration()));
}
