// The preview window on the real module's pages: navigation, saving as PDF,
// keyboard and screen-reader use.

#include "AccessKit.h"
#include "ScriptedDialogs.h"
#include "TestKit.h"
#include "calc/BMLogik.h"
#include "calc/CalcReport.h"
#include "model/DeclClasses.h"
#include "print/PageSource.h"
#include "print/PrintModuleLoader.h"
#include "print/PrintPreview.h"
#include "ui/insight/CalcReportWindow.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStringDecoder>
#include <QtTest>

namespace {

// Loads the print-module factory from the build's binary folder and lays out the resident XML
// sample as pages. It returns null when no factory loads, so each caller's QVERIFY(pages) fails
// instead of dereferencing nothing.
std::unique_ptr<TPageSource> residentPages() {
    TPrintModuleFactory* factory = LoadPrintModuleFactory({QARV_BIN_DIR});
    if (!factory)
        return nullptr;
    const QByteArray bytes = TestKit::readAll(QStringLiteral(QARV_SOURCE_DIR) +
                                              "/tests/export/data/golden/resident_full.xml");
    // The sample is read as raw bytes and decoded from windows-1251 first, because layOut takes a
    // QString.
    QStringDecoder decode("windows-1251");
    QString error;
    return factory->layOut(decode(bytes), QStringLiteral("ИФНС № 1"), &error);
}

} // namespace

