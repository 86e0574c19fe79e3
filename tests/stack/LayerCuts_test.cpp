// The stack cross-section of 2D layers whose geometry the pages preview: ellipses, two
// ellipses, cones and raster fills cut through their shapes and beside them, each raising the
// stack by its thickness.
#include <QCheckBox>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "board/files/DiffractionAngles.h"
#include "model/LayerData.h"
#include "support/Controls.h"
#include "stack/editor/LayerCuts.h"
#include "stack/layer/ConeSlicing.h"
#include "support/MessageRecorder.h"
#include "support/Render.h"
#include "support/TempFileTest.h"
#include "views/DgmCtrl.h"
#include "views/DiffractionOverlay.h"
#include "views/DlgShowStack.h"
#include "geometry/Palette.h"
#include "views/StackCrossSection.h"

namespace {

using Rect = std::array<float, 4>;  // x1, upper, x2, lower

constexpr platform::COLORREF kRed = 255, kGreen = 65280, kBlue = 16711680;
constexpr platform::COLORREF kWhite = 0xFFFFFF, kCyan = 0xFFFF00;

CLayerData Film(float t, const char* id)
{
    CLayerData l;
    l.m_iType = CLayerData::ltThinFilm;
    l.m_flThickness = t;
    l.m_medium1.m_strMaterialID = QString::fromLatin1(id);
    return l;
}

// An 8 x 8 raster of a circle of the diameter, shifted up by sy.
CLayerData Ellipse(float d, float sy, const char* background, const char* inside)
{
    CLayerData l;
    l.m_iType = CLayerData::ltEllipse;
    l.m_flThickness = 1.0f;
    l.m_iResolution = 0;
    l.m_flCDx1 = l.m_flCDy1 = d;
    l.m_flSy1 = sy;
    l.m_flPower1 = 2.0f;
    l.m_medium1.m_strMaterialID = QString::fromLatin1(background);
    l.m_medium2.m_strMaterialID = QString::fromLatin1(inside);
    return l;
}

class LayerCuts : public support::TempFileTest {
protected:
    LayerCuts() : TempFileTest("ColorTab.txt")
    {
        write("Red 255\nGreen 65280\nBlue 16711680\nSub 8421504\n");
        stack.colorTable = path();
        stack.method = model::Method::TwoD;
        stack.periodX = 2.0f;   // unequal periods: each axis scales its own run
        stack.periodY = 4.0f;
        stack.substrateId = QStringLiteral("Sub");
        stack.cutLayer = stack::CutLayer2D;
        // A 2 x 2 raster: the bottom row half material 1, half material 2, the top row 3.
        write("0\n1 3\n1 1\n1 2\n2 3\n", "cell.f2d");
    }

    // The layer under a film of 0.5: the layer's rectangles, then the film on top of it.
    void ExpectCut(const CLayerData& layer, float cut, bool alongY, const std::vector<Rect>& rects,
                   const std::vector<platform::COLORREF>& colors)
    {
        const CLayerData film = Film(0.5f, "Red");
        stack.layers = {&film, &layer};
        stack.cutPosition = cut;
        stack.cutAlongY = alongY;
        const CrossSectionChart chart = BuildCrossSection(stack);
        ASSERT_EQ(chart.Count(), rects.size() + 3) << "the layer's runs, the film, substrate, end";
        const float p = alongY ? 4.0f : 2.0f;
        for (size_t i = 0; i <= rects.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "rectangle " << i);
            const Rect want = i < rects.size() ? rects[i] : Rect{0, 1.5f, p, 1.0f};
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(chart.rects[4 * i + k], want[k], 1e-5f) << "coordinate " << k;
            EXPECT_EQ(chart.colors[i], i < colors.size() ? colors[i] : kRed);
        }
        EXPECT_NEAR(chart.top, 1.5f, 1e-6f);
    }

    // A sequence layer naming the file the cone's own slicing writes beside the others
    // (lengths in µm of the periods 2 x 4).
    CLayerData SequenceOfCone(CLayerData cone, const char* file, float thickness)
    {
        cone.m_pathSequenceFile = path(file);
        EXPECT_EQ(stack::WriteConeSequence(nullptr, cone, 2.0f, 4.0f, QString()),
                  stack::ConeWriteResult::Written);
        CLayerData seq;
        seq.m_iType = CLayerData::ltSequence;
        seq.m_flThickness = thickness;
        seq.m_pathSequenceFile = cone.m_pathSequenceFile;
        return seq;
    }

    CrossSectionStack stack;
    support::MessageRecorder recorder;
};

}  // namespace

