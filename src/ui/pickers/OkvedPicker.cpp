/*
 * Lets the user choose a classifier code in one of two ways: level by level in a column of combo
 * boxes, or by typing in a search field and taking one of the matches. An OkvedChooser built over
 * the host's directory list holds the picks. Every change goes through the chooser, and then
 * refill copies its lists, current indexes and shown code back into the widgets. Search results
 * are kept twice, as rows of lvFound and as pointers in found_ at the same positions, so a
 * selected row leads back to its directory entry.
 */
#include "OkvedPicker.h"

#include "CodePicker.h"
#include "checks/CheckAsk.h"
#include "dialogs/Dialogs.h"
#include "refdata/Directories.h"
#include "refdata/OkvedChooser.h"
#include "ui/MyFrame.h"
#include "ui/widgets/WidgetKit.h"
#include "ui/widgets/YesNoRow.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Returns a static empty list when the directory is not loaded, so the chooser and the search loop
// work either way and the reference stays valid for the program's life.
const QList<OkvedEntry>& entriesOf(TPageHost& host) {
    static const QList<OkvedEntry> none;
    const auto& okved = host.directories().okved;
    return okved ? *okved : none;
}
} // namespace

TFormOKVED::TFormOKVED(QWidget* parent, TPageHost& host)
    : QDialog(parent), host_(host), chooser_(std::make_unique<OkvedChooser>(entriesOf(host))) {
    setWindowTitle(QStringLiteral("Код по ОКВЭД"));
    lbSearch = new QLabel(QStringLiteral("&Поиск по коду или наименованию"), this);
    meSearch = new QLineEdit(this);
    meSearch->setObjectName(QStringLiteral("meSearch"));
    meSearch->setClearButtonEnabled(true);
    lbSearch->setBuddy(meSearch);
    lvFound = new QTreeWidget(this);
    lvFound->setObjectName(QStringLiteral("lvFound"));
    lvFound->setAccessibleName(QStringLiteral("Найденные коды ОКВЭД"));
    lvFound->setRootIsDecorated(false);
    lvFound->setUniformRowHeights(true);
    lvFound->setHeaderLabels({QStringLiteral("Код"), QStringLiteral("Наименование")});
    lvFound->header()->resizeSection(0, 80);
    lvFound->setMinimumHeight(140);
    lvFound->hide();
    // Both filters send Enter and the arrow keys through eventFilter below before the widgets see
    // them.
    meSearch->installEventFilter(this);
    lvFound->installEventFilter(this);
    connect(meSearch, &QLineEdit::textChanged, this, &TFormOKVED::search);
    connect(lvFound, &QTreeWidget::itemDoubleClicked, this, &TFormOKVED::takeFound);
    auto* form = new QFormLayout;
    for (int k = 0; k < OkvedChooser::kLevels; ++k) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("cbLevel%1").arg(k + 1));
        box->setMinimumContentsLength(60);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        levels[k] = box;
        form->addRow(QStringLiteral("Уровень &%1").arg(k + 1), box);
        // Levels are numbered from 1 for the chooser while the array is indexed from 0, hence k +
        // 1.
        connect(box, &QComboBox::activated, this,
                [this, k](int index) { levelPicked(k + 1, index); });
    }
    meCode = new QLineEdit(this);
    meCode->setObjectName(QStringLiteral("meCode"));
    meCode->setReadOnly(true);
    WidgetKit::lookReadOnly(meCode);
    form->addRow(QStringLiteral("&Код по ОКВЭД"), meCode);
    const TYesNoRow buttons(this, TYesNoRow::Enter::Focused, [this] { yes(); });
    bnYes = buttons.yes;
    bnNo = buttons.no;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbSearch);
    layout->addWidget(meSearch);
    layout->addWidget(lvFound);
    layout->addLayout(form);
    layout->addLayout(buttons.layout);
    refill();
}

TFormOKVED::~TFormOKVED() = default;

QString TFormOKVED::shownCode() const {
    return chooser_->shownCode();
}

void TFormOKVED::levelPicked(int level, int index) {
    // refill repopulates the boxes, so this guard keeps any level signal raised meanwhile from
    // feeding a pick back into the chooser.
    if (refilling_)
        return;
    chooser_->pick(level, index);
    // A pick on one level can change the lists of the levels below it, so every box is rebuilt,
    // not only the one picked.
    refill();
}

