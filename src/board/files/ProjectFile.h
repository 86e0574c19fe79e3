#pragma once
// Project files (".tpr"): one loop run kept together. The head holds the method, the input
// values and the loop, then a copy of the stack file, "Results" and the loop title; the loop
// runner and the solver append each step after it.

#include <QString>

#include "board/settings/BoardParams.h"

namespace board {

// "Wavelength Loop", "Truncation Loop", "AOI Loop", "Wildcard Loop", "Azimuth Loop".
QString LoopTitle(LoopMode loopMode);

// Writes the head of a new project file from the board's values (wavelengths in µm) and
// the active stack file. False when the file could not be written.
bool WriteProjectFile(const QString& projectFile, const CBoardParams& p);

// Loads the input section of the project file p.m_pathGitterFile into the members (nothing
// happens outside project mode). Wavelengths are stored in µm and converted to nm when the
// board shows nm. Reports a corrupt or unreadable section; false then.
bool ReadProjectInput(CBoardParams& p);

// "Get Stack": copies the stack of the project file into targetFile. The method follows
// the stack's kind ("1D_Stack" keeps "1D Conical"). A stack written during a Lalanne run
// ("2D_Stack_l") comes back as a plain "2D_Stack_n" stack without the factor line. Refuses
// to write over the project file itself. False (with a message where one is due) when
// nothing was written.
bool GetStackFromProject(const QString& projectFile, const QString& targetFile,
                         model::Method* method);

// "Set Stack": lines 15 and 16 of the output-control file; true when line 15 asks for a
// stack file, the name then in *name (line 16's text either way).
bool ReadSetStackChoice(const QString& outCtrFile, QString* name);

}  // namespace board
