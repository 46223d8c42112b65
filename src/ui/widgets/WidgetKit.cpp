/*
 * Supplies the pieces pages are built from: captioned fields, buttons, masked edits, read-only
 * value panels, record lists and radio groups mapped to codes. A caption is tied to its field as
 * buddy and through an event filter that copies the field's enabled state. Value panels carry a
 * dynamic property that the accessibility factory looks for to report a name and a value. That
 * factory is installed once, on first use. Several helpers strip '&' mnemonics and squeeze spaces
 * before text becomes an accessible name, and amounts pass between fields and Money values through
 * TMaskedEdit's decimal separator.
 */
#include "WidgetKit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Enter on a list edits its item instead of being swallowed by the view.
class EnterEdits : public QObject {
public:
    EnterEdits(QObject* parent, std::function<void()> edit)
        : QObject(parent), edit_(std::move(edit)) {}
    // Only Return and Enter presses are consumed; every other event passes on to the list.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        edit_();
        return true;
    }

private:
    std::function<void()> edit_;
};

// Key of the dynamic property that marks a label for ValueLabelAccessible.
constexpr char kSpokenValue[] = "qarvSpokenValue";

// Qt's own label interface gives its text only when it has no name of its own;
// a value panel has both, the caption as name and the shown text as value (and
// description, which readers on Linux say after the name).
class ValueLabelAccessible : public QAccessibleWidget {
public:
    explicit ValueLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        switch (t) {
        case QAccessible::Name:
            return label->accessibleName();
        case QAccessible::Value:
            return label->text();
        case QAccessible::Description:
            // A set tooltip wins over the shown text as the description.
            return label->toolTip().isEmpty() ? label->text() : label->toolTip();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

// Returning nullptr leaves every unmarked label, and any other class, to other factories and Qt's
// default interfaces.
QAccessibleInterface* valueLabelFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("QLabel") && object && object->property(kSpokenValue).toBool())
        return new ValueLabelAccessible(static_cast<QLabel*>(object));
    return nullptr;
}

} // namespace

namespace WidgetKit {

namespace {

// A caption greys out with its field, so that a disabled field reads as one.
class CaptionFollower : public QObject {
public:
    // The filter is parented to the caption, so deleting the caption also removes the filter from
    // the field.
    explicit CaptionFollower(QLabel* caption) : QObject(caption), caption_(caption) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only EnabledChange is acted on, and returning false lets the field handle the event as
        // usual.
        if (event->type() == QEvent::EnabledChange)
            caption_->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }

private:
    QLabel* caption_;
};

} // namespace

void speakValue(QLabel* label, const QString& caption) {
    // A function-local static runs the lambda once, so only the first call installs the factory.
    static const bool installed = [] {
        QAccessible::installFactory(valueLabelFactory);
        return true;
    }();
    Q_UNUSED(installed);
    label->setProperty(kSpokenValue, true);
    label->setAccessibleName(caption);
}

QLabel* valuePanel(QWidget* parent, const char* name, const QString& caption) {
    auto* p = named<QLabel>(name, parent);
    p->setFrameShape(QFrame::StyledPanel);
    p->setFrameShadow(QFrame::Sunken);
    p->setMinimumHeight(22);
    p->setTextInteractionFlags(Qt::TextSelectableByMouse);
    speakValue(p, caption);
    return p;
}

void column(QWidget* page, std::initializer_list<ColumnPart> parts) {
    auto* layout = new QVBoxLayout(page);
    for (const ColumnPart& part : parts) {
        // Each part holds either a widget or a layout, and a part without a widget is added as a
        // layout.
        if (part.widget)
            layout->addWidget(part.widget);
        else
            layout->addLayout(part.layout);
    }
    // The trailing stretch keeps the parts at the top of the page.
    layout->addStretch();
}

QGroupBox* group(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    QString spoken = title;
    // Mnemonic ampersands are dropped and runs of spaces squeezed: " &Income  year " is spoken as
    // "Income year".
    spoken.remove(QLatin1Char('&'));
    box->setAccessibleName(spoken.simplified());
    return box;
}

