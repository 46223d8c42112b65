/*
 * Shows and edits the social deduction record: the grant box, six money amounts, the sums paid for
 * children's education and the pension contracts. The amount fields and all list buttons are
 * enabled only while the grant is ticked. The lists go through dialogs and write
 * declaration().socialDeduction as each row is added, edited or deleted, while the amounts reach
 * the record only in StoreToModel. Unticking the grant clears the amounts and both lists, after a
 * question when anything is entered. CheckPage runs the social check over the record, and
 * FocusField moves focus for finding positions 1 and 3.
 */
#include "FramePensDeduct.h"

#include "FormChildEduSum.h"
#include "FormInputSoursePens.h"
#include "dialogs/Dialogs.h"
#include "model/DeclClasses.h"
#include "ui/PageCheck.h"
#include "ui/widgets/WidgetKit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A one-column tree without root decoration, used as a flat list whose row i stands for element i
// of the record's list.
QTreeWidget* list(QWidget* parent, const char* name, const QString& column, const QString& hint) {
    auto* l = new QTreeWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setColumnCount(1);
    l->setHeaderLabels({column});
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setToolTip(hint);
    l->setAccessibleName(hint);
    return l;
}

// Listed sums use the masked edits' decimal separator, so they read as the amount fields do.
QString sumText(Money m) {
    return m.toString(TMaskedEdit::decimalSeparator());
}

} // namespace

TfrFramePensDeduct::TfrFramePensDeduct(TPageHost& host, QWidget* parent)
    : TfrRecordListPage(host, parent) {
    buildLayout();
    // The guard is declared after buildLayout, so only loadFromModel runs during its lifetime; it
    // ends when the constructor returns.
    TPageBuilding building(host);
    loadFromModel();
}

// The order matches the captions in buildLayout and the record fields in loadFromModel and
// StoreToModel: index 0 is charity, index 5 the extra pension contributions.
std::array<TMaskedEdit*, 6> TfrFramePensDeduct::amounts() const {
    return {meCharitySum,          meSelfEducationSum, meMedicalSum,
            meExpensiveMedicalSum, meStrahovka,        meStrahovka2};
}

