// Chart control: taking a descriptor, settling ranges and ticks, mapping data to pixels.
#include "views/DgmCtrl.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "model/MessageBox.h"

// The default returns an empty format; an owner that overrides it supplies its own.
QString CDgmOwner::DgmPointTipFormat(const CDgmCtrl&, int)
{
    return {};
}

// The default returns an empty legend text; an owner that overrides it supplies its own.
QString CDgmOwner::DgmLegendText(const CDgmCtrl&, int)
{
    return {};
}

namespace {

// Decimal exponent as the tick rules use it: log10 |v| in single precision, truncated
// toward zero, 1 for zero, never below 1.
int TickMagnitude(float v)
{
    // 2500 gives log10 ≈ 3.4, truncated to 3. 0.05 gives -1.3, truncated to -1 and raised to 1.
    // Zero, NaN and infinities give 1.
    if (v == 0.0f || !std::isfinite(v))
        return 1;
    const float l = std::log10(std::fabs(v));
    return std::max(static_cast<int>(l), 1);
}

// A range with no width (or an inverted or non-finite one) cannot be mapped: widen it
// around its middle until the two ends differ in single precision.
void EnsureWidth(float& lo, float& hi)
{
    if (std::isfinite(lo) && std::isfinite(hi) && hi > lo)
        return;
    float m = 0.0f;
    // A non-finite end centres the range on 0. Halving each end before adding keeps large ends
    // from overflowing.
    if (std::isfinite(lo) && std::isfinite(hi))
        m = lo / 2 + hi / 2;
    float half = 0.002f;
    // half starts at 0.002 and doubles until the ends differ, so m = 0 gives [-0.002, 0.002]. The
    // doubling stops before half would overflow.
    while (!(m + half > m - half) && std::isfinite(half * 2))
        half *= 2;
    lo = m - half;
    hi = m + half;
}

// Lowest, highest and mean of the finite values added; 9999, -9999 and 0 while there are none.
struct YStatistics {
    // The sentinels are inverted, and Add replaces them with the first finite value.
    float lo = 9999.0f;
    float hi = -9999.0f;
    // The sum is a double to limit rounding over many points.
    double sum = 0;
    size_t counted = 0;

    void Add(float y)
    {
        // NaN and infinities are neither counted nor averaged.
        if (!std::isfinite(y))
            return;
        if (counted == 0)
            lo = hi = y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        sum += y;
        ++counted;
    }
    double Mean() const { return counted ? sum / static_cast<double>(counted) : 0.0; }
};

int ClampPixel(double v)
{
    // Far outside points still draw their segments toward the plot, without overflowing.
    if (!(v > -1.0e7))
        return -10000000;
    if (v > 1.0e7)
        return 10000000;
    return static_cast<int>(v);
}

}  // namespace

