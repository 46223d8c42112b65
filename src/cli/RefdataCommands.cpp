/*
 * Command-line front ends for importing currency rates and the inspection list. Each import has
 * two forms. One lets the import function pick the target in the program's data folders and report
 * the file it chose. The other writes into a folder the caller gives and names the target itself.
 * reportRates or reportSoun prints each result, with exit code 0 on success and 2 on failure or a
 * missing file argument.
 */
#include "RefdataCommands.h"

#include "CommandGuard.h"

#include "refdata/DataFolders.h"
#include "refdata/Directories.h"
#include "refdata/LoadSoun.h"
#include "refdata/RateImport.h"

#include <QCoreApplication>
#include <QDir>

namespace {

int reportRates(const RateImportResult& r, const QString& target, QTextStream& out,
                QTextStream& err) {
    // On failure only the error goes out, followed by a note that the rates directory was left
    // unchanged.
    if (!r.ok) {
        err << r.error << "\nСправочник курсов не изменен.\n";
        return 2;
    }
    // A warning does not fail the import; it goes to err while the counts still go to out.
    if (!r.warning.isEmpty())
        err << r.warning << "\n";
    for (const QString& note : r.notes)
        out << "Изменен курс: " << note << "\n";
    out << target << ": добавлено курсов: " << r.added << ", изменено: " << r.replaced
        << ", осталось без изменений: " << r.unchanged
        << ", добавлено новых валют: " << r.newCurrencies << "\n";
    return 0;
}

int reportSoun(const SounImportResult& r, const QString& target, QTextStream& out,
               QTextStream& err) {
    if (!r.ok) {
        err << r.error << "\n";
        return 2;
    }
    out << target << ": загружено инспекций: " << r.imported << "\n";
    return 0;
}

// The usage line of an import called without its file; exit code 2.
int usage(QTextStream& err, const char* line) {
    err << kCliUsage << line << "\n";
    return 2;
}

const char kRatesUsage[] = "import-rates FILE...";
const char kSounUsage[] = "import-soun FILE.dbf";

// The data folders are derived from the executable's own directory.
DataFolders programFolders() {
    return DataFolders::forProgram(QCoreApplication::applicationDirPath());
}

} // namespace

int RunImportRates(const QStringList& files, QTextStream& out, QTextStream& err) {
    return RunImportRates(files, programFolders(), out, err);
}

int RunImportSoun(const QString& dbf, QTextStream& out, QTextStream& err) {
    return RunImportSoun(dbf, programFolders(), out, err);
}

int RunImportRates(const QStringList& files, const DataFolders& folders, QTextStream& out,
                   QTextStream& err) {
    if (files.isEmpty())
        return usage(err, kRatesUsage);
    // The import fills target with the file it wrote to.
    QString target;
    return reportRates(ImportRatesForUser(files, folders, &target), target, out, err);
}

int RunImportSoun(const QString& dbf, const DataFolders& folders, QTextStream& out,
                  QTextStream& err) {
    // A name made only of blanks counts as missing.
    if (dbf.trimmed().isEmpty())
        return usage(err, kSounUsage);
    QString target;
    return reportSoun(ImportSounForUser(dbf, folders, &target), target, out, err);
}

int RunImportRates(const QStringList& files, const QString& folder, QTextStream& out,
                   QTextStream& err) {
    if (files.isEmpty())
        return usage(err, kRatesUsage);
    return reportRates(ImportRatesToFolder(files, folder), CurrencyRatesPath(folder), out, err);
}

int RunImportSoun(const QString& dbf, const QString& folder, QTextStream& out, QTextStream& err) {
    if (dbf.trimmed().isEmpty())
        return usage(err, kSounUsage);
    return reportSoun(ImportSounToFolder(dbf, folder),
                      QDir(folder).filePath(QString::fromUtf16(kInspectionsFile)), out, err);
}