void TfrFramePensDeduct::buildLayout() {
    auto* gb = new QGroupBox(QStringLiteral("Предоставить социальные налоговые вычеты"), this);
    chbGrantingSocDeduct =
        new QCheckBox(QStringLiteral("Предоставить социальные налоговые вычеты"), gb);
    chbGrantingSocDeduct->setObjectName(QStringLiteral("chbGrantingSocDeduct"));

    auto* gbSums = WidgetKit::group(QStringLiteral("Суммы, затраченные на"), gb);
    meCharitySum = WidgetKit::money(gbSums, "meCharitySum");
    meSelfEducationSum = WidgetKit::money(gbSums, "meSelfEducationSum");
    meMedicalSum = WidgetKit::money(gbSums, "meMedicalSum");
    meExpensiveMedicalSum = WidgetKit::money(gbSums, "meExpensiveMedicalSum");
    meStrahovka = WidgetKit::money(gbSums, "meStrahovka");
    meStrahovka2 = WidgetKit::money(gbSums, "meStrahovka2");
    const QString captions[6] = {QStringLiteral("&благотворительность"),
                                 QStringLiteral("&свое обучение"),
                                 QStringLiteral("&лечение"),
                                 QStringLiteral("до&рогостоящее лечение"),
                                 QStringLiteral("добровольное с&трахование"),
                                 QStringLiteral("дополнительные страховые\n&пенсионные взносы")};
    auto* sums = new QGridLayout(gbSums);
    const auto fields = amounts();
    for (int i = 0; i < 6; ++i) {
        // Labels are kept in amountLabels_ so that applyEnabling can grey each caption together
        // with its field.
        amountLabels_[std::size_t(i)] =
            WidgetKit::spokenCaption(gbSums, captions[i], fields[std::size_t(i)]);
        sums->addWidget(amountLabels_[std::size_t(i)], i, 0);
        sums->addWidget(fields[std::size_t(i)], i, 1);
    }

    auto* gbChildren = WidgetKit::group(QStringLiteral("Суммы, уплаченные за обучение детей"), gb);
    lvSumList = list(gbChildren, "lvSumList", QStringLiteral("Суммы"),
                     QStringLiteral("Список сумм, уплаченных за всех детей"));
    fbAddSum = WidgetKit::listButton(gbChildren, "fbAddSum", QStringLiteral("&Добавить сумму"),
                                     QStringLiteral("Добавить очередную сумму, уплаченную за "
                                                    "обучение детей"));
    fbDeleteSum =
        WidgetKit::listButton(gbChildren, "fbDeleteSum", QStringLiteral("&Удалить сумму"),
                              QStringLiteral("Удалить сумму, уплаченную за обучение детей"));
    fbEditSum =
        WidgetKit::listButton(gbChildren, "fbEditSum", QStringLiteral("&Изменить сумму"),
                              QStringLiteral("Редактировать сумму, уплаченную за обучение детей"));
    // Two rows, so that the page fits the smallest window beside the sums.
    auto* childButtons = new QGridLayout;
    childButtons->addWidget(fbAddSum, 0, 0);
    childButtons->addWidget(fbDeleteSum, 0, 1);
    childButtons->addWidget(fbEditSum, 1, 0);
    // The empty third column takes the spare width, keeping the buttons together at the left.
    childButtons->setColumnStretch(2, 1);
    auto* children = new QVBoxLayout(gbChildren);
    children->addWidget(lvSumList);
    children->addLayout(childButtons);

    const QString pensCaption =
        QStringLiteral("Договоры добровольного пенс. страхования и негосударственного пенс. "
                       "обеспечения");
    lvPensInfo = list(gb, "lvPensInfo", pensCaption, pensCaption);
    fbAddPens = WidgetKit::listButton(gb, "fbAddPens", QStringLiteral("Доб&авить договор"),
                                      QStringLiteral("Добавить источник выплат"));
    fbDeletePens = WidgetKit::listButton(gb, "fbDeletePens", QStringLiteral("Удалить до&говор"),
                                         QStringLiteral("Удалить источник выплат"));
    fbEditPens = WidgetKit::listButton(gb, "fbEditPens", QStringLiteral("Изм&енить договор"),
                                       QStringLiteral("Редактировать источник выплат"));
    auto* pensButtons = new QHBoxLayout;
    for (QToolButton* b : {fbAddPens, fbDeletePens, fbEditPens})
        pensButtons->addWidget(b);
    pensButtons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(gbSums);
    top->addWidget(gbChildren, 1);
    auto* inner = new QVBoxLayout(gb);
    inner->addWidget(chbGrantingSocDeduct);
    inner->addLayout(top);
    inner->addWidget(lvPensInfo, 1);
    inner->addLayout(pensButtons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gb, 1);

    // Unlike toggled, clicked is not emitted by setChecked, so loading and the re-tick in
    // grantClicked never reach the handler.
    connect(chbGrantingSocDeduct, &QCheckBox::clicked, this, &TfrFramePensDeduct::grantClicked);
    keepList(lvSumList, fbAddSum, fbDeleteSum, fbEditSum,
             {[this] { addSum(); }, [this] { editSum(); }, [this] { deleteSum(); }});
    keepList(lvPensInfo, fbAddPens, fbDeletePens, fbEditPens,
             {[this] { addPens(); }, [this] { editPens(); }, [this] { deletePens(); }});
}

