/*
 * Implements an input field that filters each typed key and each whole text against one of four
 * shapes: money, digits only, text without digits, or any text. The length limits come from whole_
 * and fraction_. filterKey judges one keystroke and returns the text with the key inserted plus
 * the new cursor position, or nothing to refuse the key. checkText judges a whole text at once and
 * returns the text to keep, or nothing. Both money paths share currencyFits, and amounts enter and
 * leave the field through the locale's decimal separator, while all three setters call
 * shapeChanged after storing their value.
 */
#include "MaskedEdit.h"

#include <QFontMetrics>
#include <QLocale>

using namespace FieldChars;

TMaskedEdit::TMaskedEdit(QWidget* parent) : TFilteredEdit(parent) {}

TMaskedEdit::TMaskedEdit(TEditTypeControlEnum type, int wholeLength, int fractionalLength,
                         QWidget* parent)
    : TFilteredEdit(parent), type_(type), whole_(wholeLength), fraction_(fractionalLength) {}

void TMaskedEdit::setEditType(TEditTypeControlEnum type) {
    type_ = type;
    shapeChanged();
}

void TMaskedEdit::setWholeLength(int n) {
    whole_ = n;
    shapeChanged();
}

void TMaskedEdit::setFractionalLength(int n) {
    fraction_ = n;
    shapeChanged();
}

QSize TMaskedEdit::minimumSizeHint() const {
    QSize size = TFilteredEdit::minimumSizeHint();
    if (type_ != edtCurrency)
        return size;
    // The sample holds up to ten nines, fewer when the whole limit is smaller: whole_ 12 and
    // fraction_ 2 give ten nines, the separator and two more nines.
    QString widest(whole_ > 0 ? qMin(whole_, 10) : 10, QLatin1Char('9'));
    if (fraction_ > 0)
        widest += decimalSeparator() + QString(fraction_, QLatin1Char('9'));
    // The base hint already holds the frame, the margins and one widest character.
    const QFontMetrics fm = fontMetrics();
    // Only the excess over one widest character is added, never a negative amount, so a short
    // sample leaves the base hint as it is.
    size.rwidth() += qMax(0, fm.horizontalAdvance(widest) - fm.maxWidth());
    return size;
}

QChar TMaskedEdit::decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    // An empty locale decimal point falls back to a comma.
    return point.isEmpty() ? QLatin1Char(',') : point.at(0);
}

Money TMaskedEdit::money() const {
    // Text that Money::parse refuses gives a default-constructed Money, the same as an empty field
    // does.
    return Money::parse(text(), decimalSeparator()).value_or(Money());
}

void TMaskedEdit::loadMoney(Money value) {
    // A zero amount is shown as an empty field rather than as digits.
    loadText(value.isZero() ? QString() : value.toString(decimalSeparator()));
}

// Digits, at most one separator, and the limits on both sides. A sign is not
// taken: no key can type one, so a pasted one has no place either.
bool TMaskedEdit::currencyFits(const QString& text) const {
    const QChar sep = decimalSeparator();
    // Only the first separator splits the text; everything after it, a second separator included,
    // is judged as the fraction.
    const qsizetype at = text.indexOf(sep);
    const QStringView whole = at < 0 ? QStringView(text) : QStringView(text).left(at);
    const QStringView frac = at < 0 ? QStringView() : QStringView(text).mid(at + 1);
    if (!allDigits(whole) || !allDigits(frac))
        return false;
    // The parse comes after the digit checks and catches texts whose characters pass but which
    // Money still refuses.
    if (!Money::parse(text, sep))
        return false;
    if (whole_ != 0 && whole.size() > whole_)
        return false;
    if (fraction_ != 0 && frac.size() > fraction_)
        return false;
    return true;
}

std::optional<TFilteredEdit::KeyResult> TMaskedEdit::filterKey(const QString& text, int pos,
                                                               QChar ch) const {
    QString candidate = text;
    switch (type_) {
    case edtCurrency: {
        // Either point key types the locale separator. A second separator is refused, and
        // inserting the first skips currencyFits: text "12" with a comma typed at pos 2 gives "12"
        // plus the separator, with the cursor at 3.
        if (ch == QLatin1Char('.') || ch == QLatin1Char(',')) {
            const QChar sep = decimalSeparator();
            if (text.contains(sep))
                return std::nullopt;
            candidate.insert(pos, sep);
            return KeyResult{candidate, pos + 1};
        }
        if (!isDigit(ch))
            return std::nullopt;
        candidate.insert(pos, ch);
        // The digit is judged by the text it would produce: with whole_ 3 and text "123", a digit
        // typed at pos 0 makes four whole digits, so the key is refused.
        if (!currencyFits(candidate))
            return std::nullopt;
        return KeyResult{candidate, pos + 1};
    }
    case edtDigital:
        // For the length-limited kinds, a full field refuses every further key wherever the cursor
        // stands.
        if (!isDigit(ch) || (whole_ != 0 && text.size() >= whole_))
            return std::nullopt;
        break;
    case edtChar:
        if (isDigit(ch) || (whole_ != 0 && text.size() >= whole_))
            return std::nullopt;
        break;
    case edtNone:
        if (whole_ != 0 && text.size() >= whole_)
            return std::nullopt;
        break;
    }
    candidate.insert(pos, ch);
    return KeyResult{candidate, pos + 1};
}

std::optional<QString> TMaskedEdit::checkText(const QString& text) const {
    switch (type_) {
    case edtCurrency:
        // Blank or all-space text is kept as an empty field instead of being refused.
        if (text.trimmed().isEmpty())
            return QString();
        if (!currencyFits(text))
            return std::nullopt;
        return text;
    case edtDigital:
        if ((whole_ != 0 && text.trimmed().size() > whole_) || !allDigits(text))
            return std::nullopt;
        return text;
    case edtChar:
        if (whole_ != 0 && text.size() > whole_)
            return std::nullopt;
        for (const QChar c : text)
            if (isDigit(c))
                return std::nullopt;
        return text;
    case edtNone:
        if (whole_ != 0 && text.size() > whole_)
            return std::nullopt;
        return text;
    }
    // Reached only by a type_ outside the four cases, and the text then passes unchanged.
    return text;
}
