#pragma once
// Results from a project file without running a solver: the complex amplitudes stored per
// step and order become efficiencies, phases, amplitudes, ellipsometric values, complex
// values or diffraction angles, for the orders and sides the output-control file asks for
// now, written as a TAB-separated result file.

#include <QString>

namespace board {

struct ExtractionReport {
    int rowPairs = 0;         // label and value rows written
    int steps = 0;            // steps read
    int unreadableSteps = 0;  // steps (or trailing parts) that could not be read whole
    QString resultFile;
};

// The status text a successful extraction leaves on the board.
QString ResultsExtractedStatus();

// Reads the project file and the output-control file and writes the result file named in
// line 3 of the latter. Sets *status to the success text when rows were written; shows the
// errors and, when steps could not be read, a warning that counts them.
ExtractionReport ExtractResults(const QString& projectFile, const QString& outCtrFile,
                                QString* status);

}  // namespace board