// Example a = 0, b = 1, n = 6: both magnitudes are 1, k = 4, s = 1e4, so the scaled bounds are 0
// and 10000 and D = 10000. The search stops at p = 3 with r = 10, so stepUnits = trunc(10 / 5 +
// 0.5) = 2 and step = 2000. The start is 0, giving ticks 0, 0.2, 0.4, 0.6, 0.8 and 1. The return
// value is the number of ticks written.
int MakeDecimalTicks(float a, float b, int n, float* ticks)
{
    // Fewer than two ticks, a null buffer or a non-finite bound gives 0.
    if (n < 2 || ticks == nullptr || !std::isfinite(a) || !std::isfinite(b))
        return 0;
    const int ma = TickMagnitude(a);
    const int mb = TickMagnitude(b);
    // Magnitudes are at least 1, so k is 0 to 4 and s is 1 to 1e4. This turns the bounds into
    // whole numbers; P is the search's first exponent, above the widest digit.
    const int k = 5 - std::min({ma, mb, 5});
    const int P = k + 1 + std::max(ma, mb);
    const float s = std::pow(10.0f, static_cast<float>(k));
    // Scaled bounds as whole numbers. Doubles hold them exactly below 2^53; beyond that the
    // ticks are approximate but still terminate.
    const float as = a * s;
    const float bs = b * s;
    double A = std::round(static_cast<double>(as));
    const double B = std::round(static_cast<double>(bs));
    const double D = B - A;
    // The start is found from the magnitude and the sign is put back afterwards.
    const double sigma = A < 0 ? -1.0 : 1.0;
    A = std::fabs(A);
    // A range that is empty or inverted after rounding gives 0.
    if (!(D > 0) || !std::isfinite(D))
        return 0;

    auto pow10 = [](int p) { return std::pow(10.0, p); };
    int p = P;
    double r = 0;
    // r is D counted in units of 10^p, rounded up when the next digit is above 4. The loop takes
    // the largest p at which at least n - 1 such units fit.
    for (; p >= 0; --p) {
        const double q = std::floor(D / pow10(p));
        r = q;
        if (p > 0) {
            const double digit = std::floor(D / pow10(p - 1)) - 10.0 * q;
            if (digit > 4)
                r = q + 1;
        }
        if (r >= n - 1)
            break;
    }
    if (p < 0)
        return 0;  // narrower than n - 1 units of the last decimal
    // The step is r / (n - 1) rounded to the nearest whole unit, halves upward.
    const float stepUnits = std::trunc(static_cast<float>(r) / static_cast<float>(n - 1) + 0.5f);
    if (stepUnits <= 0)
        return 0;
    const double step = static_cast<double>(stepUnits) * pow10(p);
    const double unit = pow10(p + 1);
    // For a negative start, the extra unit puts t at or below a. With s = 1e4 and a = -0.3, A =
    // 3000 gives floor 0 + 1, so t = -10000, which is -1.
    double t = sigma * (std::floor(A / unit) + (sigma < 0 ? 1.0 : 0.0)) * unit;

    // The start lies at most one unit below a and the step is at least a tenth of a unit,
    // so a handful of passes reach a; the cap guards against rounding at huge magnitudes.
    int count = 0;
    for (int pass = 0; count < n && pass < n + 32; ++pass) {
        if (t > bs)
            break;
        // Steps below a are skipped; only values inside the range are scaled back and stored.
        if (t >= as)
            ticks[count++] = static_cast<float>(t / s);
        const double next = t + step;
        // This stops the loop when the step is lost in the precision of t.
        if (next == t)
            break;
        t = next;
    }
    return count;
}

CDgmCtrl::CDgmCtrl(QWidget* parent) : QWidget(parent)
{
    // Mouse tracking delivers move events without a button pressed.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt does not erase the background before painting, so painting must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (parent)
        m_owner = parent;
}

CDgmCtrl::~CDgmCtrl() = default;

// The offset of a curve's first float in m_data. With pairs and counts {3, 5}, curve 1 starts at 6
// and curve 2 at 16. A curve beyond the count gets the sum of all curves.
size_t CDgmCtrl::CurveStart(unsigned curve) const
{
    const size_t per = (m_flags & DGF_XY_PAIRS) ? 2 : 1;
    size_t start = 0;
    for (unsigned c = 0; c < curve && c < m_points.size(); ++c)
        start += per * m_points[c];
    return start;
}

// Own copies of the caller's arrays; false after the out-of-memory message.
bool CDgmCtrl::TakeArrays(const CDiagramData* d, bool items)
{
    try {
        m_xstep = d->flXStep;
        m_nItems = d->nItems;
        m_bFooter = d->bFooter;
        m_bTickLabels = d->bTickLabels;
        m_arrowOriginY = d->flArrowOriginY;
        m_arrowsAlongY = d->bArrowsAlongY != 0;
        if (items)
            m_flags &= ~0x1E0Eu;

        // Own copies of the caller's arrays (built aside first: the caller may hand back
        // the pointers GetData gave it). Item mode needs no point counts.
        std::vector<unsigned> points;
        // The counts are copied first because the number of floats depends on them.
        if (!items)
            points.assign(d->pnPoints, d->pnPoints + m_nItems);
        size_t floats = 0;
        if (items) {
            floats = size_t(4) * m_nItems;
        } else {
            const size_t per = (m_flags & DGF_XY_PAIRS) ? 2 : 1;
            for (unsigned c = 0; c < m_nItems; ++c)
                floats += per * points[c];
        }
        // Exactly this many floats are read from pData, so the caller must supply them all.
        std::vector<float> data(d->pData, d->pData + floats);
        std::vector<platform::COLORREF> colors;
        // Colours are optional; without them m_colors ends up empty.
        if (d->pColors)
            colors.assign(d->pColors, d->pColors + m_nItems);
        std::vector<DgmNote> notes;
        if (items && d->pNotes)
            notes.assign(d->pNotes, d->pNotes + d->nNotes);
        // The swaps come only after every allocation has succeeded; the scalar members above are
        // already updated by then.
        m_points.swap(points);
        m_data.swap(data);
        m_colors.swap(colors);
        m_notes.swap(notes);
        // The visible counts start at zero; MapPoints fills them.
        if (!items)
            m_visible.assign(m_nItems, 0u);
    } catch (const std::bad_alloc&) {
        // After a failure, flags 0 marks the chart empty, which MapPoints and MapItems check.
        m_flags = 0;
        m_points.clear();
        m_data.clear();
        m_colors.clear();
        m_notes.clear();
        m_visible.clear();
        model::ShowError(61447u);
        return false;
    }
    return true;
}

