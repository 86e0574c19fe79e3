#pragma once
// Windows of higher layers that the board opens: the result graph and the near-field view
// (views) and the stack editor (stack). The board never includes those layers; the program
// installs these hooks at start-up. Each hook gets the board's context (parameters, folders,
// owner window, result list). Without a hook the board says plainly that the function is not
// available.

#include <QString>
#include <functional>

#include "board/window/BoardContext.h"

namespace board {

// Shows the result graph modally for the files of the board's result list.
using ResultGraphHook = std::function<void(const BoardContext& context)>;

// Runs the stack editor modally on stackFile (empty for a new stack). The editor may change
// the name: after it returns, stackFile holds the file the user saved, or stays as it was.
// What the board then works on ("Use New File after Edit") is the board's business.
using StackEditorHook = std::function<void(const BoardContext& context, QString& stackFile)>;

// Shows the near-field view modally over the board.
using NearFieldHook = std::function<void(const BoardContext& context)>;

void SetResultGraphHook(ResultGraphHook hook);
const ResultGraphHook& GetResultGraphHook();

void SetStackEditorHook(StackEditorHook hook);
const StackEditorHook& GetStackEditorHook();

void SetNearFieldHook(NearFieldHook hook);
const NearFieldHook& GetNearFieldHook();

}  // namespace board
