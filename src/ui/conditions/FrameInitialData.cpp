/*
 * Edits the declaration's opening data: form kind, inspection, correction number, taxpayer kind,
 * income boxes, expected income and signer. Checks run through TSectionPage with CheckConditions.
 * Each income box and the form kind has a rule that switches the host's page buttons and the
 * dependent fields. loadFromModel replays these rules in a fixed order so the screen ends up as
 * clicks would leave it, and StoreToModel writes every field back. An event filter makes Up and
 * Down step the correction number and turns typing in the inspection field into a directory
 * search.
 */
#include "FrameInitialData.h"

#include "model/DeclClasses.h"
#include "ui/PageCheck.h"
#include "ui/pickers/DirectoryPickers.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using WidgetKit::edit;
using WidgetKit::radio;

TfrInitialData::TfrInitialData(TPageHost& host, QWidget* parent)
    : TSectionPage(host, parent, FieldArea::Conditions, CheckConditions) {
    buildLayout();
    TPageBuilding building(host);
    // Loads after the layout exists. setChecked emits no clicked, so loading triggers no
    // contentChanged through the click handlers.
    loadFromModel();
}

void TfrInitialData::buildLayout() {
    // "Тип декларации"
    auto* gbForm = new QGroupBox(QStringLiteral("Тип декларации"), this);
    rbSimple = radio(gbForm, "rbSimple", QStringLiteral("&3-НДФЛ"));
    rbNeRez = radio(gbForm, "rbNeRez", QStringLiteral("3-НДФЛ &нерезидента"));
    rb4ndfl = radio(gbForm, "rb4ndfl", QStringLiteral("&4-НДФЛ"));
    auto* formRow = new QHBoxLayout(gbForm);
    formRow->addWidget(rbSimple);
    formRow->addWidget(rbNeRez);
    formRow->addWidget(rb4ndfl);
    formRow->addStretch();

    // "Общая информация"
    auto* gbCommon = new QGroupBox(QStringLiteral("Общая информация"), this);
    meInspection = edit(gbCommon, "meInspection", edtDigital, 4);
    // The inspection code is never typed. The event filter sends keystrokes to the picker instead.
    meInspection->setReadOnly(true);
    meInspection->setFixedWidth(60);
    bnInspection = WidgetKit::pickerButton(gbCommon, "bnInspection",
                                           QStringLiteral("Выбрать инспекцию из справочника"));
    bnInspection->setAccessibleName(bnInspection->toolTip());
    meNumVer = edit(gbCommon, "meNumVer", edtDigital, 3);
    meNumVer->setFixedWidth(60);
    updCorrUp = new QToolButton(gbCommon);
    updCorrUp->setObjectName(QStringLiteral("updCorrUp"));
    updCorrUp->setArrowType(Qt::UpArrow);
    updCorrDown = new QToolButton(gbCommon);
    updCorrDown->setObjectName(QStringLiteral("updCorrDown"));
    updCorrDown->setArrowType(Qt::DownArrow);
    updCorrUp->setAccessibleName(QStringLiteral("Увеличить номер корректировки"));
    updCorrDown->setAccessibleName(QStringLiteral("Уменьшить номер корректировки"));
    // As a Windows up-down control: the arrows take no focus, the Up and Down
    // keys in the number field step it instead.
    updCorrUp->setFocusPolicy(Qt::NoFocus);
    updCorrDown->setFocusPolicy(Qt::NoFocus);
    // Both fields are filtered by eventFilter below: one for stepping, one for searching.
    meNumVer->installEventFilter(this);
    meInspection->installEventFilter(this);
    auto* common = new QGridLayout(gbCommon);
    auto* lbInspection =
        WidgetKit::caption(gbCommon, QStringLiteral("Номер &инспекции"), meInspection);
    auto* lbNumVer = WidgetKit::caption(gbCommon, QStringLiteral("Номер &корректировки"), meNumVer);
    common->addWidget(lbInspection, 0, 0);
    common->addWidget(meInspection, 0, 1);
    common->addWidget(bnInspection, 0, 2);
    common->addWidget(lbNumVer, 1, 0);
    common->addWidget(meNumVer, 1, 1);
    auto* updown = new QHBoxLayout;
    updown->setSpacing(0);
    updown->addWidget(updCorrUp);
    updown->addWidget(updCorrDown);
    common->addLayout(updown, 1, 2);
    common->setColumnStretch(3, 1);

    // "Признак налогоплательщика"
    auto* gbKind = new QGroupBox(QStringLiteral("Признак налогоплательщика"), this);
    rbPredp = radio(gbKind, "rbPredp", QStringLiteral("Индивидуальный &предприниматель"));
    rbFermer = radio(gbKind, "rbFermer", QStringLiteral("&Глава фермерского хозяйства"));
    rbNotarius = radio(gbKind, "rbNotarius", QStringLiteral("Частный но&тариус"));
    rbAdvokat = radio(gbKind, "rbAdvokat", QStringLiteral("&Адвокат"));
    rbFLProch = radio(gbKind, "rbFLProch", QStringLiteral("Иное физическое &лицо"));
    auto* kinds = new QVBoxLayout(gbKind);
    for (QRadioButton* r : {rbPredp, rbFermer, rbNotarius, rbAdvokat, rbFLProch})
        kinds->addWidget(r);

    // "Имеются доходы"
    auto* gbIncome = new QGroupBox(QStringLiteral("Имеются доходы"), this);
    chbIncomeInquiry = new QCheckBox(
        QStringLiteral("Учитываемые \"справками о доходах физического лица\", доходы по договорам"),
        gbIncome);
    chbIncomeInquiry->setObjectName(QStringLiteral("chbIncomeInquiry"));
    lbIncomeComment = new QLabel(
        QStringLiteral("гр.-правового характера, по авторским вознаграждениям, от продажи "
                       "имущества и др."),
        gbIncome);
    lbIncomeComment->setObjectName(QStringLiteral("lbIncomeComment"));
    lbIncomeComment->setIndent(22);
    chbIncomeCurrency = new QCheckBox(QStringLiteral("В иностранной &валюте"), gbIncome);
    chbIncomeCurrency->setObjectName(QStringLiteral("chbIncomeCurrency"));
    chbIncomeBusiness =
        new QCheckBox(QStringLiteral("От предпринимательской д&еятельности"), gbIncome);
    chbIncomeBusiness->setObjectName(QStringLiteral("chbIncomeBusiness"));
    lbSupposeIncome = new QLabel(QStringLiteral("Предполагаемый &доход"), gbIncome);
    meSupposeIncome = edit(gbIncome, "meSupposeIncome", edtDigital, 12);
    meSupposeIncome->setFixedWidth(120);
    lbSupposeIncome->setBuddy(meSupposeIncome);
    auto* income = new QGridLayout(gbIncome);
    income->addWidget(chbIncomeInquiry, 0, 0, 1, 3);
    income->addWidget(lbIncomeComment, 1, 0, 1, 3);
    income->addWidget(chbIncomeCurrency, 2, 0, 1, 3);
    income->addWidget(chbIncomeBusiness, 3, 0, 1, 3);
    income->addWidget(lbSupposeIncome, 4, 0);
    income->addWidget(meSupposeIncome, 4, 1);
    income->setColumnStretch(2, 1);

    // "Достоверность подтверждается"
    auto* gbSigner = new QGroupBox(QStringLiteral("Достоверность подтверждается"), this);
    rbGiveSelf = radio(gbSigner, "rbGiveSelf", QStringLiteral("Ли&чно"));
    rbGiveTrustFase = radio(gbSigner, "rbGiveTrustFase", QStringLiteral("Пред&ставителем - ФЛ"));
    rbGiveByMail = radio(gbSigner, "rbGiveByMail", QStringLiteral("Представителе&м - ЮЛ"));
    lbFIO = new QLabel(QStringLiteral("&ФИО"), gbSigner);
    meFIO = edit(gbSigner, "meFIO", edtNone, 182);
    lbOsn = new QLabel(QStringLiteral("Д&окумент"), gbSigner);
    meOsn = edit(gbSigner, "meOsn", edtNone, 0);
    lbUL = new QLabel(QStringLiteral("Организация - п&редставитель"), gbSigner);
    meUL = edit(gbSigner, "meUL", edtNone, 182);
    lbFIO->setBuddy(meFIO);
    lbOsn->setBuddy(meOsn);
    lbUL->setBuddy(meUL);
    auto* signer = new QGridLayout(gbSigner);
    auto* signerRow = new QHBoxLayout;
    signerRow->addWidget(rbGiveSelf);
    signerRow->addWidget(rbGiveTrustFase);
    signerRow->addWidget(rbGiveByMail);
    signerRow->addStretch();
    signer->addLayout(signerRow, 0, 0, 1, 2);
    signer->addWidget(lbFIO, 1, 0);
    signer->addWidget(meFIO, 1, 1);
    signer->addWidget(lbOsn, 2, 0);
    signer->addWidget(meOsn, 2, 1);
    signer->addWidget(lbUL, 3, 0);
    signer->addWidget(meUL, 3, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(gbCommon, 1);
    top->addWidget(gbKind, 1);
    WidgetKit::column(this, {gbForm, top, gbIncome, gbSigner});

    // Tab order follows the screen.
    QWidget* order[] = {rbSimple,
                        rbNeRez,
                        rb4ndfl,
                        meInspection,
                        bnInspection,
                        meNumVer,
                        rbPredp,
                        rbFermer,
                        rbNotarius,
                        rbAdvokat,
                        rbFLProch,
                        chbIncomeInquiry,
                        chbIncomeCurrency,
                        chbIncomeBusiness,
                        meSupposeIncome,
                        rbGiveSelf,
                        rbGiveTrustFase,
                        rbGiveByMail,
                        meFIO,
                        meOsn,
                        meUL};
    // Links each widget to the next in screen order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // A click runs its rule first; then it is a change of the document, or
    // closing would lose it.
    auto onClick = [this](QAbstractButton* button, void (TfrInitialData::*rule)()) {
        // The rule is a member pointer captured by value and called on this page before the change
        // is reported.
        connect(button, &QAbstractButton::clicked, this, [this, rule] {
            (this->*rule)();
            contentChanged();
        });
    };
    for (QRadioButton* r : {rbSimple, rbNeRez, rb4ndfl})
        onClick(r, &TfrInitialData::formKindChosen);
    // Taxpayer kinds have no rule; their clicks are only reported.
    noticeClicks({rbPredp, rbFermer, rbNotarius, rbAdvokat, rbFLProch});
    onClick(chbIncomeInquiry, &TfrInitialData::incomeInquiryClicked);
    onClick(chbIncomeCurrency, &TfrInitialData::incomeCurrencyClicked);
    onClick(chbIncomeBusiness, &TfrInitialData::incomeBusinessClicked);
    for (QRadioButton* r : {rbGiveSelf, rbGiveTrustFase, rbGiveByMail})
        onClick(r, &TfrInitialData::signerChosen);
    connect(bnInspection, &QPushButton::clicked, this, [this] { pickInspection(); });
    // Clicking the arrows steps by one, and stepCorrection keeps the number between 0 and 999.
    connect(updCorrUp, &QToolButton::clicked, this, [this] { stepCorrection(1); });
    connect(updCorrDown, &QToolButton::clicked, this, [this] { stepCorrection(-1); });
}

void TfrInitialData::loadFromModel() {
    const mTDeclaration& d = declaration();
    meInspection->loadText(d.inspectionCode);
    meNumVer->loadText(QString::number(d.correctionNumber));
    // Sign date and sheet count have no fields here; they are kept so StoreToModel writes them
    // back unchanged.
    signDate_ = d.signDate;
    attachmentSheets_ = d.attachmentSheets;
    meFIO->loadText(d.representativeName);
    meOsn->loadText(d.representativeDocument);
    meUL->loadText(d.representativeOrgName);
    // The picker button is only as usable as the host reports, and the key shortcuts in
    // eventFilter check the same state.
    bnInspection->setEnabled(host().inspectionPickerReady());

    WidgetKit::checkRadioOf(taxpayerRadios(), d.taxpayerKind);
    // Ticking a box from the model runs its rule as a click would; a box left
    // unticked runs nothing (and so keeps the expected income).
    const quint8 flags = d.incomeFlags();
    // Boxes and bits pair up by index, so the loop's 3 must match both arrays.
    const std::pair<QCheckBox*, void (TfrInitialData::*)()> boxes[] = {
        {chbIncomeInquiry, &TfrInitialData::incomeInquiryClicked},
        {chbIncomeCurrency, &TfrInitialData::incomeCurrencyClicked},
        {chbIncomeBusiness, &TfrInitialData::incomeBusinessClicked}};
    const quint8 bits[] = {mTDeclaration::kFlagAgents, mTDeclaration::kFlagCurrency,
                           mTDeclaration::kFlagBusiness};
    for (int i = 0; i < 3; ++i) {
        // Only ticked flags run a rule; boxes left unticked keep the state the layout gave them.
        if (flags & bits[i]) {
            const auto [box, rule] = boxes[i];
            box->setChecked(true);
            (this->*rule)();
        }
    }
    // Applied after the boxes, so formKindChosen sees them ticked and can untick and disable those
    // the form does not allow.
    WidgetKit::checkRadioOf(formRadios(), d.formKind);
    formKindChosen();
    // Shown only after the rules: unticking a box the form does not allow
    // clears the amount, and filling the page must not lose a stored figure.
    meSupposeIncome->loadText(d.expectedIncome.toString(TMaskedEdit::decimalSeparator()));
    WidgetKit::checkRadioOf(signerRadios(), d.signerKind);
    // Runs once so the representative fields match the stored signer.
    signerChosen();
}

bool TfrInitialData::anyIncomeTicked() const {
    return chbIncomeInquiry->isChecked() || chbIncomeCurrency->isChecked() ||
           chbIncomeBusiness->isChecked();
}

// The deduction page needs at least one ticked box. A non-resident form also blocks it when the
// caller asks: the inquiry box passes true, the other boxes pass false.
void TfrInitialData::updateDeductionButton(bool nonResidentBlocks) {
    host().setPageButtonEnabled(TPageId::Deduction,
                                anyIncomeTicked() && !(nonResidentBlocks && rbNeRez->isChecked()));
}

void TfrInitialData::untick(QCheckBox* box, void (TfrInitialData::*rule)()) {
    // Returns early when the box is unticked, so its rule runs and a change is reported only when
    // something is actually cleared.
    if (!box->isChecked())
        return;
    box->setChecked(false);
    (this->*rule)();
    contentChanged();
}

// Resident enables all three boxes. Non-resident clears and disables currency and business and
// turns the deduction page off. 4-NDFL clears and disables all three and turns the deduction page
// off.
void TfrInitialData::formKindChosen() {
    const bool fourNdfl = rb4ndfl->isChecked();
    if (rbSimple->isChecked()) {
        for (QCheckBox* b : {chbIncomeInquiry, chbIncomeCurrency, chbIncomeBusiness})
            b->setEnabled(true);
        updateDeductionButton(false);
    } else if (rbNeRez->isChecked()) {
        untick(chbIncomeCurrency, &TfrInitialData::incomeCurrencyClicked);
        untick(chbIncomeBusiness, &TfrInitialData::incomeBusinessClicked);
        chbIncomeCurrency->setEnabled(false);
        chbIncomeBusiness->setEnabled(false);
        chbIncomeInquiry->setEnabled(true);
        host().setPageButtonEnabled(TPageId::Deduction, false);
    } else {
        untick(chbIncomeInquiry, &TfrInitialData::incomeInquiryClicked);
        untick(chbIncomeCurrency, &TfrInitialData::incomeCurrencyClicked);
        untick(chbIncomeBusiness, &TfrInitialData::incomeBusinessClicked);
        for (QCheckBox* b : {chbIncomeInquiry, chbIncomeCurrency, chbIncomeBusiness})
            b->setEnabled(false);
        host().setPageButtonEnabled(TPageId::Deduction, false);
        // 4-NDFL disables the "other person" radio below, so a checked one moves to the
        // entrepreneur.
        if (rbFLProch->isChecked())
            rbPredp->setChecked(true);
    }
    lbIncomeComment->setEnabled(!fourNdfl);
    rbFLProch->setEnabled(!fourNdfl);
    // Farmer is enabled for every form kind; only "other person" depends on the form.
    rbFermer->setEnabled(true);
    lbSupposeIncome->setVisible(fourNdfl);
    meSupposeIncome->setVisible(fourNdfl);
    // For 4-NDFL the expected income is usable even though unticking the business box just
    // disabled it.
    if (fourNdfl) {
        lbSupposeIncome->setEnabled(true);
        meSupposeIncome->setEnabled(true);
    }
}

void TfrInitialData::incomeInquiryClicked() {
    host().setPageButtonEnabled(TPageId::RussianIncome, chbIncomeInquiry->isChecked());
    updateDeductionButton(true);
}

void TfrInitialData::incomeCurrencyClicked() {
    host().setPageButtonEnabled(TPageId::ForeignIncome, chbIncomeCurrency->isChecked());
    updateDeductionButton(false);
}

void TfrInitialData::incomeBusinessClicked() {
    const bool on = chbIncomeBusiness->isChecked();
    host().setPageButtonEnabled(TPageId::Business, on);
    lbSupposeIncome->setEnabled(on);
    meSupposeIncome->setEnabled(on);
    // Unticking the business box empties the expected income.
    if (!on)
        meSupposeIncome->setText(QString());
    updateDeductionButton(false);
}

void TfrInitialData::signerChosen() {
    // A personal representative opens name and document. An organisation opens those and the
    // organisation name as well. Signing personally opens none.
    const bool person = rbGiveTrustFase->isChecked() || rbGiveByMail->isChecked();
    const bool organisation = rbGiveByMail->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lbFIO), static_cast<QWidget*>(meFIO),
                       static_cast<QWidget*>(lbOsn), static_cast<QWidget*>(meOsn)})
        w->setEnabled(person);
    lbUL->setEnabled(organisation);
    meUL->setEnabled(organisation);
}

