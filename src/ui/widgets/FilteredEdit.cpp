/*
 * A base for masked line edits. Subclasses supply filterKey, which judges one typed character, and
 * checkText, which judges a whole text. keyPressEvent passes printable keys through filterKey and
 * sets the result. Every change of the text then reaches onTextChanged, which reverts to previous_
 * or rewrites through checkText, and on a real change sends the content notice and changed(). Each
 * paste route goes through pastable, which cleans the text and refuses characters windows-1251
 * lacks. reverting_ keeps the field's own setText calls from being checked again.
 */
#include "FilteredEdit.h"

#include "ContentNotice.h"
#include "WidgetKit.h"
#include "dialogs/Dialogs.h"
#include "model/TextRule.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace FieldChars {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isCyrillicCapital(QChar c) {
    return c.unicode() >= 0x0410 && c.unicode() <= 0x042F;
}

bool isCyrillicSmall(QChar c) {
    return c.unicode() >= 0x0430 && c.unicode() <= 0x044F;
}

QChar toCyrillicCapital(QChar c) {
    // Small and capital letters in this block are 0x20 apart, so U+0430 becomes U+0410; any other
    // character comes back unchanged.
    return isCyrillicSmall(c) ? QChar(char16_t(c.unicode() - 0x20)) : c;
}

bool allDigits(QStringView s) {
    for (const QChar c : s)
        if (!isDigit(c))
            return false;
    return true;
}

bool allCyrillicCapitals(QStringView s) {
    for (const QChar c : s)
        if (!isCyrillicCapital(c))
            return false;
    return true;
}

} // namespace FieldChars

TFilteredEdit::TFilteredEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TFilteredEdit::onTextChanged);
}

void TFilteredEdit::loadText(const QString& text) {
    reverting_ = true;
    setText(text);
    reverting_ = false;
    previous_ = text;
    // A loaded text fits only when it is writable and checkText returns it unchanged; a text that
    // checkText would rewrite, for example into capitals, counts as not fitting.
    previousFits_ = TextRule::isWritable(text) && checkText(text) == text;
}

std::optional<QString> TFilteredEdit::pastable(const QString& text) {
    const QString clean = TextRule::cleanPasted(text);
    const QStringList missing = TextRule::missingFromWindows1251(clean);
    if (missing.isEmpty())
        return clean;
    ShowMessage(
        this,
        QStringLiteral("Текст не вставлен: в кодировке windows-1251, в которой хранятся "
                       "декларация и файл обмена, нет %1 %2.")
            .arg(missing.size() == 1 ? QStringLiteral("символа") : QStringLiteral("символов"),
                 missing.join(QStringLiteral(", "))),
        QMessageBox::Warning);
    return std::nullopt;
}

void TFilteredEdit::pasteText(const QString& text) {
    if (isReadOnly())
        return;
    if (const auto clean = pastable(text)) {
        // insert() replaces the selection and goes through the change check.
        if (!clean->isEmpty() || hasSelectedText())
            insert(*clean);
    }
}

void TFilteredEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu's paste goes through the same cleaning as the keys'.
    for (QAction* action : menu->actions()) {
        // Qt connects it by name in some versions, by member in others.
        const bool wasPaste =
            QObject::disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            QObject::disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        // Only the paste action is rewired; the menu's other actions keep their own connections.
        if (wasPaste)
            connect(action, &QAction::triggered, this,
                    [this] { pasteText(QGuiApplication::clipboard()->text()); });
    }
    // popup does not wait for the menu, so the menu deletes itself once it is closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TFilteredEdit::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A middle click pastes the selection clipboard, only on platforms that have one and only
    // inside the field.
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly() &&
        rect().contains(event->position().toPoint())) {
        // Clears the selection so pasteText inserts at the caret instead of replacing the selected
        // text.
        deselect();
        pasteText(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TFilteredEdit::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (isReadOnly() || !data || !data->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    const QString text = data->text();
    const std::optional<QString> clean = pastable(text);
    if (!clean) {
        // Takes the drop caret away as a drag that left would.
        QDragLeaveEvent leave;
        QLineEdit::dragLeaveEvent(&leave);
        event->ignore();
        return;
    }
    // A drop left unchanged by cleaning goes through the normal path.
    if (*clean == text) {
        QLineEdit::dropEvent(event);
        return;
    }
    // Otherwise the drop is replayed with a copy that holds the cleaned text, and its outcome is
    // copied back to the original event.
    QMimeData cleaned;
    cleaned.setText(*clean);
    QDropEvent copy(event->position(), event->possibleActions(), &cleaned, event->buttons(),
                    event->modifiers());
    copy.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&copy);
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
}

void TFilteredEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    // A negative index means every character is writable, so the event passes unchanged.
    if (TextRule::firstUnwritable(commit) < 0) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // An input method may commit a line break; the rest of its text still counts.
    QString kept;
    for (const QChar c : commit)
        if (!TextRule::isControl(c.unicode()))
            kept += c;
    QInputMethodEvent copy(event->preeditString(), event->attributes());
    copy.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&copy);
    event->setAccepted(copy.isAccepted());
}

void TFilteredEdit::shapeChanged() {
    // Measured against the new shape: a text that fitted the old shape may not fit this one, and
    // then edits stop being reverted.
    previousFits_ = checkText(previous_) == previous_;
}

void TFilteredEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter belongs to the dialog or page, never to the field.
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool plainKey =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A single printable character without Ctrl, Alt or Meta. Backspace, arrows and shortcuts go
    // on to QLineEdit.
    if (plainKey && typed.size() == 1 && typed[0].isPrint()) {
        if (isReadOnly()) {
            event->accept();
            return;
        }
        QString base = text();
        int pos = cursorPosition();
        // filterKey sees the text with the selection already removed, as typing over it would
        // leave it.
        if (hasSelectedText()) {
            pos = selectionStart();
            base.remove(pos, selectedText().size());
        }
        // An unwritable character is swallowed without a sound.
        if (TextRule::isWritable(typed)) {
            if (const auto r = filterKey(base, pos, typed[0])) {
                // setText still passes through onTextChanged, so checkText has the last word.
                setText(r->text);
                // Clamped, since onTextChanged may have reverted or shortened the text.
                setCursorPosition(int(qMin<qsizetype>(r->caret, text().size())));
            }
        }
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TFilteredEdit::rewrite(const QString& text) {
    const int caret = cursorPosition();
    // reverting_ keeps this setText from entering the change check again.
    reverting_ = true;
    setText(text);
    reverting_ = false;
    setCursorPosition(int(qMin<qsizetype>(caret, text.size())));
}

void TFilteredEdit::onTextChanged(const QString& text) {
    if (reverting_)
        return;
    // Whatever road a text took (undo, a program's set, an input method), nothing
    // the files cannot hold gets in. A loaded text that already holds such a
    // character stays editable as long as no other is added.
    if (!TextRule::isWritable(text) &&
        (previousFits_ || TextRule::unwritableCount(text) > TextRule::unwritableCount(previous_))) {
        rewrite(previous_);
        return;
    }
    const std::optional<QString> kept = checkText(text);
    // A text that does not fit the shape is reverted only when the previous text fitted; otherwise
    // it is kept, so a loaded misfit can be corrected step by step.
    if (!kept && previousFits_) {
        rewrite(previous_);
        return;
    }
    // checkText may return a different text, for example in capitals, which is then shown instead.
    const QString now = kept.value_or(text);
    if (now != text)
        rewrite(now);
    previousFits_ = kept.has_value();
    // Notices go out only when the accepted text differs, so a change rewritten back to the same
    // text sends nothing.
    if (now != previous_) {
        previous_ = now;
        ContentNotice::send();
        emit changed();
    }
}

void TFilteredEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        WidgetKit::lookReadOnly(this, isReadOnly());
}
