// Profiles over one period: merging, sampling into slices, sliced layers as rectangles.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ProfileGeometry.h"

using namespace geometry;

TEST(ProfileGeometry, MergesGridsAndProfiles)
{
    EXPECT_EQ(MergeGrids({0, 0.5f, 1}, {0.25f, 0.5f, 0.75f}),
              (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(MergeGrids({}, {0.5f}), (std::vector<float>{0.5f}));
    const MergedProfiles m = MergeProfiles({{0, 1}, {0, 1}}, {{0, 0.5000001f, 1}, {1, 0, 1}});
    ASSERT_EQ(m.x.size(), 3u);
    EXPECT_NEAR(m.za[1], 0.5f, 1e-5f);  // interpolated
    EXPECT_FLOAT_EQ(m.zb[1], 0.0f);     // its own point
    EXPECT_FLOAT_EQ(m.zb[2], 1.0f);
}

TEST(ProfileGeometry, ShapesAndSlices)
{
    // A polygon's heights become fractions of its depth; a flat one keeps its values.
    const ProfilePoints tri = NormalisedPolygon({0, 0.25f, 0.5f, 0.75f, 1, 0.25f});
    EXPECT_EQ(tri.z, (std::vector<float>{0.5f, 1.5f, 0.5f}));
    EXPECT_EQ(NormalisedPolygon({0, 0.2f, 1, 0.2f}).z, (std::vector<float>{0.2f, 0.2f}));

    InterfaceShape shape;
    EXPECT_FLOAT_EQ(shape.At(0.3f), 0.0f);  // flat
    shape.kind = InterfaceShape::polygon;
    shape.points = tri;
    EXPECT_FLOAT_EQ(shape.At(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(shape.At(-1.0f), 0.5f);  // the end value beyond the ends
    shape.kind = InterfaceShape::sine;
    shape.x0 = 0.25f;
    EXPECT_NEAR(shape.At(0.5f), 1.0f, 1e-5f);

    // 500 slices per polygon segment, side by side, each at the height a little into it.
    const auto slices = PolygonSlices(tri);
    ASSERT_EQ(slices.size(), 1000u);
    EXPECT_FLOAT_EQ(slices[0].xa, 0.0f);
    EXPECT_NEAR(slices[0].height, 0.5f + 0.001f, 1e-6f);
    EXPECT_NEAR(slices[499].xb, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(slices[500].xa, 0.5f);
    EXPECT_EQ(SineSlices(0.0f).size(), 500u);

    // Grids: a sine alone or with a polygon gives 500 even slices, two polygons their merged
    // points with 500 slices per merged segment.
    EXPECT_EQ(SliceGrid(shape, nullptr).size(), 501u);
    InterfaceShape half;
    half.kind = InterfaceShape::polygon;
    half.points = {{0, 0.25f, 1}, {0, 1, 0}};
    shape.kind = InterfaceShape::polygon;
    EXPECT_EQ(SliceGrid(shape, &half).size(), 3u * 500u + 1u);  // 0, 0.25, 0.5, 1
}

TEST(ProfileGeometry, SliceRectangles)
{
    const struct {
        const char* what;
        std::vector<float> edges;
        bool closeAlways;
        std::vector<SliceRect> rects;
    } cases[] = {
        {"edges short of the end close", {0.25f, 0.5f}, false,
         {{0, 3, 0.5f, 1, 0}, {0.5f, 3, 1, 1, 1}, {1, 3, 2, 1, 0}}},
        {"edges to the end need no closing", {0.5f, 1.0f}, false,
         {{0, 3, 1, 1, 0}, {1, 3, 2, 1, 1}}},
        {"always closing", {0.5f, 1.0f}, true,
         {{0, 3, 1, 1, 0}, {1, 3, 2, 1, 1}, {2, 3, 2, 1, 0}}},
        {"no segments", {}, false, {}},
        {"no segments, always closing", {}, true, {{0, 3, 2, 1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = SliceRectangles(c.edges, 1.0f, 2.0f, 2.0f, c.closeAlways);
        ASSERT_EQ(got.size(), c.rects.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].x1, c.rects[i].x1) << i;
            EXPECT_FLOAT_EQ(got[i].y1, c.rects[i].y1) << i;
            EXPECT_FLOAT_EQ(got[i].x2, c.rects[i].x2) << i;
            EXPECT_FLOAT_EQ(got[i].y2, c.rects[i].y2) << i;
            EXPECT_EQ(got[i].segment, c.rects[i].segment) << i;
        }
    }
}
