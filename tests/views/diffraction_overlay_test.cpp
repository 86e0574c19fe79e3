// The diffraction-angle arrows over charts of items: their geometry, the report they read and
// the overlay step of the painter, rendered offscreen.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "support/DgmDescriptor.h"
#include "board/files/DiffractionAngles.h"
#include "support/FileBytes.h"
#include "support/MessageRecorder.h"
#include "views/DgmCtrl.h"
#include "views/DiffractionOverlay.h"
#include "support/Render.h"

using support::ChartDescriptor;

namespace {

// The whole set of arrows becomes one string, so a case compares it with a single expected text.
// The tag "in" marks the incident colour and "order" any other.
QString Arrows(const std::vector<OverlayArrow>& arrows)
{
    QStringList out;
    for (const OverlayArrow& a : arrows)
        out << QString::asprintf("%s (%d,%d)-(%d,%d)", a.color == kIncidentArrowColor ? "in" : "order",
                                 a.from.x(), a.from.y(), a.to.x(), a.to.y());
    return out.join(QStringLiteral(" | "));
}

// A 1D report as the board writes it: pitch 1.2 µm, 0.5 µm at 30 degrees onto glass.
void WriteReport(const QString& path, model::Method method = model::Method::Classic1D)
{
    // Orders from -3 to 3 are requested. ComputeDiffractionAngles decides which of them reach the
    // report.
    board::GratingIncidence in{method, 0.5f, 30.0f, 0.0f, -3, 3};
    board::GratingMedia media;
    media.period = 1.2f;
    media.periodY = 1.2f;
    media.nSub = 1.5f;
    board::WriteDiffractionReport(path, in, media, board::ComputeDiffractionAngles(in, media));
}

int CountColor(const QImage& image, QRgb rgb)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}

}  // namespace

// Coordinates are relative to the plot's lower-left corner, with rows negative upward. The
// incident arrow ends at the origin row. For theta 30 the order arrow rises to row -86, about -100
// · cos 30°. A phi of 90 leaves no x part, so that arrow points straight up.
TEST(DiffractionOverlay, ArrowGeometry)
{
    struct Case {
        const char* name;
        OverlayAngles angles;
        float ymin, ymax, origin;
        int w, h;
        const char* expected;
    };
    // For the stack case, the range -0.11..1.1 over 121 rows gives 100 rows per unit. The origin
    // 1.0 sits at row -(1.0 + 0.11) · 100 = -111, and the incident arrow only spans the 10 rows
    // above it.
    const Case cases[] = {
        {"normal incidence: in straight down, specular straight up", {0, 0, {{0, 0}}}, 0, 1, 0, 201, 100,
         "in (101,-100)-(101,0) | order (101,0)-(101,-100)"},
        {"Phi 180 leaves 30 degrees left of the vertical", {0, 0, {{30, 180}}}, 0, 1, 0, 201, 100,
         "in (101,-100)-(101,0) | order (101,0)-(52,-86)"},
        {"Phi 45 leaves toward positive x, as its part in the x-z plane shows",
         {0, 0, {{30, 45}}}, 0, 1, 0, 201, 100, "in (101,-100)-(101,0) | order (101,0)-(138,-92)"},
        {"Phi 135 leaves toward negative x: left", {0, 0, {{30, 135}}}, 0, 1, 0, 201, 100,
         "in (101,-100)-(101,0) | order (101,0)-(64,-92)"},
        {"Phi -45 leaves toward positive x: right", {0, 0, {{30, -45}}}, 0, 1, 0, 201, 100,
         "in (101,-100)-(101,0) | order (101,0)-(138,-92)"},
        {"Phi 90 leaves along y: straight up in the picture", {0, 0, {{30, 90}}}, 0, 1, 0, 201, 100,
         "in (101,-100)-(101,0) | order (101,0)-(101,-100)"},
        {"the specular order mirrors the incident arrow", {30, 0, {{30, 0}}}, 0, 1, 0, 201, 100,
         "in (52,-86)-(101,0) | order (101,0)-(150,-86)"},
        {"origin on the top of a stack: the row of the value 1", {0, 0, {}}, -0.11f, 1.1f, 1.0f, 100, 121,
         "in (50,-121)-(50,-111)"},
        {"a range without height starts at the bottom edge", {0, 0, {}}, -1, 0, 0, 100, 50,
         "in (50,-50)-(50,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Arrows(OverlayArrows(c.angles, c.ymin, c.ymax, c.origin, c.w, c.h)).toStdString(),
                  c.expected);
    }
}

