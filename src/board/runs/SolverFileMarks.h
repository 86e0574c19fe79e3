#pragma once
// The solver programs read their files as they stand, while the board reads past the UTF-8
// byte-order mark that Windows editors put at a file's start: a solver would take the mark
// for part of the first line. A file that begins with one goes to no solver; it is named and
// left as the user saved it.
// Likewise a solver takes a file name as the bytes its file holds, while the board opens the
// name's text in UTF-8: a name saved on Windows in its code page ("\xE4" for "ä") may name
// another file for the solver than the one the board checks, shows and opens.

#include <QString>

namespace board {

// Checks the stack file, the output-control file and every file the stack names in a quoted
// value (n&k, sequence, raster and gradient files; a relative name counts from the solvers'
// working folder). A file that is missing or does not read is left to the checks that read
// it. Names held in the code page are refused where the solver would take another file than
// the board: a name in the stack whose UTF-8 spelling names a file that its bytes do not name
// (none, or another), or a name in the output-control file of a file the solver writes (a
// result, matrix or project file), which does not exist yet to be told one. False after one
// message naming the first file or name refused, the file that holds it and how to mend it.
bool SolverFilesAreTheBoards(const QString& stackFile, const QString& outCtrFile,
                             const QString& workDir);

// What the checks are: all of the above, or all but the names in the output-control file, as
// a batch job needs them (its header goes into the result file the solver writes, by the same
// bytes).
enum class SolverFileChecks { All, AllButOutputNames };
// The text of the first file or name refused, without what the refusal stops; empty when
// there is none.
QString SolverFilesRefusal(const QString& stackFile, const QString& outCtrFile,
                           const QString& workDir, SolverFileChecks checks);

}  // namespace board
