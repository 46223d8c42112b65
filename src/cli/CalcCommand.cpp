/*
 * Loads a declaration, runs the kTSvodSum calculation on it, and prints either the text report or
 * the sum's JSON, with RunGuarded's exit codes.
 */
#include "CalcCommand.h"

#include "CommandGuard.h"
#include "calc/BMLogik.h"
#include "calc/CalcReport.h"
#include "model/DeclClasses.h"

#include <exception>

namespace {

const QString kCalcFailed = QStringLiteral(
    "Ошибка в рассчетах. Пожалуйста, свяжитесь с разработчиками через службу поддержки");

} // namespace

int RunCalc(const QString& file, QTextStream& out, QTextStream& err, bool report) {
    return RunGuarded(err, [&] {
        mTDeclaration declaration;
        declaration.LoadFromFile(file);
        kTSvodSum sum;
        // Only a failing calculation gets the support message and exit code 2; load failures fall
        // through to RunGuarded's own messages.
        try {
            sum.Calculate(declaration);
        } catch (const std::exception&) {
            err << kCalcFailed << Qt::endl;
            return 2;
        }
        if (report)
            out << CalcReportText(BuildCalcReport(declaration, sum));
        else
            out << QString::fromUtf8(sum.ToJson().toJson());
        out.flush();
        return 0;
    });
}
