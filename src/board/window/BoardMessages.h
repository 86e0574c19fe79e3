#pragma once
// The board's message boxes: errors under caption 102 "Error", warnings under "Warning",
// all task-modal and owned by the board's window.

#include <QString>

namespace board {

int ShowError(const QString& text, const QString& append = QString());
int ShowWarning(const QString& text);

}  // namespace board
