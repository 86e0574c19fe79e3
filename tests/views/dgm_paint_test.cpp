// Painting, copying and point tips of the chart control, rendered offscreen.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/MessageRecorder.h"
#include "support/DgmDescriptor.h"
#include "views/DgmCtrl.h"
#include "support/Render.h"

using support::ChartDescriptor;

namespace {

// Compares only the low 24 bits, so the alpha byte is ignored. An antialiased edge pixel that is
// merely close to the colour does not count; the SVG check further down uses a tolerance instead.
int CountColor(const QImage& image, QRgb rgb)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}

// QWidget::grab paints the control offscreen without showing it. The tests rely on this paint to
// settle PlotRect, so they grab before reading PlotRect. RGB32 gives pixel() a uniform 0xffRRGGBB
// value.
QImage Grab(CDgmCtrl& chart)
{
    return chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Two pair curves: a sine in red and a parabola in default colour 1 (red too) -> give colours.
struct CurveChart {
    std::vector<float> data;
    std::vector<unsigned> counts;
    // The checks below find 0xFF0000 painted as RGB 0x0000FF, so these values are read with blue
    // in the high byte and red in the low byte.
    std::vector<platform::COLORREF> colors{0xFF0000, 0x00A000};

    CurveChart()
    {
        for (int i = 0; i <= 100; ++i) {
            data.push_back(400 + 4.0f * i);
            data.push_back(0.5f + 0.4f * std::sin(i / 10.0f));
        }
        for (int i = 0; i <= 100; ++i) {
            data.push_back(400 + 4.0f * i);
            data.push_back(0.1f + (i - 50) * (i - 50) / 3000.0f);
        }
        // One count per curve, matching the 101 pairs each loop pushes. nItems = 2 in Apply must
        // agree with the size of this vector.
        counts = {101, 101};
    }
    // GetData fills d from the chart's current state first, so layout fields such as label and
    // title areas keep their values. Only the curve fields are overridden.
    void Apply(CDgmCtrl& chart, unsigned extraFlags = 0)
    {
        CDiagramData d;
        chart.GetData(&d);
        // extraFlags is OR-ed onto the base set; the marker test passes DGF_MARKERS here.
        d.dwFlags = 0x803B | extraFlags;
        d.pszTitle = QStringLiteral("Efficiency over wavelength");
        d.nItems = 2;
        d.pnPoints = counts.data();
        d.pData = data.data();
        d.pColors = colors.data();
        d.bTickLabels = 1;
        chart.SetData(&d);
        chart.update();
    }
};

}  // namespace

TEST(DgmPaint, BlankControlShowsOnlyBackground)
{
    CDgmCtrl chart;
    chart.resize(200, 150);
    const QImage image = Grab(chart);
    // Equality with the full pixel count shows that a control without data draws no frame, axes or
    // grid.
    EXPECT_EQ(CountColor(image, 0xF0F0F0), image.width() * image.height());
    image.save(support::ScreenPath("chart_blank.png"));
}

TEST(DgmPaint, CurvesWithGridAndLabels)
{
    // Lives for the whole test, so any message raised by the paints below is held for the final
    // check.
    support::MessageRecorder messages;
    CDgmCtrl chart;
    chart.resize(480, 320);
    CurveChart curves;
    curves.Apply(chart);
    const QImage image = Grab(chart);
    image.save(support::ScreenPath("chart_curves.png"));
    EXPECT_GT(CountColor(image, 0x0000FF), 150);  // blue curve (0xFF0000 is blue)
    EXPECT_GT(CountColor(image, 0x00A000), 150);  // green curve
    EXPECT_GT(CountColor(image, 0x000070), 50);   // dotted grid
    // Read after Grab, because the paint computes the plot rectangle.
    const QRect plot = chart.PlotRect();
    EXPECT_GT(plot.left(), 20);  // room for y labels
    EXPECT_LT(plot.right(), chart.width());
    EXPECT_TRUE(messages.empty());  // painting never shows a message

    // With markers on, the squares add pixels of the curve colours.
    chart.setFocus();
    // A fresh CurveChart carries the same data, so the repaint differs only in the marker flag.
    CurveChart more;
    more.Apply(chart, DGF_MARKERS);
    const QImage marked = Grab(chart);
    marked.save(support::ScreenPath("chart_markers.png"));
    // Markers must more than double the blue pixels, so the squares add far more than the line
    // alone.
    EXPECT_GT(CountColor(marked, 0x0000FF), 2 * CountColor(image, 0x0000FF));
}

