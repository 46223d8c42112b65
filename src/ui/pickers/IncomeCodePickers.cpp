/*
 * Income and deduction pickers over the lists that IncomeCodeList and DeductCodeList form from the
 * dictionary element. pickRows copies each item's code and name in order. pick runs a picker of
 * the given type and maps the selected row back to the full item. FindIncome and FindDeduction
 * look up a code without any dialog: incomes in the list formed with an empty rate filter,
 * deductions in the full list for the income.
 */
#include "IncomeCodePickers.h"

namespace {

template <class Item> QList<TPickRow> pickRows(const QList<Item>& items) {
    QList<TPickRow> rows;
    rows.reserve(items.size());
    for (const Item& i : items)
        rows.append(TPickRow{i.code, i.name});
    return rows;
}

template <class Picker, class Item>
std::optional<Item> pick(QWidget* parent, const QList<Item>& items, const QString& current) {
    Picker picker(parent, items);
    picker.preselect(PreselectRow(items, current));
    // RunPicker already gives nothing on cancel and when no row is selected, so past this point
    // selectedRow is a valid index.
    if (!RunPicker(picker))
        return std::nullopt;
    // The rows were built in the order of items, so the selected row's index is also the item's
    // index. The whole item comes back, not just its code and name.
    return items.value(picker.selectedRow());
}

} // namespace

TfmInputIncomeCode::TfmInputIncomeCode(QWidget* parent, const QList<IncomeCodeItem>& items)
    : TfmCodePicker(parent, QStringLiteral("Справочник видов доходов"),
                    QStringLiteral("lvIncomeNames"), QStringLiteral("Код"),
                    QStringLiteral("Наименование дохода"), pickRows(items)) {}

TfmInputDeductCode::TfmInputDeductCode(QWidget* parent, const QList<DeductCodeItem>& items)
    : TfmCodePicker(parent, QStringLiteral("Справочник видов вычетов"),
                    QStringLiteral("lvDeductNames"), QStringLiteral("Код"),
                    QStringLiteral("Виды вычетов"), pickRows(items)) {}

std::optional<IncomeCodeItem> PickIncomeCode(QWidget* parent, const QDomElement& root,
                                             const QString& rateFilter, bool nonResident,
                                             const QString& current) {
    return pick<TfmInputIncomeCode>(parent, IncomeCodeList(root, rateFilter, nonResident), current);
}

std::optional<DeductCodeItem> PickDeductCode(QWidget* parent, const QDomElement& root,
                                             const QString& incomeCode, bool fullList,
                                             const QString& current) {
    return pick<TfmInputDeductCode>(parent, DeductCodeList(root, incomeCode, fullList), current);
}

std::optional<DeductCodeItem> FindDeduction(const QDomElement& root, const QString& incomeCode,
                                            const QString& code) {
    // The first item with an exactly equal code wins; unlike the picker's search, case and "ё"
    // matter here.
    for (const DeductCodeItem& d : DeductCodeList(root, incomeCode, true))
        if (d.code == code)
            return d;
    return std::nullopt;
}

std::optional<IncomeCodeItem> FindIncome(const QDomElement& root, const QString& code) {
    // Gives nothing when no income in that list has exactly this code.
    for (const IncomeCodeItem& i : IncomeCodeList(root, QString(), false))
        if (i.code == code)
            return i;
    return std::nullopt;
}
