/*
 * Builds the "Да" / "Нет" row: both buttons belong to the dialog and sit right of a stretch. "Нет"
 * rejects the dialog and "Да" runs the caller's handler.
 */
#include "YesNoRow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

QPushButton* rowButton(QDialog* dialog, const QString& text, const char* name,
                       TYesNoRow::Enter enter) {
    auto* b = new QPushButton(text, dialog);
    b->setObjectName(QString::fromLatin1(name));
    // With Enter::Dialog, neither button becomes the default when it has focus, so Enter reaches
    // the dialog.
    if (enter == TYesNoRow::Enter::Dialog)
        b->setAutoDefault(false);
    return b;
}

} // namespace

TYesNoRow::TYesNoRow(QDialog* dialog, Enter enter, const std::function<void()>& onYes,
                     const QString& noText)
    : yes(rowButton(dialog, QStringLiteral("&Да"), "bnYes", enter)),
      no(rowButton(dialog, noText, "bnNo", enter)), layout(new QHBoxLayout) {
    if (enter == Enter::Yes)
        yes->setDefault(true);
    layout->addStretch();
    layout->addWidget(yes);
    layout->addWidget(no);
    QObject::connect(yes, &QPushButton::clicked, dialog, onYes);
    QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
}
