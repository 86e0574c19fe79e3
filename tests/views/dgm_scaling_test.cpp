// Ranges, ticks and pixel mapping of the chart control.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "support/DgmDescriptor.h"
#include "views/DgmCtrl.h"

using support::ChartDescriptor;

namespace {

// Allocates n slots, with a negative n clamped to 0 before it becomes a huge size_t.
// MakeDecimalTicks writes at most n values and returns how many; the vector is trimmed to that
// number.
std::vector<float> Ticks(float a, float b, int n = 7)
{
    std::vector<float> t(static_cast<size_t>(std::max(n, 0)));
    const int count = MakeDecimalTicks(a, b, n, t.data());
    t.resize(static_cast<size_t>(count));
    return t;
}

struct TickCase {
    float a, b;
    std::vector<float> expected;
};

}  // namespace

TEST(MakeDecimalTicks, KnownRanges)
{
    // Ticks need not start at a or reach b. For -1..1 the step is 0.3, from -0.8 to 1.0. For
    // 400..800 it is 70, stopping at 750. For 0.37..0.41 it is 0.007, stopping at 0.405. No case
    // gives more than the 7 slots allowed.
    const std::vector<TickCase> cases = {
        {0.0f, 1.0f, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}},
        {1.0f, 2.5f, {1.0f, 1.3f, 1.6f, 1.9f, 2.2f, 2.5f}},
        {0.37f, 0.41f, {0.370f, 0.377f, 0.384f, 0.391f, 0.398f, 0.405f}},
        {-1.0f, 1.0f, {-0.8f, -0.5f, -0.2f, 0.1f, 0.4f, 0.7f, 1.0f}},
        {-0.35f, 0.35f, {-0.3f, -0.2f, -0.1f, 0.0f, 0.1f, 0.2f, 0.3f}},
        {400.0f, 800.0f, {400.0f, 470.0f, 540.0f, 610.0f, 680.0f, 750.0f}},
        {0.0f, 100.0f, {0.0f, 20.0f, 40.0f, 60.0f, 80.0f, 100.0f}},
        // 5.5 units: the digit 5 rounds up to 6 units, one a step.
        {0.0f, 5.5f, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f}},
    };
    for (const TickCase& c : cases) {
        const std::vector<float> t = Ticks(c.a, c.b);
        ASSERT_EQ(t.size(), c.expected.size()) << c.a << " .. " << c.b;
        for (size_t i = 0; i < t.size(); ++i)
            EXPECT_NEAR(t[i], c.expected[i], 1e-5f * std::max(1.0f, std::fabs(c.expected[i])))
                << c.a << " .. " << c.b << " tick " << i;
    }
}

TEST(MakeDecimalTicks, DegenerateAndHugeRangesTerminate)
{
    // The largest finite float. Its span -big..big overflows.
    const float big = std::numeric_limits<float>::max();
    const struct {
        float a, b;
    } ranges[] = {{0, 0},       {5, 5},        {1, 0},         {0.0001f, 0.0002f},
                  {-big, big},  {1e30f, 2e30f}, {-1e20f, 1e-20f}, {1e9f, 1e9f + 128},
                  {-3e38f, 0},  {1e-30f, 2e-30f}};
    for (const auto& r : ranges) {
        // Every tick must be finite and lie in a..b, widened by 1e-6 of each end. For the reversed
        // range 1..0, no value meets both bounds, so these checks demand an empty result.
        const std::vector<float> t = Ticks(r.a, r.b);
        EXPECT_LE(t.size(), 7u);
        for (float v : t) {
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_GE(v, r.a - std::fabs(r.a) * 1e-6f);
            EXPECT_LE(v, r.b + std::fabs(r.b) * 1e-6f);
        }
    }
    EXPECT_TRUE(Ticks(0, 0).empty());
    EXPECT_TRUE(Ticks(0.0001f, 0.0002f).empty());  // narrower than six units of the last decimal
    EXPECT_FALSE(Ticks(-big, big).empty());
    EXPECT_FALSE(Ticks(1e30f, 2e30f).empty());
    // One or zero slots always give no ticks.
    EXPECT_TRUE(Ticks(0, 1, 1).empty());
    EXPECT_TRUE(Ticks(0, 1, 0).empty());
    float one[1];
    // Non-finite ends return a count of 0.
    EXPECT_EQ(MakeDecimalTicks(0, std::numeric_limits<float>::infinity(), 1, one), 0);
    EXPECT_EQ(MakeDecimalTicks(std::nanf(""), 1, 1, one), 0);
}

