/*
 * Turns interface shapes over one grating period into heights, slice edges and rectangles. Polygon
 * profiles come from value pairs through NormalisedPolygon and are evaluated by the shared linear
 * helper Interpolated, which InterfaceShape::At and MergeProfiles both use; sine and flat shapes
 * are computed in closed form. SliceGrid builds slice edges from one or two shapes, and
 * SliceRectangles scales a list of right edges by the period into rectangles.
 */
#include "geometry/ProfileGeometry.h"

#include <algorithm>
#include <cmath>

namespace geometry {

namespace {

constexpr float kSame = 0.000001f;  // two x closer than this are one point

// Linear interpolation on an ascending profile: below the first x it gives the first z, beyond the
// last x the last z, and an empty profile gives 0. For x {0, 1}, z {0, 2} and x = 0.25, k = 1 is
// the first point with x <= px[k], giving 0 + 2 * 0.25 = 0.5.
float Interpolated(const ProfilePoints& p, float x)
{
    const auto& px = p.x;
    const auto& pz = p.z;
    if (px.empty())
        return 0.0f;
    if (x <= px.front())
        return pz.front();
    for (size_t k = 1; k < px.size(); ++k)
        if (x <= px[k]) {
            const float dx = px[k] - px[k - 1];
            // Equal neighbouring x form a vertical step, so the later point's z is taken instead
            // of dividing by zero.
            return dx > 0 ? pz[k - 1] + (pz[k] - pz[k - 1]) * (x - px[k - 1]) / dx : pz[k];
        }
    return pz.back();
}

}  // namespace

std::vector<float> MergeGrids(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> out;
    out.reserve(a.size() + b.size());
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j >= b.size() || (i < a.size() && a[i] < b[j]))
            out.push_back(a[i++]);
        else if (i >= a.size() || b[j] < a[i])
            out.push_back(b[j++]);
        else {
            out.push_back(a[i++]);
            ++j;
        }
    }
    return out;
}

MergedProfiles MergeProfiles(const ProfilePoints& a, const ProfilePoints& b)
{
    MergedProfiles m;
    size_t i = 0, j = 0;
    while (i < a.x.size() || j < b.x.size()) {
        float x;
        // Unlike MergeGrids, x values within kSame of each other count as one here, and the merged
        // point keeps a's x.
        if (j >= b.x.size() || (i < a.x.size() && a.x[i] < b.x[j] - kSame))
            x = a.x[i++];
        else if (i >= a.x.size() || b.x[j] < a.x[i] - kSame)
            x = b.x[j++];
        else {
            x = a.x[i++];
            ++j;
        }
        m.x.push_back(x);
    }
    // A point of the profile within kSame of x gives its own z, so a merged x taken from the other
    // profile still reads this profile's exact value; otherwise the value is interpolated.
    auto zAt = [](const ProfilePoints& p, float x) {
        for (size_t k = 0; k < p.x.size(); ++k)
            if (std::fabs(p.x[k] - x) < kSame)
                return p.z[k];
        return Interpolated(p, x);
    };
    for (float x : m.x) {
        m.za.push_back(zAt(a, x));
        m.zb.push_back(zAt(b, x));
    }
    return m;
}

ProfilePoints NormalisedPolygon(const std::vector<float>& xzPairs)
{
    ProfilePoints p;
    // An odd trailing value has no partner and is dropped.
    const size_t n = xzPairs.size() / 2;
    for (size_t k = 0; k < n; ++k) {
        p.x.push_back(xzPairs[2 * k]);
        p.z.push_back(xzPairs[2 * k + 1]);
    }
    if (p.z.empty())
        return p;
    const auto [lo, hi] = std::minmax_element(p.z.begin(), p.z.end());
    const float depth = *hi - *lo;
    // A depth of 0, with all z equal, skips the division and leaves z as given.
    if (depth > 0)
        for (float& z : p.z)
            z /= depth;
    return p;
}

float InterfaceShape::At(float x) const
{
    if (kind == sine)
        return (std::sin((x - x0) * kTwoPi) + 1.0f) * 0.5f;
    if (kind == flat)
        return 0.0f;
    return Interpolated(points, x);
}

std::vector<ProfileSlice> PolygonSlices(const ProfilePoints& p)
{
    std::vector<ProfileSlice> out;
    for (size_t k = 0; k + 1 < p.x.size(); ++k) {
        const float d = p.x[k + 1] - p.x[k];
        for (int j = 0; j < kSlicesPerSegment; ++j) {
            // Slice j covers the segment fraction j * 0.002 to (j + 1) * 0.002, and its height is
            // read 0.001 further in, at the slice's middle. For j = 0 that is z[k] plus 0.1% of
            // the rise.
            const float xa = p.x[k] + kSliceWidth * j * d;
            const float h = p.z[k] + (p.z[k + 1] - p.z[k]) * (kSliceWidth * j + 0.001f);
            out.push_back({xa, xa + kSliceWidth * d, h});
        }
    }
    return out;
}

std::vector<ProfileSlice> SineSlices(float x0)
{
    std::vector<ProfileSlice> out;
    for (int j = 0; j < kSlicesPerSegment; ++j) {
        const float xa = kSliceWidth * j;
        out.push_back({xa, xa + kSliceWidth,
                       (std::sin((xa + 0.001f - x0) * kTwoPi) + 1.0f) * 0.5f});
    }
    return out;
}

std::vector<float> SliceGrid(const InterfaceShape& a, const InterfaceShape* b)
{
    std::vector<float> grid;
    // A sine on either side forces even spacing: 501 edges, from 0 to 500 * kSliceWidth.
    if (a.kind == InterfaceShape::sine || (b && b->kind == InterfaceShape::sine)) {
        for (int j = 0; j <= kSlicesPerSegment; ++j)
            grid.push_back(kSliceWidth * j);
        return grid;
    }
    std::vector<float> points =
        a.kind == InterfaceShape::polygon ? a.points.x : std::vector<float>{};
    if (b && b->kind == InterfaceShape::polygon)
        points = MergeProfiles({points, std::vector<float>(points.size(), 0.0f)}, b->points).x;
    for (size_t k = 0; k + 1 < points.size(); ++k)
        for (int j = 0; j < kSlicesPerSegment; ++j)
            grid.push_back(points[k] + (points[k + 1] - points[k]) * kSliceWidth * j);
    if (!points.empty())
        grid.push_back(points.back());
    return grid;
}

std::vector<SliceRect> SliceRectangles(const std::vector<float>& rightEdges, float z,
                                       float height, float period, bool closeAlways)
{
    std::vector<SliceRect> out;
    float xPrev = 0.0f;
    for (size_t s = 0; s < rightEdges.size(); ++s) {
        // For edges {0.3, 0.7}, period 2 and closeAlways false, this gives [0, 0.6] in segment 0
        // and [0.6, 1.4] in segment 1. A closing [1.4, 2] in segment 0 follows because 0.7 < 1.
        out.push_back({xPrev * period, z + height, rightEdges[s] * period, z, int(s)});
        xPrev = rightEdges[s];
    }
    if (closeAlways || (!rightEdges.empty() && xPrev < 1.0f))
        out.push_back({xPrev * period, z + height, period, z, 0});
    return out;
}

}  // namespace geometry
