// The document session driven without a window: a scripted user answers its
// questions and stands for the page on screen.
#include "TestKit.h"
#include "model/DeclClasses.h"
#include "session/DocumentSession.h"
#include "session/RecoveryStore.h"
#include "storage/DateTime.h"
#include "storage/StreamDef.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

namespace {

using Answer = TSessionUser::Answer;

// Stands in for the window. Each question takes the next queued answer and gets Cancel once the
// queue is empty. Questions and notices go into said, with ~ both for a SaveCancel question and
// for a notice that is not an error, so a test can check them by prefix.
struct ScriptedUser : TSessionUser {
    TDocumentSession* session = nullptr;
    std::deque<Answer> answers;
    std::deque<QString> saveNames; // each save dialog takes the next; none left: cancelled
    QString openFile;
    // ? marks a question with other buttons and ! marks an error.
    QStringList said;   // questions and messages, "?", "!" or "~" before each
    QStringList events; // what was asked of the page and the title, in order
    // Reported by atRest; false stands for a state such as an open dialog, in which the session
    // may not take the page's contents.
    bool rest = true;
    // What the page holds, put into the declaration when it stores itself.
    int typedCorrection = -1;

    // Records the question before it answers, so said keeps every question in the order asked,
    // including those answered by Cancel.
    Answer ask(const QString& question, Buttons buttons) override {
        said << (buttons == Buttons::SaveCancel ? "~" : "?") + question;
        if (answers.empty())
            return Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void tell(const QString& message, Notice notice) override {
        said << (notice == Notice::Error ? "!" : "~") + message;
    }
    // Records the filter and suffix, for example "save dialog Qarv 2011 (*.dc1) dc1". It returns
    // an empty name, meaning the dialog was cancelled, once the queued names run out.
    QString saveName(const QString&, const QString& filters, const QString& suffix) override {
        events << QStringLiteral("save dialog %1 %2").arg(filters, suffix);
        if (saveNames.empty())
            return QString();
        const QString name = saveNames.front();
        saveNames.pop_front();
        return name;
    }
    QString openName(const QString&, const QString&) override { return openFile; }
    bool atRest() const override { return rest; }
    // Writes the typed correction into the session's declaration, as the page would, and needs
    // session to have been set.
    void storePage() override {
        events << QStringLiteral("store");
        if (typedCorrection >= 0)
            session->declaration().correctionNumber = typedCorrection;
    }
    void dropPage() override { events << QStringLiteral("drop"); }
    void showDocument() override { events << QStringLiteral("show"); }
    // Records the file's short name and adds " (read-only)" when the session is read-only, which
    // lets a test check how the title would read.
    void nameChanged() override {
        events << QStringLiteral("name ") + QFileInfo(session->fileName()).fileName() +
                      (session->isReadOnly() ? QStringLiteral(" (read-only)") : QString());
    }
};

// A session with its user, on a document of the folder (none: a new one).
struct Bench {
    // Each Bench has its own temporary folder, so the documents and saved files of one row do not
    // meet another's.
    QTemporaryDir dir;
    ScriptedUser user;
    std::unique_ptr<TDocumentSession> session;

    QString file(const QString& name) const { return dir.filePath(name); }
    // Saves a fresh declaration with the given correction number under name in the folder, so that
    // loading it back tells which save wrote it.
    QString document(const QString& name, int correction = 0) const {
        mTDeclaration d;
        d.InitAsNewDocument(TDateTime::fromYmd(2012, 3, 1));
        d.correctionNumber = correction;
        d.SaveToFile(file(name));
        return file(name);
    }
    // The user's back pointer is set before start, because start may already call back into the
    // user, as nameChanged does, and that callback reads the session.
    TDocumentSession& start(const QString& document = QString()) {
        session = std::make_unique<TDocumentSession>(user);
        user.session = session.get();
        session->start(document);
        return *session;
    }
    // The user types a correction number into the page.
    void type(int correction) {
        user.typedCorrection = correction;
        session->changed();
    }
};

// Loads file and returns its correction number, the figure the tests type in order to tell one
// save from another.
int correctionIn(const QString& file) {
    mTDeclaration d;
    d.LoadFromFile(file);
    return d.correctionNumber;
}

// Carries the ? prefix so it can be compared directly with an entry in said.
const QString kSaveQuestion = QStringLiteral("?Вы хотите сохранить декларацию?");

} // namespace

// Makes Answer usable as a QTest data column, as savePromptDecides_data needs.
Q_DECLARE_METATYPE(TSessionUser::Answer)

class TestDocumentSession : public QObject {
    Q_OBJECT

private slots:
    // Test mode keeps recovery copies out of the user's real folder, and the folder is cleared so
    // that earlier runs leave nothing in it.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QDir(RecoveryStore::folder()).removeRecursively();
    }
    // Runs after every test function and data row, so copies left by one row do not show up as
    // leftovers in the next.
    void cleanup() { QDir(RecoveryStore::folder()).removeRecursively(); }

