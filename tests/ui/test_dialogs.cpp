/*
 * Tests the program's dialogs: the page and document check dialogs and the asker that maps their
 * answers, the code-table pickers, the OKVED picker, the SOUN loading window with its links, the
 * splash form and message boxes. Some tests run a dialog's event loop for real through execWith
 * and press its buttons or keys from inside. Others queue answers on a ScriptedDialogs (alone or
 * the one inside a Program fixture), which hands each shown dialog to the next queued callback and
 * records its "title|message" in shown. The OKVED and SOUN tests rely on the fixture's folder for
 * the reference files they read and write.
 */
#include "ProgramFixture.h"
#include "ui/insight/CheckError.h"
#include "ui/pickers/CodeTablePickers.h"
#include "ui/pickers/DirectoryPickers.h"
#include "ui/pickers/LoadSounForm.h"
#include "ui/pickers/OkvedPicker.h"
#include "ui/shell/HelpWindow.h"
#include "ui/shell/StartForm.h"
#include "ui/shell/TextConventions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Runs the dialog for real and does something inside its event loop, once the
// dialog is on screen. A dialog still open after ten seconds is closed, so a
// failing step cannot hang the run.
int execWith(QDialog& dialog, const std::function<void()>& inside) {
    // A zero-delay shot fires only once exec() below has started its loop, so the step acts on a
    // dialog that is already modal; the step is skipped if the window is never exposed.
    QTimer::singleShot(0, &dialog, [&dialog, inside] {
        if (QTest::qWaitForWindowExposed(&dialog))
            inside();
    });
    // The result -1 matches none of the codes the tests expect, so a dialog that a step failed to
    // close shows up as a failed comparison rather than a hang.
    QTimer::singleShot(10000, &dialog, [&dialog] {
        if (dialog.isVisible())
            dialog.done(-1);
    });
    // Returns whatever code done() or the dialog's buttons set, e.g. TfmCheckError::Skip after a
    // click on bnSkip.
    return dialog.exec();
}

