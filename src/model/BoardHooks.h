#pragma once
// The two things the model needs of the control board: the chosen method (layer records
// take their 2D defaults from it) and the window that owns every message box. The board
// installs the hooks; without them the method is 0 ("1D Classic") and boxes have no owner.

#include <functional>

class QWidget;

namespace model {

struct BoardHooks {
    std::function<int()> method;        // 0 "1D Classic", 1 "1D C-Method", 2 "1D Conical", 3 "2D"
    std::function<QWidget*()> owner;    // owner window of message boxes
};

void SetBoardHooks(BoardHooks hooks);
int CurrentMethod();
QWidget* MessageOwner();

}  // namespace model
