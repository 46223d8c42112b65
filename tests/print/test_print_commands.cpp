// "Просмотр" and "Печать" from the main window, with a recording module in
// place of the real one.

#include "ProgramFixture.h"
#include "WindowTestKit.h"
#include "export/DOMXML_unit.h"
#include "print/PrintModule.h"
#include "print/PrintModuleLoader.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtTest>

using namespace WindowTestKit;

namespace {

// The inspection name that makePrintable puts into the document; kParamCall expects it back as the
// value of the first module call.
const QString kInspection = QStringLiteral("ИФНС России № 1 по г. Москве");

// One log shared by every RecordingModule that the source builds, so counts and calls add up
// across all the commands a test runs.
struct Recorder {
    int created = 0;
    QStringList calls;
    QStringList texts; // the document text of each PreviewData or PrintData
    QList<QWidget*> owners;
    QList<bool> windowEnabled; // the main window's state during each call
    // Must be set before any module call, because record reads its enabled state; PrintProgram
    // sets it right after the window starts.
    QWidget* window = nullptr;
    QString previewFails; // the error PreviewData returns
    // The default 0 never matches, because the first PrintData call already counts as 1.
    int printFailsAt = 0; // PrintData call (1-based) that fails
};

class RecordingModule : public TPrintModule {
public:
    explicit RecordingModule(Recorder& r) : r_(r) {}
    QString SetPrintTiffParam(const QString& name, const QString& value) override {
        return record(QStringLiteral("SetPrintTiffParam|%1|%2").arg(name, value));
    }
    QString setPrintTiffFolder(const QString& folder) override {
        return record(QStringLiteral("PrintTiffFolder|") + folder);
    }
    // Records the owner so a test can check that the preview is parented to the main window, and
    // returns previewFails, where an empty string stands for success.
    QString PreviewData(QString& text, QWidget* owner) override {
        r_.texts << text;
        r_.owners << owner;
        record(QStringLiteral("PreviewData"));
        return r_.previewFails;
    }
    QString PrintData(QString& text, const QString& empty, QString& printer, int flags) override {
        r_.texts << text;
        record(QStringLiteral("PrintData|%1|%2|%3").arg(empty, printer).arg(flags));
        // Two setup calls (parameter, folder) come before any PrintData, so the call count minus 2
        // is the copy number. For example, with calls [param, folder, print, print] the count is
        // 4, so 4 − 2 = 2 and the second copy fails.
        return r_.calls.count() - 2 == r_.printFailsAt ? QStringLiteral("Принтер занят")
                                                       : QString();
    }

private:
    QString record(const QString& call) {
        r_.calls << call;
        r_.windowEnabled << r_.window->isEnabled();
        return QString();
    }
    Recorder& r_;
};

// Besides passing the check, the document gets the inspection name that the first module call must
// carry.
void makePrintable(mTDeclaration& d) {
    makePassing(d);
    d.inspectionName = kInspection;
}

// A window with a passing document and the recorder in place of the module.
struct PrintProgram {
    Program p;
    Recorder rec;
    TFormMain* f = nullptr;

    explicit PrintProgram(bool withModule = true,
                          const std::function<void(mTDeclaration&)>& fill = makePrintable) {
        // The start call opens ok.dc1, written through fill, so every test begins with one loaded
        // document.
        f = &p.start({writeDocument(p.folder.file("ok.dc1"), fill)});
        rec.window = f;
        // Each time the window asks for a module, the count goes up; with withModule false it gets
        // nullptr, which the failure tests expect to produce kNoPrintModule.
        SetPrintModuleSource([this, withModule]() -> std::unique_ptr<TPrintModule> {
            ++rec.created;
            if (!withModule)
                return nullptr;
            return std::make_unique<RecordingModule>(rec);
        });
        // The print dialog's tests hold on a machine with no printer as well.
        SetPrinterCheck([this] { return printerInstalled; });
    }
    // Clears both hooks, since their lambdas capture this and would point at a destroyed object.
    ~PrintProgram() {
        SetPrintModuleSource({});
        SetPrinterCheck({});
    }
    // The printer-check lambda reads this at call time, so a test can set it after construction,
    // as noPrinterNoPrintDialog does.
    bool printerInstalled = true;

