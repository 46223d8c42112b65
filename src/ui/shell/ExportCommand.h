#pragma once

#include <functional>

class QWidget;
class mTDeclaration;

// "Экспорт в xml": the whole-document check, then the folder, then the exchange
// file written there with the window disabled; the file's name or the failure
// is shown.
void RunExportCommand(QWidget& window, const mTDeclaration& declaration,
                      const std::function<bool()>& checkPassed);