bool TfrInitialData::eventFilter(QObject* watched, QEvent* event) {
    if (watched == meNumVer && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepCorrection(key == Qt::Key_Up ? 1 : -1);
            // Consumed, so the key steps the number instead of moving the caret.
            return true;
        }
    }
    // The code comes only from the directory: what is typed into it opens the
    // directory with the typing as its search, so no keystroke is lost.
    if (watched == meInspection && event->type() == QEvent::KeyPress && bnInspection->isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text().trimmed();
        // Keys with Ctrl or Alt pass through as shortcuts, except Alt+Down below.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // One printable character starts the search: typing "7" opens the picker with "7" as its
        // search.
        if (plain && text.size() == 1 && text.at(0).isPrint()) {
            pickInspection(text);
            return true;
        }
        // Space trims to nothing, so it lands here and opens the picker with no search, as do F4
        // and Alt+Down.
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_F4 ||
            (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            pickInspection();
            return true;
        }
    }
    return TThinkingFrame::eventFilter(watched, event);
}

void TfrInitialData::stepCorrection(int delta) {
    const int now = meNumVer->text().toInt();
    // Text that is not a number counts as 0, and the result is bounded: "999" plus 1 stays 999,
    // and 0 minus 1 stays 0.
    meNumVer->setText(QString::number(qBound(0, now + delta, 999)));
}

