#include "stack/geometry/SuperEllipse.h"

#include <algorithm>
#include <cmath>

namespace stack::geometry {

namespace {

constexpr double kDegToRad = 0.017453292519943295;

// |base|^p, 0 for a base of 0. Powers 1 and 2 are exact without a call (the preview runs at
// every keystroke over up to four million cells); the general power agrees with
// exp(p ln |base|) except in the last bit.
inline double PowerTerm(double base, double p)
{
    base = std::fabs(base);
    if (base == 0.0)
        return 0.0;
    if (p == 2.0)
        return base * base;
    if (p == 1.0)
        return base;
    return std::pow(base, p);
}

struct Placed {
    double c = 1.0, s = 0.0;  // cos and sin of the negated angle
    bool rotated = false;
};

inline Placed Rotation(const SuperEllipse& e)
{
    Placed r;
    if (e.angle != 0.0) {
        const double theta = -e.angle * kDegToRad;
        r.c = std::cos(theta);
        r.s = std::sin(theta);
        r.rotated = true;
    }
    return r;
}

inline bool Inside(const SuperEllipse& e, const Placed& r, double x, double y)
{
    const double u = r.rotated ? x * r.c - y * r.s : x;
    const double v = r.rotated ? x * r.s + y * r.c : y;
    const double a = e.dx / 2.0, b = e.dy / 2.0;
    if (!(-a < u && u < a && -b < v && v < b))
        return false;
    return PowerTerm(u / a, e.power) + PowerTerm(v / b, e.power) < 1.0;
}

inline bool HasArea(const SuperEllipse& e)
{
    // False for a diameter of 0 and for values that are no finite numbers (only a broken file
    // gives those): nothing is drawn and nothing divides by 0.
    return e.dx > 0.0 && e.dy > 0.0 && std::isfinite(e.dx) && std::isfinite(e.dy) &&
           std::isfinite(e.sx) && std::isfinite(e.sy) && std::isfinite(e.angle);
}

void Mark(const SuperEllipse& e, int n, std::uint8_t value, Raster& raster)
{
    if (!HasArea(e))
        return;
    const Placed r = Rotation(e);
    // Only cells whose centre can lie inside the rotated bounding rectangle are tested; the
    // margin keeps the prefilter from deciding a cell the exact test would take.
    const double a = e.dx / 2.0, b = e.dy / 2.0;
    const double hx = std::fabs(r.c) * a + std::fabs(r.s) * b;
    const double hy = std::fabs(r.s) * a + std::fabs(r.c) * b;
    const double margin = 1.0 / n;
    const double cx = 0.5 + e.sx, cy = 0.5 + e.sy;
    auto firstCell = [n](double lo) {
        return static_cast<int>(std::clamp(std::floor(lo * n - 0.5), 0.0, double(n)));
    };
    auto lastCell = [n](double hi) {
        return static_cast<int>(std::clamp(std::ceil(hi * n - 0.5), -1.0, double(n - 1)));
    };
    const int i0 = firstCell(cy - hy - margin), i1 = lastCell(cy + hy + margin);
    const int j0 = firstCell(cx - hx - margin), j1 = lastCell(cx + hx + margin);
    for (int i = i0; i <= i1; ++i) {
        const double y = (i + 0.5) / n - 0.5 - e.sy;
        std::uint8_t* row = raster.data() + static_cast<size_t>(n - 1 - i) * size_t(n);
        for (int j = j0; j <= j1; ++j) {
            const double x = (j + 0.5) / n - 0.5 - e.sx;
            if (Inside(e, r, x, y))
                row[j] = value;
        }
    }
}

void Background(int n, Raster& raster)
{
    if (n < 1) {
        raster.clear();
        return;
    }
    raster.assign(static_cast<size_t>(n) * size_t(n), rvBackground);
}

// The slice value between bottom and top: linear in t.
inline float Lerp(float bottom, float top, float t)
{
    return bottom + (top - bottom) * t;
}

// The diameter of a slice: the vertical power acts on the difference, not on t.
inline float SliceDiameter(float bottom, float top, double verticalPower, float t)
{
    const float d = top - bottom;
    const float change = static_cast<float>(std::pow(static_cast<double>(std::fabs(d)), verticalPower));
    const float v = d >= 0.0f ? bottom + change * t : bottom - change * t;
    return v < 0.0f ? 0.0f : v;
}

}  // namespace

int ResolutionSide(int item)
{
    return 1 << (std::clamp(item, 0, kResolutionItems - 1) + 3);
}

bool InsideSuperEllipse(const SuperEllipse& e, double x, double y)
{
    return HasArea(e) && Inside(e, Rotation(e), x, y);
}

void RasterizeEllipses(bool second, const SuperEllipse& e1, const SuperEllipse& e2, int n,
                       Raster& raster)
{
    Background(n, raster);
    if (n < 1)
        return;
    Mark(e1, n, rvEllipse1, raster);
    if (second)
        Mark(e2, n, rvEllipse2, raster);
}

void RasterizeEllipse(const SuperEllipse& e, int n, Raster& raster)
{
    Background(n, raster);
    if (n >= 1)
        Mark(e, n, rvEllipse1, raster);
}

SuperEllipse ConeSliceEllipse(const Cone& cone, int s)
{
    if (s == 0)
        return cone.bottom;
    if (s == cone.slices + 1)
        return cone.top;
    if (cone.slices < 1)
        return SuperEllipse{0.0, 0.0, cone.bottom.sx, cone.bottom.sy, cone.bottom.angle,
                            cone.bottom.power};
    const float t = static_cast<float>(2 * s - 1) / static_cast<float>(2 * cone.slices);
    const SuperEllipse& b = cone.bottom;
    const SuperEllipse& u = cone.top;
    auto f = [](double v) { return static_cast<float>(v); };
    SuperEllipse e;
    e.dx = SliceDiameter(f(b.dx), f(u.dx), cone.verticalPower, t);
    e.dy = SliceDiameter(f(b.dy), f(u.dy), cone.verticalPower, t);
    e.sx = Lerp(f(b.sx), f(u.sx), t);
    e.sy = Lerp(f(b.sy), f(u.sy), t);
    e.power = Lerp(f(b.power), f(u.power), t);
    e.angle = Lerp(f(b.angle), f(u.angle), t);
    return e;
}

std::vector<SuperEllipse> ConeSlices(const Cone& cone)
{
    std::vector<SuperEllipse> slices;
    for (int s = 1; s <= cone.slices; ++s)
        slices.push_back(ConeSliceEllipse(cone, s));
    return slices;
}

}  // namespace stack::geometry
