#include "AccessKit.h"
#include "ProgramFixture.h"
#include "WindowTestKit.h"
#include "model/CurrencyIncome.h"
#include "model/DeclClasses.h"
#include "ui/SubPagedFrame.h"
#include "ui/business/InputBusinessIncome.h"
#include "ui/currency/InputCurrencySourseIncome.h"
#include "ui/deductions/FormChildEduSum.h"
#include "ui/deductions/FormDif.h"
#include "ui/deductions/FormInputSoursePens.h"
#include "ui/income/Input13Income.h"
#include "ui/income/Input13SourseIncome.h"
#include "ui/income/Input30SourseIncome.h"
#include "ui/income/Input35SourseIncome.h"
#include "ui/insight/Insight.h"
#include "ui/pickers/OkvedPicker.h"
#include "ui/shell/TextConventions.h"
#include "ui/shell/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

// The window at its smallest: every page button, sub-page button and field can
// be reached, and whatever takes the focus is scrolled into view. The menus from
// the keyboard.
class TestWindowReach : public QObject {
    Q_OBJECT

    // A declaration with every page open and a record on each record-list page,
    // so that no group stays disabled for want of one.
    static QStringList everyPage(Program& p, int form = 0) {
        const QString file = WindowTestKit::writeDocument(
            p.folder.file(QStringLiteral("all.dc1")), [form](mTDeclaration& d) {
                WindowTestKit::makePassing(d);
                d.formKind = quint8(form);
                d.SetIncomeFlags(mTDeclaration::kFlagAgents | mTDeclaration::kFlagCurrency |
                                 mTDeclaration::kFlagBusiness);
                mTCurrencyIncome& r = d.currencyIncomes.Get(d.currencyIncomes.Add());
                r.sourceName = QStringLiteral("Банк");
                r.currencyCode = QStringLiteral("840");
                d.businessActivities.Add();
            });
        return {file};
    }

    // Where w lies outside a scroll area's viewport around it or outside the
    // window; empty when it is in view (as much of it as the viewport can hold).
    static QString outOfView(QWidget* w) {
        QWidget* window = w->window();
        auto covered = [w](QWidget* frame) {
            const QRect r(w->mapTo(frame, QPoint(0, 0)), w->size());
            const QRect seen = r.intersected(frame->rect());
            return seen.width() >= qMin(r.width(), frame->width()) &&
                   seen.height() >= qMin(r.height(), frame->height());
        };
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(p);
            if (area && !covered(area->viewport()))
                return QStringLiteral("outside %1").arg(area->objectName());
        }
        return covered(window) ? QString() : QStringLiteral("outside the window");
    }

    static QString describe(QWidget* w) {
        return AccessKit::describe(w) + QLatin1Char(' ') + AccessKit::accessibleName(w);
    }

    // Every field under root that Tab reaches: it takes the focus and is in view.
    static QStringList unreachable(QWidget* root) {
        QStringList faults;
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (!AccessKit::isInputField(w) || !w->isVisibleTo(root->window()) || !w->isEnabled() ||
                !(w->focusPolicy() & Qt::TabFocus))
                continue;
            w->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            if (!w->hasFocus())
                faults << describe(w) + QStringLiteral(": takes no focus");
            else if (const QString where = outOfView(w); !where.isEmpty())
                faults << describe(w) + QStringLiteral(": focused ") + where;
        }
        return faults;
    }

    static QChar mnemonic(const QString& text) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("&([^&])")).match(text);
        return m.hasMatch() ? m.captured(1).at(0).toUpper() : QChar();
    }

