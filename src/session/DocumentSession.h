#pragma once

#include "DocumentLock.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QTimer;
class TRecoveryWriter;
class mTDeclaration;

// Whoever shows a document session: it asks and tells the user, and holds the
// page on screen. The main window is one; the tests script another.
class TSessionUser {
public:
    enum class Answer { Yes, No, Cancel };
    // YesNoCancel and YesNo ask a question; SaveCancel warns and offers another
    // file ("Сохранить как...", answered Yes).
    enum class Buttons { YesNoCancel, YesNo, SaveCancel };
    enum class Notice { Error, Warning };

    virtual ~TSessionUser() = default;
    virtual Answer ask(const QString& question, Buttons buttons) = 0;
    virtual void tell(const QString& message, Notice notice) = 0;
    // A file to write or to read; empty when cancelled. folder: the document's,
    // empty for one never saved (the user's documents folder is meant then).
    virtual QString saveName(const QString& folder, const QString& filters,
                             const QString& suffix) = 0;
    virtual QString openName(const QString& folder, const QString& filters) = 0;

    // False while the page may not store its fields nor a message come: no page
    // on screen, a page being built, or a dialog open.
    virtual bool atRest() const = 0;
    // The page on screen puts its fields into the declaration.
    virtual void storePage() = 0;
    // The page on screen goes: the declaration it shows is about to be replaced.
    virtual void dropPage() = 0;
    // Another declaration is in place (new, opened or restored): its first page.
    virtual void showDocument() = 0;
    // The file's name or the read-only state changed.
    virtual void nameChanged() = 0;
};

// The open document apart from any window: its declaration and file name,
// whether it is saved, its lock and its recovery copy, and the file commands
// that change them. What it asks or shows goes through its user.
class TDocumentSession {
public:
    explicit TDocumentSession(TSessionUser& user);
    // The lock goes and the recovery copy with it.
    ~TDocumentSession();
    TDocumentSession(const TDocumentSession&) = delete;
    TDocumentSession& operator=(const TDocumentSession&) = delete;

    mTDeclaration& declaration() { return *declaration_; }
    QString fileName() const { return fileName_; }
    bool isSaved() const { return saved_; }
    // Opened while another window holds it, or where no lock can be written.
    bool isReadOnly() const { return readOnly_; }

    // The document named on the command line (none when empty), else a new one.
    void start(const QString& document);
    // "Создать", "Открыть", "Сохранить", "Сохранить как...": false when the
    // user stopped the command or the file was not written.
    bool create();
    bool open();
    bool save();
    bool saveAs();
    // Asks to save a modified document; false stops the command.
    bool savePrompt();
    // The document is replaced or closed: its lock and recovery copy go.
    void release();
    // The user changed the declaration.
    void changed();

    // Offers the copies of programs that ended without saving, newest first.
    void offerRecovery();
    // Writes the recovery copy now if there are changes it does not hold yet.
    void writeRecovery();
    // From now on unsaved changes are copied every two minutes.
    void startRecovery();
    void setRecoveryInterval(int milliseconds);
    TRecoveryWriter& recoveryWriter() { return *recovery_; }

    // Writes a declaration under the file's lock, which `lock` holds afterwards
    // unless it held it already: no window's open document is written over
    // behind its back, and none opens the file half-written. prepare runs once
    // the lock is there. Returns the refusal when another window holds the
    // file; what the writer throws passes on. qarv-cli writes through here too.
    static QString writeLocked(const mTDeclaration& declaration, const QString& file,
                               TDocumentLock& lock, const std::function<void()>& prepare = {});

private:
    static std::unique_ptr<mTDeclaration> newDocument();
    // A declaration read from the file, or nothing after the message was told.
    std::unique_ptr<mTDeclaration> load(const QString& fileName);
    // Takes the lock of a document to open; false opens nothing. notice: a
    // message to tell once the document is open.
    bool lockForOpen(const QString& fileName, bool& readOnly, QString& notice);
    void replace(std::unique_ptr<mTDeclaration> declaration);
    void setReadOnly(bool readOnly);
    // New and Open: the modified document may be saved first, then it goes for
    // a new one; false when the user stopped the command.
    bool closeForNew();
    // The folder of the document's file; empty for one never saved.
    QString documentFolder() const;
    QString askSaveName();
    // Stores the page and writes the file; false after telling the failure. A
    // document that may not be written offers "Сохранить как...", which changes
    // fileName to the name chosen.
    bool saveTo(QString& fileName);
    // The document is in that file now.
    bool savedAs(const QString& name);
    // The timer's copy, put off until the user pauses typing.
    void recoveryTick();

    TSessionUser& user_;
    std::unique_ptr<mTDeclaration> declaration_;
    QString fileName_;
    bool saved_ = true;
    bool readOnly_ = false;
    TDocumentLock lock_;
    std::unique_ptr<TRecoveryWriter> recovery_;
    std::unique_ptr<QTimer> recoveryTimer_;
    // Content changes so far, and how many of them the recovery copy holds.
    quint64 changes_ = 0;
    quint64 recoveredChanges_ = 0;
    QString recoveryErrorShown_;
    QElapsedTimer lastChange_;
};
