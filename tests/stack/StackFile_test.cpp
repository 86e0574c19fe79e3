#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/BoardHooks.h"
#include "stack/StackFile.h"
#include "support/MessageRecorder.h"

namespace {

// The files below are written out from the line tables of the formats, not from the code.
const char* const k1D =
    "'1D_Stack'\n"
    "2.000000             // Grating Periode x in um\n"
    "3                    // Number of layers\n"
    "0                    // 'Air'   *Direct Input*\n"
    "(1.000000,0.000000)  // Refraction Index\n"
    "1.000000             // Thickness Superstrat#####\n"
    "3                    // 'BK7'   *Cauchy*\n"
    "1.500000             // n1\n"
    "0.004000             // n2\n"
    "0.000100             // n3\n"
    "0.500000             // Thickness Substrat#####\n"
    "1                    // #####                     Film #####\n"
    "1                    // 'TiO2'   *File Location*\n"
    "'nk/TiO2.nk'         // Refraction Index File\n"
    "0.100000             // Thickness thin film     #####\n"
    "4                    // #####                     Grid #####\n"
    "2                    // # of partitions\n"
    "0                    // 'Si'   *Direct Input*\n"
    "(3.500000,0.000000)  // Refraction Index\n"
    "0.500000             // x-coordinate\n"
    "0                    // 'Air'   *Direct Input*\n"
    "(1.000000,0.000000)  // Refraction Index\n"
    "1.500000             // x-coordinate\n"
    "0.300000 5.000000    // Layer thickness RCWA diskret      #####, Skew Angle\n"
    "3                    // #####                     Sine #####\n"
    "0                    // 'SiO2'   *Direct Input*\n"
    "(1.500000,0.000000)  // Refraction Index\n"
    "0                    // 'Air'   *Direct Input*\n"
    "(1.000000,0.000000)  // Refraction Index\n"
    "0.500000             // X0\n"
    "0.100000             // Z0 RF-Sinus                    #####\n"
    "first line\n"
    "second\n"
    ;
const char* const kCMethod =
    "'1C_Stack'\n"
    "2.000000             // Grating Periode x in um\n"
    "2                    // Number of layers\n"
    "0                    // 'Air'   *Direct Input*\n"
    "(1.000000,0.000000)  // Refraction Index\n"
    "0.000000             // Thickness Superstrat#####\n"
    "0                    // 'Al'   *Direct Input*\n"
    "(1.200000,7.000000)  // Refraction Index\n"
    "0.000000             // Thickness Substrat#####\n"
    "4                    // #####                 Parallel #####\n"
    "0                    // 'Au'   *Direct Input*\n"
    "(0.500000,3.000000)  // Refraction Index\n"
    "0.050000             // Thickness thin film     #####\n"
    "2                    // #####                    Blaze #####\n"
    "0                    // 'Au'   *Direct Input*\n"
    "(0.500000,3.000000)  // Refraction Index\n"
    "3                    // # of polygon points\n"
    "0.000000 0.000000\n"
    "1.000000 0.500000\n"
    "2.000000 0.000000\n"
    "0.500000             // X0,   RF-Polygon               #####\n"
    "0.100000             // Distance to previous interface\n"
    ;
const char* const k2D =
    "'2D_Stack_n'\n"
    "2.000000             // Grating Periode x in um\n"
    "3.000000             // Grating Periode y in um\n"
    "60.000000            // Zeta in degrees\n"
    "3                    // Number of layers\n"
    "0                    // 'Air'   *Direct Input*\n"
    "(1.000000,0.000000)  // Refraction Index\n"
    "1.000000             // Thickness Superstrat#####\n"
    "0                    // 'Si'   *Direct Input*\n"
    "(3.500000,0.000000)  // Refraction Index\n"
    "2.000000             // Thickness Substrat#####\n"
    "4                    // #####                    Holes #####\n"
    "5                    // # of Patches\n"
    "0                    // 'Si'   *Direct Input*\n"
    "(3.500000,0.000000)  // Refraction Index\n"
    "2.250000 0.500000 0.750000 1.500000 // y1,x1,y2,x2\n"
    "0                    // 'Air'   *Direct Input*\n"
    "(1.000000,0.000000)  // Refraction Index\n"
    "3.000000 0.000000 2.250000 2.000000 // y1,x1,y2,x2 U\n"
    "0                    // 'Air'   *Direct Input*\n"
    "(1.000000,0.000000)  // Refraction Index\n"
    "2.250000 0.000000 0.750000 0.500000 // y1,x1,y2,x2 U\n"
    "0                    // 'Air'   *Direct Input*\n"
    "(1.000000,0.000000)  // Refraction Index\n"
    "2.250000 1.500000 0.750000 2.000000 // y1,x1,y2,x2 U\n"
    "0                    // 'Air'   *Direct Input*\n"
    "(1.000000,0.000000)  // Refraction Index\n"
    "0.750000 0.000000 0.000000 2.000000 // y1,x1,y2,x2 U\n"
    "0.250000             // Layer Thickness Patch             #####\n"
    "10                   // #####                    Rings #####\n"
    "0                    // 'Air'   *Direct Input*\n"
    "(1.000000,0.000000)  // Refraction Index\n"
    "0                    // 'Si'   *Direct Input*\n"
    "(3.500000,0.000000)  // Refraction Index\n"
    "0                    // 'Si'   *Direct Input*\n"
    "(3.500000,0.000000)  // Refraction Index\n"
    "2.000000             // Ellipse Power\n"
    "1.000000 1.500000 0.000000 0.000000 // CDx,CDy,Sx,Sy\n"
    "0.000000             // Ellipse Rotation Angle\n"
    "2.000000             // Ellipse Power 2.Ellipse\n"
    "0.500000 0.750000 0.250000 -0.375000 // CDx,CDy,Sx,Sy 2.Ellipse\n"
    "15.000000            // Ellipse Rotation Angle 2.Ellipse\n"
    "8                    // Ellipse Resolution Power\n"
    "0.500000             // Layer Thickness Ellipse           #####\n"
    "-11                  // #####                     Cone #####\n"
    "9                    // # of Slices\n"
    "1.000000             // Ellipse Power vertical\n"
    "0                    // 'Air'   *Direct Input*\n"
    "(1.000000,0.000000)  // Refraction Index\n"
    "0                    // 'Si'   *Direct Input*\n"
    "(3.500000,0.000000)  // Refraction Index\n"
    "2.000000             // Ellipse Power Bottom\n"
    "1.000000 1.500000 0.000000 0.000000 // Bottom CDx,CDy,Sx,Sy\n"
    "0.000000             // Ellipse Rotation Angle\n"
    "2.000000             // Ellipse Power Top\n"
    "0.500000 0.750000 0.000000 0.000000 // CDx,CDy,Sx,Sy Top\n"
    "0.000000             // Ellipse Rotation Angle Top\n"
    "8                    // Ellipse Resolution Power\n"
    "'cone.seq'           // Slicing Sequence File\n"
    "0.750000             // Height of the Cone\n"
    ;

struct MethodScope {
    explicit MethodScope(int method) { model::SetBoardHooks({[method] { return method; }, {}}); }
    ~MethodScope() { model::SetBoardHooks({}); }
};

CRefractionData Direct(const char* id, float n, float k)
{
    CRefractionData m;
    m.m_strMaterialID = QString::fromLatin1(id);
    m.m_flN = n;
    m.m_flK = k;
    return m;
}

CLayerData Layer(int type, const char* name, float thickness)
{
    CLayerData d;
    d.m_iType = type;
    d.m_strName = QString::fromLatin1(name);
    d.m_flThickness = thickness;
    return d;
}

// The stacks of the golden files, in list order (top layer first).
StackData Stack1D()
{
    StackData s;
    s.periodX = 2.0f;
    s.superstrate = Direct("Air", 1.0f, 0.0f);
    s.superstrateThickness = 1.0f;
    s.substrate.m_iType = CRefractionData::riCauchy;
    s.substrate.m_strMaterialID = QStringLiteral("BK7");
    s.substrate.m_flCoef[0] = 1.5f;
    s.substrate.m_flCoef[1] = 0.004f;
    s.substrate.m_flCoef[2] = 0.0001f;
    s.substrateThickness = 0.5f;

    CLayerData sine = Layer(CLayerData::ltRFSinus, "Sine", 0.2f);
    sine.m_medium1 = Direct("SiO2", 1.5f, 0.0f);
    sine.m_medium2 = Direct("Air", 1.0f, 0.0f);
    sine.m_flX0 = 0.5f;
    CLayerData grid = Layer(CLayerData::ltRCWADiscrete, "Grid", 0.3f);
    grid.m_flSkewAngle = 5.0f;
    grid.m_arrAreas = {Direct("Si", 3.5f, 0.0f), Direct("Air", 1.0f, 0.0f)};
    grid.m_arrAreas[0].m_flXPos = 0.25f;
    grid.m_arrAreas[1].m_flXPos = 0.75f;
    CLayerData film = Layer(CLayerData::ltThinFilm, "Film", 0.1f);
    film.m_medium1.m_iType = CRefractionData::riFile;
    film.m_medium1.m_strMaterialID = QStringLiteral("TiO2");
    film.m_medium1.m_pathIndexFile = QStringLiteral("nk/TiO2.nk");
    s.layers = {sine, grid, film};
    s.comment = QStringLiteral("first line\r\nsecond\r\n");
    return s;
}

StackData StackCMethod()
{
    StackData s;
    s.periodX = 2.0f;
    s.superstrate = Direct("Air", 1.0f, 0.0f);
    s.substrate = Direct("Al", 1.2f, 7.0f);
    CLayerData blaze = Layer(CLayerData::ltRFPolygon, "Blaze", 0.5f);
    blaze.m_medium1 = Direct("Au", 0.5f, 3.0f);
    blaze.m_arrPoints = {0.0f, 0.0f, 0.5f, 0.25f, 1.0f, 0.0f};
    blaze.m_flX0 = 0.25f;
    blaze.m_flDistance = 0.1f;
    CLayerData parallel = Layer(CLayerData::ltCParallel, "Parallel", 0.05f);
    parallel.m_medium1 = Direct("Au", 0.5f, 3.0f);
    s.layers = {blaze, parallel};
    return s;
}

StackData Stack2D()
{
    StackData s;
    s.periodX = 2.0f;
    s.periodY = 3.0f;
    s.zeta = 60.0f;
    s.superstrate = Direct("Air", 1.0f, 0.0f);
    s.superstrateThickness = 1.0f;
    s.substrate = Direct("Si", 3.5f, 0.0f);
    s.substrateThickness = 2.0f;

    CLayerData cone = Layer(CLayerData::ltCone3D, "Cone", 0.75f);
    cone.m_iSlices = 9;
    cone.m_medium1 = Direct("Air", 1.0f, 0.0f);
    cone.m_medium2 = Direct("Si", 3.5f, 0.0f);
    cone.m_bOrthogonal = FALSE;
    cone.m_pathSequenceFile = QStringLiteral("cone.seq");
    CLayerData rings = Layer(CLayerData::ltEllipse, "Rings", 0.5f);
    rings.m_medium1 = Direct("Air", 1.0f, 0.0f);
    rings.m_medium2 = Direct("Si", 3.5f, 0.0f);
    rings.m_medium3 = Direct("Gold", 0.2f, 3.0f);  // not written: the second uses medium 2
    rings.m_bSecondEllipse = TRUE;
    rings.m_bSameIndex2 = TRUE;
    rings.m_flSx2 = 0.125f;
    rings.m_flSy2 = -0.125f;
    rings.m_flAngle2 = 15.0f;
    CLayerData holes = Layer(CLayerData::ltPatch, "Holes", 0.25f);
    holes.m_medium1 = Direct("Air", 1.0f, 0.0f);
    holes.m_arrAreas = {Direct("Si", 3.5f, 0.0f)};
    s.layers = {cone, rings, holes};
    return s;
}

class StackFileTest : public ::testing::Test {
protected:
    QString path(const char* name = "stack.tst") const
    {
        return m_dir.filePath(QString::fromLatin1(name));
    }
    std::string contents(const char* name = "stack.tst") const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
    }
    void write(const QByteArray& bytes, const char* name = "stack.tst") const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(StackFileTest, GoldenStacksWrittenByteForByteAndReadBack)
{
    struct Case {
        const char* name;
        int method;
        std::function<StackData()> stack;
        const char* golden;
    };
    const Case cases[] = {
        {"1D", 0, Stack1D, k1D},
        {"C-method", 1, StackCMethod, kCMethod},
        {"2D", 3, Stack2D, k2D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MethodScope scope(c.method);
        support::MessageRecorder rec;
        CStackFile io(c.method, false);
        ASSERT_TRUE(io.Write(path(), c.stack()));
        EXPECT_EQ(contents(), c.golden);

        StackData back;
        ASSERT_TRUE(io.Read(path(), back));
        EXPECT_TRUE(rec.empty());
        const StackData original = c.stack();
        ASSERT_EQ(back.layers.size(), original.layers.size());
        for (size_t i = 0; i < back.layers.size(); ++i) {
            EXPECT_EQ(back.layers[i].m_strName, original.layers[i].m_strName);
            EXPECT_EQ(back.layers[i].m_iType, original.layers[i].m_iType);
        }
        EXPECT_EQ(back.comment, original.comment);
        EXPECT_FLOAT_EQ(back.periodX, 2.0f);
        EXPECT_FLOAT_EQ(back.periodY, c.method == 3 ? 3.0f : -1.0f);

        ASSERT_TRUE(io.Write(path("again.tst"), back));
        EXPECT_EQ(contents("again.tst"), c.golden);
    }
}
