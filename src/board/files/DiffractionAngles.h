#pragma once
// The directions of the propagating diffraction orders of the current stack and incidence
// (the grating equation, the only optics this program computes itself), and the report
// "Talven_Diff_Angles.txt" that shows them in the text editor and that the charts read to
// draw the order arrows.
//
// The arithmetic follows the solvers' own conventions to the bit: inputs are floats, pi is
// the float 3.14159, trigonometric functions and square roots run in double on float
// arguments and their results are kept as floats. Rows at the edge of propagation (an order
// leaving at exactly 90 degrees) depend on that.

#include <QString>
#include <vector>

#include "model/Method.h"

struct CBoardParams;

namespace board {

inline const QString kDiffractionReportName = QStringLiteral("Talven_Diff_Angles.txt");

// The incidence and order range a report is computed for.
struct GratingIncidence {
    model::Method method = model::Method::Classic1D;
    float wavelength = 0;    // µm
    float theta = 0;         // polar angle of incidence, degrees
    float phi = 0;           // azimuth, degrees
    int orderMin = 0;
    int orderMax = 0;
    bool Is2D() const { return method == model::Method::TwoD; }
};

// What the report takes from the stack file. An index that cannot be determined (a medium
// given by a dispersion formula, an n&k file that does not reach the wavelength) stays 1 + 0i
// and is marked unknown.
struct GratingMedia {
    float period = 0;        // x, µm
    float periodY = 0;       // 2D only
    float zeta = 0;          // 2D only: angle between the grating directions, degrees
    float nSuper = 1, kSuper = 0;
    float nSub = 1, kSub = 0;
    bool superKnown = true;
    bool subKnown = true;
};

// One propagating order: orders (mx, my) (my is 0 in 1D), polar angle Theta and azimuth Phi
// in degrees, Phi from -180 to 180: negative for an order that leaves toward negative y. In the transmitted list an entry with totalReflection stands in place of the
// zeroth order (pair) when that one does not propagate.
struct DiffractedOrder {
    int mx = 0;
    int my = 0;
    float theta = 0;
    float phi = 0;
    bool totalReflection = false;
};

struct DiffractionAngles {
    std::vector<DiffractedOrder> reflected;
    // Only a substrate whose k is exactly 0 gets a part, and one whose index is unknown.
    bool transmission = false;
    std::vector<DiffractedOrder> transmitted;
    // A side's orders are not computed when an index they need is unknown: the reflected ones
    // need the superstrate's, the transmitted ones the substrate's and, at oblique incidence,
    // the superstrate's too. The report marks them unknown.
    bool reflectionKnown = true;
    bool transmissionKnown = true;
};

// The incidence as the board's values give it: wavelengths in µm whatever the board shows,
// the looped quantity at its loop start, the azimuth 0 for the classical mounts.
GratingIncidence IncidenceFromBoard(const CBoardParams& p);

// The grating equation over the order range (1D) or the square of it (2D, mx outer).
DiffractionAngles ComputeDiffractionAngles(const GratingIncidence& in, const GratingMedia& media);

// The y part of the direction of order (mx, my) times the superstrate's index (n sin Theta
// sin Phi). Its sign tells on which side of the x-z plane an order leaves, also for a report
// written before Phi carried that sign (from 0 to 180 degrees, the angle to the x axis).
float OrderDirectionY(const GratingIncidence& in, const GratingMedia& media, int mx, int my);

// n and k of an n&k file at the wavelength (µm), linearly interpolated between the rows
// around it. False, with n and k untouched, when the file cannot be read (its own message)
// or its table does not reach the wavelength ("nk-file: Lambda out of range ").
bool InterpolateNK(const QString& path, float wavelength, float* n, float* k);

// Periods, zeta and the two media of a stack file for the method; the n&k files are read at
// the wavelength. Reports a medium given otherwise than directly or by an n&k file.
GratingMedia ReadGratingMedia(const QString& stackFile, model::Method method,
                              float wavelength);

// Writes the report anew; false when it could not be written (after the write message).
bool WriteDiffractionReport(const QString& path, const GratingIncidence& in,
                            const GratingMedia& media, const DiffractionAngles& angles);

// All of the above for the board's values and active stack file.
bool WriteDiffractionAngles(const CBoardParams& p, const QString& reportPath);

}  // namespace board
