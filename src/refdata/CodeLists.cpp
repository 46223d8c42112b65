/*
 * Answers whether a code belongs to one of several fixed lists, each written inline and searched
 * in order.
 */
#include "CodeLists.h"

#include <algorithm>
#include <initializer_list>

namespace {

// True when code equals any element; an empty list gives false. The explicit type argument lets
// integer literals form the list in the code's own type.
template <typename T> bool listed(std::initializer_list<T> codes, T code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

bool IsSecuritiesIncome(qint32 incomeCode) {
    return listed<qint32>({1530, 1531, 1532, 1533, 1535, 1536, 1537, 1538, 1539, 1541}, incomeCode);
}

bool IsSecuritiesExpense(qint32 deductionCode) {
    return listed<qint32>({201, 202, 203, 206, 207, 211, 213, 215, 620}, deductionCode);
}

bool NonResidentDeductible(qint32 incomeCode) {
    // 1534 counts here, though not among the securities incomes.
    return incomeCode == 1534 || IsSecuritiesIncome(incomeCode) ||
           listed<qint32>({2760, 2761, 2762, 2720, 2730, 2740, 2770, 2790}, incomeCode);
}

bool IssuedFromFourteen(qint16 idDocKind) {
    return listed<qint16>({7, 8, 21, 24}, idDocKind);
}
