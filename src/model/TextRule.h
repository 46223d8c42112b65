#pragma once

#include <QString>
#include <QStringList>

// What a text of the declaration may hold. The document file and the exchange
// file are windows-1251, and the exchange file takes no control characters: a
// line break would reach the tax office as "&#10;", most others make a file no
// reader accepts. The input fields, the JSON form and the whole-document check
// all ask here, so they agree on every character.
namespace TextRule {

// Line breaks, tabs, the other C0 and C1 controls, DEL, and the Unicode line and
// paragraph separators.
bool isControl(char32_t c);

// The index of the first character no text may hold (a control character, or
// one windows-1251 lacks), or -1.
qsizetype firstUnwritable(QStringView text);
inline bool isWritable(QStringView text) {
    return firstUnwritable(text) < 0;
}
// How many characters of text no text may hold.
qsizetype unwritableCount(QStringView text);

// The character at index as the user is told of it: "перевод строки",
// "управляющий символ U+001B", "«ā» (U+0101)"; a surrogate pair counts as one.
QString describe(QStringView text, qsizetype index);
// The text as a message quotes it: control characters written as \n, \t,
// \x1b, and a long text cut to its first 40 characters.
QString shown(QStringView text);
// Why a text cannot be kept, for the user ("в тексте «Сидоров\n» недопустимый
// символ: перевод строки"); empty when it can.
QString fault(QStringView text);

// A pasted text as a field takes it: every run of line breaks, tabs and other
// control characters becomes one blank, and the blanks around are dropped
// ("Сидоров\n" becomes "Сидоров", "Иванов\r\nИван" becomes "Иванов Иван").
QString cleanPasted(QStringView text);
// The same for a name read from outside (a directory, a SOUN table): a NUL
// padding or a stray control byte becomes a blank, and blanks around go.
inline QString cleanName(QStringView text) {
    return cleanPasted(text);
}

// The distinct characters of text that windows-1251 lacks, each described as
// by describe(), in order of first appearance.
QStringList missingFromWindows1251(QStringView text);

} // namespace TextRule
