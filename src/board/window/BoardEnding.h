#pragma once
// The board ended on a termination signal, as closing it ends it.

namespace board {

// Ends the board of the application (theApp.m_pMainWnd; the one about to run when there is
// none yet): a run or a batch stops before its next step, the programs it waits for are
// stopped (their waits come back, a run puts the input file back and removes "$input.ctr",
// the slicing program's input goes), the dialogs above the board close as cancelled, and once
// the run has ended the board's exit runs: "scratch" is deleted, the parameters are stored and
// the input file is written. A value the board refuses does not keep it open.
void EndBoardOnSignal();

}  // namespace board
