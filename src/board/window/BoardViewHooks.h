#pragma once
// Windows of higher layers that the board opens: the result graph and the near-field view
// (views) and the stack editor (stack). The board never includes those layers; the program
// installs these hooks at start-up. Without a hook the board says plainly that the function
// is not available.

#include <QString>
#include <functional>

class CRCWADlg;

namespace board {

// Shows the result graph modally for the files of the board's result list.
using ResultGraphHook = std::function<void(CRCWADlg& board)>;

// Runs the stack editor modally on stackFile (empty for a new stack). The editor may change
// the name: after it returns, stackFile holds the file the user saved, or stays as it was.
using StackEditorHook = std::function<void(CRCWADlg& board, QString& stackFile)>;

// Shows the near-field view modally over the board.
using NearFieldHook = std::function<void(CRCWADlg& board)>;

void SetResultGraphHook(ResultGraphHook hook);
const ResultGraphHook& GetResultGraphHook();

void SetStackEditorHook(StackEditorHook hook);
const StackEditorHook& GetStackEditorHook();

void SetNearFieldHook(NearFieldHook hook);
const NearFieldHook& GetNearFieldHook();

}  // namespace board
