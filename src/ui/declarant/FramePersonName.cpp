/*
 * The page for the declarant's name, INN, birth data, identity document and citizenship. The
 * fields are filled from the person record when the page is built, and applyFormKind then shows or
 * hides groups: for the 4-NDFL form, OKATO and telephone replace the birth data, document and
 * citizenship parts. The document kind comes from a picker and its code is kept in docKind_. Two
 * switch tables set the mask of the series-and-number edit, one used when an existing record is
 * loaded and one used when a kind is newly picked. FocusField makes a hidden target visible
 * through reveal before it focuses it.
 */
#include "FramePersonName.h"

#include "model/DeclClasses.h"
#include "ui/PageCheck.h"
#include "ui/pickers/CodeTablePickers.h"
#include "ui/pickers/DirectoryPickers.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Gives the series mask for a document kind when a stored record is loaded. For example, kind 21
// gives edt99_, and a kind not listed gives nullopt, which leaves the edit's mask unchanged.
std::optional<TDocumentMaskEnum> SeriesShapeOnCreation(int docKind) {
    switch (docKind) {
    case 1:
    case 3:
        return edtR_BB;
    case 2:
    case 9:
    case 22:
        return edt99;
    case 4:
    case 6:
        return edtBB;
    case 5:
    case 11:
    case 12:
    case 13:
    case 14:
    case 91:
        return edtNone2;
    case 7:
    case 26:
    case 27:
        return edtBB0;
    case 10:
        return edtNone1;
    case 21:
        return edt99_;
    default:
        return std::nullopt;
    }
}

// Gives the series mask used when a kind is picked anew. It differs from the table above: kind 1
// is not listed, kinds 3 and 5 give edtNone1, and kinds 15, 18, 23 and 24 are added.
std::optional<TDocumentMaskEnum> SeriesShapeOnPicking(int docKind) {
    switch (docKind) {
    case 2:
    case 9:
    case 22:
        return edt99;
    case 4:
    case 6:
        return edtBB;
    case 3:
    case 5:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 18:
    case 23:
    case 91:
        return edtNone1;
    case 7:
    case 24:
    case 26:
    case 27:
        return edtBB0;
    case 21:
        return edt99_;
    default:
        return std::nullopt;
    }
}

using WidgetKit::edit;

namespace {

// Date fields accept dates from 1 January 1900 up to the date on which the field was made.
TDateEdit* dateField(QWidget* parent, const char* name) {
    auto* d = new TDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDateRange(QDate(1900, 1, 1), QDate::currentDate());
    return d;
}

} // namespace

TfrPersonNaim::TfrPersonNaim(TPageHost& host, QWidget* parent)
    : TSectionPage(host, parent, FieldArea::DeclarantName,
                   [](const mTDeclaration& d) { return CheckDeclarantName(d, CheckFor::Page); }) {
    buildLayout();
    TPageBuilding building(host);
    loadFromModel();
}

