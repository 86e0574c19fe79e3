#pragma once
// The run parameters as the settings store keeps them between runs of the program: numbers
// with a fraction as "%f" strings, counts and switches as integers, paths as strings, all in
// the "Parameters" section.

#include <QString>

#include "board/settings/BoardParams.h"

namespace board {

// Registry section names.
inline const QString kParameters = QStringLiteral("Parameters");
inline const QString kDirectories = QStringLiteral("Directories");

// Reads the stored run parameters that a start takes over (everything but the input file,
// the active file and the method). The output-control and result paths must hold their
// defaults before the call, and m_pathWorkDir the installation folder: stored paths are
// taken only when they were stored in the same installation folder (settings that do not
// name their folder: only paths that lie in this one). A stored number that does not convert
// leaves the member as it is.
void LoadParameters(CBoardParams& p);

// Stores the run parameters (all of them, including the paths a start does not read back),
// and the installation folder (m_pathWorkDir) the paths belong to.
void StoreParameters(const CBoardParams& p);

}  // namespace board
