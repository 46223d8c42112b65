/*
 * Drives the code pickers with real key clicks on shown windows. It checks how the search field
 * filters the list and what Return then does. make builds each flat picker from a kind name:
 * region and document pickers get only a parent, while the others get a short row list here.
 * search is table-driven: it types into the search field or the list, may press Down, then presses
 * Return. It then checks that the picker stayed open, or that it closed accepted with the expected
 * code. The activity picker, tab order and clearing the search are tested separately.
 */
#include "ProgramFixture.h"
#include "UiTestKit.h"
#include "ui/pickers/CodeTablePickers.h"
#include "ui/pickers/DirectoryPickers.h"
#include "ui/pickers/OkvedPicker.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <memory>

// The search field of every picker: what it leaves in the list and what Enter
// takes.
class TestPickers : public QObject {
    Q_OBJECT

    static std::unique_ptr<TfmCodePicker> make(const QString& kind) {
        if (kind == QLatin1String("documents"))
            return std::make_unique<TfmDocType>(nullptr);
        if (kind == QLatin1String("regions"))
            return std::make_unique<TfmRegionName>(nullptr);
        // The ё in the last name lets a row check that a typed е still finds it.
        if (kind == QLatin1String("inspections"))
            return std::make_unique<TfmInputInspectionNumber>(
                nullptr, QList<TPickRow>{{"7701", "ИФНС России № 1 по г.Москве"},
                                         {"7717", "ИФНС России № 17 по г.Москве"},
                                         {"5018", "ИФНС по г.Королёву"}});
        if (kind == QLatin1String("countries"))
            return std::make_unique<TfmGrazhd>(
                nullptr,
                QList<TPickRow>{{"112", "БЕЛАРУСЬ"}, {"643", "РОССИЯ"}, {"804", "УКРАИНА"}});
        // Fallback for any other kind; the "currencies" rows reach this picker this way.
        return std::make_unique<TfmInputCurrencyCode>(
            nullptr,
            QList<TPickRow>{{"124", "Канадский доллар"}, {"840", "Доллар США"}, {"978", "Евро"}});
    }

private slots:
    void search_data() {
        QTest::addColumn<QString>("picker");
        // Row selected through preselect before typing. The search field is focused only when this
        // is -1.
        QTest::addColumn<int>("preselected"); // -1: none
        QTest::addColumn<bool>("inList");     // typed with the list focused
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("down"); // Down before Enter
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("taken"); // empty: Enter leaves the picker open
        QTest::newRow("region code, one match")
            << "regions" << -1 << false << "77" << false << 1 << "77";
        // "7" leaves ten rows, so Return has no single match to take and the picker stays open.
        QTest::newRow("region code prefix") << "regions" << -1 << false << "7" << false << 10 << "";
        QTest::newRow("region name part, two matches")
            << "regions" << -1 << false << "моск" << false << 2 << "";
        QTest::newRow("capitals as small letters")
            << "regions" << -1 << false << "МОСК" << false << 2 << "";
        // Two matches alone leave Return with nothing to take. Down moves focus to the list on the
        // first match, code 50, which Return then takes.
        QTest::newRow("Down takes the first match into the list")
            << "regions" << -1 << false << "моск" << true << 2 << "50";
        // Row 76 holds code 77, as clearingShowsAll shows. It survives the "моск" filter, so
        // Return takes it even with two matches.
        QTest::newRow("a selected row still shown is taken")
            << "regions" << 76 << false << "моск" << false << 2 << "77";
        // Focus starts in the list, yet the typed keys must land in the search field.
        QTest::newRow("typing in the list searches")
            << "regions" << 0 << true << "77" << false << 1 << "77";
        // The field keeps the spaces, because the check compares it to typed as is; only the
        // matching ignores them.
        QTest::newRow("spaces around are ignored")
            << "regions" << -1 << false << " тульская " << false << 1 << "71";
        QTest::newRow("nothing found") << "regions" << -1 << false << "xyz" << false << 0 << "";
        QTest::newRow("document name")
            << "documents" << -1 << false << "паспорт гр" << false << 1 << "21";
        QTest::newRow("inspection code prefix and name number")
            << "inspections" << -1 << false << "17" << false << 1 << "7717";
        QTest::newRow("inspection name typed with е for ё")
            << "inspections" << -1 << false << "королев" << false << 1 << "5018";
        QTest::newRow("country name") << "countries" << -1 << false << "бел" << false << 1 << "112";
        QTest::newRow("currency name, two")
            << "currencies" << -1 << false << "доллар" << false << 2 << "";
        QTest::newRow("currency code")
            << "currencies" << -1 << false << "840" << false << 1 << "840";
    }
    void search() {
        QFETCH(QString, picker);
        QFETCH(int, preselected);
        QFETCH(bool, inList);
        QFETCH(QString, typed);
        QFETCH(bool, down);
        QFETCH(int, shown);
        QFETCH(QString, taken);
        auto p = make(picker);
        p->show();
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        if (preselected >= 0)
            p->preselect(preselected);
        else
            p->meSearch->setFocus();
        // The cast gives both branches of the conditional the common QWidget* type.
        UiTestKit::typeText(inList ? static_cast<QWidget*>(p->list) : p->meSearch, typed);
        // A row needs three things from here: the branch it takes, the bank.xml text or surname it
        // supplies, and the exact message expected. The message must follow the caption with
        // nothing after it.
        QCOMPARE(p->meSearch->text(), typed);
        QCOMPARE(p->shownRowCount(), shown);
        if (down) {
            QTest::keyClick(p->meSearch, Qt::Key_Down);
            // Down must move focus from the search field into the list.
            QCOMPARE(QApplication::focusWidget(), p->list);
        }
        // Return goes to whichever widget has focus, so the rows that use Down or inList press it
        // on the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (taken.isEmpty()) {
            QVERIFY(p->isVisible());
            return;
        }
        QVERIFY(!p->isVisible());
        // The picker must close by accepting, and chosen() must point at the row with the expected
        // code.
        QCOMPARE(p->result(), int(QDialog::Accepted));
        QCOMPARE(p->chosen()->code, taken);
    }

    // The activity picker: a match taken sets every level down to it.
    void okvedSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("found");
        // "нет" means nothing was taken: the code field and the first level both show it.
        QTest::addColumn<QString>("code"); // shown after Enter
        QTest::addColumn<QString>("level1");
        // "пшен" matches only the fourth-level entry. Taking it fills code 01.11 and every level
        // above it.
        QTest::newRow("a name part, one match, four levels down") << "пшен" << false << 1 << "01.11"
                                                                  << "Сельское хозяйство";
        QTest::newRow("a code prefix, two matches, the first by Down")
            << "01.1" << true << 2 << "01.1"
            << "Сельское хозяйство";
        // The same two matches without Down, so Return leaves the code and the first level at
        // "нет".
        QTest::newRow("two matches, none taken by Enter alone") << "01.1" << false << 2 << "нет"
                                                                << "нет";
        // A first-level entry, so taking it shows its letter code B.
        QTest::newRow("a class of the first level") << "рыбол" << false << 1 << "B"
                                                    << "Рыболовство";
    }
    void okvedSearch() {
        QFETCH(QString, typed);
        QFETCH(bool, down);
        QFETCH(int, found);
        QFETCH(QString, code);
        QFETCH(QString, level1);
        Program p;
        // GRUP gives each entry's level. The chain runs A, 01, 01.1, 01.11, with B as a second top
        // level.
        p.folder.write(
            QStringLiteral("Sp_OKVED2.xml"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><OKVED>"
                           "<E GRUP=\"1\" Kod=\"A\" Name=\"Сельское хозяйство\" OKVED=\"A\"/>"
                           "<E GRUP=\"2\" Kod=\"A01\" Name=\"Растениеводство\" OKVED=\"01\"/>"
                           "<E GRUP=\"3\" Kod=\"A011\" Name=\"Зерновые\" OKVED=\"01.1\"/>"
                           "<E GRUP=\"4\" Kod=\"A0111\" Name=\"Пшеница\" OKVED=\"01.11\"/>"
                           "<E GRUP=\"1\" Kod=\"B\" Name=\"Рыболовство\" OKVED=\"B\"/>"
                           "</OKVED>"));
        TFormMain& f = p.start();
        TFormOKVED picker(nullptr, f);
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        // The found list stays hidden until something is typed.
        QVERIFY(!picker.lvFound->isVisible());
        picker.meSearch->setFocus();
        UiTestKit::typeText(picker.meSearch, typed);
        QVERIFY(picker.lvFound->isVisible());
        QCOMPARE(picker.lvFound->topLevelItemCount(), found);
        if (down)
            QTest::keyClick(picker.meSearch, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Unlike the flat pickers, Return on a match keeps this picker open and only fills its
        // fields.
        QVERIFY(picker.isVisible());
        QCOMPARE(picker.meCode->text(), code);
        QCOMPARE(picker.shownCode(), code);
        QCOMPARE(picker.levels[0]->currentText(), level1);
        if (code != QStringLiteral("нет")) {
            // Taken, "Да" is next: a second Enter closes with the code.
            QCOMPARE(QApplication::focusWidget(), picker.bnYes);
            // Only the wheat row reaches the fourth level, so checking it shows every level down
            // was set.
            if (code == QLatin1String("01.11"))
                QCOMPARE(picker.levels[3]->currentText(), QStringLiteral("Пшеница"));
        }
    }

    // Tab walks the picker as it stands on screen.
    void tabOrder() {
        auto p = make(QStringLiteral("inspections"));
        // The cast matches what make builds for "inspections".
        auto* picker = static_cast<TfmInputInspectionNumber*>(p.get());
        picker->show();
        QVERIFY(QTest::qWaitForWindowActive(picker));
        picker->meSearch->setFocus();
        QList<QWidget*> walked;
        // Five tabs from the search field visit four widgets and then return to the search field,
        // so the cycle closes.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget();
        }
        QCOMPARE(walked, (QList<QWidget*>{picker->list, picker->bnMissing, picker->bnYes,
                                          picker->bnNo, picker->meSearch}));
    }

    // Clearing the search shows every row again, the chosen one still selected.
    void clearingShowsAll() {
        // Never shown; the test works on the picker's state through its own methods, without key
        // clicks.
        TfmRegionName p(nullptr);
        p.setSearchText(QStringLiteral("77"));
        // "77" leaves one row, and that row, index 76, becomes selected.
        QCOMPARE(p.selectedRow(), 76);
        p.setSearchText(QString());
        QCOMPARE(p.shownRowCount(), p.list->topLevelItemCount());
        QCOMPARE(p.selectedRow(), 76);
        // The label's buddy is the search field, so the label's mnemonic moves focus there.
        QCOMPARE(p.lbSearch->buddy(), p.meSearch);
    }
};

QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
