/*
 * Reads the reference directories from XML and answers lookups in them. Each reader walks a file
 * with RefXml::Walker and takes one row per element at depth 2; currencies also take their rate
 * elements at depth 3. A walk error discards all rows. loadFiles loads the four directories in
 * turn through loadOne, which tries each place in search order. The inspections come first because
 * a broken program copy of them ends loading with a fatal message. Dates and rates are parsed by
 * strict checks, so malformed text is refused rather than rounded.
 */
#include "Directories.h"

#include "RefXml.h"
#include "model/TextRule.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

QString InspectionsLanguageMessage() {
    return QStringLiteral("Поменяйте язык и региональные стандарты ОС на русские. Или обратитесь "
                          "на горячую линию программы: ") +
           QString::fromUtf16(kSupportEmail);
}

QDate ParseRuDate(const QString& text) {
    // By hand: a directory of years of rates reads hundreds of thousands of
    // dates, and a format parse costs microseconds each.
    const QStringView t = QStringView(text).trimmed();
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int k = 0;
    for (const QChar c : t) {
        if (c == QLatin1Char('.')) {
            if (++k > 2)
                return QDate();
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // No part may exceed four digits, which also keeps parts from overflowing.
            if (++digits[k] > 4)
                return QDate();
            parts[k] = parts[k] * 10 + (c.unicode() - u'0');
        } else {
            return QDate();
        }
    }
    // Day and month take one or two digits and the year exactly four: "1.2.2024" is 1 February
    // 2024, while "01.02.24" is refused. An impossible day such as 31.02 gives an invalid QDate.
    if (k != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 ||
        digits[2] != 4)
        return QDate();
    return QDate(parts[2], parts[1], parts[0]);
}

QDate RateEntry::dateValue() const {
    return ParseRuDate(date);
}

std::optional<Money> ParseRate(const QString& text) {
    QString t = text.trimmed();
    t.replace(u',', u'.');
    // Rounding a rate to fit would change every amount converted with it.
    const qsizetype point = t.indexOf(u'.');
    // More than four decimals is refused: "75,12345" gives nothing, while "75,1234" goes on to be
    // parsed.
    if (point >= 0 && t.size() - point - 1 > 4)
        return std::nullopt;
    return Money::parse(t);
}

std::optional<Money> RateEntry::rateValue() const {
    return ParseRate(rate);
}

int Currency::quantityValue() const {
    bool ok = false;
    const int value = quantity.trimmed().toInt(&ok);
    // Text that is not a whole number, or is zero or negative, gives 0.
    return ok && value > 0 ? value : 0;
}

namespace {

QString cleanName(const QString& text) {
    return TextRule::cleanName(text);
}

CurrencyFileShape::Attributes allAttributes(const RefXml::Walker& walk) {
    CurrencyFileShape::Attributes out;
    out.reserve(walk.attributes().size());
    for (const QXmlStreamAttribute& a : walk.attributes())
        out.append({a.qualifiedName().toString(), a.value().toString()});
    return out;
}

} // namespace

std::optional<QList<CodeName>> ReadCodeNames(const QByteArray& bytes, QString* error) {
    QList<CodeName> rows;
    RefXml::Walker walk(bytes);
    while (walk.next()) {
        // Depth 2 is each child of the root element; the row takes its Code attribute, and its
        // text as the name.
        if (walk.depth() == 2) {
            const QString code = walk.attribute(QLatin1String("Code"));
            rows.append({code, cleanName(walk.text())});
        }
    }
    if (!walk.finish(error))
        return std::nullopt;
    return rows;
}

std::optional<QList<OkvedEntry>> ReadOkved(const QByteArray& bytes, QString* error) {
    QList<OkvedEntry> rows;
    RefXml::Walker walk(bytes);
    while (walk.next()) {
        if (walk.depth() == 2)
            rows.append({walk.attribute(QLatin1String("GRUP")),
                         walk.attribute(QLatin1String("Kod")),
                         cleanName(walk.attribute(QLatin1String("Name"))),
                         walk.attribute(QLatin1String("OKVED"))});
    }
    if (!walk.finish(error))
        return std::nullopt;
    return rows;
}

std::optional<QList<Currency>> ReadCurrencies(const QByteArray& bytes, QString* error,
                                              CurrencyFileShape* shape) {
    QList<Currency> rows;
    RefXml::Walker walk(bytes);
    while (walk.next()) {
        // The root's and each currency element's names and attributes are recorded in file order,
        // and only when shape is given.
        if (walk.depth() == 1 && shape) {
            shape->rootName = walk.name().toString();
            shape->rootAttributes = allAttributes(walk);
        } else if (walk.depth() == 2) {
            rows.append({walk.attribute(QLatin1String("Code")),
                         cleanName(walk.attribute(QLatin1String("Name"))),
                         walk.attribute(QLatin1String("Quantity")),
                         {}});
            if (shape) {
                shape->elementNames.append(walk.name().toString());
                shape->attributes.append(allAttributes(walk));
            }
        } else if (walk.depth() == 3) {
            // A rate element belongs to the currency element read last before it.
            rows.last().rates.append(
                {walk.attribute(QLatin1String("Date")), walk.attribute(QLatin1String("Rate"))});
        }
    }
    if (!walk.finish(error))
        return std::nullopt;
    return rows;
}

std::optional<QList<Currency>> LoadCurrencies(const QString& path, QString* error) {
    const std::optional<QByteArray> bytes = RefXml::readFile(path, error);
    if (!bytes)
        return std::nullopt;
    return ReadCurrencies(*bytes, error);
}

int FindCodeRow(const QList<CodeName>& rows, const QString& code) {
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).code == code)
            return i;
    }
    return -1;
}

