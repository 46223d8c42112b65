/*
 * Shows a fixed-width dialog with the start picture above a rich-text label giving the application
 * version, the tax year and a support mail link, closed by a single default button.
 */
#include "AboutForm.h"

#include "StartForm.h"
#include "model/FormKind.h"
#include "refdata/Directories.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmAbout::TfmAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("О программе"));
    auto* picture = new QLabel(this);
    picture->setPixmap(StartPicture());
    const QString email = QString::fromUtf16(kSupportEmail);
    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("lbAbout"));
    text->setTextFormat(Qt::RichText);
    text->setOpenExternalLinks(true);
    // %1 takes applicationVersion, %2 kTaxYear and %3 the support address, which is used twice: as
    // the link target and as the visible text.
    text->setText(
        QStringLiteral("<p><b>Qarv 2011</b>, версия %1</p>"
                       "<p>Декларация по налогу на доходы физических лиц за %2 год "
                       "(формы 3-НДФЛ и 4-НДФЛ).</p>"
                       "<p>ООО «Ортикс». Служба поддержки: "
                       "<a href=\"mailto:%3\">%3</a></p>")
            .arg(QCoreApplication::applicationVersion(), QString::number(kTaxYear), email));
    // Word wrap lets the text fit the fixed width set below.
    text->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("Закрыть"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignRight);
    setFixedWidth(500);
}
