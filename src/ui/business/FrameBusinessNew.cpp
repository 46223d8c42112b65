/*
 * Edits the declaration's list of business activities, and under it the advance payments and farm
 * data that belong to the declaration itself. The record-list base drives the list through
 * rowText, loadRecord, storeRecord, runDialog and setDetailsEnabled. StoreToModel first stores the
 * selected record through storeSelected, then the declaration fields. The inherited loading_ flag
 * marks filling done by code: while it is set, an income change does not recompute the norm, and
 * the year arrows do not write back into the year field. With no activity in the list, the details
 * are disabled and cleared.
 */
#include "FrameBusinessNew.h"

#include "InputBusinessIncome.h"
#include "dialogs/Dialogs.h"
#include "model/BusinessNorm.h"
#include "model/DeclClasses.h"
#include "model/FormKind.h"
#include "storage/DateTime.h"
#include "ui/PageCheck.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Shared builder, so every money field gets the same mask, size and width.
TMaskedEdit* money(QWidget* parent, const char* name) {
    auto* e = new TMaskedEdit(edtCurrency, 12, 2, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(140);
    return e;
}

using WidgetKit::caption;

// Formats with the edit's own decimal separator, so the text loads back into a masked edit as if
// typed.
QString shortest(Money m) {
    return m.toString(TMaskedEdit::decimalSeparator());
}

void showMoney(TMaskedEdit* e, Money m) {
    e->loadText(shortest(m));
}

constexpr int kFirstYear = 1997;
// The upper year follows kTaxYear; the spin box range and the clamp in the constructor both use
// these bounds.
constexpr int kLastYear = kTaxYear;
constexpr int kDefaultYear = 2008;

} // namespace

TfrBusinessNew::TfrBusinessNew(TPageHost& host, QWidget* parent) : TfrRecordFormPage(host, parent) {
    // Points the base at businessActivities as the list this page edits.
    keepRecords(&mTDeclaration::businessActivities);
    buildLayout();
    TPageBuilding building(host);
    fillList();
    // Raised while the declaration fields are filled, so the spin box's valueChanged does not
    // write into the year field.
    loading_ = true;
    const mTDeclaration& d = declaration();
    showMoney(meActualPrepayment, d.actualAdvancePayments);
    showMoney(meNachPrepayment, d.accruedAdvancePayments);
    showMoney(meFHSum, d.farmExemptIncome);
    cbIsFH->setChecked(d.isFarm != 0);
    // A stored date of 0 counts as no year, and the field then shows kDefaultYear; a date in 2003
    // shows "2003".
    const int year = d.farmFoundedDate != 0 ? TDateTime::toDate(d.farmFoundedDate).year() : 0;
    meBeginninFH->loadText(year > 0 ? QString::number(year) : QString::number(kDefaultYear));
    // The arrows step from the year shown, not from the one they last had.
    updBeginningUsePrivilegeDate->setValue(
        std::clamp(meBeginninFH->text().toInt(), kFirstYear, kLastYear));
    // Cleared only after the arrows are set. A stored 1990 therefore stays in the field while the
    // arrows sit at 1997.
    loading_ = false;
    // With no records, this also unticks the farm box and loads zeros and blanks into the fields.
    setDetailsEnabled(d.businessActivities.Count() > 0);
}

// Kind "1" shows its activity code. Kinds "2" to "4" show fixed names, and any other kind also
// falls back to the code.
QString TfrBusinessNew::RowText(const mTBusinessNew& b) {
    if (b.activityKind == u"2")
        return QStringLiteral("Нотариальная деятельность");
    if (b.activityKind == u"3")
        return QStringLiteral("Адвокатская деятельность");
    if (b.activityKind == u"4")
        return QStringLiteral("Иная деятельность");
    return b.activityCode;
}