TEST(DiffractionOverlay, IncidenceFollowsTheAzimuthAndTheSpecularOrderMirrorsIt)
{
    // The report as the board writes it, read back and drawn in the x-z plane and in the y-z
    // plane (a cut along y): the incident arrow comes from the side the wave travels away
    // from (-1 left, +1 right, 0 straight above), and the specular order is its mirror image
    // about the vertical through the origin. Across the y-z plane every order leaves on the
    // side of its own y direction, as the sign of the report's Phi says; a report written
    // before Phi had a sign (0 to 180 degrees) gives the same arrows.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Talven_Diff_Angles.txt"));
    struct Case {
        float phi;
        int fromAlongX, fromAlongY;
    };
    // Each case gives the expected side of the incident arrow's start: -1 left, +1 right, 0 above,
    // first in the x-z chart and then in the y-z chart.
    const Case cases[] = {{0, -1, 0},   {45, -1, -1}, {90, 0, -1}, {135, 1, -1},
                          {180, 1, 0},  {-45, -1, 1}, {225, 1, 1}};
    // Returns -1, 0 or 1.
    const auto sign = [](double v) { return (v > 0) - (v < 0); };
    for (model::Method method : {model::Method::Conical1D, model::Method::TwoD}) {
        for (const Case& c : cases) {
            const bool twoD = method == model::Method::TwoD;
            SCOPED_TRACE(testing::Message() << (twoD ? "2D" : "1D") << " at azimuth "
                                            << c.phi);
            const board::GratingIncidence in{method, 0.5f, 30.0f, c.phi, -2, 2};
            board::GratingMedia media;
            media.period = 1.2f;
            media.periodY = 0.9f;
            media.nSub = 1.5f;
            const board::DiffractionAngles computed = board::ComputeDiffractionAngles(in, media);
            ASSERT_TRUE(board::WriteDiffractionReport(path, in, media, computed));
            // The size of the order list serves as "not found". The assertion below requires that
            // order (0, 0) is present.
            size_t specular = computed.reflected.size();
            for (size_t k = 0; k < computed.reflected.size(); ++k) {
                if (computed.reflected[k].mx == 0 && computed.reflected[k].my == 0)
                    specular = k;
            }
            ASSERT_LT(specular, computed.reflected.size());

            OverlayAngles angles;
            ASSERT_EQ(ReadOverlayAngles(path, &angles), OverlayReport::Read);
            // The same angles with every phi made positive stand in for the older unsigned report.
            // The arrows drawn from both reports must agree.
            board::DiffractionAngles unsignedPhi = computed;
            for (board::DiffractedOrder& o : unsignedPhi.reflected)
                o.phi = std::fabs(o.phi);
            const QString older = dir.filePath(QStringLiteral("older.txt"));
            ASSERT_TRUE(board::WriteDiffractionReport(older, in, media, unsignedPhi));
            OverlayAngles olderAngles;
            ASSERT_EQ(ReadOverlayAngles(older, &olderAngles), OverlayReport::Read);
            for (bool alongY : {false, true}) {
                SCOPED_TRACE(alongY ? "y-z plane" : "x-z plane");
                const std::vector<OverlayArrow> arrows =
                    OverlayArrows(angles, 0, 1, 0, 301, 200, alongY);
                EXPECT_EQ(Arrows(arrows),
                          Arrows(OverlayArrows(olderAngles, 0, 1, 0, 301, 200, alongY)));
                // The incident arrow comes first, then one arrow per reflected order in report
                // order, so order k is arrows[1 + k].
                ASSERT_EQ(arrows.size(), computed.reflected.size() + 1);
                const OverlayArrow& incident = arrows[0];
                const OverlayArrow& mirror = arrows[1 + specular];
                const int x0 = incident.to.x();
                // The horizontal offset of the incident arrow's start from the origin column.
                const int side = incident.from.x() - x0;
                EXPECT_EQ(sign(side), alongY ? c.fromAlongY : c.fromAlongX)
                    << "incident from offset " << side;
                EXPECT_EQ(mirror.from, incident.to);
                EXPECT_EQ(mirror.to.x() - x0, -side);
                EXPECT_EQ(mirror.to.y(), incident.from.y());
                if (!alongY)
                    continue;
                // The y part of each order's wave vector (over k0, zeta 0): the incident
                // wave's, plus the y order's share of the reciprocal lattice in 2D.
                for (size_t k = 0; k < computed.reflected.size(); ++k) {
                    const board::DiffractedOrder& o = computed.reflected[k];
                    // The first 0.5 is sin 30° and the second is the wavelength. In 2D, the y
                    // order adds my · λ / periodY. 0.0174532… is π / 180, converting degrees to
                    // radians.
                    const double ky = 0.5 * std::sin(c.phi * 0.017453292519943295) +
                                      (twoD ? o.my * 0.5 / 0.9 : 0.0);
                    // Orders whose y part is near zero are skipped, since rounding could put them
                    // on either side.
                    if (std::fabs(ky) < 0.05)
                        continue;
                    EXPECT_EQ(sign(arrows[1 + k].to.x() - x0), sign(ky))
                        << "order " << o.mx << "," << o.my;
                }
            }
        }
    }
}