TEST(CDgmCtrl, GetDataAfterConstruction)
{
    CDgmCtrl chart;
    CDiagramData d;
    // Set before GetData, to show that GetData leaves this field untouched.
    d.flArrowOriginY = 7.5f;
    chart.GetData(&d);
    // Flags 0 is the blank state that Flags() also reports after an invalid descriptor.
    EXPECT_EQ(d.dwFlags, 0u);
    EXPECT_EQ(d.nItems, 1u);
    EXPECT_EQ(d.nYLabelArea, 12);
    EXPECT_EQ(d.nTitleArea, 25);
    EXPECT_EQ(d.nRightArea, 60u);
    EXPECT_EQ(d.nLegendArea, 25);
    EXPECT_EQ(d.flArrowOriginY, 7.5f);  // left as the caller had it
    // A null pointer must be accepted without effect.
    chart.GetData(nullptr);
}

namespace {

// The descriptor's flags, ranges and x step, the curve data, and the four range ends the chart
// must settle on.
struct RangeCase {
    const char* name;
    unsigned flags;
    float xmin, xmax, xstep, ymin, ymax;
    std::vector<unsigned> counts;
    std::vector<float> data;
    float exXmin, exXmax, exYmin, exYmax;
};

}  // namespace

TEST(CDgmCtrl, RangeRules)
{
    const unsigned pairsFromData = DGF_VALID | DGF_XY_PAIRS | DGF_X_FROM_DATA | DGF_Y_FROM_DATA;
    // A zero-height range is widened by ±0.002, so a flat y of 2 gives 1.998..2.002. Values at x
    // 1..4 with step 0.5 from 2 give x 2..4 (2 + 4 · 0.5). The y window is centred on the mean and
    // then slid to take in the data. For 0, 10, 10, 10, 10 the mean is 8, giving 2..14; it slides
    // down to -2..10 so that 0 lies inside.
    const std::vector<RangeCase> cases = {
        {"descriptor ranges", DGF_VALID | DGF_XY_PAIRS, 0, 10, 0, -1, 1, {2}, {1, 5, 2, 6}, 0, 10, -1, 1},
        {"pairs from data", pairsFromData, 0, 0, 0, 0, 0, {3}, {1, 5, 3, 7, 2, 6}, 1, 3, 5, 7},
        {"flat curve widened", pairsFromData, 0, 0, 0, 0, 0, {2}, {0, 2, 1, 2}, 0, 1, 1.998f, 2.002f},
        {"all x outside: no y counted", DGF_VALID | DGF_XY_PAIRS | DGF_Y_FROM_DATA, 10, 20, 0, 0, 0,
         {2}, {0, 5, 1, 6}, 10, 20, -0.002f, 0.002f},
        {"xmax = xmin falls back to pairs", DGF_VALID | DGF_XY_PAIRS, 3, 3, 0, 0, 1, {2}, {1, 0, 4, 1},
         1, 4, 0, 1},
        {"y values with step", DGF_VALID | DGF_X_FROM_DATA | DGF_Y_FROM_DATA, 2, 0, 0.5f, 0, 0,
         {5}, {1, 2, 3, 4, 5}, 2, 4, 1, 5},
        {"y values step derived", DGF_VALID | DGF_X_FROM_DATA, 0, 8, 0, 0, 1, {5}, {1, 2, 3, 4, 5},
         0, 8, 0, 1},
        {"single pair point", pairsFromData, 0, 0, 0, 0, 0, {1}, {4, 9}, 3.998f, 4.002f, 8.998f,
         9.002f},
        {"empty curve", pairsFromData, 0, 0, 0, 0, 0, {0}, {0}, -0.002f, 0.002f, -0.002f, 0.002f},
        {"one y value, derived step", DGF_VALID | DGF_X_FROM_DATA, 5, 5, 0, 0, 1, {1}, {3},
         4.998f, 5.002f, 0, 1},
        {"window on the mean, data inside", DGF_VALID | DGF_XY_PAIRS | DGF_Y_WINDOW, 0, 10, 0, 0,
         10, {3}, {1, 0, 2, 0, 3, 3}, 0, 10, -4, 6},
        {"window slid up", DGF_VALID | DGF_XY_PAIRS | DGF_Y_WINDOW, 0, 10, 0, 0, 12, {5},
         {1, 4, 2, 4, 3, 4, 4, 4, 5, 14}, 0, 10, 4, 16},
        {"window slid down", DGF_VALID | DGF_XY_PAIRS | DGF_Y_WINDOW, 0, 10, 0, 0, 12, {5},
         {1, 0, 2, 10, 3, 10, 4, 10, 5, 10}, 0, 10, -2, 10},
        {"items without y range", DGF_VALID | DGF_RECTANGLES, 0, 1, 0, 1, 1, {}, {0, 0, 1, 1}, 0, 1,
         -0.002f, 0.002f},
    };
    for (const RangeCase& c : cases) {
        CDgmCtrl chart;
        CDiagramData d = ChartDescriptor(
            chart, c.flags, {c.xmin, c.xmax, c.ymin, c.ymax},
            c.counts.empty() ? 1 : static_cast<unsigned>(c.counts.size()),
            c.counts.empty() ? nullptr : c.counts.data(), c.data.data());
        d.flXStep = c.xstep;
        chart.SetData(&d);
        // A nonzero Flags() shows the descriptor was accepted before the ranges are compared.
        ASSERT_NE(chart.Flags(), 0u) << c.name;
        EXPECT_NEAR(chart.XMin(), c.exXmin, 1e-5) << c.name;
        EXPECT_NEAR(chart.XMax(), c.exXmax, 1e-5) << c.name;
        EXPECT_NEAR(chart.YMin(), c.exYmin, 1e-5) << c.name;
        EXPECT_NEAR(chart.YMax(), c.exYmax, 1e-5) << c.name;
        // Whatever the input, both ranges end strictly increasing.
        EXPECT_LT(chart.XMin(), chart.XMax()) << c.name;
        EXPECT_LT(chart.YMin(), chart.YMax()) << c.name;
    }
}

