#pragma once
// The items of the layer-page previews: rectangles in cell fractions (x1, y1, x2, y2, y
// upwards) with one colour each, in the order the chart draws them. Built here without a
// widget so that what a preview shows can be checked directly.

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/WinColor.h"
#include "geometry/PatchLayout.h"
#include "geometry/SuperEllipse.h"

namespace stack::geometry {

struct PreviewItems {
    std::vector<float> rects;                // four floats an item
    std::vector<platform::COLORREF> colors;  // one an item
    unsigned Count() const { return static_cast<unsigned>(colors.size()); }
    void Add(float x1, float y1, float x2, float y2, platform::COLORREF color);
};

// A raster as merged runs: the colour of value v is colorOfValue[v]; a value without a colour
// is not drawn (the background of a medium without a material identifier).
PreviewItems RasterPreview(const Raster& raster, int n,
                           const std::array<std::optional<platform::COLORREF>, 4>& colorOfValue);

// A material's colour from the colour table: true and the colour, or false.
using ColorLookup = std::function<bool(const QString& id, platform::COLORREF* color)>;

// The patch page's unit cell: with backgroundID non-empty the whole cell first, then one
// rectangle per patch, then the marker of the next insert (only framed: it must come last).
// A patch takes its material's colour, or the next colour of the sixteen (from the first,
// again after the sixteenth); the background its own, or the next after the patches'.
PreviewItems PatchPreview(const std::vector<PatchRect>& patches, const std::vector<QString>& ids,
                          const QString& backgroundID, const PatchRect& marker,
                          const ColorLookup& lookup);

}  // namespace stack::geometry
