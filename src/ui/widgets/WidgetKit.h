#pragma once

// The small widget makers that the input pages and their dialogs use alike.

#include "storage/Money.h"
#include "ui/widgets/MaskedEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace WidgetKit {

// A widget made with its object name, the name tests and settings find it by.
template <class W, class... Args> W* named(const char* name, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A caption that is its field's buddy: the Alt key goes to the field and a
// screen reader names the field by it.
QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy);
// The same caption in a grid's cell, its field in the next column.
QLabel* addCaptioned(QGridLayout* grid, QWidget* parent, const QString& text, QWidget* field,
                     int row, int column, Qt::Alignment fieldAlignment = {});
// The menu bar of w's window takes its Alt keys anew, after the captions of a
// page just built: a key both share then reaches the caption first.
void pageKeysFirst(QWidget* w);
// A dialog at least as wide as its title needs beside the title bar's buttons.
void wholeTitle(QWidget* dialog);
// The same, also giving the field the caption's text as its accessible name:
// lists and dates do not all take their name from the buddy label.
QLabel* spokenCaption(QWidget* parent, const QString& text, QWidget* buddy);

// A read-only value shown in a sunken panel: a reader names it by its caption
// and hears what it shows as its value.
QLabel* valuePanel(QWidget* parent, const char* name, const QString& caption);
// The same for a label made elsewhere (the result line).
void speakValue(QLabel* label, const QString& caption);
// A read-only field drawn as one, not as a white field waiting for input; an
// editable one as the window draws fields.
void lookReadOnly(QWidget* field, bool readOnly = true);

// One part of a page's column: a widget or a layout of widgets.
struct ColumnPart {
    ColumnPart(QWidget* w) : widget(w) {}
    ColumnPart(QLayout* l) : layout(l) {}
    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
};
// The page's parts one under another, the space left below them.
void column(QWidget* page, std::initializer_list<ColumnPart> parts);

// A group box named by its own title: inside another group Qt would name it
// after the outer one.
QGroupBox* group(const QString& title, QWidget* parent);

// Names a field by its caption and its group's title, where another group of
// the page has a field of the same caption: "caption (group)".
void nameInGroup(QWidget* field, const QString& caption, const QString& group);

QPushButton* button(QWidget* parent, const char* name, const QString& text,
                    const QString& hint = QString());
TMaskedEdit* edit(QWidget* parent, const char* name, TEditTypeControlEnum type, int whole,
                  int fraction = 0);
// The "..." beside a field that picks its value from a directory.
QPushButton* pickerButton(QWidget* parent, const char* name, const QString& hint);
inline QRadioButton* radio(QWidget* parent, const char* name, const QString& text) {
    return named<QRadioButton>(name, text, parent);
}

// A one-column list of the page's items, with the three buttons that keep it:
// the list, add, delete, edit.
using ItemList = std::tuple<QTreeWidget*, QPushButton*, QPushButton*, QPushButton*>;
ItemList itemList(QWidget* parent, const QString& header, const QString& hint);

// The field a check's finding position names, from the dialog's table of
// (position, field); null for a position not in it.
inline QWidget* fieldAt(int position, std::initializer_list<std::pair<int, QWidget*>> fields) {
    for (const auto& [at, field] : fields)
        if (at == position)
            return field;
    return nullptr;
}

// Radio buttons and the codes they stand for, the fallback last: it is checked
// for a code none stands for, and its code is the answer when none is checked.
using RadioCodes = std::vector<std::pair<int, QRadioButton*>>;
void checkRadioOf(const RadioCodes& radios, int code);
int codeOfRadio(const RadioCodes& radios);

// A button Enter never presses: the dialogs of the income pages keep Enter for
// their own "Да".
QPushButton* quietButton(QWidget* parent, const char* name, const QString& text);
// A list button: text with its Alt key, the longer hint as tooltip and name.
QToolButton* listButton(QWidget* parent, const char* name, const QString& text,
                        const QString& hint);
// Money 12 + 2, the size of most amounts of the pages and their dialogs.
inline TMaskedEdit* money(QWidget* parent, const char* name, int whole = 12) {
    return edit(parent, name, edtCurrency, whole, 2);
}
// An integer field; 0 when empty or not a number.
inline int intOf(const TMaskedEdit* e) {
    return e->text().trimmed().toInt();
}

// The sunken panel that shows a chosen code, and the "..." that picks it.
QLabel* codePanel(QWidget* parent, const char* name, const QString& caption);
// The chosen code's name, shown beside its panel.
QLabel* codeName(QWidget* parent, const char* name);
QPushButton* codePickButton(QWidget* parent, const char* name, const QString& spokenAs);
// A read-only value a reader can still reach with Tab.
TMaskedEdit* display(QWidget* parent, const char* name);
// A list with its header captions; Enter and a double click run onEdit.
QTreeWidget* list(QWidget* parent, const char* name, const QStringList& headers,
                  const QString& accessibleName, const QString& hint);
void onEdit(QTreeWidget* list, QObject* context, const std::function<void()>& edit);
// Selects an item, makes it current and brings it into view.
void selectItem(QTreeWidget* list, QTreeWidgetItem* item);

// An amount as the fields show it: shortest form, the program's separator.
QString amountText(Money value);
// The field's amount; nothing when it is empty.
std::optional<Money> fieldAmount(const TMaskedEdit* field);
// Shows an amount; nothing empties the field. A zero shows as "0".
void showAmount(TMaskedEdit* field, std::optional<Money> value);

} // namespace WidgetKit
