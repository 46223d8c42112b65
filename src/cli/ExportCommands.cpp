/*
 * Parses the export and xml command lines into ExportArgs and runs BuildDeclarationXml with its
 * message box redirected. Shown messages are collected and printed on err, and the failure detail
 * is added only if no message already said it. export may first run the whole-document check and
 * stop with exit code 1; xml never checks and writes the returned text on out.
 */
#include "ExportCommands.h"

#include "CheckCommand.h"
#include "CommandGuard.h"
#include "export/DOMXML_unit.h"
#include "model/DeclClasses.h"

#include <stdexcept>

namespace {

const QString kExportUsage =
    kCliUsage +
    QStringLiteral("export IN --out DIR [--date YYYY-MM-DD] [--guid GUID] [--no-check]");
const QString kXmlUsage = kCliUsage + QStringLiteral("xml IN [--date YYYY-MM-DD] [--guid GUID]");

class EUsage : public std::runtime_error {
public:
    explicit EUsage(const QString& text) : std::runtime_error(text.toStdString()) {}
};

struct ExportArgs {
    QString in;
    QString outDir;
    bool check = true;
    XmlExportOptions options;
};

// withFolder enables --out, which is then required, and --no-check. An option whose value is
// missing, a second input or an unknown option all end in the usage message.
ExportArgs parse(const QStringList& args, bool withFolder, const QString& usage) {
    ExportArgs a;
    bool haveOut = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--date") && hasValue) {
            a.options.today = QDate::fromString(args[++i], QStringLiteral("yyyy-MM-dd"));
            if (!a.options.today.isValid())
                throw EUsage(kCliBadDate);
        } else if (arg == QLatin1String("--guid") && hasValue) {
            // QUuid::fromString gives a null id for text it cannot parse, and that is how a bad
            // --guid is caught.
            a.options.guid = QUuid::fromString(args[++i]);
            if (a.options.guid.isNull())
                throw EUsage(QStringLiteral("--guid: идентификатор GUID записывается в виде "
                                            "6F9619FF-8B86-D011-B42D-00C04FC964FF"));
        } else if (withFolder && arg == QLatin1String("--out") && hasValue) {
            a.outDir = args[++i];
            haveOut = true;
        } else if (withFolder && arg == QLatin1String("--no-check")) {
            a.check = false;
        } else if (a.in.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
            a.in = arg;
        } else {
            throw EUsage(usage);
        }
    }
    if (a.in.isEmpty() || (withFolder && !haveOut))
        throw EUsage(usage);
    return a;
}

// Runs the export with the message box replaced by err; 2 on failure.
int build(const QString& folder, const mTDeclaration& d, int mode, ExportArgs& a, QTextStream& out,
          QTextStream& err) {
    QString detail;
    // detail lives in this call's frame, so the pointer left in a.options is valid only during
    // this call.
    a.options.failureDetail = &detail;
    QStringList messages;
    a.options.showMessage = [&messages](const QString& m) { messages << m; };
    const QString result = BuildDeclarationXml(folder, d, mode, a.options);
    // Messages are printed before the result is judged, so warnings reach err on success too.
    const bool failed = result == XmlExport::kErrorResult;
    for (const QString& m : messages)
        err << ConsoleText(m) << Qt::endl;
    if (failed) {
        if (!detail.isEmpty() && !messages.contains(detail))
            err << ConsoleText(detail) << Qt::endl;
        return 2;
    }
    out << result;
    // Only the folder mode adds a line break after the result; returned text is written as it is.
    if (mode == SaveToFolder)
        out << Qt::endl;
    return 0;
}

} // namespace

int RunExport(const QStringList& args, QTextStream& out, QTextStream& err) {
    return RunGuarded(err, [&] {
        ExportArgs a = parse(args, true, kExportUsage);
        mTDeclaration declaration;
        // A finding prints its line and exits with 1 before anything is exported; --no-check skips
        // the check.
        if (LoadChecked(a.in, declaration, a.check, out))
            return 1;
        return build(a.outDir, declaration, SaveToFolder, a, out, err);
    });
}

int RunXml(const QStringList& args, QTextStream& out, QTextStream& err) {
    return RunGuarded(err, [&] {
        ExportArgs a = parse(args, false, kXmlUsage);
        mTDeclaration declaration;
        declaration.LoadFromFile(a.in);
        return build(QString(), declaration, ReturnText, a, out, err);
    });
}
