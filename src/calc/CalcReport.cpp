/*
 * Turns a computed summary into a report a person can read. Builder flattens kTSvodSum::ToJson
 * into money values with slash-separated paths and assigns each one to a report part by its object
 * path. For each value it looks up a formula by the path's last segment and lists the formula's
 * terms with captions. build places the sections first, then list 6's payment lines, then the
 * sheets. CalcReportText prints the result with amounts grouped in roubles, and ResultLineText
 * reduces the payment lines to one line of payable and refund.
 */
#include "CalcReport.h"

#include "BMLogik.h"
#include "CalcReportTable.h"
#include "model/DeclClasses.h"

#include <QHash>
#include <QStringList>

using namespace CalcReportTable;

namespace {

// ---- Reading the calculation ----

struct Flat {
    QString path; // "kTSvodSumPrilA13/РасчДохНал/2/Доход"
    Money amount;
};

// Only money entries become values; text, numbers and flags are dropped. Each list item adds its
// 1-based position as a path segment, so a list "X" with two items yields "X/1/…" and "X/2/…".
void flatten(const CalcJson& json, const QString& prefix, std::vector<Flat>& out) {
    for (const CalcJson::Entry& e : json.entries()) {
        const QString path = prefix + e.key;
        if (e.isMoney) {
            out.push_back({path, e.amount});
        } else if (e.isList) {
            for (std::size_t i = 0; i < e.objects.size(); ++i)
                flatten(e.objects[i],
                        path + QLatin1Char('/') + QString::number(i + 1) + QLatin1Char('/'), out);
        } else if (!e.objects.empty()) {
            flatten(e.objects.front(), path + QLatin1Char('/'), out);
        }
    }
}

// A path against a pattern in which "*" stands for any one segment.
bool matches(const QString& pattern, const QString& path) {
    // Segments are compared one to one, so a "*" never spans more than one segment, and patterns
    // of a different depth never match.
    const QStringList p = pattern.split(QLatin1Char('/'));
    const QStringList s = path.split(QLatin1Char('/'));
    if (p.size() != s.size())
        return false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QString& seg = p[i];
        if (seg == QLatin1String("*"))
            continue;
        // "kTSvodSumPrilA*": every sheet A
        if (seg.endsWith(QLatin1Char('*')) ? !s[i].startsWith(seg.chopped(1)) : seg != s[i])
            return false;
    }
    return true;
}

