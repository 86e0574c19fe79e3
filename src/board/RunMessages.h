#pragma once
// The two kinds of message boxes a calculation run shows: errors (caption "Error",
// task-modal, error icon) and the loop warnings (caption "Warning", warning icon).

#include <QString>

class QWidget;

namespace board {

void ShowRunError(QWidget* owner, const QString& text);
void ShowRunWarning(QWidget* owner, const QString& text);

}  // namespace board
