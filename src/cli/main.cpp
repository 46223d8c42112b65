/*
 * Parses the qarv-cli command line and hands it to the Run* command functions through a table
 * keyed by command name. The bare help and version requests are answered before the table is used.
 * The pdf command is handed off before any Qt application object exists. Every other command runs
 * here with stdout and stderr wrapped in QTextStreams. The help text also supplies each command's
 * usage, which commandHelp cuts out of it. After a command returns, standard output is flushed and
 * checked, so a failed write turns any result into exit code 2.
 */
#include "CalcCommand.h"
#include "CheckCommand.h"
#include "CommandGuard.h"
#include "DocumentCommands.h"
#include "ExportCommands.h"
#ifdef QARV_PDF_COMMAND
#include "PdfCommand.h"
#endif
#include "RefdataCommands.h"
#include "storage/SafeFile.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Each command entry starts with exactly two spaces and the command name, and its continuation
// lines start with at least three spaces. commandHelp depends on this layout, so new entries must
// keep it.
const char kHelp[] =
    "Использование: qarv-cli КОМАНДА АРГУМЕНТЫ...\n"
    "  new OUT.dc1 [--date YYYY-MM-DD]   создать новую декларацию\n"
    "  save IN OUT.dc1                   прочитать декларацию и сохранить ее снова\n"
    "  json IN                           вывести декларацию в виде JSON\n"
    "  build IN.json OUT.dc1             создать декларацию из JSON\n"
    "  calc [--report] IN                вывести все рассчитанные суммы в виде JSON (--report:\n"
    "                                    текстом, с подписью и слагаемыми каждой суммы)\n"
    "  check [--all] IN                  проверить всю декларацию (--all: все замечания)\n"
    "  export IN --out DIR [--date YYYY-MM-DD] [--guid GUID] [--no-check]\n"
    "                                    записать XML-файл декларации в папку DIR\n"
    "  xml IN [--date YYYY-MM-DD] [--guid GUID]\n"
    "                                    вывести XML-документ декларации\n"
    "  pdf IN OUT.pdf [--date YYYY-MM-DD] [--no-check]\n"
    "                                    записать печатную форму декларации в PDF\n"
    "  import-rates FILE...              загрузить курсы из файлов Банка России\n"
    "                                    в CurrencyRates.xml\n"
    "  import-soun FILE.dbf              заменить InspectionNumbers.xml справочником СОУН\n"
    "\n"
    "qarv-cli КОМАНДА --help выводит описание одной команды, qarv-cli --version — версию.\n"
    "Справочники загружаются в папку данных пользователя. Код выхода: 0 — успешно,\n"
    "1 — проверка нашла замечание, 2 — ошибка (сообщение выводится в поток ошибок).\n";

// One command's entry of the help: its line and the lines indented under it.
QString commandHelp(const QString& name) {
    QString entry;
    // Walks the lines once. A line indented by two spaces whose first word equals name starts the
    // entry. After that, lines indented by three or more spaces are appended until the first line
    // that is not. For "calc" this gives its line plus its one continuation line, and the "check"
    // line ends it. An unknown name gives an empty string.
    for (const QString& line : QString::fromUtf8(kHelp).split(u'\n')) {
        if (!entry.isEmpty()) {
            // The blank line and the next command's two-space line both fail this test, so an
            // entry never runs past its own block.
            if (!line.startsWith(QLatin1String("   ")))
                break;
            entry += u'\n' + line;
        } else if (line.startsWith(QLatin1String("  ")) && line.at(2) != u' ' &&
                   line.mid(2).section(u' ', 0, 0) == name) {
            entry = line.mid(2);
        }
    }
    return entry;
}

// Used in two places: as the first argument it asks for the whole help, and anywhere after a
// command name it asks for that command's entry.
bool isHelp(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

// Commands that take exactly one file.
int oneFile(const QStringList& args, QTextStream& err, const char* usage,
            const std::function<int(const QString&)>& run) {
    // Any other count prints the usage line and returns 2 without calling run. This covers a
    // missing file and also "calc IN --report", because the flag is only recognised before the
    // file.
    if (args.size() != 1) {
        err << kCliUsage << usage << "\n";
        return 2;
    }
    return run(args.first());
}

} // namespace

