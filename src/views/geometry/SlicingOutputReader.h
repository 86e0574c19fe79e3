#pragma once
// The slicing program's output as the pictures read it: plain text lines, line 2 the slice
// count, then per slice a first line (an empty line before it skipped), the segment count,
// three lines per segment (one not used, the material line, the relative x of the segment's
// right edge) and the slice height as a fraction of the layer's thickness. Counts only bound
// the reading: a slice or segment that the file does not hold ends it.

#include <QByteArray>
#include <QString>
#include <vector>

namespace geometry {

struct SlicedSegment {
    QByteArray material;  // the material line, trimmed
    float right = 0.0f;   // relative x of the right edge
};

struct SlicedSlice {
    std::vector<SlicedSegment> segments;
    float height = 0.0f;  // fraction of the layer's thickness
};

// The whole slices of the file, in file order (the lowest first); none when the file cannot
// be read. Silent: numbers are read in the "C" format, a line without one counts 0.
std::vector<SlicedSlice> ReadSlicingOutput(const QString& path);

}  // namespace geometry
