#pragma once

#include "checks/CheckAsk.h"
#include "checks/FieldPlaces.h"
#include "checks/SectionChecks.h"

#include <QString>

// The two ways the page-check dialog runs over the findings of src/checks: a
// page's check when the user leaves it, and an entry dialog's when "Да" is
// pressed. The rules and messages are all in src/checks.

// One run of a page's own check through the page-check dialog: each finding is
// asked only while the last answer is neither "Исправить" nor "Пропустить все"
// (a finding asked after a fix, only while it is not "Пропустить все"); the
// result is the position of the last finding answered "Исправить", else 0.
class TPageCheckRun {
public:
    // Titled by the section's caption, as the whole-document check titles it.
    TPageCheckRun(CheckAsker& asker, FieldArea section)
        : asker_(asker), title_(CheckTitle(SectionCaption(section))) {}

    int askEach(const CheckFindings& findings) {
        for (const CheckFinding& f : findings)
            ask(f);
        return result_;
    }
    // The pages that stop at their first fault.
    int askFirst(const CheckFindings& findings) {
        if (!findings.empty())
            ask(findings.front());
        return result_;
    }

private:
    void ask(const CheckFinding& f) {
        if (last_ == CheckAnswer::SkipAll || (last_ == CheckAnswer::Fix && !f.askedAfterFix))
            return;
        last_ = asker_.AskPage(title_, f.message, true, true);
        if (last_ == CheckAnswer::Fix)
            result_ = f.position;
    }

    CheckAsker& asker_;
    QString title_;
    CheckAnswer last_ = CheckAnswer::Skip;
    int result_ = 0;
};

// One run of an entry dialog's own check: each finding is asked only while no
// answer was "Исправить" (or "Пропустить все", where offered); a finding that
// withholds "Пропустить" withholds it for the rest of the run. Closing the
// dialog counts as skipping. The result is the position answered "Исправить",
// else 0.
class TDialogCheckRun {
public:
    TDialogCheckRun(CheckAsker& asker, const QString& title, bool skipAllOffered = false)
        : asker_(asker), title_(CheckTitle(title)), skipAll_(skipAllOffered) {}

    int askEach(const CheckFindings& findings) {
        for (const CheckFinding& f : findings) {
            if (result_ != 0 || skippedAll_)
                break;
            skip_ = skip_ && f.skipOffered;
            const CheckAnswer a = asker_.AskPage(title_, f.message, skip_, skipAll_ && skip_);
            if (a == CheckAnswer::Fix)
                result_ = f.position;
            skippedAll_ = a == CheckAnswer::SkipAll;
        }
        return result_;
    }

private:
    CheckAsker& asker_;
    QString title_;
    bool skipAll_;
    bool skip_ = true;
    bool skippedAll_ = false;
    int result_ = 0;
};
