/*
 * Reads the central bank's rate files into one list of quotes, then merges those quotes into the
 * currency directory and rewrites the directory whole. The existing directory is read first, and
 * its CbId attributes seed a table from bank ID to three-digit code. Every bank file is then read,
 * adding quotes and more ID-to-code pairs. Only after that is each quote resolved to a currency,
 * scaled to the directory's Quantity, and either matched to an entry of the same date or collected
 * as new. New entries are put in date place at the end, and the file is written only if every step
 * succeeded.
 */
#include "RateImport.h"

#include "Directories.h"
#include "RefXml.h"
#include "model/FieldRules.h"
#include "model/TextRule.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>

namespace {

// The currency element's attribute that links the bank's ID to the three-digit code; it is kept on
// rewrite so that dynamics files, which have no NumCode, can be resolved in later imports.
const QString kCbId = QStringLiteral("CbId");

// One bank figure: value is roubles for nominal units, not yet scaled to the directory's Quantity.
struct Quote {
    QString cbId;
    QString code; // empty until resolved through cbId
    QString name;
    QDate date;
    int nominal = 0;
    Money value;
};

// A slash-separated day, month and year is read like the dotted form ParseRuDate takes.
QDate bankDate(const QString& text) {
    QString t = text.trimmed();
    t.replace(u'/', u'.');
    return ParseRuDate(t);
}

// One "Valute" or "Record" of a bank file, gathered while its children pass by.
struct Item {
    // Daily-list items carry NumCode and Name; dynamics Records carry neither, so they get their
    // code only later through cbId.
    bool valute = false;
    // The element's line in the bank file, quoted in error messages.
    qint64 line = 0;
    Quote quote;
    std::optional<QString> numCode, nominal, name, value; // the first child of each name

    // Called for each depth-3 element of the item; unknown tags are ignored, and a repeated tag
    // keeps its first text.
    void child(QStringView tag, RefXml::Walker& walk) {
        std::optional<QString>* slot = tag == u"NumCode"   ? &numCode
                                       : tag == u"Nominal" ? &nominal
                                       : tag == u"Name"    ? &name
                                       : tag == u"Value"   ? &value
                                                           : nullptr;
        if (slot && !*slot)
            *slot = walk.text().trimmed();
    }
};

// The quotes of one bank file; false with error when the file is not a rate file.
class BankFile {
public:
    // quotes and codeById are owned by the caller and shared by every file of one import.
    BankFile(const QString& path, QList<Quote>* quotes, QHash<QString, QString>* codeById)
        : path_(path), name_(QFileInfo(path).fileName()), quotes_(quotes), codeById_(codeById) {}

    // The root must be ValCurs. Each depth-2 element first closes the previous item through take()
    // and then opens its own. The last item is taken after the walk ends, and a file that yields
    // no quote at all fails.
    bool read(QString* error) {
        error_ = error;
        QString why;
        const std::optional<QByteArray> bytes = RefXml::readFile(path_, &why);
        if (!bytes)
            return fail(why);
        RefXml::Walker walk(*bytes);
        while (walk.next()) {
            if (walk.depth() == 1) {
                if (walk.name() != u"ValCurs")
                    return failWhole(QStringLiteral("Файл %1 не является файлом курсов валют "
                                                    "Банка России. Выберите XML-файл, сохраненный "
                                                    "со страницы официальных курсов.")
                                         .arg(name_));
                // fileDate_ dates every Valute; rootId_ is the fallback ID for a Record without
                // its own Id.
                fileDate_ = bankDate(walk.attribute(QLatin1String("Date")));
                rootId_ = walk.attribute(QLatin1String("ID"));
            } else if (walk.depth() == 2) {
                if (!take())
                    return false;
                begin(walk);
            } else if (walk.depth() == 3 && item_) {
                item_->child(walk.name(), walk);
            }
        }
        if (!walk.finish(&why))
            return fail(why);
        if (!take())
            return false;
        if (found_ == 0)
            return failWhole(QStringLiteral("В файле %1 нет ни одного курса").arg(name_));
        return true;
    }

private:
    // fail prefixes the file name; failWhole uses the message as given.
    bool fail(const QString& why) { return failWhole(QStringLiteral("%1: %2").arg(name_, why)); }
    bool failWhole(const QString& message) {
        *error_ = message;
        return false;
    }