void nameInGroup(QWidget* field, const QString& caption, const QString& group) {
    QString spoken = caption;
    spoken.remove(QLatin1Char('&'));
    // The field's name carries its group: caption "&Sum" in group "Tax" gives "Sum (Tax)". The
    // group text is used exactly as passed.
    field->setAccessibleName(spoken.simplified() + QStringLiteral(" (") + group + ')');
}

void lookReadOnly(QWidget* field, bool readOnly) {
    if (!readOnly) {
        // Leaving read-only sets a default palette, which also drops any other palette change made
        // to the field.
        field->setPalette(QPalette());
        return;
    }
    QPalette palette = field->palette();
    // The field's background takes the window colour, so it looks like part of the page.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    field->setPalette(palette);
}

QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    if (buddy) {
        // The caption starts in the field's present state, and later changes arrive through
        // CaptionFollower.
        l->setEnabled(buddy->isEnabled());
        buddy->installEventFilter(new CaptionFollower(l));
    }
    return l;
}

QLabel* addCaptioned(QGridLayout* grid, QWidget* parent, const QString& text, QWidget* field,
                     int row, int column, Qt::Alignment fieldAlignment) {
    QLabel* l = caption(parent, text, field);
    grid->addWidget(l, row, column);
    // The field goes in the column right after its caption.
    grid->addWidget(field, row, column + 1, fieldAlignment);
    return l;
}

void pageKeysFirst(QWidget* w) {
    auto* window = qobject_cast<QMainWindow*>(w->window());
    // Nothing happens outside a main window, or when the window has no menu widget.
    if (!window || !window->menuWidget())
        return;
    // A FontChange event is sent straight to the menu widget without any font being changed.
    QEvent refresh(QEvent::FontChange);
    QCoreApplication::sendEvent(window->menuWidget(), &refresh);
}

void wholeTitle(QWidget* dialog) {
    // The width is the larger of the size hint and the title's width plus 160 pixels: a 300-pixel
    // title with a 400-pixel hint gives 460.
    dialog->setMinimumWidth(
        qMax(dialog->sizeHint().width(),
             dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + 160));
}

QLabel* spokenCaption(QWidget* parent, const QString& text, QWidget* buddy) {
    QLabel* l = caption(parent, text, buddy);
    QString spoken = text;
    spoken.remove(QLatin1Char('&'));
    // buddy is dereferenced here, so unlike caption this helper needs a non-null buddy.
    buddy->setAccessibleName(spoken.simplified());
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = named<QPushButton>(name, text, parent);
    b->setToolTip(hint);
    return b;
}

TMaskedEdit* edit(QWidget* parent, const char* name, TEditTypeControlEnum type, int whole,
                  int fraction) {
    return named<TMaskedEdit>(name, type, whole, fraction, parent);
}

QPushButton* pickerButton(QWidget* parent, const char* name, const QString& hint) {
    QPushButton* b = button(parent, name, QStringLiteral("..."), hint);
    b->setFixedWidth(30);
    return b;
}

ItemList itemList(QWidget* parent, const QString& header, const QString& hint) {
    auto* list = new QTreeWidget(parent);
    // Every list made here gets this same object name, and its buttons get fixed texts and
    // tooltips.
    list->setObjectName(QStringLiteral("lvSourseIncomeInfo"));
    list->setHeaderLabels({header});
    list->setRootIsDecorated(false);
    list->setToolTip(hint);
    list->setAccessibleName(header);
    list->setMinimumHeight(90);
    // The order is list, add, delete, edit, which makeList unpacks with tie.
    return {list,
            button(parent, "bnAdd", QStringLiteral("&Добавить"),
                   QStringLiteral("Добавить источник выплат")),
            button(parent, "bnDelete", QStringLiteral("&Удалить"),
                   QStringLiteral("Удалить источник выплат")),
            button(parent, "bnEdit", QStringLiteral("&Редактировать"),
                   QStringLiteral("Редактировать источник выплат"))};
}

