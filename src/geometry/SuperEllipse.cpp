#include "geometry/SuperEllipse.h"

#include <algorithm>
#include <cmath>

#include "platform/VectorState.h"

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

inline bool HasArea(const SuperEllipse& e)
{
    // False for a diameter of 0 and for values that are no finite numbers (only a broken file
    // gives those): nothing is drawn and nothing divides by 0.
    return e.dx > 0.0 && e.dy > 0.0 && std::isfinite(e.dx) && std::isfinite(e.dy) &&
           std::isfinite(e.sx) && std::isfinite(e.sy) && std::isfinite(e.angle);
}

// An ellipse made ready for testing many cells. The test itself is |u/a|^p + |v/b|^p < 1 on
// the cell centre rotated by the negated angle, strict, inside the rectangle |u| < a,
// |v| < b. With s = |u|/a and t = |v|/b the sum is below 2 max(s, t)^p, at most s + t for
// p >= 1 and at least (s + t)^p for p <= 1 or 2 ((s + t)/2)^p for p >= 1; these bounds
// settle many cells without a power, a sum in single precision most others, and only cells
// near the edge (by a margin far above rounding) are computed exactly. The preview runs at every
// keystroke over up to four million cells.
struct Shape {
    double a = 0.0, b = 0.0, p = 0.0;
    double c = 1.0, s = 0.0;  // cos and sin of the negated angle
    bool rotated = false;
    double maxIn = -1.0;       // max(s, t) below: inside
    double sumIn = -1.0;       // s + t below: inside
    double sumOut = HUGE_VAL;  // s + t above: outside

    explicit Shape(const SuperEllipse& e) : a(e.dx / 2.0), b(e.dy / 2.0), p(e.power)
    {
        if (e.angle != 0.0) {
            const double theta = -e.angle * kDegToRad;
            c = std::cos(theta);
            s = std::sin(theta);
            rotated = true;
        }
        constexpr double kMargin = 1e-9;
        if (p > 0.0 && std::isfinite(p)) {
            maxIn = std::pow(2.0, -1.0 / p) * (1.0 - kMargin);
            if (p >= 1.0) {
                sumIn = 1.0 - kMargin;
                sumOut = std::pow(2.0, 1.0 - 1.0 / p) * (1.0 + kMargin);
            } else {
                sumOut = 1.0 + kMargin;
            }
        }
    }

    bool Inside(double x, double y) const
    {
        const double u = rotated ? x * c - y * s : x;
        const double v = rotated ? x * s + y * c : y;
        if (!(-a < u && u < a && -b < v && v < b))
            return false;
        const double su = std::fabs(u) / a, tv = std::fabs(v) / b;
        if (std::max(su, tv) < maxIn || su + tv < sumIn)
            return true;
        if (su + tv > sumOut)
            return false;
        if (maxIn >= 0.0 && p <= 500.0) {
            // The sum in single precision (relative error far below 1e-4 for the powers the
            // field takes) settles every cell not within 1e-3 of the edge.
            const float fp = static_cast<float>(p);
            const float approx = std::exp(fp * std::log(static_cast<float>(su))) +
                                 std::exp(fp * std::log(static_cast<float>(tv)));
            if (approx < 0.999f)
                return true;
            if (approx > 1.001f)
                return false;
        }
        return PowerTerm(u / a, p) + PowerTerm(v / b, p) < 1.0;
    }

    // (|u/a|^p + |v/b|^p)^(1/p), which is below 1 exactly inside; along a row it is convex
    // for p >= 1, and then computed without overflow.
    double Norm(double x, double y) const
    {
        const double u = std::fabs((rotated ? x * c - y * s : x) / a);
        const double v = std::fabs((rotated ? x * s + y * c : y) / b);
        const double big = std::max(u, v), small = std::min(u, v);
        if (!(big > 0.0))
            return 0.0;
        return big * std::pow(1.0 + std::pow(small / big, p), 1.0 / p);
    }

