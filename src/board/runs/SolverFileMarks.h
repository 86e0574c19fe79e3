#pragma once
// The solver programs read their files as they stand, while the board reads past the UTF-8
// byte-order mark that Windows editors put at a file's start: a solver would take the mark
// for part of the first line. A file that begins with one goes to no solver; it is named and
// left as the user saved it.
// Likewise a solver takes a file name as the bytes its file holds, while the board opens the
// name's text in UTF-8: a name saved on Windows in its code page ("\xE4" for "ä") may name
// another file for the solver than the one the board checks, shows and opens.
// Each function gives the text of its refusal without what the refusal stops, or an empty
// text when there is none; the run's checks (RunGate) call them in turn.

#include <QByteArray>
#include <QList>
#include <QString>

namespace board {

// Whether the file begins with a byte-order mark (false when it does not read).
bool BeginsWithMark(const QString& path);
// A file of the run that begins with a mark: what (e.g. "The stack file") and its path, and
// how to save it without the mark.
QString MarkRefusal(const QString& what, const QString& path);

// The lines of a file's text as bytes (the mark and a Ctrl-Z with what follows it cut).
QList<QByteArray> LinesOfFile(const QString& path);

// The names of files the solver writes (result, matrix and project files), as the lines of
// the output-control file hold them: one held in the code page does not exist yet to be told
// from the name the board shows and opens. "0" names no file; a result or project name counts
// only when its line asks for it.
QString OutputNamesRefusal(const QString& outCtrFile, const QList<QByteArray>& outLines);

// The kind a stack's first line gives (the text in single quotes), empty when it gives none.
// text: the stack's bytes as read, mark and Ctrl-Z cut.
QString StackKindOf(QByteArrayView text);

// Every file the stack names in a quoted value (n&k, sequence, raster and gradient files; a
// relative name counts from the solvers' working folder), each distinct name looked at once:
// a name in the code page whose UTF-8 spelling names a file its bytes do not name (none, or
// another), or a named file that begins with a mark. A file that is missing or does not read
// is left to the checks that read it.
QString StackNamesRefusal(const QString& stackFile, QByteArrayView text, const QString& workDir);

}  // namespace board
