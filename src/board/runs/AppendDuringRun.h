#pragma once
// A serial run asks for new result files at its first step and turns the output-control
// file's line 1 from "New File" (negative) to "Append" after it, so that later steps add their
// rows; its end puts "New File" back. A board killed in between (a kill no handler sees, a
// power cut) would leave "Append", and the next run would add its rows to the old result
// file without a word. So the change is noted in the settings store while it is in place, one
// note per output-control file (boards of other installations run with their own files), and
// a note left by a board that no longer runs is undone before the file is used again.

#include <QString>

namespace board {

// The run is about to write the append value into the file whose "New File" value is newValue.
// The note is on disk when this returns.
void NoteAppendDuringRun(const QString& outCtrFile, int newValue);
// The run has put the value back (or never changed it), or the user has set the file's values
// in the output editor: nothing is to be undone in the file any more.
void ForgetAppendDuringRun(const QString& outCtrFile);
// The note of a board that no longer runs: when the file still holds the append value, "New
// File" is written back. A note of a board that runs (a second board) is left alone.
void GiveBackAppendLeftover(const QString& outCtrFile);
// The note of the file as stored ("process<TAB>new value<TAB>file"); empty when there is none.
QString AppendNoteOf(const QString& outCtrFile);

}  // namespace board
