#pragma once

#include <QString>
#include <QTextStream>
#include <functional>

// A message of the program as a terminal shows it: its carriage returns (the
// window's line breaks) become new lines.
QString ConsoleText(QString message);

// Runs body and turns every failure into exit code 2 with its message on err.
int RunGuarded(QTextStream& err, const std::function<int()>& body);
