#pragma once

#include "checks/CheckAsk.h"

class mTDeclaration;

#include <QString>
#include <QTextStream>

// qarv-cli check IN: the whole-document check, answering "Исправить" to the
// first finding. Exit codes: 0 passed, 1 a finding (one line on out), 2 failure
// with the message on err.
int RunCheck(const QString& file, QTextStream& out, QTextStream& err);

// qarv-cli check --all IN: every finding, one line each, in check order; the
// same exit codes.
int RunCheckAll(const QString& file, QTextStream& out, QTextStream& err);

// Loads file into declaration and, when check is set, runs the whole-document
// check: its first finding goes to out as one line and the answer is 1, else 0.
// Failures raise, for RunGuarded.
int LoadChecked(const QString& file, mTDeclaration& declaration, bool check, QTextStream& out);

// A finding as one line: page code, position, group caption and message,
// separated by tabs.
QString FindingLine(const CheckResult& finding);
