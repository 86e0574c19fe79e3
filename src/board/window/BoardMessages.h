#pragma once
// The board's message boxes are the model's: errors under caption 102 "Error", warnings
// under "Warning", owned by the board's window. Board code calls them unqualified.

#include "model/MessageBox.h"

namespace board {

using model::ShowError;
using model::ShowWarning;

}  // namespace board
