/*
 * Turns JSON text into a checked top-level object and reads its values into the model's fields.
 * ParseObject lets QJsonDocument parse first and words its errors in Russian through ParseFault.
 * It then walks the same bytes with DuplicateKeys, a check QJsonDocument does not make. A Reader
 * then serves one object: each typed getter looks the key up through value(), which records the
 * key as used. The getter converts the value with one of the static conversions and throws
 * EJsonError naming the full path on any mismatch. finish() comes after every key has been asked
 * for, since it refuses whatever is left unused.
 */
#include "JsonIO.h"

#include "TextRule.h"
#include "storage/DateTime.h"

#include <QJsonDocument>
#include <utility>
#include <vector>

#include <cmath>

namespace JsonIO {

namespace {

// Qt words its parse errors in English only.
QString ParseFault(QJsonParseError::ParseError e) {
    switch (e) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("не закрыт объект");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("нет двоеточия после ключа");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("не закрыт массив");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("нет запятой между значениями");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("недопустимое значение");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("текст оборван на числе");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("недопустимое число");
    case QJsonParseError::IllegalEscapeSequence:
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("недопустимый знак в строке");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("не закрыта строка");
    case QJsonParseError::MissingObject:
        return QStringLiteral("ожидается объект");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("слишком глубокая вложенность");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("слишком большой файл");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("лишний текст в конце");
    default:
        return QStringLiteral("ошибка разбора");
    }
}

// The one-letter escapes that stand for a control character.
constexpr std::pair<char, char16_t> kShortEscapes[] = {
    {'b', u'\b'}, {'f', u'\f'}, {'n', u'\n'}, {'r', u'\r'}, {'t', u'\t'}};

// Walks JSON text that QJsonDocument has already accepted, so it may assume
// the grammar holds; it only tracks where it is and which keys each open
// object has had.
class DuplicateKeys {
public:
    explicit DuplicateKeys(const QByteArray& bytes) : s_(bytes) {}

    // The path of the first key given twice, or nothing.
    std::optional<QString> find() {
        // One frame per open object or array; pendingKey is the last key read, which names the
        // object or array that opens right after it.
        std::vector<Frame> open;
        QString pendingKey;
        for (i_ = 0; i_ < s_.size(); ++i_) {
            const char c = s_[i_];
            switch (c) {
            case '{':
            case '[':
                // The child's path comes from the enclosing frame before the push: the pending key
                // in an object, the current index in an array. A new object starts expecting a
                // key, a new array starts at index 0.
                open.push_back({c == '{', childPath(open, pendingKey), {}, 0, c == '{'});
                break;
            case '}':
            case ']':
                open.pop_back();
                break;
            // After a comma an object expects its next key and an array moves to its next index;
            // the top level is an object, so a comma always has an open frame.
            case ',':
                if (open.back().object)
                    open.back().expectKey = true;
                else
                    ++open.back().index;
                break;
            case '"': {
                // Only a string in key position is read in full; string values are skipped, so a
                // quote, comma or brace inside them never counts as structure.
                if (!open.empty() && open.back().object && open.back().expectKey) {
                    pendingKey = readString();
                    Frame& f = open.back();
                    if (f.keys.contains(pendingKey))
                        return keyPath(f.path, pendingKey);
                    f.keys.insert(pendingKey);
                    f.expectKey = false;
                } else {
                    skipString();
                }
                break;
            }
            default:
                break;
            }
        }
        return std::nullopt;
    }

private:
    struct Frame {
        bool object;
        QString path;
        QSet<QString> keys;
        int index;
        bool expectKey;
    };

    static QString keyPath(const QString& parent, const QString& key) {
        return parent.isEmpty() ? key : parent + QLatin1Char('.') + key;
    }

    static QString childPath(const std::vector<Frame>& open, const QString& pendingKey) {
        if (open.empty())
            return QString();
        const Frame& f = open.back();
        return f.object ? keyPath(f.path, pendingKey)
                        : f.path + QStringLiteral("[%1]").arg(f.index);
    }

