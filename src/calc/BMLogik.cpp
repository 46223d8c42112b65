/*
 * Computes the summary totals of a declaration. Calculate clears every part, then runs the sheets'
 * Compute calls in a fixed order, each sheet after the ones it reads through the kTSvodSum it is
 * given, and then the six lists, which read the sheets. The four OKATO fields can be set by the
 * sheets; any left empty take the person's own code. ToJson nests each part's JSON under a fixed
 * key, so the calculation report can find values by path.
 */
#include "BMLogik.h"

#include "model/DeclClasses.h"

// Every part must be in this list for a second Calculate to start from nothing; a part left out
// would keep the previous declaration's values.
void kTSvodSum::Reset() {
    for (kTSvodSumItem* item : std::initializer_list<kTSvodSumItem*>{
             &list1,   &list2,   &list3,    &list4,  &list5,   &list6,  &prilA6, &prilA13, &prilA15,
             &prilA30, &prilA35, &prilB13,  &prilB9, &prilB35, &prilV1, &prilV2, &prilM,   &prilM2,
             &prilM3,  &prilG,   &prilG_In, &prilE1, &prilE2,  &prilE3, &prilH1, &prilZ,   &prilJ})
        item->Reset();
    okato9.clear();
    okato13.clear();
    okato35.clear();
    okato15.clear();
}

bool kTSvodSum::Calculate(const mTDeclaration& d) {
    // Reset comes before the form check, so a form 4 declaration leaves every part empty and still
    // counts as a success.
    Reset();
    if (d.Form() == FormKind::Ndfl4)
        return true;
    // The sheets, each after the ones it reads.
    const bool sheets =
        prilA6.Compute(d, *this) && prilA13.Compute(d, *this) && prilA15.Compute(d, *this) &&
        prilA30.Compute(d, *this) && prilM.Compute(d) && prilM2.Compute(d) && prilM3.Compute(d) &&
        prilA35.Compute(d, *this, prilM2) && prilV1.Compute(d) && prilV2.Compute(d) &&
        prilG.Compute(d) && prilG_In.Compute(d) && prilH1.Compute(d) && prilJ.Compute(d) &&
        prilB13.Compute(d, 13) && prilB9.Compute(d, 9) && prilB35.Compute(d, 35) &&
        prilE1.Compute(d) && prilE2.Compute(d, *this) && prilZ.Compute(d, *this);
    // The && chain stops at the first sheet that returns false; later sheets keep what Reset left,
    // and the lists are not computed.
    if (!sheets)
        return false;
    // This runs after the sheets, which may set these codes, and before the lists, which are given
    // *this and can read them; only empty codes fall back to d.person.okato.
    for (QString* okato : {&okato9, &okato13, &okato35, &okato15})
        if (okato->isEmpty())
            *okato = d.person.okato;
    // Also short-circuits: for example, list6 runs only if lists 1 to 5 succeed.
    return list1.Compute(d, *this) && list2.Compute(d, *this) && list3.Compute(d, *this) &&
           list4.Compute(d, *this) && list5.Compute(d, *this) && list6.Compute(d, *this);
}

// The calculation report flattens this into slash paths such as "kTSvodSumPrilB/13/…" and matches
// them against its part and formula tables, so renaming or regrouping a key changes those paths.
// List 6 goes in as a list of its lines, and the three B sheets go under one object keyed "13",
// "9" and "35".
CalcJson kTSvodSum::ToJson() const {
    return CalcJson()
        .object(QStringLiteral("kTSvodSumList1"), list1.ToJson())
        .object(QStringLiteral("kTSvodSumList2"), list2.ToJson())
        .object(QStringLiteral("kTSvodSumList3"), list3.ToJson())
        .object(QStringLiteral("kTSvodSumList4"), list4.ToJson())
        .object(QStringLiteral("kTSvodSumList5"), list5.ToJson())
        .list(QStringLiteral("kTSvodSumList6"), list6.LinesJson())
        .object(QStringLiteral("kTSvodSumPrilA6"), prilA6.ToJson())
        .object(QStringLiteral("kTSvodSumPrilA13"), prilA13.ToJson())
        .object(QStringLiteral("kTSvodSumPrilA15"), prilA15.ToJson())
        .object(QStringLiteral("kTSvodSumPrilA30"), prilA30.ToJson())
        .object(QStringLiteral("kTSvodSumPrilA35"), prilA35.ToJson())
        .object(QStringLiteral("kTSvodSumPrilB"),
                CalcJson()
                    .object(QStringLiteral("13"), prilB13.ToJson())
                    .object(QStringLiteral("9"), prilB9.ToJson())
                    .object(QStringLiteral("35"), prilB35.ToJson()))
        .object(QStringLiteral("kTSvodSumPrilV1"), prilV1.ToJson())
        .object(QStringLiteral("kTSvodSumPrilV2"), prilV2.ToJson())
        .object(QStringLiteral("kTSvodSumPrilM"), prilM.ToJson())
        .object(QStringLiteral("kTSvodSumPrilM2"), prilM2.ToJson())
        .object(QStringLiteral("kTSvodSumPrilM3"), prilM3.ToJson())
        .object(QStringLiteral("kTSvodSumPrilG"), prilG.ToJson())
        .object(QStringLiteral("kTSvodSumPrilG_In"), prilG_In.ToJson())
        .object(QStringLiteral("kTSvodSumPrilE1"), prilE1.ToJson())
        .object(QStringLiteral("kTSvodSumPrilE2"), prilE2.ToJson())
        .object(QStringLiteral("kTSvodSumPrilE3"), prilE3.ToJson())
        .object(QStringLiteral("kTSvodSumPrilH1"), prilH1.ToJson())
        .object(QStringLiteral("kTSvodSumPrilZ"), prilZ.ToJson())
        .object(QStringLiteral("kTSvodSumPrilJ"), prilJ.ToJson())
        .text(QStringLiteral("okato9"), okato9)
        .text(QStringLiteral("okato13"), okato13)
        .text(QStringLiteral("okato35"), okato35)
        .text(QStringLiteral("okato15"), okato15);
}
