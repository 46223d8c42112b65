/*
 * Shows and edits the standard deduction record: the grant box, two radio groups for the personal
 * code and the child mode, three children rows and a monthly income and expense table. Each
 * children row's check box chooses between one constant count and twelve monthly counts; the
 * constant count is kept in step with a spin box and copied to the row's month edits.
 * loadFromModel fills the widgets with loading_ set, so the change handlers stay quiet.
 * StoreToModel writes the widgets back only while the grant box is ticked. The two ? radios open
 * month dialogs that write the record directly when accepted.
 */
#include "FrameStandartDeduct.h"

#include "FormDif.h"
#include "dialogs/Dialogs.h"
#include "model/DeclClasses.h"
#include "ui/widgets/WidgetKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using WidgetKit::radio;

namespace {

// These keys build the object names of the month edits and the monthly check boxes, such as
// "meJan3" and "cbJan".
const char* const kMonthKeys[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char16_t* const kShortMonths[12] = {u"Янв.", u"Фев.", u"Март", u"Апр.", u"Май",  u"Июнь",
                                          u"Июль", u"Авг.", u"Сен.", u"Окт.", u"Ноя.", u"Дек."};

// Per-row texts and limits: spinMax bounds the spin box and digits the count edit's length. The
// first row has 2 and 1, the other two rows 99 and 2.
struct RowText {
    const char* suffix;
    const char16_t* caption;
    const char16_t* hint;
    int spinMax;
    int digits;
    // What the row's month fields are heard as after the month's name.
    const char16_t* spokenAs;
};
// Children, from the third on, disabled; the suffixes are those of the field names.
const RowText kRows[3] = {
    {"", u"Число детей не изменялось и составило", u"Количество детей в этом месяце", 2, 1,
     u"число детей"},
    {"3", u"Число детей, начиная с 3-го не изменялось и составило",
     u"Количество детей в этом месяце", 99, 2, u"число детей, начиная с 3-го"},
    {"2", u"Число детей инвалидов не изменялось и составило",
     u"Количество детей инвалидов I и II групп в этом месяце", 99, 2, u"число детей инвалидов"},
};

// The three children rows of the record, in the order of the screen.
struct RowModel {
    // References into the record, valid as long as the record passed to rowModels lives.
    quint8& flag;
    qint32& count;
    std::array<qint32, 12>& months;
};
// The order must match kRows and rows, since the load and store loops pair them by index.
std::array<RowModel, 3> rowModels(mTStandartDeduct& s) {
    return {RowModel{s.childrenConst, s.childrenCount, s.childrenByMonth},
            RowModel{s.thirdConst, s.thirdCount, s.thirdByMonth},
            RowModel{s.disabledConst, s.disabledCount, s.disabledByMonth}};
}

} // namespace

TfrFrameStandartDeduct::TfrFrameStandartDeduct(TPageHost& host, QWidget* parent)
    : TUncheckedFrame(host, parent) {
    buildLayout();
    // The guard is declared after buildLayout, so only loadFromModel runs during its lifetime.
    TPageBuilding building(host);
    loadFromModel();
}

void TfrFrameStandartDeduct::buildLayout() {
    auto* gb =
        new QGroupBox(QStringLiteral("Стандартные налоговые вычеты (коды 103-105,114-125)"), this);
    chbGrantingStanDeduct = new QCheckBox(QStringLiteral("Предоставить стандартные вычеты"), gb);
    chbGrantingStanDeduct->setObjectName(QStringLiteral("chbGrantingStanDeduct"));

    rb103 = radio(gb, "rb103", QStringLiteral("Код 103 - 400 в месяц"));
    rb104 = radio(gb, "rb104", QStringLiteral("Код 104 - 500 в месяц"));
    rb105 = radio(gb, "rb105", QStringLiteral("Код 105 - 3000 в месяц"));
    rbQ = radio(gb, "rbQ", QStringLiteral("?"));
    rbQ->setAccessibleName(QStringLiteral("Комбинация кодов по месяцам"));
    rbTowParents = radio(gb, "rbTowParents", QStringLiteral("Вычет на ребенка (детей)"));
    rbOneParent =
        radio(gb, "rbOneParent", QStringLiteral("Вычет на ребенка (детей) единственному родителю"));
    rbOneParent->setToolTip(QStringLiteral("или при отказе второго родителя от вычета"));
    rbQ2 = radio(gb, "rbQ2", QStringLiteral("?"));
    rbQ2->setAccessibleName(QStringLiteral("Статус единственного родителя по месяцам"));
    // Radio buttons sharing a parent are exclusive together by default; the two groups make the
    // code radios and the child-mode radios exclusive only among themselves.
    auto* personal = new QButtonGroup(this);
    for (QRadioButton* r : {rb103, rb104, rb105, rbQ})
        personal->addButton(r);
    auto* child = new QButtonGroup(this);
    for (QRadioButton* r : {rbTowParents, rbOneParent, rbQ2})
        child->addButton(r);

    auto* codes = new QHBoxLayout;
    for (QRadioButton* r : {rb103, rb104, rb105, rbQ})
        codes->addWidget(r);
    codes->addStretch();
    auto* modes = new QHBoxLayout;
    for (QRadioButton* r : {rbTowParents, rbOneParent, rbQ2})
        modes->addWidget(r);
    modes->addStretch();

    // Grid row 1 holds the twelve month labels shared by all three children rows.
    auto* grid = new QGridLayout;
    // Twelve month names side by side: kept tight so that they fit the smallest window.
    grid->setHorizontalSpacing(3);
    for (int m = 0; m < 12; ++m) {
        monthLabels_[std::size_t(m)] = new QLabel(MonthNames().at(m), gb);
        grid->addWidget(monthLabels_[std::size_t(m)], 1, m, Qt::AlignHCenter);
    }
    for (int i = 0; i < 3; ++i)
        buildChildRow(rows[std::size_t(i)], i, gb, grid);

    auto* inner = new QVBoxLayout(gb);
    const QMargins margins = inner->contentsMargins();
    // Only the side margins are narrowed to 5; the style's top and bottom margins are kept.
    inner->setContentsMargins(5, margins.top(), 5, margins.bottom());
    inner->addWidget(chbGrantingStanDeduct);
    inner->addLayout(codes);
    inner->addLayout(modes);
    inner->addLayout(grid);

    WidgetKit::column(this, {gb, buildMonthly()});

    // Every click marks the declaration modified.
    noticeClicks(
        {chbGrantingStanDeduct, rb103, rb104, rb105, rbQ, rbTowParents, rbOneParent, rbQ2});
    // toggled also fires on setChecked, so enabling follows the box however it changes.
    connect(chbGrantingStanDeduct, &QCheckBox::toggled, this, [this] { applyEnabling(); });
    // clicked fires even on a radio that is already checked, so clicking ? again reopens its
    // dialog.
    connect(rbQ, &QRadioButton::clicked, this, &TfrFrameStandartDeduct::askCombination);
    connect(rbQ2, &QRadioButton::clicked, this, &TfrFrameStandartDeduct::askSingleParent);
}

void TfrFrameStandartDeduct::buildChildRow(ChildRow& row, int index, QWidget* parent,
                                           QGridLayout* grid) {
    const RowText& t = kRows[index];
    // The first row's head sits above the month labels (grid row 1); every row
    // takes a head line and a line of months.
    const int line = index == 0 ? 0 : 1 + 2 * index;
    row.constBox = new QCheckBox(QString::fromUtf16(t.caption), parent);
    row.constBox->setObjectName(QStringLiteral("chbConstChildrens") + QLatin1String(t.suffix));
    row.count = WidgetKit::edit(parent, "", edtDigital, t.digits);
    row.count->setObjectName(QStringLiteral("meChildrens") + QLatin1String(t.suffix));
    row.count->setFixedWidth(40);
    // The check box says the caption; the count and its arrows are named apart.
    row.count->setAccessibleName(QString::fromUtf16(t.caption) + QStringLiteral(": количество"));
    // The frame filters the count's key presses so that Up and Down step the spin box; see
    // eventFilter.
    row.count->installEventFilter(this);
    row.spin = new QSpinBox(parent);
    row.spin->setObjectName(QStringLiteral("udChildrens") + QLatin1String(t.suffix));
    row.spin->setRange(0, t.spinMax);
    row.spin->setFixedWidth(18);
    // The spin takes no focus, so Tab skips it; the keyboard reaches it through Up and Down in the
    // count edit.
    row.spin->setFocusPolicy(Qt::NoFocus);
    row.spin->setAccessibleName(QString::fromUtf16(t.caption) +
                                QStringLiteral(": изменить количество"));
    auto* head = new QHBoxLayout;
    head->addWidget(row.constBox);
    head->addWidget(row.count);
    head->addWidget(row.spin);
    if (index == 0)
        head->addWidget(new QLabel(QStringLiteral("ребенка (детей)"), parent));
    head->addStretch();
    // The head spans all twelve month columns.
    grid->addLayout(head, line, 0, 1, 12);
    for (int m = 0; m < 12; ++m) {
        TMaskedEdit* e = WidgetKit::edit(parent, "", edtDigital, 2);
        // Example: the second row's January edit is named "meJan3".
        e->setObjectName(QStringLiteral("me") + QLatin1String(kMonthKeys[m]) +
                         QLatin1String(t.suffix));
        e->setToolTip(QString::fromUtf16(t.hint));
        WidgetKit::nameInGroup(e, MonthNames().at(m), QString::fromUtf16(t.spokenAs));
        e->setAccessibleDescription(QString::fromUtf16(t.hint));
        e->setFixedWidth(40);
        row.months[std::size_t(m)] = e;
        // Centred as its month label is above it.
        grid->addWidget(e, index == 0 ? 2 : line + 1, m, Qt::AlignHCenter);
    }
    noticeClicks({row.constBox});
    // row is an element of the member array rows, so the captured reference stays valid for the
    // frame's lifetime.
    connect(row.constBox, &QCheckBox::toggled, this, [this, &row] { constToggled(row); });
    connect(row.count, &TMaskedEdit::changed, this, [this, &row] { countEdited(row); });
    connect(row.spin, &QSpinBox::valueChanged, this, [this, &row](int v) {
        // Nothing is written while loading or for a monthly row. The inequality stops the echo
        // when countEdited has just set the spin from the count.
        if (!loading_ && row.constBox->isChecked() && WidgetKit::intOf(row.count) != v)
            row.count->setText(QString::number(v));
    });
}

QWidget* TfrFrameStandartDeduct::buildMonthly() {
    gbMonthly = new QGroupBox(
        QStringLiteral("Доходы/расходы помесячно для предпринимателей и лиц с частной практикой"),
        this);
    auto* grid = new QGridLayout(gbMonthly);
    for (int half = 0; half < 2; ++half) {
        grid->addWidget(new QLabel(QStringLiteral("Доходы"), gbMonthly), 0, 3 * half + 1);
        grid->addWidget(new QLabel(QStringLiteral("Расходы"), gbMonthly), 0, 3 * half + 2);
    }
    for (int m = 0; m < 12; ++m) {
        const std::size_t i = std::size_t(m);
        cbMonths[i] = new QCheckBox(QString::fromUtf16(kShortMonths[m]), gbMonthly);
        cbMonths[i]->setObjectName(QStringLiteral("cb") + QLatin1String(kMonthKeys[m]));
        meIncome[i] = WidgetKit::money(gbMonthly, "");
        meIncome[i]->setObjectName(QStringLiteral("me%1").arg(m + 1));
        meIncome[i]->setAccessibleName(QStringLiteral("Доходы: ") + MonthNames().at(m));
        meExpense[i] = WidgetKit::money(gbMonthly, "");
        meExpense[i]->setObjectName(QStringLiteral("meR%1").arg(m + 1));
        meExpense[i]->setAccessibleName(QStringLiteral("Расходы: ") + MonthNames().at(m));
        // Months 0 to 5 fill rows 1 to 6 of the left half, and months 6 to 11 the right half.
        // Example: September (8) lands in row 3, columns 3 to 5.
        const int row = 1 + m % 6;
        const int col = 3 * (m / 6);
        grid->addWidget(cbMonths[i], row, col);
        grid->addWidget(meIncome[i], row, col + 1);
        grid->addWidget(meExpense[i], row, col + 2);
        connect(cbMonths[i], &QCheckBox::clicked, this, [this, m](bool ticked) {
            // Every click marks the declaration changed; unticking also clears the month's two
            // amounts through monthUnticked.
            contentChanged();
            if (!ticked)
                monthUnticked(m);
        });
        for (TMaskedEdit* e : {meIncome[i], meExpense[i]})
            connect(e, &TMaskedEdit::changed, this, [this, e, i] {
                // Typing any amount ticks its month, except while loading, when the boxes come
                // from the record.
                if (!loading_ && !e->text().isEmpty())
                    cbMonths[i]->setChecked(true);
            });
    }
    // Tab goes down the months: each month's mark, income and expense in turn.
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < 12; ++i)
        for (QWidget* w : std::initializer_list<QWidget*>{cbMonths[i], meIncome[i], meExpense[i]}) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    return gbMonthly;
}