    // Moves i_ onto the closing quote; a backslash carries the loop past the character it escapes,
    // so an escaped quote does not end the string.
    void skipString() {
        for (++i_; i_ < s_.size() && s_[i_] != '"'; ++i_)
            if (s_[i_] == '\\')
                ++i_;
    }

    // The string starting at the quote under i_, its escapes resolved; i_ ends
    // on the closing quote.
    QString readString() {
        // Plain bytes gather in run and are decoded as UTF-8 only at an escape or at the end, so a
        // multi-byte character is never split.
        QString out;
        QByteArray run;
        const auto flush = [&] {
            out += QString::fromUtf8(run);
            run.clear();
        };
        for (++i_; i_ < s_.size() && s_[i_] != '"'; ++i_) {
            if (s_[i_] != '\\') {
                run += s_[i_];
                continue;
            }
            flush();
            const char e = s_[++i_];
            if (e == 'u') {
                out += QChar(char16_t(s_.mid(i_ + 1, 4).toUShort(nullptr, 16)));
                i_ += 4;
                continue;
            }
            QChar c = QLatin1Char(e); // '"', '\\', '/' stand for themselves
            for (const auto& [letter, meant] : kShortEscapes)
                if (e == letter)
                    c = QChar(meant);
            out += c;
        }
        flush();
        return out;
    }

    const QByteArray& s_;
    qsizetype i_ = 0;
};

} // namespace

// The order matters: DuplicateKeys assumes the grammar that only a successful parse guarantees,
// and a top level that is not an object is refused before it is walked.
QJsonObject ParseObject(const QByteArray& bytes, const QString& name) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (doc.isNull())
        throw EJsonError(QStringLiteral("%1: текст не является JSON (%2, знак %3)")
                             .arg(name, ParseFault(parseError.error))
                             .arg(parseError.offset));
    if (!doc.isObject())
        throw EJsonError(QStringLiteral("%1: ожидается объект").arg(name));
    if (const auto twice = DuplicateKeys(bytes).find())
        throw EJsonError(QStringLiteral("%1: ключ задан дважды").arg(*twice));
    return doc.object();
}

QJsonValue money(Money value) {
    return value.toString();
}

// tDateTime is a date as the storage keeps it; TDateTime::toDate turns it into a calendar date,
// written as yyyy-MM-dd.
QJsonValue date(double tDateTime) {
    return TDateTime::toDate(tDateTime).toString(QStringLiteral("yyyy-MM-dd"));
}

// Any nonzero byte writes true, so a stored 2 comes back as 1 through flagValue.
QJsonValue flag(quint8 value) {
    return value != 0;
}

Reader::Reader(const QJsonObject& object, const QString& path) : object_(object), path_(path) {}

bool Reader::has(const char* key) const {
    return object_.contains(QLatin1String(key));
}

QString Reader::path(const char* key) const {
    return path_.isEmpty() ? QString::fromLatin1(key) : path_ + QLatin1Char('.') + key;
}

QString Reader::itemPath(const char* key, std::size_t i) const {
    return path(key) + QStringLiteral("[%1]").arg(i);
}

// Every getter reaches the object through here, and this is what marks a key used for finish();
// has() looks without marking.
std::optional<QJsonValue> Reader::value(const char* key) {
    const QString k = QString::fromLatin1(key);
    const auto it = object_.constFind(k);
    if (it == object_.constEnd())
        return std::nullopt;
    used_.insert(k);
    return it.value();
}

void Reader::wrongType(const QString& path, const char* expected) {
    throw EJsonError(QStringLiteral("%1: ожидается %2").arg(path, QString::fromUtf8(expected)));
}

// The field is assigned only after both the type and TextRule::fault pass, so a refused value
// leaves the old text in place.
void Reader::text(const char* key, QString& field) {
    if (const auto v = value(key)) {
        if (!v->isString())
            wrongType(path(key), "строка");
        QString text = v->toString();
        const QString fault = TextRule::fault(text);
        if (!fault.isEmpty())
            throw EJsonError(path(key) + QStringLiteral(": ") + fault);
        field = std::move(text);
    }
}

