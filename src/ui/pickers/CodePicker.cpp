/*
 * A dialog to choose one code-and-name row. The constructor makes one list item per row in the
 * order of rows_, so a list index is also an index into rows_, which filter, selectedRow and
 * chosen all rely on. Typing in the search field runs filter, which hides the rows that matches
 * rejects. The event filter, installed on both the search field and the list, turns Enter, Down
 * and typed characters into taking a match, moving into the list or searching. RunPicker reads
 * chosen only after the dialog was accepted.
 */
#include "CodePicker.h"

#include "dialogs/Dialogs.h"
#include "ui/widgets/YesNoRow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// "ё" is typed as "е" as often as not.
QString folded(const QString& text) {
    // Case folding comes first, so a capital letter is already lower case when the replacement
    // runs.
    QString t = text.toCaseFolded();
    t.replace(QChar(0x0451), QChar(0x0435));
    return t;
}

} // namespace

TfmCodePicker::TfmCodePicker(QWidget* parent, const QString& title, const QString& listName,
                             const QString& codeHeader, const QString& nameHeader,
                             const QList<TPickRow>& rows)
    : QDialog(parent), rows_(rows) {
    setWindowTitle(title);
    list = new QTreeWidget(this);
    list->setObjectName(listName);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels({codeHeader, nameHeader});
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const TPickRow& r : rows)
        items.append(new QTreeWidgetItem(QStringList{r.code, r.name}));
    list->addTopLevelItems(items);
    // The code column gets 70 pixels, and the header's last section takes the rest for the names.
    list->header()->resizeSection(0, 70);
    list->setAccessibleName(title);
    list->installEventFilter(this);
    connect(list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    lbSearch = new QLabel(QStringLiteral("&Поиск по коду или наименованию"), this);
    meSearch = new QLineEdit(this);
    meSearch->setObjectName(QStringLiteral("meSearch"));
    meSearch->setClearButtonEnabled(true);
    lbSearch->setBuddy(meSearch);
    meSearch->installEventFilter(this);
    connect(meSearch, &QLineEdit::textChanged, this, &TfmCodePicker::filter);

    const TYesNoRow buttons(this, TYesNoRow::Enter::Focused, [this] { accept(); });
    bnYes = buttons.yes;
    bnNo = buttons.no;
    // The name lets addExtraButton find this layout later among the dialog's children.
    buttons.layout->setObjectName(QStringLiteral("buttons"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbSearch);
    layout->addWidget(meSearch);
    layout->addWidget(list);
    layout->addLayout(buttons.layout);
    // Tab order as on screen: the search above the list.
    setTabOrder(meSearch, list);
    setTabOrder(list, bnYes);
    setTabOrder(bnYes, bnNo);
    resize(620, 460);
}

QPushButton* TfmCodePicker::addExtraButton(const QString& text) {
    auto* b = new QPushButton(text, this);
    auto* buttons = findChild<QHBoxLayout*>(QStringLiteral("buttons"));
    // Index 0 puts the button leftmost, before "Да" and "Нет". The tab order then runs list, this
    // button, "Да".
    buttons->insertWidget(0, b);
    setTabOrder(list, b);
    setTabOrder(b, bnYes);
    return b;
}

void TfmCodePicker::preselect(int row) {
    // The old selection is cleared first, so an out-of-range row, -1 included, leaves nothing
    // selected.
    list->clearSelection();
    if (row < 0 || row >= list->topLevelItemCount())
        return;
    QTreeWidgetItem* item = list->topLevelItem(row);
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    list->setFocus();
}

bool TfmCodePicker::matches(const TPickRow& row, const QString& text) {
    // Example: a search of " 12 " becomes "12". It matches a row coded "1201", or one whose name
    // holds "12" anywhere, but not a row coded "3120" whose name lacks it. An empty or blank
    // search matches every row.
    const QString t = folded(text.trimmed());
    return t.isEmpty() || folded(row.code).startsWith(t) || folded(row.name).contains(t);
}

void TfmCodePicker::setSearchText(const QString& text) {
    meSearch->setText(text);
}

int TfmCodePicker::shownRowCount() const {
    int shown = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        shown += list->topLevelItem(i)->isHidden() ? 0 : 1;
    return shown;
}

void TfmCodePicker::filter() {
    const QString text = meSearch->text();
    QTreeWidgetItem* only = nullptr;
    int shown = 0;
    for (int i = 0; i < list->topLevelItemCount() && i < rows_.size(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const bool match = matches(rows_.at(i), text);
        item->setHidden(!match);
        // A hidden row loses its selection, so Enter and chosen cannot take a row the user does
        // not see.
        if (!match) {
            item->setSelected(false);
        } else if (shown++ == 0) {
            only = item;
        }
    }
    // Example: if the search leaves one visible row, that row is selected so Enter takes it. If
    // two or more are visible, only is cleared and any visible selection stays as it was.
    if (shown != 1)
        only = nullptr;
    if (only) {
        list->setCurrentItem(only);
        only->setSelected(true);
    }
    // Scrolls the kept or newly made selection into view.
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty())
        list->scrollToItem(selected.constFirst());
}

void TfmCodePicker::takeMatch() {
    // With a single visible row, filter has already selected it. With several rows and none
    // selected, the beep keeps the dialog open.
    if (shownRowCount() == 1 || selectedRow() >= 0)
        accept();
    else
        QApplication::beep();
}

void TfmCodePicker::moveIntoList() {
    if (selectedRow() < 0) {
        // With nothing selected, the first visible row becomes current and selected, so Down lands
        // on a row.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            if (!item->isHidden()) {
                list->setCurrentItem(item);
                item->setSelected(true);
                break;
            }
        }
    }
    list->setFocus();
}

bool TfmCodePicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == meSearch) {
        if (enter) {
            takeMatch();
            return true;
        }
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown) {
            moveIntoList();
            return true;
        }
    } else if (watched == list) {
        // Enter on the list accepts; the list would otherwise keep it.
        if (enter) {
            accept();
            return true;
        }
        // Typing in the list searches instead of jumping by first letters.
        const QString text = key->text();
        // Shift is left out of the test, so capitals and shifted signs still go to the search.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // A space while the search is empty stays with the list, so a search never starts with a
        // blank.
        if (plain && !text.isEmpty() && text.at(0).isPrint() &&
            !(text.at(0).isSpace() && meSearch->text().isEmpty())) {
            meSearch->setFocus();
            meSearch->insert(text);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TfmCodePicker::selectedRow() const {
    const QList<QTreeWidgetItem*> sel = list->selectedItems();
    // Single selection leaves at most one item. The result is -1 when there is none.
    return sel.isEmpty() ? -1 : list->indexOfTopLevelItem(sel.constFirst());
}

std::optional<TPickRow> TfmCodePicker::chosen() const {
    const int row = selectedRow();
    // Nothing selected, as after accepting with no row, gives nothing.
    if (row < 0 || row >= rows_.size())
        return std::nullopt;
    return rows_.at(row);
}

std::optional<TPickRow> RunPicker(TfmCodePicker& picker) {
    // Any result but Accepted, such as Escape or "Нет", gives nothing without reading the
    // selection.
    if (Dialogs().exec(picker) != QDialog::Accepted)
        return std::nullopt;
    return picker.chosen();
}
