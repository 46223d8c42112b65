/*
 * Checks what assistive technology gets from the program's windows. AccessKit::namingFaults walks
 * a widget tree and returns one message per naming fault, and every page and dialog tested must
 * yield none. The page test also requires Alt-key mnemonics to be unique across the visible window
 * and to move focus to the label's buddy. Page and sub-page buttons are driven through
 * QAccessibleActionInterface and must switch pages as a click does, even when a page check
 * refuses. A last test requires Russian texts in Qt's save dialog once Translations::install has
 * run in initTestCase.
 */
#include "AccessKit.h"
#include "ProgramFixture.h"
#include "WindowTestKit.h"
#include "checks/CheckAsk.h"
#include "ui/declarant/FramePersonAddress.h"
#include "ui/declarant/FramePersonData.h"
#include "ui/declarant/FramePersonName.h"
#include "ui/insight/CheckError.h"
#include "ui/pickers/CodeTablePickers.h"
#include "ui/pickers/DirectoryPickers.h"
#include "ui/pickers/LoadSounForm.h"
#include "ui/pickers/OkvedPicker.h"
#include "ui/shell/AboutForm.h"
#include "ui/shell/HelpWindow.h"
#include "ui/shell/TextConventions.h"
#include "ui/shell/Translations.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WidgetKit.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

// What assistive technology meets: the names of every field and button of the
// pages and dialogs, the page buttons' actions, and Qt's own dialogs in Russian.
class TestAccessibility : public QObject {
    Q_OBJECT

    // A document that passes every page check; formKind as given.
    static QStringList passingArgs(Program& p, int formKind) {
        // formKind is set after makePassing, so the passing document keeps the kind asked for; the
        // file path alone becomes the program's argument list.
        const QString file = WindowTestKit::writeDocument(p.folder.file(QStringLiteral("doc.dc1")),
                                                          [formKind](mTDeclaration& d) {
                                                              WindowTestKit::makePassing(d);
                                                              d.formKind = formKind;
                                                          });
        return {file};
    }

    static QChar mnemonic(const QString& text) {
        // Takes the first & not followed by another & and returns the next character in upper
        // case, for example "С&умма" gives "У". A null QChar means no mnemonic, including when the
        // & ends the text.
        const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&(?!&)")));
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toUpper() : QChar();
    }

    static void doAction(QWidget* w, const QString& action) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface && iface->actionInterface());
        // A disabled widget may omit the action; otherwise a missing action fails, with the
        // offered actions as the message. The action is performed in both cases.
        QVERIFY2(iface->actionInterface()->actionNames().contains(action) || !w->isEnabled(),
                 qPrintable(iface->actionInterface()->actionNames().join(',')));
        iface->actionInterface()->doAction(action);
    }

