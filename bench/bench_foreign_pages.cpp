// The foreign-currency and business pages with the large declaration open (999
// currency incomes, 999 activities): opening each page from the conditions page,
// selecting another record, and a keystroke in the amount in currency (the
// rouble amounts recomputed on the loaded rate directory); then the window's
// rate import of a year of the bank's daily files (250 files of 34 currencies).

#include "BenchKit.h"
#include "LargeDeclaration.h"
#include "dialogs/Dialogs.h"
#include "ui/business/FrameBusinessNew.h"
#include "ui/currency/FrameCurrency.h"
#include "ui/shell/Main.h"
#include "ui/shell/ProgramSettings.h"
#include "ui/shell/TextConventions.h"
#include "ui/widgets/MaskedEdit.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

// Every dialog is answered at once; the file dialog gives the bank files.
class BenchDialogs : public TDialogs {
public:
    // These are the paths that openFileNames hands back. main fills the list with the daily files
    // before it triggers the import.
    QStringList files;
    // A message box is answered Ok and any other dialog 0, so no check or import step waits for
    // input.
    int exec(QDialog& d) override { return qobject_cast<QMessageBox*>(&d) ? QMessageBox::Ok : 0; }
    QStringList openFileNames(QWidget*, const QString&, const QString&) override { return files; }
};

// Returns one day's file with the given number of currencies. Codes run 100 + 7c, from 100 to 331
// for 34 currencies. A value is "30+c,1000+day of year", so currency 0 on 11 January gives
// "30,1011".
QByteArray dailyFile(QDate day, int currencies) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs Date=\"" +
                     day.toString(QStringLiteral("dd.MM.yyyy")).toLatin1() +
                     "\" name=\"Foreign Currency Market\">";
    for (int c = 0; c < currencies; ++c) {
        const QByteArray code = QByteArray::number(100 + c * 7);
        xml += "<Valute ID=\"R0" + code + "\"><NumCode>" + code + "</NumCode><CharCode>C" +
               QByteArray::number(c) + "</CharCode><Nominal>1</Nominal><Name>V" +
               QByteArray::number(c) + "</Name><Value>" + QByteArray::number(30 + c) + "," +
               QByteArray::number(1000 + day.dayOfYear()) + "</Value></Valute>";
    }
    return xml + "</ValCurs>";
}

} // namespace

int main(int argc, char** argv) {
    // With neither a platform nor a display set, the offscreen platform lets the window run
    // without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The import writes the user's rate directory: a test one, removed after.
    QStandardPaths::setTestModeEnabled(true);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir(user).removeRecursively();
    TextConventions::apply();
    QTextStream out(stdout);
    BenchDialogs dialogs;
    SetDialogs(&dialogs);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("large.dc1"));
    MakeLargeDeclaration()->SaveToFile(file);
    TProgramSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    TFormMain form(settings, dir.path(), {file});
    form.resize(1100, 760);
    form.show();
    QApplication::processEvents();

    constexpr int kRuns = 20;

    for (TPageId page : {TPageId::ForeignIncome, TPageId::Business}) {
        const QString name = page == TPageId::ForeignIncome ? QStringLiteral("currency page")
                                                            : QStringLiteral("business page");
        std::vector<double> open, select;
        for (int i = 0; i < kRuns; ++i) {
            form.pageButtonClicked(TPageId::InitialData);
            QApplication::processEvents();
            bench::TimeWithEvents(open, [&] { form.pageButtonClicked(page); });
            for (int k = 0; k < 5; ++k) {
                // For example, i = 1 and k = 0 give 185. Since 999 is 27 × 37, the index takes 27
                // distinct values, all within 0..998.
                const int index = (i * 5 + k) * 37 % 999;
                bench::TimeWithEvents(select, [&] {
                    // Only the cast that matches the open page succeeds, so the same lambda serves
                    // both pages.
                    if (auto* c = qobject_cast<TfrCurrency*>(form.currentPage()))
                        c->selectRecord(index);
                    else if (auto* b = qobject_cast<TfrBusinessNew*>(form.currentPage()))
                        b->selectRecord(index);
                });
            }
        }
        bench::Report(out, name + QStringLiteral(", opening"), bench::Summary(open), 3);
        bench::Report(out, name + QStringLiteral(", selecting another record"),
                      bench::Summary(select), 3);
    }

    // The conditions page is opened first, so the changed record is read again when the currency
    // page is reopened.
    form.pageButtonClicked(TPageId::InitialData);
    QApplication::processEvents();
    form.declaration().currencyIncomes.Get(500).incomeCode = 1010;
    form.pageButtonClicked(TPageId::ForeignIncome);
    auto* page = qobject_cast<TfrCurrency*>(form.currentPage());
    page->selectRecord(500);
    QApplication::processEvents();
    std::vector<double> key;
    for (int i = 0; i < 200; ++i) {
        bench::TimeWithEvents(key, [&] {
            // Even runs type 5 and odd runs erase it, 100 of each, so the field's length after the
            // loop is what it was before.
            QTest::keyClick(page->meIncomeCurrencySum, i % 2 ? Qt::Key_Backspace : Qt::Key_5);
        });
    }
    bench::Report(out, QStringLiteral("currency page, keystroke in the amount (with repaint)"),
                  bench::Summary(key), 3);

    QDir(dir.path()).mkpath(QStringLiteral("bank"));
    QDate day(2011, 1, 11);
    // n grows only when a file is written, and Qt numbers Saturday and Sunday 6 and 7. The loop
    // therefore ends after 250 weekdays, starting from 11 January.
    for (int n = 0; n < 250; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;
        const QString name = dir.filePath(QStringLiteral("bank/%1.xml").arg(n++));
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write(dailyFile(day, 34));
        // The dialog stub returns these paths, so each import reads all 250 files.
        dialogs.files << name;
    }
    std::vector<double> import;
    for (int i = 0; i < 5; ++i) {
        // Each import starts from an empty rate directory, so every run does the same amount of
        // work.
        QDir(user).removeRecursively();
        bench::TimeWithEvents(import, [&] { form.acLoadRates->trigger(); });
    }
    bench::Report(out, QStringLiteral("rate import from the window, 250 daily files"),
                  bench::Summary(import), 3);
    // Removes the rates written by the last import from the test location.
    QDir(user).removeRecursively();
    return 0;
}