TEST_F(LayerCuts, EllipsesThroughAndBeside)
{
    // Diameter 0.5, centre at y = 0.625: the row of y = 0.5 holds cells 2 to 5, the column of
    // x = 0.5 the cells 3 to 6 from the bottom; y = 0.1 and x = 0.05 miss it.
    const CLayerData ellipse = Ellipse(0.5f, 0.125f, "Blue", "Green");
    ExpectCut(ellipse, 0.5f, false, {{0, 1, 0.5f, 0}, {0.5f, 1, 1.5f, 0}, {1.5f, 1, 2, 0}},
              {kBlue, kGreen, kBlue});
    ExpectCut(ellipse, 0.5f, true, {{0, 1, 1.5f, 0}, {1.5f, 1, 3.5f, 0}, {3.5f, 1, 4, 0}},
              {kBlue, kGreen, kBlue});
    ExpectCut(ellipse, 0.1f, false, {{0, 1, 2, 0}}, {kBlue});
    ExpectCut(ellipse, 0.05f, true, {{0, 1, 4, 0}}, {kBlue});

    // A second ellipse of diameter 0.25 over the first: its own medium, cyan when the table
    // does not know it, the first's colour with "Same n&k"; a background without a material
    // is white, as the page draws it.
    CLayerData two = Ellipse(0.5f, 0.0f, "", "Green");
    two.m_bSecondEllipse = TRUE;
    two.m_flCDx2 = two.m_flCDy2 = 0.25f;
    two.m_flPower2 = 2.0f;
    two.m_medium3.m_strMaterialID = QStringLiteral("Unknown");
    const std::vector<Rect> runs = {{0, 1, 0.5f, 0},    {0.5f, 1, 0.75f, 0}, {0.75f, 1, 1.25f, 0},
                                    {1.25f, 1, 1.5f, 0}, {1.5f, 1, 2, 0}};
    ExpectCut(two, 0.5f, false, runs, {kWhite, kGreen, kCyan, kGreen, kWhite});
    two.m_bSameIndex2 = TRUE;
    ExpectCut(two, 0.5f, false, {{0, 1, 0.5f, 0}, {0.5f, 1, 1.5f, 0}, {1.5f, 1, 2, 0}},
              {kWhite, kGreen, kWhite});
    EXPECT_TRUE(recorder.empty());
}

TEST_F(LayerCuts, ConeSlicesAreBandsOfTheirOwn)
{
    // From diameter 1 at the bottom to 0.25 at the top in two slices: 0.8125 and 0.4375 at the
    // middle of each half, the lower band twice as wide as the upper one.
    CLayerData cone = Ellipse(1.0f, 0.0f, "", "Green");
    cone.m_iType = CLayerData::ltCone3D;
    cone.m_flCDx2 = cone.m_flCDy2 = 0.25f;
    cone.m_flPower2 = 2.0f;
    cone.m_iSlices = 2;
    cone.m_flPowerVertical = 1.0f;
    ExpectCut(cone, 0.5f, false,
              {{0, 0.5f, 0.25f, 0}, {0.25f, 0.5f, 1.75f, 0}, {1.75f, 0.5f, 2, 0},
               {0, 1, 0.5f, 0.5f}, {0.5f, 1, 1.5f, 0.5f}, {1.5f, 1, 2, 0.5f}},
              {kWhite, kGreen, kWhite, kWhite, kGreen, kWhite});
    // Beside the cone only its medium 1, band by band.
    ExpectCut(cone, 0.99f, false, {{0, 0.5f, 2, 0}, {0, 1, 2, 0.5f}}, {kWhite, kWhite});
    EXPECT_TRUE(recorder.empty());
}