    // Where along the row y the norm is least, between x0 and x1 (golden-section search;
    // p >= 1).
    double RowMinimum(double y, double x0, double x1, double tolerance) const
    {
        constexpr double kInvPhi = 0.6180339887498949;
        double c1 = x1 - kInvPhi * (x1 - x0), c2 = x0 + kInvPhi * (x1 - x0);
        double f1 = Norm(c1, y), f2 = Norm(c2, y);
        for (int k = 0; k < 200 && x1 - x0 > tolerance; ++k) {
            if (f1 <= f2) {
                x1 = c2;
                c2 = c1;
                f2 = f1;
                c1 = x1 - kInvPhi * (x1 - x0);
                f1 = Norm(c1, y);
            } else {
                x0 = c1;
                c1 = c2;
                f1 = f2;
                c2 = x0 + kInvPhi * (x1 - x0);
                f2 = Norm(c2, y);
            }
        }
        return (x0 + x1) / 2.0;
    }
};

void Mark(const SuperEllipse& e, int n, std::uint8_t value, Raster& raster)
{
    if (!HasArea(e))
        return;
    // After the chart has painted, the powers below would run several times slower.
    platform::ClearUpperVectorState();
    const Shape shape(e);
    // Only cells whose centre can lie inside the rotated bounding rectangle are tested; the
    // margin keeps the prefilter from deciding a cell the exact test would take.
    const double hx = std::fabs(shape.c) * shape.a + std::fabs(shape.s) * shape.b;
    const double hy = std::fabs(shape.s) * shape.a + std::fabs(shape.c) * shape.b;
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
    // Where every row meets the shape in one run of cells (a convex shape, p >= 1, or an
    // upright one, whose sum grows with |u| along a row), each run is found by bisection from
    // a cell inside it: a few dozen tests a row instead of one a cell. A power below 1 turned
    // by an angle may meet a row twice, and is tested cell by cell.
    const bool oneRunPerRow = shape.p >= 1.0 || !shape.rotated;
    int previousLeft = -1, previousRight = -1;
    for (int i = i0; i <= i1; ++i) {
        const double y = (i + 0.5) / n - 0.5 - e.sy;
        std::uint8_t* row = raster.data() + static_cast<size_t>(n - 1 - i) * size_t(n);
        auto inside = [&](int j) { return shape.Inside((j + 0.5) / n - 0.5 - e.sx, y); };
        if (!oneRunPerRow) {
            for (int j = j0; j <= j1; ++j) {
                if (inside(j))
                    row[j] = value;
            }
            continue;
        }
        // A cell inside: the middle of the run above, else one of the two cells beside the
        // point of the row nearest to the shape's inside. The run holds that point whenever
        // it holds a cell, and with it the nearest cell on that side.
        int seed = -1;
        if (previousLeft >= 0) {
            const int middle = previousLeft + (previousRight - previousLeft) / 2;
            if (inside(middle))
                seed = middle;
        }
        if (seed < 0) {
            // Upright, the row comes nearest at the centre's column, whatever the power.
            const double xm = shape.rotated ? shape.RowMinimum(y, (j0 + 0.5) / n - 0.5 - e.sx,
                                                               (j1 + 0.5) / n - 0.5 - e.sx,
                                                               1e-6 / n)
                                            : 0.0;
            const int left = static_cast<int>(
                std::clamp(std::floor((xm + 0.5 + e.sx) * n - 0.5), double(j0), double(j1)));
            for (int j : {left, std::min(left + 1, j1)}) {
                if (seed < 0 && inside(j))
                    seed = j;
            }
        }
        if (seed < 0) {
            previousLeft = previousRight = -1;
            continue;
        }
        int lo = j0, hi = seed;  // the first cell inside lies in [lo, hi]
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (inside(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        const int left = hi;
        lo = seed;
        hi = j1;  // the last cell inside lies in [lo, hi]
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (inside(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        const int right = lo;
        std::fill(row + left, row + right + 1, value);
        previousLeft = left;
        previousRight = right;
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
    const float change =
        static_cast<float>(std::pow(static_cast<double>(std::fabs(d)), verticalPower));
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
    if (!HasArea(e))
        return false;
    // The plain definition, every term computed: the reference the fast test must agree with.
    const double theta = -e.angle * kDegToRad;
    const double u = e.angle != 0.0 ? x * std::cos(theta) - y * std::sin(theta) : x;
    const double v = e.angle != 0.0 ? x * std::sin(theta) + y * std::cos(theta) : y;
    const double a = e.dx / 2.0, b = e.dy / 2.0;
    return -a < u && u < a && -b < v && v < b &&
           PowerTerm(u / a, e.power) + PowerTerm(v / b, e.power) < 1.0;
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
        return SuperEllipse{
            0.0, 0.0, cone.bottom.sx, cone.bottom.sy, cone.bottom.angle, cone.bottom.power};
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