TEST(DgmPaint, ColouredRectanglesWithFrameAndFooter)
{
    CDgmCtrl chart;
    chart.resize(400, 300);
    // Four items of four floats each, giving x and y of two opposite corners. Item 1 spans y
    // 0.5..0.8, item 2 spans x 0.2..0.6 and y 0.8..1, and item 3 covers 0.1..0.9 on both axes.
    const std::vector<float> rects = {0, 0, 1, 0.5f,  0, 0.5f, 1, 0.8f,
                                      0.2f, 0.8f, 0.6f, 1,   0.1f, 0.1f, 0.9f, 0.9f};
    const std::vector<platform::COLORREF> colors = {0x00FF00, 0xFF0000, 0x0000FF, 0x000000};
    // The braces give the x range, then the y range. The null counts pointer goes with item mode,
    // where nItems alone says how many rectangles pData holds.
    CDiagramData d = ChartDescriptor(chart, 0x2031, {0, 1, 0, 1}, 4, nullptr, rects.data());
    d.pColors = colors.data();
    d.bFooter = 1;
    d.bTickLabels = 1;
    chart.SetData(&d);
    const QImage image = Grab(chart);
    image.save(support::ScreenPath("chart_rectangles.png"));
    const QRect plot = chart.PlotRect();
    // Lower quarter: green, above it blue; the last item is only framed.
    EXPECT_EQ(image.pixel(plot.left() + 5, plot.bottom() - 5) & 0xFFFFFF, 0x00FF00u);
    // A row 3/10 of the height below the top lies at y = 0.7, inside item 1 (0.5..0.8). Its colour
    // 0xFF0000 paints as RGB blue.
    EXPECT_EQ(image.pixel(plot.left() + 5, plot.top() + plot.height() * 3 / 10) & 0xFFFFFF,
              0x0000FFu);
    // Item 2's colour 0x0000FF shows up as RGB red.
    EXPECT_GT(CountColor(image, 0xFF0000), 100);
    EXPECT_GT(CountColor(image, 0xFFFFFF), 200);  // white frame of the last item

    d.dwFlags = 0x12031;  // the last item filled too
    chart.SetData(&d);
    const QImage filled = Grab(chart);
    // The centre (0.5, 0.5) lies in items 0, 1 and 3. Black there shows that the last item paints
    // over the earlier ones.
    EXPECT_EQ(filled.pixel(plot.center()) & 0xFFFFFF, 0x000000u);
}

