/*
 * Dialog that chooses an activity's kind with four radio buttons and, for the business kind, a
 * code picked from the OKVED directory. The kind goes in and out as a one-character code from "1"
 * to "4"; both kind() and setKind treat anything else as business. The code field is read only, so
 * pickCode is the only way to fill it. kindChanged enables the picker button only for business and
 * only when the host's okved directory has a value. The caller reads kind() and me1 after exec.
 */
#include "InputBusinessIncome.h"

#include "refdata/Directories.h"
#include "refdata/OkvedChooser.h"
#include "ui/MyFrame.h"
#include "ui/pickers/OkvedPicker.h"
#include "ui/widgets/WidgetKit.h"
#include "ui/widgets/YesNoRow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmInputBusinessIncome::TfmInputBusinessIncome(QWidget* parent, TPageHost& host)
    : QDialog(parent), host_(host) {
    setWindowTitle(QStringLiteral("Вид деятельности"));
    auto* gbKind = new QGroupBox(QStringLiteral("Вид деятельности"), this);
    auto radio = [gbKind](const char* name, const QString& text) {
        auto* r = new QRadioButton(text, gbKind);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    rbBusiness = radio("rbBusiness", QStringLiteral("&Предпринимательская"));
    rbNotary = radio("rbNotary", QStringLiteral("&Нотариальная"));
    rbLawyer = radio("rbLawyer", QStringLiteral("&Адвокатская"));
    rbOther = radio("rbOther", QStringLiteral("&Иная"));
    // Business is checked from the start, so kind() returns "1" even if setKind is never called.
    rbBusiness->setChecked(true);
    auto* kinds = new QVBoxLayout(gbKind);
    for (QRadioButton* r : {rbBusiness, rbNotary, rbLawyer, rbOther})
        kinds->addWidget(r);

    me1 = new QLineEdit(this);
    me1->setObjectName(QStringLiteral("me1"));
    me1->setMaxLength(8);
    me1->setReadOnly(true);
    WidgetKit::lookReadOnly(me1);
    me1->setFixedWidth(100);
    lbCode_ = WidgetKit::caption(this, QStringLiteral("&Код вида деятельности"), me1);
    bnIncomeCod = new QPushButton(QStringLiteral("..."), this);
    bnIncomeCod->setObjectName(QStringLiteral("bnIncomeCod"));
    bnIncomeCod->setFixedWidth(30);
    bnIncomeCod->setToolTip(QStringLiteral("Выбрать код из справочника"));
    bnIncomeCod->setAccessibleName(QStringLiteral("Выбрать код по ОКВЭД"));
    const TYesNoRow buttons(
        this, TYesNoRow::Enter::Yes, [this] { accept(); }, QStringLiteral("Н&ет"));
    bnYes = buttons.yes;
    bnNo = buttons.no;

    auto* code = new QHBoxLayout;
    code->addWidget(lbCode_);
    code->addWidget(me1);
    code->addWidget(bnIncomeCod);
    code->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbKind);
    layout->addLayout(code);
    layout->addLayout(buttons.layout);

    for (QRadioButton* r : {rbBusiness, rbNotary, rbLawyer, rbOther})
        connect(r, &QRadioButton::toggled, this, &TfmInputBusinessIncome::kindChanged);
    connect(bnIncomeCod, &QPushButton::clicked, this, &TfmInputBusinessIncome::pickCode);
    // Runs once so the caption and picker button match the kind shown before any toggle.
    kindChanged();
}

QString TfmInputBusinessIncome::kind() const {
    if (rbNotary->isChecked())
        return QStringLiteral("2");
    if (rbLawyer->isChecked())
        return QStringLiteral("3");
    if (rbOther->isChecked())
        return QStringLiteral("4");
    return QStringLiteral("1");
}

void TfmInputBusinessIncome::setKind(const QString& kind) {
    (kind == u"2"   ? rbNotary
     : kind == u"3" ? rbLawyer
     : kind == u"4" ? rbOther
                    : rbBusiness)
        ->setChecked(true);
}

void TfmInputBusinessIncome::kindChanged() {
    const bool business = rbBusiness->isChecked();
    // Only the caption and button follow the kind. A code already in me1 stays when another kind
    // is chosen, and runDialog stores it with that kind.
    lbCode_->setEnabled(business);
    bnIncomeCod->setEnabled(business && host_.directories().okved.has_value());
}

void TfmInputBusinessIncome::pickCode() {
    // "нет" is the picker's word for nothing chosen, never a code to declare.
    const auto code = PickOkved(this, host_);
    // A cancelled pick leaves the field as it was.
    if (code && *code != OkvedChooser::noneText())
        me1->setText(*code);
}