void TfrPersonNaim::buildLayout() {
    auto* gbName = new QGroupBox(QStringLiteral("Ф.И.О."), this);
    meSurName = edit(gbName, "meSurName", edtNone, 33);
    meName = edit(gbName, "meName", edtNone, 33);
    mePatronymic = edit(gbName, "mePatronymic", edtNone, 33);
    meINN = edit(gbName, "meINN", edtDigital, 12);
    dtBirthDate = dateField(gbName, "dtBirthDate");
    meMesto = edit(gbName, "meMesto", edtNone, 128);
    meOKATO = edit(gbName, "meOKATO", edtDigital, 11);
    meHomePhone = edit(gbName, "meHomePhone", edtDigital, 20);
    // These captions are members because applyFormKind and reveal show or hide them together with
    // their fields.
    lbBirthDate_ = new QLabel(QStringLiteral("Дата &рождения"), gbName);
    lbMesto_ = new QLabel(QStringLiteral("&Место рождения"), gbName);
    lbOKATO_ = new QLabel(QStringLiteral("ОК&АТО"), gbName);
    lbHomePhone_ = new QLabel(QStringLiteral("&Телефон"), gbName);
    auto* name = new QGridLayout(gbName);
    int row = 0;
    // Puts the caption in column 0 and the field in column 1 of the current row, makes the field
    // the caption's buddy, and moves to the next row.
    auto add = [&](QGridLayout* g, QLabel* label, QWidget* field) {
        label->setBuddy(field);
        g->addWidget(label, row, 0);
        g->addWidget(field, row, 1);
        ++row;
    };
    add(name, new QLabel(QStringLiteral("&Фамилия"), gbName), meSurName);
    add(name, new QLabel(QStringLiteral("&Имя"), gbName), meName);
    add(name, new QLabel(QStringLiteral("&Отчество"), gbName), mePatronymic);
    add(name, new QLabel(QStringLiteral("ИН&Н"), gbName), meINN);
    add(name, lbBirthDate_, dtBirthDate);
    add(name, lbMesto_, meMesto);
    add(name, lbOKATO_, meOKATO);
    add(name, lbHomePhone_, meHomePhone);

    gbDocument =
        new QGroupBox(QStringLiteral("Сведения о документе, удостоверяющем личность"), this);
    pnlDocType =
        WidgetKit::valuePanel(gbDocument, "pnlDocType", QStringLiteral("Выбранный вид документа"));
    pnlDocType->setWordWrap(true);
    pnlDocType->setMinimumHeight(24);
    bnDocType = WidgetKit::pickerButton(gbDocument, "bnDocType",
                                        QStringLiteral("Выбрать вид документа из справочника"));
    meSerial = new TMaskedDocEdit(gbDocument);
    meSerial->setObjectName(QStringLiteral("meSerial"));
    dtRegDate = dateField(gbDocument, "dtRegDate");
    meKem = edit(gbDocument, "meKem", edtNone, 128);
    auto* doc = new QGridLayout(gbDocument);
    // The kind is shown in a panel; its caption leads to the button that picks it.
    auto* lbDocType = WidgetKit::caption(gbDocument, QStringLiteral("&Вид документа"), bnDocType);
    bnDocType->setAccessibleName(QStringLiteral("Вид документа"));
    auto* lbSerial = WidgetKit::caption(gbDocument, QStringLiteral("&Серия и номер"), meSerial);
    auto* lbRegDate = WidgetKit::caption(gbDocument, QStringLiteral("Дата в&ыдачи"), dtRegDate);
    auto* lbKem = WidgetKit::caption(gbDocument, QStringLiteral("&Кем выдан"), meKem);
    doc->addWidget(lbDocType, 0, 0);
    doc->addWidget(pnlDocType, 0, 1);
    doc->addWidget(bnDocType, 0, 2);
    doc->addWidget(lbSerial, 1, 0);
    doc->addWidget(meSerial, 1, 1);
    doc->addWidget(lbRegDate, 2, 0);
    doc->addWidget(dtRegDate, 2, 1, Qt::AlignLeft);
    doc->addWidget(lbKem, 3, 0);
    doc->addWidget(meKem, 3, 1);

    gbCitizenship = new QGroupBox(QStringLiteral("Данные о гражданстве"), this);
    rbGr = new QRadioButton(QStringLiteral("&Гражданин"), gbCitizenship);
    rbGr->setObjectName(QStringLiteral("rbGr"));
    rbBomzh = new QRadioButton(QStringLiteral("&Лицо без гражданства"), gbCitizenship);
    rbBomzh->setObjectName(QStringLiteral("rbBomzh"));
    // The country code and name are read-only; they change only through loading and pickCountry.
    meKodGrazhd = edit(gbCitizenship, "meKodGrazhd", edtNone, 0);
    meKodGrazhd->setReadOnly(true);
    meKodGrazhd->setFixedWidth(50);
    meCitizenship = edit(gbCitizenship, "meCitizenship", edtNone, 0);
    meCitizenship->setReadOnly(true);
    meCitizenship->setAccessibleName(QStringLiteral("Наименование страны"));
    bnGrazhd = WidgetKit::pickerButton(gbCitizenship, "bnGrazhd",
                                       QStringLiteral("Выбрать страну из справочника"));
    bnGrazhd->setAccessibleName(bnGrazhd->toolTip());
    auto* cit = new QGridLayout(gbCitizenship);
    cit->addWidget(rbGr, 0, 0);
    cit->addWidget(rbBomzh, 0, 1, 1, 3);
    auto* lbKodGrazhd =
        WidgetKit::caption(gbCitizenship, QStringLiteral("Ко&д страны"), meKodGrazhd);
    cit->addWidget(lbKodGrazhd, 1, 0);
    auto* country = new QHBoxLayout;
    country->addWidget(meKodGrazhd);
    country->addWidget(meCitizenship, 1);
    country->addWidget(bnGrazhd);
    cit->addLayout(country, 1, 1, 1, 3);

    WidgetKit::column(this, {gbName, gbDocument, gbCitizenship});

    connect(bnDocType, &QPushButton::clicked, this, &TfrPersonNaim::pickDocKind);
    connect(bnGrazhd, &QPushButton::clicked, this, &TfrPersonNaim::pickCountry);
    noticeClicks({rbGr, rbBomzh});
}