int CurrencyPreselectRow(const QList<Currency>& rows, const QString& code) {
    // An empty code looks for the row coded "0". A code that is not found selects the first row,
    // and an empty list gives -1.
    const QString wanted = code.isEmpty() ? QStringLiteral("0") : code;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).code == wanted)
            return i;
    }
    return rows.isEmpty() ? -1 : 0;
}

namespace {

// One directory file's place to look, in search order.
struct Place {
    QString path;
    bool user = false; // the user's data folder: a damaged file there is skipped
};

using Locate = std::function<QList<Place>(const QString& name)>;

// A file of the user's that is damaged is named with what is wrong, and the next
// place's file is taken. A broken file of the program's own is read as it always
// was: the inspections stop the program, the others are left out.
template <typename Rows, typename Read>
std::optional<Rows> loadOne(const QString& name, const Locate& locate, Read read,
                            RefDirectories& dirs, bool* programFileBroken) {
    QString damaged;
    std::optional<Rows> rows;
    for (const Place& place : locate(name)) {
        const QFileInfo info(place.path);
        // A place with no file is passed over without a warning. A link whose target is missing
        // counts as present and is read.
        if (!info.exists() && !info.isSymLink())
            continue;
        QString why;
        if (const std::optional<QByteArray> bytes = RefXml::readFile(place.path, &why)) {
            rows = read(*bytes, &why);
            // A user's file that reads without error but holds no row counts as damaged, so the
            // next place is tried.
            if (rows && place.user && rows->isEmpty()) {
                rows.reset();
                why = QStringLiteral("в справочнике нет ни одной записи");
            }
        }
        if (rows)
            break;
        // The program's own file is not passed over when broken: the search stops there with no
        // warning, and only a caller that asked is told.
        if (!place.user) {
            if (programFileBroken)
                *programFileBroken = true;
            break;
        }
        damaged = QStringLiteral("Справочник %1 не прочитан: %2.")
                      .arg(QDir::toNativeSeparators(place.path), why);
        dirs.warnings.append(damaged);
    }
    // damaged is set only for this directory, so the last warning names this directory's last
    // damaged file. It is extended with whether a later place supplied the rows.
    if (!dirs.warnings.isEmpty() && !damaged.isEmpty())
        dirs.warnings.last() += rows ? QStringLiteral(" Программа использует справочник, "
                                                      "поставляемый с ней.")
                                     : QStringLiteral(" Другого такого справочника нет, "
                                                      "программа работает без него.");
    return rows;
}

RefDirectories loadFiles(const Locate& locate) {
    RefDirectories dirs;
    bool inspectionsBroken = false;
    dirs.inspections = loadOne<QList<CodeName>>(
        QString::fromUtf16(kInspectionsFile), locate,
        [](const QByteArray& b, QString* e) { return ReadCodeNames(b, e); }, dirs,
        &inspectionsBroken);
    // None of the other directories is read then.
    if (inspectionsBroken) {
        dirs.fatalMessage = InspectionsLanguageMessage();
        return dirs;
    }
    dirs.countries = loadOne<QList<CodeName>>(
        QString::fromUtf16(kCountriesFile), locate,
        [](const QByteArray& b, QString* e) { return ReadCodeNames(b, e); }, dirs, nullptr);
    dirs.okved = loadOne<QList<OkvedEntry>>(
        QString::fromUtf16(kOkvedFile), locate,
        [](const QByteArray& b, QString* e) { return ReadOkved(b, e); }, dirs, nullptr);
    dirs.currencies = loadOne<QList<Currency>>(
        QString::fromUtf16(kCurrencyRatesFile), locate,
        [](const QByteArray& b, QString* e) { return ReadCurrencies(b, e); }, dirs, nullptr);
    return dirs;
}

} // namespace

RefDirectories RefDirectories::load(const QString& folder) {
    const QDir dir(folder);
    // Every place here counts as the program's, so a broken file is never skipped in favour of
    // another.
    return loadFiles([&](const QString& name) {
        return QList<Place>{{dir.filePath(name), false}};
    });
}

RefDirectories RefDirectories::load(const DataFolders& folders) {
    return loadFiles([&](const QString& name) {
        QList<Place> places;
        // A folder equal to the user's folder marks its file as the user's; searchOrder holds each
        // folder once.
        for (const QString& folder : folders.searchOrder())
            places.append({QDir(folder).filePath(name), folder == folders.user});
        return places;
    });
}

const Currency* RefDirectories::FindCurrency(const QString& code) const {
    // Nothing when the code is empty or the currency directory was not loaded; otherwise the first
    // currency with that code.
    if (code.isEmpty() || !currencies)
        return nullptr;
    for (const Currency& c : *currencies) {
        if (c.code == code)
            return &c;
    }
    return nullptr;
}

std::optional<RateEntry> RefDirectories::FindRate(const QString& code, QDate date) const {
    const Currency* currency = FindCurrency(code);
    if (!currency || !date.isValid())
        return std::nullopt;
    // wanted is the date as zero-padded text, compared with each entry's date text as written.
    const QString wanted = date.toString(QStringLiteral("dd.MM.yyyy"));
    std::optional<RateEntry> choice;
    for (const RateEntry& entry : currency->rates) {
        // A date written without leading zeros still counts as the same day.
        const QDate entryDate = entry.dateValue();
        if (entry.date == wanted || entryDate == date)
            return entry;
        // Without an exact match, the result is the last entry, in file order, dated before the
        // date. With entries for 10.01 and 12.01 in that order, 11.01 gets the 10.01 rate. Entries
        // with later or unreadable dates are ignored, and if none is earlier the result is
        // nothing.
        if (entryDate.isValid() && entryDate < date)
            choice = entry;
    }
    return choice;
}