int main(int argc, char** argv) {
#ifdef QARV_PDF_COMMAND
    // Checked on the raw argv before the QCoreApplication below exists, so pdf gets argc and argv
    // untouched and skips the help, version and output checks of this function. Without
    // QARV_PDF_COMMAND the table has no "pdf" entry, and the name is reported as unknown.
    if (argc > 1 && qstrcmp(argv[1], "pdf") == 0)
        return RunPdfMain(argc, argv);
#endif
    QCoreApplication app(argc, argv);
    // The same names as the window's, so both find the same user data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Qarv 2011"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ортикс"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QARV_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The program name is dropped, so from here on args.first() is the command name.
    QStringList args = app.arguments().mid(1);
    // No arguments at all counts as an error: the full help goes to stderr with exit code 2. An
    // explicit help request below prints it to stdout with 0.
    if (args.isEmpty()) {
        err << kHelp;
        return 2;
    }
    if (isHelp(args.first()) || args.first() == QLatin1String("help")) {
        out << kHelp;
        return 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "qarv-cli " << QARV_VERSION << "\n";
        return 0;
    }
    using Command = std::function<int(const QStringList&, QTextStream&, QTextStream&)>;
    // Lookup is an exact, case-sensitive match on the first argument. The calc and check wrappers
    // accept their flag only as the first of exactly two arguments; any other shape falls through
    // to oneFile and its one-file rule.
    const std::map<QString, Command> commands = {
        {QStringLiteral("new"), RunNew},
        {QStringLiteral("save"), RunSave},
        {QStringLiteral("json"), RunJson},
        {QStringLiteral("build"), RunBuild},
        {QStringLiteral("calc"),
         [](const QStringList& a, QTextStream& o, QTextStream& e) {
             if (a.size() == 2 && a.first() == QLatin1String("--report"))
                 return RunCalc(a.at(1), o, e, true);
             return oneFile(a, e, "calc [--report] IN",
                            [&](const QString& f) { return RunCalc(f, o, e); });
         }},
        {QStringLiteral("check"),
         [](const QStringList& a, QTextStream& o, QTextStream& e) {
             if (a.size() == 2 && a.first() == QLatin1String("--all"))
                 return RunCheckAll(a.at(1), o, e);
             return oneFile(a, e, "check [--all] IN",
                            [&](const QString& f) { return RunCheck(f, o, e); });
         }},
        {QStringLiteral("export"), RunExport},
        {QStringLiteral("xml"), RunXml},
        {QStringLiteral("import-rates"), [](const QStringList& a, QTextStream& o,
                                            QTextStream& e) { return RunImportRates(a, o, e); }},
        {QStringLiteral("import-soun"),
         [](const QStringList& a, QTextStream& o, QTextStream& e) {
             return oneFile(a, e, "import-soun FILE.dbf",
                            [&](const QString& f) { return RunImportSoun(f, o, e); });
         }},
    };
    const QString name = args.takeFirst();
    const auto it = commands.find(name);
    if (it == commands.end()) {
        // An unknown name is reported with the full help on stderr and exit code 2, without any
        // command running.
        err << "Неизвестная команда: " << name << "\n" << kHelp;
        return 2;
    }
    // Asking for help never runs the command.
    if (std::any_of(args.cbegin(), args.cend(), isHelp)) {
        const QString entry = commandHelp(name);
        // Falls back to the bare command name when commandHelp finds no entry for it.
        out << kCliUsage << (entry.isEmpty() ? name : entry) << "\n";
        return 0;
    }
    const int code = it->second(args, out, err);
    // Output that did not all reach its file (a full disk behind a redirection)
    // is no success.
    errno = 0;
    // errno is cleared first, so any value found after these calls comes from the flush. When
    // nothing sets it, EIO is reported as the reason instead.
    out.flush();
    // Three checks run in order: the QTextStream's own status, the C stream flush, and the
    // stream's sticky error flag. The last one also catches an error left by an earlier write
    // through stdout.
    if (out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        err << ConsoleText(QStringLiteral("Ошибка записи в стандартный вывод\r") +
                           SystemReason(errno ? errno : EIO))
            << Qt::endl;
        return 2;
    }
    // Reached only when all output was written; the command's own code (0, 1 or 2, as the help
    // describes) passes through unchanged.
    return code;
}