void TfrPersonNaim::loadFromModel() {
    const mTDeclaration& d = declaration();
    const mTPersonInformation& p = d.person;
    meSurName->loadText(p.surname);
    meName->loadText(p.firstName);
    mePatronymic->loadText(p.patronymic);
    meINN->loadText(p.inn);
    dtBirthDate->loadValue(p.birthDate);
    meMesto->loadText(p.birthPlace);
    meOKATO->loadText(p.okato);
    meHomePhone->loadText(p.homePhone);
    docKind_ = p.idDocKind;
    pnlDocType->setText(p.idDocName);
    // Whether a document exists depends on its name, not its kind. With an empty name, the mask is
    // left as it was, and series, issue date and issuer are disabled.
    const bool hasDoc = !p.idDocName.isEmpty();
    if (hasDoc) {
        if (const auto shape = SeriesShapeOnCreation(p.idDocKind))
            meSerial->setEditType(*shape);
    }
    meSerial->loadText(p.idDocSeriesNumber);
    dtRegDate->loadValue(p.idDocIssueDate);
    meKem->loadText(p.idDocIssuer);
    for (QWidget* w : {static_cast<QWidget*>(meSerial), static_cast<QWidget*>(dtRegDate),
                       static_cast<QWidget*>(meKem)})
        w->setEnabled(hasDoc);
    (p.citizenshipKind == QLatin1String("2") ? rbBomzh : rbGr)->setChecked(true);
    meKodGrazhd->loadText(p.citizenshipCode);
    meCitizenship->loadText(p.citizenshipCountry);
    bnGrazhd->setEnabled(host().countryPickerReady());
    applyFormKind();
}

// For the 4-NDFL form, the document and citizenship groups and the birth date and birth place rows
// are hidden, while OKATO and telephone are shown; for other forms it is the other way round.
void TfrPersonNaim::applyFormKind() {
    const bool fourNdfl = declaration().Form() == FormKind::Ndfl4;
    gbDocument->setVisible(!fourNdfl);
    gbCitizenship->setVisible(!fourNdfl);
    for (QWidget* w : {static_cast<QWidget*>(lbMesto_), static_cast<QWidget*>(meMesto),
                       static_cast<QWidget*>(lbBirthDate_), static_cast<QWidget*>(dtBirthDate)})
        w->setVisible(!fourNdfl);
    for (QWidget* w : {static_cast<QWidget*>(lbOKATO_), static_cast<QWidget*>(meOKATO),
                       static_cast<QWidget*>(lbHomePhone_), static_cast<QWidget*>(meHomePhone)})
        w->setVisible(fourNdfl);
}