// The x range: the caller's, or the data's.
void CDgmCtrl::SetXRange(const CDiagramData* d)
{
    const bool pairs = (m_flags & DGF_XY_PAIRS) != 0;
    // The caller's range is used unless DGF_X_FROM_DATA is set or the range has no positive width.
    if (!(m_flags & DGF_X_FROM_DATA) && d->flXmax > d->flXmin) {
        m_xmin = d->flXmin;
        m_xmax = d->flXmax;
    } else if (pairs) {
        // Pairs with no finite x leave this inverted range; EnsureWidth then makes it [-0.002,
        // 0.002].
        m_xmin = FLT_MAX;
        m_xmax = -FLT_MAX;
        for (size_t i = 0; i + 1 < m_data.size(); i += 2) {
            const float x = m_data[i];
            if (!std::isfinite(x))
                continue;
            m_xmin = std::min(m_xmin, x);
            m_xmax = std::max(m_xmax, x);
        }
    } else {
        m_xmin = d->flXmin;
        // Only the first curve's count sets the x extent of evenly spaced data.
        const unsigned n = m_points.empty() ? 0 : m_points[0];
        if (d->flXStep > 0) {
            // With a step and no positive xmax, xmax is derived: xmin 0, step 0.5 and 5 points
            // give 2.
            m_xmax = d->flXmax > 0
                         ? d->flXmax
                         : m_xmin + static_cast<float>(static_cast<long long>(n) - 1) * d->flXStep;
        } else {
            // Without a step, the step is derived: x from 0 to 2 over 5 points gives 0.5; fewer
            // than 2 points give 0.
            m_xstep = n >= 2 ? (d->flXmax - d->flXmin) / static_cast<float>(n - 1) : 0.0f;
            m_xmax = d->flXmax;
        }
    }
    EnsureWidth(m_xmin, m_xmax);
}

// Statistics of the y data (of the points inside the x range).
void CDgmCtrl::TakeYStatistics(bool items)
{
    const bool pairs = (m_flags & DGF_XY_PAIRS) != 0;
    // Item mode leaves the statistics as they were; SetYRange replaces them with sentinels.
    if (!items) {
        YStatistics stats;
        if (pairs) {
            for (size_t i = 0; i + 1 < m_data.size(); i += 2) {
                const float x = m_data[i];
                // Only pairs inside the x range count. Evenly spaced data count every y value,
                // including those beyond xmax.
                if (x >= m_xmin && x <= m_xmax)
                    stats.Add(m_data[i + 1]);
            }
        } else {
            for (float y : m_data)
                stats.Add(y);
        }
        m_dataYmin = stats.lo;
        m_dataYmax = stats.hi;
        m_dataYmean = stats.Mean();
    }
}

