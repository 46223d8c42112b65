// Times the printed form: a typical declaration from the command to its first
// preview page on screen; the PDF of the large declaration and of one ten times
// larger (10 000 payers of 50 rows), each in a fresh process of its own, with
// the memory it took beside the size of the document printed; and the large
// one through qarv-cli pdf.

#include "BenchKit.h"
#include "LargeDeclaration.h"
#include "export/DOMXML_unit.h"
#include "model/DeclClasses.h"
#include "print/PageSource.h"
#include "print/PrintModuleLoader.h"
#include "print/PrintPreview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <malloc.h>
#include <sys/resource.h>

namespace {

double peakMegabytes(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// A line of /proc/self/status in MB: "VmRSS" now, "VmHWM" the peak since the
// last resetPeak.
double statusMegabytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble() /
                   1024.0;
    return 0;
}

// Sets the peak resident size back to the present one (Linux 4.0 and later).
bool resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// User and system time of the process (or its finished children), in ms.
double cpuMs(int who) {
    rusage u{};
    getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The three load averages, as the machine is shared.
QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly)
               ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2)
               : QStringLiteral("?");
}

QString mb(double v) {
    return QString::number(v, 'f', 1) + QStringLiteral(" MB");
}

// One declaration's PDF in this process: "payers" payers, every sheet busy,
// saved as a document first and printed from it as qarv-cli pdf does. Memory
// is the peak resident size over a baseline taken with Qt, the print module
// and its fonts loaded (a small form printed first) and the declaration not
// yet loaded; keep, when given, receives the PDF.
int onePdf(TPrintModuleFactory* module, int payers, const QString& keep, QTextStream& out) {
    QTemporaryDir dir;
    const QString pdf = keep.isEmpty() ? dir.filePath(QStringLiteral("form.pdf")) : keep;
    const QString doc = dir.filePath(QStringLiteral("large.dc1"));
    {
        mTDeclaration small;
        QString error;
        const auto pages =
            module->layOut(BuildDeclarationXml(QString(), small, ReturnText), QString(), &error);
        if (!pages || !WritePdf(*pages, dir.filePath(QStringLiteral("small.pdf"))).isEmpty())
            return 2;
        std::unique_ptr<mTDeclaration> d = MakeLargeDeclaration(payers);
        GrantEverything(*d);
        d->SaveToFile(doc);
    }
    malloc_trim(0);
    const double document = double(QFileInfo(doc).size()) / (1024.0 * 1024.0);
    const double base = statusMegabytes("VmRSS:");
    if (!resetPeak()) {
        out << "the peak resident size cannot be reset here" << Qt::endl;
        return 2;
    }
    const double cpuBefore = cpuMs(RUSAGE_SELF);
    QElapsedTimer t;
    t.start();
    mTDeclaration declaration;
    declaration.LoadFromFile(doc);
    const qint64 loadMs = t.elapsed();
    const double loaded = statusMegabytes("VmRSS:");
    const double cpuLoaded = cpuMs(RUSAGE_SELF);
    t.restart();
    const QString text = BuildDeclarationXml(QString(), declaration, ReturnText);
    const qint64 xmlMs = t.elapsed();
    QString error;
    const auto pages = module->layOut(text, QString(), &error);
    const qint64 layoutMs = t.elapsed() - xmlMs;
    if (pages)
        error = WritePdf(*pages, pdf);
    const qint64 printMs = t.elapsed();
    const double cpuPrint = cpuMs(RUSAGE_SELF) - cpuLoaded, cpuAll = cpuMs(RUSAGE_SELF) - cpuBefore;
    const double peak = statusMegabytes("VmHWM:");
    if (!pages || !error.isEmpty()) {
        out << error << Qt::endl;
        return 2;
    }
    out << payers << " payers, document " << mb(document) << ", " << pages->pageCount()
        << " pages, PDF " << mb(double(QFileInfo(pdf).size()) / (1024.0 * 1024.0)) << Qt::endl
        << "  load " << loadMs << " ms; printing " << printMs << " ms (XML " << xmlMs
        << " ms, layout " << layoutMs << " ms, drawing and writing " << printMs - xmlMs - layoutMs
        << " ms), CPU " << QString::number(cpuPrint, 'f', 0) << " ms; load and printing "
        << loadMs + printMs << " ms, CPU " << QString::number(cpuAll, 'f', 0) << " ms" << Qt::endl
        << "  memory: baseline " << mb(base) << ", peak over it " << mb(peak - base) << " = "
        << QString::number((peak - base) / document, 'f', 2) << " × the document (after loading "
        << mb(loaded - base) << ")" << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QString why;
    TPrintModuleFactory* module = LoadPrintModuleFactory(PrintModuleFolders(), &why);
    if (!module) {
        out << "no print module: " << why << Qt::endl;
        return 2;
    }
    // bench_print --payers N [--pdf FILE]: one PDF, in a process of its own
    // for its memory.
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--payers"))
        return onePdf(
            module, args.at(2).toInt(),
            args.size() == 5 && args.at(3) == QLatin1String("--pdf") ? args.at(4) : QString(), out);

    // bench_print --preview N: only the typical declaration's preview, N runs
    // (for a profiler).
    const bool previewOnly = args.size() == 3 && args.at(1) == QLatin1String("--preview");
    const int previewRuns = previewOnly ? args.at(2).toInt() : 20;

    // A typical declaration: the export tests' resident with every sheet.
    QFile json(QStringLiteral(QARV_SOURCE_DIR "/tests/export/data/resident_full.json"));
    if (!json.open(QIODevice::ReadOnly))
        return 2;
    mTDeclaration typical;
    typical.FromJson(QJsonDocument::fromJson(json.readAll()).object());
    out << "load average at the start: " << loadAverage() << Qt::endl;
    int typicalPages = 0;
    const double previewCpu = cpuMs(RUSAGE_SELF);
    const bench::Figures preview = bench::Time(previewRuns, [&] {
        const QString text = BuildDeclarationXml(QString(), typical, ReturnText);
        QString error;
        const auto pages = module->layOut(text, QStringLiteral("ИФНС России № 1"), &error);
        TPrintPreview window(*pages, pages->title());
        window.show();
        window.grab(); // the first page painted
        typicalPages = window.pageCount();
    });
    bench::Report(out,
                  QStringLiteral("typical declaration (%1 pages), command to the first "
                                 "preview page")
                      .arg(typicalPages),
                  preview, 1);
    out << "  CPU " << QString::number((cpuMs(RUSAGE_SELF) - previewCpu) / previewRuns, 'f', 1)
        << " ms a run (mean)" << Qt::endl;
    if (previewOnly)
        return 0;

    // The large one through qarv-cli pdf, as a user runs it; first, so that the
    // peak of the children is its own.
    std::unique_ptr<mTDeclaration> large = MakeLargeDeclaration();
    GrantEverything(*large);
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("large.dc1"));
    large->SaveToFile(doc);
    large.reset();
    QProcess cli;
    const double cpuBefore = cpuMs(RUSAGE_CHILDREN);
    QElapsedTimer t;
    t.start();
    cli.start(QDir(app.applicationDirPath()).filePath(QStringLiteral("qarv-cli")),
              {QStringLiteral("pdf"), doc, dir.filePath(QStringLiteral("large.pdf")),
               QStringLiteral("--no-check")});
    cli.waitForFinished(600000);
    out << "qarv-cli pdf, large declaration: " << t.elapsed() << " ms, exit code " << cli.exitCode()
        << ", " << QString::fromUtf8(cli.readAllStandardOutput()).trimmed() << ", CPU "
        << QString::number(cpuMs(RUSAGE_CHILDREN) - cpuBefore, 'f', 0)
        << " ms, peak resident size of the process " << mb(peakMegabytes(RUSAGE_CHILDREN))
        << Qt::endl;

    for (const int payers : {999, 10000}) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(app.applicationFilePath(), {QStringLiteral("--payers"), QString::number(payers)});
        one.waitForFinished(-1);
    }
    out << "load average at the end: " << loadAverage() << Qt::endl;
    return 0;
}