void TFormOKVED::refill() {
    refilling_ = true;
    for (int k = 1; k <= OkvedChooser::kLevels; ++k) {
        QComboBox* box = levels[k - 1];
        box->clear();
        box->addItems(chooser_->items(k));
        box->setCurrentIndex(chooser_->currentIndex(k));
    }
    meCode->setText(chooser_->shownCode());
    refilling_ = false;
}

void TFormOKVED::yes() {
    if (!chooser_->needsLengthCheck()) {
        accept();
        return;
    }
    const CheckAnswer a = host_.checkAsker().AskPage(QStringLiteral("Проверка: ОКВЭД"),
                                                     OkvedChooser::shortCodeMessage(), true, false);
    // Only the Fix answer keeps the dialog open for another choice; any other answer accepts the
    // code as it is.
    if (a != CheckAnswer::Fix)
        accept();
}

void TFormOKVED::search() {
    // found_ and the rows are cleared together so that row n keeps meaning found_[n].
    found_.clear();
    lvFound->clear();
    const QString text = meSearch->text().trimmed();
    lvFound->setVisible(!text.isEmpty());
    if (text.isEmpty())
        return;
    QList<QTreeWidgetItem*> items;
    for (const OkvedEntry& e : entriesOf(host_)) {
        if (!TfmCodePicker::matches({e.okved, e.name}, text))
            continue;
        // Points into the directory's list, so these pointers stay valid only while that list is
        // not changed.
        found_.append(&e);
        items.append(new QTreeWidgetItem(QStringList{e.okved, e.name}));
    }
    lvFound->addTopLevelItems(items);
    // A single match is selected at once so that Enter in the search field takes it without a move
    // to the list.
    if (items.size() == 1) {
        lvFound->setCurrentItem(items.constFirst());
        items.constFirst()->setSelected(true);
    }
}

void TFormOKVED::takeFound() {
    const QList<QTreeWidgetItem*> selected = lvFound->selectedItems();
    const int row = selected.isEmpty() ? -1 : lvFound->indexOfTopLevelItem(selected.constFirst());
    // No selection gives row -1; that, or a row with no entry in found_, beeps and leaves the
    // choice unchanged.
    if (row < 0 || row >= found_.size()) {
        QApplication::beep();
        return;
    }
    takeEntry(*found_.at(row));
    bnYes->setFocus();
}

void TFormOKVED::takeEntry(const OkvedEntry& entry) {
    // The entry's grup holds its level as text; text that does not parse gives 0 and, like
    // anything outside 1..kLevels, is ignored.
    const int level = entry.grup.toInt();
    if (level < 1 || level > OkvedChooser::kLevels)
        return;
    // From the top: each level's entry whose code the chosen one continues.
    for (int k = 1; k < level; ++k) {
        // Each upper level is picked before the next is searched, because the items of a level
        // depend on the pick above it; for an entry of grup "3", levels 1 and 2 are set, then
        // level 3 itself.
        const QString grup = QString::number(k);
        for (const OkvedEntry& e : entriesOf(host_)) {
            // The first entry of the level whose kod is a prefix of the chosen kod is taken as the
            // ancestor; the break stops at it even when its name is not among the items.
            if (e.grup == grup && entry.kod.startsWith(e.kod)) {
                const int index = int(chooser_->items(k).indexOf(e.name));
                // Index 0 and a name not in the list (-1) are both skipped, so that level keeps
                // its current pick.
                if (index > 0)
                    chooser_->pick(k, index);
                break;
            }
        }
    }
    const int index = int(chooser_->items(level).indexOf(entry.name));
    if (index > 0)
        chooser_->pick(level, index);
    refill();
}

bool TFormOKVED::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter in either the search field or the list takes the selected match instead of reaching
    // the dialog's default button.
    if (enter && (watched == meSearch || watched == lvFound)) {
        takeFound();
        return true;
    }
    // Down or Page Down in the search field moves into a non-empty result list, selecting its
    // first row when nothing is selected yet.
    if (watched == meSearch && (key == Qt::Key_Down || key == Qt::Key_PageDown) &&
        lvFound->topLevelItemCount() > 0) {
        if (lvFound->selectedItems().isEmpty()) {
            lvFound->setCurrentItem(lvFound->topLevelItem(0));
            lvFound->topLevelItem(0)->setSelected(true);
        }
        lvFound->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<QString> PickOkved(QWidget* parent, TPageHost& host) {
    if (!host.directories().okved)
        return std::nullopt;
    TFormOKVED picker(parent, host);
    if (Dialogs().exec(picker) != QDialog::Accepted)
        return std::nullopt;
    // The picker is still alive after exec, so its chooser still holds the choice made.
    return picker.shownCode();
}
