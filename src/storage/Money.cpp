/*
 * Converts money amounts between text and a raw signed 64-bit count that carries four decimal
 * places. Both parse overloads run one template over UTF-16 or Latin-1 text. It trims blanks,
 * takes an optional sign, whole digits and an optional separator with fractional digits, and
 * refuses anything outside qint64's range. format writes the shortest text with '.' as the point,
 * and toString swaps in the separator asked for.
 */
#include "Money.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace {

inline char16_t unitOf(QChar c) {
    return c.unicode();
}
inline char16_t unitOf(char c) {
    return char16_t(static_cast<unsigned char>(c));
}
inline bool isSpace(char16_t u) {
    return u == ' ' || u == '\t' || u == '\r' || u == '\n';
}

// A fifth fractional digit rounds the fourth, and any further digits are checked but dropped. With
// '.' as the separator, "1.23456" keeps frac 2345 and rounds it up to 2346.
template <typename View> std::optional<Money> parseText(View text, char16_t separator) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isSpace(unitOf(text[begin])))
        ++begin;
    while (end > begin && isSpace(unitOf(text[end - 1])))
        --end;
    if (begin == end)
        return std::nullopt;
    qsizetype i = begin;
    bool negative = false;
    if (unitOf(text[i]) == '-' || unitOf(text[i]) == '+') {
        negative = unitOf(text[i]) == '-';
        ++i;
    }
    auto digitAt = [&](qsizetype k) {
        const char16_t u = unitOf(text[k]);
        return u >= '0' && u <= '9' ? int(u - '0') : -1;
    };
    // The whole range of the type: the most negative value has one unit more.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 whole = 0;
    int wholeDigits = 0;
    for (; i < end && digitAt(i) >= 0; ++i, ++wholeDigits) {
        whole = whole * 10 + quint64(digitAt(i));
        // Checking against limit / kScale at each digit keeps whole * kScale within limit below,
        // and stops before the unsigned arithmetic can wrap.
        if (whole > limit / Money::kScale)
            return std::nullopt;
    }
    quint64 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < end && unitOf(text[i]) == separator) {
        ++i;
        for (; i < end && digitAt(i) >= 0; ++i, ++fracDigits) {
            if (fracDigits < 4)
                frac = frac * 10 + quint64(digitAt(i));
            else if (fracDigits == 4)
                roundUp = digitAt(i) >= 5;
        }
        // Pads the fraction to four places, so ".5" gives 5000.
        for (int k = fracDigits; k < 4; ++k)
            frac *= 10;
    }
    // Refuses trailing characters and text with no digits at all, such as "-" or "." alone.
    if (i != end || wholeDigits + fracDigits == 0)
        return std::nullopt;
    const quint64 scaled = whole * Money::kScale;
    const quint64 rest = frac + (roundUp ? 1 : 0);
    // The rounding carry can push a value at the very limit over it, so the sum is checked by
    // subtraction.
    if (rest > limit - scaled)
        return std::nullopt;
    const quint64 magnitude = scaled + rest;
    // Negating in unsigned arithmetic keeps the most negative value exact.
    return Money::fromRaw(negative ? qint64(quint64(0) - magnitude) : qint64(magnitude));
}

} // namespace

std::optional<Money> Money::parse(QStringView text, QChar separator) {
    return parseText(text, separator.unicode());
}

std::optional<Money> Money::parse(QByteArrayView latin1, char separator) {
    return parseText(latin1, unitOf(separator));
}

// Writes at most kMaxTextLength bytes with no terminator and returns their count. Trailing zeros
// of the fraction are dropped: a fraction of 2500 prints as ".25", and a zero fraction prints no
// point at all.
int Money::format(char* out) const {
    const bool negative = raw_ < 0;
    // Work on the magnitude as unsigned so the most negative value is safe.
    const quint64 magnitude = negative ? quint64(0) - quint64(raw_) : quint64(raw_);
    char* p = out;
    if (negative)
        *p++ = '-';
    p = std::to_chars(p, out + kMaxTextLength, magnitude / kScale).ptr;
    const auto frac = unsigned(magnitude % kScale);
    if (frac != 0) {
        const char digits[4] = {char('0' + frac / 1000), char('0' + frac / 100 % 10),
                                char('0' + frac / 10 % 10), char('0' + frac % 10)};
        int n = 4;
        while (digits[n - 1] == '0')
            --n;
        *p++ = '.';
        std::memcpy(p, digits, std::size_t(n));
        p += n;
    }
    return int(p - out);
}

QString Money::toString(QChar separator) const {
    char buffer[kMaxTextLength];
    QString s = QString::fromLatin1(buffer, format(buffer));
    // format emits '.' only as the decimal point, so replacing that one character is enough.
    if (separator != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), separator);
    return s;
}
