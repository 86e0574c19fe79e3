#pragma once
// The one way every part of the stack editor edits a medium: the refractive-index editor, run
// modally on a copy of the record. The record is changed only when the user accepts valid
// values.

#include <QString>

class QWidget;
class CRefractionData;
namespace board {
struct BoardContext;
}

namespace stack {

// Runs the refractive-index editor with the given window title over owner. Returns true and
// writes the edited values into medium when the user pressed OK; false leaves it unchanged.
bool EditRefractiveIndex(QWidget* owner, const board::BoardContext& context,
                         CRefractionData& medium, const QString& caption);

}  // namespace stack
