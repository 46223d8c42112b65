// Times the start-up loading of the directory files: the shipped ones, and
// full-sized ones (a whole SOUN table, years of daily rates) made here; then how
// time and memory grow with the size of a rates directory, the memory of an
// import into the largest, and how fast a file nested without end is refused.
#include "BenchKit.h"
#include "refdata/Directories.h"
#include "refdata/IncomeDict.h"
#include "refdata/RateImport.h"
#include "refdata/RefXml.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void copyShipped(const QString& from, const QString& to) {
    for (const char16_t* name : {kInspectionsFile, kCountriesFile, kOkvedFile, kCurrencyRatesFile})
        QFile::copy(QDir(from).filePath(QString::fromUtf16(name)),
                    QDir(to).filePath(QString::fromUtf16(name)));
}

// As many inspections as the SOUN table holds, with names of its length.
void writeInspections(const QString& folder, int count) {
    RefXml::Writer w;
    w.begin(u"Inspections");
    for (int i = 0; i < count; ++i) {
        w.begin(u"Inspection");
        w.attribute(u"Code", QString::number(101 + i).rightJustified(4, u'0'));
        w.text(QStringLiteral("Межрайонная инспекция Федеральной налоговой службы № %1 по области")
                   .arg(i));
        w.end();
    }
    RefXml::writeFile(QDir(folder).filePath(QString::fromUtf16(kInspectionsFile)), w.finish(),
                      nullptr);
}

// Daily bank files for every working day of the years, imported the real way.
int importDailyRates(const QString& folder, const QString& scratch, int years, int currencies) {
    QStringList files;
    for (QDate d(2011 - years + 1, 1, 1); d.year() <= 2011; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5)
            continue;
        QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                      "<ValCurs Date=\"%1\">")
                           .arg(d.toString(QStringLiteral("dd.MM.yyyy")));
        for (int c = 0; c < currencies; ++c)
            body += QStringLiteral("<Valute ID=\"R%1\"><NumCode>%2</NumCode><Nominal>1</Nominal>"
                                   "<Name>Валюта %1</Name><Value>%3,%4</Value></Valute>")
                        .arg(c)
                        .arg(100 + c)
                        .arg(10 + c)
                        .arg(d.dayOfYear() * 7 % 10000, 4, 10, QLatin1Char('0'));
        body += QStringLiteral("</ValCurs>");
        const QString path =
            QDir(scratch).filePath(d.toString(QStringLiteral("yyyyMMdd")) + ".xml");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(body.toUtf8().replace("windows-1251", "UTF-8"));
        files.append(path);
    }
    const RateImportResult r =
        ImportRateFiles(files, QDir(folder).filePath(QString::fromUtf16(kCurrencyRatesFile)));
    return r.ok ? r.added : -1;
}

// Resident memory of this process now and at its peak, kB.
struct Rss {
    qint64 now = 0;
    qint64 peak = 0;
};

Rss rss() {
    Rss r;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2 && parts[0] == "VmRSS:")
            r.now = parts[1].toLongLong();
        else if (parts.size() >= 2 && parts[0] == "VmHWM:")
            r.peak = parts[1].toLongLong();
    }
    return r;
}

// How far a fresh process grows while it does one step: this program run again
// with the step's arguments, which prints its peak growth in kB.
double peakGrowthKb(const QStringList& step) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), step);
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toDouble();
}

// The steps a fresh process runs for peakGrowthKb.
int runStep(const QStringList& args) {
    const qint64 before = rss().now;
    if (args.value(1) == u"--load" && LoadCurrencies(args.value(2)))
        std::printf("%lld\n", static_cast<long long>(rss().peak - before));
    else if (args.value(1) == u"--import" && ImportRateFiles({args.value(3)}, args.value(2)).ok)
        std::printf("%lld\n", static_cast<long long>(rss().peak - before));
    return 0;
}

