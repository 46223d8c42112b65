/*
 * Base behaviour of the input pages: the host is held by reference, the declaration is always
 * fetched through it, and a button click reports a change.
 */
#include "MyFrame.h"

#include <QAbstractButton>

TThinkingFrame::TThinkingFrame(TPageHost& host, QWidget* parent) : QFrame(parent), host_(host) {}

void TThinkingFrame::ShowFinding(int, int position) {
    FocusField(position);
}

mTDeclaration& TThinkingFrame::declaration() const {
    return host_.declaration();
}

void TThinkingFrame::noticeClicks(std::initializer_list<QAbstractButton*> buttons) {
    for (QAbstractButton* b : buttons)
        connect(b, &QAbstractButton::clicked, this, [this] { contentChanged(); });
}
