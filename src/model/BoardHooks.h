#pragma once
// The two things the model needs of the control board: the chosen method (layer records
// take their 2D defaults from it) and the window that owns every message box. The board
// installs the hooks; without them the method is "1D Classic" and boxes have no owner.

#include <functional>

#include "model/Method.h"

class QWidget;

namespace model {

struct BoardHooks {
    std::function<Method()> method;     // the method chosen on the board
    std::function<QWidget*()> owner;    // owner window of message boxes
};

void SetBoardHooks(BoardHooks hooks);
Method CurrentMethod();
QWidget* MessageOwner();

}  // namespace model
