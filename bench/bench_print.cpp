// Times the printed form: a typical declaration from the command to its first
// preview page on screen; the PDF of the large declaration and of one ten times
// larger (10 000 payers of 50 rows), each in a fresh process of its own, with
// the memory the form took beside the exchange document's size; and the large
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
#include <unistd.h>

namespace {

double peakMegabytes(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_maxrss) / 1024.0;
}

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// User and system time of the process (or its finished children), in ms.
double cpuMs(int who) {
    rusage u{};
    getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// One declaration's PDF in this process: "payers" payers, every sheet busy.
int onePdf(TPrintModuleFactory* module, int payers, QTextStream& out) {
    std::unique_ptr<mTDeclaration> d = MakeLargeDeclaration(payers);
    GrantEverything(*d);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
    QElapsedTimer t;
    t.start();
    const QString text = BuildDeclarationXml(QString(), *d, ReturnText);
    const qint64 xmlMs = t.elapsed();
    d.reset();
    malloc_trim(0);
    const double before = residentMegabytes(), peakBefore = peakMegabytes(RUSAGE_SELF);
    const double cpuBefore = cpuMs(RUSAGE_SELF);
    t.restart();
    QString error;
    const auto pages = module->layOut(text, QString(), &error);
    const qint64 layoutMs = t.elapsed();
    if (pages)
        error = WritePdf(*pages, pdf);
    const qint64 printMs = t.elapsed();
    const double cpu = cpuMs(RUSAGE_SELF) - cpuBefore;
    if (!pages || !error.isEmpty()) {
        out << error << Qt::endl;
        return 2;
    }
    const double peak = peakMegabytes(RUSAGE_SELF);
    const double document =
        double(text.size()) / (1024.0 * 1024.0); // one byte a character in the file
    out << payers << " payers: " << pages->pageCount() << " pages, " << QFileInfo(pdf).size() / 1024
        << " KB PDF; document " << xmlMs << " ms (" << QString::number(document, 'f', 1)
        << " MB as a file); form and PDF " << printMs << " ms (layout " << layoutMs
        << " ms, drawing and writing " << printMs - layoutMs << " ms), CPU "
        << QString::number(cpu, 'f', 0) << " ms; memory for the form "
        << (peak > peakBefore ? "" : "at most ")
        << QString::number(qMax(peak, peakBefore) - before, 'f', 0) << " MB ("
        << QString::number((qMax(peak, peakBefore) - before) / document, 'f', 1)
        << " × the document)" << Qt::endl;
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
    // bench_print --payers N: one PDF, in a process of its own for its memory.
    if (app.arguments().size() == 3 && app.arguments().at(1) == QLatin1String("--payers"))
        return onePdf(module, app.arguments().at(2).toInt(), out);

    // bench_print --preview N: only the typical declaration's preview, N runs
    // (for a profiler).
    const bool previewOnly =
        app.arguments().size() == 3 && app.arguments().at(1) == QLatin1String("--preview");
    const int previewRuns = previewOnly ? app.arguments().at(2).toInt() : 20;

    // A typical declaration: the export tests' resident with every sheet.
    QFile json(QStringLiteral(QARV_SOURCE_DIR "/tests/export/data/resident_full.json"));
    if (!json.open(QIODevice::ReadOnly))
        return 2;
    mTDeclaration typical;
    typical.FromJson(QJsonDocument::fromJson(json.readAll()).object());
    int typicalPages = 0;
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
    if (previewOnly)
        return 0;

    for (const int payers : {999, 10000}) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(app.applicationFilePath(), {QStringLiteral("--payers"), QString::number(payers)});
        one.waitForFinished(-1);
    }

    // The large one through qarv-cli pdf, as a user runs it.
    std::unique_ptr<mTDeclaration> large = MakeLargeDeclaration();
    GrantEverything(*large);
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("large.dc1"));
    large->SaveToFile(doc);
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
        << " ms, peak memory of the largest child so far "
        << QString::number(peakMegabytes(RUSAGE_CHILDREN), 'f', 0) << " MB" << Qt::endl;
    return 0;
}
