#pragma once

#include "ui/MyFrame.h"

#include <QString>

#include <initializer_list>
#include <vector>

class QAbstractButton;

// A page that shows one of its sub-pages at a time under a bar of checkable
// buttons. Leaving a sub-page by its button stores and checks it first; a
// finding or a caller may put another one on show without that.
class TSubPagedFrame : public TThinkingFrame {
    Q_OBJECT
public:
    void StoreToModel() override;
    int CheckPage() override;
    void FocusField(int position) override;

    int currentIndex() const { return index_; }
    TThinkingFrame* currentSubPage() const { return sub_; }
    // A click on a sub-page button: the sub-page on show must pass its check.
    void subPageClicked(int index);
    int subPageCount() const { return int(buttons_.size()); }
    QAbstractButton* subPageButton(int index) const { return buttons_[std::size_t(index)]; }

protected:
    TSubPagedFrame(TPageHost& host, QWidget* parent);

    // A checkable bar button; the caller adds what its kind needs.
    template <class Button>
    Button* makeBarButton(const char* name, const QString& text, const QString& hint, int width) {
        auto* b = new Button(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(true);
        b->setMinimumWidth(width);
        return b;
    }
    // Lays out the bar (the buttons in the order of their indexes) above the
    // sub-page area.
    void buildBar(std::initializer_list<QAbstractButton*> buttons);
    // The parent of the sub-pages.
    QWidget* subPageArea() const { return area_; }
    // Puts a sub-page on show without storing or checking the one there.
    void switchTo(int index);

    virtual TThinkingFrame* createSubPage(int index) = 0;
    // After a click has brought a new sub-page on show.
    virtual void subPageEntered() {}

private:
    void replaceSubPage(int index);

    QWidget* area_ = nullptr;
    TThinkingFrame* sub_ = nullptr;
    int index_ = -1;
    std::vector<QAbstractButton*> buttons_;
};
