#include <gtest/gtest.h>

#include <cmath>

#include "geometry/PreviewItems.h"
#include "geometry/Palette.h"

using namespace stack::geometry;

namespace {

// Area of the items of one colour, in cells of an n x n raster.
double CellsOf(const PreviewItems& items, platform::COLORREF color, int n)
{
    double area = 0;
    for (unsigned i = 0; i < items.Count(); ++i) {
        if (items.colors[i] != color)
            continue;
        const float* r = &items.rects[4 * size_t(i)];
        area += std::fabs((r[2] - r[0]) * (r[1] - r[3]));
    }
    return area * n * n;
}

bool LookupSi(const QString& id, platform::COLORREF* color)
{
    if (id != QLatin1String("Si"))
        return false;
    *color = 0x123456;
    return true;
}

}  // namespace

TEST(PreviewItems, RasterRunsCoverTheCellsOfTheirColour)
{
    Raster raster;
    RasterizeEllipses(true, {1, 1, 0, 0, 0, 2}, {0.25, 0.25, 0, 0, 0, 2}, 8, raster);
    // Medium 1 without identifier: only the ellipses.
    PreviewItems items = RasterPreview(raster, 8, {std::nullopt, std::nullopt, 0xFF, 0xFF00});
    EXPECT_DOUBLE_EQ(CellsOf(items, 0xFF, 8), 48.0);
    EXPECT_DOUBLE_EQ(CellsOf(items, 0xFF00, 8), 4.0);
    EXPECT_DOUBLE_EQ(CellsOf(items, 0xFFFFFF, 8), 0.0);
    // With it: the whole cell, and the second ellipse in the first one's colour.
    items = RasterPreview(raster, 8, {std::nullopt, 0xFFFFFF, 0xFF, 0xFF});
    EXPECT_DOUBLE_EQ(CellsOf(items, 0xFFFFFF, 8), 12.0);
    EXPECT_DOUBLE_EQ(CellsOf(items, 0xFF, 8), 52.0);
}

TEST(PreviewItems, PatchColoursAndOrder)
{
    const std::vector<PatchRect> patches{{0.1f, 0.9f, 0.2f, 0.8f}, {0.3f, 0.9f, 0.4f, 0.8f},
                                         {0.5f, 0.9f, 0.6f, 0.8f}};
    const PatchRect marker{0.9f, 0.1f, 0.7f, 0.3f};
    // Medium 1 with a colour: the whole cell first, the marker last with its corners ordered.
    PreviewItems items = PatchPreview(patches, {"", "Si", "Au"}, "Si", marker, LookupSi);
    ASSERT_EQ(items.Count(), 5u);
    EXPECT_EQ(std::vector<float>(items.rects.begin(), items.rects.begin() + 4),
              (std::vector<float>{0, 1, 1, 0}));
    EXPECT_EQ(std::vector<float>(items.rects.end() - 4, items.rects.end()),
              (std::vector<float>{0.7f, 0.3f, 0.9f, 0.1f}));
    EXPECT_EQ(items.colors[0], 0x123456u);
    EXPECT_EQ(items.colors[1], g_crPalette16[0]);
    EXPECT_EQ(items.colors[2], 0x123456u);
    EXPECT_EQ(items.colors[3], g_crPalette16[1]);

    // Medium 1 with an identifier the table lacks takes the palette colour after the patches'.
    items = PatchPreview(patches, {}, "Unknown", marker, LookupSi);
    EXPECT_EQ(items.colors[0], g_crPalette16[3]);
    // Without an identifier the cell keeps the chart's background: no item for it.
    items = PatchPreview(patches, {}, QString(), marker, LookupSi);
    EXPECT_EQ(items.Count(), 4u);

    // The palette starts again after the sixteenth colour.
    const std::vector<PatchRect> many(17, PatchRect{0, 0.1f, 0.1f, 0});
    items = PatchPreview(many, {}, QString(), marker, nullptr);
    EXPECT_EQ(items.colors[15], g_crPalette16[15]);
    EXPECT_EQ(items.colors[16], g_crPalette16[0]);
}
