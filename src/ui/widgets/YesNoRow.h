#pragma once

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The "Да" / "Нет" row at the foot of an input dialog, pressed to the right.
// "Нет" rejects the dialog; what "Да" does is the dialog's own.
struct TYesNoRow {
    // Who takes the Enter key.
    enum class Enter {
        Yes,     // "Да", wherever the focus is
        Dialog,  // neither button: the dialog reads Enter itself
        Focused, // the focused button, as a dialog does by default
    };

    TYesNoRow(QDialog* dialog, Enter enter, const std::function<void()>& onYes,
              const QString& noText = QStringLiteral("&Нет"));

    QPushButton* yes;
    QPushButton* no;
    QHBoxLayout* layout;
};