void TfrBusinessNew::buildLayout() {
    QHBoxLayout* top =
        makeList(QStringLiteral("Виды деятельности"), QStringLiteral("Список видов деятельности"));

    auto* gbRecord = new QGroupBox(QStringLiteral("Доходы и расходы"), this);
    MaskedEdit1 = money(gbRecord, "MaskedEdit1");
    chbIsConfirmedExpensies =
        new QCheckBox(QStringLiteral("&Имеются документально подтв. расходы"), gbRecord);
    chbIsConfirmedExpensies->setObjectName(QStringLiteral("chbIsConfirmedExpensies"));
    auto* lbIncome = caption(gbRecord, QStringLiteral("&Сумма дохода"), MaskedEdit1);

    // The documented-expense fields and the norm panel share one place in the grid;
    // showExpenseGroup keeps exactly one of them visible.
    auto* confirmed = new QWidget(gbRecord);
    gbConfirmed_ = confirmed;
    MaskedEdit2 = money(confirmed, "MaskedEdit2");
    MaskedEdit3 = money(confirmed, "MaskedEdit3");
    MaskedEdit4 = money(confirmed, "MaskedEdit4");
    MaskedEdit5 = money(confirmed, "MaskedEdit5");
    MaskedEdit6 = money(confirmed, "MaskedEdit6");
    MaskedEdit7 = money(confirmed, "MaskedEdit7");
    auto* gc = new QGridLayout(confirmed);
    gc->setContentsMargins(0, 0, 0, 0);
    WidgetKit::addCaptioned(gc, confirmed, QStringLiteral("Итого рас&ходов "), MaskedEdit2, 0, 0);
    gc->addWidget(new QLabel(QStringLiteral("в том числе"), confirmed), 0, 2);
    WidgetKit::addCaptioned(gc, confirmed, QStringLiteral("&Мат. расходы"), MaskedEdit3, 1, 0);
    WidgetKit::addCaptioned(gc, confirmed, QStringLiteral("&Амортизац. начисл."), MaskedEdit4, 2,
                            0);
    WidgetKit::addCaptioned(gc, confirmed, QStringLiteral("&Оплата труда"), MaskedEdit5, 3, 0);
    WidgetKit::addCaptioned(gc, confirmed, QStringLiteral("в т.ч. по &тр. договорам"), MaskedEdit6,
                            4, 0);
    WidgetKit::addCaptioned(gc, confirmed, QStringLiteral("&Прочие расходы"), MaskedEdit7, 5, 0);
    gc->setColumnStretch(3, 1);

    auto* norm = new QWidget(gbRecord);
    gbNorm_ = norm;
    // Panel5 only displays the norm or the stored figure; it is never read back when storing.
    Panel5 = WidgetKit::valuePanel(norm, "Panel5", QStringLiteral("Итого расходов"));
    Panel5->setFixedWidth(140);
    auto* gn = new QHBoxLayout(norm);
    gn->setContentsMargins(0, 0, 0, 0);
    gn->addWidget(new QLabel(QStringLiteral("Итого расходов"), norm));
    gn->addWidget(Panel5);
    gn->addStretch();

    auto* gr = new QGridLayout(gbRecord);
    gr->addWidget(lbIncome, 0, 0);
    gr->addWidget(MaskedEdit1, 0, 1, Qt::AlignLeft);
    gr->addWidget(chbIsConfirmedExpensies, 1, 0, 1, 2);
    gr->addWidget(confirmed, 2, 0, 1, 2);
    gr->addWidget(norm, 3, 0, 1, 2);
    gr->setColumnStretch(1, 1);

    auto* gbDecl = new QGroupBox(QStringLiteral("Авансовые платежи"), this);
    meNachPrepayment = new TMaskedEdit(edtDigital, 12, 0, gbDecl);
    meNachPrepayment->setObjectName(QStringLiteral("meNachPrepayment"));
    meActualPrepayment = new TMaskedEdit(edtDigital, 12, 0, gbDecl);
    meActualPrepayment->setObjectName(QStringLiteral("meActualPrepayment"));
    cbIsFH = new QCheckBox(QStringLiteral("&Крестьянское (фермерское) хозяйство"), gbDecl);
    cbIsFH->setObjectName(QStringLiteral("cbIsFH"));
    meBeginninFH = new TMaskedEdit(edtDigital, 4, 0, gbDecl);
    meBeginninFH->setObjectName(QStringLiteral("meBeginninFH"));
    meBeginninFH->setFixedWidth(60);
    // The spin box is narrowed to its arrows and kept out of the tab chain, so focus goes to the
    // year field beside it.
    updBeginningUsePrivilegeDate = new QSpinBox(gbDecl);
    updBeginningUsePrivilegeDate->setObjectName(QStringLiteral("updBeginningUsePrivilegeDate"));
    updBeginningUsePrivilegeDate->setRange(kFirstYear, kLastYear);
    updBeginningUsePrivilegeDate->setValue(kDefaultYear);
    updBeginningUsePrivilegeDate->setFixedWidth(22);
    updBeginningUsePrivilegeDate->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    updBeginningUsePrivilegeDate->setFocusPolicy(Qt::NoFocus);
    // Only the arrows of the year field beside it; named apart so a reader does
    // not hear two year fields.
    updBeginningUsePrivilegeDate->setAccessibleName(QStringLiteral("Изменить год образования"));
    meFHSum = money(gbDecl, "meFHSum");
    for (TMaskedEdit* e : {meNachPrepayment, meActualPrepayment})
        e->setFixedWidth(140);
    auto* lbYear = caption(gbDecl, QStringLiteral("&Год образования"), meBeginninFH);
    auto* lbExempt = caption(gbDecl, QStringLiteral("&Необлагаемый доход"), meFHSum);
    auto* gd = new QGridLayout(gbDecl);
    WidgetKit::addCaptioned(gd, gbDecl, QStringLiteral("Начисл&енные платежи"), meNachPrepayment, 0,
                            0);
    WidgetKit::addCaptioned(gd, gbDecl, QStringLiteral("&Фактические платежи"), meActualPrepayment,
                            1, 0);
    gd->addWidget(cbIsFH, 2, 0, 1, 3);
    gd->addWidget(lbYear, 3, 0);
    auto* yearRow = new QHBoxLayout;
    yearRow->setSpacing(0);
    yearRow->addWidget(meBeginninFH);
    yearRow->addWidget(updBeginningUsePrivilegeDate);
    yearRow->addStretch();
    gd->addLayout(yearRow, 3, 1);
    gd->addWidget(lbExempt, 4, 0);
    gd->addWidget(meFHSum, 4, 1);
    gd->setColumnStretch(2, 1);

    WidgetKit::column(this, {top, gbRecord, gbDecl});

    // Tab order runs down the screen, from the list buttons through the record fields to the
    // declaration fields.
    QWidget* order[] = {lvSourseIncomeInfo,
                        bnAdd,
                        bnDelete,
                        bnEdit,
                        MaskedEdit1,
                        chbIsConfirmedExpensies,
                        MaskedEdit2,
                        MaskedEdit3,
                        MaskedEdit4,
                        MaskedEdit5,
                        MaskedEdit6,
                        MaskedEdit7,
                        meNachPrepayment,
                        meActualPrepayment,
                        cbIsFH,
                        meBeginninFH,
                        meFHSum};
    // Links each widget to the next one, so 17 widgets give 16 pairs.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Record and declaration groups are switched together by setDetailsEnabled; the farm fields
    // are switched apart by applyFarmEnabling.
    recordFields_ = {gbRecord};
    farmFields_ = {lbYear, meBeginninFH, updBeginningUsePrivilegeDate, lbExempt, meFHSum};
    declarationFields_ = {gbDecl};

    // Every income edit recomputes the shown norm; recomputeNorm itself returns early while
    // loading_ is set.
    connect(MaskedEdit1, &TMaskedEdit::changed, this, &TfrBusinessNew::recomputeNorm);
    // clicked fires only on a user click, not on the setChecked calls in loadRecord, so loading a
    // record never counts as a change.
    connect(chbIsConfirmedExpensies, &QCheckBox::clicked, this, [this] {
        contentChanged();
        showExpenseGroup();
        recomputeNorm();
    });
    connect(cbIsFH, &QCheckBox::clicked, this, [this] {
        contentChanged();
        applyFarmEnabling();
    });
    // Arrows write the year into the field unless the change comes from the field or from loading.
    connect(updBeginningUsePrivilegeDate, &QSpinBox::valueChanged, this, [this](int year) {
        if (!loading_)
            meBeginninFH->setText(QString::number(year));
    });
    // Only a whole year inside the spin range moves the arrows: typing "19" leaves them, "2005"
    // sets them to 2005. loading_ is raised around the move so the arrows do not write the field
    // back.
    connect(meBeginninFH, &TMaskedEdit::changed, this, [this] {
        bool ok = false;
        const int year = meBeginninFH->text().toInt(&ok);
        if (ok && year >= kFirstYear && year <= kLastYear) {
            const bool was = loading_;
            loading_ = true;
            updBeginningUsePrivilegeDate->setValue(year);
            loading_ = was;
        }
    });
    // The expense box starts unticked, so the norm panel shows first.
    showExpenseGroup();
}