TEST(CDgmCtrl, InvalidDescriptorsBlankTheChart)
{
    const float data[4] = {0, 0, 1, 1};
    const unsigned counts[1] = {2};
    CDiagramData good;
    good.dwFlags = DGF_VALID | DGF_XY_PAIRS | DGF_X_FROM_DATA | DGF_Y_FROM_DATA;
    good.nItems = 1;
    good.pnPoints = counts;
    good.pData = data;
    struct {
        const char* name;
        void (*spoil)(CDiagramData&);
    } cases[] = {
        {"no data", [](CDiagramData& d) { d.pData = nullptr; }},
        {"no counts in curve mode", [](CDiagramData& d) { d.pnPoints = nullptr; }},
        {"not valid", [](CDiagramData& d) { d.dwFlags &= ~DGF_VALID; }},
        {"no items", [](CDiagramData& d) { d.nItems = 0; }},
    };
    // Each case first loads good data. A spoiled descriptor must then blank the chart instead of
    // keeping the earlier curve.
    for (const auto& c : cases) {
        CDgmCtrl chart;
        chart.SetData(&good);
        ASSERT_NE(chart.Flags(), 0u);
        // Only the copy is spoiled, so every case starts from the same good descriptor.
        CDiagramData bad = good;
        c.spoil(bad);
        chart.SetData(&bad);
        EXPECT_EQ(chart.Flags(), 0u) << c.name;
    }
}

