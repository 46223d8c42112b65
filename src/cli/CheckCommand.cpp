/*
 * Implements the check commands. LoadChecked loads a declaration and can stop at its first
 * finding. RunCheck and RunCheckAll print findings as tab-separated lines built by FindingLine.
 * Each command runs inside RunGuarded, so load failures become exit code 2.
 */
#include "CheckCommand.h"

#include "CommandGuard.h"
#include "checks/DocumentCheck.h"
#include "model/DeclClasses.h"

namespace {

const QString kPassed = QStringLiteral("Проверка декларации завершена успешно");

} // namespace

int LoadChecked(const QString& file, mTDeclaration& declaration, bool check, QTextStream& out) {
    declaration.LoadFromFile(file);
    if (!check)
        return 0;
    const CheckResult finding = FirstFinding(declaration);
    if (finding.passed())
        return 0;
    out << FindingLine(finding) << Qt::endl;
    return 1;
}

int RunCheck(const QString& file, QTextStream& out, QTextStream& err) {
    return RunGuarded(err, [&] {
        mTDeclaration declaration;
        if (LoadChecked(file, declaration, true, out))
            return 1;
        out << kPassed << Qt::endl;
        return 0;
    });
}

int RunCheckAll(const QString& file, QTextStream& out, QTextStream& err) {
    return RunGuarded(err, [&] {
        mTDeclaration declaration;
        declaration.LoadFromFile(file);
        const std::vector<CheckResult> findings = AllFindings(declaration);
        if (findings.empty()) {
            out << kPassed << Qt::endl;
            return 0;
        }
        for (const CheckResult& finding : findings)
            out << FindingLine(finding) << '\n';
        out.flush();
        return 1;
    });
}

QString FindingLine(const CheckResult& finding) {
    // Passing caption and message to one arg call fills %3 and %4 in a single pass, so a % sign
    // inside the caption is not replaced by the message.
    return QStringLiteral("%1\t%2\t%3\t%4")
        .arg(finding.targetPage)
        .arg(finding.targetField)
        .arg(finding.caption, finding.message);
}
