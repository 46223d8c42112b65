#pragma once

#include "SectionChecks.h"
#include "storage/Money.h"

#include <limits>

// What the section checks share.
namespace CheckKit {

// The findings of one section check: a rule met adds its finding.
class Findings {
public:
    void add(bool problem, const QString& message, int position, bool askedAfterFix = false) {
        if (problem)
            list_.push_back({message, position, askedAfterFix});
    }
    // An entry dialog's finding that cannot be skipped.
    void addUnskippable(bool problem, const QString& message, int position) {
        if (problem)
            list_.push_back({message, position, false, false});
    }
    CheckFindings take() { return std::move(list_); }

private:
    CheckFindings list_;
};

// Sums of amounts typed by the user or read from a damaged file must not wrap.
inline Money add(Money a, Money b) {
    qint64 r = 0;
    if (__builtin_add_overflow(a.raw(), b.raw(), &r))
        r = b.raw() > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return Money::fromRaw(r);
}

template <typename... M> Money sum(Money first, M... rest) {
    Money s = first;
    ((s = add(s, rest)), ...);
    return s;
}

template <typename Range> Money sumOf(const Range& amounts) {
    Money s;
    for (const Money m : amounts)
        s = add(s, m);
    return s;
}

} // namespace CheckKit