TEST(DgmPaint, NotesHatchTheirRectangleAndNameIt)
{
    // Two grey bands; a note over the upper one hatches it in black and names it in a white
    // box in its middle. The chart keeps its own copy of the notes.
    CDgmCtrl chart;
    chart.resize(400, 300);
    // Item 0 is the lower half (y 0.5..0) and item 1 the upper half (y 1..0.5). The note below
    // covers the same rectangle as item 1.
    const std::vector<float> rects = {0, 0.5f, 1, 0, 0, 1, 1, 0.5f};
    const std::vector<platform::COLORREF> colors = {0xC8C8C8, 0xC8C8C8};
    std::vector<DgmNote> notes = {{0, 1, 1, 0.5f, QStringLiteral("Sequence")}};
    CDiagramData d = ChartDescriptor(chart, 0x12031, {0, 1, 0, 1}, 2, nullptr, rects.data());
    d.pColors = colors.data();
    d.pNotes = notes.data();
    d.nNotes = 1;
    chart.SetData(&d);
    // Clearing the caller's vector before reading Notes() back shows that SetData copied the text
    // and rectangle.
    notes.clear();
    ASSERT_EQ(chart.Notes().size(), 1u);
    EXPECT_EQ(chart.Notes()[0].text, "Sequence");
    const QImage image = Grab(chart);
    const QRect plot = chart.PlotRect();
    // Columns stay 2 pixels inside the plot on each side, so the frame is not counted.
    auto count = [&](int top, int bottom, QRgb rgb) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = plot.left() + 2; x < plot.right() - 2; ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == rgb;
        return n;
    };
    // The row where the two bands meet. The ±2 margins in the calls below keep the boundary itself
    // out of both counts.
    const int middle = plot.top() + plot.height() / 2;
    EXPECT_GT(count(plot.top() + 2, middle - 2, 0x000000), 500);  // hatch and text
    EXPECT_GT(count(plot.top() + 2, middle - 2, 0xFFFFFF), 100);  // the text's box
    EXPECT_EQ(count(middle + 2, plot.bottom() - 2, 0x000000), 0);
    // The lower band keeps its own fill, so the hatch stays inside the note's rectangle.
    EXPECT_EQ(image.pixel(plot.left() + 3, plot.bottom() - 3) & 0xFFFFFF, 0xC8C8C8u);

    // A descriptor without notes clears them.
    d = ChartDescriptor(chart, 0x12031, {0, 1, 0, 1}, 2, nullptr, rects.data());
    d.pNotes = nullptr;
    d.nNotes = 0;
    // Notes are replaced on every SetData, so an empty list empties the copy.
    chart.SetData(&d);
    EXPECT_TRUE(chart.Notes().empty());
}

TEST(DgmPaint, KeptAspectCentresThePlotInItsRoom)
{
    // A unit cell drawn in a wide and in a tall chart, square and twice as wide as high; the
    // same room without an aspect fills it.
    const std::vector<float> rects = {0, 1, 1, 0};
    const std::vector<platform::COLORREF> colors = {0x00FF00};
    struct Case {
        int w, h;
        double aspect;
    };
    // At aspect 1, the 480 x 260 room is limited by its height and the 260 x 480 room by its
    // width. At aspect 2, the 300 x 300 room is limited by its width (300 x 150) and the 600 x 200
    // room by its height (400 x 200).
    for (const Case& c : {Case{480, 260, 1.0}, Case{260, 480, 1.0}, Case{300, 300, 2.0},
                          Case{600, 200, 2.0}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.aspect);
        CDgmCtrl chart;
        chart.resize(c.w, c.h);
        CDiagramData d = ChartDescriptor(chart, 0x12031, {0, 1, 0, 1}, 1, nullptr, rects.data());
        d.pColors = colors.data();
        chart.SetData(&d);
        // The first paint, without an aspect, gives the full room the plot may use.
        Grab(chart);
        const QRect room = chart.PlotRect();
        chart.SetPlotAspect(c.aspect);
        const QImage image = Grab(chart);
        const QRect plot = chart.PlotRect();
        // The tolerance of 0.02 absorbs rounding to whole pixels.
        EXPECT_NEAR(double(plot.width()) / plot.height(), c.aspect, 0.02);
        EXPECT_TRUE(room.contains(plot));
        // The plot keeps the largest size that fits: at least one side spans the room.
        EXPECT_TRUE(plot.width() == room.width() || plot.height() == room.height());
        EXPECT_LE(std::abs(plot.center().x() - room.center().x()), 1);
        EXPECT_LE(std::abs(plot.center().y() - room.center().y()), 1);
        // The cell still fills the reduced plot, so its centre is green.
        EXPECT_EQ(image.pixel(plot.center()) & 0xFFFFFF, 0x00FF00u);
    }
}

