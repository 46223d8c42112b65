#pragma once

#include "DataFolders.h"
#include "model/ProgrammDef.h"
#include "storage/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The directory files, read once at start-up. Each is optional: a missing one
// leaves its picker or lookup out.

inline constexpr char16_t kInspectionsFile[] = u"InspectionNumbers.xml";
inline constexpr char16_t kCountriesFile[] = u"Oksm.xml";
inline constexpr char16_t kOkvedFile[] = u"Sp_OKVED2.xml";
inline constexpr char16_t kCurrencyRatesFile[] = u"CurrencyRates.xml";

// Where the user is sent when the inspections file does not parse.
inline constexpr char16_t kSupportEmail[] = u"support@qarv.example";
QString InspectionsLanguageMessage();

struct OkvedEntry {
    QString grup; // level "1" to "6"
    QString kod;  // a child's Kod begins with its parent's
    QString name;
    QString okved; // what the declaration receives
};

struct RateEntry {
    QString date; // "DD.MM.YYYY" as written
    QString rate; // roubles for the currency's Quantity units, decimal text
    QDate dateValue() const;
    // Either decimal separator; nothing when not a number of up to four decimals.
    std::optional<Money> rateValue() const;
};

struct Currency {
    QString code; // three digits
    QString name;
    QString quantity;          // units the rate is quoted for
    QList<RateEntry> rates;    // file order
    int quantityValue() const; // 0 when missing
};

struct RefDirectories {
    std::optional<QList<CodeName>> inspections;
    std::optional<QList<CodeName>> countries;
    std::optional<QList<OkvedEntry>> okved;
    std::optional<QList<Currency>> currencies;
    // Set when the program's own inspections file does not parse: the caller
    // shows it and ends the program.
    QString fatalMessage;
    // A directory file of the user's data folder that could not be read, one
    // message each: which file, what is wrong with it, what is used instead.
    // The program goes on with the shipped file.
    QStringList warnings;

    // In this order: inspections, countries, OKVED, currency rates. Files other
    // than the inspections that do not parse count as absent.
    static RefDirectories load(const QString& folder);
    // Each file from the first of the folders that has it; one in the user's
    // folder that cannot be read or holds no entry gives a warning and the
    // next folder's file.
    static RefDirectories load(const DataFolders& folders);

    // The first currency with the code; nothing for an empty code or no file.
    const Currency* FindCurrency(const QString& code) const;
    // The entry of the date itself, else the last entry in file order dated
    // before it; never one dated after it.
    std::optional<RateEntry> FindRate(const QString& code, QDate date) const;
};

// What a rewrite of the currency directory keeps besides the codes, names and
// rates: the root and each currency element as the file has them.
struct CurrencyFileShape {
    using Attributes = QList<std::pair<QString, QString>>;
    QString rootName;
    Attributes rootAttributes;
    QStringList elementNames;     // one per currency
    QList<Attributes> attributes; // one per currency: all of them, in order
};

// The readers of the directory files, from the file's bytes, in one pass
// bounded in depth. Names lose their control characters (a NUL padding, a line
// break of a hand-made file). Nothing, with the reason in Russian, when the
// bytes are no such file.
std::optional<QList<CodeName>> ReadCodeNames(const QByteArray& bytes, QString* error = nullptr);
std::optional<QList<OkvedEntry>> ReadOkved(const QByteArray& bytes, QString* error = nullptr);
std::optional<QList<Currency>> ReadCurrencies(const QByteArray& bytes, QString* error = nullptr,
                                              CurrencyFileShape* shape = nullptr);
// The currency directory at path.
std::optional<QList<Currency>> LoadCurrencies(const QString& path, QString* error = nullptr);

// The first row whose code equals code, or -1.
int FindCodeRow(const QList<CodeName>& rows, const QString& code);
// The currency picker's choice on opening: an empty code looks for "0", and with
// no match the first row is taken; -1 for an empty list.
int CurrencyPreselectRow(const QList<Currency>& rows, const QString& code);

// A rate in roubles with either decimal separator and at most four decimals.
std::optional<Money> ParseRate(const QString& text);

// "DD.MM.YYYY"; one-digit day and month are read too.
QDate ParseRuDate(const QString& text);
