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

struct RefrIndexSetup;

// Runs the refractive-index editor with the given window title over owner. Returns true and
// writes the edited values into medium when the user pressed OK; false leaves it unchanged.
bool EditRefractiveIndex(QWidget* owner, const board::BoardContext& context,
                         CRefractionData& medium, const QString& caption);

// The same with the colour table and the folders given one by one.
bool RunRefrIndexEditor(QWidget* owner, const RefrIndexSetup& setup, CRefractionData& medium,
                        const QString& caption);

}  // namespace stack
