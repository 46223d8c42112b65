#pragma once

#include <QChar>
#include <QString>
#include <vector>

class mTDeclaration;

// The checks of the declaration, one per page section: each rule with its
// message and the field it points to. The page's own check asks them through
// the page-check dialog when the user leaves the page; the whole-document check
// asks them through its own dialog. Neither keeps a rule or a message of its own.

struct CheckFinding {
    QString message;
    // The field to fix: the page's own position, or the item's 1-based number on
    // the list pages.
    int position = 0;
    // Asked by the page even after an earlier finding was answered "Исправить".
    bool askedAfterFix = false;
    // "Пропустить" offered; an entry dialog withholds it for some findings.
    bool skipOffered = true;
};
using CheckFindings = std::vector<CheckFinding>;

// Where a section's page check and the whole-document check differ, the
// section says how.
enum class CheckFor { Page, Document };

// Findings come in the order the dialogs ask them; a check only reads the
// declaration.
CheckFindings CheckConditions(const mTDeclaration& d);
// An empty INN: the page always reports it, the whole document only where the
// declarant must have one.
CheckFindings CheckDeclarantName(const mTDeclaration& d, CheckFor who);
// The page adds the OKATO code, which the whole document checks last.
CheckFindings CheckDeclarantAddress(const mTDeclaration& d, CheckFor who);
// The OKATO code of the place of residence, last of the whole document.
CheckFindings CheckResidenceOkato(const mTDeclaration& d);

// The 13 % sources: tax withheld above the income, and sources without income.
CheckFindings CheckWithheldTax(const mTDeclaration& d);
CheckFindings CheckSourcesHaveIncome(const mTDeclaration& d);
// The page walks the records, each with its first fault; the whole document
// walks each rule over all records.
CheckFindings CheckCurrencyIncomes(const mTDeclaration& d, CheckFor who);
// The page compares the total of the expenses with their sum; the whole
// document also checks the activity code and the parts of other expenses.
// Amounts in the messages are written with decimalSeparator.
CheckFindings CheckBusinessActivities(const mTDeclaration& d, CheckFor who, QChar decimalSeparator);
CheckFindings CheckRepetitIncomes(const mTDeclaration& d, QChar decimalSeparator);

CheckFindings CheckSocialDeduction(const mTDeclaration& d);
CheckFindings CheckStandardDeduction(const mTDeclaration& d);
// The page also wants the object's postal index and takes an empty region code
// for none; only the whole document checks the amounts carried from earlier years.
CheckFindings CheckPropertyDeduction(const mTDeclaration& d, CheckFor who);