bool TfrFrameStandartDeduct::hasBusiness() const {
    // True when either flag is set in the declaration's income flags.
    return declaration().incomeFlags() &
           (mTDeclaration::kFlagBusiness | mTDeclaration::kFlagRepetit);
}

void TfrFrameStandartDeduct::loadFromModel() {
    loading_ = true;
    mTStandartDeduct& s = declaration().standardDeduction;
    chbGrantingStanDeduct->setChecked(s.granted);
    // The values are shown even when the deduction is not granted: ticking it
    // again must not store defaults over what was entered before.
    WidgetKit::checkRadioOf(codeRadios(), s.personalCode);
    WidgetKit::checkRadioOf(childModeRadios(), s.childMode);
    // Constant rows show the stored count with every month at 0; monthly rows show the stored
    // months with the count at 0.
    const auto models = rowModels(s);
    for (std::size_t r = 0; r < 3; ++r) {
        ChildRow& row = rows[r];
        const RowModel& m = models[r];
        row.constBox->setChecked(m.flag);
        if (m.flag) {
            row.count->loadText(QString::number(m.count));
            row.spin->setValue(m.count);
            for (TMaskedEdit* e : row.months)
                e->loadText(QStringLiteral("0"));
        } else {
            row.count->loadText(QStringLiteral("0"));
            for (std::size_t i = 0; i < 12; ++i)
                row.months[i]->loadText(QString::number(m.months[i]));
        }
    }
    // Without those income flags the monthly table keeps what buildMonthly gave it, and
    // StoreToModel still writes those values back.
    if (hasBusiness()) {
        for (std::size_t i = 0; i < 12; ++i) {
            cbMonths[i]->setChecked(s.monthTicked[i]);
            meIncome[i]->loadMoney(s.monthIncome[i]);
            meExpense[i]->loadMoney(s.monthExpense[i]);
        }
    }
    applyEnabling();
    // loading_ is cleared only at the end, so every handler fired by the setChecked, setValue and
    // load calls above returns early.
    loading_ = false;
}

