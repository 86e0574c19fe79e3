#pragma once
// The Start button after the dialog's values are taken: wavelengths to µm, the input file,
// the Lalanne change of a 2D stack, what the output-control file asks for (energy-error
// file, project file head), the loop, and the units back. With a project file active the
// same button extracts the project's results instead of running a solver.

#include <QString>
#include <functional>

#include "board/settings/BoardParams.h"


namespace board {

class RunUi;

// writeInputFile writes the input file (and the single wildcard value) from the members,
// wavelengths in µm; false ends the start.
void StartCalculation(CBoardParams& p, RunUi& ui, const std::function<bool()>& writeInputFile);

}  // namespace board