TEST_F(LayerCuts, SequenceLayerOfAConeIsCutAsTheCone)
{
    // The cone's own slicing writes its slices into a 2D sequence file (lengths in µm of the
    // periods 2 x 4, each slice 1.5 µm of a 3 µm cone); a sequence layer naming that file is
    // drawn as the cone is, its slices sharing the sequence layer's own thickness.
    CLayerData cone = Ellipse(1.0f, 0.0f, "", "Green");
    cone.m_iType = CLayerData::ltCone3D;
    cone.m_flCDx2 = 0.25f;
    cone.m_flCDy2 = 0.5f;
    cone.m_flSx2 = 0.125f;
    cone.m_flPower2 = 2.0f;
    cone.m_iSlices = 2;
    cone.m_flPowerVertical = 1.0f;
    cone.m_flThickness = 3.0f;
    const CLayerData seq = SequenceOfCone(cone, "cone.seq", 1.0f);
    ExpectCut(seq, 0.5f, false,
              {{0, 0.5f, 0.25f, 0}, {0.25f, 0.5f, 1.75f, 0}, {1.75f, 0.5f, 2, 0},
               {0, 1, 0.75f, 0.5f}, {0.75f, 1, 1.5f, 0.5f}, {1.5f, 1, 2, 0.5f}},
              {kWhite, kGreen, kWhite, kWhite, kGreen, kWhite});

    // Through and beside it, along x and along y: the same rectangles as the cone's.
    cone.m_flThickness = 1.0f;
    const CLayerData film = Film(0.5f, "Red");
    for (bool alongY : {false, true}) {
        for (float cut : {0.1f, 0.3f, 0.5f, 0.7f}) {
            SCOPED_TRACE(testing::Message() << (alongY ? "along y at " : "along x at ") << cut);
            stack.cutPosition = cut;
            stack.cutAlongY = alongY;
            stack.layers = {&film, &cone};
            const CrossSectionChart want = BuildCrossSection(stack);
            stack.layers = {&film, &seq};
            const CrossSectionChart got = BuildCrossSection(stack);
            ASSERT_EQ(got.Count(), want.Count());
            for (size_t k = 0; k < want.rects.size(); ++k)
                EXPECT_NEAR(got.rects[k], want.rects[k], 1e-5f) << "coordinate " << k;
            EXPECT_EQ(got.colors, want.colors);
            EXPECT_TRUE(got.notes.empty());
        }
    }
    EXPECT_TRUE(recorder.empty());
}

TEST_F(LayerCuts, RasterFillRunsAlongTheCut)
{
    CLayerData fill;
    fill.m_iType = CLayerData::ltFill2D;
    fill.m_flThickness = 1.0f;
    fill.m_pathFill2DFile = path("cell.f2d");
    ExpectCut(fill, 0.25f, false, {{0, 1, 1, 0}, {1, 1, 2, 0}}, {g_crPalette16[1], g_crPalette16[2]});
    ExpectCut(fill, 0.75f, false, {{0, 1, 2, 0}}, {g_crPalette16[3]});
    ExpectCut(fill, 0.25f, true, {{0, 1, 2, 0}, {2, 1, 4, 0}}, {g_crPalette16[1], g_crPalette16[3]});
    EXPECT_TRUE(recorder.empty());

    // No file yet: a marked band of the layer's height; a file that stops early is drawn as
    // far as it reads and says so.
    fill.m_pathFill2DFile.clear();
    ExpectCut(fill, 0.5f, false, {{0, 1, 2, 0}}, {0xD8D8D8});
    write("0\n1 3\n1 1\n", "short.f2d");
    fill.m_pathFill2DFile = path("short.f2d");
    ExpectCut(fill, 0.25f, false, {{0, 1, 1, 0}}, {g_crPalette16[1]});
    EXPECT_EQ(recorder.messages().size(), 1u);
}

TEST_F(LayerCuts, EveryTypeInOneStack)
{
    // Films between the layers show where each one ends.
    CLayerData ellipse = Ellipse(0.5f, 0.125f, "Blue", "Green");
    CLayerData two = Ellipse(0.6f, 0.0f, "Blue", "Green");
    two.m_bSecondEllipse = TRUE;
    two.m_flCDx2 = two.m_flCDy2 = 0.3f;
    two.m_flPower2 = 2.0f;
    two.m_iResolution = 4;
    CLayerData cone = Ellipse(0.9f, 0.0f, "Blue", "Red");
    cone.m_iType = CLayerData::ltCone3D;
    cone.m_flCDx2 = cone.m_flCDy2 = 0.2f;
    cone.m_flPower2 = 2.0f;
    cone.m_flThickness = 2.0f;
    cone.m_iSlices = 8;
    cone.m_iResolution = 5;
    CLayerData fill;
    fill.m_iType = CLayerData::ltFill2D;
    fill.m_flThickness = 0.5f;
    fill.m_pathFill2DFile = path("cell.f2d");
    const CLayerData f1 = Film(0.1f, "Red"), f2 = Film(0.2f, "Red"), f3 = Film(0.3f, "Red"),
                     f4 = Film(0.4f, "Red");
    stack.layers = {&f4, &ellipse, &f3, &two, &f2, &cone, &f1, &fill};
    stack.cutPosition = 0.4f;
    const CrossSectionChart chart = BuildCrossSection(stack);
    // The films, found by their colour and full width, each on top of the layer below it.
    std::vector<std::pair<float, float>> films;
    for (size_t i = 0; i < chart.Count(); ++i) {
        if (chart.colors[i] == kRed && chart.rects[4 * i] == 0 && chart.rects[4 * i + 2] == 2.0f)
            films.emplace_back(chart.rects[4 * i + 3], chart.rects[4 * i + 1]);
    }
    const std::vector<std::pair<float, float>> want = {
        {0.5f, 0.6f}, {2.6f, 2.8f}, {3.8f, 4.1f}, {5.1f, 5.5f}};
    ASSERT_EQ(films.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_NEAR(films[k].first, want[k].first, 1e-5f) << "film " << k;
        EXPECT_NEAR(films[k].second, want[k].second, 1e-5f) << "film " << k;
    }
    EXPECT_NEAR(chart.top, 5.5f, 1e-5f);

    // The dialog draws the same through the editor's cutter; a picture to look at.
    stack.layers = {};
    CrossSectionView view;
    view.method = model::Method::TwoD;
    view.colorTable = path();
    std::vector<const CLayerData*> layers = {&f4, &ellipse, &f3, &two, &f2, &cone, &f1, &fill};
    CDlgShowStack dlg([&] { return layers; }, QStringLiteral("Sub"), true, 2.0f, 4.0f, view,
                      nullptr, stack::CutLayer2D);
    EXPECT_NEAR(dlg.Drawn().top, 5.5f, 1e-5f);
    dlg.resize(640, 560);
    support::SaveRender(dlg, QStringLiteral("cross_section_2d_types"));
    EXPECT_TRUE(recorder.empty());
}

