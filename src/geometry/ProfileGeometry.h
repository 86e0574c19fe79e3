#pragma once
// Profiles over one grating period, without widgets: interface shapes (flat, polygon, sine)
// in relative coordinates, their sampling into thin vertical slices, the slice grids of one
// or two boundaries, sliced layers turned into rectangles, and the merging of two grids or
// profiles. The cross-section draws with them; the layer pages and the profile slicer use the
// same pieces.

#include <vector>

namespace geometry {

constexpr int kSlicesPerSegment = 500;  // slices per profile segment
constexpr float kSliceWidth = 0.002f;   // 1 / kSlicesPerSegment
constexpr float kTwoPi = 6.28318f;      // as the pictures have always used it

// A profile: ascending x values with their z.
struct ProfilePoints {
    std::vector<float> x, z;
};

// The x values of two profiles merged (x closer than 0.000001 count as one), each with the z
// of both: a profile's own z at its points, linear interpolation between them, the end value
// beyond its ends.
struct MergedProfiles {
    std::vector<float> x, za, zb;
};

// Two ascending arrays merged into one ascending array, a value present in both taken once.
std::vector<float> MergeGrids(const std::vector<float>& a, const std::vector<float>& b);
MergedProfiles MergeProfiles(const ProfilePoints& a, const ProfilePoints& b);

// Polygon points given as x, z pairs, with every z divided by the profile's depth (largest
// minus smallest z). A flat polygon keeps its z, so that no division by zero spoils a picture.
ProfilePoints NormalisedPolygon(const std::vector<float>& xzPairs);

// An interface over one period, relative x and z from 0 to 1.
struct InterfaceShape {
    enum Kind { flat, polygon, sine } kind = flat;
    ProfilePoints points;  // polygon, normalised
    float x0 = 0.0f;       // sine: lateral shift, a fraction of the period

    // The height at x: 0 when flat, linear between the polygon's points (its end values
    // beyond them), (sin(2π (x − x0)) + 1) / 2 for the sine.
    float At(float x) const;
};

// One thin vertical slice of a profile layer: relative x from xa to xb and the profile's
// relative height (0 to 1) at the slice.
struct ProfileSlice {
    float xa, xb, height;
};

// A polygon profile as 500 slices per segment, each at the height a little into the slice.
std::vector<ProfileSlice> PolygonSlices(const ProfilePoints& normalised);
// A sine profile of the given shift as 500 slices over the period.
std::vector<ProfileSlice> SineSlices(float x0);

// The slice grid of one or two boundaries: the merged polygon points with 500 slices per
// segment, 500 even slices when a sine takes part. Flat boundaries give no grid.
std::vector<float> SliceGrid(const InterfaceShape& a, const InterfaceShape* b);

// One rectangle of a slice: x1, y1 (upper), x2, y2 (lower) and the number of the segment
// whose material it shows.
struct SliceRect {
    float x1, y1, x2, y2;
    int segment;
};

// A slice of a sliced layer from z up to z + height over a period: one rectangle per segment
// from the previous right edge (0 for the first) to its own, then a closing rectangle to the
// period's end in segment 0's material. closeAlways false adds the closing rectangle only
// when there are segments and the last right edge lies below 1.
std::vector<SliceRect> SliceRectangles(const std::vector<float>& rightEdges, float z,
                                       float height, float period, bool closeAlways);

}  // namespace geometry
