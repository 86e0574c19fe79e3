#pragma once
// Finding and starting the outside programs the board names (solvers, the slicing
// program, the text editor). Programs are always started with an argument list, never
// through a shell.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

// The program the board names "TALVEN_1D.exe" (say) in a folder: the Linux build without
// the ".exe" ending when it exists there, else the name as given, else either of them
// ignoring case ("TALVEN_1d.exe" finds "TALVEN_1D"). When none exists, the name as given, so
// messages show the path tried. Always a path in the folder.
QString ResolveProgram(const QString& folder, const QString& programName);

// The names ResolveProgram looks for, in its order ("TALVEN_1D", then "TALVEN_1D.exe"); each
// is also looked for ignoring case. Messages about a missing program name them all.
QStringList ProgramCandidates(const QString& programName);

// A program looked up on the PATH, also in lower case ("SciTe" finds "scite"); empty when
// neither is found.
QString FindProgramOnPath(const QString& programName);

// A user's file as it is handed to a program on its command line: its absolute path, so that
// a name that begins with "-" ("--x.py") is never read as an option. Empty stays empty.
QString FileArgument(const QString& path);

// The text editor that stands in for Notepad: $TALVEN_EDITOR, else the first common
// desktop editor on the PATH, else xdg-open.
QString TextEditorProgram();

// Opens a file in the text editor, the path as one argument (FileArgument). With wait, returns after the
// editor has ended. When no editor could be started a message says what was tried and how
// to choose one (then false; a desktop opener that fails after a start without waiting
// reports it when it ends).
bool OpenInTextEditor(const QString& path, bool wait);

// Opens an address in the desktop's web browser (xdg-open), without waiting; a file is handed
// over as a file address with its absolute path. A browser that cannot be started is reported
// as a program not started.
bool OpenInBrowser(const QUrl& url);

// The message for a program the user asked for that could not be started: what failed,
// the command tried, and how to choose another.
void ReportProgramNotStarted(const QString& what, const QString& tried, const QString& howToChoose);

}  // namespace platform