    // The folder is expected with native separators and exactly one trailing separator.
    QString folderCall() const {
        QString folder = QDir::toNativeSeparators(p.folder.path());
        if (!folder.endsWith(QDir::separator()))
            folder += QDir::separator();
        return QStringLiteral("PrintTiffFolder|") + folder;
    }
    // The print dialog confirmed with the printer and copies, or cancelled.
    void answerPrintDialog(bool accept, const QString& printer, int copies, QString* chosen) {
        // Queues the answer for the next dialog; any dialog that is not a print dialog is
        // rejected. The name is read back from the printer, and the expected PrintData arguments
        // use that value, not the requested one.
        p.dialogs.then([=](QDialog& d) {
            auto* dialog = qobject_cast<QPrintDialog*>(&d);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->printer()->setPrinterName(printer);
            dialog->printer()->setCopyCount(copies);
            *chosen = dialog->printer()->printerName();
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        });
    }
};

// The first call each command makes on a new module, before the folder call.
const QString kParamCall =
    QStringLiteral("SetPrintTiffParam|Наименование налогового органа-получателя|") + kInspection;

} // namespace

class TestPrintCommands : public QObject {
    Q_OBJECT
private slots:
    void previewSendsTheDocumentInOrder() {
        PrintProgram w;
        w.f->PreviewDoc();
        QCOMPARE(w.rec.created, 1);
        // The parameter comes first, then the folder, then the data; the window is disabled during
        // every call and enabled again afterwards.
        QCOMPARE(w.rec.calls, (QStringList{kParamCall, w.folderCall(), "PreviewData"}));
        QCOMPARE(w.rec.windowEnabled, (QList<bool>{false, false, false}));
        QVERIFY(w.f->isEnabled());
        QCOMPARE(w.rec.owners, QList<QWidget*>{w.f});
        // The exchange document itself, as the export writes it.
        const QString& text = w.rec.texts.at(0);
        QVERIFY(text.startsWith(QStringLiteral("<?xml")));
        QVERIFY(text.contains(QStringLiteral("ИННФЛ=\"500100732259\"")));
        QVERIFY(text.contains(QStringLiteral("Фамилия=\"ИВАНОВ\"")));
        QVERIFY(w.p.dialogs.shown.isEmpty());

        // A new module for the next command.
        w.f->PreviewDoc();
        // Each command builds its own module, so created goes from 1 to 2.
        QCOMPARE(w.rec.created, 2);
    }

