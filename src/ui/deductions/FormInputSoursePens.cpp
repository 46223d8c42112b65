/*
 * A modal dialog for one pension contract: the organisation or fund, its INN and KPP, the contract
 * number and date, the amounts paid, claimed and deducted by the agent, and one of four contract
 * kinds. load copies an mTPens into the fields and store copies them back. The constructor loads a
 * default-built record, so a new contract starts from those values. Accepting, by button or by
 * Enter, runs checkContract. It asks the organisation check and then the contract check through
 * the given CheckAsker, focuses the field a failed check names, and lets the dialog close only
 * when no field is named.
 */
#include "FormInputSoursePens.h"

#include "checks/EntryChecks.h"
#include "checks/PrimaryCheck.h"
#include "model/DeductionClasses.h"
#include "ui/PageCheck.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/WidgetKit.h"
#include "ui/widgets/YesNoRow.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kTitle = QStringLiteral("Пенсионные договоры");
// The dialog has no OKATO field; a text that always passes stands for it.
const QString kFixedOkato = QStringLiteral("12345678901");
} // namespace

TfmInputSoursePens::TfmInputSoursePens(QWidget* parent, CheckAsker& asker)
    : QDialog(parent), asker_(asker) {
    setObjectName(QStringLiteral("TfmInputSoursePens"));
    setWindowTitle(QStringLiteral("Данные договора"));
    setModal(true);
    meSourseName = WidgetKit::edit(this, "meSourseName", edtNone, 1000);
    meINN = WidgetKit::edit(this, "meINN", edtDigital, 10);
    meKPP = WidgetKit::edit(this, "meKPP", edtDigital, 9);
    meNomDog = WidgetKit::edit(this, "meNomDog", edtNone, 20);
    dtpDatDog = new TDateEdit(this);
    dtpDatDog->setObjectName(QStringLiteral("dtpDatDog"));
    meVZSum = WidgetKit::money(this, "meVZSum");
    meVichSum = WidgetKit::money(this, "meVichSum");
    meNA = WidgetKit::money(this, "meNA");
    meNA->setToolTip(QStringLiteral("Вычет у работодателя (код 319 в справке 2-НДФЛ)"));
    for (TMaskedEdit* e : {meINN, meKPP})
        e->setFixedWidth(110);

    auto* grid = new QGridLayout;
    int row = 0;
    auto add = [&](const QString& caption, QWidget* field) {
        grid->addWidget(WidgetKit::spokenCaption(this, caption, field), row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    add(QStringLiteral("&Наименование организации или фонда"), meSourseName);
    add(QStringLiteral("&ИНН"), meINN);
    add(QStringLiteral("&КПП"), meKPP);
    add(QStringLiteral("Н&омер договора"), meNomDog);
    add(QStringLiteral("Да&та договора"), dtpDatDog);
    add(QStringLiteral("С&умма взноса"), meVZSum);
    add(QStringLiteral("Сумма взноса к &вычету"), meVichSum);
    add(QStringLiteral("Сумма вычета у налогового &агента (код 319)"), meNA);

    auto* gbKind = new QGroupBox(QStringLiteral("Вид договора"), this);
    auto* gbNpo = WidgetKit::group(QStringLiteral("Негосударств. пенс. обеспечения"), gbKind);
    auto* gbDps = WidgetKit::group(QStringLiteral("Добровольного пенс. страхования"), gbKind);
    rbSelf3 = new QRadioButton(QStringLiteral("в свою пользу"), gbNpo);
    rbFam3 = new QRadioButton(QStringLiteral("в пользу родственника"), gbNpo);
    rbSelf4 = new QRadioButton(QStringLiteral("в свою пользу"), gbDps);
    rbFam4 = new QRadioButton(QStringLiteral("в пользу родственника"), gbDps);
    rbSelf3->setObjectName(QStringLiteral("rbSelf3"));
    rbFam3->setObjectName(QStringLiteral("rbFam3"));
    rbSelf4->setObjectName(QStringLiteral("rbSelf4"));
    rbFam4->setObjectName(QStringLiteral("rbFam4"));
    // Both boxes use the same two button texts, so each button is named through nameInGroup
    // together with its box's title.
    for (QGroupBox* group : {gbNpo, gbDps})
        for (QRadioButton* r : group->findChildren<QRadioButton*>())
            WidgetKit::nameInGroup(r, r->text(), group->title());
    // The four buttons sit in two different group boxes. Qt's automatic exclusivity works only
    // among siblings of one parent, so on its own it would allow one choice per box; the button
    // group keeps a single one of the four checked. Its ids 1 to 4 follow the order that
    // contractKind uses in load and store.
    auto* kinds = new QButtonGroup(this);
    int id = 1;
    for (QRadioButton* r : {rbSelf3, rbFam3, rbSelf4, rbFam4})
        kinds->addButton(r, id++);
    auto* npo = new QVBoxLayout(gbNpo);
    npo->addWidget(rbSelf3);
    npo->addWidget(rbFam3);
    auto* dps = new QVBoxLayout(gbDps);
    dps->addWidget(rbSelf4);
    dps->addWidget(rbFam4);
    auto* kindRow = new QHBoxLayout(gbKind);
    kindRow->addWidget(gbNpo);
    kindRow->addWidget(gbDps);
    rbSelf3->setChecked(true);

    const TYesNoRow buttons(
        this, TYesNoRow::Enter::Yes, [this] { accept(); }, QStringLiteral("Не&т"));
    bnYes = buttons.yes;
    bnNo = buttons.no;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(gbKind);
    layout->addLayout(buttons.layout);
    // The width is set to 560 while the height follows the layout's own size hint.
    resize(560, sizeHint().height());
    // A new contract shows what it would store.
    load(mTPens());
}

// Contract kind 2, 3 or 4 checks its own button; 1 and any other value, 0 for example, check
// rbSelf3.
void TfmInputSoursePens::load(const mTPens& c) {
    meSourseName->loadText(c.orgName);
    meINN->loadText(c.orgInn);
    meKPP->loadText(c.orgKpp);
    meNomDog->loadText(c.contractNumber);
    dtpDatDog->loadValue(c.contractDate);
    meVZSum->loadMoney(c.contributionPaid);
    meVichSum->loadMoney(c.contributionClaimed);
    meNA->loadMoney(c.agentDeduction);
    switch (c.contractKind) {
    case 2:
        rbFam3->setChecked(true);
        break;
    case 3:
        rbSelf4->setChecked(true);
        break;
    case 4:
        rbFam4->setChecked(true);
        break;
    default:
        rbSelf3->setChecked(true);
        break;
    }
}

void TfmInputSoursePens::store(mTPens& c) const {
    c.orgName = meSourseName->text();
    c.orgInn = meINN->text();
    c.orgKpp = meKPP->text();
    c.contractNumber = meNomDog->text();
    c.contractDate = dtpDatDog->value();
    c.contributionPaid = meVZSum->money();
    c.contributionClaimed = meVichSum->money();
    c.agentDeduction = meNA->money();
    // This is the inverse of load's switch: a record loaded with kind 0 shows rbSelf3 and is
    // stored back as 1.
    c.contractKind = rbFam3->isChecked()    ? 2
                     : rbSelf4->isChecked() ? 3
                     : rbFam4->isChecked()  ? 4
                                            : 1;
}

// The organisation check runs first, and only when it names no field does the contract check run
// on the number and amounts. Each check returns the position of the field it stopped at, and the
// result is true only when that position is SourceField::kNone.
bool TfmInputSoursePens::checkContract() {
    // The fixed OKATO always passes the source check.
    int position = CheckOrganisationSource(asker_, kTitle, meSourseName->text(), kFixedOkato,
                                           meKPP->text(), meINN->text());
    if (position == SourceField::kNone)
        position =
            TDialogCheckRun(asker_, kTitle)
                .askEach(CheckPensionContract(meNomDog->text(), meVZSum->money(), meNA->money()));
    // A returned position is mapped to its widget through one table that mixes source and pension
    // positions. When fieldAt gives no widget, the focus stays where it is.
    if (QWidget* field = WidgetKit::fieldAt(position, {{SourceField::kName, meSourseName},
                                                       {SourceField::kInn, meINN},
                                                       {SourceField::kKpp, meKPP},
                                                       {PensionField::kNumber, meNomDog},
                                                       {PensionField::kPaid, meVZSum}}))
        field->setFocus();
    return position == SourceField::kNone;
}

// Enter presses "Да" and so runs the same checks: a contract is never taken
// past them by the key.
void TfmInputSoursePens::accept() {
    if (checkContract())
        QDialog::accept();
}
