#pragma once
// The slicing program's output as the pictures and the slicing pages read it: a sequence file
// ("1D_Stack_Sequence") whose entries are RCWA slices: the identifier 4, the segment count,
// per segment an index block (read by the record's own reader, so media of every type) and
// the relative x of its right edge, then the slice height as a fraction of the layer's
// thickness (the first number of its line). Counts only bound the reading: a slice that the
// file does not hold whole ends it, and the line where it ended is reported.

#include <QString>
#include <vector>

#include "model/RefractionData.h"

namespace geometry {

struct SlicedSegment {
    CRefractionData medium;
    float right = 0.0f;  // relative x of the right edge
    int line = 0;        // the line (from 0) of that x, just after the index block
};

struct SlicedSlice {
    std::vector<SlicedSegment> segments;
    float height = 0.0f;  // fraction of the layer's thickness
};

struct SlicingOutput {
    std::vector<SlicedSlice> slices;  // the whole slices read, in file order (the lowest first)
    bool opened = false;              // the file was read (its first line is there)
    QString header;                   // the first line's string value
    int failedLine = -1;              // the line (from 0) where reading stopped; -1: read through
    QString failedText;               // that line's text
    bool badSliceId = false;          // reading stopped at an entry that is no RCWA slice
    int sliceId = 0;                  // its identifier
};

// Reads the file in the "C" number format. A missing file gives nothing; with
// reportMissing the control text file reports it as every file it cannot open.
SlicingOutput ReadSlicingOutput(const QString& path, bool reportMissing = false);

}  // namespace geometry
