/*
 * Converts between the numbers typed into the 1D profile pages and profile points. Blaze and
 * trapezoid shapes are built from angles, with the matching functions reading the angles back, so
 * the two directions of each pair round-trip. Preview functions lay three copies of a period into
 * one flat x, z float buffer. The slicing-point functions shift or wrap a profile into the
 * coordinates handed to the slicer.
 */
#include "geometry/ProfileShapes.h"

#include <cmath>

namespace stack::geometry {

namespace {

// Degrees to radians, π / 180.
constexpr double kDegree = 0.017453292519943295;

bool Finite(double v)
{
    return std::isfinite(v);
}

}  // namespace

Profile ProfileFromPairs(const std::vector<float>& pairs)
{
    Profile profile;
    profile.reserve(pairs.size() / 2);
    // A trailing value without a partner is ignored.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        profile.push_back({pairs[i], pairs[i + 1]});
    return profile;
}

std::vector<float> PairsFromProfile(const Profile& profile)
{
    std::vector<float> pairs;
    pairs.reserve(profile.size() * 2);
    for (const ProfilePoint& p : profile) {
        pairs.push_back(static_cast<float>(p.x));
        pairs.push_back(static_cast<float>(p.z));
    }
    return pairs;
}

std::optional<BlazeShape> BlazeFromAngles(double leftDeg, double rightDeg, double period)
{
    // A flat or vertical flank has no apex inside the period: tan is 0 or unbounded there.
    if (!(leftDeg > 0.0 && leftDeg < 90.0 && rightDeg > 0.0 && rightDeg < 90.0))
        return std::nullopt;
    if (!(period > 0.0) || !Finite(period))
        return std::nullopt;
    // The apex height equals tan(left) * apexX * P and also tan(right) * (1 − apexX) * P, which
    // fixes apexX. With 45 and 45 degrees, apexX is 0.5 and the corrugation is 0.5 P.
    const double tl = std::tan(leftDeg * kDegree);
    const double tr = std::tan(rightDeg * kDegree);
    BlazeShape shape;
    shape.apexX = tr / (tl + tr);
    shape.corrugation = tl * shape.apexX * period;
    if (!Finite(shape.apexX) || !Finite(shape.corrugation))
        return std::nullopt;
    return shape;
}

BlazeAngles BlazeAnglesOf(double apexXMicrons, double height, double period)
{
    BlazeAngles angles;
    // With the apex at 1 µm, a height of 1 µm and P = 2 µm, both flanks come out at 45 degrees.
    angles.left = std::atan2(height, apexXMicrons) / kDegree;
    angles.right = std::atan2(height, period - apexXMicrons) / kDegree;
    return angles;
}

std::optional<std::vector<ProfilePoint>> TrapFromCdSwa(double cd, double swaDeg,
                                                        double corrugation, double period)
{
    // 90 degrees is a vertical wall (a run of 0); beyond it the walls would overhang.
    if (!(swaDeg > 0.0 && swaDeg <= 90.0) || !(period > 0.0) || !Finite(cd) ||
        !Finite(corrugation))
        return std::nullopt;
    const double hr = corrugation / period;
    // run is the horizontal width of one wall in period fractions: corrugation / P divided by
    // tan(swa).
    const double run = swaDeg == 90.0 ? 0.0 : hr / std::tan(swaDeg * kDegree);
    const double a = (cd - run) / 2.0;
    // a and b are the half widths at top and bottom, so the width at half height is a + b = cd.
    // With cd 0.4, swa 45, corrugation 0.1 and P 1, run is 0.1, which gives x values 0.25, 0.35,
    // 0.65 and 0.75.
    const double b = (cd + run) / 2.0;
    if (!Finite(a) || !Finite(b))
        return std::nullopt;
    return std::vector<ProfilePoint>{{0.5 - b, 0.0}, {0.5 - a, 1.0}, {0.5 + a, 1.0},
                                     {0.5 + b, 0.0}};
}

TrapValues TrapValuesOf(double x1, double x2, double x3, double x4, double corrugation,
                        double period)
{
    TrapValues v;
    // The mean of the bottom width (x4 − x1) and the top width (x3 − x2); the trapezoid above
    // gives back 0.4.
    v.cd = ((x4 + x3) - x2 - x1) / 2.0;
    // Each wall's angle from the vertical: atan(run * P / corrugation). The value 0.1 * 1 / 0.1
    // gives 45 degrees, so swa = 45.
    const double a1 = std::atan((x2 - x1) * period / corrugation);
    const double a2 = std::atan((x4 - x3) * period / corrugation);
    v.swa = 90.0 - ((a1 + a2) / 2.0) / kDegree;
    // A result that is not finite, as from 0 / 0 with a vertical wall and no corrugation, is taken
    // as a vertical wall.
    if (!Finite(v.swa))
        v.swa = 90.0;
    return v;
}

std::vector<float> PolygonPreview(const Profile& points, double x0, double unit)
{
    const size_t n = points.size();
    std::vector<float> buffer(6 * n);
    // With unit 1, an X0 of 0.3 starts the first copy at −0.7, and an X0 of 0.6 starts it at −1.4.
    double start = x0 - unit;
    if (x0 > unit / 2.0)
        start -= unit;
    for (size_t i = 0; i < n; ++i) {
        const double x = start + points[i].x;
        for (size_t copy = 0; copy < 3; ++copy) {
            // Copy c holds n consecutive pairs at float offset 2 c n, shifted by c units.
            buffer[2 * (copy * n + i)] = static_cast<float>(x + copy * unit);
            buffer[2 * (copy * n + i) + 1] = static_cast<float>(points[i].z);
        }
    }
    return buffer;
}

double ClampPolygonX0(double x0, double unit, bool* resetToZero)
{
    if (resetToZero)
        *resetToZero = false;
    // Only a magnitude strictly below U is kept.
    if (x0 >= unit || x0 <= -unit) {
        if (resetToZero)
            *resetToZero = true;
        return 0.0;
    }
    return x0;
}

std::vector<float> SinePreview(float x0, float x1, float hr, float amplitude)
{
    const float c = 6.2831855f;
    std::vector<float> buffer(2 * kSinePreviewPoints);
    const int last = kSinePreviewPoints - 1;
    for (int i = 0; i < kSinePreviewPoints; ++i) {
        // Dividing by last puts the 50 points from x = 0 to x = 1 inclusive, with φ = 2πx.
        const float x = static_cast<float>(i) / static_cast<float>(last);
        const float phi = static_cast<float>(i) * c / static_cast<float>(last);
        const float z = (hr * std::sin(2.0f * phi - c * x1) + std::sin(phi - c * x0)) *
                        amplitude * 0.5f;
        buffer[2 * i] = x;
        buffer[2 * i + 1] = z;
    }
    return buffer;
}

Profile SampleFourier(const std::vector<FLOAT4tag>& rows, int n, float x0)
{
    const float c = 6.2831853f;
    Profile profile;
    if (n <= 0)
        return profile;
    profile.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // t runs over [0, 1) without reaching 1, so the n points cover one period without
        // repeating the first.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        float x = t;
        float z = 0.0f;
        for (size_t r = 0; r < rows.size(); ++r) {
            const float k = static_cast<float>(r + 1);
            const FLOAT4tag& row = rows[r];
            if (row.f1 != 0.0f)
                x += row.f1 * std::sin(c * (k * t + row.f2));
            if (row.f3 != 0.0f)
                z += row.f3 * std::sin(c * (k * t + row.f4 - x0));
        }
        profile.push_back({x, z});
    }
    return profile;
}