// The y range: the caller's, the data's, or a window of the caller's height about the mean.
void CDgmCtrl::SetYRange(const CDiagramData* d, bool items)
{
    // The caller's range is kept only when neither flag is set and its width is positive.
    if (!(m_flags & (DGF_Y_FROM_DATA | DGF_Y_WINDOW)) && d->flYmax > d->flYmin) {
        m_ymin = d->flYmin;
        m_ymax = d->flYmax;
    } else {
        // Item mode's inverted sentinels fall through to the narrow-range case below, giving
        // [-0.002, 0.002].
        if (items) {
            // No statistics in item mode: the sentinels stand in for them.
            m_dataYmin = 9999.0f;
            m_dataYmax = -9999.0f;
            m_dataYmean = 0;
        }
        m_ymin = m_dataYmin;
        m_ymax = m_dataYmax;
        // The window of height flYmax is centred on the mean, then slid to cover the data's lower
        // or upper end. With mean 5, height 4 and data [4, 10], it goes from [3, 7] to [4, 8].
        // With data [0, 6], [3, 7] becomes [2, 6].
        if (m_flags & DGF_Y_WINDOW) {
            const float w = d->flYmax;
            m_ymax = static_cast<float>(m_dataYmean + w / 2);
            m_ymin = m_ymax - w;
            if (m_dataYmax > m_ymax && m_dataYmin > m_ymin) {
                m_ymin = m_dataYmin;
                m_ymax = m_dataYmin + w;
            }
            if (m_ymax > m_dataYmax && m_ymin > m_dataYmin) {
                m_ymax = m_dataYmax;
                m_ymin = m_dataYmax - w;
            }
        }
        // A range narrower than 0.004 is made exactly that wide about its middle.
        if (!(m_ymax >= m_ymin + 0.004f)) {
            const float m = (m_ymin + m_ymax) / 2;
            m_ymin = m - 0.002f;
            m_ymax = m + 0.002f;
        }
    }
    EnsureWidth(m_ymin, m_ymax);
}

// The ticks: the caller's, or five steps over the range with a grid.
void CDgmCtrl::SetTicks(const CDiagramData* d)
{
    // With DGF_KEEP_TICKS the previous ticks stay as they were.
    if (!(m_flags & DGF_KEEP_TICKS)) {
        if (m_flags & DGF_X_GRID) {
            m_xTickStart = m_xmin;
            // A grid splits the range into five steps from its start: [0, 10] gives start 0 and
            // step 2.
            m_xTickStep = (m_xmax - m_xmin) / 5;
        } else {
            m_xTickStart = d->flXTickStart;
            m_xTickStep = d->flXTickStep;
        }
        if (m_flags & DGF_Y_GRID) {
            m_yTickStart = m_ymin;
            m_yTickStep = (m_ymax - m_ymin) / 5;
        } else {
            m_yTickStart = d->flYTickStart;
            m_yTickStep = d->flYTickStep;
        }
    }
}

void CDgmCtrl::SetData(const CDiagramData* d, QWidget* owner)
{
    if (owner)
        m_owner = owner;
    // A null descriptor empties the chart by clearing the flags and leaves the arrays as they
    // were.
    if (d == nullptr) {
        m_flags = 0;
        return;
    }
    m_flags = d->dwFlags;
    const bool items = ItemMode();
    // Missing data, missing counts outside item mode, no DGF_VALID or no items leave the chart
    // empty.
    if (d->pData == nullptr || (!items && d->pnPoints == nullptr) || !(m_flags & DGF_VALID) ||
        d->nItems == 0) {
        m_flags = 0;
        return;
    }
    // The tip is hidden before the arrays it may refer to are replaced.
    HideTip();

    if (!TakeArrays(d, items))
        return;
    m_nYLabelArea = d->nYLabelArea;
    m_nTitleArea = d->nTitleArea;
    m_nRightArea = d->nRightArea;
    m_nLegendArea = d->nLegendArea;
    m_title = d->pszTitle;

    // The order matters: the y statistics filter pairs by the x range, the y range uses the
    // statistics, and grid ticks use both ranges.
    SetXRange(d);
    TakeYStatistics(items);
    SetYRange(d, items);
    SetTicks(d);
}

void CDgmCtrl::GetData(CDiagramData* d) const
{
    if (d == nullptr)
        return;
    // This hands back the settled ranges and ticks, not the caller's originals.
    d->dwFlags = m_flags;
    d->pszTitle = m_title;
    d->flXmin = m_xmin;
    d->flXmax = m_xmax;
    d->flXStep = m_xstep;
    d->flXTickStep = m_xTickStep;
    d->flXTickStart = m_xTickStart;
    d->flYmin = m_ymin;
    d->flYmax = m_ymax;
    d->flYTickStep = m_yTickStep;
    d->flYTickStart = m_yTickStart;
    d->nItems = m_nItems;
    // These pointers point into the control's own arrays and are null for empty ones. They can be
    // passed back to SetData, which copies them before the arrays are swapped out.
    d->pnPoints = m_points.empty() ? nullptr : m_points.data();
    d->nYLabelArea = m_nYLabelArea;
    d->nTitleArea = m_nTitleArea;
    d->nRightArea = m_nRightArea;
    d->nLegendArea = m_nLegendArea;
    d->bFooter = m_bFooter;
    d->bTickLabels = m_bTickLabels;
    d->pData = m_data.empty() ? nullptr : m_data.data();
    d->pColors = m_colors.empty() ? nullptr : m_colors.data();
    d->pNotes = m_notes.empty() ? nullptr : m_notes.data();
    d->nNotes = static_cast<unsigned>(m_notes.size());
}