TEST(DgmPaint, NarrowChartHasNoYLabels)
{
    CDgmCtrl wide, narrow;
    wide.resize(400, 260);
    narrow.resize(150, 260);  // below 45 mm at 96 dpi
    CurveChart a, b;
    a.Apply(wide);
    b.Apply(narrow);
    const QImage wideImage = Grab(wide);
    const QImage narrowImage = Grab(narrow);
    narrowImage.save(support::ScreenPath("chart_narrow.png"));
    // Pixels per millimetre, rounded. At 96 dpi, 96 / 25.4 ≈ 3.78 rounds to 4, so the narrow
    // plot's left edge is at 8.
    const int mmx = static_cast<int>(std::lround(narrow.logicalDpiX() / 25.4));
    // Without labels, the plot begins one millimetre plus 4 pixels from the control's edge.
    EXPECT_EQ(narrow.PlotRect().left(), mmx + 4);
    EXPECT_GT(wide.PlotRect().left(), mmx + 4);
    // No black label text left of the plot: only background, frame and grid ends there.
    auto blackLeftOfPlot = [](const QImage& image, int plotLeft) {
        int black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < plotLeft - 4; ++x) {
                const QRgb c = image.pixel(x, y);
                black += qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
            }
        return black;
    };
    EXPECT_EQ(blackLeftOfPlot(narrowImage, narrow.PlotRect().left()), 0);
    EXPECT_GT(blackLeftOfPlot(wideImage, wide.PlotRect().left()), 50);
}