    void begin(const RefXml::Walker& walk) {
        // Cleared first so that, after an element that is neither Valute nor Record, no item is
        // current and its children are skipped.
        item_.reset();
        Item item;
        item.line = walk.line();
        if (walk.name() == u"Valute") {
            item.valute = true;
            item.quote.cbId = walk.attribute(QLatin1String("ID"));
            item.quote.date = fileDate_;
        } else if (walk.name() == u"Record") {
            // A Record's own Id attribute wins when present, even if empty; otherwise the root's
            // ID is used.
            item.quote.cbId = walk.attributes().hasAttribute(QLatin1String("Id"))
                                  ? walk.attribute(QLatin1String("Id"))
                                  : rootId_;
            item.quote.date = bankDate(walk.attribute(QLatin1String("Date")));
        } else {
            return;
        }
        item_ = std::move(item);
    }

    // The item just finished, checked.
    bool take() {
        // No current item is not an error: this is the case at the first depth-2 element and after
        // an unrecognised one.
        if (!item_)
            return true;
        Item item = std::move(*item_);
        item_.reset();
        Quote& q = item.quote;
        if (item.valute) {
            q.code = item.numCode.value_or(QString());
            q.name = TextRule::cleanName(item.name.value_or(QString()));
            // Only a daily item with a three-digit code teaches the ID-to-code pair, so a Record
            // depends on the directory or on a daily file of the same import.
            if (FieldRule::isDigits(q.code, 3) && !q.cbId.isEmpty())
                codeById_->insert(q.cbId, q.code);
        }
        bool nominalOk = false;
        q.nominal = item.nominal.value_or(QString()).toInt(&nominalOk);
        const auto value = ParseRate(item.value.value_or(QString()));
        // For example, a nominal of "0", a non-positive value, or a Valute without a three-digit
        // NumCode makes the record invalid and stops the file.
        if (!q.date.isValid() || !nominalOk || q.nominal <= 0 || !value || *value <= Money() ||
            (item.valute && !FieldRule::isDigits(q.code, 3)))
            return fail(QStringLiteral("неверная запись курса (строка %1)").arg(item.line));
        // The name goes into the directory and from there into declarations.
        if (const QString fault = TextRule::fault(q.name); !fault.isEmpty())
            return fail(
                QStringLiteral("название валюты (строка %1): %2").arg(item.line).arg(fault));
        q.value = *value;
        quotes_->append(q);
        ++found_;
        return true;
    }

    QString path_;
    QString name_;
    QList<Quote>* quotes_;
    QHash<QString, QString>* codeById_;
    QString* error_ = nullptr;
    QDate fileDate_;
    QString rootId_;
    std::optional<Item> item_;
    int found_ = 0;
};

// Roubles for the directory's Quantity units; nothing when the bank's nominal
// cannot be brought to it without losing digits.
std::optional<Money> scaled(const Quote& q, int quantity) {
    // Example: a bank nominal of 10 with a directory Quantity of 100 multiplies the raw value by
    // 10, which is always exact. A nominal of 100 with a Quantity of 1 divides the raw value by
    // 100 and is refused unless the division leaves no remainder.
    if (quantity == q.nominal)
        return q.value;
    const qint64 raw = q.value.raw() * quantity;
    if (raw % q.nominal != 0)
        return std::nullopt;
    return Money::fromRaw(raw / q.nominal);
}

// The attribute helpers work on the ordered list, so the file's attribute order survives a
// rewrite.
QString attributeOf(const CurrencyFileShape::Attributes& attributes, const QString& name) {
    for (const auto& [n, v] : attributes)
        if (n == name)
            return v;
    return QString();
}

bool hasAttribute(const CurrencyFileShape::Attributes& attributes, const QString& name) {
    for (const auto& a : attributes)
        if (a.first == name)
            return true;
    return false;
}

// Replaces the first match in place; a new name goes at the end.
void setAttribute(CurrencyFileShape::Attributes& attributes, const QString& name,
                  const QString& value) {
    for (auto& a : attributes) {
        if (a.first == name) {
            a.second = value;
            return;
        }
    }
    attributes.append({name, value});
}

// A currency of the directory while quotes are merged into it.
struct Merge {
    // Later entries of an already indexed date are not listed, so a replacement always edits the
    // first entry of that date.
    QMap<QDate, int> byDate;    // the first entry of each date in the file
    // A QMap, so new entries are visited in ascending date order.
    QMap<QDate, QString> added; // new entries: their rate text
};

// The new entries in their places: each before the file's first entry of the
// next later date, the rest at the end. One pass, whatever the file's order.
void placeAdded(Currency& c, const Merge& m) {
    // Example: the file holds D1 at index 0 and D3 at index 1, and D2 and D4 are added.
    // upperBound(D2) is D3, so D2 goes before index 1; D4 has no later date and goes to the end.
    // No added date equals a file date, because the merge loop turns those into replacements.
    if (m.added.isEmpty())
        return;
    QHash<int, QList<RateEntry>> before;
    QList<RateEntry> atEnd;
    for (auto it = m.added.cbegin(); it != m.added.cend(); ++it) {
        const RateEntry entry{it.key().toString(QStringLiteral("dd.MM.yyyy")), it.value()};
        const auto later = m.byDate.upperBound(it.key());
        if (later == m.byDate.cend())
            atEnd.append(entry);
        else
            before[later.value()].append(entry);
    }
    QList<RateEntry> merged;
    merged.reserve(c.rates.size() + m.added.size());
    for (int i = 0; i < c.rates.size(); ++i) {
        merged += before.value(i);
        merged.append(c.rates.at(i));
    }
    merged += atEnd;
    c.rates = std::move(merged);
}

// elementNames and attributes are indexed in step with currencies; the import loop appends to all
// three together. Each Rate element is written with only its Date and Rate attributes.
QByteArray directoryBytes(const QList<Currency>& currencies, const CurrencyFileShape& shape) {
    RefXml::Writer w;
    w.begin(shape.rootName);
    for (const auto& [name, value] : shape.rootAttributes)
        w.attribute(name, value);
    for (int i = 0; i < currencies.size(); ++i) {
        w.begin(shape.elementNames.at(i));
        for (const auto& [name, value] : shape.attributes.at(i))
            w.attribute(name, value);
        for (const RateEntry& e : currencies.at(i).rates) {
            w.begin(u"Rate");
            w.attribute(u"Date", e.date);
            w.attribute(u"Rate", e.rate);
            w.end();
        }
        w.end();
    }
    return w.finish();
}

} // namespace

