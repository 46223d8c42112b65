/*
 * Modal dialogs that give each of the twelve months one choice from a shared list of items.
 * TfmDifBase builds a captioned combo box per month, with an optional wrapped heading above them.
 * TfmDif offers three codes and TfmDif2 a yes or no answer under a heading. Callers pass the
 * stored per-month values to setChoices before showing the dialog and read them back with
 * choices(). Each value is an item index, not the item's text.
 */
#include "FormDif.h"

#include "ui/widgets/WidgetKit.h"
#include "ui/widgets/YesNoRow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

const QStringList& MonthNames() {
    static const QStringList names = {
        QStringLiteral("Январь"),  QStringLiteral("Февраль"), QStringLiteral("Март"),
        QStringLiteral("Апрель"),  QStringLiteral("Май"),     QStringLiteral("Июнь"),
        QStringLiteral("Июль"),    QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
        QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),  QStringLiteral("Декабрь")};
    return names;
}

TfmDifBase::TfmDifBase(QWidget* parent, const QString& heading, const QStringList& items)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Комбинация стандартных вычетов"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    if (!heading.isEmpty()) {
        auto* h = new QLabel(heading, this);
        h->setWordWrap(true);
        layout->addWidget(h);
    }
    auto* grid = new QGridLayout;
    // Month m sits in grid row m and in months[m], and its box is named cbMonth1 through
    // cbMonth12.
    for (int m = 0; m < 12; ++m) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("cbMonth%1").arg(m + 1));
        box->addItems(items);
        months[std::size_t(m)] = box;
        grid->addWidget(WidgetKit::spokenCaption(this, MonthNames().at(m), box), m, 0);
        grid->addWidget(box, m, 1);
    }
    layout->addLayout(grid);
    const TYesNoRow row(this, TYesNoRow::Enter::Yes, [this] { accept(); });
    bnYes = row.yes;
    bnNo = row.no;
    layout->addLayout(row.layout);
    WidgetKit::wholeTitle(this);
}

void TfmDifBase::setChoices(const std::array<int, 12>& choices) {
    for (std::size_t m = 0; m < 12; ++m) {
        QComboBox* box = months[m];
        // A value no item stands for (a damaged file) shows the first item.
        const int v = choices[m];
        // For example, TfmDif has three items, so a stored 5 or -1 shows index 0, the item 103.
        box->setCurrentIndex(v >= 0 && v < box->count() ? v : 0);
    }
}

std::array<int, 12> TfmDifBase::choices() const {
    std::array<int, 12> out{};
    // The result holds the indexes as shown, in month order, the same form setChoices takes.
    for (std::size_t m = 0; m < 12; ++m)
        out[m] = months[m]->currentIndex();
    return out;
}

TfmDif::TfmDif(QWidget* parent)
    : TfmDifBase(parent, QString(),
                 {QStringLiteral("103"), QStringLiteral("104"), QStringLiteral("105")}) {
    setObjectName(QStringLiteral("TfmDif"));
}

TfmDif2::TfmDif2(QWidget* parent)
    : TfmDifBase(parent,
                 QStringLiteral("В этом месяце был статус единственного родителя (опекуна)"),
                 {QStringLiteral("да "), QStringLiteral("нет")}) {
    setObjectName(QStringLiteral("TfmDif2"));
}