TEST(DgmPaint, DoubleClickPutsSvgAndImageOnTheClipboard)
{
    // Clearing first means the wait below cannot succeed on SVG left over from an earlier copy.
    QGuiApplication::clipboard()->clear();
    CDgmCtrl chart;
    chart.resize(360, 240);
    // The double click is delivered as real mouse input, so the control is shown and exposed
    // first.
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    CurveChart curves;
    curves.Apply(chart);
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, chart.rect().center());
    EXPECT_TRUE(chart.HasFocusFrame());  // the click took the focus
    // QTRY_VERIFY_WITH_TIMEOUT keeps the event loop running and polls for up to 2000 ms until the
    // SVG format appears.
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->mimeData() &&
                                 QGuiApplication::clipboard()->mimeData()->hasFormat("image/svg+xml"),
                             2000);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QByteArray svg = mime->data("image/svg+xml");
    // Both checks are substring tests on the raw SVG bytes.
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("GXDiagram"));
    ASSERT_TRUE(mime->hasImage());
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    // The copied bitmap has the control's size, so PlotRect coordinates from the screen can index
    // it directly.
    EXPECT_EQ(image.size(), chart.size());
    image.save(support::ScreenPath("chart_copy.png"));
    // As printed: the plot interior is white and the frame black.
    const QRect plot = chart.PlotRect();
    // The screen background is 0xF0F0F0, so a white interior shows that the copy is drawn in the
    // printing colours.
    EXPECT_EQ(image.pixel(plot.left() + 2, plot.top() + 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(CountColor(image, 0x000000), 200);

    // The SVG draws the same chart.
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // The white fill is the background that antialiased edges blend against.
    QImage drawn(chart.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    drawn.save(support::ScreenPath("chart_copy_svg.png"));
    // Drawn with antialiasing: count colours near the curves' ones.
    auto near = [&](QRgb want) {
        int n = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb c = drawn.pixel(x, y);
                n += std::abs(qRed(c) - qRed(want)) < 50 && std::abs(qGreen(c) - qGreen(want)) < 50 &&
                     std::abs(qBlue(c) - qBlue(want)) < 50;
            }
        return n;
    };
    // RGB blue and green are how the curve colours 0xFF0000 and 0x00A000 appear.
    EXPECT_GT(near(qRgb(0, 0, 255)), 100);
    EXPECT_GT(near(qRgb(0, 160, 0)), 100);
}

namespace {

// The chart asks this owner for the tip format of a curve and records which curve it was asked
// about.
class TipOwner : public QWidget, public CDgmOwner {
public:
    // With this format, the vertex (1, 1) appears as "x=1000.0 nm, y=1.000". The part after # does
    // not show in the tip.
    QString format = QStringLiteral("x=%.1f nm, y=%.3f#1000,1");
    int lastCurve = -1;
    QString DgmPointTipFormat(const CDgmCtrl&, int curve) override
    {
        // Read back by the test to confirm which curve the chart asked about.
        lastCurve = curve;
        return format;
    }
};

}  // namespace

TEST(DgmPaint, PointTipsAskTheOwner)
{
    TipOwner owner;
    CDgmCtrl chart(&owner);
    chart.resize(400, 300);
    // Three pairs, (0,0), (1,1) and (2,0), in the range x 0..2, y 0..1.
    const std::vector<float> data = {0, 0, 1, 1, 2, 0};
    const unsigned counts[1] = {3};
    CDiagramData d = ChartDescriptor(chart, DGF_VALID | DGF_XY_PAIRS, {0, 2, 0, 1}, 1, counts,
                                     data.data());
    chart.SetData(&d, &owner);
    (void)Grab(chart);  // settles the plot rectangle
    const QRect plot = chart.PlotRect();
    // Mouse near (0.9, 0.9): the segment 0..1 wins, its right end (1, 1) is reported.
    const QPoint mouse(plot.left() + static_cast<int>(plot.width() * 0.45),
                       plot.top() + static_cast<int>(plot.height() * 0.1));
    EXPECT_EQ(chart.TipText(mouse), "x=1000.0 nm, y=1.000");
    EXPECT_EQ(owner.lastCurve, 0);
    // The tooltip event shows the tip and marks the point; moving the mouse hides both.
    QHelpEvent help(QEvent::ToolTip, mouse, chart.mapToGlobal(mouse));
    QApplication::sendEvent(&chart, &help);
    EXPECT_TRUE(chart.MarkerShown());
    // A move of 5 pixels is enough to hide both.
    QMouseEvent move(QEvent::MouseMove, QPointF(mouse + QPoint(5, 0)),
                     QPointF(chart.mapToGlobal(mouse + QPoint(5, 0))), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    EXPECT_FALSE(chart.MarkerShown());
    // Far from the curve: no tip.
    EXPECT_TRUE(chart.TipText(QPoint(plot.left() + plot.width() / 2, plot.bottom() - 2)).isEmpty());
    // Formats that are not two plain conversions give no tip.
    for (const char* bad : {"%s %s", "%n", "%f %f %f", "%*f"}) {
        owner.format = QString::fromLatin1(bad);
        EXPECT_TRUE(chart.TipText(mouse).isEmpty()) << bad;
    }
    // Outside the plot: nothing.
    EXPECT_TRUE(chart.TipText(QPoint(0, 0)).isEmpty());
}

namespace {

// Flat curves at y = 0.1 * (k + 1) with default colours.
void FlatCurves(CDgmCtrl& chart, unsigned n, unsigned flags, std::vector<float>& data,
                std::vector<unsigned>& counts)
{
    data.clear();
    counts.assign(n, 3);
    for (unsigned k = 0; k < n; ++k)
        for (int j = 0; j < 3; ++j) {
            data.push_back(static_cast<float>(j));
            data.push_back(0.1f * (k + 1));
        }
    // Every call overwrites the same data buffer the caller passes. The chart that got the earlier
    // call still holds its own copy, as KeepsItsOwnCopyAndTicks shows.
    CDiagramData d = ChartDescriptor(chart, DGF_VALID | DGF_XY_PAIRS | flags, {0, 2, 0, 1}, n,
                                     counts.data(), data.data());
    chart.SetData(&d);
}

}  // namespace

TEST(DgmPaint, LegendBandGrowsByRowsOfFour)
{
    std::vector<float> data;
    std::vector<unsigned> counts;
    CDgmCtrl plain, legend;
    plain.resize(500, 400);
    legend.resize(500, 400);
    FlatCurves(plain, 25, 0, data, counts);
    FlatCurves(legend, 25, DGF_LEGEND, data, counts);
    (void)Grab(plain);
    const QImage image = Grab(legend);
    image.save(support::ScreenPath("chart_legend.png"));
    // Twenty entries: five rows below the row of x labels, six rows in all.
    const int grown = plain.PlotRect().bottom() - legend.PlotRect().bottom();
    // The band grows in five equal rows, each at least 11 pixels high.
    EXPECT_EQ(grown % 5, 0);
    EXPECT_GE(grown / 5, 11);
    EXPECT_EQ(plain.PlotRect().top(), legend.PlotRect().top());
}

TEST(DgmPaint, PairedMarkersShareColoursAndSinglePointsDrawNoLine)
{
    std::vector<float> data;
    std::vector<unsigned> counts;
    CDgmCtrl chart;
    chart.resize(400, 300);
    // Four markers-only curves with default colours show how colours are shared between curves.
    FlatCurves(chart, 4, DGF_MARKERS | DGF_MARKERS_ONLY, data, counts);
    const QImage image = Grab(chart);
    EXPECT_GT(CountColor(image, qRgb(200, 0, 255)), 20);  // colour 0: curves 0 and 1
    EXPECT_GT(CountColor(image, qRgb(255, 0, 0)), 20);    // colour 1: curves 2 and 3
    EXPECT_EQ(CountColor(image, qRgb(255, 255, 40)), 0);  // colour 2 unused
    EXPECT_EQ(CountColor(image, qRgb(0, 160, 0)), 0);     // colour 3 unused

    // A single pair, x = 1 and y = 0.5.
    const float one[2] = {1, 0.5f};
    const unsigned n1[1] = {1};
    CDiagramData d;
    chart.GetData(&d);
    d.dwFlags = DGF_VALID | DGF_XY_PAIRS;
    d.nItems = 1;
    d.pnPoints = n1;
    d.pData = one;
    chart.SetData(&d);
    // With one point and no markers, nothing in colour 0 is drawn: a line needs two points.
    EXPECT_EQ(CountColor(Grab(chart), qRgb(200, 0, 255)), 0);
    d.dwFlags |= DGF_MARKERS;
    chart.SetData(&d);
    // Exactly 49 pixels means one full square with no line and no antialiasing.
    EXPECT_EQ(CountColor(Grab(chart), qRgb(200, 0, 255)), 49);  // one 7 x 7 square
}

TEST(DgmPaint, DegenerateAndHugeRangesPaintWithoutFault)
{
    support::MessageRecorder messages;
    // 3e38 is close to the float maximum, about 3.4e38. The span from -big to big, 6e38, overflows
    // float.
    const float big = 3e38f;
    const struct {
        const char* name;
        unsigned flags;
        std::vector<float> data;
        std::vector<unsigned> counts;
    } cases[] = {
        {"one point", 0x803B, {5, 5}, {1}},
        {"no points", 0x803B, {0}, {0}},
        {"huge ranges", 0x803B | DGF_MARKERS, {-big, -big, big, big, 0, 1}, {3}},
        {"y values, one point", DGF_VALID | DGF_X_FROM_DATA | DGF_Y_FROM_DATA | 0x30, {2}, {1}},
        {"whole-number grid on a tiny range", 0x803B | DGF_X_WHOLE | DGF_Y_WHOLE, {0, 0, 1e-6f, 1e-6f},
         {2}},
        {"huge items", DGF_VALID | DGF_RECTANGLES | 0x30 | DGF_X_FROM_DATA, {-big, -big, big, big}, {}},
    };
    for (const auto& c : cases) {
        CDgmCtrl chart;
        chart.resize(300, 200);
        CDiagramData d;
        chart.GetData(&d);
        d.dwFlags = c.flags;
        // For the item case the counts vector is empty, so one rectangle is read from pData with
        // no counts pointer.
        d.nItems = c.counts.empty() ? 1 : static_cast<unsigned>(c.counts.size());
        d.pnPoints = c.counts.empty() ? nullptr : c.counts.data();
        d.pData = c.data.data();
        d.bTickLabels = 1;
        d.bFooter = 1;
        chart.SetData(&d);
        const QImage image = Grab(chart);
        EXPECT_FALSE(image.isNull()) << c.name;
        // Even a degenerate range leaves a plot of positive width.
        EXPECT_TRUE(chart.PlotRect().width() > 0) << c.name;
    }
    EXPECT_TRUE(messages.empty());
}
