/*
 * Tests BackgroundRectangles, which takes patch rectangles in the unit cell and returns the
 * rectangles of the cell that the patches leave uncovered. A table of hand-worked layouts pins the
 * exact rectangles and their order. A randomized check builds non-overlapping layouts snapped to a
 * grid of eighths. It then confirms that the patches and the background together cover the unit
 * square exactly once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "model/PatchDecomposition.h"

using model::BackgroundRectangles;
using model::CellRect;
using model::PatchRect;

namespace {

// Each CellRect is formatted as (top,left,bottom,right) with %g, so 0.75 prints as 0.75 and 1.0 as
// 1. The groups are concatenated with no separator, so an empty result gives "".
std::string Describe(const std::vector<CellRect>& rects)
{
    std::string s;
    for (const CellRect& r : rects) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%g,%g,%g,%g)", r.top, r.left, r.bottom, r.right);
        s += buf;
    }
    return s;
}

struct DecompositionCase {
    const char* name;
    std::vector<PatchRect> patches;  // x1 (left), y1 (upper), x2 (right), y2 (lower)
    const char* expected;            // (top,left,bottom,right) in file order
};

}  // namespace

TEST(PatchDecomposition, Cases)
{
    // The results run from the top band downward. For the centred patch (x 0.25–0.75, y 0.25–0.75)
    // that is: the band above, 1 to 0.75; left and right pieces beside the patch; then the band
    // below, 0.25 to 0. A piece of zero width or height is not emitted.
    const DecompositionCase cases[] = {
        {"no patch: the whole cell", {}, "(1,0,0,1)"},
        {"centred patch: four rectangles",
         {{0.25f, 0.75f, 0.75f, 0.25f}},
         "(1,0,0.75,1)(0.75,0,0.25,0.25)(0.75,0.75,0.25,1)(0.25,0,0,1)"},
        {"full-width patch leaves its band empty",
         {{0.0f, 0.6f, 1.0f, 0.4f}},
         "(1,0,0.6,1)(0.4,0,0,1)"},
        {"patch at the right edge leaves nothing to its right",
         {{0.5f, 0.6f, 1.0f, 0.4f}},
         "(1,0,0.6,1)(0.6,0,0.4,0.5)(0.4,0,0,1)"},
        {"patch touching the top adds no band above it",
         {{0.2f, 1.0f, 0.6f, 0.5f}},
         "(1,0,0.5,0.2)(1,0.6,0.5,1)(0.5,0,0,1)"},
        {"patch on the bottom edge needs no extra boundary",
         {{0.2f, 0.5f, 0.6f, 0.0f}},
         "(1,0,0.5,1)(0.5,0,0,0.2)(0.5,0.6,0,1)"},
        {"two patches with a gap: left, middle, right",
         {{0.6f, 0.7f, 0.8f, 0.3f}, {0.1f, 0.7f, 0.3f, 0.3f}},
         "(1,0,0.7,1)(0.7,0,0.3,0.1)(0.7,0.3,0.3,0.6)(0.7,0.8,0.3,1)(0.3,0,0,1)"},
        {"stacked patches: the strip to their right merges into one",
         {{0.0f, 0.2f, 0.8f, 0.1f}, {0.0f, 0.6f, 0.8f, 0.2f}, {0.0f, 0.8f, 0.8f, 0.6f}},
         "(1,0,0.8,1)(0.8,0.8,0.1,1)(0.1,0,0,1)"},
        {"patch covering the cell: nothing left", {{0.0f, 1.0f, 1.0f, 0.0f}}, ""},
        {"patch with a coordinate that is no number covers nothing",
         {{0.0f, NAN, 1.0f, 0.0f}}, "(1,0,0,1)"},
        {"patches of different heights: columns merge only at equal width",
         {{0.0f, 0.8f, 0.5f, 0.2f}, {0.5f, 0.5f, 1.0f, 0.2f}},
         "(1,0,0.8,1)(0.8,0.5,0.5,1)(0.2,0,0,1)"},
    };
    for (const DecompositionCase& c : cases)
        EXPECT_EQ(Describe(BackgroundRectangles(c.patches)), c.expected) << c.name;
}

// Patches and background rectangles together must cover the cell once: areas add up to 1 and
// no two rectangles overlap. Checked on random non-overlapping patch layouts drawn on a grid.
TEST(PatchDecomposition, PatchesAndBackgroundTileTheCell)
{
    // A fixed seed makes every round reproducible, so a failing round number can be rerun.
    std::mt19937 rng(4711);
    const int grid = 8;  // patches snap to eighths, so edges are exact in binary
    for (int round = 0; round < 300; ++round) {
        // used marks the occupied grid cells so that no two patches overlap. tries is capped at
        // 40, so a crowded grid can end a round with fewer patches than want.
        bool used[grid][grid] = {};
        std::vector<PatchRect> patches;
        const int want = static_cast<int>(rng() % 6);
        for (int tries = 0; tries < 40 && static_cast<int>(patches.size()) < want; ++tries) {
            const int x = static_cast<int>(rng() % grid), y = static_cast<int>(rng() % grid);
            // Width and height are drawn so that x + w and y + h never exceed grid, which keeps
            // each patch inside the cell.
            const int w = 1 + static_cast<int>(rng() % (grid - x));
            const int h = 1 + static_cast<int>(rng() % (grid - y));
            bool free = true;
            for (int i = x; i < x + w; ++i)
                for (int j = y; j < y + h; ++j)
                    free = free && !used[i][j];
            if (!free)
                continue;
            for (int i = x; i < x + w; ++i)
                for (int j = y; j < y + h; ++j)
                    used[i][j] = true;
            // Grid cells become cell coordinates. The upper edge y1 is (y + h)/8 and the lower
            // edge y2 is y/8; for example, y = 2 and h = 3 give 0.625 and 0.25.
            patches.push_back({x / float(grid), (y + h) / float(grid), (x + w) / float(grid),
                               y / float(grid)});
        }

        std::vector<CellRect> all;
        for (const PatchRect& p : patches)
            all.push_back({p.y1, p.x1, p.y2, p.x2});
        const std::vector<CellRect> background = BackgroundRectangles(patches);
        all.insert(all.end(), background.begin(), background.end());

        double area = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            const CellRect& a = all[i];
            // Every rectangle, patch or background, must have a positive width and height.
            ASSERT_LT(a.left, a.right) << round;
            ASSERT_LT(a.bottom, a.top) << round;
            area += double(a.right - a.left) * double(a.top - a.bottom);
            for (size_t j = i + 1; j < all.size(); ++j) {
                const CellRect& b = all[j];
                // Rectangles that only share an edge count as apart, because the comparisons use
                // <=.
                const bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom ||
                                   b.top <= a.bottom;
                ASSERT_TRUE(apart) << "overlap in round " << round;
            }
        }
        // The edges are exact eighths, so the summed area in double is expected to equal 1 within
        // 1e-9.
        EXPECT_NEAR(area, 1.0, 1e-9) << "round " << round;
    }
}
