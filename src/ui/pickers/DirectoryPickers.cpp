/*
 * Pickers over the directories the page host holds, each a TfmCodePicker with its own title and
 * list name. Each Pick function returns nothing at once when the host lacks that directory.
 * Otherwise it builds the picker over the directory, preselects the current code's row and runs
 * it. The inspection picker also has a button that calls the host's showLoadSoun while the picker
 * stays open.
 */
#include "DirectoryPickers.h"

#include "refdata/Directories.h"
#include "ui/MyFrame.h"

#include <QPushButton>

TfmInputInspectionNumber::TfmInputInspectionNumber(QWidget* parent, const QList<TPickRow>& rows)
    : TfmCodePicker(parent, QStringLiteral("Справочник инспекций"), QStringLiteral("lvInspection"),
                    QStringLiteral("Код"), QStringLiteral("Наименование инспекции"), rows) {
    bnMissing =
        addExtraButton(QStringLiteral("Пролистал весь справочник, моя &инспекция отсутствует..."));
    bnMissing->setObjectName(QStringLiteral("bnMissing"));
}

TfmGrazhd::TfmGrazhd(QWidget* parent, const QList<TPickRow>& rows)
    : TfmCodePicker(parent, QStringLiteral("Справочник стран"), QStringLiteral("lvGrazhd"),
                    QStringLiteral("Код"), QStringLiteral("Наименование государства"), rows) {}

TfmInputCurrencyCode::TfmInputCurrencyCode(QWidget* parent, const QList<TPickRow>& rows)
    : TfmCodePicker(parent, QStringLiteral("Справочник валют"), QStringLiteral("lvCurrency"),
                    QStringLiteral("Код"), QStringLiteral("Наименование валюты"), rows) {}

std::optional<TPickRow> PickInspection(QWidget* parent, TPageHost& host, const QString& current,
                                       const QString& search) {
    const auto& list = host.directories().inspections;
    if (!list)
        return std::nullopt;
    TfmInputInspectionNumber picker(parent, *list);
    // The lambda holds host by reference; it can only run while the picker is open inside
    // RunPicker, within this call.
    QObject::connect(picker.bnMissing, &QPushButton::clicked, &picker,
                     [&host] { host.showLoadSoun(); });
    picker.preselect(FindCodeRow(*list, current));
    // The search is set after preselect because setting it runs filter. That hides the rows that
    // do not match, deselects the preselected row if it is hidden, and selects the only row left.
    if (!search.isEmpty())
        picker.setSearchText(search);
    return RunPicker(picker);
}

std::optional<TPickRow> PickCountry(QWidget* parent, TPageHost& host, const QString& currentCode) {
    const auto& list = host.directories().countries;
    if (!list)
        return std::nullopt;
    TfmGrazhd picker(parent, *list);
    picker.preselect(FindCodeRow(*list, currentCode));
    return RunPicker(picker);
}

std::optional<TPickRow> PickCurrency(QWidget* parent, TPageHost& host, const QString& currentCode) {
    const auto& list = host.directories().currencies;
    if (!list)
        return std::nullopt;
    // Currencies are copied to code-name rows in their own order, so the index
    // CurrencyPreselectRow finds in the currency list is also the picker's row.
    QList<TPickRow> rows;
    rows.reserve(list->size());
    for (const Currency& c : *list)
        rows.append({c.code, c.name});
    TfmInputCurrencyCode picker(parent, rows);
    picker.preselect(CurrencyPreselectRow(*list, currentCode));
    return RunPicker(picker);
}
