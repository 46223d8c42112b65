/*
 * Implements the payer dialog base: the four payer fields, the shared confirm path for "Да" and
 * Enter, and focusing the field a check reports. Subclasses copy a payer in and out through
 * loadTexts and storeTexts, which pair texts with fields by order. They add their own rules
 * through checkOwn, which confirm reaches only once the payer check passes, so the user meets one
 * fault at a time.
 */
#include "PayerDialog.h"

#include "checks/PrimaryCheck.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"
#include "ui/widgets/YesNoRow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

using namespace WidgetKit;

// INN is built with the subclass's digit count, so each dialog sets how many digits its INN takes.
// KPP and OKATO are digital fields of fixed size.
TfmPayerDialog::TfmPayerDialog(QWidget* parent, CheckAsker& asker, const QString& title,
                               int innDigits, bool organisationOnYes)
    : QDialog(parent), meSourseName(edit(this, "meSourseName", edtNone, 1000, 0)),
      meINN(edit(this, "meINN", edtDigital, innDigits, 0)),
      meKPP(edit(this, "meKPP", edtDigital, 9, 0)),
      meOKATO(edit(this, "meOKATO", edtDigital, 11, 0)), asker_(asker), title_(title),
      organisationOnYes_(organisationOnYes) {}

QString TfmPayerDialog::sourceName() const {
    return meSourseName->text();
}

// Texts go to name, INN, KPP and OKATO in that order, and the list holds at most four. A shorter
// list leaves the remaining fields as they are.
void TfmPayerDialog::loadTexts(std::initializer_list<QString> texts) const {
    TMaskedEdit* const fields[] = {meSourseName, meINN, meKPP, meOKATO};
    std::size_t i = 0;
    for (const QString& text : texts)
        fields[i++]->loadText(text);
}

void TfmPayerDialog::storeTexts(std::initializer_list<QString*> texts) const {
    const TMaskedEdit* const fields[] = {meSourseName, meINN, meKPP, meOKATO};
    std::size_t i = 0;
    for (QString* text : texts)
        *text = fields[i++]->text();
}

// Enter (fromButton false) always runs the payment-source check, even in a dialog that asks the
// organisation check on "Да".
void TfmPayerDialog::confirm(bool fromButton) {
    const auto check =
        fromButton && organisationOnYes_ ? CheckOrganisationSource : CheckPaymentSource;
    int position =
        check(asker_, title_, meSourseName->text(), meOKATO->text(), meKPP->text(), meINN->text());
    if (position == SourceField::kNone)
        position = checkOwn();
    if (position == SourceField::kNone)
        accept();
    else
        focusPosition(position);
}

// Positions outside kName..kOkato belong to a subclass's own fields and are ignored here.
void TfmPayerDialog::focusPosition(int position) {
    TMaskedEdit* const fields[] = {meSourseName, meINN, meKPP, meOKATO};
    if (position >= SourceField::kName && position <= SourceField::kOkato)
        fields[position - SourceField::kName]->setFocus();
}

QLayout* TfmPayerDialog::yesNoRow() {
    const TYesNoRow row(this, TYesNoRow::Enter::Dialog, [this] { confirm(true); });
    bnYes = row.yes;
    bnNo = row.no;
    return row.layout;
}

// Enter is taken before QDialog sees it, so it goes through the same checks instead of the default
// button handling.
void TfmPayerDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirm(false);
        return;
    }
    QDialog::keyPressEvent(event);
}
