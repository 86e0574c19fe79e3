#pragma once
// The outside slicing program, as both slicing pages use it: the slicing input file (".se$")
// beside the slicing file, the program started in the installation folder with that file as
// its one argument, the wait, the exit codes and their texts, and the check of what it wrote.

#include <QDateTime>
#include <QString>

#include "model/RefractionData.h"
#include "geometry/ProfileShapes.h"

class QWidget;

namespace stack::slicing {

// The two pages label their slicing parameters the other way round: the Fourier page shows
// the first one as "DeltaX", the polygon page as "DeltaZ". Each page's input file comments
// and exit-code texts follow its own labels, so the same line always reads the same way.
enum class SlicingPage { Fourier, Polygon };

// The program the pages start, looked up in the installation folder.
inline const QString kSlicingProgram = QStringLiteral("slicing.exe");

// The slicing input file of a slicing file: "prof.seq" gives "prof.se$" in the same folder.
// Empty when the slicing file does not end in ".seq": the program derives its output name
// from the input's, so any other ending would leave the layer naming a file never written.
QString SlicingInputPath(const QString& slicingFile);

struct SlicingInput {
    float step1 = 0.02f;  // the layer's first slicing parameter (line 0)
    float step2 = 0.02f;  // the second (line 1)
    CRefractionData medium1;
    CRefractionData medium2;
    geometry::Profile points;
};

// Writes the slicing input file whole (or not at all). False with the reason in *error.
bool WriteSlicingInput(const QString& path, SlicingPage page, const SlicingInput& input,
                       QString* error);

// The text of an exit code for the page ("" for a code without one).
QString ExitCodeText(SlicingPage page, int code);
// The message of an exit code other than 1.
QString ExitCodeMessage(const QString& program, SlicingPage page, int code);

// What the program left behind: the slicing file must exist, be written after the start
// and begin with the sequence header. Empty when it does; otherwise the message.
QString CheckSlicingOutput(const QString& slicingFile, const QDateTime& started);

// The whole run: input file, program, wait (the window owning owner keeps painting but takes
// no input but its Cancel until the program has ended; the dialog's Cancel stops the
// program), messages, removal of the input file, check of the output. 0 when the slicing file was written, -1 otherwise (the reason has been shown).
int RunSlicingProgram(QWidget* owner, const QString& installFolder, const QString& slicingFile,
                      SlicingPage page, const SlicingInput& input);

}  // namespace stack::slicing
