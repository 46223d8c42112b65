/*
 * Puts a fixed-width scrolling column of page buttons, kept in an exclusive button group, next to
 * a scroll area holding the one page on screen. showPage replaces the page unconditionally,
 * buttonClicked first stores the current page and lets its check veto the switch, and showFinding
 * jumps to the page and field of a finding. Page rebuilding happens within a TPageBuilding scope
 * on the host, and each new page comes from CreatePage.
 */
#include "PageNavigator.h"

#include "PageButton.h"
#include "checks/CheckAsk.h"
#include "model/DeclClasses.h"
#include "ui/PageFactory.h"
#include "ui/widgets/WidgetKit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <optional>

TPageNavigator::TPageNavigator(TPageHost& host, QMainWindow& window)
    : QObject(&window), host_(host) {
    auto* central = new QWidget(&window);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildColumn(window));
    area_ = new QScrollArea(central);
    area_->setWidgetResizable(true);
    area_->setFrameShape(QFrame::NoFrame);
    row->addWidget(area_, 1);
    window.setCentralWidget(central);
}

QWidget* TPageNavigator::buildColumn(QWidget& window) {
    // In a low window (or under the findings panel) the column scrolls, so that
    // no page button is out of reach.
    auto* scroller = new QScrollArea(&window);
    scroller->setObjectName(QStringLiteral("pageColumn"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setFixedWidth(130);
    QScrollBar* bar = scroller->verticalScrollBar();
    // When the column can scroll, it widens by the scroll bar's width, so the buttons keep their
    // full 130 pixels.
    connect(bar, &QScrollBar::rangeChanged, scroller, [scroller, bar](int, int maximum) {
        scroller->setFixedWidth(130 + (maximum > 0 ? bar->sizeHint().width() : 0));
    });
    auto* column = new QWidget(scroller);
    column->setObjectName(QStringLiteral("pnlPages"));
    // 75 pixels per button: with six pages the column is 450 pixels tall.
    column->setFixedSize(130, 75 * kPageCount);
    auto* group = new QButtonGroup(column);
    group->setExclusive(true);
    static const char* const names[kPageCount] = {"fbInitialData",    "fbPrsonInfo",
                                                  "fbRussianIncome",  "fbForeignIncome",
                                                  "fbBusinessIncome", "fbDeduction"};
    for (int i = 0; i < kPageCount; ++i) {
        const auto id = TPageId(i);
        auto* b = new TPageButton(column);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setText(PageCaption(id));
        // Page i gets Ctrl plus the digit i + 1, so the first page is Ctrl+1.
        const QKeySequence shortcut(Qt::CTRL | Qt::Key(Qt::Key_1 + i));
        b->setToolTip(QStringLiteral("%1 (%2)").arg(PageHint(id),
                                                    shortcut.toString(QKeySequence::NativeText)));
        b->setGeometry(0, 75 * i, 130, 75);
        group->addButton(b, i);
        connect(b, &QToolButton::clicked, this, [this, id] { buttonClicked(id); });
        // The buttons take no focus; Ctrl+1 to Ctrl+6 reach them from the keyboard.
        auto* key = new QShortcut(shortcut, &window);
        connect(key, &QShortcut::activated, this, [b] {
            if (b->isEnabled() && b->isVisible())
                b->click();
        });
        buttons_[i] = b;
    }
    scroller->setWidget(column);
    return scroller;
}

void TPageNavigator::showPage(TPageId page) {
    TPageBuilding building(host_);
    TThinkingFrame* old = page_;
    // page_ is cleared before the old page is deleted, so while it is destroyed currentPage()
    // gives null rather than the dying page.
    page_ = nullptr;
    if (old) {
        // takeWidget only detaches the page from the scroll area; it is deleted explicitly on the
        // next line.
        area_->takeWidget();
        delete old;
    }
    // Created without a parent; setWidget makes the scroll area its owner.
    page_ = CreatePage(page, host_, nullptr);
    page_->setObjectName(QStringLiteral("currentPage"));
    area_->setWidget(page_);
    pageId_ = page;
    // The group is exclusive, so checking this button unchecks the previous one.
    buttons_[int(page)]->setChecked(true);
    WidgetKit::pageKeysFirst(area_);
    emit pageShown();
}

// With no page on screen there is nothing to store or check, so the page is shown at once.
void TPageNavigator::buttonClicked(TPageId page) {
    if (!page_) {
        showPage(page);
        return;
    }
    // A click on the page already shown keeps its button checked and rebuilds nothing.
    if (page == pageId_) {
        buttons_[int(page)]->setChecked(true);
        return;
    }
    page_->StoreToModel();
    const int position = page_->CheckPage();
    // A nonzero position means the check failed there: the clicked button has already taken the
    // check, so it goes back to the current page's button and the failing field gets focus.
    if (position != 0) {
        buttons_[int(pageId_)]->setChecked(true);
        page_->FocusField(position);
        return;
    }
    showPage(page);
    // PageShown runs in a second building scope after showPage's has ended, and only on a switch
    // made by a button.
    TPageBuilding building(host_);
    page_->PageShown();
}

void TPageNavigator::showFinding(int pageCode, int position) {
    const std::optional<TPageId> page = FindingPage(pageCode);
    // A page code that maps to no page leaves the screen as it is.
    if (!page)
        return;
    // The page is rebuilt only if another page is wanted or none is on screen (pageId_ starts as
    // InitialData even with no page).
    if (*page != pageId_ || !page_)
        showPage(*page);
    page_->ShowFinding(pageCode, position);
}

void TPageNavigator::storePage() {
    if (page_)
        page_->StoreToModel();
}

// The page is deleted without storing its fields.
void TPageNavigator::dropPage() {
    delete page_;
    page_ = nullptr;
}

// Flags holding only kFlagCurrency enable the foreign-income button and disable the Russian-income
// and business ones; the deduction button needs some flag and a resident form. With flags 0 all
// four are off; the first two pages are never touched.
void TPageNavigator::applyEnablingRule(const mTDeclaration& declaration) {
    const quint8 flags = declaration.incomeFlags();
    auto enable = [this](TPageId page, bool on) { buttons_[int(page)]->setEnabled(on); };
    enable(TPageId::RussianIncome, flags & mTDeclaration::kFlagAgents);
    enable(TPageId::ForeignIncome, flags & mTDeclaration::kFlagCurrency);
    enable(TPageId::Business, flags & mTDeclaration::kFlagBusiness);
    enable(TPageId::Deduction, flags != 0 && declaration.Form() == FormKind::Resident);
}
