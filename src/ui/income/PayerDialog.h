#pragma once

#include <QDialog>
#include <initializer_list>

class CheckAsker;
class QPushButton;
class TMaskedEdit;

// A dialog that enters one payer: the payer's name, INN, KPP and OKATO come
// first, the "Да" / "Нет" row last. Enter runs the same checks as "Да".
class TfmPayerDialog : public QDialog {
    Q_OBJECT
public:
    QString sourceName() const;

    // "Да" and Enter: the payer's check (as an organisation when "Да" was
    // pressed and the dialog asks so, else as any source), then the dialog's
    // own; the dialog is accepted when both pass, else the fault's field is focused.
    void confirm(bool fromButton);
    // The payer's fields by their check positions.
    virtual void focusPosition(int position);

    TMaskedEdit* meSourseName;
    TMaskedEdit* meINN;
    TMaskedEdit* meKPP;
    TMaskedEdit* meOKATO;
    QPushButton* bnYes = nullptr;
    QPushButton* bnNo = nullptr;

protected:
    TfmPayerDialog(QWidget* parent, CheckAsker& asker, const QString& title, int innDigits,
                   bool organisationOnYes = false);

    template <class Payer> void loadPayer(const Payer& p) const {
        loadTexts({p.sourceName, p.sourceInn, p.sourceKpp, p.sourceOkato});
    }
    template <class Payer> void storePayer(Payer& p) const {
        storeTexts({&p.sourceName, &p.sourceInn, &p.sourceKpp, &p.sourceOkato});
    }
    // The "Да" / "Нет" row, "Да" running confirm(true); the dialog lays it out.
    QLayout* yesNoRow();

    // The dialog's own rules after the payer's: the position of the field to
    // fix, 0 when they pass.
    virtual int checkOwn() { return 0; }
    void keyPressEvent(QKeyEvent* event) override;

    CheckAsker& asker_;
    const QString title_;

private:
    const bool organisationOnYes_;
    // The four fields in order: name, INN, KPP, OKATO.
    void loadTexts(std::initializer_list<QString> texts) const;
    void storeTexts(std::initializer_list<QString*> texts) const;
};
