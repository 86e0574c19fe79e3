// The stack cross-section: the rectangles, colours and ranges built from layer records.
#include <QFileInfo>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "support/TempInstall.h"
#include "board/window/RCWADlg.h"
#include "model/LayerData.h"
#include "model/TextFile.h"
#include "support/AccessibleNames.h"
#include "support/MessageRecorder.h"
#include "support/TempFileTest.h"
#include "board/files/DiffractionAngles.h"
#include "views/DgmCtrl.h"
#include "views/DiffractionOverlay.h"
#include "views/DlgShowStack.h"
#include "geometry/Palette.h"
#include "views/StackCrossSection.h"
#include "support/Controls.h"
#include "support/Render.h"

using support::TempInstall;

namespace {

using Rect = std::array<float, 4>;

Rect At(const CrossSectionChart& c, size_t i)
{
    return {c.rects[4 * i], c.rects[4 * i + 1], c.rects[4 * i + 2], c.rects[4 * i + 3]};
}

void ExpectRect(const CrossSectionChart& c, size_t i, const Rect& r)
{
    SCOPED_TRACE(testing::Message() << "rectangle " << i);
    ASSERT_LT(i, c.Count());
    const Rect got = At(c, i);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(got[k], r[k], 1e-5f) << "coordinate " << k;
}

CLayerData Film(float t, const char* id = "")
{
    CLayerData l;
    l.m_iType = CLayerData::ltThinFilm;
    l.m_flThickness = t;
    l.m_medium1.m_strMaterialID = QString::fromLatin1(id);
    return l;
}

CLayerData SequenceLayer(const QString& file, float t)
{
    CLayerData l;
    l.m_iType = CLayerData::ltSequence;
    l.m_flThickness = t;
    l.m_pathSequenceFile = file;
    return l;
}

CRefractionData Area(float xpos, const char* id)
{
    CRefractionData a;
    a.m_flXPos = xpos;
    a.m_strMaterialID = QString::fromLatin1(id);
    return a;
}

CRefractionData Patch(float x1, float y1, float x2, float y2, const char* id)
{
    CRefractionData a;
    a.m_flX1 = x1;
    a.m_flY1 = y1;
    a.m_flX2 = x2;
    a.m_flY2 = y2;
    a.m_strMaterialID = QString::fromLatin1(id);
    return a;
}

class CrossSection : public support::TempFileTest {
protected:
    CrossSection() : TempFileTest("ColorTab.txt")
    {
        // Red, green and blue materials; everything else falls back.
        write("Red 255\nGreen 65280\nBlue 16711680\nSub 8421504\n");
        stack.colorTable = path();
        stack.periodX = 2.0f;
        stack.periodY = 4.0f;
    }
    CrossSectionChart Build(std::vector<const CLayerData*> layers)
    {
        stack.layers = std::move(layers);
        return BuildCrossSection(stack);
    }
    // A 2D sequence file of the layers, the lowest first, written as "Seq. Save" writes them
    // (relative lengths, thicknesses times factor).
    void WriteSequence2D(const char* name, const std::vector<CLayerData>& layers, float factor)
    {
        CTextFile file(path(name), CTextFile::modeCreate | CTextFile::typeText);
        const QString header = QStringLiteral("2D_Stack_Sequence");
        const int count = static_cast<int>(layers.size());
        ASSERT_TRUE(file.AppendValue(valString, &header));
        ASSERT_TRUE(file.AppendValue(valInt, &count, "Number of Layers"));
        for (const CLayerData& layer : layers)
            ASSERT_TRUE(layer.WriteBlock(&file, 1.0f, 1.0f, factor, 0));
        ASSERT_TRUE(file.Save());
    }
    CrossSectionStack stack;
};

}  // namespace

TEST_F(CrossSection, ThinFilmsRangesAndSubstrate)
{
    struct Case {
        const char* name;
        bool recessed;
        const char* substrate;
        float xmin, xmax;
        platform::COLORREF substrateColor;
    };
    const Case cases[] = {
        {"plain", false, "Sub", 0.0f, 2.0f, 8421504},
        {"recessed", true, "Sub", -0.2f, 2.2f, 8421504},
        {"unknown substrate is black", false, "Nothing", 0.0f, 2.0f, 0x000000},
    };
    const CLayerData film = Film(1.0f, "Red");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack.recessed = c.recessed;
        stack.substrateId = QString::fromLatin1(c.substrate);
        const CrossSectionChart chart = Build({&film});
        ASSERT_EQ(chart.Count(), 3u);
        ExpectRect(chart, 0, {0, 1, 2, 0});                     // the film spans the period
        ExpectRect(chart, 1, {c.xmin, 0, c.xmax, -0.11f});      // substrate band
        ExpectRect(chart, 2, {0, 0, 0, 0});                     // closing empty rectangle
        EXPECT_EQ(chart.colors[0], 255u);
        EXPECT_EQ(chart.colors[1], c.substrateColor);
        EXPECT_EQ(chart.colors[2], c.substrateColor);
        EXPECT_NEAR(chart.xmin, c.xmin, 1e-6f);
        EXPECT_NEAR(chart.xmax, c.xmax, 1e-6f);
        EXPECT_NEAR(chart.ymin, -0.11f, 1e-6f);
        EXPECT_NEAR(chart.ymax, 1.1f, 1e-6f);
        EXPECT_NEAR(chart.top, 1.0f, 1e-6f);
    }

    // Layers go from the last row (on the substrate) up; fallback palette entry by count.
    const CLayerData upper = Film(0.5f, "");
    const CLayerData lower = Film(0.25f, "Nothing");
    stack.recessed = false;
    const CrossSectionChart chart = Build({&upper, &lower});
    ExpectRect(chart, 0, {0, 0.25f, 2, 0});
    ExpectRect(chart, 1, {0, 0.75f, 2, 0.25f});
    EXPECT_EQ(chart.colors[0], g_crPalette16[1]);
    EXPECT_EQ(chart.colors[1], g_crPalette16[2]);
}

TEST_F(CrossSection, ProfilesAndSlicedLayers)
{
    CLayerData polygon;
    polygon.m_iType = CLayerData::ltRFPolygon;
    polygon.m_flThickness = 2.0f;
    polygon.m_arrPoints = {0, 0, 0.2f, 1, 0.4f, 0, 0.6f, 1, 0.8f, 0, 1, 0.5f};
    polygon.m_medium1.m_strMaterialID = QStringLiteral("Green");
    const CrossSectionChart poly = Build({&polygon});
    ASSERT_EQ(poly.Count(), 5u * 500u * 2u + 2u);
    // Slice 0 of segment 0: height at its centre, below in medium 2 (fallback blue), above
    // in medium 1.
    ExpectRect(poly, 0, {0, 0.001f * 2, 0.0004f * 2, 0});
    ExpectRect(poly, 1, {0, 2, 0.0004f * 2, 0.001f * 2});
    EXPECT_EQ(poly.colors[0], 0xFF0000u);
    EXPECT_EQ(poly.colors[1], 65280u);

    CLayerData sine;
    sine.m_iType = CLayerData::ltRFSinus;
    sine.m_flThickness = 1.0f;
    sine.m_flX0 = 0.25f;
    const CrossSectionChart wave = Build({&sine});
    ASSERT_EQ(wave.Count(), 1002u);
    const float h = (std::sin((0.001f - 0.25f) * 6.28318f) + 1.0f) * 0.5f;
    ExpectRect(wave, 0, {0, h, 0.004f, 0});

    CLayerData discrete;
    discrete.m_iType = CLayerData::ltRCWADiscrete;
    discrete.m_flThickness = 0.5f;
    discrete.m_arrAreas = {Area(0.3f, "Red"), Area(0.7f, "")};
    const CrossSectionChart strips = Build({&discrete});
    ASSERT_EQ(strips.Count(), 5u);
    ExpectRect(strips, 0, {0, 0.5f, 0.6f, 0});
    ExpectRect(strips, 1, {0.6f, 0.5f, 1.4f, 0});
    ExpectRect(strips, 2, {1.4f, 0.5f, 2, 0});
    EXPECT_EQ(strips.colors[0], 255u);
    EXPECT_EQ(strips.colors[1], g_crPalette16[2]);  // fallback entry 1
    EXPECT_EQ(strips.colors[2], 255u);              // area 0's colour again

    CLayerData gradient;
    gradient.m_iType = CLayerData::ltRCWAGradient;
    gradient.m_flThickness = 1.0f;
    const CrossSectionChart grad = Build({&gradient});
    ASSERT_EQ(grad.Count(), 10u);
    ExpectRect(grad, 7, {1.75f, 1, 2, 0});
    EXPECT_EQ(grad.colors[7], platform::RGB(0, 210, 255));
}