TEST(DiffractionOverlay, ArrowHeadIsAFifthLongAndATwelfthWide)
{
    // The head is three points: the tip, then two base corners 20 pixels back along a 100-pixel
    // shaft, each 4 pixels off the shaft. The corner on the negative side of the perpendicular
    // comes first.
    const auto right = ArrowHead(QPoint(0, 0), QPoint(100, 0), 0.2f);
    EXPECT_EQ(right[0], QPoint(100, 0));
    EXPECT_EQ(right[1], QPoint(80, -4));
    EXPECT_EQ(right[2], QPoint(80, 4));
    const auto up = ArrowHead(QPoint(0, 0), QPoint(0, -100), 0.2f);
    EXPECT_EQ(up[1], QPoint(-4, -80));
    EXPECT_EQ(up[2], QPoint(4, -80));
}

TEST(DiffractionOverlay, ReadsOnlyTheReflectedOrdersOfEitherLayout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Talven_Diff_Angles.txt"));
    OverlayAngles angles;
    // A path with no file gives Missing, not a failure of some other kind.
    EXPECT_EQ(ReadOverlayAngles(path, &angles), OverlayReport::Missing);

    WriteReport(path);   // five reflected orders, then a transmission part
    ASSERT_EQ(ReadOverlayAngles(path, &angles), OverlayReport::Read);
    EXPECT_FLOAT_EQ(angles.theta, 30.0f);
    // With sin θm = sin 30° + m · 0.5 / 1.2, only m = -3 to 1 propagate. Index 3 is therefore m =
    // 0, at θ = 30°. Index 0 is m = -3 (sin θ = -0.75), which leaves on the negative side with phi
    // 180.
    ASSERT_EQ(angles.orders.size(), 5u);
    EXPECT_FLOAT_EQ(angles.orders[0].phi, 180.0f);
    EXPECT_NEAR(angles.orders[3].theta, 30.0f, 1e-3);
    EXPECT_FLOAT_EQ(angles.orders[3].phi, 0.0f);

    // 2D: the angle of incidence after the y pitch and zeta
    WriteReport(path, model::Method::TwoD);
    ASSERT_EQ(ReadOverlayAngles(path, &angles), OverlayReport::Read);
    EXPECT_FLOAT_EQ(angles.theta, 30.0f);
    // The 2D report lists orders in both x and y, so more rows are read than in 1D. Each still has
    // θ ≤ 90°.
    EXPECT_GT(angles.orders.size(), 5u);
    for (const auto& o : angles.orders)
        EXPECT_LE(o.theta, 90.0f);

    support::WriteFile(path, "'Something else'\n0\n0\n30\n");
    // A file that opens but lacks the report header counts as Foreign.
    EXPECT_EQ(ReadOverlayAngles(path, &angles), OverlayReport::Foreign);
}