void TfrBusinessNew::setDetailsEnabled(bool enabled) {
    for (QWidget* w : std::as_const(recordFields_))
        w->setEnabled(enabled);
    for (QWidget* w : std::as_const(declarationFields_))
        w->setEnabled(enabled);
    if (!enabled) {
        // setChecked emits no clicked, so the farm fields are switched by the applyFarmEnabling
        // call at the end, not by the box's handler.
        cbIsFH->setChecked(false);
        const bool was = loading_;
        loading_ = true;
        // Declaration amounts get "0" while record amounts are blanked. loading_ keeps the income
        // change from recomputing the norm.
        for (TMaskedEdit* e : {meFHSum, meNachPrepayment, meActualPrepayment})
            e->loadText(QStringLiteral("0"));
        for (TMaskedEdit* e : {MaskedEdit1, MaskedEdit2, MaskedEdit3, MaskedEdit4, MaskedEdit5,
                               MaskedEdit6, MaskedEdit7})
            e->loadText(QString());
        Panel5->clear();
        loading_ = was;
    }
    // Runs in both cases, so the farm fields follow the group's state as well as the box.
    applyFarmEnabling();
}

void TfrBusinessNew::applyFarmEnabling() {
    // isEnabled is false when the box's group is disabled, so the farm fields are off whenever the
    // details are.
    const bool on = cbIsFH->isEnabled() && cbIsFH->isChecked();
    for (QWidget* w : std::as_const(farmFields_))
        w->setEnabled(on);
}

