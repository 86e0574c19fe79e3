#pragma once
// The solver programs read their files as they stand, while the board reads past the UTF-8
// byte-order mark that Windows editors put at a file's start: a solver would take the mark
// for part of the first line. A file that begins with one goes to no solver; it is named and
// left as the user saved it.

#include <QString>

namespace board {

// Checks the stack file, the output-control file and every file the stack names in a quoted
// value (n&k, sequence, raster and gradient files; a relative name counts from the solvers'
// working folder). A file that is missing or does not read is left to the checks that read
// it. False after a message naming the first file that begins with a mark and how to save it
// without one.
bool NoByteOrderMarkForTheSolver(const QString& stackFile, const QString& outCtrFile,
                                 const QString& workDir);

}  // namespace board
