/*
 * Keeps one sub-page alive at a time in a scrolling area under a row of checkable buttons. Each
 * sub-page comes from the subclass's createSubPage, and the one it replaces is deleted. buildBar
 * must run before any switch, because replaceSubPage adds to area_ and checks a button by its
 * index. A click stores and checks the sub-page on show and moves on only when that check returns
 * 0; switchTo skips both steps. The page's own store, check and focus calls pass to the sub-page
 * on show, and do nothing before the first one exists.
 */
#include "SubPagedFrame.h"

#include "ui/widgets/WidgetKit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

TSubPagedFrame::TSubPagedFrame(TPageHost& host, QWidget* parent) : TThinkingFrame(host, parent) {}

void TSubPagedFrame::buildBar(std::initializer_list<QAbstractButton*> buttons) {
    // Position in buttons_, group id and the captured index are all the same i, so button i always
    // brings sub-page i.
    buttons_.assign(buttons);
    auto* group = new QButtonGroup(this);
    auto* bar = new QHBoxLayout;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int index = int(i);
        group->addButton(buttons_[i], index);
        connect(buttons_[i], &QAbstractButton::clicked, this,
                [this, index] { subPageClicked(index); });
        bar->addWidget(buttons_[i]);
    }
    bar->addStretch();
    // The sub-page scrolls under its bar, which stays in view.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("subPageScroller"));
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    area_ = new QWidget(scroller);
    auto* areaLayout = new QVBoxLayout(area_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    scroller->setWidget(area_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroller, 1);
}

void TSubPagedFrame::replaceSubPage(int index) {
    TPageBuilding building(host());
    // The old sub-page is deleted without being stored; storing is left to the callers that need
    // it.
    delete sub_;
    sub_ = createSubPage(index);
    area_->layout()->addWidget(sub_);
    sub_->show();
    WidgetKit::pageKeysFirst(this);
    index_ = index;
    // setChecked does not emit clicked, so checking the button here never re-enters
    // subPageClicked.
    subPageButton(index)->setChecked(true);
}

void TSubPagedFrame::switchTo(int index) {
    // index_ starts at -1 and sub_ at null, so the first call always builds a sub-page.
    if (!sub_ || index != index_)
        replaceSubPage(index);
}

void TSubPagedFrame::subPageClicked(int index) {
    if (!sub_)
        return;
    if (index == index_) {
        // A click on the button already on show only keeps that button checked; the sub-page is
        // not rebuilt.
        subPageButton(index)->setChecked(true);
        return;
    }
    sub_->StoreToModel();
    const int position = sub_->CheckPage();
    // A non-zero result is the field to focus. The click has already checked the new button, so
    // the current one is checked again.
    if (position != 0) {
        subPageButton(index_)->setChecked(true);
        sub_->FocusField(position);
        return;
    }
    replaceSubPage(index);
    subPageEntered();
}

void TSubPagedFrame::StoreToModel() {
    if (sub_)
        sub_->StoreToModel();
}

int TSubPagedFrame::CheckPage() {
    return sub_ ? sub_->CheckPage() : 0;
}

void TSubPagedFrame::FocusField(int position) {
    if (sub_)
        sub_->FocusField(position);
}
