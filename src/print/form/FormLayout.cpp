#include "FormLayout.h"

#include "FormTables.h"

#include <vector>

// The tables themselves are in FormTitleSections.cpp, FormIncomeSheets.cpp,
// FormDeductionSheets.cpp and Form4Ndfl.cpp, one file a group of pages; the
// lines both pages 001 share in FormTables.h.

std::span<const TPageKind> FormPageKinds() {
    static const std::vector<TPageKind> kinds = [] {
        std::vector<TPageKind> all;
        for (const auto group : {FormTables::TitleAndSections(), FormTables::IncomeSheets(),
                                 FormTables::DeductionSheets(), FormTables::Form4Ndfl()})
            all.insert(all.end(), group.begin(), group.end());
        return all;
    }();
    return kinds;
}

QChar Ean8CheckDigit(const QString& seven) {
    int sum = 0;
    for (int i = 0; i < 7 && i < seven.size(); ++i)
        sum += seven.at(i).digitValue() * (i % 2 == 0 ? 3 : 1);
    return QChar(u'0' + (10 - sum % 10) % 10);
}
