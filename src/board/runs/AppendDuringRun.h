#pragma once
// A serial run asks for new result files at its first step and turns the output-control
// file's line 1 from "New File" (negative) to "Append" after it, so that later steps add their
// rows; its end puts "New File" back. A board killed in between (a kill no handler sees, a
// power cut) would leave "Append", and the next run would add its rows to the old result
// file without a word. So the change is noted in the settings store while it is in place, and
// a note left by a board that no longer runs is undone before the next run.

#include <QString>

namespace board {

// The run is about to write the append value into the file whose "New File" value is newValue.
void NoteAppendDuringRun(const QString& outCtrFile, int newValue);
// The run has put the value back (or never changed it).
void ForgetAppendDuringRun();
// A note of a board that no longer runs: when its file still holds the append value, "New
// File" is written back. A note of a board that runs (a second board) is left alone.
void GiveBackAppendLeftover();

}  // namespace board
