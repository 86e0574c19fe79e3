/*
 * Checks the text block format of CLayerData. WriteBlock writes one layer into a CTextFile and
 * ReadBlock parses it back. Each test fixes the board's method with MethodScope and picks the file
 * kind through the Y period (negative for 1D and C-method, kPY for 2D) and the C-method flag.
 * Sample builds a record with every field its block carries moved off the defaults. Snapshot
 * renders only the fields the block of a given type holds, so two snapshots match even when fields
 * the block never writes differ. WriteOne writes into a file of the temporary directory, which
 * path(), contents() and write() then reach.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/BoardHooks.h"
#include "model/LayerData.h"
#include "model/TextFile.h"
#include "support/MessageRecorder.h"
#include "support/MethodScope.h"
#include "support/TempFileTest.h"

namespace {

constexpr float kPX = 2.0f;  // periods that differ, so swapped axes show
// The Y period, passed only by 2D cases; 1D and C-method cases pass -1 instead.
constexpr float kPY = 3.0f;

using model::Method;
using support::MethodScope;

CRefractionData Medium(int type, const char* id, float a)
{
    CRefractionData m;
    m.m_iType = type;
    m.m_strMaterialID = QString::fromLatin1(id);
    m.m_flN = a;
    m.m_flK = a / 10;
    m.m_pathIndexFile = QStringLiteral("nk/%1.nk").arg(id);
    for (int i = 0; i < 6; ++i)
        m.m_flCoef[i] = a + i;
    // Only types 2 and above get a data set name, the block name of their type.
    if (type >= 2)
        m.m_strDataSet = CRefractionData::BlockName(type);
    return m;
}

// A record of the given type with every field its block holds set away from the defaults, in
// the form reading gives back (polygon heights already scaled to the thickness).
CLayerData Sample(int type)
{
    CLayerData d;
    d.m_iType = type;
    d.m_strName = QStringLiteral("L%1").arg(type);
    d.m_flThickness = 0.4f;
    d.m_medium1 = Medium(3, "SiO2", 1.25f);
    d.m_medium2 = Medium(0, "Si", 3.5f);
    d.m_medium3 = Medium(1, "Au", 0.5f);
    d.m_flDistance = 0.125f;
    d.m_flSkewAngle = 12.5f;
    d.m_flX0 = 0.375f;
    d.m_pathGradientFile = QStringLiteral("g.f1d");
    d.m_pathSequenceFile = QStringLiteral("s%1.seq").arg(type);
    d.m_pathMultiSliceFile = QStringLiteral("m.tmf");
    d.m_pathFill2DFile = QStringLiteral("f.f2d");
    d.m_flSliceStep1 = 0.01f;
    d.m_flSliceStep2 = 0.03f;
    d.m_iInterfacePoints = 40;
    // Four x,y pairs; the largest height, 0.4, equals the thickness, as reading gives them back.
    d.m_arrPoints = {0.0f, 0.0f, 0.25f, 0.4f, 0.5f, 0.1f, 1.0f, 0.0f};
    // Two rows of four values, compared as f1 to f4 for type 6 blocks.
    d.m_arrCoefficients = {{0.5f, 0.25f, 1.0f, 0.0f}, {0.125f, 0.5f, 0.25f, 0.75f}};
    // Areas serve type 3 blocks through their x position and type 9 blocks through their box X1,
    // Y1, X2, Y2; the second has type 7 so it carries a data set name.
    d.m_arrAreas = {Medium(0, "A", 1.5f), Medium(7, "B", 2.0f)};
    d.m_arrAreas[0].m_flXPos = 0.25f;
    d.m_arrAreas[1].m_flXPos = 0.75f;
    d.m_arrAreas[1].m_flX1 = 0.125f;
    d.m_arrAreas[1].m_flX2 = 0.25f;
    d.m_arrAreas[1].m_flY1 = 0.5f;
    d.m_arrAreas[1].m_flY2 = 0.375f;
    d.m_flPower1 = 2.5f;
    d.m_flCDx1 = 0.5f;
    d.m_flCDy1 = 0.25f;
    d.m_flSx1 = 0.125f;
    d.m_flSy1 = -0.0625f;
    d.m_flAngle1 = 30.0f;
    d.m_flPower2 = 3.0f;
    d.m_flCDx2 = 0.125f;
    d.m_flCDy2 = 0.375f;
    d.m_flSx2 = -0.25f;
    d.m_flSy2 = 0.1875f;
    d.m_flAngle2 = 45.0f;
    d.m_flPowerVertical = 1.5f;
    d.m_iResolution = 4;
    d.m_iSlices = 7;
    // Left non-orthogonal; the round trip sets TRUE only for the two-ellipse case.
    d.m_bOrthogonal = FALSE;
    return d;
}

// Material id and GetDescription text joined by '|', so media compare by both.
std::string Describe(const CRefractionData& m)
{
    QString text;
    m.GetDescription(text);
    return (m.m_strMaterialID + QLatin1Char('|') + text).toStdString();
}

// The fields a block of the record's type holds, as text.
std::string Snapshot(const CLayerData& d, bool cm)
{
    std::string s;
    // Numbers print with four decimals, so floats that differ only beyond that compare equal; ints
    // and BOOLs pass through here as doubles.
    auto f = [&s](const char* name, double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " %s=%.4f", name, v);
        s += buf;
    };
    auto str = [&s](const char* name, const QString& v) {
        s += std::string(" ") + name + "=" + v.toStdString();
    };
    auto med = [&s](const char* name, const CRefractionData& m) {
        s += std::string(" ") + name + "=[" + Describe(m) + "]";
    };
    auto ellipse1 = [&] {
        f("P1", d.m_flPower1), f("CDx1", d.m_flCDx1), f("CDy1", d.m_flCDy1), f("Sx1", d.m_flSx1);
        f("Sy1", d.m_flSy1), f("A1", d.m_flAngle1);
    };
    auto ellipse2 = [&] {
        f("P2", d.m_flPower2), f("CDx2", d.m_flCDx2), f("CDy2", d.m_flCDy2), f("Sx2", d.m_flSx2);
        f("Sy2", d.m_flSy2), f("A2", d.m_flAngle2);
    };
    auto points = [&] {
        for (float p : d.m_arrPoints)
            f("p", p);
    };
    s += "type=" + std::to_string(d.m_iType);
    str("name", d.m_strName);
    f("T", d.m_flThickness);
    // One case per layer type, listing the fields in block order; any type without a case adds
    // only " ?".
    switch (d.m_iType) {
    case 0:
    case 14: med("m1", d.m_medium1); break;
    case 1:
    case 2:
        med("m1", d.m_medium1);
        // A C-method block of type 1 or 2 carries a distance in place of the second medium.
        if (!cm)
            med("m2", d.m_medium2);
        if (d.m_iType == 1)
            points();
        f("X0", d.m_flX0);
        if (cm)
            f("dist", d.m_flDistance);
        break;
    case 3:
        for (const CRefractionData& a : d.m_arrAreas)
            med("area", a), f("x", a.m_flXPos);
        f("skew", d.m_flSkewAngle);
        break;
    case 4: str("file", d.m_pathGradientFile), f("skew", d.m_flSkewAngle); break;
    case 5:
    case 6:
        med("m1", d.m_medium1), med("m2", d.m_medium2);
        if (d.m_iType == 5)
            points();
        else
            for (const FLOAT4tag& r : d.m_arrCoefficients)
                f("a", r.f1), f("b", r.f2), f("c", r.f3), f("d", r.f4);
        if (d.m_iType == 6)
            f("N", d.m_iInterfacePoints);
        f("X0", d.m_flX0), f("s1", d.m_flSliceStep1), f("s2", d.m_flSliceStep2);
        str("seq", d.m_pathSequenceFile);
        break;
    case 7: str("seq", d.m_pathSequenceFile); break;
    case 8:
        med("m1", d.m_medium1), med("m2", d.m_medium2);
        // The third medium and the second ellipse count only when the second-ellipse flag is set.
        if (d.m_bSecondEllipse)
            med("m3", d.m_medium3);
        ellipse1();
        if (d.m_bSecondEllipse)
            ellipse2();
        f("res", d.m_iResolution), f("orth", d.m_bOrthogonal), f("two", d.m_bSecondEllipse);
        break;
    case 9:
        med("m1", d.m_medium1);
        for (const CRefractionData& a : d.m_arrAreas) {
            // Patches compare by their box corners, not by the x position that type 3 areas use.
            med("patch", a), f("x1", a.m_flX1), f("y1", a.m_flY1), f("x2", a.m_flX2);
            f("y2", a.m_flY2);
        }
        break;
    case 10: str("file", d.m_pathFill2DFile), med("m1", d.m_medium1); break;
    case 11:
        // A cone always carries both ellipses, plus a slice count and a vertical power.
        f("slices", d.m_iSlices), f("pv", d.m_flPowerVertical);
        med("m1", d.m_medium1), med("m2", d.m_medium2);
        ellipse1(), ellipse2(), f("res", d.m_iResolution), f("orth", d.m_bOrthogonal);
        str("seq", d.m_pathSequenceFile);
        break;
    case 13: str("multi", d.m_pathMultiSliceFile), str("seq", d.m_pathSequenceFile); break;
    default: s += " ?"; break;
    }
    return s;
}

// Fixture whose default file is "block.txt" in the temporary directory.
class LayerBlockTest : public support::TempFileTest {
protected:
    LayerBlockTest() : TempFileTest("block.txt") {}

    // Creates the named file and writes d as one block with the X period kPX, returning
    // WriteBlock's result. d is not const because writing may fill derived fields, as the patch
    // test shows with the background.
    bool WriteOne(CLayerData& d, float pY, int cm, float factor = 1.0f,
                  const char* name = "block.txt")
    {
        CTextFile f(path(name), CTextFile::modeCreate);
        return d.WriteBlock(&f, kPX, pY, factor, cm, TRUE);
    }
};

}  // namespace

// Every layer type that a kind of file carries comes back as written: the record read holds
// the same values, and writing it again gives the same bytes.
TEST_F(LayerBlockTest, EveryTypeRoundTripsIn1DCMethodAnd2D)
{
    // One file kind: the method set on the board, the Y period and C-method flag passed to both
    // write and read, and the types that kind allows.
    struct Mode {
        const char* name;
        Method method;
        float periodY;
        int cMethod;
        std::vector<int> types;  // 12 stands for an ellipse with a second ellipse
    };
    const Mode modes[] = {
        {"1D", Method::Classic1D, -1.0f, 0, {0, 1, 2, 3, 4, 5, 6, 7, 13}},
        {"C-method", Method::CMethod1D, -1.0f, 1, {0, 1, 2, 7, 14}},
        {"2D", Method::TwoD, kPY, 0, {0, 1, 2, 5, 6, 7, 8, 12, 9, 10, 11}},
    };
    // MethodScope holds the method for this mode's types only.
    for (const Mode& mode : modes) {
        MethodScope scope(mode.method);
        for (int type : mode.types) {
            SCOPED_TRACE(std::string(mode.name) + " type " + std::to_string(type));
            // Type 12 becomes an ellipse record with the second-ellipse flag.
            CLayerData d = Sample(type == 12 ? 8 : type);
            d.m_bSecondEllipse = type == 12;
            if (type == 12)
                d.m_bOrthogonal = TRUE;  // two ellipses are always written as 10
            ASSERT_TRUE(WriteOne(d, mode.periodY, mode.cMethod));
            // Bytes of the first write, kept for the byte comparison after the second.
            const std::string first = contents();

            CTextFile f(path(), CTextFile::modeRead);
            CLayerData back;
            int line = 0;
            // TRUE reads in the new layout, which is the layout WriteOne writes.
            ASSERT_TRUE(back.ReadBlock(&f, &line, TRUE, kPX, mode.periodY, mode.cMethod));
            // Reading must consume the whole block, leaving the counter at the file's last line.
            EXPECT_EQ(line, f.GetLineCount());
            // Only the fields this block type holds are compared, because Sample also sets fields
            // other types use.
            EXPECT_EQ(Snapshot(back, mode.cMethod == 1), Snapshot(d, mode.cMethod == 1));

            // Writing the record read must reproduce the first file byte for byte.
            ASSERT_TRUE(WriteOne(back, mode.periodY, mode.cMethod, 1.0f, "again.txt"));
            EXPECT_EQ(contents("again.txt"), first);
        }
    }
}

// A block broken halfway fails with the line number behind the broken line. The record keeps
// what the lines before it gave, but a list (points, areas, rows, patches) only when every one
// of its items was read.
TEST_F(LayerBlockTest, BlockBrokenHalfway)
{
    struct Mode {
        const char* name;
        Method method;
        float periodY;
        int cMethod;
        BOOL newFormat;
    };
    // The old-layout mode reads a block written in the new layout, so reading stops where the two
    // layouts part.
    const Mode oneD{"1D", Method::Classic1D, -1.0f, 0, TRUE},
        cMethod{"C-method", Method::CMethod1D, -1.0f, 1, TRUE},
        twoD{"2D", Method::TwoD, kPY, 0, TRUE},
        oldTwoD{"2D old layout", Method::TwoD, kPY, 0, FALSE};
    // The block of Sample(type) as its lines; 12 stands for an ellipse with a second ellipse.
    auto blockLines = [this](const Mode& mode, int type) {
        CLayerData d = Sample(type == 12 ? 8 : type);
        d.m_bSecondEllipse = type == 12;
        if (type == 12)
            d.m_bOrthogonal = TRUE;
        // Written into the default file, which readBroken then overwrites.
        EXPECT_TRUE(WriteOne(d, mode.periodY, mode.cMethod));
        QList<QByteArray> lines = QByteArray::fromStdString(contents()).split('\n');
        lines.removeLast();  // behind the last line's end
        return lines;
    };
    // Reads the block with its line `broken` spoilt: FALSE is expected; gives the line number
    // it stops at.
    auto readBroken = [this](const Mode& mode, QList<QByteArray> lines, int broken,
                             CLayerData& back) {
        // A comment-only line where data was expected.
        lines[broken] = "// broken";
        write(lines.join('\n') + '\n');
        CTextFile f(path(), CTextFile::modeRead);
        int line = 0;
        // The flag picks the new or the old layout.
        EXPECT_FALSE(back.ReadBlock(&f, &line, mode.newFormat, kPX, mode.periodY, mode.cMethod));
        return line;
    };

    // Every line of every block.
    const std::pair<const Mode*, std::vector<int>> sweep[] = {
        {&oneD, {0, 1, 2, 3, 4, 5, 6, 7, 13}},
        {&cMethod, {1, 2, 14}},
        {&twoD, {8, 12, 9, 10, 11}},
    };
    // The sweep breaks each line after the identifier line in turn. Type and name come from the
    // identifier line, so they must survive every break.
    for (const auto& [mode, types] : sweep) {
        MethodScope scope(mode->method);
        for (int type : types) {
            const QList<QByteArray> lines = blockLines(*mode, type);
            // k starts at 1, leaving the identifier line intact.
            for (int k = 1; k < lines.size(); ++k) {
                SCOPED_TRACE(std::string(mode->name) + " type " + std::to_string(type) +
                             " line " + std::to_string(k));
                CLayerData back;
                // Lines count from 1, so the line at index k reports k + 1.
                EXPECT_EQ(readBroken(*mode, lines, k, back), k + 1);
                EXPECT_EQ(back.m_iType, type == 12 ? 8 : type);
                EXPECT_EQ(back.m_strName, QStringLiteral("L%1").arg(type == 12 ? 8 : type));
            }
        }
    }

    // What the record holds: the defaults but for what `read` takes from the sample written.
    using Read = std::function<void(CLayerData& e, const CLayerData& d)>;
    // Copies the first count media from the sample: medium1, then medium2, then medium3.
    auto media = [](int count) {
        return [count](CLayerData& e, const CLayerData& d) {
            e.m_medium1 = d.m_medium1;
            if (count > 1)
                e.m_medium2 = d.m_medium2;
            if (count > 2)
                e.m_medium3 = d.m_medium3;
        };
    };
    auto ellipse1 = [](CLayerData& e, const CLayerData& d) {
        e.m_flPower1 = d.m_flPower1, e.m_flCDx1 = d.m_flCDx1, e.m_flCDy1 = d.m_flCDy1;
        e.m_flSx1 = d.m_flSx1, e.m_flSy1 = d.m_flSy1, e.m_flAngle1 = d.m_flAngle1;
    };
    // Runs several reads in order on the same expected record.
    auto all = [](std::vector<Read> reads) {
        return [reads](CLayerData& e, const CLayerData& d) {
            for (const Read& r : reads)
                r(e, d);
        };
    };
    // Only type and name, taken from the identifier line, are expected.
    const Read nothing = [](CLayerData&, const CLayerData&) {};
    const Read points = [](CLayerData& e, const CLayerData& d) { e.m_arrPoints = d.m_arrPoints; };
    const Read x0 = [](CLayerData& e, const CLayerData& d) { e.m_flX0 = d.m_flX0; };
    const Read areas = [](CLayerData& e, const CLayerData& d) { e.m_arrAreas = d.m_arrAreas; };
    const Read notOrthogonal = [](CLayerData& e, const CLayerData&) { e.m_bOrthogonal = FALSE; };
    const Read twoEllipses = [](CLayerData& e, const CLayerData&) { e.m_bSecondEllipse = TRUE; };
    // Each case breaks one line and names the fields that lines before it set.
    const struct Case {
        const Mode& mode;
        int type;
        const char* at;  // the first line holding this text, and `offset` lines after it, breaks
        int offset;
        Read read;
    } cases[] = {
        {oneD, 0, "Thickness thin film", 0, media(1)},
        {oneD, 1, "# of polygon points", 3, media(2)},
        {oneD, 1, "X0,   RF-Polygon", 0,
         all({media(2), points, [](CLayerData& e, const CLayerData& d) {
                  // Breaking X0 still keeps the thickness and the complete point list, which come
                  // before it.
                  e.m_flThickness = d.m_flThickness;
              }})},
        {cMethod, 1, "Distance to previous interface", 0,
         all({media(1), points, x0,
              [](CLayerData& e, const CLayerData& d) { e.m_flThickness = d.m_flThickness; }})},
        {oneD, 2, "Z0 RF-Sinus", 0, all({media(2), x0})},
        {oneD, 3, "'B'", 0, nothing},  // the second area's index block
        {oneD, 3, "Layer thickness RCWA", 0, areas},
        {oneD, 4, "Layer thickness RCWA", 0,
         [](CLayerData& e, const CLayerData& d) { e.m_pathGradientFile = d.m_pathGradientFile; }},
        {oneD, 5, "# of polygon points", 2, media(2)},
        {oneD, 5, "Slicing Sequence File", 0,
         all({media(2), points, x0,
              [](CLayerData& e, const CLayerData& d) {
                  // Breaking the sequence file line keeps both slice steps, read before it.
                  e.m_flSliceStep1 = d.m_flSliceStep1, e.m_flSliceStep2 = d.m_flSliceStep2;
              }})},
        {oneD, 6, "XA,XP,ZA,ZP", 1, media(2)},
        {oneD, 6, "X0", 0,
         all({media(2), [](CLayerData& e, const CLayerData& d) {
                  // Breaking X0 keeps the whole coefficient table and the interface point count.
                  e.m_arrCoefficients = d.m_arrCoefficients;
                  e.m_iInterfacePoints = d.m_iInterfacePoints;
              }})},
        {oneD, 13, "Sequence File", 0,
         [](CLayerData& e, const CLayerData& d) {
             // The multi-slice file path precedes the sequence file line, so it is kept.
             e.m_pathMultiSliceFile = d.m_pathMultiSliceFile;
         }},
        {twoD, 8, "'Si'", 0, all({media(1), notOrthogonal})},
        {twoD, 12, "'Au'", 0, all({media(2), twoEllipses})},
        {twoD, 12, "CDx,CDy,Sx,Sy 2.Ellipse", 0,
         all({media(3), twoEllipses, ellipse1,
              [](CLayerData& e, const CLayerData& d) { e.m_flPower2 = d.m_flPower2; }})},
        {twoD, 8, "Layer Thickness Ellipse", 0,
         all({media(2), ellipse1, notOrthogonal,
              [](CLayerData& e, const CLayerData& d) { e.m_iResolution = d.m_iResolution; }})},
        {oldTwoD, 8, "Ellipse Power", 0, all({media(2), notOrthogonal})},
        {twoD, 9, "y1,x1,y2,x2 U", 0, nothing},  // the first background rectangle
        {twoD, 9, "Layer Thickness Patch", 0, all({media(1), areas})},
        {twoD, 10, "Layer Thickness Fill2D", 0,
         all({media(1), [](CLayerData& e, const CLayerData& d) {
                  // The Fill2D file path and the medium precede the thickness line, so both are
                  // kept.
                  e.m_pathFill2DFile = d.m_pathFill2DFile;
              }})},
        {twoD, 11, "Bottom CDx,CDy,Sx,Sy", 0,
         all({media(2), notOrthogonal, [](CLayerData& e, const CLayerData& d) {
                  // The slice count, vertical power and first ellipse power come before the bottom
                  // ellipse line.
                  e.m_iSlices = d.m_iSlices, e.m_flPowerVertical = d.m_flPowerVertical;
                  e.m_flPower1 = d.m_flPower1;
              }})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode.name) + " type " + std::to_string(c.type) + " at " + c.at);
        MethodScope scope(c.mode.method);
        const QList<QByteArray> lines = blockLines(c.mode, c.type);
        int broken = 0;
        // If the text is missing, broken reaches lines.size(), and ASSERT_LT stops the case.
        while (broken < lines.size() && !lines[broken].contains(c.at))
            ++broken;
        broken += c.offset;
        ASSERT_LT(broken, lines.size());

        CLayerData back;
        EXPECT_EQ(readBroken(c.mode, lines, broken, back), broken + 1);
        // A default record stands for what reading leaves alone; type, name and the case's reads
        // fill in what lines before the break set.
        CLayerData expected;
        CLayerData written = Sample(c.type == 12 ? 8 : c.type);
        expected.m_iType = written.m_iType;
        expected.m_strName = written.m_strName;
        c.read(expected, written);
        EXPECT_EQ(Snapshot(back, c.mode.cMethod == 1), Snapshot(expected, c.mode.cMethod == 1));
    }
}

TEST_F(LayerBlockTest, ConversionsOfSingleLines)
{
    // Every case runs under the 2D method, even those written as 1D with Y period -1.
    MethodScope scope(Method::TwoD);
    // A record with only type, thickness and X0 set, the rest at the defaults.
    auto layer = [](int type, float thickness, float x0) {
        CLayerData d;
        d.m_iType = type;
        d.m_flThickness = thickness;
        d.m_flX0 = x0;
        return d;
    };
    const struct {
        const char* what;
        CLayerData layer;
        float periodY;
        float factor;
        const char* lines;  // as they stand in the block written
        std::function<void(const CLayerData& back)> readBack;
    } cases[] = {
        {"RF sine: X0 0.5 with period 2 is written shifted by 0.75, wrapped",
         layer(CLayerData::ltRFSinus, 1.0f, 0.5f), -1.0f, 1.0f, "\n0.500000             // X0\n",
         [](const CLayerData& back) { EXPECT_FLOAT_EQ(back.m_flX0, 0.5f); }},
        {"RF polygon: heights 0 to 0.3 with thickness 0.6 are written doubled",
         layer(CLayerData::ltRFPolygon, 0.6f, 0.0f), -1.0f, 1.0f,
         "\n0.500000 0.600000\n1.500000 0.600000\n",
         [](const CLayerData& back) {
             // The default point (0.25, 0.3) is written "0.5 0.6": x times kPX 2, and the height
             // scaled so the highest, 0.3, reaches the thickness 0.6. Reading divides x back but
             // keeps the scaled height.
             EXPECT_FLOAT_EQ(back.m_flThickness, 0.6f);
             EXPECT_FLOAT_EQ(back.m_arrPoints[5], 0.6f);
             EXPECT_FLOAT_EQ(back.m_arrPoints[4], 0.25f);
         }},
        {"RF polygon: heights 0.1 to 0.4 with thickness 0.6 span 0.6 from 0.2",
         [] {
             // Heights 0.1 to 0.4 span 0.3, scaled by 2 to span the thickness 0.6, so 0.1 is
             // written 0.2 and 0.4 is written 0.8; x values 0, 0.5 and 1 are written 0, 1 and 2.
             CLayerData d;
             d.m_iType = CLayerData::ltRFPolygon;
             d.m_flThickness = 0.6f;
             d.m_arrPoints = {0.0f, 0.1f, 0.5f, 0.4f, 1.0f, 0.1f};
             return d;
         }(),
         -1.0f, 1.0f, "\n0.000000 0.200000\n1.000000 0.800000\n2.000000 0.200000\n",
         [](const CLayerData& back) { EXPECT_FLOAT_EQ(back.m_flThickness, 0.6f); }},
        {"ellipse: resolution offset and thickness factor on the lines only",
         layer(CLayerData::ltEllipse, 1.0f, 0.0f), kPY, 0.5f,
         "\n8                    // Ellipse Resolution Power\n"
         "0.500000             // Layer Thickness Ellipse",
         [](const CLayerData& back) {
             // The line holds 8 and reading gives 5, so the line carries the resolution plus 3.
             EXPECT_EQ(back.m_iResolution, 5);
             // ReadBlock takes no factor, so the thickness comes back as the 0.5 written, not the
             // 1.0 held.
             EXPECT_FLOAT_EQ(back.m_flThickness, 0.5f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing twice gives the same lines: the record is not changed by writing.
        CLayerData d = c.layer;
        // Both writes must contain the expected lines, so the first write must not change what the
        // second reads.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(WriteOne(d, c.periodY, 0, c.factor));
            EXPECT_NE(contents().find(c.lines), std::string::npos) << contents();
        }
        // Resolution and thickness of the record stay as built, despite the offset and factor on
        // the lines.
        EXPECT_EQ(d.m_iResolution, c.layer.m_iResolution);
        EXPECT_FLOAT_EQ(d.m_flThickness, c.layer.m_flThickness);

        CTextFile f(path(), CTextFile::modeRead);
        CLayerData back;
        int line = 0;
        // Read as a 1D or 2D file according to the case's Y period.
        ASSERT_TRUE(back.ReadBlock(&f, &line, TRUE, kPX, c.periodY, 0));
        c.readBack(back);
    }
}

TEST_F(LayerBlockTest, PatchBlockCarriesTheBackground)
{
    MethodScope scope(Method::TwoD);
    CLayerData d;
    d.m_iType = CLayerData::ltPatch;
    // The background medium fills what the patches leave uncovered.
    d.m_medium1 = Medium(0, "Bg", 1.5f);
    d.m_arrAreas = {Medium(0, "P1", 2.0f), Medium(0, "P2", 3.0f)};
    // Two full-width bands: three background rectangles around them.
    d.m_arrAreas[0].m_flX1 = 0.0f, d.m_arrAreas[0].m_flX2 = 1.0f;
    // Bands from 0.75 down to 0.5 and from 0.25 down to 0.125 of the Y period, both spanning the
    // full X period.
    d.m_arrAreas[0].m_flY1 = 0.75f, d.m_arrAreas[0].m_flY2 = 0.5f;
    d.m_arrAreas[1].m_flX1 = 0.0f, d.m_arrAreas[1].m_flX2 = 1.0f;
    d.m_arrAreas[1].m_flY1 = 0.25f, d.m_arrAreas[1].m_flY2 = 0.125f;
    // Writing twice must rebuild the background rather than append to it, so it holds three
    // rectangles both times.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(WriteOne(d, kPY, 0));
        // Two patches plus three background rectangles give five.
        EXPECT_NE(contents().find("\n5                    // # of Patches\n"), std::string::npos);
        EXPECT_EQ(d.m_arrBackground.size(), 3u);
    }
    // The top background rectangle from 1.0 down to 0.75 of the Y period: y1 = 1.0 × 3 = 3, x1 =
    // 0, y2 = 0.75 × 3 = 2.25, x2 = 1.0 × 2 = 2.
    EXPECT_NE(contents().find("\n3.000000 0.000000 2.250000 2.000000 // y1,x1,y2,x2 U\n"),
              std::string::npos);

    CTextFile f(path(), CTextFile::modeRead);
    CLayerData back;
    // A different medium beforehand shows that reading takes the background medium from the block.
    back.m_medium1 = Medium(0, "Other", 9.0f);
    int line = 0;
    ASSERT_TRUE(back.ReadBlock(&f, &line, TRUE, kPX, kPY, 0));
    ASSERT_EQ(back.m_arrAreas.size(), 2u);
    EXPECT_EQ(back.m_arrAreas[1].m_strMaterialID, "P2");
    EXPECT_FLOAT_EQ(back.m_arrAreas[1].m_flY2, 0.125f);
    EXPECT_EQ(back.m_medium1.m_strMaterialID, "Bg");
    EXPECT_FLOAT_EQ(back.m_medium1.m_flN, 1.5f);
}

TEST_F(LayerBlockTest, IdentifiersByFileKind)
{
    // Identifier 4, named "a", followed by one medium and a thickness.
    write("4                    // #####    a #####\n0 // ''\n(1.5,0.0)\n0.2\n");
    struct Case {
        float periodY;
        int cMethod;
        bool ok;
        int type;
    };
    // Identifier 4 gives type 14 in a C-method file and type 3 in a 1D file, where the same lines
    // do not form a valid block.
    const Case cases[] = {
        {-1.0f, 1, true, CLayerData::ltCParallel},
        {-1.0f, 0, false, CLayerData::ltRCWADiscrete},  // "# of partitions" is no count here
    };
    for (const Case& c : cases) {
        CTextFile f(path(), CTextFile::modeRead);
        CLayerData d;
        int line = 0;
        // Type and name are set from the identifier line even when the block fails.
        EXPECT_EQ(bool(d.ReadBlock(&f, &line, TRUE, kPX, c.periodY, c.cMethod)), c.ok);
        EXPECT_EQ(d.m_iType, c.type);
        EXPECT_EQ(d.m_strName, "a");
    }

    // A 2D file allows identifiers 1 to 12 only.
    write("x\n13 // ##### big #####\n");
    // Records the message ReadBlock reports.
    support::MessageRecorder rec;
    CTextFile f(path(), CTextFile::modeRead);
    CLayerData d;
    int line = 1;
    EXPECT_FALSE(d.ReadBlock(&f, &line, TRUE, kPX, kPY, 0));
    EXPECT_EQ(line, 2);
    ASSERT_EQ(rec.texts().size(), 1);
    // The message holds the file path, then the identifier and its line number.
    EXPECT_EQ(rec.texts()[0], path() + "\nProhibited Layer-ID 13 in Line 2");
}

TEST_F(LayerBlockTest, NameIsRightAlignedInTheIdentifierComment)
{
    const struct {
        QString name;
        const char* line;
    } cases[] = {
        {QString(), "8                    // #####                          #####"},
        {QStringLiteral("Top"), "8                    // #####                      Top #####"},
        {QStringLiteral("Schicht \u00FC"), "8                    // #####                Schicht \xC3\xBC #####"},
        {QString(24, QLatin1Char('x')), "8                    // ##### xxxxxxxxxxxxxxxxxxxxxxxx #####"},
        {QString(30, QLatin1Char('y')), "8                    // ##### yyyyyyyyyyyyyyyyyyyyyyyyyyyyyy #####"},
    };
    for (const auto& c : cases) {
        CLayerData d;
        d.m_iType = CLayerData::ltSequence;
        d.m_strName = c.name;
        ASSERT_TRUE(WriteOne(d, -1.0f, 0));
        EXPECT_EQ(contents().substr(0, contents().find('\n')), c.line);
    }
}

TEST_F(LayerBlockTest, NamesFromTheIdentifierComment)
{
    struct Case {
        const char* line;
        const char* name;
    };
    // Surrounding spaces and the hashes are stripped, and the closing hashes are optional. Plain
    // text without hashes is taken as the name; a blank or missing comment gives "No Name".
    const Case cases[] = {
        {"8 // #####          Top layer #####", "Top layer"},
        {"8 // #####Glass", "Glass"},
        {"8 // plain words ", "plain words"},
        {"8 // #####    #####", "No Name"},
        {"8", "No Name"},
    };
    for (const Case& c : cases) {
        // The rest of a 1D sequence block: a sequence file and a thickness.
        write(QByteArray(c.line) + "\n'a.seq'\n0.5\n");
        CTextFile f(path(), CTextFile::modeRead);
        CLayerData d;
        int line = 0;
        ASSERT_TRUE(d.ReadBlock(&f, &line, TRUE, kPX, -1.0f, 0)) << c.line;
        EXPECT_EQ(d.m_strName.toStdString(), c.name);
    }
    // An unreadable identifier fails the block, and the name is "No Name" despite the text in the
    // comment.
    write("x // #####  lost #####\n");
    CTextFile f(path(), CTextFile::modeRead);
    CLayerData d;
    int line = 0;
    EXPECT_FALSE(d.ReadBlock(&f, &line, TRUE, kPX, -1.0f, 0));
    EXPECT_EQ(d.m_strName, "No Name");
}

// The old 2D layout held an ellipse as its box y1, x1, y2, x2, without power, rotation and
// resolution lines.
TEST_F(LayerBlockTest, OldEllipseLayout)
{
    // Identifier 9 in a 2D file is an ellipse with two media, then a box line and a thickness
    // line.
    write("9 // ##### e #####\n"
          "0 // 'a'\n(1.0,0.0)\n0 // 'b'\n(2.0,0.0)\n"
          "2.25 0.5 0.75 1.5 // y1,x1,y2,x2\n"
          "0.3 // thickness\n");
    CTextFile f(path(), CTextFile::modeRead);
    CLayerData d;
    int line = 0;
    ASSERT_TRUE(d.ReadBlock(&f, &line, FALSE, kPX, kPY, 0));
    // Seven lines in all, each consumed.
    EXPECT_EQ(line, 7);
    EXPECT_EQ(d.m_iType, CLayerData::ltEllipse);
    EXPECT_FLOAT_EQ(d.m_flCDy1, 0.5f);   // (2.25 - 0.75) / 3
    EXPECT_FLOAT_EQ(d.m_flCDx1, 0.5f);   // (1.5 - 0.5) / 2
    EXPECT_FLOAT_EQ(d.m_flSy1, 0.0f);    // (2.25 + 0.75) / 6 - 0.5
    EXPECT_FLOAT_EQ(d.m_flSx1, 0.0f);    // (0.5 + 1.5) / 4 - 0.5
    // The old layout has no power or resolution lines, so these values come without being read.
    EXPECT_FLOAT_EQ(d.m_flPower1, 2.0f);
    EXPECT_EQ(d.m_iResolution, 6);
    EXPECT_FLOAT_EQ(d.m_flThickness, 0.3f);
    // The second medium is read as well, after the first.
    EXPECT_EQ(d.m_medium2.m_strMaterialID, "b");
}

// Counts of rows that cannot be there fail at the count line, whatever their size.
TEST_F(LayerBlockTest, ImpossibleCountsFailAtTheirLine)
{
    // A negative count, one larger than the lines that follow allow, and the largest int.
    const char* counts[] = {"-1", "3", "2147483647"};
    struct Case {
        const char* head;  // the lines before the count
        int cMethod;
        float periodY;
    };
    // Identifier 4 in 1D and identifier 2 and 7 with two media precede counts of partitions,
    // points and coefficient sets; identifier 4 in a 2D file precedes a patch count.
    const Case cases[] = {
        {"4 // rcwa\n", 0, -1.0f},                                               // partitions
        {"2 // poly\n0 // ''\n(1.0,0.0)\n0 // ''\n(1.0,0.0)\n", 0, -1.0f},       // points
        {"7 // fourier\n0 // ''\n(1.0,0.0)\n0 // ''\n(1.0,0.0)\n", 0, -1.0f},    // coefficient sets
        {"4 // patch\n", 0, kPY},                                                // patches
    };
    for (const Case& c : cases) {
        for (const char* count : counts) {
            SCOPED_TRACE(std::string(c.head) + count);
            const QByteArray head(c.head);
            write(head + count + " // count\n0.5\n");
            CTextFile f(path(), CTextFile::modeRead);
            CLayerData d;
            int line = 0;
            EXPECT_FALSE(d.ReadBlock(&f, &line, TRUE, kPX, c.periodY, c.cMethod));
            // The failure points at the count line, the one after the head lines.
            EXPECT_EQ(line, head.count('\n') + 1);
        }
    }
}

TEST_F(LayerBlockTest, RcwaThicknessLineOfOlderFiles)
{
    // A 1D gradient block without a skew angle line: the thickness follows the file name directly.
    write("5 // grad\n'g.ngr'\n0.75 // Layer thickness\n");
    CTextFile f(path(), CTextFile::modeRead);
    CLayerData d;
    d.m_flSkewAngle = 3.0f;
    int line = 0;
    ASSERT_TRUE(d.ReadBlock(&f, &line, TRUE, kPX, -1.0f, 0));
    EXPECT_FLOAT_EQ(d.m_flThickness, 0.75f);
    // The skew angle, absent from the block, keeps its earlier value.
    EXPECT_FLOAT_EQ(d.m_flSkewAngle, 3.0f);
}