void CDgmCtrl::MapPoints(int w, int h, std::vector<QPoint>& out)
{
    out.clear();
    if (m_flags == 0 || ItemMode())
        return;
    const double x0 = m_xmin, y0 = m_ymin;
    // Pixel x is (x - xmin) · w / width + 0.5, truncated: with w 100 and x range [0, 2], x = 1
    // gives 50. Pixel y is negated, so it grows more negative upward from ymin.
    const double sx = static_cast<double>(w) / (static_cast<double>(m_xmax) - x0);
    const double sy = static_cast<double>(h) / (static_cast<double>(m_ymax) - y0);
    auto px = [&](double x) { return ClampPixel((x - x0) * sx + 0.5); };
    auto py = [&](double y) { return -ClampPixel((y - y0) * sy + 0.5); };
    const bool pairs = (m_flags & DGF_XY_PAIRS) != 0;
    const bool allX = (m_flags & DGF_ALL_X) != 0;
    // The visible counts are redone on every call: the points each curve added to out, in curve
    // order.
    m_visible.assign(m_nItems, 0u);
    size_t total = 0;
    for (unsigned n : m_points)
        total += n;
    out.reserve(total);

    size_t pos = 0;
    for (unsigned c = 0; c < m_nItems && c < m_points.size(); ++c) {
        const size_t n = m_points[c];
        unsigned& visible = m_visible[c];
        if (pairs) {
            const float* pts = m_data.data() + pos;
            for (size_t j = 0; j < n; ++j) {
                const float x = pts[2 * j], y = pts[2 * j + 1];
                if (!std::isfinite(x) || !std::isfinite(y))
                    continue;
                // Unless DGF_ALL_X is set, a point stays when its neighbours straddle the range,
                // so the segments entering and leaving the plot are drawn. With range [0, 10], x =
                // 12 after 9 stays; x = 15 after 12 is dropped.
                if (!allX) {
                    const float prev = pts[2 * (j > 0 ? j - 1 : j)];
                    const float next = pts[2 * (j + 1 < n ? j + 1 : j)];
                    if (!(prev <= m_xmax && next >= m_xmin))
                        continue;
                }
                out.emplace_back(px(x), py(y));
                ++visible;
            }
            pos += 2 * n;
        } else {
            // Each curve restarts at xmin and stops at its first x beyond xmax. A non-finite y is
            // skipped, but x still advances past it.
            float x = m_xmin;
            for (size_t j = 0; j < n; ++j, x += m_xstep) {
                const float y = m_data[pos + j];
                if (!(x <= m_xmax))
                    break;
                if (!std::isfinite(y))
                    continue;
                out.emplace_back(px(x), py(y));
                ++visible;
            }
            pos += n;
        }
    }
}

void CDgmCtrl::MapItems(int w, int h, std::vector<DgmItemRect>& out) const
{
    out.clear();
    if (m_flags == 0 || !ItemMode())
        return;
    const double x0 = m_xmin, y0 = m_ymin;
    const double sx = static_cast<double>(w) / (static_cast<double>(m_xmax) - x0);
    const double sy = static_cast<double>(h) / (static_cast<double>(m_ymax) - y0);
    // Item corners are clamped into the ranges, and NaN goes to the low end, so every rectangle
    // stays inside the plot.
    auto cx = [&](float x) { return std::isnan(x) ? m_xmin : std::clamp(x, m_xmin, m_xmax); };
    auto cy = [&](float y) { return std::isnan(y) ? m_ymin : std::clamp(y, m_ymin, m_ymax); };
    auto px = [&](float x) { return ClampPixel((cx(x) - x0) * sx + 0.5); };
    auto py = [&](float y) { return -ClampPixel((cy(y) - y0) * sy + 0.5); };
    out.reserve(m_nItems);
    // The loop stops early when the data hold fewer than four floats per item.
    for (unsigned i = 0; i < m_nItems && 4 * size_t(i) + 3 < m_data.size(); ++i) {
        const float* r = m_data.data() + 4 * size_t(i);
        out.push_back({px(r[0]), py(r[1]), px(r[2]), py(r[3])});
    }
}