TEST_F(CrossSection, SlicingOutputFile)
{
    // Two slices; a segment is medium 1 when its index block is medium 1's. The top slice
    // starts with medium 2 at x = 0: the profile reaches the period's edge at its top.
    write("'1D_Stack_Sequence'\n2\n"
          "4\n2\n0 // 'A'\n(1.5,0.0)\n0.5\n3 // 'B' *Cauchy*\n1.45\n0.003\n0.0\n1.0\n0.25 0\n"
          "4\n1\n3 // 'B' *Cauchy*\n1.45\n0.003\n0.0\n0.4\n0.75 0\n",
          "out.txt");
    CLayerData sliced;
    sliced.m_iType = CLayerData::ltSlicingPolygon;
    sliced.m_flThickness = 2.0f;
    sliced.m_pathSequenceFile = path("out.txt");
    sliced.m_medium1.m_flN = 1.5f;
    sliced.m_medium2.m_iType = CRefractionData::riCauchy;
    sliced.m_medium2.m_flCoef[0] = 1.45f;
    sliced.m_medium2.m_flCoef[1] = 0.003f;
    const CrossSectionChart chart = Build({&sliced});
    ASSERT_EQ(chart.Count(), 6u);
    ExpectRect(chart, 0, {0, 0.5f, 1, 0});
    ExpectRect(chart, 1, {1, 0.5f, 2, 0});
    ExpectRect(chart, 2, {0, 2, 0.8f, 0.5f});
    ExpectRect(chart, 3, {0.8f, 2, 2, 0.5f});  // closing rectangle, segment 1's colour
    EXPECT_EQ(chart.colors[0], 0xFF0000u);       // medium 1 fallback
    EXPECT_EQ(chart.colors[1], 0x0000FFu);       // medium 2 fallback
    EXPECT_EQ(chart.colors[2], 0x0000FFu);       // medium 2 at x = 0 of the top slice
    EXPECT_EQ(chart.colors[3], chart.colors[2]);
    EXPECT_NEAR(chart.top, 2.0f, 1e-6f);

    // Media are told apart by their values, not by the digits their files gave them: a
    // medium 1 read from a stack file as "1.450000" is the slicing program's "1.45".
    write("3 // 'B' *Cauchy*\n1.450000\n0.003000\n0.000000\n", "stack-media.txt");
    {
        CTextFile media(path("stack-media.txt"), CTextFile::modeRead);
        int line = 0;
        ASSERT_TRUE(sliced.m_medium1.ReadBlock(&media, &line));
    }
    sliced.m_medium2 = CRefractionData();
    const CrossSectionChart swapped = Build({&sliced});
    ASSERT_EQ(swapped.Count(), 6u);
    EXPECT_EQ(swapped.colors[0], 0x0000FFu);       // 'A', medium 2 now
    EXPECT_EQ(swapped.colors[1], 0xFF0000u);       // 'B', medium 1
    EXPECT_EQ(swapped.colors[2], 0xFF0000u);

    // Counts that the file does not hold, a missing file: what is there, never a crash, and
    // the rest of the layer's thickness a marked band (a file read whole rises by its own
    // heights).
    struct Junk {
        const char* text;
        unsigned rects;
        float drawn;  // where the marked band starts; 2: no band
        float top;
    };
    const Junk junk[] = {
        {"h\n2000000000\n4\n999999999\n0\n(1,0)\n0.5\n", 3, 0, 2},
        {"h\n-5\n", 3, 0, 2},
        {"h\n3\n4\n1\n0\n(1,0)\n0.5\n0.5\n4\n", 5, 1, 2},
        {"", 3, 0, 2},
        {"h\n1 slice\n4\n1 segment\n0 // m\n(1,0)\n0.5 right\n0.5 high\n", 4, 2, 1},
    };
    sliced.m_strName = QStringLiteral("Slicing Polygon");
    for (const Junk& j : junk) {
        SCOPED_TRACE(j.text);
        write(j.text, "out.txt");
        const CrossSectionChart got = Build({&sliced});
        EXPECT_EQ(got.Count(), j.rects);
        EXPECT_NEAR(got.top, j.top, 1e-6f);
        if (j.drawn < 2.0f) {
            ExpectRect(got, j.rects - 3, {0, 2, 2, j.drawn});
            ASSERT_EQ(got.notes.size(), 1u);
            EXPECT_EQ(got.notes[0].text, "Slicing Polygon");
            EXPECT_FLOAT_EQ(got.notes[0].y2, j.drawn);
        } else {
            EXPECT_TRUE(got.notes.empty());
        }
    }
    sliced.m_pathSequenceFile = path("gone.txt");
    EXPECT_EQ(Build({&sliced}).Count(), 3u);
}

TEST_F(CrossSection, SequenceFile)
{
    write("color: Green\n1 2 3\n", "film.nk");
    write("'1D_Stack_Sequence'\n"
          "4                    // entries\n"
          "4                    // slice\n"
          "2                    // segments\n"
          "0                    // index 'Red'\n"
          "(1.5,0.0)\n"
          "0.5\n"
          "0                    // index 'Nothing'\n"
          "(1.5,0.0)\n"
          "0.8\n"
          "0.5                  // height\n"
          "1                    // thin film\n"
          "1                    // index 'Blue'\n"
          "'film.nk'\n"
          "0.25\n"
          "7                    // something else\n"
          "1                    // thin film after it\n"
          "0                    // index 'Red'\n"
          "(1.5,0.0)\n"
          "0.25\n",
          "seq.seq");
    CLayerData seq;
    seq.m_iType = CLayerData::ltSequence;
    seq.m_flThickness = 2.0f;
    seq.m_pathSequenceFile = path("seq.seq");
    CRefractionData nk;
    nk.m_pathIndexFile = path("film.nk");
    seq.m_arrAreas = {CRefractionData(), nk};
    seq.m_strName = QStringLiteral("Sequence");
    support::MessageRecorder messages;
    const CrossSectionChart chart = Build({&seq});
    ASSERT_EQ(chart.Count(), 7u);
    ExpectRect(chart, 0, {0, 1, 1, 0});
    ExpectRect(chart, 1, {1, 1, 1.6f, 0});
    ExpectRect(chart, 2, {1.6f, 1, 2, 0});       // closing rectangle always added
    ExpectRect(chart, 3, {0, 1.5f, 2, 1});       // thin film entry 1
    EXPECT_EQ(chart.colors[0], 255u);
    EXPECT_EQ(chart.colors[1], g_crPalette16[1]);  // entry 0's fallback
    EXPECT_EQ(chart.colors[3], 65280u);            // named by the area's n&k file
    // The entries after the one it cannot draw: the rest of the layer, marked.
    ExpectRect(chart, 4, {0, 2, 2, 1.5f});
    ASSERT_EQ(chart.notes.size(), 1u);
    EXPECT_EQ(chart.notes[0].text, "Sequence");
    EXPECT_NEAR(chart.top, 2.0f, 1e-6f);
    EXPECT_EQ(messages.texts(), QStringList{"cross section plot only implemented for "
                                            "sequences containing RCWA-slice or thin film "
                                            "layer"});

    // A sequence layer without a file, or a new one whose file the user has not made yet,
    // is a marked band of its thickness; it says nothing about it either.
    seq.m_pathSequenceFile.clear();
    messages.clear();
    for (const QString& file : {QString(), path("sequence.seq")}) {
        seq.m_pathSequenceFile = file;
        ASSERT_FALSE(QFileInfo::exists(seq.m_pathSequenceFile));
        const CrossSectionChart missing = Build({&seq});
        ASSERT_EQ(missing.Count(), 3u);
        ExpectRect(missing, 0, {0, 2, 2, 0});
        EXPECT_EQ(missing.notes.size(), 1u);
        EXPECT_NEAR(missing.top, 2.0f, 1e-6f);
    }
    EXPECT_TRUE(messages.empty()) << messages.texts().join('\n').toStdString();
}

