#pragma once
// AFM profile files: the number of points on the first line, then one "x z" pair per line
// (x a fraction of the period, z a fraction of the corrugation, both with a decimal point).
// Lines after the last point are ignored.

#include <QString>

#include "geometry/ProfileShapes.h"

namespace stack {

struct AfmProfile {
    geometry::Profile points;  // the points read, in file order
    QString error;             // the message of the line that failed; empty when all were read
    bool countRead = false;    // whether the first line gave a usable count
};

// Reads the file. A count that cannot be read, is below 2 (the polygon needs its two end
// points) or exceeds the lines present stops at the first line with its message; a pair that
// does not read stops there, keeping the points read before it.
AfmProfile ReadAfmProfile(const QString& path);

}  // namespace stack
