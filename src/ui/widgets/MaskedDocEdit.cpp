/*
 * A field for a document's series and number in one of several shapes chosen by setEditType.
 * filterKey builds the text after each key, inserts the space a shape needs, and refuses any key
 * whose result would not fit. checkText applies the same shape to whole texts, such as pastes,
 * undo and programmatic sets, raising letters to capitals and mapping typing aids. The Roman shape
 * has Roman letters before a dash and Cyrillic capitals with digits after it. The other shapes are
 * digit groups, letters followed by digits, or plain length limits.
 */
#include "MaskedDocEdit.h"

#include "model/RomanNumerals.h"

#include <utility>

using namespace FieldChars;

namespace {

const QChar kSpace = QLatin1Char(' ');
const QChar kDash = QLatin1Char('-');

// Only c, i, l, v and x are raised to Latin capitals here.
bool isLatinRomanSmall(QChar c) {
    return c == QLatin1Char('c') || c == QLatin1Char('i') || c == QLatin1Char('l') ||
           c == QLatin1Char('v') || c == QLatin1Char('x');
}

// The typing aids of the series: "1", "Л", "С", "У", "Х" stand for I, L, C, V, X.
QChar seriesLetter(QChar c) {
    static constexpr std::pair<char16_t, char> kAids[] = {
        {u'1', 'I'}, {u'Л', 'L'}, {u'С', 'C'}, {u'У', 'V'}, {u'Х', 'X'}};
    for (const auto& [typed, letter] : kAids)
        if (c == QChar(typed))
            return QLatin1Char(letter);
    return c;
}

bool seriesFits(QStringView series) {
    for (const QChar c : series)
        if (!RomanNumerals::isRomanLetter(c))
            return false;
    // At most nine Roman letters, and RomanNumerals::isCanonical has to accept their order.
    return series.size() <= 9 && RomanNumerals::isCanonical(series);
}

// Up to two letters, then optionally a space and up to maxDigits digits.
bool lettersDigitsFit(QStringView s, int maxDigits) {
    const qsizetype sp = s.indexOf(kSpace);
    // Without a space only up to two capitals fit, so digits alone never fit. With maxDigits 6,
    // "АБ 123456" fits and "123" does not.
    if (sp < 0)
        return s.size() <= 2 && allCyrillicCapitals(s);
    const QStringView letters = s.left(sp);
    const QStringView digits = s.mid(sp + 1);
    return letters.size() <= 2 && allCyrillicCapitals(letters) && digits.size() <= maxDigits &&
           allDigits(digits);
}

bool digitsAndSpaces(QStringView s) {
    for (const QChar c : s)
        if (!isDigit(c) && c != kSpace)
            return false;
    return true;
}

// Up to two characters, or two at most before a space and then what rest allows.
template <class Rest> bool twoThen(QStringView s, Rest rest) {
    const qsizetype sp = s.indexOf(kSpace);
    if (sp < 0)
        return s.size() <= 2;
    // The part before the space may have at most two characters. For example, fits99 takes "12
    // 3456789": the space is at 2 and seven characters follow.
    return sp <= 2 && rest(s.mid(sp + 1));
}

bool fits99(QStringView s) {
    return twoThen(s, [](QStringView rest) { return rest.size() <= 7; });
}

// Two characters, a space, two more, a space, then up to six, as in "12 34 567890".
bool fits99_(QStringView s) {
    return twoThen(s, [](QStringView rest) {
        return twoThen(rest, [](QStringView last) { return last.size() <= 6; });
    });
}

bool romanShapeFits(QStringView s) {
    const qsizetype dash = s.indexOf(kDash);
    if (dash < 0)
        return seriesFits(s);
    // For example, "XIV-АБ 123456": a Roman series, a dash, then two letters, a space and at most
    // six digits.
    return seriesFits(s.left(dash)) && lettersDigitsFit(s.mid(dash + 1), 6);
}

} // namespace

TMaskedDocEdit::TMaskedDocEdit(QWidget* parent) : TFilteredEdit(parent) {}

void TMaskedDocEdit::setEditType(TDocumentMaskEnum type) {
    type_ = type;
    shapeChanged();
}