private slots:
    void initTestCase() { TextConventions::apply(); }

    // At 800 × 571, with and without the findings panel: each page button is
    // in view once scrolled to and opens its page; every sub-page button stays
    // in view however far its sub-page scrolls, and every field of every page
    // and sub-page takes the focus in view.
    void smallestWindow_data() {
        QTest::addColumn<bool>("findings");
        QTest::addColumn<int>("form");
        QTest::newRow("3-НДФЛ") << false << 0;
        QTest::newRow("3-НДФЛ, findings panel open") << true << 0;
        QTest::newRow("non-resident, findings panel open") << true << 1;
    }
    void smallestWindow() {
        QFETCH(bool, findings);
        QFETCH(int, form);
        Program p;
        TFormMain& f = p.start(everyPage(p, form));
        f.resize(kMinWindowWidth, kMinWindowHeight);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(f.size(), QSize(kMinWindowWidth, kMinWindowHeight));
        if (findings)
            f.insight()->showFindings();
        QCoreApplication::processEvents();

        auto* column = f.findChild<QScrollArea*>(QStringLiteral("pageColumn"));
        QVERIFY(column);
        QStringList faults;
        for (int i = 0; i < kPageCount; ++i) {
            const auto id = TPageId(i);
            QToolButton* button = f.pageButton(id);
            if (!button->isEnabled())
                continue;
            column->ensureWidgetVisible(button, 0, 0);
            if (const QString where = outOfView(button); !where.isEmpty()) {
                faults << button->objectName() + QLatin1Char(' ') + where;
                continue;
            }
            QTest::mouseClick(button, Qt::LeftButton);
            if (f.currentPageId() != id) {
                faults << button->objectName() + QStringLiteral(": page not shown");
                continue;
            }
            auto* paged = qobject_cast<TSubPagedFrame*>(f.currentPage());
            const int subPages = paged ? paged->subPageCount() : 1;
            for (int s = 0; s < subPages; ++s) {
                QWidget* root = f.currentPage();
                if (paged) {
                    QAbstractButton* sb = paged->subPageButton(s);
                    if (!sb->isVisibleTo(&f))
                        continue;
                    QTest::mouseClick(sb, Qt::LeftButton);
                    if (paged->currentIndex() != s) {
                        faults << sb->objectName() + QStringLiteral(": sub-page not shown");
                        continue;
                    }
                    root = paged->currentSubPage();
                }
                // A stack of panes (the property deduction's object and amounts)
                // is walked pane by pane.
                const auto stacks = root->findChildren<QStackedWidget*>();
                const int panes = stacks.isEmpty() ? 1 : int(stacks.first()->count());
                for (int pane = 0; pane < panes; ++pane) {
                    if (!stacks.isEmpty())
                        stacks.first()->setCurrentIndex(pane);
                    faults << unreachable(root);
                    // The bar stays in view after the last field had the focus.
                    if (paged && !outOfView(paged->subPageButton(s)).isEmpty())
                        faults << paged->subPageButton(s)->objectName() +
                                      QStringLiteral(": scrolled away");
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Leaving a page runs its check, whose findings are no matter here.
        const QStringList others =
            p.dialogs.unexpected.filter(QRegularExpression(QStringLiteral("^(?!Проверка:)")));
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QLatin1Char('\n'))));
    }

    // Each input dialog fits the smallest window, and each of its fields takes
    // the focus in view.
    void dialogs_data() {
        QTest::addColumn<QString>("dialog");
        for (const char* d :
             {"13 row", "13 row non-resident", "13 payer", "9 payer", "35 payer", "foreign source",
              "business", "child education", "pension", "dif", "dif2", "okved"})
            QTest::newRow(d) << QString::fromLatin1(d);
    }
    void dialogs() {
        QFETCH(QString, dialog);
        Program p;
        TFormMain& f = p.start();
        CheckAsker& asker = f.checkAsker();
        std::unique_ptr<QDialog> d;
        if (dialog == QLatin1String("13 row"))
            d = std::make_unique<TfmInput13Income>(&f, asker, TfmInput13Income::Mode::Resident);
        else if (dialog == QLatin1String("13 row non-resident"))
            d = std::make_unique<TfmInput13Income>(&f, asker, TfmInput13Income::Mode::NonResident);
        else if (dialog == QLatin1String("13 payer"))
            d = std::make_unique<TfmInput13SourseIncome>(&f, asker, false);
        else if (dialog == QLatin1String("9 payer"))
            d = std::make_unique<TfmInput30SourseIncome>(&f, asker, 9);
        else if (dialog == QLatin1String("35 payer"))
            d = std::make_unique<TfmInput35SourseIncome>(&f, asker);
        else if (dialog == QLatin1String("foreign source"))
            d = std::make_unique<TfmInputCurrencySourseIncome>(&f, f);
        else if (dialog == QLatin1String("business"))
            d = std::make_unique<TfmInputBusinessIncome>(&f, f);
        else if (dialog == QLatin1String("child education"))
            d = std::make_unique<TfmChildEduSum>(&f);
        else if (dialog == QLatin1String("pension"))
            d = std::make_unique<TfmInputSoursePens>(&f, asker);
        else if (dialog == QLatin1String("dif"))
            d = std::make_unique<TfmDif>(&f);
        else if (dialog == QLatin1String("dif2"))
            d = std::make_unique<TfmDif2>(&f);
        else
            d = std::make_unique<TFormOKVED>(&f, f);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QVERIFY2(d->width() <= kMinWindowWidth && d->height() <= kMinWindowHeight,
                 qPrintable(QStringLiteral("%1 × %2").arg(d->width()).arg(d->height())));
        // Wide enough that the title bar shows the whole title beside its buttons.
        QVERIFY2(d->width() >= d->fontMetrics().horizontalAdvance(d->windowTitle()) + 100,
                 qPrintable(d->windowTitle()));
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        const QStringList faults = unreachable(d.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The foreign-income page's income code picker opens at the smallest size.
    void foreignIncomePicker() {
        Program p;
        TFormMain& f = p.start(everyPage(p));
        f.resize(kMinWindowWidth, kMinWindowHeight);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.pageButtonClicked(TPageId::ForeignIncome);
        auto* dots = f.currentPage()->findChild<QPushButton*>(QStringLiteral("bnIncomeCod"));
        QVERIFY(dots);
        dots->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(outOfView(dots), QString());
        p.dialogs.thenReject();
        QTest::keyClick(dots, Qt::Key_Space);
        QCOMPARE(p.dialogs.shown.size(), 1);
        QVERIFY(p.dialogs.script.empty());
    }

    // The 13 % rows' amounts stay in sight at the smallest size.
    void incomeRowAmountsInSight() {
        Program p;
        TFormMain& f = p.start(everyPage(p));
        f.resize(kMinWindowWidth, kMinWindowHeight);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.pageButtonClicked(TPageId::RussianIncome);
        auto* list = f.currentPage()->findChild<QTreeWidget*>(QStringLiteral("lvIncome"));
        QVERIFY(list);
        QCoreApplication::processEvents();
        for (const int amount : {2, 4}) {
            const QHeaderView* h = list->header();
            QVERIFY2(h->sectionViewportPosition(amount) + h->sectionSize(amount) <=
                         list->viewport()->width(),
                     qPrintable(list->headerItem()->text(amount)));
        }
    }

    // F10 opens the first menu, Alt alone takes the keys to the menu bar, and
    // each title's Alt key opens its own menu. Every item has an Alt key of its
    // own within its menu, the rate import among them.
    void menusFromKeyboard() {
        Program p;
        TFormMain& f = p.start();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QMenuBar* bar = f.menuBar();
        const QList<QAction*> titles = bar->actions();
        QCOMPARE(titles.size(), 4);

        QTest::keyClick(&f, Qt::Key_F10);
        QTRY_VERIFY(titles.first()->menu()->isVisible());
        titles.first()->menu()->close();
        QTRY_VERIFY(!titles.first()->menu()->isVisible());

        QTest::keyPress(&f, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(&f, Qt::Key_Alt, Qt::NoModifier);
        QTRY_COMPARE(bar->activeAction(), titles.first());
        QTest::keyClick(bar, Qt::Key_Escape);
        QTest::keyClick(bar, Qt::Key_Escape);

        // The titles' keys alone: a caption of a page may share one, and Qt then
        // takes the presses to each holder in turn.
        f.currentPage()->setEnabled(false);
        QSet<QChar> titleKeys;
        QStringList faults;
        bool rateImport = false;
        for (QAction* title : titles) {
            const QChar key = mnemonic(title->text());
            if (key.isNull() || titleKeys.contains(key)) {
                faults << title->text() + QStringLiteral(": no Alt key of its own");
                continue;
            }
            titleKeys.insert(key);
            QTest::sendKeyEvent(QTest::Click, &f, Qt::Key(key.unicode()), QString(key.toLower()),
                                Qt::AltModifier);
            const bool opened =
                QTest::qWaitFor([title] { return title->menu()->isVisible(); }, 1000);
            if (!opened)
                faults << title->text() + QStringLiteral(": Alt key opens no menu");
            title->menu()->close();
            QSet<QChar> itemKeys;
            for (QAction* item : title->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                rateImport |= item == f.acLoadRates;
                const QChar k = mnemonic(item->text());
                if (k.isNull() || itemKeys.contains(k))
                    faults << title->text() + QStringLiteral(" / ") + item->text() +
                                  QStringLiteral(": no Alt key of its own");
                itemKeys.insert(k);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(rateImport);
    }
};

QTEST_MAIN(TestWindowReach)
#include "test_window_reach.moc"