// Drops the last segment; a path with no slash is returned whole, because QString::left with a
// negative count returns the entire string.
QString objectOf(const QString& path) {
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

class Builder {
public:
    Builder(const mTDeclaration& d, const kTSvodSum& sum)
        : form_(FormBit(d.Form())), partRows_(Parts()) {
        for (const PartRow& p : partRows_) {
            partIndex_.insert(QString::fromUtf16(p.object), parts_.size());
            parts_.push_back({QString::fromUtf16(p.object), QString::fromUtf16(p.title)});
        }
        // values_ keeps the JSON order, so each part lists its values in the order of the form.
        // Values with no owning part stay in index_, where formula terms can still reach them, but
        // no part shows them.
        flatten(sum.ToJson(), QString(), values_);
        byPart_.resize(parts_.size());
        for (std::size_t i = 0; i < values_.size(); ++i) {
            index_.insert(values_[i].path, i);
            const std::size_t owner = ownerPart(values_[i].path);
            if (owner < parts_.size())
                byPart_[owner].push_back(i);
        }
    }

    // The payment part is always added, even when list 6 has no lines; sections and sheets are
    // added only when addPart finds a value that is not zero.
    CalcReport build(const kTSvodSum& sum) {
        CalcReport report;
        for (std::size_t i = 0; i < partRows_.size(); ++i)
            if (partRows_[i].section)
                addPart(report, i, true);
        report.parts.push_back(paymentLines(sum));
        for (std::size_t i = 0; i < partRows_.size(); ++i)
            if (!partRows_[i].section)
                addPart(report, i, false);
        return report;
    }

private:
    // A section shows all its values once it holds any; a sheet only those
    // that are not zero.
    void addPart(CalcReport& report, std::size_t part, bool section) {
        ReportPart out{parts_[part].second, {}};
        bool any = false;
        for (const std::size_t i : byPart_[part]) {
            const Flat& v = values_[i];
            // For example, a sheet holding the values 0 and 150 shows only the 150; a section
            // holding the same shows both.
            any = any || !v.amount.isZero();
            if (section || !v.amount.isZero())
                out.values.push_back(value(v, part));
        }
        if (any)
            report.parts.push_back(std::move(out));
    }

    // The part a value belongs to: the longest object path that holds it
    // (sheet B's rates are objects within one).
    std::size_t ownerPart(const QString& path) const {
        // Tries the first two segments as an object, such as "kTSvodSumPrilB/13", before the first
        // one alone. It returns parts_.size() when neither is a part, and callers treat that as
        // "no owner".
        const auto two = partIndex_.find(path.section(QLatin1Char('/'), 0, 1));
        if (two != partIndex_.end())
            return *two;
        return partIndex_.value(path.section(QLatin1Char('/'), 0, 0), parts_.size());
    }

    ReportValue value(const Flat& v, std::size_t part) const {
        ReportValue out;
        out.path = v.path;
        out.amount = v.amount;
        out.caption = captionOf(v.path, part);
        // Formulas are keyed by the last segment. Only the first formula whose form bits include
        // form_ and whose result pattern matches the whole path is used.
        const auto found = FormulasByName().find(v.path.section(QLatin1Char('/'), -1));
        if (found == FormulasByName().end())
            return out;
        for (const Formula& f : *found) {
            if (!(f.forms & form_) || !matches(f.result, v.path))
                continue;
            out.floored = f.floored;
            for (const QString& term : f.terms)
                addTerms(out, term, v.path, part);
            break;
        }
        return out;
    }

    void addTerms(ReportValue& out, const QString& term, const QString& resultPath,
                  std::size_t part) const {
        // Each term begins with a sign character, which mid(1) drops whatever it is; only '-'
        // marks a subtracted term.
        const bool subtracted = term.startsWith(QLatin1Char('-'));
        QString path = term.mid(1);
        // A relative term is resolved against the result's object: for the result
        // "kTSvodSumPrilA13/РасчДохНал/2/Доход", the term "+X" becomes
        // "kTSvodSumPrilA13/РасчДохНал/2/X".
        if (!path.startsWith(QLatin1String("kTSvodSum")))
            path = objectOf(resultPath) + QLatin1Char('/') + path;
        const auto add = [&](const Flat& v) {
            // The caption is taken relative to the term's own part, which can differ from the
            // result's part.
            const std::size_t owner = ownerPart(v.path);
            QString caption = captionOf(v.path, owner);
            // The part's name tells where a term comes from, unless the caption
            // already says it.
            if (owner != part && owner < parts_.size() && !caption.startsWith(parts_[owner].second))
                caption += QStringLiteral(" (") + parts_[owner].second + QLatin1Char(')');
            out.terms.push_back({caption, v.amount, subtracted});
        };
        if (!path.contains(QLatin1Char('*'))) {
            const auto it = index_.find(path);
            if (it != index_.end())
                add(values_[*it]);
            else // a sheet that made no value, e.g. no rows: it counts as zero
                out.terms.push_back({captionOf(path, ownerPart(path)), Money(), subtracted});
            return;
        }
        // Rows are numbered from 1 without gaps.
        for (int row = 1;; ++row) {
            const auto it =
                index_.find(QString(path).replace(QLatin1Char('*'), QString::number(row)));
            if (it == index_.end())
                break;
            add(values_[*it]);
        }
    }

    // The captions of the groups below the part's object, then the value's own;
    // a list row adds its number.
    QString captionOf(const QString& path, std::size_t part) const {
        // Strips the part's object and the slash that follows it; when the part is unknown, the
        // caption is built from the whole path.
        QString rest = path;
        QString object;
        if (part < parts_.size()) {
            object = parts_[part].first;
            rest = path.mid(object.size() + 1);
        }
        const QStringList segments = rest.split(QLatin1Char('/'));
        QStringList words;
        QString within = object.section(QLatin1Char('/'), 0, 0);
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const QString& seg = segments[i];
            bool number = false;
            seg.toInt(&number);
            // A numeric segment is a row number and is appended as "№ n" to the word before it; a
            // number that comes first has no word yet and is dropped.
            if (number) {
                if (!words.isEmpty())
                    words.last() += QStringLiteral(" № ") + seg;
                continue;
            }
            // A name may read differently within its object or its group.
            const QString longer =
                Captions().value((i == 0 ? within : segments[i - 1]) + QLatin1Char('/') + seg);
            // Lookup order: "group/segment", where the group is the segment before (or, for the
            // first segment, the first segment of the part's object); then the segment alone; then
            // the raw segment.
            const QString caption = longer.isEmpty() ? Captions().value(seg) : longer;
            words << (caption.isEmpty() ? seg : caption);
        }
        return words.join(QStringLiteral(": "));
    }

    // These values carry no terms. Their paths are numbered from 1 in the order of list6.lines,
    // and each caption names the line's budget code, OKATO and kind.
    ReportPart paymentLines(const kTSvodSum& sum) const {
        ReportPart out{QStringLiteral("Суммы налога к уплате (доплате) и к возврату"), {}};
        for (std::size_t i = 0; i < sum.list6.lines.size(); ++i) {
            const PaymentLine& l = sum.list6.lines[i];
            ReportValue v;
            v.path = QStringLiteral("kTSvodSumList6/ПодлУплВозв/") + QString::number(i + 1);
            const QString kind = l.lineKind == LineKind::kPayable ? QStringLiteral("к уплате")
                                 : l.lineKind == LineKind::kRefund ? QStringLiteral("к возврату")
                                                                   : QStringLiteral("нет суммы");
            v.caption = QStringLiteral("КБК %1, ОКАТО %2 — %3").arg(l.budgetCode, l.okato, kind);
            v.amount = l.amount;
            out.values.push_back(std::move(v));
        }
        return out;
    }

    // form_ holds the form's bit, which is tested against Formula::forms. index_ maps a path to
    // its position in values_. partIndex_ maps an object path to its part number. byPart_ holds
    // each part's value positions in JSON order. parts_ holds each part's object path and title.
    quint8 form_;
    const std::span<const PartRow> partRows_;
    std::vector<Flat> values_;
    QHash<QString, std::size_t> index_;
    QHash<QString, std::size_t> partIndex_;
    std::vector<std::vector<std::size_t>> byPart_;
    std::vector<std::pair<QString, QString>> parts_;
};

} // namespace

