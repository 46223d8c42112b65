/*
 * Builds JSON text from entries kept in insertion order. Each setter encodes its value at once and
 * appends an Entry; objects and lists hold child CalcJson values instead. Each setter returns
 * *this for chaining. toJson prints the tree recursively, indenting two spaces per level. Money
 * entries also keep the amount itself, so code that reads entries() can use the number without
 * parsing text.
 */
#include "CalcJson.h"

#include "model/JsonIO.h"

namespace {

QByteArray quoted(const QString& text) {
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The cast keeps the bytes of multibyte UTF-8 characters, which are negative as a
            // signed char, out of this branch, so they are copied unchanged.
            if (static_cast<unsigned char>(c) < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0')).toLatin1();
            else
                out += c;
        }
    }
    return out + "\"";
}

QByteArray spaces(int n) {
    return QByteArray(n, ' ');
}

} // namespace

CalcJson& CalcJson::money(const QString& key, Money value) {
    // The amount is written as a quoted string, and it is also stored with isMoney set.
    entries_.push_back({key, quoted(value.toString()), {}, false, true, value});
    return *this;
}

CalcJson& CalcJson::amounts(std::initializer_list<std::pair<QStringView, Money>> values) {
    for (const auto& [key, value] : values)
        money(key.toString(), value);
    return *this;
}

CalcJson& CalcJson::number(const QString& key, qint64 value) {
    entries_.push_back({key, QByteArray::number(value), {}, false, false, {}});
    return *this;
}

CalcJson& CalcJson::real(const QString& key, double value) {
    // Uses 'g' format with 15 significant digits.
    entries_.push_back({key, QByteArray::number(value, 'g', 15), {}, false, false, {}});
    return *this;
}

CalcJson& CalcJson::text(const QString& key, const QString& value) {
    entries_.push_back({key, quoted(value), {}, false, false, {}});
    return *this;
}

CalcJson& CalcJson::flag(const QString& key, bool value) {
    entries_.push_back({key, value ? "true" : "false", {}, false, false, {}});
    return *this;
}

CalcJson& CalcJson::date(const QString& key, double tDateTime) {
    return text(key, JsonIO::date(tDateTime).toString());
}

// An object is an entry with exactly one child and isList false; write tells it from a scalar
// because objects is not empty.
CalcJson& CalcJson::object(const QString& key, CalcJson value) {
    Entry e{key, {}, {}, false, false, {}};
    e.objects.push_back(std::move(value));
    entries_.push_back(std::move(e));
    return *this;
}

CalcJson& CalcJson::list(const QString& key, std::vector<CalcJson> items) {
    // isList marks the entry even when items is empty, so an empty list prints as "[]" rather than
    // as an empty scalar.
    entries_.push_back({key, {}, std::move(items), true, false, {}});
    return *this;
}

QByteArray CalcJson::toJson() const {
    QByteArray out;
    write(out, 0);
    return out + '\n';
}

void CalcJson::write(QByteArray& out, int indent) const {
    // An object with no entries prints "{}" on one line.
    if (entries_.empty()) {
        out += "{}";
        return;
    }
    out += "{\n";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        out += spaces(indent + 2) + quoted(e.key) + ": ";
        if (e.isList) {
            if (e.objects.empty()) {
                out += "[]";
            } else {
                out += "[\n";
                for (std::size_t k = 0; k < e.objects.size(); ++k) {
                    // Each item starts four spaces deeper than its owner, and its own closing
                    // brace sits at that depth too.
                    out += spaces(indent + 4);
                    e.objects[k].write(out, indent + 4);
                    out += k + 1 < e.objects.size() ? ",\n" : "\n";
                }
                out += spaces(indent + 2) + "]";
            }
        } else if (!e.objects.empty()) {
            // A nested object opens on its key's line, and its keys go two levels below the owner.
            e.objects.front().write(out, indent + 2);
        } else {
            out += e.scalar;
        }
        // The last entry gets no comma.
        out += i + 1 < entries_.size() ? ",\n" : "\n";
    }
    out += spaces(indent) + "}";
}
