#pragma once
// A cone layer cut into ellipse slices and written as a 2D sequence file, which the solver
// reads in place of the cone. Slice 1 is the one nearest the bottom ellipse.

#include <QString>
#include <vector>

class CLayerData;
class CTextFile;
class QWidget;

namespace stack {

// One slice in relative coordinates (fractions of the periods), diameters clamped at 0.
struct ConeSlice {
    float cdx, cdy, sx, sy, power, angle;
};

// The slices at the middle of each of the cone's m_iSlices heights. The diameters follow the
// difference between top and bottom raised to the vertical power; shifts, powers and angles
// change linearly.
std::vector<ConeSlice> ConeSlices(const CLayerData& cone);

// Appends the whole sequence file (header, count, one ellipse block per slice) with lengths
// scaled by the periods. False when a line could not be appended.
bool AppendConeSequence(CTextFile& file, const CLayerData& cone, float periodX, float periodY);

// Where the cone's sequence file lies: a relative name beside the stack file it came from
// (the current folder while the stack has no folder yet).
QString ConeSequencePath(const QString& name, const QString& stackFolder);

enum class ConeWriteResult {
    Written,
    NoName,     // the message asking for a file name has been shown
    Declined,   // the user would not overwrite a file that is no 2D sequence file
    Failed,     // the write failed and was reported; the old file is whole
};

// Writes the cone's sequence file after the checks a user needs: a name must be given, and an
// existing file that is not a 2D sequence file is replaced only when the user agrees.
ConeWriteResult WriteConeSequence(QWidget* owner, const CLayerData& cone, float periodX,
                                  float periodY, const QString& stackFolder);

}  // namespace stack
