#pragma once

#include <QString>
#include <QTextStream>
#include <functional>

// A message of the program as a terminal shows it: its carriage returns (the
// window's line breaks) become new lines.
QString ConsoleText(QString message);

// The words of qarv-cli's messages: option names stay English, the rest is
// Russian like the window's.
inline const QString kCliUsage = QStringLiteral("Использование: qarv-cli ");
inline const QString kCliBadDate =
    QStringLiteral("--date: дата записывается в виде ГГГГ-ММ-ДД, например 2012-04-30");

// Runs body and turns every failure into exit code 2 with its message on err.
int RunGuarded(QTextStream& err, const std::function<int()>& body);
