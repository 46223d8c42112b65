/*
 * Types dates into TDateEdit the way people do, after reaching it by Tab, Shift+Tab or a click,
 * and checks the date kept, the text shown and whether ContentNotice was raised. Each test builds
 * a fresh Window: a line edit, then the date field limited to 1900-01-01 through 2011-12-31.
 * reach() places the focus, and type() sends each key to whichever widget has focus at that
 * moment, so a Tab among the keys moves on as a user's would. notices_ counts the notices that
 * reach the receiver registered in initTestCase.
 */
#include "storage/DateTime.h"
#include "ui/shell/TextConventions.h"
#include "ui/widgets/ContentNotice.h"
#include "ui/widgets/DateEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A date typed into the field as people type it, after reaching the field by
// Tab or by a click.
class TestDateEdit : public QObject {
    Q_OBJECT
    int notices_ = 0;

    // Lives on the test's stack; top owns both fields and must be active before keys are sent.
    struct Window {
        QWidget top;
        QLineEdit* before;
        TDateEdit* date;
        Window() {
            before = new QLineEdit(&top);
            date = new TDateEdit(QDate(1900, 1, 1), QDate(2011, 12, 31), &top);
            auto* layout = new QVBoxLayout(&top);
            layout->addWidget(before);
            layout->addWidget(date);
            top.show();
            top.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&top));
        }
    };

    static void clickYear(Window& w) {
        QLineEdit* e = w.date->findChild<QLineEdit*>();
        // Clicks three quarters across the text, where the year is drawn. A click that brings
        // focus still leaves the day section current, as typing() checks; a click into a field
        // that already has focus selects the year.
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() * 3 / 4, e->height() / 2));
    }

    // Where a focus step leaves the caret: "tab" from the field before,
    // "click" into the year, "backtab" from the field after; "tab, click" and
    // "click, click" then click into the year of the focused field.
    static void reach(Window& w, const QString& how) {
        // "tab, click" runs the step before the comma, then clicks into the year.
        if (how.contains(QLatin1Char(','))) {
            reach(w, how.section(QLatin1Char(','), 0, 0));
            clickYear(w);
        } else if (how == QLatin1String("click")) {
            clickYear(w);
        } else if (how == QLatin1String("backtab")) {
            // A field added after the date, so Shift+Tab from it lands on the date.
            auto* after = new QLineEdit(&w.top);
            w.top.layout()->addWidget(after);
            after->show();
            after->setFocus();
            QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            w.before->setFocus();
            QTest::keyClick(w.before, Qt::Key_Tab);
        }
    }

    static void type(const QString& keys) {
        for (const QChar c : keys) {
            // Focus is looked up anew for each key, so keys after a Tab go to the next field.
            // Other characters are sent as Latin-1 keys.
            QWidget* f = QApplication::focusWidget();
            if (c == QLatin1Char('<'))
                QTest::keyClick(f, Qt::Key_Backspace);
            else if (c == QLatin1Char('!'))
                QTest::keyClick(f, Qt::Key_Escape);
            else if (c == QLatin1Char('>'))
                QTest::keyClick(f, Qt::Key_Tab);
            else
                QTest::keyClick(f, c.toLatin1());
        }
    }

