#pragma once
// Finding and starting the outside programs the board names (solvers, the slicing
// program, the text editor). Programs are always started with an argument list, never
// through a shell.

#include <QString>
#include <QStringList>

namespace platform {

// The program the board names "TALVEN_1D.exe" (say) in a folder: the Linux build without
// the ".exe" ending when it exists there, else the name as given. Always a path in the folder.
QString ResolveProgram(const QString& folder, const QString& programName);

// A program looked up on the PATH, also in lower case ("SciTe" finds "scite"); empty when
// neither is found.
QString FindProgramOnPath(const QString& programName);

// The text editor that stands in for Notepad: $TALVEN_EDITOR, else the first common
// desktop editor on the PATH, else xdg-open.
QString TextEditorProgram();

// Opens a file in the text editor, the path as one argument. With wait, returns after the
// editor has ended. False when the editor could not be started.
bool OpenInTextEditor(const QString& path, bool wait);

}  // namespace platform