std::optional<TFilteredEdit::KeyResult> TMaskedDocEdit::filterRoman(const QString& text, int pos,
                                                                    QChar ch) const {
    // Small Roman Latin letters and small Cyrillic letters are raised; all other characters stay
    // as typed.
    QChar c = isLatinRomanSmall(ch) ? ch.toUpper() : toCyrillicCapital(ch);
    const bool accepted =
        c == kDash || isDigit(c) || RomanNumerals::isRomanLetter(c) || isCyrillicCapital(c);
    if (!accepted)
        return std::nullopt;
    const qsizetype dash = text.indexOf(kDash);
    // A caret with no dash in the text, or at or before the dash, edits the series.
    if (dash < 0 || pos <= dash) {
        QString candidate = text;
        if (c == kDash) {
            if (dash >= 0)
                return std::nullopt;
            // The text after a newly typed dash is checked whole by checkText on the change that
            // follows.
            candidate.insert(pos, c);
            return KeyResult{candidate, pos + 1};
        }
        // A typed "х" is first raised to "Х" and then becomes the Latin X.
        c = seriesLetter(c);
        if (!RomanNumerals::isRomanLetter(c))
            return std::nullopt;
        candidate.insert(pos, c);
        const qsizetype newDash = candidate.indexOf(kDash);
        // Only the series is checked here, since the caret lies within it.
        if (!seriesFits(newDash < 0 ? QStringView(candidate)
                                    : QStringView(candidate).left(newDash)))
            return std::nullopt;
        return KeyResult{candidate, pos + 1};
    }
    if (c == kDash || !(isDigit(c) || isCyrillicCapital(c)))
        return std::nullopt;
    QString candidate = text;
    int at = pos;
    // Two characters after the dash get an automatic space: with "XIV-АБ" and the caret at 6,
    // typing "1" gives "XIV-АБ 1".
    if (at == dash + 3 && !candidate.contains(kSpace)) {
        candidate.insert(at, kSpace);
        ++at;
    }
    candidate.insert(at, c);
    // A digit right after the dash fails here, because letters must come before the space, so a
    // number without letters cannot be typed.
    if (!lettersDigitsFit(QStringView(candidate).mid(dash + 1), 6))
        return std::nullopt;
    return KeyResult{candidate, at + 1};
}

std::optional<TFilteredEdit::KeyResult> TMaskedDocEdit::filterKey(const QString& text, int pos,
                                                                  QChar ch) const {
    QString candidate = text;
    int at = pos;
    switch (type_) {
    case edtR_BB:
        return filterRoman(text, pos, ch);
    case edt99:
    case edt99_: {
        // Spaces are inserted only by the field itself.
        if (!isDigit(ch))
            return std::nullopt; // typed spaces included
        // For example, "12" followed by "3" becomes "12 3".
        if (at == 2 && !candidate.contains(kSpace)) {
            candidate.insert(at, kSpace);
            ++at;
        } else if (type_ == edt99_ && at == 5) {
            const qsizetype sp = candidate.indexOf(kSpace);
            if (sp >= 0 && !candidate.mid(sp + 1).contains(kSpace)) {
                candidate.insert(at, kSpace);
                ++at;
            }
        }
        candidate.insert(at, ch);
        if (!(type_ == edt99 ? fits99(candidate) : fits99_(candidate)))
            return std::nullopt;
        return KeyResult{candidate, at + 1};
    }
    case edtBB:
    case edtBB0: {
        const QChar c = toCyrillicCapital(ch);
        if (!isDigit(c) && !isCyrillicCapital(c))
            return std::nullopt; // typed spaces included
        if (at == 2 && !candidate.contains(kSpace)) {
            candidate.insert(at, kSpace);
            ++at;
        }
        candidate.insert(at, c);
        // edtBB allows up to six digits after the letters, and edtBB0 allows up to seven.
        if (!lettersDigitsFit(candidate, type_ == edtBB ? 6 : 7))
            return std::nullopt;
        return KeyResult{candidate, at + 1};
    }
    case edtNone1:
    case edtNone2:
        candidate.insert(at, ch);
        // Any character is accepted, up to 20 for edtNone1 and 14 for edtNone2.
        if (candidate.size() > (type_ == edtNone1 ? 20 : 14))
            return std::nullopt;
        return KeyResult{candidate, at + 1};
    }
    // A type_ outside the listed cases refuses every key.
    return std::nullopt;
}

std::optional<QString> TMaskedDocEdit::checkText(const QString& text) const {
    switch (type_) {
    case edtR_BB: {
        QString s = text;
        const qsizetype dash = s.indexOf(kDash);
        const qsizetype seriesEnd = dash < 0 ? s.size() : dash;
        for (qsizetype i = 0; i < s.size(); ++i) {
            QChar c = isLatinRomanSmall(s[i]) ? s[i].toUpper() : toCyrillicCapital(s[i]);
            // Typing aids apply only before the dash, so a "С" after it stays Cyrillic.
            if (i < seriesEnd)
                c = seriesLetter(c);
            s[i] = c;
        }
        if (!romanShapeFits(s))
            return std::nullopt;
        return s;
    }
    case edt99:
        // Only digits and spaces are allowed, and the group lengths then follow fits99.
        if (!digitsAndSpaces(text) || !fits99(text))
            return std::nullopt;
        return text;
    case edt99_:
        if (!digitsAndSpaces(text) || !fits99_(text))
            return std::nullopt;
        return text;
    case edtBB:
    case edtBB0: {
        QString s = text;
        for (QChar& c : s)
            c = toCyrillicCapital(c);
        if (!lettersDigitsFit(s, type_ == edtBB ? 6 : 7))
            return std::nullopt;
        return s;
    }
    case edtNone1:
        // The bound of 21 matches filterKey's limit of 20 characters; edtNone2 below matches its
        // limit of 14 the same way.
        if (text.size() >= 21)
            return std::nullopt;
        return text;
    case edtNone2:
        if (text.size() >= 15)
            return std::nullopt;
        return text;
    }
    // A type_ outside the listed cases accepts any text.
    return text;
}