// Builds a table file in memory: a zero-filled header of kHeader bytes, then two identical records
// of kRecord bytes, then a final 0x1A byte.
QByteArray sounTable(const QByteArray& code, const QByteArray& name) {
    constexpr int kRecord = 1194;
    constexpr int kHeader = 97;
    QByteArray t(kHeader, '\0');
    t[0] = 0x03;
    t[4] = 2; // two records: the last one may be left unread
    // The header size goes in byte 8, and the record size goes little-endian in bytes 10 and 11:
    // 1194 is 0x04AA, so byte 10 gets 0xAA and byte 11 gets 0x04.
    t[8] = char(kHeader);
    t[10] = char(kRecord & 0xFF);
    t[11] = char(kRecord >> 8);
    t[kHeader - 1] = 0x0D;
    for (int i = 0; i < 2; ++i) {
        // Each record is blank-filled, with the code from offset 1, the name from offset 161 and
        // '1' at offset 411.
        QByteArray r(kRecord, ' ');
        r.replace(1, code.size(), code);
        r.replace(161, name.size(), name);
        r[411] = '1';
        t.append(r);
    }
    t.append(char(0x1A));
    return t;
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every slot below; the Russian button captions compared in later tests are
    // checked only after it has run.
    void initTestCase() { TextConventions::apply(); }

    // One dialog object is run three times in a row, and each run's exec() result is checked
    // against the enum value its button or close maps to.
    void pageCheckDialog() {
        TfmCheckError d;
        d.setMessage(QStringLiteral("Проверка: Задание условий"),
                     QStringLiteral("Не введен номер инспекции"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Проверка: Задание условий"));
        QCOMPARE(d.lbMessage->text(), QStringLiteral("Не введен номер инспекции"));
        QCOMPARE(d.bnFix->text(), QStringLiteral("Исправить"));
        QCOMPARE(d.bnSkip->text(), QStringLiteral("Пропустить"));
        QCOMPARE(d.bnSkipAll->text(), QStringLiteral("Пропустить все"));
        QCOMPARE(execWith(d, [&] { QTest::mouseClick(d.bnSkipAll, Qt::LeftButton); }),
                 int(TfmCheckError::SkipAll));
        QCOMPARE(execWith(d, [&] { QTest::mouseClick(d.bnSkip, Qt::LeftButton); }),
                 int(TfmCheckError::Skip));
        QCOMPARE(execWith(d, [&] { d.close(); }), int(TfmCheckError::Closed));
        // A new dialog answers Enter with "Исправить".
        TfmCheckError fresh;
        QCOMPARE(execWith(fresh, [&] { QTest::keyClick(&fresh, Qt::Key_Return); }),
                 int(TfmCheckError::Fix));
        // offer(false, false) turns off both skip buttons, so only "Исправить" can still be
        // chosen.
        d.offer(false, false);
        QVERIFY(!d.bnSkip->isEnabled());
        QVERIFY(!d.bnSkipAll->isEnabled());
    }

    void documentCheckDialog() {
        TfmCheckAllError d;
        QCOMPARE(d.bnFix->text(), QStringLiteral("Исправить"));
        QCOMPARE(d.bnCancel->text(), QStringLiteral("Отмена"));
        QCOMPARE(execWith(d, [&] { QTest::mouseClick(d.bnFix, Qt::LeftButton); }),
                 int(TfmCheckAllError::Fix));
        QCOMPARE(execWith(d, [&] { QTest::keyClick(&d, Qt::Key_Escape); }),
                 int(TfmCheckAllError::Cancel));
    }

    // Each queued answer is used by the next AskPage or AskDocument in order; then() lets the
    // callback inspect the dialog, and thenCheck() only returns a fixed code.
    void askerMapsTheAnswers() {
        ScriptedDialogs dialogs;
        TWindowCheckAsker asker(nullptr);
        bool skipOffered = true;
        bool skipAllOffered = true;
        dialogs.then([&](QDialog& d) {
            auto* c = qobject_cast<TfmCheckError*>(&d);
            skipOffered = c->bnSkip->isEnabled();
            skipAllOffered = c->bnSkipAll->isEnabled();
            return int(TfmCheckError::Skip);
        });
        // The third argument matches bnSkip's enabled state and the fourth matches bnSkipAll's, as
        // the callback records them here.
        QCOMPARE(asker.AskPage("Проверка: X", "M", true, false), CheckAnswer::Skip);
        QVERIFY(skipOffered);
        QVERIFY(!skipAllOffered);
        dialogs.thenCheck(TfmCheckError::Closed);
        // Closing the page dialog comes back as CheckAnswer::Cancel, not as a skip.
        QCOMPARE(asker.AskPage("Проверка: X", "M", false, false), CheckAnswer::Cancel);
        dialogs.thenCheck(TfmCheckError::SkipAll);
        QCOMPARE(asker.AskPage("Проверка: X", "M", true, true), CheckAnswer::SkipAll);
        dialogs.thenCheck(TfmCheckAllError::Fix);
        QCOMPARE(asker.AskDocument("Проверка: Y", "N"), CheckAnswer::Fix);
        dialogs.thenCheck(TfmCheckAllError::Cancel);
        QCOMPARE(asker.AskDocument("Проверка: Y", "N"), CheckAnswer::Cancel);
        // Five dialogs were shown; index 3 is the first AskDocument call, recorded as
        // "title|message".
        QCOMPARE(dialogs.shown.value(0), QStringLiteral("Проверка: X|M"));
        QCOMPARE(dialogs.shown.value(3), QStringLiteral("Проверка: Y|N"));
    }

    void pickerKeys() {
        TfmDocType picker(nullptr);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Справочник видов документов"));
        QCOMPARE(picker.list->objectName(), QStringLiteral("lvDocType"));
        // The list is filled at construction: 14 rows, with the document name in column 1.
        QCOMPARE(picker.list->topLevelItemCount(), 14);
        QCOMPARE(picker.list->headerItem()->text(1), QStringLiteral("Наименование документа"));
        // preselect(10) is followed by Enter on the list, which accepts; the row that is chosen
        // carries code "21".
        picker.preselect(10);
        QCOMPARE(execWith(picker, [&] { QTest::keyClick(picker.list, Qt::Key_Return); }),
                 int(QDialog::Accepted));
        QCOMPARE(picker.chosen()->code, QStringLiteral("21"));
        QCOMPARE(execWith(picker, [&] { QTest::keyClick(picker.list, Qt::Key_Escape); }),
                 int(QDialog::Rejected));
        QCOMPARE(execWith(picker,
                          [&] {
                              QTreeWidgetItem* item = picker.list->topLevelItem(2);
                              const QRect r = picker.list->visualItemRect(item);
                              // The view takes a double click only on the item pressed.
                              QTest::mousePress(picker.list->viewport(), Qt::LeftButton,
                                                Qt::NoModifier, r.center());
                              QTest::mouseDClick(picker.list->viewport(), Qt::LeftButton,
                                                 Qt::NoModifier, r.center());
                          }),
                 int(QDialog::Accepted));
        // The double-clicked row has index 2 and code "08".
        QCOMPARE(picker.chosen()->code, QStringLiteral("08"));
        QCOMPARE(execWith(picker, [&] { QTest::mouseClick(picker.bnNo, Qt::LeftButton); }),
                 int(QDialog::Rejected));
    }

    void acceptingWithoutASelectionIsACancel() {
        ScriptedDialogs dialogs;
        // thenPick(-1) accepts the picker with no row chosen, and PickDocKind returns an empty
        // result, just as it does for a cancel.
        dialogs.thenPick(-1);
        QVERIFY(!PickDocKind(nullptr, 0));
        // No kind yet: nothing preselected in the document kinds.
        int selected = 0;
        dialogs.then([&](QDialog& d) {
            selected = qobject_cast<TfmCodePicker*>(&d)->selectedRow();
            return int(QDialog::Rejected);
        });
        // Kind 0 preselects nothing, so selectedRow() reports -1.
        PickDocKind(nullptr, 0);
        QCOMPARE(selected, -1);
    }

    void regionPicker() {
        ScriptedDialogs dialogs;
        int selected = -1;
        int rows = 0;
        dialogs.then([&](QDialog& d) {
            auto* picker = qobject_cast<TfmCodePicker*>(&d);
            selected = picker->selectedRow();
            rows = picker->list->topLevelItemCount();
            return int(QDialog::Accepted);
        });
        // Region 7 is preselected as row 6, and the chosen code comes back zero-padded as "07";
        // the table has 83 rows.
        const auto chosen = PickRegion(nullptr, 7);
        QCOMPARE(rows, 83);
        QCOMPARE(selected, 6);
        QCOMPARE(chosen->code, QStringLiteral("07"));
        QCOMPARE(dialogs.shown, QStringList{"Справочник регионов"});
    }

    void inspectionPickerOpensTheSounWindow() {
        Program p;
        TFormMain& f = p.start();
        // Clicking bnMissing inside the inspection picker opens the SOUN window as a second dialog
        // before the picker is rejected; the next callback answers 1 only if that window's title
        // is the expected one.
        p.dialogs.then([](QDialog& d) {
            auto* picker = qobject_cast<TfmInputInspectionNumber*>(&d);
            QTest::mouseClick(picker->bnMissing, Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        p.dialogs.then([](QDialog& d) { return int(d.windowTitle() == "Загрузка СОУН"); });
        QVERIFY(!PickInspection(&f, f, QString()));
        QCOMPARE(p.dialogs.shown, (QStringList{"Справочник инспекций", "Загрузка СОУН"}));
        // unexpected stays empty only if every dialog shown had a queued answer.
        QCOMPARE(p.dialogs.unexpected, QStringList());
    }

    void currencyPicker() {
        Program p;
        p.folder.write(QStringLiteral("CurrencyRates.xml"),
                       QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><Rates>"
                                      "<Currency Code=\"840\" Name=\"Доллар США\" Quantity=\"1\"/>"
                                      "<Currency Code=\"978\" Name=\"Евро\" Quantity=\"1\"/>"
                                      "</Rates>"));
        TFormMain& f = p.start();
        int selected = -1;
        p.dialogs.then([&](QDialog& d) {
            selected = qobject_cast<TfmCodePicker*>(&d)->selectedRow();
            return int(QDialog::Accepted);
        });
        // With no current code, row 0 ("840") is preselected; with "978" the second call
        // preselects row 1.
        QCOMPARE(PickCurrency(&f, f, QString())->code, QStringLiteral("840"));
        QCOMPARE(selected, 0);
        p.dialogs.then([&](QDialog& d) {
            selected = qobject_cast<TfmCodePicker*>(&d)->selectedRow();
            return int(QDialog::Accepted);
        });
        QCOMPARE(PickCurrency(&f, f, QStringLiteral("978"))->name, QStringLiteral("Евро"));
        QCOMPARE(selected, 1);
        QCOMPARE(p.dialogs.shown.value(0), QStringLiteral("Справочник валют"));
    }

    void okvedPicker() {
        Program p;
        p.folder.write(
            QStringLiteral("Sp_OKVED2.xml"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><OKVED>"
                           "<E GRUP=\"1\" Kod=\"A\" Name=\"Сельское хозяйство\" OKVED=\"A\"/>"
                           "<E GRUP=\"2\" Kod=\"A01\" Name=\"Растениеводство\" OKVED=\"01\"/>"
                           "<E GRUP=\"3\" Kod=\"A011\" Name=\"Зерновые\" OKVED=\"01.1\"/>"
                           "<E GRUP=\"4\" Kod=\"A0111\" Name=\"Пшеница\" OKVED=\"01.11\"/>"
                           "<E GRUP=\"1\" Kod=\"B\" Name=\"Рыболовство\" OKVED=\"B\"/>"
                           "</OKVED>"));
        TFormMain& f = p.start();
        TFormOKVED picker(&f, f);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Код по ОКВЭД"));
        // Level 0 holds three items for the two GRUP 1 entries, and meCode starts as "нет", so a
        // first Down is needed to reach "A".
        QCOMPARE(picker.levels[0]->count(), 3);
        QCOMPARE(picker.meCode->text(), QStringLiteral("нет"));
        // "Да" with nothing chosen asks; "Исправить" stays in the picker.
        bool skipAllOffered = true;
        p.dialogs.then([&](QDialog& d) {
            skipAllOffered = qobject_cast<TfmCheckError*>(&d)->bnSkipAll->isEnabled();
            return int(TfmCheckError::Fix);
        });
        // A one-letter code fails the check; the dialog offers no "Пропустить все", and after Fix
        // the picker's result stays Rejected.
        QTest::mouseClick(picker.bnYes, Qt::LeftButton);
        QCOMPARE(p.dialogs.shown,
                 QStringList{"Проверка: ОКВЭД|Длина кода ОКВЭД должна быть не меньше 4 знаков "
                             "вклячая точку"});
        QVERIFY(!skipAllOffered);
        QCOMPARE(picker.result(), int(QDialog::Rejected));

        picker.levels[0]->setFocus();
        QTest::keyClick(picker.levels[0], Qt::Key_Down);
        QCOMPARE(picker.meCode->text(), QStringLiteral("A"));
        // Choosing "A" refills each deeper level with two items, one more than the single entry
        // under "A" at that depth.
        QCOMPARE(picker.levels[1]->count(), 2);
        QCOMPARE(picker.levels[2]->count(), 2);
        QCOMPARE(picker.levels[3]->count(), 2);
        QTest::keyClick(picker.levels[1], Qt::Key_Down);
        QCOMPARE(picker.meCode->text(), QStringLiteral("01"));
        QTest::keyClick(picker.levels[2], Qt::Key_Down);
        QCOMPARE(picker.meCode->text(), QStringLiteral("01.1"));
        QTest::mouseClick(picker.bnYes, Qt::LeftButton);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.shownCode(), QStringLiteral("01.1"));
        // "01.1" has four characters with the dot, so Yes accepts it without another check dialog.
        QCOMPARE(p.dialogs.shown.size(), 1);
    }

    void okvedSkipGivesNone() {
        Program p;
        p.folder.write(QStringLiteral("Sp_OKVED2.xml"),
                       QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><OKVED>"
                                      "<E GRUP=\"1\" Kod=\"A\" Name=\"Сельское\" OKVED=\"A\"/>"
                                      "</OKVED>"));
        TFormMain& f = p.start();
        // The callback presses Yes inside the picker, and the check dialog this raises is answered
        // Skip by the next queued entry; the accepted result then makes PickOkved return "нет".
        p.dialogs.then([&](QDialog& d) {
            auto* picker = qobject_cast<TFormOKVED*>(&d);
            QTest::mouseClick(picker->bnYes, Qt::LeftButton);
            return picker->result();
        });
        p.dialogs.thenCheck(TfmCheckError::Skip);
        QCOMPARE(PickOkved(&f, f), std::optional<QString>(QStringLiteral("нет")));
    }

    void sounWindow() {
        Program p;
        TFormMain& f = p.start();
        TfmLoadSoun* w = f.loadSounWindow();
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Загрузка СОУН"));
        // Import stays disabled until a file has been chosen through bnBrowse.
        QVERIFY(!w->bnImport->isEnabled());

        QTemporaryDir tables;
        const QString bad = tables.filePath("broken.dbf");
        {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a table");
        }
        // openFile is the path the scripted file dialog returns for the next browse.
        p.dialogs.openFile = bad;
        QTest::mouseClick(w->bnBrowse, Qt::LeftButton);
        QCOMPARE(w->mePath->text(), bad);
        QVERIFY(w->bnImport->isEnabled());
        // Ok is disabled after browsing and enabled again after the failed import, whose message
        // ends with the file path.
        QVERIFY(!w->bnOk->isEnabled());
        p.dialogs.thenButton(QMessageBox::Ok);
        QTest::mouseClick(w->bnImport, Qt::LeftButton);
        QCOMPARE(p.dialogs.shown,
                 QStringList{"Qarv 2011|Импортировать данные не удалось\nError read file:" + bad});
        QVERIFY(w->bnOk->isEnabled());

        const QString good = tables.filePath("soun1.dbf");
        {
            QFile file(good);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(sounTable("7705", "IFNS 5"));
        }
        p.dialogs.openFile = good;
        QTest::mouseClick(w->bnBrowse, Qt::LeftButton);
        p.dialogs.thenButton(QMessageBox::Ok);
        QTest::mouseClick(w->bnImport, Qt::LeftButton);
        QCOMPARE(p.dialogs.shown.last(),
                 QStringLiteral("Qarv 2011|Данные успешно импортированы. Не забудьте "
                                "перезапустить программу."));
        // Into the user's data folder; the program's own file stays as it was.
        QFile written(QDir(p.folder.userFolder()).filePath("InspectionNumbers.xml"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("Code=\"7705\""));
        QFile own(p.folder.file("InspectionNumbers.xml"));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QVERIFY(!own.readAll().contains("Code=\"7705\""));
    }

    void sounWindowLinks() {
        Program p;
        TFormMain& f = p.start();
        TfmLoadSoun* w = f.loadSounWindow();
        p.dialogs.thenButton(QMessageBox::Ok);
        // The label's signal is emitted directly; the link text "#" plays no part in the handling
        // checked here.
        emit w->lbHelpLink->linkActivated(QStringLiteral("#"));
        QCOMPARE(p.dialogs.shown, QStringList{"Qarv 2011|Не найден файл справки Qarv2011.chm"});
        p.folder.writeHelp();
        emit w->lbHelpLink->linkActivated(QStringLiteral("#"));
        QCOMPARE(f.helpWindow()->currentTopic(), QStringLiteral("EditSOUN.htm"));
        // With urlOpens false the scripted layer reports the URL as not opened, yet still records
        // it in urls, so exactly one attempt is counted.
        p.dialogs.urlOpens = false;
        p.dialogs.thenButton(QMessageBox::Ok);
        emit w->lbSiteLink->linkActivated(QStringLiteral("#"));
        QCOMPARE(p.dialogs.shown.last(), QStringLiteral("Qarv 2011|Не удалось запустить браузер"));
        QCOMPARE(p.dialogs.urls.size(), 1);
    }

    void splash() {
        TfmStart start(50);
        QCOMPARE(start.size(), QSize(460, 104));
        // The timer has not fired right after construction; QTRY_VERIFY keeps the event loop
        // running until it has.
        QVERIFY(!start.timerFired());
        QTRY_VERIFY(start.timerFired());
        QCOMPARE(StartPicture().size(), QSize(460, 104));
    }

    void messageBoxes() {
        ScriptedDialogs dialogs;
        QString yes, cancel;
        dialogs.then([&](QDialog& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            yes = box->button(QMessageBox::Yes)->text();
            cancel = box->button(QMessageBox::Cancel)->text();
            return int(QMessageBox::No);
        });
        // ShowMessage returns the button the script chose and records the message under the
        // program's caption.
        QCOMPARE(ShowMessage(nullptr, "?", QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
                 QMessageBox::No);
        QCOMPARE(yes, QStringLiteral("Да"));
        QCOMPARE(cancel, QStringLiteral("Отмена"));
        QCOMPARE(dialogs.shown, QStringList{"Qarv 2011|?"});
    }
};

// Creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
