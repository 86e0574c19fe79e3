/*
 * Reads the slicing program's output through geometry::ReadSlicingOutput and builds a SlicedView
 * from it. A file that does not open, has the wrong header or has a line that does not read
 * returns with drawable false and, except for the open failure, a message. Otherwise each
 * segment's medium is matched to medium 1 or 2 by comparing value descriptions.
 * geometry::SliceRectangles turns each slice's right edges into rectangles at the slice's height,
 * and a closing rectangle of four zeros in colour 0 ends the list.
 */
#include "stack/slicing/SlicedView.h"

#include "geometry/ProfileGeometry.h"
#include "geometry/SlicingOutputReader.h"

namespace stack::slicing {

SlicedView ReadSlicedView(const QString& path, const CRefractionData& medium1,
                          const CRefractionData& medium2, platform::COLORREF colour1,
                          platform::COLORREF colour2)
{
    SlicedView view;
    // A file that cannot be opened is reported by the control text file.
    const geometry::SlicingOutput output = geometry::ReadSlicingOutput(path, true);
    // Nothing is added to messages here.
    if (!output.opened)
        return view;
    // The header must match exactly.
    if (output.header != QLatin1String("1D_Stack_Sequence")) {
        view.messages << path + QStringLiteral("\nLine 1:\n'") + output.header +
                             QStringLiteral("'\nexpected:\n'1D_Stack_Sequence'");
        return view;
    }
    // failedLine counts from 0 and is shown counted from 1. A bad slice id adds its own message
    // before the general line error.
    if (output.failedLine >= 0) {
        // Nothing is drawn of a file that does not read through.
        if (output.badSliceId)
            view.messages << path + QStringLiteral("\nInvalid slice ID %1 in line %2")
                                        .arg(output.sliceId)
                                        .arg(output.failedLine + 1);
        view.messages << path + QStringLiteral("\nError in line %1:\n").arg(output.failedLine + 1) +
                             output.failedText;
        return view;
    }

    // Media are compared by their descriptions, not field by field, so two records match when
    // their values print alike.
    QString description1, description2;
    medium1.GetValueDescription(description1);
    medium2.GetValueDescription(description2);
    float z = 0.0f;
    for (const geometry::SlicedSlice& slice : output.slices) {
        std::vector<float> edges;
        std::vector<platform::COLORREF> colours;
        for (const geometry::SlicedSegment& segment : slice.segments) {
            QString description;
            segment.medium.GetValueDescription(description);
            platform::COLORREF colour = 0;
            // When both media have the same description, medium 1 wins. An unmatched segment keeps
            // colour 0 and is still drawn.
            if (description == description1)
                colour = colour1;
            else if (description == description2)
                colour = colour2;
            else
                view.messages << path +
                                     QStringLiteral("\nInvalid refraction data %1 before line %2")
                                         .arg(description)
                                         .arg(segment.line + 1);
            edges.push_back(segment.right);
            colours.push_back(colour);
        }
        // The rest of the period belongs to the slice's first medium.
        const std::vector<geometry::SliceRect> rects =
            geometry::SliceRectangles(edges, z, slice.height, 1.0f, true);
        for (const geometry::SliceRect& r : rects) {
            view.rects.insert(view.rects.end(), {r.x1, r.y1, r.x2, r.y2});
            // r.segment indexes the slice's colours; a slice with no segments is drawn in colour1.
            view.colours.push_back(colours.empty() ? colour1 : colours[size_t(r.segment)]);
        }
        // Slices stack upward in file order, each starting where the last ended.
        z += slice.height;
    }
    // This closing rectangle and its colour 0 are included in Items().
    view.rects.insert(view.rects.end(), {0.0f, 0.0f, 0.0f, 0.0f});
    view.colours.push_back(0);
    view.drawable = true;
    return view;
}

}  // namespace stack::slicing
