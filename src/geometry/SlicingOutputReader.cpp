/*
 * Reads a slicing output file: a header, a slice count, then that many slices. Each slice has its
 * identifier (which must be 4), a segment count, the segments (a medium block and its right edge
 * each) and a height. Reading stops at the first line that fails, returning the slices read so far
 * with that line's number and text.
 */
#include "geometry/SlicingOutputReader.h"

#include <QFileInfo>

#include "model/TextFile.h"

namespace geometry {

SlicingOutput ReadSlicingOutput(const QString& path, bool reportMissing)
{
    SlicingOutput out;
    // Without reportMissing, a path that is not a file returns an unopened result before the file
    // is opened.
    if (path.isEmpty() || (!reportMissing && !QFileInfo(path).isFile()))
        return out;
    CTextFile file(path, CTextFile::modeRead | CTextFile::typeText);
    if (file.GetLineCount() == 0)
        return out;
    out.opened = true;
    file.ReadValue(0, valString, &out.header);

    int line = 1;
    // Leaves opened true, so a caller can tell a broken file from a missing one.
    auto fail = [&](int at) {
        out.failedLine = at;
        file.GetLine(at, out.failedText);
        return out;
    };
    int count = 0;
    if (!file.ReadValue(line, valInt, &count) || count < 0)
        return fail(line);
    ++line;
    for (int s = 0; s < count; ++s) {
        if (!file.ReadValue(line, valInt, &out.sliceId))
            return fail(line);
        // Any other identifier stops the reading; sliceId keeps the value read.
        if (out.sliceId != 4) {
            out.badSliceId = true;
            return fail(line);
        }
        ++line;
        int segments = 0;
        if (!file.ReadValue(line, valInt, &segments) || segments < 0)
            return fail(line);
        ++line;
        SlicedSlice slice;
        for (int g = 0; g < segments; ++g) {
            SlicedSegment segment;
            if (!segment.medium.ReadBlock(&file, &line))
                return fail(line - 1);
            // Records where the right edge stands, after the medium block has moved line past
            // itself.
            segment.line = line;
            if (!file.ReadValue(line, valFloat, &segment.right))
                return fail(line);
            ++line;
            slice.segments.push_back(segment);
        }
        float heightAndSkew[2] = {0.0f, 0.0f};
        // The height line may also carry a skew; only the height is kept.
        if (file.ReadValue(line, valFloat2, heightAndSkew))
            slice.height = heightAndSkew[0];
        else if (!file.ReadValue(line, valFloat, &slice.height))
            return fail(line);
        ++line;
        out.slices.push_back(std::move(slice));
    }
    return out;
}

}  // namespace geometry