void TfrFrameStandartDeduct::applyEnabling() {
    const bool on = chbGrantingStanDeduct->isChecked();
    for (QRadioButton* r : {rb103, rb104, rb105, rbQ, rbTowParents, rbOneParent, rbQ2})
        r->setEnabled(on);
    for (QLabel* l : monthLabels_)
        l->setEnabled(on);
    for (ChildRow& row : rows) {
        // In each row either the count with its spin or the twelve months are editable, never
        // both, and none of them while the deduction is not granted.
        const bool constant = row.constBox->isChecked();
        row.constBox->setEnabled(on);
        row.count->setEnabled(on && constant);
        row.spin->setEnabled(on && constant);
        for (TMaskedEdit* e : row.months)
            e->setEnabled(on && !constant);
    }
    // The monthly table follows the income flags alone, not the grant box.
    gbMonthly->setEnabled(hasBusiness());
}

void TfrFrameStandartDeduct::constToggled(ChildRow& row) {
    if (loading_)
        return;
    if (row.constBox->isChecked()) {
        // On ticking, the spin takes the count clamped to its range and every month takes the
        // count's text. Example: a count of 150 in a row with maximum 99 sets the spin to 99 while
        // the months read 150.
        row.spin->setValue(
            qBound(row.spin->minimum(), WidgetKit::intOf(row.count), row.spin->maximum()));
        const QString text = row.count->text();
        for (TMaskedEdit* e : row.months)
            e->setText(text);
    }
    // Unticking keeps the months as they were last filled, so switching to monthly starts from the
    // constant count.
    applyEnabling();
}