TEST_F(LayerCuts, CrossedGratingOfPillarsWithItsOrders)
{
    // Pictures to look at: elliptic pillars under a sequence layer of cone slices (wider in x
    // than in y), a cap, and an RF polygon that a 2D cut cannot show, lit at azimuth 60
    // degrees, cut along x and along y with the order arrows.
    const QString report = m_dir.filePath(QStringLiteral("Talven_Diff_Angles.txt"));
    DiffractionOverlaySource source;
    source.showOrders = [] { return true; };
    source.reportPath = [report] { return report; };
    InstallDiffractionOverlay(source);
    const board::GratingIncidence in{model::Method::TwoD, 0.8f, 30.0f, 60.0f, -1, 1};
    board::GratingMedia media;
    media.period = 2.0f;
    media.periodY = 4.0f;
    media.nSub = 1.5f;
    ASSERT_TRUE(board::WriteDiffractionReport(report, in, media,
                                              board::ComputeDiffractionAngles(in, media)));

    CLayerData pillars = Ellipse(0.6f, 0.0f, "Blue", "Green");
    pillars.m_flCDy1 = 0.3f;
    pillars.m_flThickness = 0.3f;
    pillars.m_iResolution = 5;
    pillars.m_strName = QStringLiteral("Pillars");
    CLayerData cone = Ellipse(0.7f, 0.0f, "", "Red");
    cone.m_iType = CLayerData::ltCone3D;
    cone.m_flCDy1 = 0.4f;
    cone.m_flCDx2 = 0.2f;
    cone.m_flCDy2 = 0.1f;
    cone.m_flPower2 = 2.0f;
    cone.m_iSlices = 10;
    cone.m_iResolution = 5;
    cone.m_flThickness = 0.8f;
    CLayerData tips = SequenceOfCone(cone, "tips.seq", 0.8f);
    tips.m_strName = QStringLiteral("Tips");
    CLayerData polygon;
    polygon.m_iType = CLayerData::ltRFPolygon;
    polygon.m_strName = QStringLiteral("RF Polygon");
    polygon.m_flThickness = 0.2f;
    const CLayerData cap = Film(0.1f, "Red");
    std::vector<const CLayerData*> layers = {&cap, &polygon, &tips, &pillars};

    CrossSectionView view;
    view.method = model::Method::TwoD;
    view.colorTable = path();
    CDlgShowStack dlg([&] { return layers; }, QStringLiteral("Sub"), true, 2.0f, 4.0f, view,
                      nullptr, stack::CutLayer2D);
    dlg.resize(640, 560);
    for (bool alongY : {false, true}) {
        SCOPED_TRACE(alongY ? "along y" : "along x");
        support::Control<QCheckBox>(dlg, "yxCheck")->setChecked(alongY);
        EXPECT_EQ(dlg.Chart()->ArrowsAlongY(), alongY);
        EXPECT_NEAR(dlg.Drawn().top, 1.4f, 1e-5f);
        ASSERT_EQ(dlg.Drawn().notes.size(), 1u);
        EXPECT_EQ(dlg.Drawn().notes[0].text, "RF Polygon");
        EXPECT_NEAR(dlg.Drawn().notes[0].y2, 1.1f, 1e-5f);
        support::SaveRender(dlg, alongY ? QStringLiteral("cross_section_pillars_y")
                                        : QStringLiteral("cross_section_pillars_x"));
    }
    InstallDiffractionOverlay({});
    CDgmCtrl::SetItemOverlay({});
    EXPECT_TRUE(recorder.empty());
}
