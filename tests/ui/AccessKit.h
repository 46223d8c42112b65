#pragma once

// What a screen reader hears: the accessible names of a page's or dialog's
// fields, read through the accessibility interface as assistive technology does.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace AccessKit {

inline QString accessibleName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// A caption as a reader says it: without the mnemonic's ampersand and a closing colon.
inline QString spoken(QString caption) {
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    caption = caption.simplified();
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

inline bool isInputField(QWidget* w) {
    // Parts of a compound field (a spin box's or combo box's own editor, a list's
    // header, a line edit's clear button) are not fields.
    QWidget* parent = w->parentWidget();
    if (parent && (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent) ||
                   qobject_cast<QAbstractItemView*>(parent) || qobject_cast<QLineEdit*>(parent)))
        return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
           qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractButton*>(w);
}

// Whether assistive technology finds the label as the field's caption through
// the labelled-by relation (how Linux readers name a combo box, whose own name
// is its current text there).
inline bool labelledBy(QWidget* w, QLabel* label) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface)
        return false;
    const auto relations = iface->relations(QAccessible::Label);
    for (const auto& r : relations)
        if (r.first && r.first->object() == label)
            return true;
    return false;
}

inline QString describe(QWidget* w) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// The title of the nearest group box around w below root, as spoken.
inline QString groupOf(QWidget* w, QWidget* root) {
    for (QWidget* p = w->parentWidget(); p && p != root->parentWidget(); p = p->parentWidget())
        if (auto* box = qobject_cast<QGroupBox*>(p); box && !box->title().isEmpty())
            return spoken(box->title());
    return QString();
}

// A sunken panel that shows a value the user does not type.
inline bool isValuePanel(QWidget* w) {
    auto* l = qobject_cast<QLabel*>(w);
    return l && l->frameShape() != QFrame::NoFrame && l->frameShadow() == QFrame::Sunken &&
           !l->buddy();
}

// Read-only values a reader cannot hear or a user takes for a field to type
// into: a value panel or read-only field whose shown text is in neither its
// accessible name nor its value, a panel named by nothing but its text, a
// read-only field drawn white as an editable one.
inline QStringList valueFaults(QWidget* root) {
    QStringList faults;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        const bool readOnlyEdit = edit && edit->isReadOnly() && isInputField(w);
        if ((!readOnlyEdit && !isValuePanel(w)) || !w->isVisibleTo(root))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        const QString shown = readOnlyEdit ? edit->text() : static_cast<QLabel*>(w)->text();
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        const QString value = iface ? iface->text(QAccessible::Value) : QString();
        if (!shown.isEmpty() && !name.contains(shown) && !value.contains(shown))
            faults << QStringLiteral("%1: shows \"%2\", heard \"%3\" / \"%4\"")
                          .arg(describe(w), shown, name, value);
        if (!readOnlyEdit && (name.isEmpty() || name == shown))
            faults << QStringLiteral("%1: value without a caption").arg(describe(w));
        if (readOnlyEdit &&
            w->palette().color(QPalette::Base) != w->palette().color(QPalette::Window))
            faults << QStringLiteral("%1: read-only, drawn as editable").arg(describe(w));
    }
    return faults;
}

// Every field shown under root that a reader would name wrongly: a field with a
// caption label not named by that caption (or by it and its group's title), a
// field with no name at all, one named only after the group box around it, a
// button named other than by its text without a name of its own, a group box
// not named by its title, two controls with one name; and every fault of the
// read-only values. Empty when every field is named.
inline QStringList namingFaults(QWidget* root) {
    QStringList faults;
    QHash<QWidget*, QString> captions;
    QHash<QWidget*, QLabel*> captionLabels;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->buddy() && !label->text().isEmpty()) {
            captions.insert(label->buddy(), spoken(label->text()));
            captionLabels.insert(label->buddy(), label);
        }
    }
    QHash<QString, QWidget*> heard;
    auto hear = [&](QWidget* w, const QString& name) {
        if (name.isEmpty())
            return;
        // A group box and the one control in it that it is titled after mean one thing.
        QWidget* other = heard.value(name);
        if (other && !other->isAncestorOf(w) && !w->isAncestorOf(other))
            faults << QStringLiteral("%1 and %2: both named \"%3\"")
                          .arg(describe(other), describe(w), name);
        heard.insert(name, w);
    };
    for (QGroupBox* box : root->findChildren<QGroupBox*>()) {
        if (!box->isVisibleTo(root) || box->title().isEmpty())
            continue;
        const QString name = spoken(accessibleName(box));
        if (name != spoken(box->title()))
            faults << QStringLiteral("%1: named \"%2\", title \"%3\"")
                          .arg(describe(box), name, box->title());
        hear(box, name);
    }
    for (QWidget* w : root->findChildren<QWidget*>())
        if (isValuePanel(w) && w->isVisibleTo(root))
            hear(w, spoken(accessibleName(w)));
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!isInputField(w) || !w->isVisibleTo(root))
            continue;
        const QString name = accessibleName(w).trimmed();
        if (captions.contains(w)) {
            // A reader says the caption's closing colon or not; either names the field.
            const bool related =
                qobject_cast<QComboBox*>(w) && labelledBy(w, captionLabels.value(w));
            const QString caption = captions.value(w);
            const QString inGroup = caption + QStringLiteral(" (") + groupOf(w, root) + ')';
            if (spoken(name) != caption && spoken(name) != inGroup && !related)
                faults << QStringLiteral("%1: named \"%2\", caption \"%3\"")
                              .arg(describe(w), name, caption);
            hear(w, related ? caption : spoken(name));
            continue;
        }
        hear(w, spoken(name));
        if (name.isEmpty()) {
            faults << QStringLiteral("%1: no name").arg(describe(w));
            continue;
        }
        if (!w->accessibleName().isEmpty())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (spoken(name) != spoken(button->text()))
                faults << QStringLiteral("%1: named \"%2\", text \"%3\"")
                              .arg(describe(w), name, button->text());
            continue;
        }
        for (QWidget* p = w->parentWidget(); p && p != root->parentWidget();
             p = p->parentWidget()) {
            auto* box = qobject_cast<QGroupBox*>(p);
            if (box && name == spoken(box->title())) {
                faults << QStringLiteral("%1: named after its group \"%2\"").arg(describe(w), name);
                break;
            }
        }
    }
    return faults + valueFaults(root);
}

} // namespace AccessKit