void TfrInitialData::pickInspection(const QString& search) {
    const auto chosen = PickInspection(this, host(), meInspection->text(), search);
    // A cancelled pick, or the same code chosen again, changes nothing and reports no change.
    if (!chosen || chosen->code == meInspection->text())
        return;
    meInspection->loadText(chosen->code);
    contentChanged();
}

WidgetKit::RadioCodes TfrInitialData::formRadios() const {
    return {{int(FormKind::NonResident), rbNeRez},
            {int(FormKind::Ndfl4), rb4ndfl},
            {int(FormKind::Resident), rbSimple}};
}

WidgetKit::RadioCodes TfrInitialData::signerRadios() const {
    return {{1, rbGiveTrustFase}, {2, rbGiveByMail}, {0, rbGiveSelf}};
}

WidgetKit::RadioCodes TfrInitialData::taxpayerRadios() const {
    // Taxpayer codes skip 4, so a stored 4 matches none of these buttons.
    return {{0, rbPredp}, {1, rbFermer}, {2, rbNotarius}, {3, rbAdvokat}, {5, rbFLProch}};
}

void TfrInitialData::StoreToModel() {
    mTDeclaration& d = declaration();
    d.inspectionCode = meInspection->text();
    d.signDate = signDate_;
    d.signerKind = quint8(WidgetKit::codeOfRadio(signerRadios()));
    d.taxpayerKind = quint8(WidgetKit::codeOfRadio(taxpayerRadios()));
    d.formKind = quint8(WidgetKit::codeOfRadio(formRadios()));
    quint8 flags = 0;
    if (chbIncomeInquiry->isChecked())
        flags |= mTDeclaration::kFlagAgents;
    if (chbIncomeCurrency->isChecked())
        flags |= mTDeclaration::kFlagCurrency;
    if (chbIncomeBusiness->isChecked())
        flags |= mTDeclaration::kFlagBusiness;
    d.SetIncomeFlags(flags);
    const QString expected = meSupposeIncome->text();
    // An empty field stores an empty Money rather than reading the edit.
    d.expectedIncome = expected.isEmpty() ? Money() : meSupposeIncome->money();
    auto stored = [this](const TMaskedEdit* e) {
        // Text is kept only when the field is enabled up to this page. After signing personally,
        // all three representative fields are stored empty.
        return !e->text().isEmpty() && e->isEnabledTo(this) ? e->text() : QString();
    };
    d.representativeDocument = stored(meOsn);
    d.representativeOrgName = stored(meUL);
    d.representativeName = stored(meFIO);
    // An empty field stores correction number 0.
    d.correctionNumber = meNumVer->text().isEmpty() ? 0 : meNumVer->text().toInt();
    // Sheet counting is always switched off here, and the loaded sheet count is written back.
    d.autoCountSheets = 0;
    d.attachmentSheets = attachmentSheets_;
}

void TfrInitialData::FocusField(int position) {
    // Position 1 is the inspection, so a finding there opens the picker at once when it is usable.
    if (position == 1 && bnInspection->isEnabled()) {
        bnInspection->setFocus();
        pickInspection();
        return;
    }
    // Otherwise positions 1 to 5 map to these fields, and only a matched field takes focus.
    if (QWidget* field = WidgetKit::fieldAt(
            position, {{1, meInspection}, {2, meSupposeIncome}, {3, meFIO}, {4, meOsn}, {5, meUL}}))
        field->setFocus();
}