// A report the user edited in the editor "Show Angles" opens: an order number that is no
// whole number an int holds (beyond the int range, a fraction, not a number) ends the rows
// there, as any other row that does not fit; the rows before it stay.
TEST(DiffractionOverlay, AnOrderThatIsNoWholeIntEndsTheRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Talven_Diff_Angles.txt"));
    const QByteArray head1D = "'Diffraction Angles'\n'---'\n1.0 // pitch\n10.0 // AOI\n"
                              "0.0 // PHI\n0.5 // wavelength\n'---'\n'reflection'\n"
                              "1.0 // index\n'Order\tTheta\tPhi'\n"
                              "-1 30.0 180.0\n";
    const QByteArray head2D = "'Diffraction Angles'\n'---'\n1.0 // pitch x\n1.0 // pitch y\n"
                              "0.0 // zeta\n10.0 // AOI\n0.0 // PHI\n0.5 // wavelength\n"
                              "'---'\n'reflection'\n1.0 // index\n"
                              "'Order_x\tOrder_y\tTheta\tPhi'\n0 0 10.0 0.0\n";
    struct Case {
        const char* row;
        bool twoD;
        size_t orders;
    };
    // The header already holds one good row. A row that fits adds itself and the closing row,
    // giving 3. A row that does not fit stops reading at 1. -2147483648 fits an int, while
    // 2147483648 does not.
    const Case cases[] = {
        {"0 10.0 0.0", false, 3},
        {"10000000000.000000 45.000000 0.000000", false, 1},
        {"-10000000000.000000 45.000000 0.000000", false, 1},
        {"2147483648 45.0 0.0", false, 1},
        {"-2147483648 45.0 0.0", false, 3},
        {"0.5 45.0 0.0", false, 1},
        {"nan 45.0 0.0", false, 1},
        {"inf 45.0 0.0", false, 1},
        {"1 0 40.0 0.0", true, 3},
        {"1 10000000000.000000 40.0 0.0", true, 1},
        {"1e10 0 40.0 0.0", true, 1},
        {"1 -0.25 40.0 0.0", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        support::WriteFile(path, (c.twoD ? head2D : head1D) + c.row + "\n" +
                                     (c.twoD ? "1 1 50.0 0.0\n" : "1 30.0 0.0\n"));
        OverlayAngles angles;
        ASSERT_EQ(ReadOverlayAngles(path, &angles), OverlayReport::Read);
        EXPECT_EQ(angles.orders.size(), c.orders);
        // The incident arrow is always added to the orders read.
        EXPECT_EQ(OverlayArrows(angles, 0.0f, 1.0f, 0.0f, 400, 300).size(), c.orders + 1);
    }
}

// Installs a global overlay source whose callbacks read this fixture. TearDown removes it and
// clears the item overlay, so no later test paints arrows or calls into a destroyed fixture.
class OverlayPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        report = dir.filePath(QStringLiteral("Talven_Diff_Angles.txt"));
        DiffractionOverlaySource source;
        source.showOrders = [this] { return showOrders; };
        // Every call to the path callback is counted, so tests can show when painting never asked
        // for the report.
        source.reportPath = [this] {
            ++reads;
            return report;
        };
        InstallDiffractionOverlay(source);
    }
    void TearDown() override
    {
        InstallDiffractionOverlay({});
        CDgmCtrl::SetItemOverlay({});
    }

    // A cross-section: substrate, a lamellar layer and the closing frame, 1.2 µm wide.
    void ShowStack(CDgmCtrl& chart)
    {
        // The substrate covers y 0..-0.3 across the full 1.2 width. Three items split the layer at
        // x 0.45 and 0.75 between y 0 and 1, and the closing frame covers y 1..1.5. The arrows
        // start at y = 1.0, the top of the layer.
        rects = {0.0f, 0.0f, 1.2f, -0.3f,   0.0f, 1.0f, 0.45f, 0.0f, 0.45f, 1.0f, 0.75f, 0.0f,
                 0.75f, 1.0f, 1.2f, 0.0f,   0.0f, 1.5f, 1.2f, 1.0f};
        colors = {0x806040, 0x20A020, 0xE0E0E0, 0x20A020, 0xF8F0E8};
        CDiagramData d = ChartDescriptor(chart, 0x12031, {0.0f, 1.2f, -0.3f, 1.5f}, 5, nullptr,
                                         rects.data());
        d.pColors = colors.data();
        d.flArrowOriginY = 1.0f;
        d.pszTitle = QStringLiteral("Stack (z versus x)");
        d.bFooter = 1;
        chart.SetData(&d);
        // The size is set after SetData. Grab paints at this size.
        chart.resize(480, 360);
    }
    QImage Grab(CDgmCtrl& chart) { return chart.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QTemporaryDir dir;
    QString report;
    // Read by the callback at each paint, so changing it between grabs takes effect.
    bool showOrders = true;
    int reads = 0;
    std::vector<float> rects;
    std::vector<platform::COLORREF> colors;
    support::MessageRecorder recorder;
};