class TestPrintPreview : public QObject {
    Q_OBJECT
private slots:
    // Drives one preview through key paging, the page-number field, zoom, the naming check and PDF
    // saving, then closes it with Escape. Each step starts from the page the previous one left, so
    // the order matters.
    void pagesTurnAndSaveAsPdf() {
        const auto pages = residentPages();
        QVERIFY(pages);
        TPrintPreview preview(*pages, QStringLiteral("3-НДФЛ ИВАНОВ И. И."));
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.pageCount(), pages->pageCount());
        QCOMPARE(preview.currentPage(), 1);
        // Two PageDown presses from page 1 must land on page 3, so the sample has to lay out to at
        // least three pages for this check to pass.
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QCOMPARE(preview.currentPage(), 3);
        QCOMPARE(preview.pageText(), QStringLiteral("Стр. 3 из %1").arg(pages->pageCount()));
        // The page-number field: type a number, Enter, and the page is there.
        QSpinBox* field = preview.pageField();
        QCOMPARE(field->value(), 3);
        field->setFocus();
        field->selectAll();
        // Typing alone must not move the view. Only Return commits the number, as the next two
        // checks show.
        QTest::keyClicks(field, QString::number(pages->pageCount() - 1));
        QCOMPARE(preview.currentPage(), 3); // not before Enter
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(preview.currentPage(), pages->pageCount() - 1);
        field->selectAll();
        // A number past the last page only has to leave the current page within range, whether the
        // field clamps it or refuses it.
        QTest::keyClicks(field, QStringLiteral("999"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(preview.currentPage() <= pages->pageCount());
        // Ctrl+End jumps to the last page, and a further PageDown must keep it there. The label
        // then shows the count twice, e.g. "Стр. 12 из 12" for twelve pages.
        QTest::keyClick(&preview, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(preview.currentPage(), pages->pageCount());
        QTest::keyClick(&preview, Qt::Key_PageDown); // stays on the last page
        QCOMPARE(preview.currentPage(), pages->pageCount());
        QCOMPARE(preview.pageText(), QStringLiteral("Стр. %1 из %1").arg(pages->pageCount()));
        // Only the direction of the zoom change is checked, not its step.
        const qreal zoom = preview.view()->zoomFactor();
        QTest::keyClick(&preview, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(preview.view()->zoomFactor() > zoom);
        // The naming check runs on the preview as navigation and zoom left it, and passes only on
        // an empty list of faults.
        QVERIFY(AccessKit::namingFaults(&preview).isEmpty());

        QTemporaryDir dir;
        QStringList errors;
        // The error box and file dialog are replaced by lambdas. Errors pile up in `errors`, and
        // askPdfName returns whatever `answer` holds when savePdf runs, so each case below sets
        // `answer` first. An empty answer stands for a cancelled dialog.
        preview.showError = [&errors](const QString& e) { errors << e; };
        QString answer;
        preview.askPdfName = [&answer](QWidget*) { return answer; };

        // Cancelled: nothing written, nothing said.
        QVERIFY(!preview.savePdf());
        // A name without the suffix gets it.
        answer = dir.filePath(QStringLiteral("форма"));
        // "форма" has no suffix, so the file is expected at "форма.pdf", and its bytes must start
        // with the PDF header "%PDF-".
        QVERIFY(preview.savePdf());
        QVERIFY(TestKit::readAll(answer + ".pdf").startsWith("%PDF-"));
        // An old file stays whole when the new one cannot be written.
        const QString kept = dir.filePath(QStringLiteral("old.pdf"));
        TestKit::writeAll(kept, "old");
        // Dropping the owner's write bit on the folder keeps the old file readable but stops any
        // new file from being created beside it.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        answer = kept;
        const bool writable = QFileInfo(dir.path()).isWritable(); // root ignores permissions
        // When the process can still write, this case is skipped and `errors` stays empty. That is
        // why the missing-folder case reads errors.last() rather than a fixed index.
        if (!writable) {
            QVERIFY(!preview.savePdf());
            QCOMPARE(errors.size(), 1);
            // The message is kPdfWriteFailed, then the full path, then the reason in parentheses,
            // with no separator added.
            QCOMPARE(errors.at(0), kPdfWriteFailed + kept + QStringLiteral(" (нет прав доступа)"));
            // The old bytes must survive, so a failed save may not truncate the target before the
            // new content is ready.
            QCOMPARE(TestKit::readAll(kept), QByteArray("old"));
        }
        // Write permission comes back before the next case and before QTemporaryDir removes the
        // folder at the end of the slot.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A folder that does not exist: a clear message, no file.
        answer = dir.filePath(QStringLiteral("нет/форма.pdf"));
        // The "нет" subfolder is never made, so saving must fail with the not-found reason and
        // leave no file at that path.
        QVERIFY(!preview.savePdf());
        QCOMPARE(errors.last(),
                 kPdfWriteFailed + answer + QStringLiteral(" (файл или папка не найдены)"));
        QVERIFY(!QFile::exists(answer));

        QTest::keyClick(&preview, Qt::Key_Escape);
        QVERIFY(!preview.isVisible());
    }

    // A title ending in a dot gets "pdf" appended straight after it, so "И. И." becomes "И.
    // И.pdf". Each '/', ':' and '?' becomes '_', and an empty title falls back to "форма.pdf".
    void savePdfSuggestsTheTitleWithoutADoubledDot() {
        QCOMPARE(PdfFileName(QStringLiteral("3-НДФЛ за 2011 год — ИВАНОВ И. И.")),
                 QStringLiteral("3-НДФЛ за 2011 год — ИВАНОВ И. И.pdf"));
        QCOMPARE(PdfFileName(QStringLiteral("a/b: c?")), QStringLiteral("a_b_ c_.pdf"));
        QCOMPARE(PdfFileName(QString()), QStringLiteral("форма.pdf"));
    }

    // The readable list of every figure prints and saves as PDF with Russian
    // captions: no XML or program names where a person reads.
    void theCalculationReportPrintsInRussian_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("resident") << "resident_full";
        QTest::newRow("non-resident") << "nonresident";
    }
    void theCalculationReportPrintsInRussian() {
        QFETCH(QString, json);
        // Builds the declaration from the JSON sample and totals it with Calculate. It fills the
        // report window, writes its pages to PDF and reads the text back with the external
        // pdftotext tool, which must be installed.
        mTDeclaration d;
        d.FromJson(QJsonDocument::fromJson(
                       TestKit::readAll(QStringLiteral(QARV_SOURCE_DIR "/tests/export/data/") +
                                        json + ".json"))
                       .object());
        kTSvodSum sum;
        sum.Calculate(d);
        TCalcReportWindow window(nullptr);
        window.fill(d, sum);
        const auto pages = window.reportPages();
        QVERIFY(pages->pageCount() >= 1);
        QVERIFY(pages->title().startsWith(QStringLiteral("Расчет налога — ")));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("report.pdf");
        // WritePdf returns an empty string on success, so any text it returns is the error, and
        // the comparison prints it.
        QCOMPARE(WritePdf(*pages, pdf), QString());
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {"-enc", "UTF-8", pdf, "-"});
        // A failed start, a run past 60 seconds or a non-zero exit all fail here.
        QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // The report is rebuilt from the same declaration and totals to learn which part titles
        // the PDF must hold. Both sides are simplified because text extraction breaks lines and
        // spaces its own way.
        const CalcReport report = BuildCalcReport(d, sum);
        QVERIFY(!report.parts.empty());
        for (const ReportPart& part : report.parts)
            QVERIFY2(text.simplified().contains(part.title.simplified()), qPrintable(part.title));
        // An XML name runs its words together ("ВычНовЗачПред"); a program name is Latin.
        static const QRegularExpression xmlName(
            QStringLiteral("[а-яё][А-ЯЁ]|\\b[A-Za-z]{3,}\\d*\\b"));
        // The declarant's name heads the report as entered; the figures follow.
        const QString body = text.mid(text.indexOf(report.parts.front().title));
        // Flags a lowercase Cyrillic letter followed directly by an uppercase one, or a standalone
        // Latin word of three or more letters with optional digits. On a match, the message shows
        // up to 40 characters on either side of it.
        const auto found = xmlName.match(body);
        QVERIFY2(!found.hasMatch(),
                 qPrintable(body.mid(qMax<qsizetype>(0, found.capturedStart() - 40), 80)));
    }

    // "Печать" in the preview asks for a printer before its dialog shows.
    void printWithoutAPrinterShowsNoDialog() {
        // The printer check is swapped for one that reports no printer, and ScriptedDialogs
        // answers the one message box with Ok. The check is reset with an empty function right
        // after the trigger, before any verification can leave it in place.
        const auto pages = residentPages();
        QVERIFY(pages);
        TPrintPreview preview(*pages, QStringLiteral("x"));
        ScriptedDialogs dialogs;
        dialogs.thenButton(QMessageBox::Ok);
        SetPrinterCheck([] { return false; });
        preview.acPrint->trigger();
        SetPrinterCheck({});
        QCOMPARE(dialogs.shown,
                 QStringList{kProgramCaption + QLatin1Char('|') + kNoPrinterInstalled});
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    // Requires at least eight push buttons, each with an '&' mnemonic. The letters after the
    // ampersands must all differ, compared in lower case.
    void everyButtonHasItsMnemonic() {
        const auto pages = residentPages();
        QVERIFY(pages);
        TPrintPreview preview(*pages, QStringLiteral("x"));
        const auto buttons = preview.findChildren<QPushButton*>();
        QVERIFY(buttons.size() >= 8);
        QSet<QChar> keys;
        for (QPushButton* b : buttons) {
            const int amp = b->text().indexOf(QLatin1Char('&'));
            QVERIFY2(amp >= 0, qPrintable(b->text()));
            const QChar key = b->text().at(amp + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(b->text()));
            keys << key;
        }
    }
};

// QTEST_MAIN creates a full QApplication, which the preview widgets need.
QTEST_MAIN(TestPrintPreview)
#include "test_print_preview.moc"