private slots:
    void initTestCase() {
        TextConventions::apply();
        // Counts every notice sent during the tests; the receiver is removed in cleanupTestCase.
        ContentNotice::setReceiver(this, [this] { ++notices_; });
    }
    void cleanupTestCase() { ContentNotice::clearReceiver(this); }

    void typing_data() {
        QTest::addColumn<QString>("reach");
        QTest::addColumn<QString>("keys"); // "<" backspace, "!" Escape, ">" Tab
        QTest::addColumn<QDate>("expected");
        // typed is the date most rows enter; kept is the loaded date, which a refused entry must
        // leave.
        const QDate typed(1980, 3, 15);
        const QDate kept(1970, 7, 1);
        for (const char* how : {"tab", "click", "backtab", "tab, click", "click, click"}) {
            const QString h = QString::fromLatin1(how);
            QTest::addRow("%s: points", how) << h << "15.03.1980" << typed;
            QTest::addRow("%s: one-digit month", how) << h << "15.3.1980" << typed;
            QTest::addRow("%s: digits only", how) << h << "15031980" << typed;
        }
        // A two-digit year is read in the 1900s for 80 and in the 2000s for 05.
        QTest::newRow("one-digit day and month, two-digit year, Tab")
            << "tab"
            << "1.3.80>" << QDate(1980, 3, 1);
        QTest::newRow("two-digit year in this century") << "tab"
                                                        << "1.3.05>" << QDate(2005, 3, 1);
        QTest::newRow("a comma and a slash count as points") << "click"
                                                             << "15,3/1980" << typed;
        QTest::newRow("backspace takes back a digit") << "tab"
                                                      << "15.04<3.1980" << typed;
        // Sixteen digits typed in one go: once the first date is complete, the second one replaces
        // it.
        QTest::newRow("a second date typed at once replaces the first") << "tab"
                                                                        << "01011990"
                                                                           "15031980"
                                                                        << typed;
        QTest::newRow("31 February is refused") << "tab"
                                                << "31.02.1980" << kept;
        QTest::newRow("after the range is refused") << "tab"
                                                    << "01.01.2012" << kept;
        QTest::newRow("before the range is refused") << "click"
                                                     << "31.12.1899" << kept;
        QTest::newRow("month 13 is refused") << "tab"
                                             << "15.13.1980" << kept;
        QTest::newRow("an unfinished year on leaving is refused") << "tab"
                                                                  << "15.03.198>" << kept;
        QTest::newRow("Escape gives the date back") << "tab"
                                                    << "15.03.19!" << kept;
        QTest::newRow("a doubled point is dropped") << "tab"
                                                    << "15..03.1980" << typed;
        // Only the year changes, so the loaded day and month stay, giving 1985-07-01.
        QTest::newRow("a year alone into the year, Tab") << "tab, click"
                                                         << "1985>" << QDate(1985, 7, 1);
        QTest::newRow("a two-digit year into the year") << "click, click"
                                                        << "85>" << QDate(1985, 7, 1);
        // A lone day followed by Tab on a fresh focus keeps the loaded date.
        QTest::newRow("a day alone on a fresh focus is refused") << "tab"
                                                                 << "5>" << kept;
    }
    void typing() {
        QFETCH(QString, reach);
        QFETCH(QString, keys);
        QFETCH(QDate, expected);
        Window w;
        w.date->loadValue(TDateTime::fromDate(QDate(1970, 7, 1)));
        notices_ = 0;
        TestDateEdit::reach(w, reach);
        // The year section is current only after the second click of a comma step.
        QCOMPARE(w.date->currentSection(), reach.contains(QLatin1Char(','))
                                               ? QDateTimeEdit::YearSection
                                               : QDateTimeEdit::DaySection);
        type(keys);
        // Entry must be finished, whether the input was taken or refused.
        QVERIFY(!w.date->isTyping());
        QCOMPARE(w.date->date(), expected);
        QCOMPARE(w.date->findChild<QLineEdit*>()->text(),
                 expected.toString(QStringLiteral("dd.MM.yyyy")));
        // A notice is expected exactly when the date ends up different from the loaded 1970-07-01.
        QCOMPARE(notices_ > 0, expected != QDate(1970, 7, 1));
    }

    // Tab and Shift+Tab step over the field as over any other, a typed date
    // taken on the way; the month and year are not stops of their own.
    void tabLeavesTheField() {
        Window w;
        auto* after = new QLineEdit(&w.top);
        w.top.layout()->addWidget(after);
        after->show();
        reach(w, QStringLiteral("tab"));
        // One Shift+Tab from the date returns to the field before, so the month and year are not
        // stops of their own.
        type(QStringLiteral("15031980>"));
        QCOMPARE(QApplication::focusWidget(), after);
        QCOMPARE(w.date->date(), QDate(1980, 3, 15));
        QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w.date);
        QTest::keyClick(w.date, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w.before);
    }

    // An empty date shows empty, stays empty until one is chosen, and takes a
    // typed date as any other.
    void emptyDate() {
        Window w;
        // Loading 0 gives an empty date: blank text and value 0.
        w.date->loadValue(0);
        QLineEdit* e = w.date->findChild<QLineEdit*>();
        QCOMPARE(e->text().trimmed(), QString());
        QCOMPARE(w.date->value(), 0.0);
        reach(w, QStringLiteral("tab, click"));
        // A year typed into the empty field's year section changes nothing.
        type(QStringLiteral("1985>"));
        QCOMPARE(w.date->value(), 0.0); // no section to change
        QCOMPARE(e->text().trimmed(), QString());
        reach(w, QStringLiteral("tab"));
        type(QStringLiteral("1.1.1900>"));
        QCOMPARE(w.date->value(), TDateTime::fromDate(QDate(1900, 1, 1)));
        // Typing the lower bound is accepted, and the minimum stays 1900-01-01.
        QCOMPARE(w.date->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(e->text(), QStringLiteral("01.01.1900"));
        w.date->loadValue(TDateTime::fromDate(QDate(1970, 7, 1)));
        // Loading a date and then 0 blanks the text again.
        w.date->loadValue(0);
        QCOMPARE(e->text().trimmed(), QString());
        w.date->loadValue(TDateTime::fromDate(QDate(1900, 1, 1)));
        QCOMPARE(e->text(), QStringLiteral("01.01.1900"));
    }

    // A stored date the range cannot show is kept until a date is typed, even
    // the one shown in its place.
    void typedOverLoadedOutOfRange() {
        Window w;
        // 1890 lies below the range, yet the loaded value is kept as it is.
        const double old = TDateTime::fromDate(QDate(1890, 5, 5));
        w.date->loadValue(old);
        QCOMPARE(w.date->value(), old);
        reach(w, QStringLiteral("tab"));
        // The typed date is taken without a Tab once it is complete, even though it is the same
        // 1900-01-01 the field shows in place of 1890.
        type(QStringLiteral("01.01.1900"));
        QCOMPARE(w.date->value(), TDateTime::fromDate(QDate(1900, 1, 1)));
    }
};

QTEST_MAIN(TestDateEdit)
#include "test_date_edit.moc"