void TfrFrameStandartDeduct::countEdited(ChildRow& row) {
    if (loading_)
        return;
    const QString text = row.count->text();
    // Each edit of the count is copied to all twelve months, so they hold the constant value if
    // the row is later unticked.
    for (TMaskedEdit* e : row.months)
        e->setText(text);
    const int v = WidgetKit::intOf(row.count);
    // An out-of-range count leaves the spin where it is. Example: 5 in the first row (maximum 2)
    // keeps the spin's old value.
    if (v >= row.spin->minimum() && v <= row.spin->maximum())
        row.spin->setValue(v);
}

void TfrFrameStandartDeduct::monthUnticked(int month) {
    meIncome[std::size_t(month)]->clear();
    meExpense[std::size_t(month)]->clear();
}

bool TfrFrameStandartDeduct::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up or Down in a count edit whose spin is enabled steps that spin and is swallowed; the
        // spin's handler then writes the new count back. Other keys and widgets go on to the base
        // class.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            for (ChildRow& row : rows) {
                if (row.count != watched || !row.spin->isEnabled())
                    continue;
                if (key == Qt::Key_Up)
                    row.spin->stepUp();
                else
                    row.spin->stepDown();
                return true;
            }
        }
    }
    return TUncheckedFrame::eventFilter(watched, event);
}