void TfrBusinessNew::showExpenseGroup() {
    const bool confirmed = chbIsConfirmedExpensies->isChecked();
    gbConfirmed_->setVisible(confirmed);
    gbNorm_->setVisible(!confirmed);
}

void TfrBusinessNew::recomputeNorm() {
    if (loading_)
        return;
    // From here on, storing replaces the record's norm with the one computed from its income.
    normFollowsIncome_ = true;
    Panel5->setText(shortest(BusinessExpenseNorm(MaskedEdit1->money())));
}

QString TfrBusinessNew::rowText(int index) const {
    return RowText(declaration().businessActivities.Get(index));
}

void TfrBusinessNew::loadRecord(int index) {
    const mTBusinessNew& b = declaration().businessActivities.Get(index);
    const bool was = loading_;
    loading_ = true;
    chbIsConfirmedExpensies->setChecked(b.hasConfirmedExpenses != 0);
    // Called directly, because setChecked does not run the click handler that would switch the
    // groups.
    showExpenseGroup();
    showMoney(MaskedEdit1, b.income);
    showMoney(MaskedEdit2, b.expensesTotal);
    showMoney(MaskedEdit3, b.materialExpenses);
    showMoney(MaskedEdit4, b.depreciation);
    showMoney(MaskedEdit5, b.labourExpenses);
    showMoney(MaskedEdit6, b.labourContractExpenses);
    showMoney(MaskedEdit7, b.otherExpenses);
    // The stored norm is shown as it is, and normFollowsIncome_ is reset, so storing an unedited
    // record keeps that figure.
    Panel5->setText(shortest(b.unconfirmedExpenses));
    normFollowsIncome_ = false;
    loading_ = was;
}

