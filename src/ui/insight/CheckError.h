#pragma once

#include "checks/CheckAsk.h"

#include <QDialog>

#include <initializer_list>
#include <vector>

class QLabel;
class QPushButton;

// A warning icon, the message and a centred row of buttons, each ending the
// dialog with its own result; the first is the default.
class TCheckDialog : public QDialog {
    Q_OBJECT
public:
    void setMessage(const QString& title, const QString& message);

    QLabel* lbMessage;

protected:
    struct Choice {
        const char* name;
        const char16_t* text;
        int result;
    };
    TCheckDialog(QWidget* parent, std::initializer_list<Choice> choices);
    QPushButton* choice(std::size_t index) const { return buttons_[index]; }

private:
    std::vector<QPushButton*> buttons_;
};

// The page-check dialog: "Исправить", "Пропустить", "Пропустить все".
class TfmCheckError : public TCheckDialog {
    Q_OBJECT
public:
    enum Result { Closed = 0, Fix = 1, Skip = 2, SkipAll = 3 };

    explicit TfmCheckError(QWidget* parent = nullptr);
    void offer(bool skip, bool skipAll);

    QPushButton* bnFix;
    QPushButton* bnSkip;
    QPushButton* bnSkipAll;
};

// The whole-document dialog: "Исправить", "Отмена".
class TfmCheckAllError : public TCheckDialog {
    Q_OBJECT
public:
    enum Result { Cancel = 0, Fix = 1 };

    explicit TfmCheckAllError(QWidget* parent = nullptr);

    QPushButton* bnFix;
    QPushButton* bnCancel;
};

// The checks ask the user through these two dialogs.
class TWindowCheckAsker : public CheckAsker {
public:
    explicit TWindowCheckAsker(QWidget* parent) : parent_(parent) {}
    CheckAnswer AskPage(const QString& title, const QString& message, bool skipOffered,
                        bool skipAllOffered) override;
    CheckAnswer AskDocument(const QString& title, const QString& message) override;

private:
    QWidget* parent_;
};
