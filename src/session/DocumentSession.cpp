#include "DocumentSession.h"

#include "RecoveryStore.h"
#include "model/DeclClasses.h"
#include "storage/DateTime.h"
#include "storage/SafeFile.h"
#include "storage/StreamDef.h"

#include <QFileInfo>
#include <QTimer>

namespace {

using Answer = TSessionUser::Answer;
using Buttons = TSessionUser::Buttons;
using Notice = TSessionUser::Notice;

const QString kSaveQuestion = QStringLiteral("Вы хотите сохранить декларацию?");
const QString kSaveElsewhere = QStringLiteral("\rДекларацию можно сохранить в другой файл.");
const QString kRecoveryFailed =
    QStringLiteral("Не удалось записать резервную копию несохраненной декларации.\r");
const QString kSaveFilter = QStringLiteral("Qarv 2011 (*.dc1)");
// This edition's documents and the older editions', whose declarant is read.
const QString kOpenFilters =
    QStringLiteral("Qarv 2011 (*.dc1);;Qarv 2010 (*.dc0);;Qarv 2009 (*.dc9);;"
                   "Qarv 2008 (*.dc8);;Qarv 2007 (*.dc7);;Qarv 2006 (*.dc6);;"
                   "Qarv 2005 (*.dc5);;Qarv 200* (*.dcl)");

// An older edition's file is never written over: saving turns its name into a
// ".dc1" one, so the old file stays as it was.
QString currentEditionName(QString name) {
    if (!name.isEmpty() && !name.endsWith(QLatin1Char('1')))
        name[name.size() - 1] = QLatin1Char('1');
    return name;
}

} // namespace

TDocumentSession::TDocumentSession(TSessionUser& user)
    : user_(user), recovery_(std::make_unique<TRecoveryWriter>()) {}

TDocumentSession::~TDocumentSession() {
    release();
    recovery_->waitForIdle();
}

std::unique_ptr<mTDeclaration> TDocumentSession::newDocument() {
    auto d = std::make_unique<mTDeclaration>();
    d->inspectionCode.clear();
    d->InitAsNewDocument(TDateTime::today());
    return d;
}

std::unique_ptr<mTDeclaration> TDocumentSession::load(const QString& fileName) {
    auto d = std::make_unique<mTDeclaration>();
    QString message;
    try {
        d->LoadFromFile(fileName);
        return d;
    } catch (const mEBadStorage& e) {
        message = e.message();
    } catch (const mEMemoryAllocate& e) {
        message = e.message();
    } catch (...) {
        // A missing stream or a damaged value: the file is not a document this
        // program can show, and a half-read one must not reach the screen.
        message = StorageMessages::kBadFormat;
    }
    user_.tell(message, Notice::Error);
    return nullptr;
}

bool TDocumentSession::lockForOpen(const QString& fileName, bool& readOnly, QString& notice) {
    readOnly = false;
    notice.clear();
    switch (lock_.acquire(fileName)) {
    case TDocumentLock::Result::Taken:
        return true;
    case TDocumentLock::Result::HeldByOther:
        if (user_.ask(TDocumentLock::openQuestion(lock_.other()), Buttons::YesNo) != Answer::Yes)
            return false;
        readOnly = true;
        return true;
    case TDocumentLock::Result::CannotWrite:
        readOnly = true;
        notice = TDocumentLock::noLockMessage(lock_.reason());
        return true;
    }
    return false;
}

void TDocumentSession::replace(std::unique_ptr<mTDeclaration> declaration) {
    // The page goes first: nothing may look at the old declaration any more.
    user_.dropPage();
    declaration_ = std::move(declaration);
}

void TDocumentSession::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    user_.nameChanged();
}

void TDocumentSession::start(const QString& document) {
    if (!document.isEmpty()) {
        bool readOnly = false;
        QString notice;
        if (lockForOpen(document, readOnly, notice))
            declaration_ = load(document);
        if (declaration_) {
            fileName_ = QFileInfo(document).absoluteFilePath();
            setReadOnly(readOnly);
            if (!notice.isEmpty())
                user_.tell(notice, Notice::Warning);
        } else {
            lock_.release();
        }
    }
    if (!declaration_)
        declaration_ = newDocument();
    user_.nameChanged();
}

// ---- File commands ----

QString TDocumentSession::documentFolder() const {
    return fileName_.isEmpty() ? QString() : QFileInfo(fileName_).absolutePath();
}

QString TDocumentSession::askSaveName() {
    return user_.saveName(documentFolder(), kSaveFilter, QStringLiteral("dc1"));
}

QString TDocumentSession::writeLocked(const mTDeclaration& declaration, const QString& file,
                                      TDocumentLock& lock, const std::function<void()>& prepare) {
    TDocumentLock taken;
    const bool own = lock.holds(file);
    if (!own && taken.acquire(file) == TDocumentLock::Result::HeldByOther)
        return TDocumentLock::lockedMessage(taken.other());
    if (prepare)
        prepare();
    declaration.SaveToFile(file);
    if (!own)
        lock = std::move(taken);
    return QString();
}

