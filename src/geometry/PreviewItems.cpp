/*
 * Builds the flat rectangle and colour lists that the layer-page charts draw. RasterPreview passes
 * MergeRasterRuns a bit mask of the values that have a colour and turns each merged block into
 * cell fractions through BlockItem. PatchPreview picks colours from the lookup or the
 * sixteen-colour palette, then adds the background, the patches and the marker in drawing order.
 */
#include "geometry/PreviewItems.h"

#include "geometry/RasterRects.h"
#include "geometry/Palette.h"

namespace stack::geometry {

void PreviewItems::Add(float x1, float y1, float x2, float y2, platform::COLORREF color)
{
    rects.insert(rects.end(), {x1, y1, x2, y2});
    colors.push_back(color);
}

PreviewItems RasterPreview(const Raster& raster, int n,
                           const std::array<std::optional<platform::COLORREF>, 4>& colorOfValue)
{
    // Bit v is set when value v has a colour; colours for values 0 and 2 give 0b101.
    std::uint32_t drawn = 0;
    for (size_t v = 0; v < colorOfValue.size(); ++v) {
        if (colorOfValue[v])
            drawn |= 1u << v;
    }
    PreviewItems items;
    for (const RasterBlock& b : MergeRasterRuns(raster, n, drawn)) {
        const CellItem c = BlockItem(b, n);
        items.Add(c.x1, c.y1, c.x2, c.y2, *colorOfValue[b.value]);
    }
    return items;
}

PreviewItems PatchPreview(const std::vector<PatchRect>& patches, const std::vector<QString>& ids,
                          const QString& backgroundID, const PatchRect& marker,
                          const ColorLookup& lookup)
{
    constexpr size_t kPalette = sizeof g_crPalette16 / sizeof g_crPalette16[0];
    size_t next = 0;
    auto colorOf = [&](const QString& id) {
        platform::COLORREF c = 0;
        if (!id.isEmpty() && lookup && lookup(id, &c))
            return c;
        c = g_crPalette16[next % kPalette];
        ++next;
        return c;
    };
    std::vector<platform::COLORREF> patchColors;
    patchColors.reserve(patches.size());
    // The patch colours are chosen before the background, so the palette serves the patches first;
    // a patch with no id, or an empty one, takes the next palette colour.
    for (size_t i = 0; i < patches.size(); ++i)
        patchColors.push_back(colorOf(i < ids.size() ? ids[i] : QString()));

    PreviewItems items;
    if (!backgroundID.isEmpty())
        items.Add(0.0f, 1.0f, 1.0f, 0.0f, colorOf(backgroundID));
    for (size_t i = 0; i < patches.size(); ++i) {
        const PatchRect& p = patches[i];
        items.Add(p.x1, p.y1, p.x2, p.y2, patchColors[i]);
    }
    PatchRect m = marker;
    // The marker is ordered on a copy, leaving the caller's marker unchanged.
    OrderPatchCorners(m);
    items.Add(m.x1, m.y1, m.x2, m.y2, 0);
    return items;
}

}  // namespace stack::geometry