// A form 4 declaration gets an empty report; Calculate also leaves the sum empty for that form.
CalcReport BuildCalcReport(const mTDeclaration& d, const kTSvodSum& sum) {
    if (d.Form() == FormKind::Ndfl4)
        return {};
    return Builder(d, sum).build(sum);
}

QString CalcReportText(const CalcReport& report) {
    QString out;
    for (const ReportPart& part : report.parts) {
        out += part.title + QLatin1Char('\n');
        for (const ReportValue& v : part.values) {
            out += QStringLiteral("  ") + v.caption + QStringLiteral(": ") +
                   GroupedRoubles(v.amount) + QLatin1Char('\n');
            // The first term that is printed gets no sign, so a leading zero term that was skipped
            // does not count as first; subtracted terms always show "−".
            bool first = true;
            for (const ReportTerm& t : v.terms) {
                // Zero terms say nothing about how the figure came about.
                if (t.amount.isZero())
                    continue;
                const QString sign = t.subtracted ? QStringLiteral("− ")
                                     : first      ? QStringLiteral("  ")
                                                  : QStringLiteral("+ ");
                out += QStringLiteral("      ") + sign + t.caption + QStringLiteral(": ") +
                       GroupedRoubles(t.amount) + QLatin1Char('\n');
                first = false;
            }
            // The total counts every term, zero ones included, and the note is printed only when
            // the total is below zero; the figure shown above it is the one the calculation
            // stored.
            if (v.floored && !v.terms.empty()) {
                Money total;
                for (const ReportTerm& t : v.terms)
                    total += t.subtracted ? -t.amount : t.amount;
                if (total < Money())
                    out += QStringLiteral("      (меньше нуля: принимается равной нулю)\n");
            }
        }
        out += QLatin1Char('\n');
    }
    return out;
}

QString ReportCaption(const QString& key) {
    return Captions().value(key);
}

// For example, "-1234567,5" gives the whole part "-1 234 567" (spaces that do not break) and the
// fraction ",5" padded to ",50". "6000" has no comma and becomes "6 000 руб." with no fraction.
QString GroupedRoubles(Money amount) {
    const QString plain = amount.toString(QLatin1Char(','));
    const qsizetype comma = plain.indexOf(QLatin1Char(','));
    QString whole = comma < 0 ? plain : plain.left(comma);
    // Skipping the minus sign keeps a separator out of place in "-123", where i starts at 1 and
    // the loop never runs.
    const qsizetype firstDigit = whole.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype i = whole.size() - 3; i > firstDigit; i -= 3)
        whole.insert(i, QChar(0x00A0));
    QString fraction = comma < 0 ? QString() : plain.mid(comma);
    // Kopecks always in two digits.
    if (fraction.size() == 2)
        fraction += QLatin1Char('0');
    return whole + fraction + QStringLiteral("\u00a0руб.");
}

// Lines of any other kind count in neither total. When both totals are not zero, both are shown,
// with the second one's first letter in lowercase. Otherwise a zero refund shows the payable
// total, even when that is zero, and any other case shows the refund.
QString ResultLineText(const mTDeclaration& d, const kTSvodSum& sum) {
    if (d.Form() == FormKind::Ndfl4)
        return QStringLiteral("Налог не исчисляется; предполагаемый доход: ") +
               GroupedRoubles(d.expectedIncome);
    Money payable, refund;
    for (const PaymentLine& l : sum.list6.lines) {
        if (l.lineKind == LineKind::kPayable)
            payable += l.amount;
        else if (l.lineKind == LineKind::kRefund)
            refund += l.amount;
    }
    const QString pay = QStringLiteral("К уплате: ") + GroupedRoubles(payable);
    const QString back = QStringLiteral("К возврату: ") + GroupedRoubles(refund);
    if (!refund.isZero() && !payable.isZero())
        return pay + QStringLiteral("; ") + back.at(0).toLower() + back.mid(1);
    return refund.isZero() ? pay : back;
}