// The profile slicer names the media that have no identifier "#1", "#2", ... and repeats a
// medium in every slice it crosses: each medium keeps one colour over all its slices, the
// next fallback entry where it first comes; a medium the table names keeps the table's
// colour. Films without an identifier cannot be told apart: each keeps a colour of its own.
TEST_F(CrossSection, SlicesOfOneMediumShareItsColour)
{
    write("'1D_Stack_Sequence'\n6\n"
          "1 // mode\n0 // '#1'   *Direct Input*\n(1.5,0.0)\n0.1 // height\n"
          "4 // mode\n3 // number of partitions\n"
          "0 // '#1'\n(1.5,0.0)\n0.3\n0 // '#2'\n(2.0,0.0)\n0.7\n0 // '#1'\n(1.5,0.0)\n1.0\n"
          "0.1 // height\n"
          "4 // mode\n3 // number of partitions\n"
          "0 // '#1'\n(1.5,0.0)\n0.4\n0 // 'Red'\n(2.0,0.0)\n0.5\n0 // '#2'\n(2.0,0.0)\n1.0\n"
          "0.1 // height\n"
          "1 // mode\n0 // '#2'\n(2.0,0.0)\n0.1 // height\n"
          "1 // mode\n0 // ''\n(3.0,0.0)\n0.1 // height\n"
          "1 // mode\n0 // ''\n(4.0,0.0)\n0.1 // height\n",
          "multi.seq");
    CLayerData multi;
    multi.m_iType = CLayerData::ltMultiSlice;
    multi.m_pathSequenceFile = path("multi.seq");
    const CrossSectionChart chart = Build({&multi});
    ASSERT_EQ(chart.Count(), 1u + 4u + 4u + 1u + 1u + 1u + 2u);
    const platform::COLORREF first = g_crPalette16[1], second = g_crPalette16[2];
    const std::vector<platform::COLORREF> expected = {
        first,                               // film #1
        first, second, first, first,         // slice: #1, #2, #1 and the closing in #1
        first, 255u, second, first,          // slice: #1, Red, #2 and the closing in #1
        second,                              // film #2
        g_crPalette16[3], g_crPalette16[4],  // two films without identifier
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(chart.colors[i], expected[i]) << "rectangle " << i;

    // The same in a 2D sequence file: its films of one medium share a colour.
    stack.method = model::Method::TwoD;
    WriteSequence2D("films.seq", {Film(1.0f, "#1"), Film(1.0f, "#2"), Film(1.0f, "#1")}, 1.0f / 3);
    const CLayerData seq = SequenceLayer(path("films.seq"), 1.0f);
    const CrossSectionChart films = Build({&seq});
    ASSERT_EQ(films.Count(), 3u + 2u);
    EXPECT_EQ(films.colors[0], first);
    EXPECT_EQ(films.colors[1], second);
    EXPECT_EQ(films.colors[2], first);
}

TEST_F(CrossSection, TwoDimensionalCut)
{
    stack.method = model::Method::TwoD;
    stack.periodX = 2.0f;
    stack.periodY = 4.0f;
    CLayerData patch;
    patch.m_iType = CLayerData::ltPatch;
    patch.m_flThickness = 1.0f;
    patch.m_medium1.m_strMaterialID = QStringLiteral("Blue");
    struct Case {
        const char* name;
        float cut;
        bool alongY;
        std::vector<CRefractionData> patches;
        std::vector<Rect> rects;
        std::vector<platform::COLORREF> colors;
    };
    const Case cases[] = {
        {"through the patch", 0.5f, false, {Patch(0.25f, 0.75f, 0.75f, 0.25f, "Red")},
         {{0.5f, 1, 1.5f, 0}, {0, 1, 0.5f, 0}, {1.5f, 1, 2, 0}},
         {255, 16711680, 16711680}},
        {"beside the patch", 0.9f, false, {Patch(0.25f, 0.75f, 0.75f, 0.25f, "Red")},
         {{0, 1, 2, 0}},
         {16711680}},
        {"along y", 0.5f, true, {Patch(0.25f, 0.5f, 0.75f, 0.0f, "Red")},
         {{0, 1, 2, 0}, {2, 1, 4, 0}},
         {255, 16711680}},
        {"ordered by start, equal starts latest first", 0.5f, false,
         {Patch(0.5f, 1, 1, 0, "Red"), Patch(0.0f, 1, 0.25f, 0, "Green"),
          Patch(0.5f, 1, 0.75f, 0, "")},
         {{0, 1, 0.5f, 0}, {1, 1, 1.5f, 0}, {1, 1, 2, 0}, {0.5f, 1, 1, 0}},
         {65280, g_crPalette16[1], 255, 16711680}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack.cutPosition = c.cut;
        stack.cutAlongY = c.alongY;
        patch.m_arrAreas = c.patches;
        const CrossSectionChart chart = Build({&patch});
        ASSERT_EQ(chart.Count(), c.rects.size() + 2);
        for (size_t i = 0; i < c.rects.size(); ++i) {
            ExpectRect(chart, i, c.rects[i]);
            EXPECT_EQ(chart.colors[i], c.colors[i]) << "rectangle " << i;
        }
        EXPECT_NEAR(chart.xmax, c.alongY ? 4.0f : 2.0f, 1e-6f);
    }

    // Without the editor's cutter an ellipse layer is not drawn but still takes its height,
    // marked.
    CLayerData ellipse;
    ellipse.m_iType = CLayerData::ltEllipse;
    const CLayerData film = Film(0.5f);
    const CrossSectionChart chart = Build({&film, &ellipse});
    ASSERT_EQ(chart.Count(), 4u);
    ExpectRect(chart, 0, {0, 1, 2, 0});
    ExpectRect(chart, 1, {0, 1.5f, 2, 1});
    EXPECT_EQ(chart.notes.size(), 1u);
    EXPECT_NEAR(chart.top, 1.5f, 1e-6f);
}

// Media the colour table does not name: within a layer one medium has one colour and
// different media have different ones, in the patches and gaps of a 2D patch layer (its
// medium 1 keeps the fallback entry of its place, as a film there does) and in the two media
// of an RF polygon or sine (medium 1 keeps the blue it had). The colours the table names stay.
TEST_F(CrossSection, EveryMediumOfAPatchOrProfileLayerHasItsOwnColour)
{
    const auto entry = [](int k) { return g_crPalette16[1 + k]; };
    stack.method = model::Method::TwoD;
    stack.periodX = 2.0f;
    stack.periodY = 3.0f;
    stack.cutPosition = 0.6f;
    CLayerData patch;
    patch.m_iType = CLayerData::ltPatch;
    patch.m_strName = QStringLiteral("Patch");
    patch.m_flThickness = 1.0f;
    patch.m_medium1.m_strMaterialID = QStringLiteral("Water");
    const CLayerData film = Film(0.5f);
    struct Case {
        const char* name;
        std::vector<CRefractionData> patches;
        std::vector<const CLayerData*> layers;
        // Colours of the crossing patches by their start, then of the gaps.
        std::vector<platform::COLORREF> colors;
    };
    const Case cases[] = {
        {"a Si3N4 and a Mix patch on Water",
         {Patch(0.1f, 0.8f, 0.4f, 0.2f, "Si3N4"), Patch(0.6f, 0.7f, 0.9f, 0.5f, "Mix")},
         {&patch},
         {entry(1), entry(2), entry(0), entry(0), entry(0)}},
        {"patches of one medium share it, one of the layer's medium takes the gaps' colour",
         {Patch(0.1f, 0.8f, 0.2f, 0.2f, "Si3N4"), Patch(0.3f, 0.8f, 0.4f, 0.2f, "Water"),
          Patch(0.6f, 0.7f, 0.9f, 0.5f, "Si3N4")},
         {&patch},
         {entry(1), entry(0), entry(1), entry(0), entry(0), entry(0), entry(0)}},
        {"patches without an identifier cannot be told apart; a named one keeps its colour",
         {Patch(0.1f, 0.8f, 0.2f, 0.2f, ""), Patch(0.3f, 0.8f, 0.4f, 0.2f, "Red"),
          Patch(0.6f, 0.7f, 0.9f, 0.5f, "")},
         {&patch},
         {entry(1), 255u, entry(2), entry(0), entry(0), entry(0), entry(0)}},
        {"over a film the layer's medium keeps entry 1, its patches take the next ones",
         {Patch(0.1f, 0.8f, 0.4f, 0.2f, "Si3N4"), Patch(0.6f, 0.7f, 0.9f, 0.5f, "Mix")},
         {&patch, &film},
         {entry(2), entry(3), entry(1), entry(1), entry(1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        patch.m_arrAreas = c.patches;
        const CrossSectionChart chart = Build(c.layers);
        const size_t from = c.layers.size() - 1;   // after the film below
        ASSERT_EQ(chart.Count(), from + c.colors.size() + 2);
        for (size_t i = 0; i < c.colors.size(); ++i)
            EXPECT_EQ(chart.colors[from + i], c.colors[i]) << "rectangle " << from + i;
    }

    // The same within a 2D sequence file: its media are numbered over the whole file.
    patch.m_arrAreas = {Patch(0.1f, 0.8f, 0.4f, 0.2f, "Si3N4")};
    WriteSequence2D("patch.seq", {patch, Film(1.0f, "Glass")}, 0.5f);
    const CLayerData seq = SequenceLayer(path("patch.seq"), 1.0f);
    const CrossSectionChart inFile = Build({&seq});
    ASSERT_EQ(inFile.Count(), 4u + 2u);
    EXPECT_EQ(inFile.colors[0], entry(1));   // Si3N4
    EXPECT_EQ(inFile.colors[1], entry(0));   // Water
    EXPECT_EQ(inFile.colors[2], entry(0));
    EXPECT_EQ(inFile.colors[3], entry(2));   // the Glass film above

    // A picture to look at: the Si3N4 and Mix patches on Water over a film.
    patch.m_arrAreas = cases[0].patches;
    std::vector<const CLayerData*> layers{&patch, &film};
    CrossSectionView view;
    view.method = model::Method::TwoD;
    view.colorTable = path();
    CDlgShowStack dlg([&] { return layers; }, QString(), true, 2.0f, 3.0f, view);
    dlg.resize(640, 520);
    auto* cut = support::Control<QLineEdit>(dlg, "yCoordinateEdit");
    cut->setText(QStringLiteral("0.6"));
    dlg.OnKillFocusCut();
    support::SaveRender(dlg, QStringLiteral("cross_section_patch_media"));

    // 1D: the two media of a profile, below it medium 2 and above it medium 1.
    stack.method = model::Method::Classic1D;
    const platform::COLORREF blue = 0xFF0000;
    for (const int type : {int(CLayerData::ltRFPolygon), int(CLayerData::ltRFSinus)}) {
        CLayerData profile;
        profile.m_iType = type;
        profile.m_flThickness = 1.0f;
        const struct {
            const char* medium1;
            const char* medium2;
            platform::COLORREF above, below;
        } media[] = {
            {"A", "B", blue, entry(11)},
            {"A", "A", blue, blue},
            {"", "", blue, entry(11)},
            {"Red", "B", 255u, blue},
            {"Red", "Green", 255u, 65280u},
        };
        for (const auto& m : media) {
            SCOPED_TRACE(testing::Message() << "type " << type << ": " << m.medium1 << " over "
                                            << m.medium2);
            profile.m_medium1.m_strMaterialID = QString::fromLatin1(m.medium1);
            profile.m_medium2.m_strMaterialID = QString::fromLatin1(m.medium2);
            const CrossSectionChart chart = Build({&profile});
            ASSERT_GT(chart.Count(), 4u);
            EXPECT_EQ(chart.colors[0], m.below);
            EXPECT_EQ(chart.colors[1], m.above);
            EXPECT_EQ(chart.colors[chart.Count() - 4], m.below);
            EXPECT_EQ(chart.colors[chart.Count() - 3], m.above);
        }
    }
    CLayerData polygon;
    polygon.m_iType = CLayerData::ltRFPolygon;
    polygon.m_flThickness = 1.0f;
    polygon.m_medium1.m_strMaterialID = QStringLiteral("A");
    polygon.m_medium2.m_strMaterialID = QStringLiteral("B");
    std::vector<const CLayerData*> profiles{&polygon};
    view.method = model::Method::Classic1D;
    CDlgShowStack profileDlg([&] { return profiles; }, QString(), false, 2.0f, -1.0f, view);
    profileDlg.resize(640, 520);
    support::SaveRender(profileDlg, QStringLiteral("cross_section_profile_media"));
}

TEST_F(CrossSection, TwoDimensionalSequenceLayer)
{
    // A 2D sequence file of a film, a patch layer and an RF sine (a 1D type), 1, 2 and 1 µm
    // thick, its lengths relative to the period as the stack editor's "Seq. Save" writes
    // them. The sequence layer is 0.5 thick: each of them takes its share of that.
    stack.method = model::Method::TwoD;
    stack.substrateId = QStringLiteral("Sub");
    CLayerData film = Film(1.0f, "Red");
    CLayerData patch;
    patch.m_iType = CLayerData::ltPatch;
    patch.m_flThickness = 2.0f;
    patch.m_medium1.m_strMaterialID = QStringLiteral("Blue");
    patch.m_arrAreas = {Patch(0.25f, 0.75f, 0.75f, 0.25f, "Green")};
    CLayerData sine;
    sine.m_iType = CLayerData::ltRFSinus;
    sine.m_strName = QStringLiteral("Wave");
    auto writeSequence = [&](const char* name, const char* header, int count,
                             std::vector<const CLayerData*> blocks) {
        CTextFile file(path(name), CTextFile::modeCreate | CTextFile::typeText);
        const QString h = QString::fromLatin1(header);
        ASSERT_TRUE(file.AppendValue(valString, &h));
        ASSERT_TRUE(file.AppendValue(valInt, &count, "Number of Layers"));
        for (const CLayerData* b : blocks)
            ASSERT_TRUE(b->WriteBlock(&file, 1.0f, 1.0f, 1.0f, 0));
        ASSERT_TRUE(file.Save());
    };
    writeSequence("three.seq", "2D_Stack_Sequence", 3, {&film, &patch, &sine});
    CLayerData seq;
    seq.m_iType = CLayerData::ltSequence;
    seq.m_strName = QStringLiteral("Pillars");
    seq.m_flThickness = 0.5f;
    seq.m_pathSequenceFile = path("three.seq");
    const CLayerData cover = Film(0.1f, "Green");

    struct Case {
        const char* name;
        bool alongY;
        std::vector<Rect> rects;
        std::vector<platform::COLORREF> colors;
    };
    const Case cases[] = {
        {"along x",
         false,
         {{0, 0.125f, 2, 0},
          {0.5f, 0.375f, 1.5f, 0.125f},
          {0, 0.375f, 0.5f, 0.125f},
          {1.5f, 0.375f, 2, 0.125f},
          {0, 0.5f, 2, 0.375f},
          {0, 0.6f, 2, 0.5f}},
         {255, 65280, 16711680, 16711680, 0xD8D8D8, 65280}},
        {"along y",
         true,
         {{0, 0.125f, 4, 0},
          {1, 0.375f, 3, 0.125f},
          {0, 0.375f, 1, 0.125f},
          {3, 0.375f, 4, 0.125f},
          {0, 0.5f, 4, 0.375f},
          {0, 0.6f, 4, 0.5f}},
         {255, 65280, 16711680, 16711680, 0xD8D8D8, 65280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack.cutAlongY = c.alongY;
        const CrossSectionChart chart = Build({&cover, &seq});
        ASSERT_EQ(chart.Count(), c.rects.size() + 2);
        for (size_t i = 0; i < c.rects.size(); ++i) {
            ExpectRect(chart, i, c.rects[i]);
            EXPECT_EQ(chart.colors[i], c.colors[i]) << "rectangle " << i;
        }
        ASSERT_EQ(chart.notes.size(), 1u);  // the sine, which a cut cannot show
        EXPECT_EQ(chart.notes[0].text, "Wave");
        EXPECT_NEAR(chart.top, 0.6f, 1e-6f);
    }

    // What the cut cannot show is a marked band as thick as the layer, named: a 1D type in
    // the stack itself, a file that is no 2D sequence, one that stops early, one that names
    // itself.
    stack.cutAlongY = false;
    CLayerData polygon;
    polygon.m_iType = CLayerData::ltRFPolygon;
    polygon.m_flThickness = 0.5f;
    polygon.m_strName = QStringLiteral("Pillars");
    writeSequence("one.seq", "1D_Stack_Sequence", 1, {&film});
    writeSequence("short.seq", "2D_Stack_Sequence", 3, {&film, &patch});
    CLayerData self = seq;
    self.m_flThickness = 1.0f;
    self.m_pathSequenceFile = path("self.seq");
    writeSequence("self.seq", "2D_Stack_Sequence", 1, {&self});
    support::MessageRecorder messages;
    for (const char* file : {"", "one.seq", "short.seq", "self.seq", "gone.seq"}) {
        SCOPED_TRACE(file);
        seq.m_pathSequenceFile = *file ? path(file) : QString();
        const CrossSectionChart chart = Build({&cover, *file ? &seq : &polygon});
        ASSERT_EQ(chart.Count(), 4u);
        ExpectRect(chart, 0, {0, 0.5f, 2, 0});
        EXPECT_EQ(chart.colors[0], 0xD8D8D8u);
        ExpectRect(chart, 1, {0, 0.6f, 2, 0.5f});
        ASSERT_EQ(chart.notes.size(), 1u);
        EXPECT_EQ(chart.notes[0].text, "Pillars");
        EXPECT_FLOAT_EQ(chart.notes[0].y1, 0.5f);
        EXPECT_FLOAT_EQ(chart.notes[0].y2, 0.0f);
        EXPECT_NEAR(chart.top, 0.6f, 1e-6f);
    }
    EXPECT_TRUE(messages.empty()) << messages.texts().join('\n').toStdString();
}

// A 2D sequence layer's lengths are relative to the period when the stack editor saved the
// file ("Seq. Save") and µm of the stack's periods when a cone's slicing wrote it; the
// comments of the lines tell which, and the names of the cone's slices, which the sequence
// editor keeps when it saves the file again with its own comments. Either way the same
// ellipse is drawn at its size. A file whose kind cannot be told (no writer's comments, or
// both writers' in one file) is marked.
TEST_F(CrossSection, ASequenceFileIsDrawnAtItsSizeWhicheverWriterMadeIt)
{
    stack.method = model::Method::TwoD;   // periods 2 x 4 µm
    // The cut of an ellipse as the layer pages' raster gives it, reduced to its x extent.
    stack.cutLayer = [](const CLayerData& l, float, bool) {
        const float from = 0.5f + l.m_flSx1 - l.m_flCDx1 / 2, to = from + l.m_flCDx1;
        return std::vector<CutBand>{{1.0f,
                                     {{0.0f, from, QStringLiteral("Blue"), 0},
                                      {from, to, QStringLiteral("Red"), 0},
                                      {to, 1.0f, QStringLiteral("Blue"), 0}}}};
    };
    CLayerData ellipse;
    ellipse.m_iType = CLayerData::ltEllipse;
    ellipse.m_flThickness = 0.5f;
    ellipse.m_flCDx1 = 0.6f;
    ellipse.m_flCDy1 = 0.5f;
    ellipse.m_flSx1 = 0.1f;
    ellipse.m_flSy1 = 0.0f;
    ellipse.m_medium1.m_strMaterialID = QStringLiteral("Blue");
    ellipse.m_medium2.m_strMaterialID = QStringLiteral("Red");
    auto begin = [&](const char* name, int count) {
        auto file = std::make_unique<CTextFile>(path(name), CTextFile::modeCreate | CTextFile::typeText);
        const QString header = QStringLiteral("2D_Stack_Sequence");
        EXPECT_TRUE(file->AppendValue(valString, &header));
        EXPECT_TRUE(file->AppendValue(valInt, &count, "Number of Layers"));
        return file;
    };
    // A slice as the cone's slicing writes it, in µm; geometry gives the comment of its
    // ellipse line (the cone's own, or none after a hand edit).
    auto coneSlice = [&](CTextFile& file, const char* geometry) {
        const int id = 9, resolution = 8;
        const float power = 2.0f, angle = 0.0f, thickness = 0.5f;
        const float lengths[4] = {2.0f * 0.6f, 4.0f * 0.5f, 2.0f * 0.1f, 0.0f};
        EXPECT_TRUE(file.AppendValue(valInt, &id, QStringLiteral("#####Slice #:   1 #####")) &&
                    ellipse.m_medium1.WriteBlock(&file) && ellipse.m_medium2.WriteBlock(&file) &&
                    file.AppendValue(valFloat, &power, "Ellipse Power") &&
                    file.AppendValue(valFloat4, lengths, geometry) &&
                    file.AppendValue(valFloat, &angle, "Rotation Angle") &&
                    file.AppendValue(valInt, &resolution, "Ellipse Resolution Power") &&
                    file.AppendValue(valFloat, &thickness, "Layer Thickness Ellipse           #####"));
    };
    {
        auto file = begin("cone.seq", 1);
        coneSlice(*file, "CDx,CDy,Sx,Sy Top");
        EXPECT_TRUE(file->Save());
    }
    {
        auto file = begin("saved.seq", 1);   // "Seq. Save": periods 1.0
        EXPECT_TRUE(ellipse.WriteBlock(file.get(), 1.0f, 1.0f, 2.0f, 0));
        EXPECT_TRUE(file->Save());
    }
    {
        // The cone's file saved again by the sequence editor: the editor's comments, the
        // slice's name and its µm as they were read.
        auto file = begin("resaved.seq", 1);
        CLayerData slice = ellipse;
        slice.m_strName = QStringLiteral("Slice #:   1");
        slice.m_flCDx1 = 2.0f * 0.6f;
        slice.m_flCDy1 = 4.0f * 0.5f;
        slice.m_flSx1 = 2.0f * 0.1f;
        EXPECT_TRUE(slice.WriteBlock(file.get(), 1.0f, 1.0f, 2.0f, 0));
        EXPECT_TRUE(file->Save());
    }
    {
        auto file = begin("edited.seq", 1);
        coneSlice(*file, nullptr);
        EXPECT_TRUE(file->Save());
    }
    {
        auto file = begin("mixed.seq", 2);
        coneSlice(*file, "CDx,CDy,Sx,Sy Top");
        EXPECT_TRUE(ellipse.WriteBlock(file.get(), 1.0f, 1.0f, 2.0f, 0));
        EXPECT_TRUE(file->Save());
    }
    {
        // Films hold no lengths: a file of films alone is drawn whoever wrote it.
        auto file = begin("films.seq", 1);
        const CLayerData film = Film(1.0f, "Green");
        EXPECT_TRUE(film.WriteBlock(file.get(), 2.0f, 4.0f, 1.0f, 0));
        EXPECT_TRUE(file->Save());
    }
    CLayerData seq;
    seq.m_iType = CLayerData::ltSequence;
    seq.m_strName = QStringLiteral("Holes");
    seq.m_flThickness = 1.0f;
    support::MessageRecorder messages;
    for (const char* name : {"cone.seq", "saved.seq", "resaved.seq"}) {
        SCOPED_TRACE(name);
        seq.m_pathSequenceFile = path(name);
        const CrossSectionChart chart = Build({&seq});
        ASSERT_EQ(chart.Count(), 3u + 2u);
        ExpectRect(chart, 0, {0, 1, 0.6f, 0});
        ExpectRect(chart, 1, {0.6f, 1, 1.8f, 0});
        ExpectRect(chart, 2, {1.8f, 1, 2, 0});
        EXPECT_EQ(chart.colors[1], 255u);
        EXPECT_TRUE(chart.notes.empty());
    }
    for (const char* name : {"edited.seq", "mixed.seq"}) {
        SCOPED_TRACE(name);
        seq.m_pathSequenceFile = path(name);
        const CrossSectionChart chart = Build({&seq});
        ASSERT_EQ(chart.Count(), 1u + 2u);
        ExpectRect(chart, 0, {0, 1, 2, 0});
        EXPECT_EQ(chart.colors[0], 0xD8D8D8u);
        ASSERT_EQ(chart.notes.size(), 1u);
        EXPECT_TRUE(chart.notes[0].text.startsWith("Holes")) << chart.notes[0].text.toStdString();
        EXPECT_TRUE(chart.notes[0].text.contains("relative")) << chart.notes[0].text.toStdString();
    }
    seq.m_pathSequenceFile = path("films.seq");
    const CrossSectionChart films = Build({&seq});
    ASSERT_EQ(films.Count(), 1u + 2u);
    EXPECT_EQ(films.colors[0], 65280u);
    EXPECT_TRUE(films.notes.empty());
    EXPECT_TRUE(messages.empty()) << messages.texts().join('\n').toStdString();

    // A picture to look at: the saved sequence under a file that could be either.
    CLayerData saved = seq, edited = seq;
    saved.m_pathSequenceFile = path("saved.seq");
    edited.m_pathSequenceFile = path("edited.seq");
    std::vector<const CLayerData*> layers{&edited, &saved};
    CrossSectionView view;
    view.method = model::Method::TwoD;
    view.colorTable = path();
    CDlgShowStack dlg([&] { return layers; }, QString(), true, 2.0f, 4.0f, view, nullptr,
                      stack.cutLayer);
    dlg.resize(640, 520);
    support::SaveRender(dlg, QStringLiteral("cross_section_2d_sequence_kinds"));
}

TEST_F(CrossSection, EveryLayerTakesItsHeightIn1DAndCMethod)
{
    // 1D: a multi-layer slicing layer is drawn from the profile slicer's file (heights in µm,
    // the layer's thickness 1); a layer of a type the method does not draw is a marked band.
    write("'1D_Stack_Sequence'\n2\n1 // mode\n0 // 'Red'\n(1.5,0.0)\n0.2 // height\n"
          "1 // mode\n0 // 'Blue'\n(1.5,0.0)\n0.1 // height\n",
          "multi.seq");
    CLayerData multi;
    multi.m_iType = CLayerData::ltMultiSlice;
    multi.m_pathSequenceFile = path("multi.seq");
    CLayerData ellipse;
    ellipse.m_iType = CLayerData::ltEllipse;
    ellipse.m_flThickness = 0.4f;
    ellipse.m_strName = QStringLiteral("Ellipse");
    const CLayerData top = Film(0.5f, "Green");
    CrossSectionChart chart = Build({&top, &ellipse, &multi});
    ASSERT_EQ(chart.Count(), 6u);
    ExpectRect(chart, 0, {0, 0.2f, 2, 0});
    ExpectRect(chart, 1, {0, 0.3f, 2, 0.2f});
    EXPECT_EQ(chart.colors[0], 255u);
    EXPECT_EQ(chart.colors[1], 16711680u);
    ExpectRect(chart, 2, {0, 0.7f, 2, 0.3f});
    ExpectRect(chart, 3, {0, 1.2f, 2, 0.7f});
    ASSERT_EQ(chart.notes.size(), 1u);
    EXPECT_EQ(chart.notes[0].text, "Ellipse");
    EXPECT_NEAR(chart.top, 1.2f, 1e-6f);

    // C-method: a sequence row is a plane whose region, as thick as the row, is marked;
    // on top it is a marked band of its own.
    stack.method = model::Method::CMethod1D;
    CLayerData seq;
    seq.m_iType = CLayerData::ltSequence;
    seq.m_flThickness = 0.4f;
    seq.m_strName = QStringLiteral("Seq");
    const CLayerData bottom = Film(0.5f, "Red");
    chart = Build({&top, &seq, &bottom});
    ASSERT_EQ(chart.Count(), 4u);
    ExpectRect(chart, 0, {0, 0.5f, 2, 0});
    ExpectRect(chart, 1, {0, 0.9f, 2, 0.5f});
    EXPECT_EQ(chart.colors[1], 0xD8D8D8u);
    ASSERT_EQ(chart.notes.size(), 1u);
    EXPECT_EQ(chart.notes[0].text, "Seq");
    EXPECT_NEAR(chart.top, 0.9f, 1e-6f);
    chart = Build({&seq, &bottom});
    ASSERT_EQ(chart.Count(), 4u);
    ExpectRect(chart, 1, {0, 0.9f, 2, 0.5f});
    EXPECT_EQ(chart.notes.size(), 1u);
    EXPECT_NEAR(chart.top, 0.9f, 1e-6f);

    // Under a profile the sequence row's region reaches up to the profile: all of its grey is
    // hatched, not only the band of the row's own thickness; the name stands once, on that
    // band.
    CLayerData poly;
    poly.m_iType = CLayerData::ltRFPolygon;
    poly.m_flThickness = 0.3f;
    poly.m_flDistance = 0.3f;
    poly.m_arrPoints = {0, 0, 0.5f, 1, 1, 0};
    chart = Build({&poly, &seq, &bottom});
    size_t grey = 0;
    for (size_t i = 0; i < chart.Count(); ++i) {
        if (chart.colors[i] != 0xD8D8D8u)
            continue;
        ++grey;
        const Rect r = At(chart, i);
        const bool hatched = std::any_of(chart.notes.begin(), chart.notes.end(), [&](const DgmNote& n) {
            return n.x1 <= r[0] + 1e-6f && n.x2 >= r[2] - 1e-6f && n.y1 >= r[1] - 1e-6f &&
                   n.y2 <= r[3] + 1e-6f;
        });
        EXPECT_TRUE(hatched) << "rectangle " << i << " at x " << r[0] << " up to " << r[1];
    }
    EXPECT_EQ(grey, 2u * 500u);
    const auto named = std::count_if(chart.notes.begin(), chart.notes.end(),
                                     [](const DgmNote& n) { return !n.text.isEmpty(); });
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(std::any_of(chart.notes.begin(), chart.notes.end(), [](const DgmNote& n) {
        return n.text == "Seq" && std::fabs(n.y1 - 0.9f) < 1e-6f && std::fabs(n.y2 - 0.5f) < 1e-6f;
    }));
    CrossSectionView view;
    view.method = model::Method::CMethod1D;
    view.colorTable = path();
    std::vector<const CLayerData*> layers{&poly, &seq, &bottom};
    CDlgShowStack dlg([&] { return layers; }, QString(), false, 2.0f, 1.0f, view);
    dlg.resize(640, 520);
    support::SaveRender(dlg, QStringLiteral("cross_section_cmethod_sequence_row"));
}

TEST_F(CrossSection, CMethodRegionsBetweenInterfaces)
{
    stack.method = model::Method::CMethod1D;
    stack.substrateId = QStringLiteral("Sub");
    // Two flat interfaces: one band of the lower one's medium.
    const CLayerData top = Film(0.3f, "Green");
    const CLayerData bottom = Film(0.5f, "Red");
    CrossSectionChart chart = Build({&top, &bottom});
    ASSERT_EQ(chart.Count(), 3u);
    ExpectRect(chart, 0, {0, 0.5f, 2, 0});
    EXPECT_EQ(chart.colors[0], 255u);
    EXPECT_NEAR(chart.top, 0.5f, 1e-6f);

    // A polygon interface on the substrate under a flat one: substrate slices up to the
    // profile, then the region from the profile to the flat interface at its distance.
    CLayerData poly;
    poly.m_iType = CLayerData::ltRFPolygon;
    poly.m_flThickness = 1.0f;
    poly.m_flDistance = 2.0f;
    poly.m_arrPoints = {0, 0, 1, 1};
    chart = Build({&top, &poly});
    ASSERT_EQ(chart.Count(), 500u + 500u + 2u);
    ExpectRect(chart, 0, {0, 0.001f, 0.004f, 0});
    EXPECT_EQ(chart.colors[0], 8421504u);
    ExpectRect(chart, 500, {0, 2, 0.004f, 0.001f});
    EXPECT_EQ(chart.colors[500], g_crPalette16[2]);  // region 0: fallback entry 1
    EXPECT_NEAR(chart.top, 2.0f, 1e-6f);

    // One profile row alone: no region, the stack's height still shown above it, and the
    // arrows start on its peaks.
    chart = Build({&poly});
    EXPECT_EQ(chart.Count(), 502u);
    EXPECT_NEAR(chart.ymax, 1.1f, 1e-6f);
    EXPECT_NEAR(chart.top, 1.0f, 1e-6f);
}

TEST_F(CrossSection, CMethodLayersParallelToTheInterfaceAbove)
{
    // Films parallel to a sine of depth 0.2: each row below the sine takes its shape, so its
    // region is a film of even thickness (its distance) in its own medium; the arrows start
    // on the sine's peaks on top of them.
    stack.method = model::Method::CMethod1D;
    stack.substrateId = QStringLiteral("Sub");
    CLayerData sine;
    sine.m_iType = CLayerData::ltRFSinus;
    sine.m_flThickness = 0.2f;
    CLayerData gold = Film(0.1f, "Red");
    gold.m_iType = CLayerData::ltCParallel;
    CLayerData under = Film(0.05f, "Green");
    under.m_iType = CLayerData::ltCParallel;
    const CrossSectionChart chart = Build({&sine, &gold, &under});
    ASSERT_EQ(chart.Count(), 3 * 500u + 2u);
    struct Region {
        size_t first;
        platform::COLORREF color;
        float base, thickness;
    };
    for (const Region& r : {Region{0, 8421504u, 0.0f, 0.0f}, Region{500, 65280u, 0.0f, 0.05f},
                            Region{1000, 255u, 0.05f, 0.1f}}) {
        for (size_t i = r.first; i < r.first + 500; i += 125) {
            SCOPED_TRACE(testing::Message() << "rectangle " << i);
            const Rect got = At(chart, i);
            const float xc = (got[0] + got[2]) / 2 / stack.periodX;
            const float wave = (std::sin((xc - sine.m_flX0) * 6.28318f) + 1) * 0.5f * 0.2f;
            EXPECT_EQ(chart.colors[i], r.color);
            if (r.first == 0) {  // the substrate up to the sine
                EXPECT_NEAR(got[1], wave, 1e-5f);
                EXPECT_NEAR(got[3], 0.0f, 1e-6f);
            } else {
                EXPECT_NEAR(got[3], r.base + wave, 1e-5f);
                EXPECT_NEAR(got[1] - got[3], r.thickness, 1e-5f);
            }
        }
    }
    EXPECT_NEAR(chart.top, 0.35f, 1e-6f);

    // A parallel layer with no interface above it is a plane.
    const CLayerData lonely = gold;
    const CLayerData film = Film(0.5f, "Blue");
    const CrossSectionChart flat = Build({&lonely, &film});
    ASSERT_EQ(flat.Count(), 3u);
    ExpectRect(flat, 0, {0, 0.5f, 2, 0});
    EXPECT_NEAR(flat.top, 0.5f, 1e-6f);
}

TEST_F(CrossSection, RendersWithTheOrders)
{
    // Pictures to look at: a 1D stack lit at azimuth 135 degrees (the wave comes from the
    // upper right) and a C-method sine under a gold film parallel to it, with their arrows.
    const QString report = m_dir.filePath(QStringLiteral("Talven_Diff_Angles.txt"));
    DiffractionOverlaySource source;
    source.showOrders = [] { return true; };
    source.reportPath = [report] { return report; };
    InstallDiffractionOverlay(source);
    board::GratingMedia media;
    media.period = 2.0f;
    media.nSub = 1.5f;
    auto writeReport = [&](model::Method method, float phi) {
        const board::GratingIncidence in{method, 0.8f, 30.0f, phi, -2, 2};
        board::WriteDiffractionReport(report, in, media, board::ComputeDiffractionAngles(in, media));
    };
    CrossSectionView view;
    view.colorTable = path();

    CLayerData poly;
    poly.m_iType = CLayerData::ltRFPolygon;
    poly.m_flThickness = 0.5f;
    poly.m_arrPoints = {0, 0, 0.2f, 0, 0.3f, 1, 0.7f, 1, 0.8f, 0, 1, 0};
    poly.m_medium2.m_strMaterialID = QStringLiteral("Green");
    CLayerData discrete;
    discrete.m_iType = CLayerData::ltRCWADiscrete;
    discrete.m_flThickness = 0.3f;
    discrete.m_arrAreas = {Area(0.3f, "Red"), Area(0.7f, "Blue")};
    const CLayerData film = Film(0.2f, "Red");
    std::vector<const CLayerData*> layers{&poly, &discrete, &film};
    view.method = model::Method::Conical1D;
    writeReport(model::Method::Conical1D, 135.0f);
    {
        CDlgShowStack dlg([&] { return layers; }, QStringLiteral("Sub"), false, 2.0f, 1.0f, view);
        EXPECT_NEAR(dlg.Drawn().top, 1.0f, 1e-6f);
        dlg.resize(640, 520);
        support::SaveRender(dlg, QStringLiteral("cross_section_1d_azimuth_135"));
    }

    CLayerData sine;
    sine.m_iType = CLayerData::ltRFSinus;
    sine.m_flThickness = 0.3f;
    CLayerData gold = Film(0.15f, "Red");
    gold.m_iType = CLayerData::ltCParallel;
    layers = {&sine, &gold};
    view.method = model::Method::CMethod1D;
    writeReport(model::Method::CMethod1D, 0.0f);
    {
        CDlgShowStack dlg([&] { return layers; }, QStringLiteral("Sub"), false, 2.0f, 1.0f, view);
        EXPECT_NEAR(dlg.Drawn().top, 0.45f, 1e-6f);
        dlg.resize(640, 520);
        support::SaveRender(dlg, QStringLiteral("cross_section_cmethod_parallel"));
    }
    InstallDiffractionOverlay({});
    CDgmCtrl::SetItemOverlay({});
}

TEST_F(CrossSection, Descriptor)
{
    const CLayerData film = Film(1.0f, "Red");
    const CrossSectionChart chart = Build({&film});
    CDgmCtrl control;
    const CDiagramData d = CrossSectionDescriptor(control, chart);
    EXPECT_EQ(d.dwFlags, 0x12031u);
    EXPECT_EQ(d.nItems, 3u);
    EXPECT_EQ(d.pData, chart.rects.data());
    EXPECT_EQ(d.pColors, chart.colors.data());
    EXPECT_EQ(d.bFooter, 1);
    EXPECT_EQ(d.bTickLabels, 1);
    EXPECT_EQ(d.pszTitle, "Stack (z versus x)");
    EXPECT_FLOAT_EQ(d.flArrowOriginY, 1.0f);
    EXPECT_FLOAT_EQ(d.flYmin, -0.11f);
}

TEST_F(CrossSection, DialogDrawsCutsAndChecksThePosition)
{
    TempInstall install;
    support::MessageRecorder messages;
    CRCWADlg board;  // the method, colour table and display settings come from the board
    board.m_pathColorTab = path();
    board.SetMethod(model::Method::Classic1D);
    messages.clear();
    // A 1D example: a sine grating on a discrete layer on a film.
    CLayerData sine;
    sine.m_iType = CLayerData::ltRFSinus;
    sine.m_flThickness = 0.4f;
    sine.m_medium1.m_strMaterialID = QStringLiteral("Air");
    sine.m_medium2.m_strMaterialID = QStringLiteral("Red");
    CLayerData discrete;
    discrete.m_iType = CLayerData::ltRCWADiscrete;
    discrete.m_flThickness = 0.3f;
    discrete.m_arrAreas = {Area(0.3f, "Green"), Area(0.7f, "Blue")};
    const CLayerData film = Film(0.2f, "Red");
    std::vector<const CLayerData*> layers1D{&sine, &discrete, &film};
    CDlgShowStack dlg1D([&] { return layers1D; }, QStringLiteral("Sub"), false, 1.0f, 1.0f,
                        CrossSectionViewOf(board::MakeBoardContext(board)));
    EXPECT_FALSE(support::Control<QLineEdit>(dlg1D, "yCoordinateEdit")->isVisibleTo(&dlg1D));
    EXPECT_EQ(dlg1D.Drawn().Count(), 1000u + 3u + 1u + 2u);
    EXPECT_EQ(dlg1D.Chart()->Flags(), 0x12031u);
    EXPECT_FLOAT_EQ(dlg1D.Chart()->ArrowOriginY(), dlg1D.Drawn().top);

    // A 2D example: a patch layer between films.
    CLayerData patch;
    patch.m_iType = CLayerData::ltPatch;
    patch.m_flThickness = 0.5f;
    patch.m_medium1.m_strMaterialID = QStringLiteral("Blue");
    patch.m_arrAreas = {Patch(0.1f, 0.9f, 0.4f, 0.2f, "Red"), Patch(0.6f, 0.6f, 0.9f, 0.4f, "Green")};
    const CLayerData cover = Film(0.2f, "Green");
    std::vector<const CLayerData*> layers2D{&cover, &patch, &film};
    board.SetMethod(model::Method::TwoD);
    board.m_bShowRecessedStack = true;
    CDlgShowStack dlg2D([&] { return layers2D; }, QStringLiteral("Sub"), true, 1.0f, 1.0f,
                        CrossSectionViewOf(board::MakeBoardContext(board)));
    EXPECT_TRUE(support::Control<QLineEdit>(dlg2D, "yCoordinateEdit")->isVisibleTo(&dlg2D));
    EXPECT_EQ(support::AccessibleNameFaults(&dlg2D).join('\n').toStdString(), "");
    EXPECT_EQ(dlg2D.Drawn().Count(), 1u + 5u + 1u + 2u);
    EXPECT_FLOAT_EQ(dlg2D.Drawn().xmin, -0.1f);

    // "y-x" redraws at once and names the cut coordinate.
    auto* label = support::Control<QLabel>(dlg2D, "yCoordinateLabel");
    auto title = [&] {
        CDiagramData d;
        dlg2D.Chart()->GetData(&d);
        return d.pszTitle;
    };
    EXPECT_EQ(title(), "Stack (z versus x)");
    support::Control<QCheckBox>(dlg2D, "yxCheck")->click();
    EXPECT_TRUE(dlg2D.m_bYX);
    EXPECT_EQ(label->text(), "x-Coordinate");
    EXPECT_EQ(title(), "Stack (z versus y)");
    EXPECT_TRUE(dlg2D.Chart()->ArrowsAlongY());
    EXPECT_EQ(dlg2D.Drawn().Count(), 1u + 1u + 1u + 2u);  // no patch crosses x = 0.5

    // A position outside 0 to 1 is warned about and becomes 0.5.
    auto* cut = support::Control<QLineEdit>(dlg2D, "yCoordinateEdit");
    cut->setText(QStringLiteral("1.5"));
    dlg2D.OnKillFocusCut();
    EXPECT_EQ(messages.texts(), QStringList{"Value outside valid range - will be set to 0.5"});
    EXPECT_EQ(messages.messages()[0].caption, "Warning");
    EXPECT_FLOAT_EQ(dlg2D.m_flCutPosition, 0.5f);
    EXPECT_EQ(cut->text(), "0.5");
    cut->setText(QStringLiteral("0.3"));
    dlg2D.OnKillFocusCut();
    EXPECT_FLOAT_EQ(dlg2D.m_flCutPosition, 0.3f);
    support::Control<QCheckBox>(dlg2D, "yxCheck")->click();
    EXPECT_EQ(label->text(), "y-Coordinate");
    // A change that is no click (a key, assistive technology) redraws as well.
    support::Control<QCheckBox>(dlg2D, "yxCheck")->toggle();
    EXPECT_TRUE(dlg2D.m_bYX);
    EXPECT_EQ(label->text(), "x-Coordinate");
    support::Control<QCheckBox>(dlg2D, "yxCheck")->setChecked(false);
    EXPECT_EQ(label->text(), "y-Coordinate");
    EXPECT_FLOAT_EQ(dlg2D.m_flCutPosition, 0.3f);

    EXPECT_EQ(title(), "Stack (z versus x)");
    EXPECT_FALSE(dlg2D.Chart()->ArrowsAlongY());

    // Enter in the position field draws the cut there and leaves the window open.
    dlg2D.show();
    cut->setFocus();
    cut->setText(QStringLiteral("0.95"));
    QTest::keyClick(cut, Qt::Key_Return);
    EXPECT_TRUE(dlg2D.isVisible());
    EXPECT_EQ(dlg2D.result(), 0);
    EXPECT_FLOAT_EQ(dlg2D.m_flCutPosition, 0.95f);
    EXPECT_EQ(dlg2D.Drawn().Count(), 1u + 1u + 1u + 2u);  // y = 0.95 misses both patches
    cut->setText(QStringLiteral("0.3"));
    QTest::keyClick(cut, Qt::Key_Enter);
    EXPECT_TRUE(dlg2D.isVisible());
    EXPECT_EQ(dlg2D.Drawn().Count(), 1u + 3u + 1u + 2u);  // one patch and its two gaps

    // The chart names itself in its tip.
    QHelpEvent help(QEvent::ToolTip, QPoint(50, 50), dlg2D.Chart()->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(dlg2D.Chart(), &help);
    EXPECT_EQ(QToolTip::text(), "Stack cross section");
    dlg2D.hide();

    // Both pictures side by side for a look.
    dlg1D.resize(640, 480);
    dlg2D.resize(640, 480);
    const QImage a = dlg1D.grab().toImage();
    const QImage b = dlg2D.grab().toImage();
    QImage both(a.width() + b.width(), std::max(a.height(), b.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, a);
    painter.drawImage(a.width(), 0, b);
    painter.end();
    EXPECT_TRUE(both.save(support::ScreenPath(QStringLiteral("cross_section.png"))));
}

// A bad position and Enter give one message: the box takes the focus from the field, which
// ends its editing once more while the box is up; that must not put a second box over it.
TEST_F(CrossSection, ABadPositionAndEnterGiveOneMessage)
{
    TempInstall install;
    support::MessageRecorder messages;
    CRCWADlg board;
    board.m_pathColorTab = path();
    board.SetMethod(model::Method::TwoD);
    messages.clear();
    const CLayerData film = Film(0.2f, "Red");
    std::vector<const CLayerData*> layers{&film};
    CDlgShowStack dlg([&] { return layers; }, QStringLiteral("Sub"), true, 1.0f, 1.0f,
                      CrossSectionViewOf(board::MakeBoardContext(board)));
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto* cut = support::Control<QLineEdit>(dlg, "yCoordinateEdit");
    auto* refresh = support::Control<QPushButton>(dlg, "refreshButton");
    struct Case {
        const char* text;
        const char* message;
        float position;
    };
    const Case cases[] = {
        {"1.5", "Value outside valid range - will be set to 0.5", 0.5f},
        {"abc", nullptr, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cut->setFocus();
        ASSERT_TRUE(cut->hasFocus());
        cut->setText(QString::fromLatin1(c.text));
        messages.clear();
        // What a real box does to the field beneath it.
        messages.whileUp([&] { refresh->setFocus(); });
        QTest::keyClick(cut, Qt::Key_Return);
        ASSERT_EQ(messages.messages().size(), 1u) << messages.texts().join('\n').toStdString();
        if (c.message) {
            EXPECT_EQ(messages.texts().front(), c.message);
        }
        EXPECT_FLOAT_EQ(dlg.m_flCutPosition, c.position);
        EXPECT_TRUE(dlg.isVisible());
    }
}