private slots:
    void initTestCase() {
        TextConventions::apply();
        // Installed once for every test; saveDialogInRussian depends on the catalogue loaded here.
        QVERIFY(Translations::install(*QCoreApplication::instance()));
    }

    // Each screen is run for form kinds 0 and 2.
    void pagesNameEveryField_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("formKind");
        for (const char* screen : {"window", "conditions", "name", "address"}) {
            QTest::addRow("%s, 3-НДФЛ", screen) << QString::fromLatin1(screen) << 0;
            QTest::addRow("%s, 4-НДФЛ", screen) << QString::fromLatin1(screen) << 2;
        }
    }
    void pagesNameEveryField() {
        QFETCH(QString, screen);
        QFETCH(int, formKind);
        Program p;
        TFormMain& f = p.start(passingArgs(p, formKind));
        f.show();
        auto* conditions = qobject_cast<TfrInitialData*>(f.currentPage());
        QVERIFY(conditions);
        // The whole window is walked unless the screen names a page or sub-page, which then
        // becomes the root.
        QWidget* root = &f;
        if (screen == QLatin1String("conditions") || screen == QLatin1String("window")) {
            // Every signer field enabled, so none is skipped for being off.
            conditions->rbGiveByMail->click();
            if (screen == QLatin1String("conditions"))
                root = conditions;
        } else if (screen != QLatin1String("window")) {
            f.pageButton(TPageId::PersonInfo)->click();
            auto* person = qobject_cast<TfrPersonData*>(f.currentPage());
            QVERIFY(person);
            if (screen == QLatin1String("address"))
                person->ShowFinding(CheckPage::kDeclarantAddress, 0);
            root = person->currentSubPage();
            QCOMPARE(QString::fromLatin1(root->metaObject()->className()),
                     QString::fromLatin1(screen == QLatin1String("address") ? "TfrPersonAddress"
                                                                            : "TfrPersonNaim"));
        }
        const QStringList faults = AccessKit::namingFaults(root);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // Alt keys: none used twice in the window, and each caption's reaches its field.
        QHash<QChar, QString> seen;
        QStringList clashes;
        for (QWidget* w : f.findChildren<QWidget*>()) {
            QString text;
            if (auto* l = qobject_cast<QLabel*>(w))
                text = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                text = b->text();
            const QChar key = mnemonic(text);
            if (key.isNull() || !w->isVisibleTo(&f))
                continue;
            if (seen.contains(key))
                clashes << seen.value(key) + QStringLiteral(" / ") + text;
            seen.insert(key, text);
        }
        QCOMPARE(clashes, QStringList());
        // Alt keys reach only the active window, so the test waits for activation before sending
        // them.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Only labels in the root with a mnemonic and a visible, enabled buddy are tried; Alt with
        // that key must focus the buddy, and a failure names the label.
        for (QLabel* label : root->findChildren<QLabel*>()) {
            QWidget* field = label->buddy();
            if (!field || !field->isVisible() || !field->isEnabled() ||
                mnemonic(label->text()).isNull())
                continue;
            const QChar key = mnemonic(label->text());
            QTest::sendKeyEvent(QTest::Click, &f, Qt::Key(key.unicode()), QString(key.toLower()),
                                Qt::AltModifier);
            QVERIFY2(field->hasFocus(), qPrintable(label->text()));
        }
        QCOMPARE(p.dialogs.unexpected, QStringList());
    }

    void dialogsNameEveryField_data() {
        QTest::addColumn<QString>("dialog");
        for (const char* d : {"documents", "regions", "inspections", "countries", "currencies",
                              "okved", "check", "check all", "soun", "about", "help"})
            QTest::newRow(d) << QString::fromLatin1(d);
    }
    void dialogsNameEveryField() {
        QFETCH(QString, dialog);
        Program p;
        TFormMain& f = p.start();
        // One row is given to every picker dialog that takes a list, so each has content to name.
        const QList<TPickRow> rows{{"7701", "ИФНС России № 1 по г.Москве"}};
        std::unique_ptr<QWidget> w;
        if (dialog == QLatin1String("documents"))
            w = std::make_unique<TfmDocType>(nullptr);
        else if (dialog == QLatin1String("regions"))
            w = std::make_unique<TfmRegionName>(nullptr);
        else if (dialog == QLatin1String("inspections"))
            w = std::make_unique<TfmInputInspectionNumber>(nullptr, rows);
        else if (dialog == QLatin1String("countries"))
            w = std::make_unique<TfmGrazhd>(nullptr, rows);
        else if (dialog == QLatin1String("currencies"))
            w = std::make_unique<TfmInputCurrencyCode>(nullptr, rows);
        else if (dialog == QLatin1String("okved"))
            w = std::make_unique<TFormOKVED>(nullptr, f);
        else if (dialog == QLatin1String("check"))
            w = std::make_unique<TfmCheckError>();
        else if (dialog == QLatin1String("check all"))
            w = std::make_unique<TfmCheckAllError>();
        else if (dialog == QLatin1String("soun"))
            w = std::make_unique<TfmLoadSoun>(nullptr, p.folder.path());
        else if (dialog == QLatin1String("about"))
            w = std::make_unique<TfmAbout>(nullptr);
        else
            w = std::make_unique<THelpWindow>(p.folder.path());
        w->show();
        // The search field's clear button shows once something is typed.
        if (auto* picker = qobject_cast<TfmCodePicker*>(w.get()))
            picker->setSearchText(QStringLiteral("77"));
        const QStringList faults = AccessKit::namingFaults(w.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The walk finds what misleads a reader, and the kit's namings mend it: two
    // groups' fields of one caption, a value heard only by its caption, a
    // read-only field drawn white, an inner group named as its parent.
    void theWalkFindsWhatMisleads() {
        QWidget page;
        auto* outer = new QGroupBox(QStringLiteral("Вычеты"), &page);
        auto* inner = new QGroupBox(QStringLiteral("Суммы"), outer);
        // The inner group's name differs from its title, which gives the "named …, title …" fault.
        inner->setAccessibleName(outer->title());
        QLineEdit* fields[2];
        auto* grid = new QGridLayout(&page);
        grid->addWidget(outer, 0, 0, 1, 2);
        for (int i = 0; i < 2; ++i) {
            auto* box =
                new QGroupBox(i == 0 ? QStringLiteral("Покупка") : QStringLiteral("Кредит"), &page);
            fields[i] = new QLineEdit(box);
            auto* row = new QHBoxLayout(box);
            // Both groups get a caption "С&умма" for their field, which gives the "both named"
            // fault.
            row->addWidget(WidgetKit::spokenCaption(box, QStringLiteral("С&умма"), fields[i]));
            row->addWidget(fields[i]);
            grid->addWidget(box, 1, i);
        }
        // A sunken panel whose value is heard only through its accessible name gives the "shows"
        // fault.
        auto* total = new QLabel(QStringLiteral("1 250,50"), &page);
        total->setFrameShape(QFrame::StyledPanel);
        total->setFrameShadow(QFrame::Sunken);
        total->setAccessibleName(QStringLiteral("Итого"));
        // A read-only field left with the editable look gives the last fault.
        auto* shown = new QLineEdit(QStringLiteral("3000"), &page);
        shown->setReadOnly(true);
        shown->setAccessibleName(QStringLiteral("Налог"));
        grid->addWidget(total, 2, 0);
        grid->addWidget(shown, 2, 1);
        page.show();
        const QStringList faults = AccessKit::namingFaults(&page);
        const QStringList expected{"named \"Вычеты\", title \"Суммы\"", "both named \"Сумма\"",
                                   "shows \"1 250,50\"", "read-only, drawn as editable"};
        // Exactly four faults, and each expected message matches just one of them.
        QCOMPARE(faults.size(), expected.size());
        for (const QString& fault : expected)
            QVERIFY2(faults.filter(fault).size() == 1,
                     qPrintable(fault + '\n' + faults.join('\n')));

        // The second half mends each fault with a WidgetKit helper, removing the faulty widgets,
        // and then no fault may remain.
        delete inner;
        WidgetKit::group(QStringLiteral("Суммы"), outer)->show();
        WidgetKit::nameInGroup(fields[1], QStringLiteral("С&умма"), QStringLiteral("Кредит"));
        QLabel* heard = WidgetKit::valuePanel(&page, "heard", QStringLiteral("Итого расходов"));
        heard->setText(QStringLiteral("1 250,50"));
        grid->addWidget(heard, 3, 0);
        heard->show();
        delete total;
        WidgetKit::lookReadOnly(shown);
        QCOMPARE(AccessKit::namingFaults(&page), QStringList());
        // The value panel exposes its text as the accessible value, not only as its name.
        QCOMPARE(QAccessible::queryAccessibleInterface(heard)->text(QAccessible::Value),
                 heard->text());
    }

    // Through the accessibility interface a page button's press and toggle both
    // act as a click: the page opens, or its check refuses and the button of
    // the page on screen stays the one pressed.
    void pageButtonActions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("passing"); // else the conditions page refuses
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("shown");
        const QString press = QAccessibleActionInterface::pressAction();
        const QString toggle = QAccessibleActionInterface::toggleAction();
        const int conditions = int(TPageId::InitialData);
        const int person = int(TPageId::PersonInfo);
        QTest::newRow("toggle opens the page") << toggle << true << person << person;
        QTest::newRow("press opens the page") << press << true << person << person;
        QTest::newRow("toggle refused by the page check")
            << toggle << false << person << conditions;
        QTest::newRow("press refused by the page check") << press << false << person << conditions;
        QTest::newRow("toggle of the page on screen keeps it")
            << toggle << true << conditions << conditions;
        // This row expects the foreign-income button to be disabled for the passing document, so
        // the toggle leaves the conditions page on screen.
        QTest::newRow("toggle of a disabled button does nothing")
            << toggle << true << int(TPageId::ForeignIncome) << conditions;
    }
    void pageButtonActions() {
        QFETCH(QString, action);
        QFETCH(bool, passing);
        QFETCH(int, target);
        QFETCH(int, shown);
        Program p;
        // Without a document argument the conditions page refuses to be left. The queued answers
        // choose Fix, then reject the picker that fixing opens.
        TFormMain& f = p.start(passing ? passingArgs(p, 0) : QStringList());
        f.show();
        if (!passing) {
            // "Исправить" focuses the inspection, whose picker opens.
            p.dialogs.thenCheck(TfmCheckError::Fix);
            p.dialogs.thenReject();
        }
        QToolButton* button = f.pageButton(TPageId(target));
        // The button's accessible name must be its visible text.
        QCOMPARE(AccessKit::accessibleName(button), button->text());
        doAction(button, action);
        QCOMPARE(int(f.currentPageId()), shown);
        // Exactly one page button is checked, the one for the page on screen, whether the change
        // happened or was refused.
        for (int i = 0; i < kPageCount; ++i)
            QCOMPARE(f.pageButton(TPageId(i))->isChecked(), i == shown);
        // Both queued answers must have been used, and no other dialog may have appeared.
        QCOMPARE(p.dialogs.script.size(), size_t(0));
        QCOMPARE(p.dialogs.unexpected.join('/'), QString());
    }

    // The same for the declarant page's sub-page buttons.
    void subPageButtonActions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("passing"); // else the name sub-page refuses
        QTest::newRow("toggle opens the address")
            << QAccessibleActionInterface::toggleAction() << true;
        QTest::newRow("toggle refused by the name check")
            << QAccessibleActionInterface::toggleAction() << false;
        QTest::newRow("press refused by the name check")
            << QAccessibleActionInterface::pressAction() << false;
    }
    void subPageButtonActions() {
        QFETCH(QString, action);
        QFETCH(bool, passing);
        Program p;
        TFormMain& f = p.start(passingArgs(p, 0));
        f.show();
        f.pageButton(TPageId::PersonInfo)->click();
        auto* person = qobject_cast<TfrPersonData*>(f.currentPage());
        QVERIFY(person);
        if (!passing) {
            // An empty surname makes the name sub-page fail its check; Fix answers the dialog this
            // raises.
            qobject_cast<TfrPersonNaim*>(person->currentSubPage())->meSurName->clear();
            p.dialogs.thenCheck(TfmCheckError::Fix);
        }
        doAction(person->fbPersonAddress, action);
        // The address sub-page is shown only in the passing case, and the two sub-page buttons'
        // checked states follow.
        const bool address = qobject_cast<TfrPersonAddress*>(person->currentSubPage());
        QCOMPARE(address, passing);
        QCOMPARE(person->fbPersonAddress->isChecked(), passing);
        QCOMPARE(person->fbPersonNaim->isChecked(), !passing);
        QCOMPARE(p.dialogs.script.size(), size_t(0));
    }

    // The program's save dialog, as Qt draws it, speaks Russian.
    void saveDialogInRussian() {
        QStringList texts;
        // saveFileName runs the dialog modally, so the timer fires inside its event loop. It waits
        // for the dialog, collects the spoken button texts and rejects the dialog.
        QTimer::singleShot(0, this, [&texts] {
            QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
                texts << AccessKit::spoken(b->text());
            dialog->reject();
        });
        // After this the call below is expected to open Qt's own QFileDialog rather than a
        // scripted answer.
        SetDialogs(nullptr);
        // The rejected dialog gives an empty file name.
        QCOMPARE(Dialogs().saveFileName(nullptr, QDir::tempPath(),
                                        QStringLiteral("Qarv 2011 (*.dc1)"), QStringLiteral("dc1")),
                 QString());
        // Sorting makes the check independent of the buttons' order.
        texts.sort();
        QCOMPARE(texts, (QStringList{"Отмена", "Сохранить"}));
        // Texts the Russian catalogue of Qt lacks, supplied by the program.
        for (const char* source : {"Folder", "Drive", "Shortcut"})
            QVERIFY2(QCoreApplication::translate("QAbstractFileIconProvider", source) !=
                         QLatin1String(source),
                     source);
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"),
                 QStringLiteral("Папка"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