void TfrFrameStandartDeduct::askCombination() {
    mTStandartDeduct& s = declaration().standardDeduction;
    TfmDif dialog(this);
    askMonths(dialog, s.monthCombination, s.combinationGiven);
}

void TfrFrameStandartDeduct::askSingleParent() {
    mTStandartDeduct& s = declaration().standardDeduction;
    TfmDif2 dialog(this);
    askMonths(dialog, s.monthSingleParent, s.singleParentGiven);
}

void TfrFrameStandartDeduct::askMonths(TfmDifBase& dialog, std::array<qint32, 12>& months,
                                       quint8& given) {
    // The dialog starts from the stored choices. On acceptance they are written to the record at
    // once and the given flag is set, while cancelling changes nothing.
    dialog.setChoices(months);
    if (Dialogs().exec(dialog) != QDialog::Accepted)
        return;
    months = dialog.choices();
    given = 1;
    contentChanged();
}

WidgetKit::RadioCodes TfrFrameStandartDeduct::codeRadios() const {
    // Pairs of stored code and radio; 110 is the combination radio.
    return {{104, rb104}, {105, rb105}, {110, rbQ}, {103, rb103}};
}

WidgetKit::RadioCodes TfrFrameStandartDeduct::childModeRadios() const {
    // 101 is the two-parent radio, 102 the single-parent one, 103 the monthly status radio.
    return {{102, rbOneParent}, {103, rbQ2}, {101, rbTowParents}};
}

void TfrFrameStandartDeduct::StoreToModel() {
    mTStandartDeduct& s = declaration().standardDeduction;
    s.granted = chbGrantingStanDeduct->isChecked() ? 1 : 0;
    // Nothing but the flag is written when the deduction is not granted, which is what lets
    // loadFromModel show the earlier values again.
    if (!s.granted)
        return;
    bool anyTicked = false;
    for (std::size_t i = 0; i < 12; ++i) {
        s.monthIncome[i] = meIncome[i]->money();
        s.monthExpense[i] = meExpense[i]->money();
        s.monthTicked[i] = cbMonths[i]->isChecked() ? 1 : 0;
        anyTicked = anyTicked || s.monthTicked[i];
    }
    // ownMonthlyData is 1 when at least one month is ticked.
    s.ownMonthlyData = anyTicked ? 1 : 0;
    s.personalCode = WidgetKit::codeOfRadio(codeRadios());
    s.childMode = WidgetKit::codeOfRadio(childModeRadios());
    const auto models = rowModels(s);
    for (std::size_t r = 0; r < 3; ++r) {
        const ChildRow& row = rows[r];
        const RowModel& m = models[r];
        // A constant row stores only its flag and count; its monthly values in the record are left
        // as they were.
        if (row.constBox->isChecked()) {
            m.flag = 1;
            m.count = WidgetKit::intOf(row.count);
            continue;
        }
        for (std::size_t i = 0; i < 12; ++i)
            m.months[i] = WidgetKit::intOf(row.months[i]);
        // A monthly row also takes January's value as its count, unless January is blank, in which
        // case the stored count stays. Example: months 2, 2, 3 and so on give a count of 2.
        if (!row.months[0]->text().trimmed().isEmpty())
            m.count = m.months[0];
        m.flag = 0;
    }
}
