#pragma once
// What the multi-layer slicing page draws, without widgets: the interface profiles of a
// multilayer file as curves, and the slices of the sequence file the profile slicer wrote as
// coloured rectangles.

#include <QString>
#include <vector>

#include "platform/WinColor.h"
#include "stack/files/MultilayerFile.h"

namespace stack {

// The eighteen colours of the sliced stack (Windows colour values, red in the lowest byte).
inline constexpr platform::COLORREF g_crSlicePalette[18] = {
    0x00FF00, 0x0000FF, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x008000, 0x00C000, 0x00FF00,
    0x008080, 0x000080, 0x0000C0, 0x0000FF, 0x800080, 0x800000, 0xC00000, 0xFF0000, 0x808000};

// The palette colour of any index: indices beyond the palette start again at its beginning.
platform::COLORREF SlicePaletteColor(long long index);

struct ProfileCurves {
    std::vector<float> xy;           // (x, z) pairs in µm, profile after profile
    std::vector<unsigned> counts;    // points per profile
    std::vector<platform::COLORREF> colors;  // red, green, blue, red, ... by profile
};
ProfileCurves MakeProfileCurves(const MultilayerData& data);

struct SliceRectangles {
    std::vector<float> rects;        // x1, z1 (upper), x2, z2 (lower) per rectangle, µm
    std::vector<platform::COLORREF> colors;
    float top = 0.0f;                // the height reached
};

// Reads the sequence file: thin-film layers become one rectangle across the period, RCWA
// slices one rectangle per partition. Media are coloured by their identifier ("#n" the palette
// colour n), by the colour table, by the "color:" line of their n&k file, or else by the
// palette colour after the layer's number. What reads is drawn; a layer of another kind or a
// line that does not read is reported naming the file and the line. False after a report.
bool ReadSliceRectangles(const QString& sequenceFile, float period, const QString& colorTable,
                         SliceRectangles& out);

}  // namespace stack