TEST(CDgmCtrl, KeepsItsOwnCopyAndTicks)
{
    CDgmCtrl chart;
    {
        // The pairs (0,0), (1,2) and (2,4) give x 0..2 and y 0..4.
        std::vector<float> data = {0, 0, 1, 2, 2, 4};
        std::vector<unsigned> counts = {3};
        std::vector<platform::COLORREF> colors = {0x123456};
        CDiagramData d;
        chart.GetData(&d);
        d.dwFlags = DGF_VALID | DGF_XY_PAIRS | DGF_X_FROM_DATA | DGF_Y_FROM_DATA | DGF_X_GRID |
                    DGF_Y_GRID | DGF_MARKERS | DGF_LEGEND;
        d.pszTitle = "Title";
        d.nItems = 1;
        d.pnPoints = counts.data();
        d.pData = data.data();
        d.pColors = colors.data();
        chart.SetData(&d);
        // The buffer is overwritten with -1 and then freed at the end of this block, before the
        // chart is read back.
        std::fill(data.begin(), data.end(), -1.0f);  // the caller's buffer changes and goes
    }
    CDiagramData back;
    chart.GetData(&back);
    EXPECT_EQ(back.pszTitle, "Title");
    ASSERT_NE(back.pData, nullptr);
    // Index 5 is the y of the third pair. It still holds 4, so the chart kept its own copy.
    EXPECT_EQ(back.pData[5], 4.0f);
    EXPECT_EQ(back.pColors[0], 0x123456u);
    EXPECT_FLOAT_EQ(back.flXTickStart, 0.0f);
    // 0..2 is split into steps of 0.4, and 0..4 into steps of 0.8.
    EXPECT_FLOAT_EQ(back.flXTickStep, 0.4f);
    EXPECT_FLOAT_EQ(back.flYTickStep, 0.8f);

    // Item mode clears the curve-only bits.
    const float rect[4] = {0, 0, 1, 1};
    const unsigned itemFlags = DGF_VALID | DGF_RECTANGLES | DGF_XY_PAIRS | DGF_MARKERS |
                               DGF_LEGEND | DGF_KEEP_TICKS;
    CDiagramData items = ChartDescriptor(chart, itemFlags, {0, 1, 0, 1}, 1, nullptr, rect);
    chart.SetData(&items);
    // XY_PAIRS, MARKERS and LEGEND are dropped in item mode.
    EXPECT_EQ(chart.Flags(), DGF_VALID | DGF_RECTANGLES | DGF_KEEP_TICKS);
    chart.GetData(&back);
    // DGF_KEEP_TICKS keeps the y step of 0.8 from the curve data.
    EXPECT_FLOAT_EQ(back.flYTickStep, 0.8f);  // kept
}

