/*
 * Checks and prepares user text that must be written in windows-1251. firstUnwritable finds the
 * first C0 control, DEL or character the encoding lacks, and fault turns it into a Russian
 * message. That message shows the text escaped and cut to 40 units, naming the character through
 * describe. cleanPasted turns control characters in pasted text into single spaces and trims the
 * ends. missingFromWindows1251 lists each distinct non-control character that has no windows-1251
 * form.
 */
#include "TextRule.h"

#include "storage/Cp1251.h"

#include <QSet>
#include <utility>

namespace TextRule {

namespace {

constexpr qsizetype kShownLength = 40;

// The characters the user is told of by name.
constexpr std::pair<char32_t, const char*> kNamedCharacters[] = {
    {U'\n', "перевод строки"},
    {U'\r', "возврат каретки"},
    {U'\t', "табуляция"},
    {0, "нулевой символ"},
};

// The code point at index and how many units it takes.
std::pair<char32_t, int> codeAt(QStringView text, qsizetype index) {
    const QChar c = text[index];
    // A high surrogate without a following low one, including one at the end, is returned alone
    // with a length of 1.
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[index + 1]), 2};
    return {c.unicode(), 1};
}

QString codePoint(char32_t c) {
    // Pads to at least four hex digits, so 0xA gives "U+000A", while a code above FFFF keeps all
    // its digits.
    return QStringLiteral("U+%1").arg(qulonglong(c), 4, 16, QLatin1Char('0')).toUpper();
}

bool hasWindows1251Form(QStringView one) {
    return Cp1251::canEncode(one);
}

} // namespace

bool isControl(char32_t c) {
    // Covers the C0 controls, DEL, the C1 range and the line and paragraph separators.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

qsizetype firstUnwritable(QStringView text) {
    // Every control character but the C0 ones and DEL already lacks a
    // windows-1251 form, so one scan for those is enough beside the encoder's.
    const qsizetype missing = Cp1251::firstUnencodableAt(text);
    // Only the part before the encoder's first failure is scanned, so the earlier of the two
    // positions wins. A negative value from the encoder, meaning nothing is missing, is returned
    // when no C0 control or DEL is found either.
    const qsizetype end = missing < 0 ? text.size() : missing;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x20 || u == 0x7F)
            return i;
    }
    return missing;
}

qsizetype unwritableCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        count += firstUnwritable(text.mid(i, 1)) == 0 ? 1 : 0;
    return count;
}

QString describe(QStringView text, qsizetype index) {
    const auto [c, units] = codeAt(text, index);
    // Named characters are checked before the general control case, so a tab reads "табуляция"
    // rather than a code point.
    for (const auto& [named, name] : kNamedCharacters)
        if (c == named)
            return QString::fromUtf8(name);
    if (isControl(c))
        return QStringLiteral("управляющий символ ") + codePoint(c);
    // Only visible characters are quoted. Spaces and non-spacing marks such as a combining accent
    // are given by code point alone.
    if (QChar::isPrint(c) && !QChar::isSpace(c) && QChar::category(c) != QChar::Mark_NonSpacing)
        return QStringLiteral("«%1» (%2)").arg(text.mid(index, units).toString(), codePoint(c));
    return QStringLiteral("символ ") + codePoint(c);
}

QString shown(QStringView text) {
    QString out;
    qsizetype i = 0;
    for (; i < text.size() && i < kShownLength; ++i) {
        const char16_t u = text[i].unicode();
        if (!isControl(u)) {
            out += text[i];
            continue;
        }
        switch (u) {
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += u < 0x100 ? QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'))
                             : QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        }
    }
    // A pair is never cut in half.
    if (i < text.size() && i > 0 && text[i - 1].isHighSurrogate()) {
        // The low surrogate is added past the 40-unit limit so the last character stays whole.
        out += text[i];
        ++i;
    }
    if (i < text.size())
        out += QStringLiteral("…");
    return out;
}

QString fault(QStringView text) {
    const qsizetype at = firstUnwritable(text);
    if (at < 0)
        return QString();
    const QString where = QStringLiteral("в тексте «%1» недопустимый символ: ").arg(shown(text));
    // Control characters are rejected as controls, so they get no encoding remark.
    if (isControl(codeAt(text, at).first))
        return where + describe(text, at);
    return where + describe(text, at) + QStringLiteral(", его нет в кодировке windows-1251");
}

QString cleanPasted(QStringView text) {
    // Most texts need nothing: a directory's thousands of names are read so.
    bool clean = text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace());
    // The fast path returns the text unchanged when there are no edge spaces and no control
    // characters.
    for (qsizetype i = 0; clean && i < text.size(); ++i)
        clean = !isControl(text[i].unicode());
    if (clean)
        return text.toString();
    QString out;
    out.reserve(text.size());
    bool gap = false;
    for (const QChar c : text) {
        // A run of control characters becomes one space, and a space just after the run is
        // dropped, so "a \n b" becomes "a b" and "a\n\nb" becomes "a b".
        if (isControl(c.unicode())) {
            gap = true;
            continue;
        }
        // A line break with blanks beside it leaves one blank, not several.
        if (gap && !out.endsWith(QLatin1Char(' ')))
            out += QLatin1Char(' ');
        if (gap && c == QLatin1Char(' '))
            continue;
        gap = false;
        out += c;
    }
    // trimmed() removes the space a leading or trailing break would leave.
    return out.trimmed();
}

QStringList missingFromWindows1251(QStringView text) {
    QStringList out;
    QSet<char32_t> seen;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, units] = codeAt(text, i);
        // Controls are left out; each missing code point is listed once, at its first occurrence.
        if (!isControl(c) && !hasWindows1251Form(text.mid(i, units)) && !seen.contains(c)) {
            seen.insert(c);
            out << describe(text, i);
        }
        i += units;
    }
    return out;
}

} // namespace TextRule
