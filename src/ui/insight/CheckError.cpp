/*
 * Implements the check dialogs and the asker that shows them. TCheckDialog makes one button per
 * Choice, each closing the dialog with its result, and the two subclasses pick their buttons by
 * index in the order given. TWindowCheckAsker maps each dialog's exec result onto CheckAnswer, and
 * any result other than a button's counts as Cancel.
 */
#include "CheckError.h"

#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <iterator>

TCheckDialog::TCheckDialog(QWidget* parent, std::initializer_list<Choice> choices)
    : QDialog(parent) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const Choice& c : choices) {
        auto* b = new QPushButton(QString::fromUtf16(c.text), this);
        b->setObjectName(QString::fromLatin1(c.name));
        row->addWidget(b);
        const int result = c.result;
        // The result is copied into the lambda, so each button ends the dialog with its own value.
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        buttons_.push_back(b);
    }
    row->addStretch();
    // Icon at the left, the centred word-wrapped message at the right, buttons below.
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    lbMessage = new QLabel(this);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbMessage->setWordWrap(true);
    lbMessage->setAlignment(Qt::AlignCenter);
    lbMessage->setMinimumHeight(60);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(lbMessage, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
    setFixedSize(440, 150);
    setModal(true);
    // The first choice is the default, so at least one must be given.
    buttons_.front()->setDefault(true);
}

void TCheckDialog::setMessage(const QString& title, const QString& message) {
    setWindowTitle(title);
    lbMessage->setText(message);
}

TfmCheckError::TfmCheckError(QWidget* parent)
    : TCheckDialog(parent, {{"bnFix", u"Исправить", Fix},
                            {"bnSkip", u"Пропустить", Skip},
                            {"bnSkipAll", u"Пропустить все", SkipAll}}),
      bnFix(choice(0)), bnSkip(choice(1)), bnSkipAll(choice(2)) {}

void TfmCheckError::offer(bool skip, bool skipAll) {
    bnSkip->setEnabled(skip);
    bnSkipAll->setEnabled(skipAll);
}

TfmCheckAllError::TfmCheckAllError(QWidget* parent)
    : TCheckDialog(parent, {{"bnFix", u"Исправить", Fix}, {"bnCancel", u"Отмена", Cancel}}),
      bnFix(choice(0)), bnCancel(choice(1)) {}

CheckAnswer TWindowCheckAsker::AskPage(const QString& title, const QString& message,
                                       bool skipOffered, bool skipAllOffered) {
    TfmCheckError dialog(parent_);
    dialog.setMessage(title, message);
    dialog.offer(skipOffered, skipAllOffered);
    // In the order of TfmCheckError::Result; a closed window cancels.
    constexpr CheckAnswer kAnswers[] = {CheckAnswer::Cancel, CheckAnswer::Fix, CheckAnswer::Skip,
                                        CheckAnswer::SkipAll};
    static_assert(std::size(kAnswers) == TfmCheckError::SkipAll + 1);
    const int result = Dialogs().exec(dialog);
    // Results 1 to 3 index the table directly; anything outside the table, such as -1, gives
    // Cancel.
    return result >= 0 && result < int(std::size(kAnswers)) ? kAnswers[result]
                                                            : CheckAnswer::Cancel;
}

CheckAnswer TWindowCheckAsker::AskDocument(const QString& title, const QString& message) {
    TfmCheckAllError dialog(parent_);
    dialog.setMessage(title, message);
    // Only "Исправить" gives Fix. "Отмена" and closing the window both give Cancel.
    return Dialogs().exec(dialog) == TfmCheckAllError::Fix ? CheckAnswer::Fix : CheckAnswer::Cancel;
}