// A rates directory as the import writes it: currencies × days entries.
QByteArray ratesDirectory(int currencies, int days) {
    RefXml::Writer w;
    w.begin(u"CurrencyRates");
    for (int c = 0; c < currencies; ++c) {
        w.begin(u"Currency");
        w.attribute(u"Code", QString::number(100 + c));
        w.attribute(u"Name", QStringLiteral("Валюта номер %1").arg(100 + c));
        w.attribute(u"Quantity", u"1");
        QDate d(2000, 1, 3);
        for (int i = 0; i < days; ++i, d = d.addDays(1)) {
            w.begin(u"Rate");
            w.attribute(u"Date", d.toString(QStringLiteral("dd.MM.yyyy")));
            w.attribute(u"Rate", QStringLiteral("%1,%2").arg(10 + c).arg(i * 7 % 10000, 4, 10,
                                                                         QLatin1Char('0')));
            w.end();
        }
        w.end();
    }
    return w.finish();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && argv[1][0] == '-')
        return runStep(app.arguments());
    const QString shipped =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QARV_SOURCE_DIR "/data");
    constexpr int kRounds = 20;
    QTemporaryDir dir;
    copyShipped(shipped, dir.path());

    QElapsedTimer first;
    first.start();
    RefDirectories::load(dir.path());
    const double firstMs = first.nsecsElapsed() / 1e6;
    const double shippedMs = bench::Time(kRounds, [&] { RefDirectories::load(dir.path()); }).best;
    std::printf("shipped directories (%s): first load %.2f ms, best of %d %.2f ms\n",
                qPrintable(shipped), firstMs, kRounds, shippedMs);

    const double dictMs = bench::Time(kRounds, [] { LoadIncomeDict(); }).best;
    std::printf("code dictionary parse: best of %d %.2f ms\n", kRounds, dictMs);

    QTemporaryDir scratch;
    writeInspections(dir.path(), 2500);
    QElapsedTimer importTimer;
    importTimer.start();
    const int added = importDailyRates(dir.path(), scratch.path(), 2, 34);
    const double importMs = importTimer.nsecsElapsed() / 1e6;
    const double fullMs = bench::Time(kRounds, [&] { RefDirectories::load(dir.path()); }).best;
    std::printf("import of %d rate entries from daily files: %.0f ms\n", added, importMs);
    std::printf("full-sized directories (2500 inspections, %d rate entries): best of %d %.2f ms\n",
                added, kRounds, fullMs);

    // Time and memory of a rates directory against its size: read at start-up,
    // and read, merged with one more day and written back by an import.
    QTemporaryDir grow;
    const QString ratesPath = grow.filePath(QStringLiteral("CurrencyRates.xml"));
    const QString day = grow.filePath(QStringLiteral("day.xml"));
    QString items;
    for (int c = 0; c < 40; ++c)
        items += QStringLiteral("<Valute ID=\"R%1\"><NumCode>%2</NumCode><Nominal>1</Nominal>"
                                "<Name>Валюта номер %2</Name><Value>%3,5</Value></Valute>")
                     .arg(c)
                     .arg(100 + c)
                     .arg(10 + c);
    writeBytes(day, ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ValCurs Date=\"01.01.2030\">" +
                     items + "</ValCurs>")
                        .toUtf8());
    for (const int days : {500, 2000, 8000}) {
        const QByteArray bytes = ratesDirectory(40, days);
        writeBytes(ratesPath, bytes);
        const double mb = bytes.size() / 1e6;
        const double ms = bench::Time(5, [&] { LoadCurrencies(ratesPath); }).best;
        const double kb = peakGrowthKb({QStringLiteral("--load"), ratesPath});
        const double mergeMs = bench::Time(3, [&] {
                                   writeBytes(ratesPath, bytes);
                                   ImportRateFiles({day}, ratesPath);
                               }).best;
        writeBytes(ratesPath, bytes);
        const double mergeKb = peakGrowthKb({QStringLiteral("--import"), ratesPath, day});
        std::printf("rates directory of %d entries, %.2f MB: load best of 5 %.1f ms (%.1f MB/s), "
                    "peak %.1f x the file; import of one day into it best of 3 %.0f ms (%.1f "
                    "MB/s), peak %.1f x the file\n",
                    40 * days, mb, ms, mb / (ms / 1000), kb * 1024 / double(bytes.size()), mergeMs,
                    mb / (mergeMs / 1000), mergeKb * 1024 / double(bytes.size()));
    }

    // Elements nested without end: refused at the first level too deep.
    for (const int depth : {40000, 400000}) {
        writeBytes(ratesPath, "<CurrencyRates>" + QByteArray("<a>").repeated(depth) +
                                  QByteArray("</a>").repeated(depth) + "</CurrencyRates>");
        QString why;
        const double ms = bench::Time(5, [&] { LoadCurrencies(ratesPath, &why); }).best;
        std::printf("rates directory nested %d deep (%.1f MB): refused in %.3f ms (%s)\n", depth,
                    QFileInfo(ratesPath).size() / 1e6, ms, qPrintable(why));
    }
    return 0;
}
