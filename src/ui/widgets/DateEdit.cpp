/*
 * A date field that accepts a whole typed date as well as QDateEdit's section editing. A digit
 * starts typing mode: digits and separators collect in typed_, showTyped displays them with dots,
 * and finishTyping takes them once the year is complete, or when another key or focus loss ends
 * them. Backspace and Escape act on the typed text. The focus and mouse handlers set fresh_, which
 * decides whether the next digit begins a whole date or changes one section. An empty value is
 * shown by lowering the minimum one day and displaying that date as a blank. value() returns the
 * loaded number until the user changes the date.
 */
#include "DateEdit.h"

#include "ContentNotice.h"
#include "storage/DateTime.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The number of digits in the day, the month and the year.
constexpr int kMaxDigits[3] = {2, 2, 4};

bool isSeparator(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('/') ||
           c == QLatin1Char('-') || c == QLatin1Char(' ');
}

// Day, month and year as typed so far; false when the text can be no date.
// A part ends at a separator or once it has all its digits, so "15031980",
// "15.03.1980" and "15.3.1980" split alike.
bool splitTyped(const QString& text, QString (&parts)[3], int& part) {
    part = 0;
    for (QString& p : parts)
        p.clear();
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // A full part passes the digit on to the next part, so "1503" splits as 15 and 03. A
            // digit after four year digits is refused.
            if (parts[part].size() == kMaxDigits[part]) {
                if (part == 2)
                    return false;
                ++part;
            }
            parts[part].append(c);
        } else if (isSeparator(c)) {
            // A separator after an empty part, as in "1..", or after the year is refused.
            if (parts[part].isEmpty() || part == 2)
                return false;
            ++part;
        } else {
            return false;
        }
    }
    // On return, part is the index of the last part begun; "15.3" gives true with part 1.
    return true;
}

} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent) {
    init();
}

TDateEdit::TDateEdit(const QDate& minimum, const QDate& maximum, QWidget* parent)
    : QDateEdit(parent) {
    init();
    setDateRange(minimum, maximum);
}

void TDateEdit::init() {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    lineEdit()->installEventFilter(this);
    // setDate inside loadValue and setEmpty also fires dateChanged; loading_ keeps those calls
    // from counting as the user's change.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (loading_)
            return;
        touched_ = true;
        // Any date chosen ends the empty state and restores the real minimum.
        setEmpty(false);
        ContentNotice::send();
    });
}

void TDateEdit::setEmpty(bool empty) {
    if (empty == empty_)
        return;
    empty_ = empty;
    // A blank, not an empty text: an empty special text would turn it off.
    setSpecialValueText(empty ? QStringLiteral(" ") : QString());
    // Moves the minimum one day down or back up. For example, a range starting 01.01.1900 starts
    // at 31.12.1899 while empty, and that date shows as the blank. The early return above keeps
    // the moves paired.
    setMinimumDate(empty ? minimumDate().addDays(-1) : minimumDate().addDays(1));
    if (empty)
        setDate(minimumDate());
}

void TDateEdit::loadValue(double dateTime) {
    loading_ = true;
    typing_ = false;
    typed_.clear();
    loaded_ = dateTime;
    touched_ = false;
    // A stored zero means no date.
    setEmpty(dateTime == 0);
    if (!empty_)
        setDate(TDateTime::toDate(dateTime));
    loading_ = false;
}

double TDateEdit::value() const {
    // Until the user changes the date, the exact loaded number comes back, so a time of day or a
    // date outside the range survives a save.
    return touched_ ? TDateTime::fromDate(date()) : loaded_;
}

QDate TDateEdit::parseTyped(const QString& text, const QDate& minimum, const QDate& maximum) {
    QString parts[3];
    int part = 0;
    // Only a text that has reached the year can be a date.
    if (!splitTyped(text, parts, part) || part != 2)
        return QDate();
    const int day = parts[0].toInt();
    const int month = parts[1].toInt();
    const int year = parts[2].toInt();
    auto inRange = [&](const QDate& d) { return d.isValid() && d >= minimum && d <= maximum; };
    if (parts[2].size() == 4) {
        const QDate d(year, month, day);
        return inRange(d) ? d : QDate();
    }
    if (parts[2].size() != 2)
        return QDate();
    // A two-digit year tries centuries from the maximum's down to the minimum's. For example, a
    // range of 1900-2030 with "15.03.80" tries 2080, which is out of range, and then takes 1980.
    for (int century = maximum.year() / 100; century >= minimum.year() / 100; --century) {
        const QDate d(century * 100 + year, month, day);
        if (inRange(d))
            return d;
    }
    return QDate();
}

void TDateEdit::selectDay() {
    setSelectedSection(QDateTimeEdit::DaySection);
}

void TDateEdit::showTyped() {
    QString parts[3];
    int part = 0;
    splitTyped(typed_, parts, part);
    QString shown = parts[0];
    // The parts are joined with dots whatever separator was typed, so "15031980" shows as
    // "15.03.1980".
    for (int k = 1; k <= part; ++k)
        shown += QLatin1Char('.') + parts[k];
    lineEdit()->setText(shown);
    lineEdit()->setCursorPosition(int(shown.size()));
}