TEST(CDgmCtrl, MappingAndVisibleCounts)
{
    CDgmCtrl chart;
    // Curve 0 runs past both ends of the x range 1..3; curve 1 is y values.
    const std::vector<float> data = {0, 0, 0.5f, 0, 1, 0, 2, 1, 3, 2, 4, 2, 5, 2};
    const unsigned counts[1] = {7};
    CDiagramData d = ChartDescriptor(chart, DGF_VALID | DGF_XY_PAIRS, {1, 3, 0, 2}, 1, counts,
                                     data.data());
    chart.SetData(&d);
    std::vector<QPoint> pts;
    // With the range 1..3 on 100 pixels, each x unit is 50 pixels. With 0..2 on 50 pixels, each y
    // unit is 25 pixels, and y grows upward as negative rows. The pair (0.5, 0) maps to -25 + 0.5
    // = -24.5, truncated to -24.
    chart.MapPoints(100, 50, pts);
    // The neighbours just outside the range stay, farther points do not.
    ASSERT_EQ(chart.VisibleCounts().size(), 1u);
    EXPECT_EQ(chart.VisibleCounts()[0], 5u);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts[0], QPoint(-24, 0));  // +0.5 truncated toward zero
    EXPECT_EQ(pts[1], QPoint(0, 0));
    EXPECT_EQ(pts[2], QPoint(50, -25));
    EXPECT_EQ(pts[3], QPoint(100, -50));
    EXPECT_EQ(pts[4], QPoint(150, -50));

    // DGF_ALL_X keeps all seven points, whatever their x.
    d.dwFlags |= DGF_ALL_X;
    chart.SetData(&d);
    chart.MapPoints(100, 50, pts);
    EXPECT_EQ(chart.VisibleCounts()[0], 7u);

    // y values stop at x max.
    const float ys[5] = {0, 1, 2, 3, 4};
    const unsigned n5[1] = {5};
    // The curve becomes plain y values from x = 0 in steps of 1. Only x 0..2 fit below xmax, so 3
    // of the 5 values stay. The last, y = 2, maps to row -2 · 10 / 4 = -5.
    d.dwFlags = DGF_VALID;
    d.flXmin = 0;
    d.flXmax = 2;
    d.flXStep = 1;
    d.flYmin = 0;
    d.flYmax = 4;
    d.pnPoints = n5;
    d.pData = ys;
    chart.SetData(&d);
    chart.MapPoints(10, 10, pts);
    EXPECT_EQ(chart.VisibleCounts()[0], 3u);
    EXPECT_EQ(pts.back(), QPoint(10, -5));

    // Items are clamped to the ranges.
    const float rects[8] = {-1, -1, 0.5f, 0.5f, 0.25f, 0.25f, 9, 9};
    // Item 0 is clamped to 0..0.5 on both axes: 20 pixels wide and 10 high on the 40 x 20 area.
    // Item 1 is clamped to 0.25..1: x 10..40 and row -20 for y = 1.
    CDiagramData it = ChartDescriptor(chart, DGF_VALID | DGF_RECTANGLES, {0, 1, 0, 1}, 2, nullptr,
                                      rects);
    chart.SetData(&it);
    std::vector<DgmItemRect> mapped;
    chart.MapItems(40, 20, mapped);
    ASSERT_EQ(mapped.size(), 2u);
    EXPECT_EQ(mapped[0].left, 0);
    EXPECT_EQ(mapped[0].top, 0);
    EXPECT_EQ(mapped[0].right, 20);
    EXPECT_EQ(mapped[0].bottom, -10);
    EXPECT_EQ(mapped[1].left, 10);
    EXPECT_EQ(mapped[1].right, 40);
    EXPECT_EQ(mapped[1].bottom, -20);
}

TEST(CDgmCtrl, NonFiniteAndHugeValuesNeitherCrashNorCount)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The pairs are (0,1), (1,NaN), (2,inf), (3,3) and (-3e38,3e38).
    const std::vector<float> data = {0, 1, 1, std::nanf(""), 2, inf, 3, 3, -3e38f, 3e38f};
    const unsigned counts[1] = {5};
    CDgmCtrl chart;
    CDiagramData d;
    chart.GetData(&d);
    d.dwFlags = DGF_VALID | DGF_XY_PAIRS | DGF_X_FROM_DATA | DGF_Y_FROM_DATA | DGF_ALL_X;
    d.nItems = 1;
    d.pnPoints = counts;
    d.pData = data.data();
    chart.SetData(&d);
    // The huge finite pair counts for the range; NaN and infinity do not.
    EXPECT_FLOAT_EQ(chart.XMin(), -3e38f);
    EXPECT_FLOAT_EQ(chart.YMax(), 3e38f);
    std::vector<QPoint> pts;
    chart.MapPoints(200, 100, pts);
    // The three finite pairs stay. The NaN and infinite ones are not mapped, even with DGF_ALL_X
    // set.
    EXPECT_EQ(chart.VisibleCounts()[0], 3u);
}