TEST_F(OverlayPaint, DrawsRedAndBlueArrowsOverTheItems)
{
    WriteReport(report);
    CDgmCtrl chart;
    ShowStack(chart);
    const QImage image = Grab(chart);
    // The red incident arrow and the blue order arrows each pass a minimum pixel count.
    EXPECT_GT(CountColor(image, qRgb(255, 0, 0)), 50);
    EXPECT_GT(CountColor(image, qRgb(0, 0, 255)), 200);
    support::SaveImage(image, QStringLiteral("angles_overlay"));
    EXPECT_TRUE(recorder.empty());
}

TEST_F(OverlayPaint, ArrowsShowThePlaneOfTheChart)
{
    // Incidence in the y-z plane: in a chart of the x-z plane the red arrow comes straight
    // down; in one whose x is y it comes from the upper left at the polar angle.
    const board::GratingIncidence in{model::Method::TwoD, 0.5f, 30.0f, 90.0f, -1, 1};
    board::GratingMedia media;
    media.period = 1.2f;
    media.periodY = 1.2f;
    ASSERT_TRUE(board::WriteDiffractionReport(report, in, media,
                                              board::ComputeDiffractionAngles(in, media)));
    for (int alongY : {0, 1}) {
        SCOPED_TRACE(alongY ? "y-z plane" : "x-z plane");
        CDgmCtrl chart;
        ShowStack(chart);
        CDiagramData d;
        chart.GetData(&d);
        d.flArrowOriginY = 1.0f;
        d.bArrowsAlongY = alongY;
        chart.SetData(&d);
        const QImage image = Grab(chart);
        // Finds the leftmost and rightmost pure red pixels, which bound the incident arrow.
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF0000) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, 0) << "no incident arrow";
        const int centre = chart.PlotRect().center().x();
        if (alongY) {
            // In the y-z chart, the arrow reaches more than 20 pixels left of centre. On the
            // right, only the head's half-width past the centre is allowed.
            EXPECT_LT(left, centre - 20);
            EXPECT_LE(right, centre + 6);
        } else {
            // In the x-z chart, the arrow stays within 8 pixels of the centre column, shaft and
            // head together.
            EXPECT_GE(left, centre - 8);
            EXPECT_LE(right, centre + 8);
        }
    }
}

TEST_F(OverlayPaint, NothingReadWhenOrdersAreOffOrOnCurves)
{
    WriteReport(report);
    CDgmCtrl chart;
    ShowStack(chart);
    showOrders = false;
    QImage image = Grab(chart);
    // With orders off, painting never asks for the report path.
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(CountColor(image, qRgb(0, 0, 255)), 0);

    showOrders = true;
    std::vector<float> ys = {0.1f, 0.5f, 0.3f};
    const unsigned counts[] = {3};
    // A curve chart. The overlay belongs to item charts, so the report is not read for it either.
    CDiagramData d = ChartDescriptor(chart, 0x3D, {0, 2, 0, 1}, 1, counts, ys.data());
    d.flXStep = 1;
    chart.SetData(&d);
    image = Grab(chart);
    EXPECT_EQ(reads, 0);
    // Runs pending events, so any message raised while painting reaches the recorder before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.empty());
}

TEST_F(OverlayPaint, MissingReportIsNotedOncePerChart)
{
    CDgmCtrl chart;
    ShowStack(chart);
    Grab(chart);
    // A second paint of the same chart adds no second message.
    Grab(chart);
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, "Cannot Find Diffraction Angle File - Generate First");
    EXPECT_EQ(recorder.messages()[0].caption, "Note");
    EXPECT_EQ(recorder.messages()[0].flags, platform::MB_OKCANCEL | platform::MB_ICONWARNING);

    // Another chart notes it too; once the report is there and gone again, so does this one.
    CDgmCtrl other;
    ShowStack(other);
    Grab(other);
    QCoreApplication::processEvents();
    // The note is kept per chart, so a new chart raises its own.
    EXPECT_EQ(recorder.messages().size(), 2u);
    WriteReport(report);
    Grab(chart);
    QFile::remove(report);
    // One paint found the report, and this one finds it gone again. That resets the chart's note,
    // so it speaks once more.
    Grab(chart);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.messages().size(), 3u);

    // A foreign file draws nothing and says nothing.
    support::WriteFile(report, "'not a report'\n");
    // A foreign file draws no arrows and, as the count below shows, raises no message.
    EXPECT_EQ(CountColor(Grab(chart), qRgb(255, 0, 0)), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.messages().size(), 3u);
}