void TfrPersonNaim::pickDocKind() {
    const auto chosen = PickDocKind(this, docKind_);
    // Picking the kind already shown, compared by name, changes nothing.
    if (!chosen || chosen->name == pnlDocType->text())
        return;
    contentChanged();
    docKind_ = chosen->code.toInt();
    pnlDocType->setText(chosen->name);
    // A picked kind with an empty name updates the kind and the panel but leaves the series, date
    // and issuer fields as they were.
    if (chosen->name.isEmpty())
        return;
    meSerial->setText(QString());
    meSerial->setEnabled(true);
    dtRegDate->setEnabled(true);
    // A new kind clears series and issuer, enables them, and sets the issue date to 1 January
    // 1990.
    dtRegDate->setDate(QDate(1990, 1, 1));
    meKem->setText(QString());
    meKem->setEnabled(true);
    // The mask is set after the text is cleared; a kind missing from the picking table keeps the
    // mask it had.
    if (const auto shape = SeriesShapeOnPicking(docKind_))
        meSerial->setEditType(*shape);
}

void TfrPersonNaim::pickCountry() {
    const auto chosen = PickCountry(this, host(), meKodGrazhd->text());
    // Choosing the code already in the field changes nothing and does not mark the page changed.
    if (!chosen || chosen->code == meKodGrazhd->text())
        return;
    meKodGrazhd->loadText(chosen->code);
    meCitizenship->loadText(chosen->name);
    contentChanged();
}

void TfrPersonNaim::StoreToModel() {
    mTPersonInformation& p = declaration().person;
    p.surname = meSurName->text();
    p.firstName = meName->text();
    p.patronymic = mePatronymic->text();
    p.inn = meINN->text();
    p.idDocKind = qint16(docKind_);
    p.idDocName = pnlDocType->text();
    p.idDocSeriesNumber = meSerial->text();
    p.idDocIssueDate = dtRegDate->value();
    p.birthDate = dtBirthDate->value();
    p.idDocIssuer = meKem->text();
    p.birthPlace = meMesto->text();
    p.okato = meOKATO->text();
    p.homePhone = meHomePhone->text();
    p.citizenshipKind = rbGr->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    p.citizenshipCountry = meCitizenship->text();
    p.citizenshipCode = meKodGrazhd->text();
}

// Does nothing if the field is already visible within the page. Otherwise it shows the caption of
// the birth place or OKATO field, then shows the field and every parent up to this page, so a
// hidden group box appears too.
void TfrPersonNaim::reveal(QWidget* field) {
    if (field->isVisibleTo(this))
        return;
    if (field == meMesto)
        lbMesto_->show();
    else if (field == meOKATO)
        lbOKATO_->show();
    for (QWidget* w = field; w && w != this; w = w->parentWidget())
        w->show();
}

void TfrPersonNaim::FocusField(int position) {
    // Position 5 is the document kind: the button is revealed and focused, and the picker opens at
    // once.
    if (position == 5) {
        reveal(bnDocType);
        bnDocType->setFocus();
        pickDocKind();
        return;
    }
    // From 11 on, the fields only the check of the texts and codes names.
    QWidget* field = WidgetKit::fieldAt(position, {{1, meSurName},
                                                   {2, meName},
                                                   {3, mePatronymic},
                                                   {4, meINN},
                                                   {6, meSerial},
                                                   {7, dtRegDate},
                                                   {8, meKem},
                                                   {9, meMesto},
                                                   {10, meOKATO},
                                                   {11, meHomePhone},
                                                   {12, meCitizenship},
                                                   {13, meKodGrazhd},
                                                   {14, dtBirthDate}});
    // Positions missing from the table, such as 0 or 15, focus nothing.
    if (!field)
        return;
    reveal(field);
    field->setFocus();
}