void TfrFramePensDeduct::loadFromModel() {
    const mTSocialDeduct& s = declaration().socialDeduction;
    chbGrantingSocDeduct->setChecked(s.granted);
    // A record that is not granted leaves the fields and lists as buildLayout made them, so
    // nothing of an ungranted deduction shows.
    if (s.granted) {
        const Money values[6] = {s.charity,
                                 s.ownEducation,
                                 s.treatment,
                                 s.expensiveTreatment,
                                 s.voluntaryInsurance,
                                 s.extraPensionContributions};
        const auto fields = amounts();
        for (std::size_t i = 0; i < 6; ++i)
            fields[i]->loadMoney(values[i]);
        QList<QTreeWidgetItem*> sums;
        // Rows are collected and added in one call, in the record's order, so row indices match
        // the record's list.
        for (Money m : s.childEducation)
            sums << new QTreeWidgetItem(QStringList{sumText(m)});
        lvSumList->addTopLevelItems(sums);
        showRow(lvSumList, 0);
        QList<QTreeWidgetItem*> contracts;
        contracts.reserve(int(s.pensionContracts.size()));
        for (const auto& c : s.pensionContracts)
            contracts << new QTreeWidgetItem(QStringList{c->orgName});
        lvPensInfo->addTopLevelItems(contracts);
    }
    // Enabling follows the loaded grant box, since setChecked above does not run grantClicked.
    applyEnabling();
}

void TfrFramePensDeduct::applyEnabling() {
    const bool on = chbGrantingSocDeduct->isChecked();
    for (TMaskedEdit* e : amounts())
        e->setEnabled(on);
    for (QLabel* l : amountLabels_)
        l->setEnabled(on);
    for (QToolButton* b : {fbAddSum, fbDeleteSum, fbEditSum, fbAddPens, fbDeletePens, fbEditPens})
        b->setEnabled(on);
}

// The amounts are read from the edits, because StoreToModel has not written them yet, while the
// lists are read from the record they already live in. Example: all six amounts zero and one child
// sum give true, so unticking asks first.
bool TfrFramePensDeduct::anythingEntered() const {
    for (TMaskedEdit* e : amounts())
        if (!e->money().isZero())
            return true;
    const mTSocialDeduct& s = declaration().socialDeduction;
    return !s.childEducation.empty() || !s.pensionContracts.empty();
}

