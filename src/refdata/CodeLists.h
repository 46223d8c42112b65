#pragma once

#include <QtGlobal>

// The code lists the checks, the pages and their dialogs share, each kept once.

// Income from operations with securities and derivatives: the expenses of such
// an operation are deducted by their own codes, and may exceed its income.
bool IsSecuritiesIncome(qint32 incomeCode);
// The deduction codes of those expenses.
bool IsSecuritiesExpense(qint32 deductionCode);
// A non-resident's income at 30 % carries a deduction only with these codes.
bool NonResidentDeductible(qint32 incomeCode);
// Identity documents that are issued from the age of 14 only.
bool IssuedFromFourteen(qint16 idDocKind);