// With the box ticked, only the documented figures are written. Unticked, those figures stay as
// they were, and the norm is rewritten only after an income edit or a box click. A loaded record
// with a stored norm of 20000 keeps 20000.
void TfrBusinessNew::storeRecord(int index) {
    mTBusinessNew& b = declaration().businessActivities.Get(index);
    b.income = MaskedEdit1->money();
    if (chbIsConfirmedExpensies->isChecked()) {
        b.hasConfirmedExpenses = 1;
        b.expensesTotal = MaskedEdit2->money();
        b.materialExpenses = MaskedEdit3->money();
        b.depreciation = MaskedEdit4->money();
        b.labourExpenses = MaskedEdit5->money();
        b.labourContractExpenses = MaskedEdit6->money();
        b.otherExpenses = MaskedEdit7->money();
    } else {
        b.hasConfirmedExpenses = 0;
        if (normFollowsIncome_)
            b.unconfirmedExpenses = BusinessExpenseNorm(b.income);
    }
}

// The selected record is stored first, then the declaration-wide fields.
void TfrBusinessNew::StoreToModel() {
    storeSelected();
    mTDeclaration& d = declaration();
    d.actualAdvancePayments = meActualPrepayment->money();
    d.accruedAdvancePayments = meNachPrepayment->money();
    d.farmExemptIncome = meFHSum->money();
    d.isFarm = cbIsFH->isChecked() ? 1 : 0;
    bool ok = false;
    const int year = meBeginninFH->text().toInt(&ok);
    // An empty, unreadable or non-positive year is stored as 1 January 2000.
    d.farmFoundedDate = TDateTime::fromYmd(ok && year > 0 ? year : 2000, 1, 1);
}

// A negative index adds a record; otherwise the record at index is edited. Returns false on
// cancel, so nothing is stored then.
bool TfrBusinessNew::runDialog(int index) {
    auto& records = declaration().businessActivities;
    TfmInputBusinessIncome dialog(this, host());
    if (index >= 0) {
        const mTBusinessNew& b = records.Get(index);
        dialog.setKind(b.activityKind);
        // A stored code of ".." is shown as an empty field.
        dialog.me1->setText(b.activityCode == u".." ? QString() : b.activityCode);
    }
    if (Dialogs().exec(dialog) != QDialog::Accepted)
        return false;
    const QString kind = dialog.kind();
    const QString code = dialog.me1->text();
    // A business keeps its code: without one it could not be declared.
    if (kind == u"1" && code.trimmed().isEmpty())
        return false;
    // A new record always counts as a change; an edited one counts only when its kind or code
    // differs.
    if (index < 0 || kind != records.Get(index).activityKind ||
        code != records.Get(index).activityCode)
        contentChanged();
    // Add is called only for a new record, and the index it returns selects that record; a new
    // record starts without documented expenses.
    mTBusinessNew& b = records.Get(index >= 0 ? index : records.Add());
    if (index < 0)
        b.hasConfirmedExpenses = 0;
    b.activityKind = kind;
    b.activityCode = code;
    return true;
}

int TfrBusinessNew::CheckPage() {
    // The position askEach returns becomes the page's result, as the sub-page frame expects from
    // any CheckPage.
    return TPageCheckRun(host().checkAsker(), FieldArea::Business)
        .askEach(CheckBusinessActivities(declaration(), CheckFor::Page,
                                         TMaskedEdit::decimalSeparator()));
}