void checkRadioOf(const RadioCodes& radios, int code) {
    for (const auto& [at, radio] : radios)
        if (at == code) {
            radio->setChecked(true);
            return;
        }
    // A code that matches no radio checks the last one. radios must not be empty, because back()
    // is read.
    radios.back().second->setChecked(true);
}

int codeOfRadio(const RadioCodes& radios) {
    for (const auto& [code, radio] : radios)
        if (radio->isChecked())
            return code;
    // With none checked, the last radio's code is returned, matching checkRadioOf's fallback.
    return radios.back().first;
}

QToolButton* listButton(QWidget* parent, const char* name, const QString& text,
                        const QString& hint) {
    auto* b = named<QToolButton>(name, parent);
    b->setText(text);
    b->setToolTip(hint);
    // The hint doubles as the accessible description.
    b->setAccessibleDescription(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QPushButton* quietButton(QWidget* parent, const char* name, const QString& text) {
    QPushButton* b = button(parent, name, text);
    // Not auto-default, so it does not become the button Enter presses when it has focus.
    b->setAutoDefault(false);
    return b;
}

QLabel* codePanel(QWidget* parent, const char* name, const QString& caption) {
    QLabel* p = valuePanel(parent, name, caption);
    p->setMinimumWidth(60);
    return p;
}

QLabel* codeName(QWidget* parent, const char* name) {
    auto* l = named<QLabel>(name, parent);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for the longest names, which wrap to three lines.
    l->setMinimumHeight(l->fontMetrics().lineSpacing() * 3);
    return l;
}

QPushButton* codePickButton(QWidget* parent, const char* name, const QString& spokenAs) {
    QPushButton* b = pickerButton(parent, name, QStringLiteral("Выбрать код из справочника"));
    b->setAutoDefault(false);
    b->setAccessibleName(spokenAs);
    return b;
}

TMaskedEdit* display(QWidget* parent, const char* name) {
    // A length of 0 means no limit, so the display takes any text.
    TMaskedEdit* e = edit(parent, name, edtNone, 0, 0);
    e->setReadOnly(true);
    return e;
}

QTreeWidget* list(QWidget* parent, const char* name, const QStringList& headers,
                  const QString& accessibleName, const QString& hint) {
    auto* l = named<QTreeWidget>(name, parent);
    // With a single header the section sizing stays at Qt's default.
    l->setHeaderLabels(headers);
    // Each column as wide as its caption and values, the last taking what is left.
    if (headers.size() > 1)
        l->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setAccessibleName(accessibleName);
    l->setAccessibleDescription(hint);
    l->setToolTip(hint);
    return l;
}

void onEdit(QTreeWidget* list, QObject* context, const std::function<void()>& edit) {
    // The filter is owned by context, not by the list.
    list->installEventFilter(new EnterEdits(context, edit));
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, context, [edit] { edit(); });
}

void selectItem(QTreeWidget* list, QTreeWidgetItem* item) {
    // A null item leaves the list unchanged.
    if (!item)
        return;
    list->setCurrentItem(item);
    // The item is both made current and selected, so selectedRow reports it.
    item->setSelected(true);
    list->scrollToItem(item);
}

QString amountText(Money value) {
    return value.toString(TMaskedEdit::decimalSeparator());
}

std::optional<Money> fieldAmount(const TMaskedEdit* field) {
    // Blank text means no amount, whereas money() gives a default Money for it.
    if (field->text().trimmed().isEmpty())
        return std::nullopt;
    return field->money();
}

void showAmount(TMaskedEdit* field, std::optional<Money> value) {
    // nullopt clears the field, while a zero amount is shown as digits, unlike loadMoney, which
    // blanks it.
    field->loadText(value ? amountText(*value) : QString());
}

} // namespace WidgetKit