std::vector<float> FourierPreview(const Profile& sampled, float x0)
{
    const size_t n = sampled.size();
    std::vector<float> buffer(6 * n);
    for (size_t i = 0; i < n; ++i) {
        double x = sampled[i].x;
        // The shift applies to every point alike, and the copies follow at +0, +1 and +2.
        if (x0 > 0.5f)
            x -= 1.0;
        for (size_t copy = 0; copy < 3; ++copy) {
            buffer[2 * (copy * n + i)] = static_cast<float>(x + copy);
            buffer[2 * (copy * n + i) + 1] = static_cast<float>(sampled[i].z);
        }
    }
    return buffer;
}

Profile FourierSlicingPoints(const Profile& sampled)
{
    Profile points = sampled;
    for (ProfilePoint& p : points)
        p.x += 1.0;
    return points;
}

Profile PolygonSlicingPoints(const Profile& relative, double x0)
{
    double start = x0 - 1.0;
    if (x0 > 0.5)
        start -= 1.0;
    Profile shifted = relative;
    for (ProfilePoint& p : shifted)
        p.x += start;
    // An X0 of 0, or fewer than two points, needs no wrap.
    if (x0 == 0.0 || shifted.size() < 2)
        return shifted;
    size_t first = 0;
    while (first < shifted.size() && !(shifted[first].x > 1.0))
        ++first;
    // The point is cut only when some shifted x lies beyond 1 and the first one does not.
    if (first == 0 || first == shifted.size())
        return shifted;
    // Cut at the period's edge: the height there lies on the segment that crosses it.
    const ProfilePoint& before = shifted[first - 1];
    const ProfilePoint& after = shifted[first];
    const double span = after.x - before.x;
    // Before (0.8, 0) and after (1.2, 1) give zc = 0.2 / 0.4 = 0.5.
    const double zc =
        span > 0.0 ? before.z + (after.z - before.z) * (1.0 - before.x) / span : after.z;
    Profile wrapped;
    wrapped.reserve(shifted.size() + 1);
    wrapped.push_back({0.0, zc});
    for (size_t i = first; i < shifted.size(); ++i)
        wrapped.push_back(shifted[i]);
    // The loop starts at index 1, so point 0 is left out between the two edge points.
    for (size_t i = 1; i < first; ++i)
        wrapped.push_back(shifted[i]);
    wrapped.push_back({1.0, zc});
    return wrapped;
}

}  // namespace stack::geometry