    // "Создать" on a modified document: what each answer to the save prompt does.
    void savePromptDecides_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("saveAs"); // "": the save dialog cancelled
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("written");
        // Cancel ends the creation and the modified document stays as it is.
        QTest::newRow("Cancel stops") << Answer::Cancel << "" << false << false;
        QTest::newRow("No goes on") << Answer::No << "" << true << false;
        // Answering Yes and then cancelling the dialog still lets the new document replace the old
        // one, without writing it.
        QTest::newRow("Yes, dialog cancelled: goes on unsaved")
            << Answer::Yes << "" << true << false;
        QTest::newRow("Yes, a name: saved, goes on") << Answer::Yes << "a.dc1" << true << true;
        // The name lies in a folder that does not exist, so the save fails, an error is reported,
        // and creation stops.
        QTest::newRow("Yes, the save fails: stops")
            << Answer::Yes << "no/such/a.dc1" << false << false;
    }
    // A new, unnamed session is modified by typing 7, after which create() is asked to replace it.
    // The test then checks whether it went on, whether exactly one file was written holding 7,
    // which messages were shown, and whether the page was dropped and the new document shown.
    void savePromptDecides() {
        QFETCH(Answer, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, goesOn);
        QFETCH(bool, written);
        Bench b;
        TDocumentSession& s = b.start();
        b.type(7);
        b.user.answers = {answer};
        if (!saveAs.isEmpty())
            b.user.saveNames = {b.file(saveAs)};
        // Clears what start and type recorded, so only the events of create() are compared.
        b.user.events.clear();
        QCOMPARE(s.create(), goesOn);
        QCOMPARE(b.user.said.value(0), kSaveQuestion);
        // When creation goes on, the new document is unmodified. When it stops, the typed change
        // is still unsaved.
        QCOMPARE(s.isSaved(), goesOn);
        QCOMPARE(QDir(b.dir.path()).entryList(QDir::Files).size(), written ? 1 : 0);
        if (written)
            QCOMPARE(correctionIn(b.file(saveAs)), 7);
        // Either way the session has no file name, whether it holds the new unnamed document or
        // still the old unnamed one.
        QCOMPARE(s.fileName(), QString());
        if (saveAs.startsWith(u"no/"))
            QVERIFY(b.user.said.value(1).startsWith(u'!') &&
                    b.user.said.value(1).contains(b.file(saveAs)));
        // Only the save question is said, except in the failing row, which adds one error message
        // that names the file.
        QCOMPARE(b.user.said.size(), saveAs.startsWith(u"no/") ? 2 : 1);
        // The page goes before its declaration does, and the new one is shown.
        const QStringList pageEvents = goesOn ? QStringList{"drop", "show"} : QStringList();
        QCOMPARE(b.user.events.filter(QRegularExpression("^(drop|show)$")), pageEvents);
    }

    // An older edition's file is saved under a ".dc1" name and stays as it was;
    // "Сохранить как..." writes the name as chosen.
    void fileNames_data() {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        auto row = [](const char* name, QString opened, QString command, QString chosen,
                      QString written) {
            QTest::newRow(name) << opened << command << chosen << written;
        };
        // A .dc0 file opened and saved is written as old.dc1 beside it, and the .dc0 itself is
        // left as it was.
        row("save of a .dc0", "old.dc0", "save", "", "old.dc1");
        row("save prompt of a .dcl", "old.dcl", "prompt", "", "old.dc1");
        // Save as keeps the suffix chosen in the dialog, whereas a plain save of a new document,
        // in the last row, turns .dc9 into .dc1.
        row("save as .dc5", "old.dc0", "saveAs", "copy.dc5", "copy.dc5");
        row("new document, .dc9 chosen", "", "save", "new.dc9", "new.dc1");
    }
    // Opens the row's file, or nothing for a new document, types 3 and runs the row's command. It
    // checks the file name the session ends with, that the written file holds 3, that the opened
    // file is unchanged, and which save dialogs were shown.
    void fileNames() {
        QFETCH(QString, opened);
        QFETCH(QString, command);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        Bench b;
        const QString old = opened.isEmpty() ? QString() : b.document(opened);
        const QByteArray before = old.isEmpty() ? QByteArray() : TestKit::readAll(old);
        TDocumentSession& s = b.start();
        // The open dialog returns this path; for the new-document row it is empty, and the session
        // keeps a new unnamed document.
        b.user.openFile = old;
        QVERIFY(s.open());
        QCOMPARE(s.fileName(), old);
        b.type(3);
        if (!chosen.isEmpty())
            b.user.saveNames = {b.file(chosen)};
        if (command == u"save") {
            QVERIFY(s.save());
        } else if (command == u"saveAs") {
            QVERIFY(s.saveAs());
        } else {
            b.user.answers = {Answer::Yes};
            QVERIFY(s.savePrompt());
        }
        QCOMPARE(s.fileName(), b.file(written));
        QCOMPARE(s.isSaved(), command != u"prompt");
        QCOMPARE(correctionIn(b.file(written)), 3);
        if (!old.isEmpty())
            QCOMPARE(TestKit::readAll(old), before);
        // The dialog is shown only in the rows that choose a name, and there it offers the .dc1
        // filter and suffix even when the row chooses .dc5.
        const QStringList dialogs =
            chosen.isEmpty() ? QStringList() : QStringList{"save dialog Qarv 2011 (*.dc1) dc1"};
        QCOMPARE(b.user.events.filter(QStringLiteral("save dialog")), dialogs);
    }

    // A document that may not be written where it is: it is read-only, or its
    // save offers another file; the file itself is never touched.
    void documentThatCannotBeWrittenThere_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("firstSaid");
        // The document is held by a lock of this same process, which still counts as another
        // window.
        QTest::newRow("another window holds it")
            << "held"
            << "?Файл уже открыт в другом окне программы (пользователь ";
        // A folder where the lock file should be stops any lock from being written.
        QTest::newRow("no lock can be written beside it")
            << "no lock"
            << "~В папке документа нельзя создать файл блокировки (";
        // The owner may only read the file, so the expected first message is a non-error notice
        // that starts with the read-file message.
        QTest::newRow("its mode protects it") << "protected" << u'~' + StorageMessages::kReadFile;
    }
    // Opens a document that the row's obstacle keeps from being written, answers Yes to viewing
    // it, types 2 and saves. The save must go to copy.dc1 and leave the original byte for byte.
    // The session must lock copy.dc1 and then release that lock when it is destroyed.
    void documentThatCannotBeWrittenThere() {
        QFETCH(QString, obstacle);
        QFETCH(QString, firstSaid);
        Bench b;
        const QString doc = b.document(QStringLiteral("a.dc1"), 1);
        const QString copy = b.file(QStringLiteral("copy.dc1"));
        TDocumentLock otherWindow;
        if (obstacle == u"held")
            QCOMPARE(otherWindow.acquire(doc), TDocumentLock::Result::Taken);
        if (obstacle == u"no lock")
            QVERIFY(QDir().mkpath(TDocumentLock::lockFileName(doc) + QStringLiteral("/x")));
        if (obstacle == u"protected")
            QVERIFY(QFile::setPermissions(doc, QFile::ReadOwner));
        const QByteArray before = TestKit::readAll(doc);

        // Used by the first question, whichever obstacle produced it.
        b.user.answers = {Answer::Yes}; // view the other window's document
        TDocumentSession& s = b.start(doc);
        QCOMPARE(s.fileName(), doc);
        // A held document and one that cannot be locked open read-only. A protected one opens
        // normally, and only its save is sent to another file.
        QCOMPARE(s.isReadOnly(), obstacle != u"protected");
        QCOMPARE(b.user.events.last(), s.isReadOnly() ? QStringLiteral("name a.dc1 (read-only)")
                                                      : QStringLiteral("name a.dc1"));
        b.type(2);
        // Picking the held document's own name in the save dialog is refused with the locked
        // message, and the session stays read-only.
        if (obstacle == u"held") {
            // Not even by its name in the save dialog.
            b.user.saveNames = {doc};
            QVERIFY(!s.save());
            QCOMPARE(b.user.said.last(),
                     u'!' + TDocumentLock::lockedMessage(*TDocumentLock::liveOwner(doc)));
            QVERIFY(s.isReadOnly());
        }
        b.user.answers = {Answer::Yes}; // "Сохранить как..." of the protected file
        b.user.saveNames = {copy};
        QVERIFY(s.save());
        QCOMPARE(s.fileName(), copy);
        QVERIFY(!s.isReadOnly());
        QVERIFY(s.isSaved());
        QCOMPARE(correctionIn(copy), 2);
        QCOMPARE(TestKit::readAll(doc), before);
        // The session now holds the lock on the copy in this process's name.
        QCOMPARE(TDocumentLock::liveOwner(copy)->pid, QCoreApplication::applicationPid());
        QVERIFY2(b.user.said.value(0).startsWith(firstSaid), qPrintable(b.user.said.value(0)));
        // The held row adds the refusal of its first save attempt; every other row shows just one
        // message.
        QCOMPARE(b.user.said.size(), obstacle == u"held" ? 2 : 1);
        QFile::setPermissions(doc, QFile::ReadOwner | QFile::WriteOwner);
        // Destroying the session releases its lock, so no lock file is left beside the copy.
        b.session.reset();
        QVERIFY(!QFile::exists(TDocumentLock::lockFileName(copy)));
    }

    // Unsaved typing is copied when the page is at rest, by the timer only in a
    // pause of the typing; a save removes the copy.
    void recoveryCopy() {
        // First checks when writeRecovery may write a copy: only after a change and only while the
        // user is at rest. It then checks that the timer started by startRecovery writes the next
        // change, and that a save removes the copy without saying anything.
        Bench b;
        TDocumentSession& s = b.start(b.document(QStringLiteral("a.dc1")));
        TRecoveryWriter& copies = s.recoveryWriter();
        // Nothing has changed since opening, so this call writes nothing.
        s.writeRecovery();
        b.type(4);
        b.user.rest = false; // a dialog is open
        s.writeRecovery();
        copies.waitForIdle();
        QCOMPARE(copies.completed(), 0);
        b.user.rest = true;
        s.writeRecovery();
        // This second call finds no change since the previous copy, so the count and the single
        // store event stay at one.
        s.writeRecovery(); // nothing new
        copies.waitForIdle();
        QCOMPARE(copies.completed(), 1);
        QCOMPARE(b.user.events.count(QStringLiteral("store")), 1);
        TRecoveryCopy copy;
        copy.id = copies.id();
        QCOMPARE(correctionIn(copy.dataPath()), 4);

        s.startRecovery();
        // The interval of 10 is set after startRecovery. Even so, no new copy exists 200 ms after
        // the typing, and the second copy only appears later, which is what QTRY_COMPARE waits
        // for.
        s.setRecoveryInterval(10);
        b.type(5);
        QTest::qWait(200);
        QCOMPARE(copies.completed(), 1);
        QTRY_COMPARE(copies.completed(), 2);
        QCOMPARE(correctionIn(copy.dataPath()), 5);
        QVERIFY(s.save());
        copies.waitForIdle();
        QVERIFY(!QFile::exists(copy.dataPath()));
        QVERIFY(b.user.said.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDocumentSession)
#include "test_document_session.moc"