RateImportResult ImportRateFiles(const QStringList& files, const QString& ratesPath,
                                 const RateImportProgress& progress) {
    // The directory is read from and written to the same path.
    return ImportRateFiles(files, ratesPath, ratesPath, progress);
}

RateImportResult ImportRateFiles(const QStringList& files, const QString& basePath,
                                 const QString& ratesPath, const RateImportProgress& progress) {
    RateImportResult result;
    QList<Quote> quotes;
    QHash<QString, QString> codeById;

    QList<Currency> currencies;
    CurrencyFileShape shape;
    const QFileInfo base(basePath);
    // A dangling link counts as present, so reading it fails and is reported instead of an empty
    // directory replacing it.
    if (!basePath.isEmpty() && (base.exists() || base.isSymLink())) {
        QString why;
        const std::optional<QByteArray> bytes = RefXml::readFile(basePath, &why);
        std::optional<QList<Currency>> read;
        if (bytes)
            read = ReadCurrencies(*bytes, &why, &shape);
        if (!read) {
            result.error = QStringLiteral("%1: %2").arg(base.fileName(), why);
            // The import stops here, and nothing is written.
            result.directoryDamaged = true;
            return result;
        }
        currencies = std::move(*read);
    } else {
        // No directory yet: the import starts from an empty one with no root attributes.
        shape.rootName = QStringLiteral("CurrencyRates");
    }
    QHash<QString, int> byCode;
    QList<Merge> merges(currencies.size());
    for (int i = 0; i < currencies.size(); ++i) {
        const QString cbId = attributeOf(shape.attributes.at(i), kCbId);
        if (!cbId.isEmpty())
            codeById.insert(cbId, currencies.at(i).code);
        // With duplicate codes, quotes merge into the first currency that has the code.
        if (!byCode.contains(currencies.at(i).code))
            byCode.insert(currencies.at(i).code, i);
        const QList<RateEntry>& rates = currencies.at(i).rates;
        for (int r = 0; r < rates.size(); ++r) {
            const QDate d = rates.at(r).dateValue();
            if (d.isValid() && !merges[i].byDate.contains(d))
                merges[i].byDate.insert(d, r);
        }
    }

    // Every file is read before any merging, so quotes can be resolved through an ID learnt from a
    // later file.
    for (int i = 0; i < files.size(); ++i) {
        if (!BankFile(files[i], &quotes, &codeById).read(&result.error))
            return result;
        if (progress && !progress(i + 1, int(files.size()))) {
            result.cancelled = true;
            return result;
        }
    }

    for (Quote& q : quotes) {
        if (q.code.isEmpty())
            q.code = codeById.value(q.cbId);
        if (q.code.isEmpty()) {
            result.error = QStringLiteral("В файле есть курсы валюты, которой еще нет в "
                                          "справочнике (код Банка России %1). Сначала загрузите "
                                          "файл курсов на любую дату, в котором есть эта валюта, "
                                          "затем повторите загрузку.")
                               .arg(q.cbId);
            return result;
        }
        // A new currency starts with an empty Quantity, so the branch below adopts the nominal of
        // its first quote.
        int at = byCode.value(q.code, -1);
        if (at < 0) {
            at = int(currencies.size());
            currencies.append({q.code, q.name, QString(), {}});
            shape.elementNames.append(QStringLiteral("Currency"));
            shape.attributes.append(
                {{QStringLiteral("Code"), q.code}, {QStringLiteral("Name"), q.name}});
            merges.append(Merge{});
            byCode.insert(q.code, at);
            ++result.newCurrencies;
        }
        Currency& currency = currencies[at];
        CurrencyFileShape::Attributes& attributes = shape.attributes[at];
        Merge& merge = merges[at];
        // An existing CbId is never overwritten.
        if (!q.cbId.isEmpty() && !hasAttribute(attributes, kCbId))
            setAttribute(attributes, kCbId, q.cbId);
        bool quantityOk = false;
        int quantity = currency.quantity.trimmed().toInt(&quantityOk);
        // A missing Quantity is filled from the quote's nominal only while the currency has no
        // rate in the file and none added in this import. Example: the first quote has nominal
        // 100, so Quantity becomes "100", and later quotes are scaled to it.
        if (!quantityOk || quantity <= 0) {
            if (!currency.rates.isEmpty() || !merge.added.isEmpty()) {
                result.error =
                    QStringLiteral("Валюта %1: в справочнике курсов не указано, за сколько "
                                   "единиц валюты дан курс.")
                        .arg(q.code);
                return result;
            }
            quantity = q.nominal;
            currency.quantity = QString::number(quantity);
            setAttribute(attributes, QStringLiteral("Quantity"), currency.quantity);
        }
        const auto rate = scaled(q, quantity);
        if (!rate) {
            result.error =
                QStringLiteral("Курс валюты %1 на %2 дан за %3\u00a0ед., а в справочнике — "
                               "за %4\u00a0ед.; точно пересчитать его нельзя.")
                    .arg(q.code, q.date.toString(QStringLiteral("dd.MM.yyyy")))
                    .arg(q.nominal)
                    .arg(quantity);
            return result;
        }
        const QString rateText = rate->toString(u',');
        // The same date again, in the file or in this import: the bank's figure wins.
        QString* old = nullptr;
        QString oldDate;
        if (const auto same = merge.byDate.constFind(q.date); same != merge.byDate.cend()) {
            old = &currency.rates[same.value()].rate;
            oldDate = currency.rates.at(same.value()).date;
        } else if (const auto again = merge.added.find(q.date); again != merge.added.end()) {
            old = &again.value();
            oldDate = q.date.toString(QStringLiteral("dd.MM.yyyy"));
        }
        if (old) {
            const auto before = ParseRate(*old);
            // Compared as amounts, so an equal figure written differently counts as unchanged and
            // keeps the existing text.
            if (before && *before == *rate) {
                ++result.unchanged;
            } else {
                result.notes.append(
                    QStringLiteral("%1 %2: %3 -> %4").arg(q.code, oldDate, *old, rateText));
                *old = rateText;
                ++result.replaced;
            }
            continue;
        }
        // New dates wait here and are placed after the loop, so the indexes in byDate keep
        // pointing at the file's rows.
        merge.added.insert(q.date, rateText);
        ++result.added;
    }
    for (int i = 0; i < currencies.size(); ++i)
        placeAdded(currencies[i], merges.at(i));
    // Reached only when every file and quote succeeded; a write failure leaves its reason in
    // result.error with ok false.
    if (!RefXml::writeFile(ratesPath, directoryBytes(currencies, shape), &result.error))
        return result;
    result.ok = true;
    return result;
}

QString CurrencyRatesPath(const QString& folder) {
    // Every import writes this one path, so the program reads what was imported.
    return QDir(folder).filePath(QString::fromUtf16(kCurrencyRatesFile));
}

RateImportResult ImportRatesToFolder(const QStringList& files, const QString& folder,
                                     const RateImportProgress& progress) {
    // Reads from and writes to the folder's one rate file.
    return ImportRateFiles(files, CurrencyRatesPath(folder), progress);
}