Money Reader::moneyValue(const QJsonValue& v, const QString& path) {
    if (!v.isString())
        wrongType(path, "сумма строкой, например \"1234.5\"");
    const QString text = v.toString();
    const std::optional<Money> m = Money::parse(text);
    if (!m)
        wrongType(path, "сумма строкой, например \"1234.5\"");
    // The parser rounds past four decimals, as a document file's reader must; a
    // figure given here is taken as given or not at all.
    QString given = text.trimmed();
    // Trailing zeros are dropped only when there is a decimal point, so "100" stays whole.
    // Example: "1.12340" becomes "1.1234", four places, accepted; "1.12345" has five and is
    // refused, where Money::parse alone would have rounded it.
    const qsizetype point = given.indexOf(QLatin1Char('.'));
    while (point >= 0 && given.endsWith(QLatin1Char('0')))
        given.chop(1);
    if (point >= 0 && given.size() - point - 1 > 4)
        throw EJsonError(path + QStringLiteral(": слишком много знаков после запятой: ") + text);
    return *m;
}

double Reader::dateValue(const QJsonValue& v, const QString& path) {
    // The text is parsed before the type is checked; a non-string gives an empty text and an
    // invalid date, so it meets the same refusal.
    const QDate d = QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd"));
    if (!v.isString() || !d.isValid())
        wrongType(path, "дата вида \"2011-12-31\"");
    return TDateTime::fromDate(d);
}

quint8 Reader::flagValue(const QJsonValue& v, const QString& path) {
    if (!v.isBool())
        wrongType(path, "true или false");
    return v.toBool() ? 1 : 0;
}

qint64 Reader::intValue(const QJsonValue& v, const QString& path, qint64 min, qint64 max) {
    // JSON numbers arrive as doubles: 3.0 is taken as 3, 3.5 fails the truncation test, and for an
    // int16 field 40000 fails the range -32768 to 32767.
    const double d = v.toDouble();
    if (!v.isDouble() || std::trunc(d) != d || d < double(min) || d > double(max))
        throw EJsonError(
            QStringLiteral("%1: ожидается целое число от %2 до %3").arg(path).arg(min).arg(max));
    return qint64(d);
}

QJsonObject Reader::objectValue(const QJsonValue& v, const QString& path) {
    if (!v.isObject())
        wrongType(path, "объект");
    return v.toObject();
}

void Reader::money(const char* key, Money& field) {
    read(key, field, moneyValue);
}

void Reader::date(const char* key, double& field) {
    read(key, field, dateValue);
}

void Reader::flag(const char* key, quint8& field) {
    read(key, field, flagValue);
}

void Reader::int32(const char* key, qint32& field) {
    read(key, field, intOf<qint32>);
}

void Reader::int16(const char* key, qint16& field) {
    read(key, field, intOf<qint16>);
}

void Reader::byte(const char* key, quint8& field) {
    read(key, field, intOf<quint8>);
}

// The length must equal N exactly. The pointer aims at scratch_, so it stays valid only until the
// next array() call; readArray uses it before making any other.
const QJsonArray* Reader::array(const char* key, std::size_t size) {
    const auto v = value(key);
    if (!v)
        return nullptr;
    if (!v->isArray() || std::size_t(v->toArray().size()) != size)
        throw EJsonError(
            QStringLiteral("%1: ожидается массив из %2 элементов").arg(path(key)).arg(size));
    scratch_ = v->toArray();
    return &scratch_;
}

std::optional<QJsonObject> Reader::object(const char* key) {
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    return objectValue(*v, path(key));
}

std::optional<QJsonArray> Reader::list(const char* key) {
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (!v->isArray())
        wrongType(path(key), "массив");
    return v->toArray();
}

// Any key of this object that no getter or value() asked for is refused by its full path, so this
// runs after all the fields have been read.
void Reader::finish() const {
    for (auto it = object_.constBegin(); it != object_.constEnd(); ++it) {
        if (!used_.contains(it.key()))
            throw EJsonError(QStringLiteral("%1: неизвестный ключ")
                                 .arg(path_.isEmpty() ? it.key() : path_ + '.' + it.key()));
    }
}

} // namespace JsonIO