    void printDialogDecidesTheCopies_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("printCalls");
        QTest::newRow("one copy") << true << 1 << 1;
        QTest::newRow("three copies, the same text and printer") << true << 3 << 3;
        // Even when the dialog is cancelled, the expected calls still hold the parameter and
        // folder calls, because the module is set up before the dialog shows.
        QTest::newRow("cancelled: nothing printed, no message") << false << 3 << 0;
    }
    void printDialogDecidesTheCopies() {
        QFETCH(bool, accept);
        QFETCH(int, copies);
        QFETCH(int, printCalls);
        PrintProgram w;
        QString chosen;
        w.answerPrintDialog(accept, QStringLiteral("Kyocera"), copies, &chosen);
        w.f->PrintDoc();
        QStringList expected{kParamCall, w.folderCall()};
        for (int i = 0; i < printCalls; ++i)
            expected << QStringLiteral("PrintData||%1|0").arg(chosen);
        QCOMPARE(w.rec.calls, expected);
        QCOMPARE(w.p.dialogs.shown.size(), 1); // the print dialog alone
        QCOMPARE(w.rec.texts.size(), printCalls);
        if (printCalls > 1)
            QCOMPARE(w.rec.texts.count(w.rec.texts.first()), printCalls);
        QVERIFY(w.f->isEnabled());
    }

    void failuresShowTheirMessage_data() {
        QTest::addColumn<bool>("withModule");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("calls");
        // Without a module, the source is still asked once, but no call reaches the module.
        QTest::newRow("no module, preview") << false << true << kNoPrintModule << 0;
        QTest::newRow("no module, print") << false << false << kNoPrintModule << 0;
        QTest::newRow("preview fails") << true << true << "Нет памяти для просмотра" << 3;
        // With printFailsAt set to 2, the calls are param, folder, copy 1 and copy 2; the failure
        // stops the third copy.
        QTest::newRow("second copy fails: no third call") << true << false << "Принтер занят" << 4;
    }
    void failuresShowTheirMessage() {
        QFETCH(bool, withModule);
        QFETCH(bool, preview);
        QFETCH(QString, message);
        QFETCH(int, calls);
        PrintProgram w(withModule);
        w.rec.previewFails = preview ? message : QString();
        // Set for every row, but it only takes effect in the print row that has a module.
        w.rec.printFailsAt = 2;
        QString chosen;
        if (!preview && withModule)
            w.answerPrintDialog(true, QStringLiteral("Kyocera"), 3, &chosen);
        // Answers the message box; the last shown dialog must be the caption and message joined by
        // a bar.
        w.p.dialogs.thenButton(QMessageBox::Ok);
        preview ? w.f->PreviewDoc() : w.f->PrintDoc();
        QCOMPARE(w.rec.created, 1);
        QCOMPARE(w.rec.calls.size(), calls);
        QCOMPARE(w.p.dialogs.shown.last(), kProgramCaption + QLatin1Char('|') + message);
        QVERIFY(w.p.dialogs.unexpected.isEmpty());
        QVERIFY(w.f->isEnabled());
    }

    // With no printer the module says so before any print dialog shows.
    void noPrinterNoPrintDialog() {
        PrintProgram w;
        w.printerInstalled = false;
        w.p.dialogs.thenButton(QMessageBox::Ok);
        w.f->PrintDoc();
        // No print dialog is shown, so PrintData goes out with an empty printer name, and the
        // message that follows is the only dialog.
        QCOMPARE(w.rec.calls, (QStringList{kParamCall, w.folderCall(), "PrintData|||0"}));
        QCOMPARE(w.p.dialogs.shown,
                 QStringList{kProgramCaption + QLatin1Char('|') + kNoPrinterInstalled});
        QVERIFY(w.p.dialogs.unexpected.isEmpty());
        QVERIFY(w.f->isEnabled());
    }

    void aFailingCheckNeverCreatesTheModule() {
        for (const bool preview : {true, false}) {
            // A freshly initialised document, not filled by makePrintable, so the pre-command
            // check reports errors.
            PrintProgram w(true, [](mTDeclaration& d) {
                d.InitAsNewDocument(TDateTime::fromYmd(2012, 3, 1));
            });
            // Cancelling the check dialog must stop the command before the module source is ever
            // asked.
            w.p.dialogs.thenCheck(TfmCheckAllError::Cancel);
            preview ? w.f->PreviewDoc() : w.f->PrintDoc();
            QCOMPARE(w.rec.created, 0);
            QCOMPARE(w.p.dialogs.shown.size(), 1);
            QVERIFY(w.p.dialogs.shown.at(0).startsWith(QStringLiteral("Проверка: ")));
            QVERIFY(w.f->isEnabled());
        }
    }

    void theLoaderFindsTheModuleOnlyWhereItIs() {
        QTemporaryDir empty;
        QString why;
        // A folder without the module gives null and sets the reason text.
        QVERIFY(!LoadPrintModuleFactory({empty.path()}, &why));
        QVERIFY(!why.isEmpty());
        // Adding the build's binary folder after the empty one lets the loader find the factory
        // there.
        TPrintModuleFactory* factory = LoadPrintModuleFactory({empty.path(), QARV_BIN_DIR}, &why);
        QVERIFY(factory);
        const auto a = factory->create();
        const auto b = factory->create();
        // Every create call gives a separate instance.
        QVERIFY(a && b && a.get() != b.get());
        QString error;
        QVERIFY(!factory->layOut(QStringLiteral("ERROR"), QString(), &error));
        QVERIFY(error.contains(QStringLiteral("нет данных декларации")));
        QString text = QStringLiteral("ERROR");
        // For the same bad input, the preview returns the same text that layOut reported.
        QCOMPARE(a->PreviewData(text, nullptr), error);

        // A real form to a printer that is not there names it; with no printer at
        // all the dialog gives no name, and the message says what is wrong instead.
        Program p;
        mTDeclaration d;
        makePrintable(d);
        // Builds the real exchange document as text, so the module gets a valid form and only the
        // printer name can fail.
        QString form = BuildDeclarationXml(p.folder.path(), d, ReturnText);
        QString printer = QStringLiteral("нет такого");
        QCOMPARE(a->PrintData(form, QString(), printer, 0),
                 QStringLiteral("Принтер «нет такого» не найден. Выберите другой принтер."));
        // The message for a missing printer can only be checked where the system really has none.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            printer.clear();
            QCOMPARE(a->PrintData(form, QString(), printer, 0),
                     QStringLiteral("Принтер не найден. Подключите принтер в настройках системы "
                                    "или сохраните декларацию в PDF (окно «Просмотр», кнопка "
                                    "«Сохранить в PDF»)."));
        }
    }
};

// Runs the private slots in order, each building its own PrintProgram or Program.
QTEST_MAIN(TestPrintCommands)
#include "test_print_commands.moc"
