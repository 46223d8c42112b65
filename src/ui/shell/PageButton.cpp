/*
 * Gives the page and sub-page buttons an accessibility interface that turns both press and toggle
 * into an ordinary click, installed once through a factory chosen by class name. TPageButton
 * paints the style's button frame without text, then draws the caption itself, wrapped and shrunk
 * until it fits the caption area.
 */
#include "PageButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// A checkable button's own accessible toggle would check it without the click
// that opens the page, leaving the button pressed over another page.
class ClickOnlyAccessible : public QAccessibleWidget {
public:
    explicit ClickOnlyAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    // With no accessible name set, the caption serves, stripped of its mnemonic marks: a single &
    // goes and && becomes &, so "Со&хранить" reads "Сохранить" and "A && B" reads "A & B".
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty()) {
            QString caption = button()->text();
            caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
        }
        return QAccessibleWidget::text(t);
    }
    // The base interface uses the plain Button role, so checkability and the checked and pressed
    // states are added here from the button itself.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        s.pressed = button()->isDown();
        return s;
    }
    // Press and toggle are offered only while the button is enabled.
    QStringList actionNames() const override {
        QStringList names;
        if (button()->isEnabled())
            names << pressAction() << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }
    // Both actions go through click(), and only on an enabled, visible button, so the page's
    // store-and-check on a click runs as it would for the mouse.
    void doAction(const QString& action) override {
        if (action == pressAction() || action == toggleAction()) {
            if (button()->isEnabled() && button()->isVisible())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// Any other class gets null here, which leaves it the default interface.
QAccessibleInterface* clickOnlyFactory(const QString& key, QObject* object) {
    if ((key == QLatin1String("TPageButton") || key == QLatin1String("TSubPageButton")) && object &&
        object->isWidgetType())
        return new ClickOnlyAccessible(static_cast<QAbstractButton*>(object));
    return nullptr;
}

void installClickOnly() {
    // The static's initialiser runs once per process, so the factory is installed once however
    // many buttons are made.
    static const bool installed = [] {
        QAccessible::installFactory(clickOnlyFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

TPageButton::TPageButton(QWidget* parent) : QToolButton(parent) {
    installClickOnly();
    setCheckable(true);
    setAutoRaise(false);
    // No focus; the page buttons are reached from the keyboard by the window's shortcuts.
    setFocusPolicy(Qt::NoFocus);
}

void TPageButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    // With the text cleared the style draws only the frame and the icon; the caption is drawn
    // afterwards into the narrower caption area with word wrap.
    opt.text.clear();
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
    const QRect area = CaptionArea();
    p.setFont(CaptionFont(font(), isChecked(), area, caption));
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(area, kCaptionFlags, caption);
}

QFont TPageButton::CaptionFont(QFont font, bool bold, const QRect& area, const QString& caption) {
    font.setBold(bold);
    // The size falls in steps of 0.5 points down to 70% of the start size: a 10-point caption that
    // never fits stops at 7.0 after six steps.
    const qreal smallest = font.pointSizeF() * 0.7;
    auto fits = [&] {
        // Word wrap lets height grow freely, so only width is tested; a single word wider than the
        // area is what forces a smaller size.
        return QFontMetrics(font).boundingRect(area, kCaptionFlags, caption).width() <=
               area.width();
    };
    while (font.pointSizeF() > smallest && !fits())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

TSubPageButton::TSubPageButton(QWidget* parent) : QToolButton(parent) {
    installClickOnly();
    setCheckable(true);
}