QDate TDateEdit::sectionTyped() const {
    if (typedSection_ == QDateTimeEdit::NoSection || empty_)
        return QDate();
    // A separator means a whole date was meant, not one section.
    for (const QChar c : typed_)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QDate();
    const QDate now = date();
    // The current date fills the two sections that were not typed.
    QString parts[3] = {QString::number(now.day()), QString::number(now.month()),
                        QString::number(now.year())};
    const int at = typedSection_ == QDateTimeEdit::DaySection     ? 0
                   : typedSection_ == QDateTimeEdit::MonthSection ? 1
                                                                  : 2;
    // For example, "123" typed into the day is refused.
    if (typed_.size() > kMaxDigits[at])
        return QDate();
    parts[at] = typed_;
    // Going through parseTyped applies the range and calendar checks. lowest() leaves out the
    // blank day below the minimum.
    return parseTyped(parts[0] + QLatin1Char('.') + parts[1] + QLatin1Char('.') + parts[2],
                      lowest(), maximumDate());
}

bool TDateEdit::finishTyping() {
    if (!typing_)
        return true;
    QDate d = parseTyped(typed_, lowest(), maximumDate());
    if (!d.isValid())
        d = sectionTyped();
    typing_ = false;
    typed_.clear();
    if (!d.isValid()) {
        QApplication::beep();
        setDate(date()); // puts the previous text back
        return false;
    }
    const double before = value();
    // setDate with an unchanged date fires no dateChanged. The notice is therefore sent here when
    // the stored value changes anyway, for example over a loaded value with a time of day.
    const bool same = d == date();
    // Typed is chosen: what is shown is stored, also over a loaded value the
    // range could not show.
    touched_ = true;
    setDate(d);
    if (same && TDateTime::fromDate(d) != before)
        ContentNotice::send();
    return true;
}

void TDateEdit::cancelTyping() {
    typing_ = false;
    typed_.clear();
    setDate(date());
    selectDay();
    fresh_ = true;
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Combinations with Ctrl or Alt go on to QDateEdit as shortcuts.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool digit =
        plain && text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
    const bool separator = plain && text.size() == 1 && isSeparator(text[0]);

    if (typing_) {
        if (digit || separator) {
            QString parts[3];
            int part = 0;
            // The text is checked with the new key before the key is kept. A key that could lead
            // to no date beeps and is swallowed.
            if (!splitTyped(typed_ + text, parts, part)) {
                QApplication::beep();
            } else {
                typed_ += text;
                showTyped();
                // The fourth year digit ends typing at once. When the date is taken, the day is
                // selected and the next digit starts a new whole date.
                if (part == 2 && parts[2].size() == kMaxDigits[2] && finishTyping()) {
                    selectDay();
                    fresh_ = true;
                }
            }
            event->accept();
            return;
        }
        switch (event->key()) {
        case Qt::Key_Backspace:
            typed_.chop(1);
            if (typed_.isEmpty())
                cancelTyping();
            else
                showTyped();
            event->accept();
            return;
        case Qt::Key_Escape:
            cancelTyping();
            event->accept();
            return;
        default:
            // Any other key first ends the typing and then reaches QDateEdit below.
            finishTyping();
            break;
        }
    } else if (digit && isEnabled() && !isReadOnly()) {
        // After a fresh focus, the digits begin a whole date. Otherwise the section is remembered,
        // so sectionTyped can apply the digits to it alone.
        typedSection_ = fresh_ ? QDateTimeEdit::NoSection : currentSection();
        typing_ = true;
        fresh_ = false;
        typed_ = text;
        showTyped();
        event->accept();
        return;
    }
    fresh_ = false;
    QDateEdit::keyPressEvent(event);
}

void TDateEdit::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    switch (event->reason()) {
    // Focus that returns from the calendar popup or from another window keeps the selection as it
    // was.
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        return;
    case Qt::MouseFocusReason:
        // The click itself places the caret afterwards; the release selects the day.
        focusClick_ = true;
        break;
    default:
        break;
    }
    fresh_ = true;
    selectDay();
}

void TDateEdit::focusOutEvent(QFocusEvent* event) {
    // The calendar popup taking the focus does not end typing.
    if (event->reason() != Qt::PopupFocusReason)
        finishTyping();
    fresh_ = false;
    focusClick_ = false;
    QDateEdit::focusOutEvent(event);
}

bool TDateEdit::eventFilter(QObject* watched, QEvent* event) {
    // Only a release on the line edit while not typing and without a dragged selection is handled
    // here.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && !typing_ &&
        !lineEdit()->hasSelectedText()) {
        if (focusClick_) {
            focusClick_ = false;
            fresh_ = true;
            selectDay();
        } else {
            // A click into a section selects it, so digits typed replace it.
            fresh_ = false;
            setSelectedSection(currentSection());
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

// The date edit's own Tab walks its sections, so a date typed whole and Tab
// left the keys that followed in the month and the year.
bool TDateEdit::focusNextPrevChild(bool next) {
    // QWidget's version is called directly, past the QDateTimeEdit one that moves between
    // sections.
    return QWidget::focusNextPrevChild(next);
}

QValidator::State TDateEdit::validate(QString& input, int& pos) const {
    // While typing, the line edit holds partial text such as "15.0", which QDateEdit's own check
    // would not accept as it stands.
    if (typing_)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}