bool TDocumentSession::saveTo(QString& fileName) {
    QString message;
    try {
        message = writeLocked(*declaration_, fileName, lock_, [this] { user_.storePage(); });
        if (!message.isEmpty()) {
            user_.tell(message, Notice::Error);
            return false;
        }
        setReadOnly(false);
        recovery_->remove();
        recoveredChanges_ = changes_;
        return true;
    } catch (const mEPrivBase& e) {
        message = e.message();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    if (!SafeFile::ReadOnlyByMode(SafeFile::RealFile(fileName))) {
        user_.tell(message, Notice::Error);
        return false;
    }
    // Never written over; another name is offered instead.
    if (user_.ask(message + kSaveElsewhere, Buttons::SaveCancel) != Answer::Yes)
        return false;
    QString other = askSaveName();
    if (other.isEmpty() || !saveTo(other))
        return false;
    fileName = other;
    return true;
}

bool TDocumentSession::savePrompt() {
    if (saved_)
        return true;
    const Answer answer = user_.ask(kSaveQuestion, Buttons::YesNoCancel);
    if (answer == Answer::No)
        return true;
    if (answer != Answer::Yes)
        return false;
    QString name = currentEditionName(fileName_.isEmpty() || readOnly_ ? askSaveName() : fileName_);
    if (name.isEmpty())
        return true; // the save dialog was cancelled: go on without saving
    if (!saveTo(name))
        return false;
    fileName_ = name;
    return true;
}

bool TDocumentSession::closeForNew() {
    if (!savePrompt())
        return false;
    release();
    setReadOnly(false);
    replace(newDocument());
    return true;
}

bool TDocumentSession::create() {
    if (!closeForNew())
        return false;
    user_.showDocument();
    saved_ = true;
    fileName_.clear();
    user_.nameChanged();
    return true;
}

bool TDocumentSession::open() {
    if (!closeForNew())
        return false;
    const QString chosen = user_.openName(documentFolder(), kOpenFilters);
    std::unique_ptr<mTDeclaration> loaded;
    bool readOnly = false;
    QString notice;
    if (!chosen.isEmpty() && lockForOpen(chosen, readOnly, notice))
        loaded = load(chosen);
    if (loaded) {
        fileName_ = QFileInfo(chosen).absoluteFilePath();
        declaration_ = std::move(loaded);
        setReadOnly(readOnly);
    } else {
        lock_.release();
        notice.clear();
        fileName_.clear();
        declaration_ = newDocument();
    }
    user_.nameChanged();
    user_.showDocument();
    saved_ = true;
    if (!notice.isEmpty())
        user_.tell(notice, Notice::Warning);
    return true;
}

bool TDocumentSession::save() {
    if (readOnly_)
        return saveAs();
    QString name = fileName_.isEmpty() ? askSaveName() : fileName_;
    if (name.isEmpty())
        return false;
    name = currentEditionName(name);
    return saveTo(name) && savedAs(name);
}

bool TDocumentSession::saveAs() {
    QString name = askSaveName();
    return !name.isEmpty() && saveTo(name) && savedAs(name);
}

bool TDocumentSession::savedAs(const QString& name) {
    fileName_ = name;
    saved_ = true;
    user_.nameChanged();
    return true;
}

void TDocumentSession::release() {
    lock_.release();
    recovery_->remove();
    recoveredChanges_ = changes_;
}

void TDocumentSession::changed() {
    saved_ = false;
    ++changes_;
    lastChange_.start();
}

// ---- The recovery copy ----

void TDocumentSession::startRecovery() {
    recoveryTimer_ = std::make_unique<QTimer>();
    recoveryTimer_->setInterval(2 * 60 * 1000);
    QObject::connect(recoveryTimer_.get(), &QTimer::timeout, [this] { recoveryTick(); });
    recoveryTimer_->start();
}

void TDocumentSession::setRecoveryInterval(int milliseconds) {
    if (recoveryTimer_)
        recoveryTimer_->start(milliseconds);
}

void TDocumentSession::writeRecovery() {
    // Never in the middle of building a page or of a dialog: the page's fields
    // are stored into the model first, and only a page at rest may do that.
    if (saved_ || changes_ == recoveredChanges_ || !user_.atRest())
        return;
    user_.storePage();
    if (recovery_->write(*declaration_, fileName_))
        recoveredChanges_ = changes_;
}

void TDocumentSession::recoveryTick() {
    // Forming the copy of a very large declaration takes a noticeable moment:
    // never between two keystrokes.
    constexpr qint64 kTypingPause = 1000;
    if (lastChange_.isValid() && lastChange_.elapsed() < kTypingPause) {
        QTimer::singleShot(kTypingPause - lastChange_.elapsed(), recoveryTimer_.get(),
                           [this] { recoveryTick(); });
        return;
    }
    writeRecovery();
    // A copy that could not be written is told once, on the timer's turn rather
    // than as the user leaves the window.
    const QString error = recovery_->lastError();
    if (!error.isEmpty() && error != recoveryErrorShown_ && user_.atRest()) {
        recoveryErrorShown_ = error;
        user_.tell(kRecoveryFailed + error, Notice::Warning);
    }
}

void TDocumentSession::offerRecovery() {
    for (const TRecoveryCopy& copy : RecoveryStore::leftovers()) {
        const Answer answer = user_.ask(RecoveryStore::offerText(copy), Buttons::YesNo);
        if (answer == Answer::No) {
            RecoveryStore::discard(copy);
            continue;
        }
        // Closed without an answer: the copies wait for the next start.
        if (answer != Answer::Yes || !savePrompt())
            return;
        std::unique_ptr<mTDeclaration> restored = load(copy.dataPath());
        if (!restored)
            continue; // a damaged copy stays where it is
        release();
        const bool named = !copy.document.isEmpty();
        const bool locked = named && lock_.acquire(copy.document) == TDocumentLock::Result::Taken;
        replace(std::move(restored));
        fileName_ = copy.document;
        setReadOnly(named && !locked);
        user_.showDocument();
        // Modified, so that the next Save writes it under its own name; and
        // copied again as this program's before the old copy goes.
        saved_ = false;
        ++changes_;
        writeRecovery();
        recovery_->waitForIdle();
        RecoveryStore::discard(copy);
        return;
    }
}
