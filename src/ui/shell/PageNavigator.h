#pragma once

#include "ui/MyFrame.h"

#include <QObject>
#include <array>

class QMainWindow;
class QScrollArea;
class QToolButton;
class QWidget;
class mTDeclaration;

// The main window's column of page buttons and its page area: one input page
// on screen at a time, reached by its button, by Ctrl+1 to Ctrl+6 or by a
// finding of the whole-document check. Pages come from CreatePage only.
class TPageNavigator : public QObject {
    Q_OBJECT
public:
    // Puts the column and the area into the window as its central widget.
    TPageNavigator(TPageHost& host, QMainWindow& window);

    TThinkingFrame* currentPage() const { return page_; }
    TPageId currentPageId() const { return pageId_; }
    QToolButton* button(TPageId page) const { return buttons_[int(page)]; }

    // Replaces the page on screen without storing or checking it.
    void showPage(TPageId page);
    // A page button: the page on screen is stored and must pass its check first.
    void buttonClicked(TPageId page);
    // The page and field of a whole-document finding (its page code).
    void showFinding(int pageCode, int position);
    // The page on screen puts its fields into the model, if there is one.
    void storePage();
    // The page on screen goes, without a word (its declaration goes next).
    void dropPage();
    // The income and deduction buttons as the declaration's choices allow.
    void applyEnablingRule(const mTDeclaration& declaration);

signals:
    // Another page is on screen.
    void pageShown();

private:
    QWidget* buildColumn(QWidget& window);

    TPageHost& host_;
    std::array<QToolButton*, kPageCount> buttons_{};
    QScrollArea* area_ = nullptr;
    TThinkingFrame* page_ = nullptr;
    TPageId pageId_ = TPageId::InitialData;
};