// The file keeps nothing of a deduction that is not granted, so unticking
// removes what was entered; the user is asked first when there is something.
void TfrFramePensDeduct::grantClicked(bool ticked) {
    // Answering No re-ticks the box and keeps everything; with nothing entered, the box unticks
    // without a question.
    if (!ticked && anythingEntered() &&
        ShowMessage(this, kUngrantQuestion, QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        chbGrantingSocDeduct->setChecked(true);
        return;
    }
    contentChanged();
    // Both lists are emptied in the record at once; the six amounts are cleared only in the edits
    // and reach the record at the next StoreToModel.
    if (!ticked) {
        for (TMaskedEdit* e : amounts())
            e->clear();
        mTSocialDeduct& s = declaration().socialDeduction;
        s.pensionContracts.clear();
        s.childEducation.clear();
        lvPensInfo->clear();
        lvSumList->clear();
    }
    applyEnabling();
}

std::optional<Money> TfrFramePensDeduct::askSum(std::optional<Money> shown) {
    TfmChildEduSum dialog(this);
    if (shown)
        dialog.setAmount(*shown);
    // A zero amount counts as a cancel, so no zero sum is ever added, and editing a sum to zero
    // keeps the old one.
    if (Dialogs().exec(dialog) != QDialog::Accepted || dialog.amount().isZero())
        return std::nullopt;
    return dialog.amount();
}

void TfrFramePensDeduct::addSum() {
    const std::optional<Money> sum = askSum(std::nullopt);
    if (!sum)
        return;
    // The row selected is the index the record returned for the new sum.
    const int index = declaration().socialDeduction.AddChildEducation(*sum);
    lvSumList->addTopLevelItem(new QTreeWidgetItem(QStringList{sumText(*sum)}));
    showRow(lvSumList, index);
    contentChanged();
}

void TfrFramePensDeduct::editSum() {
    const int index = selectedRow(lvSumList);
    // Returns when no row is selected or the deduction is not granted, however the action was
    // reached.
    if (index < 0 || !chbGrantingSocDeduct->isChecked())
        return;
    mTSocialDeduct& s = declaration().socialDeduction;
    const std::optional<Money> sum = askSum(s.GetChildEducation(index));
    if (!sum)
        return;
    s.SetChildEducation(index, *sum);
    lvSumList->topLevelItem(index)->setText(0, sumText(*sum));
    contentChanged();
}

void TfrFramePensDeduct::deleteSum() {
    const int index = deleteSelectedRow(
        lvSumList, [this](int i) { declaration().socialDeduction.DeleteChildEducation(i); });
    // A negative index means nothing was deleted. Otherwise the previous row is selected, or the
    // new first row when row 0 went. Example: deleting row 2 of 4 selects row 1.
    if (index >= 0)
        showRow(lvSumList, index > 0 ? index - 1 : 0);
}

bool TfrFramePensDeduct::runPensDialog(int index) {
    mTSocialDeduct& s = declaration().socialDeduction;
    TfmInputSoursePens dialog(this, host().checkAsker());
    if (index >= 0)
        dialog.load(s.GetPensionContract(index));
    // An accepted dialog with a blank or all-space source name counts as a cancel.
    if (Dialogs().exec(dialog) != QDialog::Accepted ||
        dialog.meSourseName->text().trimmed().isEmpty())
        return false;
    // A new contract is added to the record only here, after acceptance, so a cancelled add leaves
    // no empty contract behind.
    dialog.store(s.GetPensionContract(index >= 0 ? index : s.AddPensionContract()));
    return true;
}

void TfrFramePensDeduct::addPens() {
    if (!runPensDialog(-1))
        return;
    // The new contract is the last one, since runPensDialog adds it at the end.
    const int index = declaration().socialDeduction.PensionContractCount() - 1;
    lvPensInfo->addTopLevelItem(new QTreeWidgetItem(
        QStringList{declaration().socialDeduction.GetPensionContract(index).orgName}));
    showRow(lvPensInfo, index);
    contentChanged();
}

void TfrFramePensDeduct::editPens() {
    const int index = selectedRow(lvPensInfo);
    if (index < 0 || !chbGrantingSocDeduct->isChecked() || !runPensDialog(index))
        return;
    lvPensInfo->topLevelItem(index)->setText(
        0, declaration().socialDeduction.GetPensionContract(index).orgName);
    contentChanged();
}

void TfrFramePensDeduct::deletePens() {
    const int index = deleteSelectedRow(
        lvPensInfo, [this](int i) { declaration().socialDeduction.RemovePensionContract(i); });
    if (index >= 0)
        showRow(lvPensInfo, index < lvPensInfo->topLevelItemCount() ? index : index - 1);
}

// Only the grant and the six amounts are written here; both lists are already in the record.
void TfrFramePensDeduct::StoreToModel() {
    mTSocialDeduct& s = declaration().socialDeduction;
    s.granted = chbGrantingSocDeduct->isChecked() ? 1 : 0;
    s.charity = meCharitySum->money();
    s.ownEducation = meSelfEducationSum->money();
    s.treatment = meMedicalSum->money();
    s.expensiveTreatment = meExpensiveMedicalSum->money();
    s.voluntaryInsurance = meStrahovka->money();
    s.extraPensionContributions = meStrahovka2->money();
}

int TfrFramePensDeduct::CheckPage() {
    return TPageCheckRun(host().checkAsker(), FieldArea::Social)
        .askEach(CheckSocialDeduction(declaration()));
}

// Only positions 1 and 3 move focus; any other position leaves focus where it is.
void TfrFramePensDeduct::FocusField(int position) {
    if (position == 1)
        meCharitySum->setFocus();
    else if (position == 3)
        lvSumList->setFocus();
}
