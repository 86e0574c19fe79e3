/*
 * Rasterizes one or two super-ellipses into an n by n grid of cell values and checks the result by
 * cell counts, by text pictures, and cell by cell against InsideSuperEllipse. It also checks the
 * resolution side for each item, and the merging of equal runs into rectangular blocks that
 * rebuild the raster. It then checks the slice ellipses a cone interpolates between its bottom and
 * top. Picture and Count reduce a raster to a string and to counts. Each test builds its own
 * raster, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geometry/RasterRects.h"
#include "geometry/SuperEllipse.h"

using namespace stack::geometry;

namespace {

// The raster as rows of characters, top row first: '.' background, '#' ellipse 1, 'o' ellipse 2.
std::string Picture(const Raster& raster, int n)
{
    // Row k of the raster starts at offset k*n. Rows print first to last, so the picture's top
    // line is the raster's first row.
    std::string s;
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < n; ++j) {
            const int v = raster[size_t(k) * size_t(n) + size_t(j)];
            // '?' marks any value other than the three known ones, so an unexpected value makes
            // the picture comparison fail.
            s += v == rvBackground ? '.' : v == rvEllipse1 ? '#' : v == rvEllipse2 ? 'o' : '?';
        }
        s += '\n';
    }
    return s;
}

// Adds the bool 0 or 1 for each cell, so the result is the number of cells holding exactly this
// value.
int Count(const Raster& raster, std::uint8_t value)
{
    int n = 0;
    for (std::uint8_t v : raster)
        n += v == value;
    return n;
}

// Feeds not-a-number into single fields to check that such a shape draws nothing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One table row: the ellipses, the side n, the expected cell counts and an optional picture.
struct RasterCase {
    const char* name;
    // When false, e2 must leave no trace even if it is a full shape.
    bool second;
    SuperEllipse e1, e2;  // dx, dy, sx, sy, angle, power
    int n;
    int cells1, cells2;   // cells of value 2 and 3
    const char* picture;  // nullptr: only the counts are checked
};

}  // namespace

// Inscribed circle, n = 8: of 64 cells, 3 in each corner have their centre outside, so 64 - 12 =
// 52. Diamond: 2+4+6+6+4+2 = 24. Power 500 with diameter 0.5 at n = 16 fills an 8 by 8 square, 64
// cells. In the overlap case, e2 is a 2 by 2 square in the top right of a full 4 by 4 e1, giving
// 12 and 4.
TEST(RasterizeEllipses, Cases)
{
    const SuperEllipse none{};
    const RasterCase cases[] = {
        {"inscribed circle: a cell counts only with its centre strictly inside", false,
         {1, 1, 0, 0, 0, 2}, none, 8, 52, 0,
         "..####..\n"
         ".######.\n"
         "########\n"
         "########\n"
         "########\n"
         "########\n"
         ".######.\n"
         "..####..\n"},
        {"power 1 is a diamond; centres on its edge stay outside", false,
         {1, 1, 0, 0, 0, 1}, none, 8, 24, 0,
         "........\n"
         "...##...\n"
         "..####..\n"
         ".######.\n"
         ".######.\n"
         "..####..\n"
         "...##...\n"
         "........\n"},
        {"zero diameter in x marks nothing", false, {0, 1, 0, 0, 0, 2}, none, 16, 0, 0, nullptr},
        {"zero diameter in y marks nothing", false, {1, 0, 0, 0, 30, 2}, none, 16, 0, 0, nullptr},
        {"power 500: the whole dx by dy rectangle", false, {0.5, 0.5, 0, 0, 0, 500}, none, 16,
         64, 0, nullptr},
        {"shift right by 0.5: centre on the right edge, nothing wraps", false,
         {0.5, 0.5, 0.5, 0, 0, 2}, none, 8, 6, 0,
         "........\n"
         "........\n"
         ".......#\n"
         "......##\n"
         "......##\n"
         ".......#\n"
         "........\n"
         "........\n"},
        {"shift up by 0.25: the first raster row is the top", false,
         {0.5, 0.25, 0, 0.25, 0, 2}, none, 8, 8, 0,
         "........\n"
         "..####..\n"
         "..####..\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"},
        {"second ellipse covers the first where they overlap", true,
         {1, 1, 0, 0, 0, 500}, {0.5, 0.5, 0.25, 0.25, 0, 500}, 4, 12, 4,
         "##oo\n"
         "##oo\n"
         "####\n"
         "####\n"},
        {"second ellipse ignored without the flag", false,
         {1, 1, 0, 0, 0, 500}, {0.5, 0.5, 0.25, 0.25, 0, 500}, 4, 16, 0, nullptr},
        {"a power near 0 keeps only the axes through a centre on a cell centre", false,
         {0.5, 0.5, 1.0 / 16, 1.0 / 16, 0, 0.0001}, none, 8, 5, 0,
         "........\n"
         "........\n"
         "....#...\n"
         "...###..\n"
         "....#...\n"
         "........\n"
         "........\n"
         "........\n"},
        {"values that are no numbers draw nothing", true,
         {kNaN, 1, 0, 0, 0, 2}, {1, 1, 0, 0, kNaN, 2}, 8, 0, 0, nullptr},
        {"a power that is no number draws nothing", false, {1, 1, 0, 0, 0, kNaN}, none, 8, 0, 0,
         nullptr},
    };
    // SCOPED_TRACE puts the case name on any failure in this iteration.
    for (const RasterCase& c : cases) {
        SCOPED_TRACE(c.name);
        Raster raster;
        RasterizeEllipses(c.second, c.e1, c.e2, c.n, raster);
        // The size is asserted before anything else because Count and Picture index k*n+j and
        // would read past a shorter raster.
        ASSERT_EQ(raster.size(), size_t(c.n) * size_t(c.n));
        EXPECT_EQ(Count(raster, rvEllipse1), c.cells1);
        EXPECT_EQ(Count(raster, rvEllipse2), c.cells2);
        if (c.picture) {
            EXPECT_EQ(Picture(raster, c.n), c.picture);
        }
    }
}

// Turning a 0.75 by 0.25 ellipse by either +90 or -90 degrees must give exactly the cells of the
// 0.25 by 0.75 upright one.
TEST(RasterizeEllipses, RotationBy90SwapsTheAxes)
{
    for (double angle : {90.0, -90.0}) {
        Raster turned, upright;
        RasterizeEllipses(false, {0.75, 0.25, 0, 0, angle, 2}, {}, 32, turned);
        RasterizeEllipses(false, {0.25, 0.75, 0, 0, 0, 2}, {}, 32, upright);
        EXPECT_EQ(Picture(turned, 32), Picture(upright, 32)) << angle;
        // Without this check, two empty rasters would also match.
        EXPECT_GT(Count(turned, rvEllipse1), 0);
    }
}

TEST(RasterizeEllipses, TheShortcutsDecideNoCellOtherwise)
{
    // Every cell is tested against the plain definition: the bounding rectangle that limits
    // the cells tested, the runs found by bisection and the bounds that spare the powers must
    // never decide otherwise. A wide ellipse, and a thin slanted one whose runs in successive
    // rows do not meet.
    const int n = 128;
    // 5 angles times 10 powers times 2 shapes gives 100 shapes. The powers range from nearly 0 to
    // 5e4, with values just below, at and above 1 and 2.
    std::vector<SuperEllipse> shapes;
    for (double angle : {0.0, 17.0, 45.0, -63.0, 90.0}) {
        for (double power : {0.0001, 0.3, 0.999, 1.0, 1.5, 2.0, 2.5, 7.5, 500.0, 5e4}) {
            shapes.push_back({0.8, 0.35, 0.1, -0.2, angle, power});
            shapes.push_back({1.3, 0.01, 0.0, 0.05, angle + 8.0, power});
        }
    }
    for (const SuperEllipse& e : shapes) {
        Raster raster;
        RasterizeEllipse(e, n, raster);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                // Cell centre in unit-square coordinates from -0.5 to 0.5, relative to the shifted
                // ellipse centre. For n = 128 and j = 0, x is 0.5/128 - 0.5 - sx.
                const double x = (j + 0.5) / n - 0.5 - e.sx, y = (i + 0.5) / n - 0.5 - e.sy;
                // i counts up from the bottom and the raster's first row is the top, so cell row i
                // sits in raster row n-1-i. For example, i = 0 is raster row 127.
                ASSERT_EQ(raster[size_t(n - 1 - i) * n + size_t(j)],
                          InsideSuperEllipse(e, x, y) ? rvEllipse1 : rvBackground)
                    << "dx " << e.dx << " angle " << e.angle << " power " << e.power << " cell "
                    << i << "," << j;
            }
        }
    }
}

TEST(RasterizeEllipses, ResolutionItemsAndEmptySides)
{
    // Item 0 gives side 8 and item 8 gives 2048. Items outside 0..8 are clamped to those ends, as
    // -3 and 40 show.
    EXPECT_EQ(ResolutionSide(0), 8);
    EXPECT_EQ(ResolutionSide(8), 2048);
    EXPECT_EQ(ResolutionSide(-3), 8);
    EXPECT_EQ(ResolutionSide(40), 2048);
    // The raster is pre-filled so that its emptiness afterwards proves a side of 0 clears it
    // rather than leaving it untouched.
    Raster raster{1, 2, 3};
    RasterizeEllipses(true, {1, 1, 0, 0, 0, 2}, {1, 1, 0, 0, 0, 2}, 0, raster);
    EXPECT_TRUE(raster.empty());
}

// The blocks must cover every shown cell once and only once, with its own value, and leave every
// other cell uncovered.
TEST(MergeRasterRuns, BlocksRebuildTheRasterExactly)
{
    const int n = 96;
    Raster raster;
    RasterizeEllipses(true, {0.9, 0.6, 0.05, 0, 30, 3}, {0.4, 0.3, -0.2, 0.2, -10, 0.8}, n,
                      raster);
    // drawn is a bit mask over cell values. 0xE has bits 1 to 3 set and 0xC only bits 2 and 3.
    for (std::uint32_t drawn : {0xEu, 0xCu}) {
        SCOPED_TRACE(drawn);
        const std::vector<RasterBlock> blocks = MergeRasterRuns(raster, n, drawn);
        Raster rebuilt(raster.size(), 0);
        for (const RasterBlock& b : blocks) {
            for (int k = b.row; k < b.row + b.rows; ++k) {
                for (int j = b.column; j < b.column + b.columns; ++j) {
                    std::uint8_t& cell = rebuilt[size_t(k) * n + size_t(j)];
                    ASSERT_EQ(cell, 0) << "cells covered twice";
                    cell = b.value;
                }
            }
        }
        for (size_t i = 0; i < raster.size(); ++i) {
            // Bit raster[i] of drawn decides. For value 2 under 0xC: (0xC >> 2) & 1 = 1, so the
            // cell is shown.
            const bool shown = (drawn >> raster[i]) & 1u;
            ASSERT_EQ(rebuilt[i], shown ? raster[i] : 0) << "cell " << i;
        }
        // In raster order: by first row, then column.
        for (size_t i = 1; i < blocks.size(); ++i)
            EXPECT_TRUE(blocks[i - 1].row < blocks[i].row ||
                        (blocks[i - 1].row == blocks[i].row &&
                         blocks[i - 1].column < blocks[i].column));
    }
}

TEST(MergeRasterRuns, FewBlocksAtTheHighestResolution)
{
    // Side 2048, the largest resolution, where a per-cell or per-row output would be far too many
    // blocks.
    const int n = ResolutionSide(8);
    Raster raster;
    RasterizeEllipses(false, {1, 1, 0, 0, 0, 2}, {}, n, raster);
    // At most three runs per row (background, circle, background), and the full rows at the
    // top and bottom and the equal rows near the middle merge.
    const std::vector<RasterBlock> blocks = MergeRasterRuns(raster, n, 0x6);
    EXPECT_LT(blocks.size(), size_t(3 * n));
    // A side that does not match the raster size gives no blocks at all.
    EXPECT_TRUE(MergeRasterRuns(raster, n - 1, 0x6).empty()) << "a raster of another size";

    // Column 2 and 4 columns of n = 8 give x from 2/8 = 0.25 to 6/8 = 0.75. Row 0 and 3 rows give
    // y from 1 - 0/8 = 1 down to 1 - 3/8 = 0.625. Block y thus runs downward from the top at 1.
    const CellItem item = BlockItem(RasterBlock{0, 2, 3, 4, rvEllipse1}, 8);
    EXPECT_FLOAT_EQ(item.x1, 0.25f);
    EXPECT_FLOAT_EQ(item.y1, 1.0f);
    EXPECT_FLOAT_EQ(item.x2, 0.75f);
    EXPECT_FLOAT_EQ(item.y2, 0.625f);
}

namespace {

struct SliceCase {
    const char* name;
    double bottomDx, topDx, verticalPower;
    int slices, s;
    double dx;
};

}  // namespace

// s = 0 is the bottom ellipse and s = slices+1 the top one. In between, slice s sits at height t =
// (2s-1)/(2*slices). With 5 slices and slice 1, t = 0.1, and linearly dx = 0.8 + (0.2-0.8)*0.1 =
// 0.74. With 2 slices and s = 7, t = 3.25 gives 0.8 - 1.95 < 0, which is clamped to 0.
TEST(ConeSlices, SliceEllipses)
{
    const SliceCase cases[] = {
        {"s = 0 is the bottom ellipse", 0.8, 0.2, 3, 5, 0, 0.8},
        {"s = slices + 1 is the top ellipse", 0.8, 0.2, 3, 5, 6, 0.2},
        {"linear: slice 1 at a tenth of the height", 0.8, 0.2, 1, 5, 1, 0.74},
        {"linear: slice 5", 0.8, 0.2, 1, 5, 5, 0.26},
        {"power 2 acts on the difference", 0.8, 0.2, 2, 5, 1, 0.764},
        {"growing diameter", 0.2, 0.8, 2, 5, 1, 0.236},
        {"a diameter falling below 0 becomes 0", 0.1, 0.05, 0.2, 5, 5, 0.0},
        {"beyond the top the rule goes on, never below 0", 0.8, 0.2, 1, 2, 7, 0.0},
        {"no slice count: no area between bottom and top", 0.8, 0.2, 1, 0, 2, 0.0},
    };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Cone cone;
        cone.bottom = {c.bottomDx, 0.5, -0.1, 0.0, 0.0, 2.0};
        cone.top = {c.topDx, 0.5, 0.1, 0.2, 40.0, 4.0};
        cone.verticalPower = c.verticalPower;
        cone.slices = c.slices;
        const SuperEllipse e = ConeSliceEllipse(cone, c.s);
        EXPECT_NEAR(e.dx, c.dx, 1e-6);
        // Whatever happens to dx, dy must never come out negative.
        EXPECT_GE(e.dy, 0.0);
    }
}

TEST(ConeSlices, WhatTheSequenceFileHolds)
{
    // Five slices from dx 0.8 to 0.2 in a period of 2: the "CDx,CDy,Sx,Sy" lines begin with
    // 1.48, 1.24, 1.0, 0.76, 0.52; shifts, power and angle follow the height linearly.
    Cone cone;
    // These expected values follow the linear rule at t = 0.1, 0.3, 0.5, 0.7 and 0.9.
    cone.bottom = {0.8f, 0.6f, -0.1f, 0.0f, 0.0f, 2.0f};
    cone.top = {0.2f, 0.6f, 0.1f, 0.2f, 40.0f, 4.0f};
    cone.slices = 5;
    const std::vector<SuperEllipse> slices = ConeSlices(cone);
    ASSERT_EQ(slices.size(), 5u);
    // The file holds twice dx, so slice 1's dx of 0.74 appears as 1.48. It is printed with %f to
    // six decimals.
    const char* const cdx[] = {"1.480000", "1.240000", "1.000000", "0.760000", "0.520000"};
    for (int i = 0; i < 5; ++i) {
        const float t = (2.0f * float(i + 1) - 1.0f) / 10.0f;
        char text[32];
        std::snprintf(text, sizeof text, "%f", double(2.0f * float(slices[size_t(i)].dx)));
        EXPECT_STREQ(text, cdx[i]);
        EXPECT_FLOAT_EQ(float(slices[size_t(i)].dy), 0.6f);
        EXPECT_FLOAT_EQ(float(slices[size_t(i)].sx), -0.1f + 0.2f * t);
        EXPECT_FLOAT_EQ(float(slices[size_t(i)].angle), 40.0f * t);
        EXPECT_FLOAT_EQ(float(slices[size_t(i)].power), 2.0f + 2.0f * t);
    }
    // With power 2, the first slice's dx becomes 0.764, which prints as 1.528.
    cone.verticalPower = 2;
    char text[32];
    std::snprintf(text, sizeof text, "%f", double(2.0f * float(ConeSlices(cone)[0].dx)));
    EXPECT_STREQ(text, "1.528000");
    cone.slices = 0;
    // A slice count of 0 yields no slices rather than a division by zero.
    EXPECT_TRUE(ConeSlices(cone).empty());
}
