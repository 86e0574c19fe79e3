/*
 * Checks that CStackFile writes and reads stack, sequence and clipboard files for the 1D, C-method
 * and 2D methods. Golden texts and matching StackData builders are used both ways: a write must
 * give the golden bytes, and reading and writing again must give them back. Other cases cover
 * Windows line ends, lone CRs, sequence thickness shares, refused writes that keep the old file,
 * the old 2D layout, files held or left by a Lalanne run, line-numbered read errors, comment
 * lines, clipboard kinds and a file size limit. Each case sets the method with MethodScope before
 * it uses CStackFile, and collects messages with MessageRecorder.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/BoardHooks.h"
#include "stack/files/StackFile.h"
#include "support/DiskFaults.h"
#include "support/MessageRecorder.h"
#include "support/OtherProcess.h"
#include "platform/FileHold.h"
#include "support/MethodScope.h"
#include "support/TempFileTest.h"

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
// Golden 2D stack, bottom layer first. The single Si area of Holes becomes five patches: its own
// rectangle, plus four Air rectangles marked U that fill the rest of the 2 by 3 cell around it
// (the top strip from y 3 to 2.25, the left and right columns, and the bottom strip from 0.75 to
// 0). The second ellipse's shifts 0.125 and -0.125 appear as 0.25 and -0.375, that is, times
// period x 2 and period y 3.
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

using model::Method;
using support::MethodScope;

// Builds a direct-input refraction record from a material ID and the pair (n, k), which the files
// show as (n,k); all other fields keep their defaults.
CRefractionData Direct(const char* id, float n, float k)
{
    CRefractionData m;
    m.m_strMaterialID = QString::fromLatin1(id);
    m.m_flN = n;
    m.m_flK = k;
    return m;
}

// Builds a layer record from a raw type code, a name and a thickness; the tests also pass codes
// such as 7 and 99 that are not named CLayerData constants.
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
    // Matches k1D. The grid areas' positions 0.25 and 0.75 are fractions of period x and appear as
    // the x-coordinates 0.5 and 1.5. The sine layer of thickness 0.2 appears with Z0 0.1.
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
    // List order is top first; k1D holds the same layers in reverse: Film, Grid, Sine.
    s.layers = {sine, grid, film};
    // In memory the comment ends its lines with CR LF, while the file holds LF only; the golden
    // round trip expects reading to give CR LF back.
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
    // Three x y points of a triangle; kCMethod shows each coordinate doubled by period x 2.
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
    // Only one area is given; the writer adds the four surrounding medium-1 patches seen in k2D.
    holes.m_arrAreas = {Direct("Si", 3.5f, 0.0f)};
    s.layers = {cone, rings, holes};
    return s;
}

// Fixture whose default file is stack.tst in a temporary directory; path(), contents() and write()
// without a name refer to it, and passing a name selects another file.
class StackFileTest : public support::TempFileTest {
protected:
    StackFileTest() : TempFileTest("stack.tst") {}
};

}  // namespace

// For each golden case, a write must give the golden bytes exactly. Reading them must bring no
// message and the same layer names, types, comment and periods. Writing what was read must give
// the golden bytes again.
TEST_F(StackFileTest, GoldenStacksWrittenByteForByteAndReadBack)
{
    struct Case {
        const char* name;
        Method method;
        std::function<StackData()> stack;
        const char* golden;
    };
    const Case cases[] = {
        {"1D", Method::Classic1D, Stack1D, k1D},
        {"C-method", Method::CMethod1D, StackCMethod, kCMethod},
        {"2D", Method::TwoD, Stack2D, k2D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MethodScope sets the current method for one case; CStackFile also takes a method, and
        // here both get the same value.
        MethodScope scope(c.method);
        support::MessageRecorder rec;
        // The second argument false selects stack files rather than sequence files, as the
        // WrittenHeader checks further down show.
        CStackFile io(c.method, false);
        ASSERT_TRUE(io.Write(path(), c.stack()));
        EXPECT_EQ(contents(), c.golden);

        StackData back;
        ASSERT_TRUE(io.Read(path(), back));
        EXPECT_TRUE(rec.empty());
        // A fresh copy is built for comparison; only names and types of the layers are compared,
        // not every field.
        const StackData original = c.stack();
        ASSERT_EQ(back.layers.size(), original.layers.size());
        for (size_t i = 0; i < back.layers.size(); ++i) {
            EXPECT_EQ(back.layers[i].m_strName, original.layers[i].m_strName);
            EXPECT_EQ(back.layers[i].m_iType, original.layers[i].m_iType);
        }
        EXPECT_EQ(back.comment, original.comment);
        EXPECT_FLOAT_EQ(back.periodX, 2.0f);
        // Outside 2D the reader reports period y as -1.
        EXPECT_FLOAT_EQ(back.periodY, c.method == Method::TwoD ? 3.0f : -1.0f);

        // Writing the read-back stack to a second file must reproduce the golden text, so one read
        // loses or changes no written value.
        ASSERT_TRUE(io.Write(path("again.tst"), back));
        EXPECT_EQ(contents("again.tst"), c.golden);
    }
}

// Every kind of stack file saved by a Windows editor (CR LF, a byte-order mark, a Ctrl-Z at
// the end) reads as the same stack as the file without them: saved again, both give the same
// bytes, with no Ctrl-Z taken into the comment and no mark glued to the header.
TEST_F(StackFileTest, StacksFromAWindowsEditorReadAsTheSameStack)
{
    // The 2D sequence case uses a golden file from the source tree, while the 1D sequence bytes
    // are first made by WriteSequence from Stack1D's layers.
    QFile cone(QStringLiteral(TALVEN_SOURCE_DIR "/tests/stack/golden/cone-5.seq"));
    ASSERT_TRUE(cone.open(QIODevice::ReadOnly));
    const QByteArray coneSequence = cone.readAll();
    QByteArray sequence1D;
    {
        MethodScope scope(Method::Classic1D);
        CStackFile io(Method::Classic1D, true);
        ASSERT_TRUE(io.WriteSequence(path("s.seq"), Stack1D().layers));
        sequence1D = QByteArray::fromStdString(contents("s.seq"));
    }
    struct Case {
        const char* name;
        Method method;
        bool sequence;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"1D", Method::Classic1D, false, k1D},
        {"C-method", Method::CMethod1D, false, kCMethod},
        {"2D", Method::TwoD, false, k2D},
        {"1D sequence", Method::Classic1D, true, sequence1D},
        {"2D sequence", Method::TwoD, true, coneSequence},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MethodScope scope(c.method);
        support::MessageRecorder rec;
        // The Windows form turns every LF into CR LF; it later gets a byte-order mark in front and
        // a Ctrl-Z at the end.
        QByteArray windows = c.bytes;
        windows.replace("\n", "\r\n");
        CStackFile io(c.method, c.sequence);
        std::string saved[2];
        // Two passes, first over the plain bytes and then over the Windows form; each is read and
        // saved again to again.tst.
        for (const QByteArray& bytes : {c.bytes, "\xEF\xBB\xBF" + windows + "\x1A"}) {
            write(bytes);
            StackData back;
            ASSERT_TRUE(io.Read(path(), back));
            if (c.sequence)
                ASSERT_TRUE(io.WriteSequence(path("again.tst"), back.layers));
            else
                ASSERT_TRUE(io.Write(path("again.tst"), back));
            // Index 0 takes the save from the plain bytes and index 1 the save from the Windows
            // form, since bytes != c.bytes is false and then true.
            saved[bytes != c.bytes] = contents("again.tst");
        }
        EXPECT_TRUE(rec.empty());
        EXPECT_EQ(saved[1], saved[0]);
    }
}

// Lone CRs are no line ends (as for the solvers' text streams): a file with only CRs between
// its lines is one line, and reading it stops with a message instead of taking wrong values.
TEST_F(StackFileTest, AFileWithLoneCrsIsReportedNotMisread)
{
    MethodScope scope(Method::Classic1D);
    // Every LF becomes CR, so the whole file is one line; Read must fail with exactly one message,
    // and that message must name the path.
    QByteArray crOnly = k1D;
    crOnly.replace('\n', '\r');
    write(crOnly);
    support::MessageRecorder rec;
    CStackFile io(Method::Classic1D, false);
    StackData s;
    EXPECT_FALSE(io.Read(path(), s));
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].contains(path())) << rec.texts()[0].toStdString();
}

TEST_F(StackFileTest, SequenceThicknessesAddUpToOne)
{
    MethodScope scope(Method::Classic1D);
    support::MessageRecorder rec;
    // Thicknesses 1 and 3 add up to 4, so a sequence file holds each as its share: a as 0.25 and b
    // as 0.75.
    std::vector<CLayerData> layers = {Layer(CLayerData::ltThinFilm, "a", 1.0f),
                                      Layer(CLayerData::ltThinFilm, "b", 3.0f)};
    // The sequence editor saves through Write with a StackData that carries a comment; a stack
    // saves a sequence through WriteSequence with layers only.
    CStackFile editor(Method::Classic1D, true);
    StackData seq;
    seq.layers = layers;
    seq.comment = QStringLiteral("note\r\n");
    ASSERT_TRUE(editor.Write(path("a.seq"), seq));
    const std::string edited = contents("a.seq");
    // The editor's header line and 'Number of layers' with a small l must open the file.
    EXPECT_EQ(edited.find("'1D_Stack_Sequence'\n2                    // Number of layers\n"), 0u);
    EXPECT_NE(edited.find("0.750000             // Thickness thin film"), std::string::npos);
    EXPECT_NE(edited.find("0.250000             // Thickness thin film"), std::string::npos);
    // The comment's CR LF is written as LF after the layer lines.
    EXPECT_NE(edited.find("\nnote\n"), std::string::npos);
    EXPECT_FLOAT_EQ(seq.layers[1].m_flThickness, 3.0f);  // the records keep what was entered

    // "Seq. Save" from a stack: capital L, no comment.
    CStackFile stack(Method::Classic1D, false);
    ASSERT_TRUE(stack.WriteSequence(path("b.seq"), layers));
    EXPECT_EQ(contents("b.seq").find("'1D_Stack_Sequence'\n2                    // Number of Layers\n"),
              0u);

    StackData back;
    // Reading does not scale back: the first layer returns as its share 0.25, not the 1.0 that was
    // entered.
    ASSERT_TRUE(editor.Read(path("a.seq"), back));
    ASSERT_EQ(back.layers.size(), 2u);
    EXPECT_FLOAT_EQ(back.layers[0].m_flThickness, 0.25f);
    EXPECT_EQ(back.comment, "note\r\n");
    EXPECT_TRUE(rec.empty());

    // Thicknesses that add up to 0 are refused; the file stays as it was.
    for (CLayerData& l : layers)
        l.m_flThickness = 0.0f;
    // With every thickness 0 the sum is 0 and no share can be taken, so both writers refuse, each
    // with one message, and a.seq keeps the bytes of the first save.
    seq.layers = layers;
    EXPECT_FALSE(editor.Write(path("a.seq"), seq));
    EXPECT_FALSE(stack.WriteSequence(path("a.seq"), layers));
    EXPECT_EQ(contents("a.seq"), edited);
    ASSERT_EQ(rec.texts().size(), 2);
    EXPECT_TRUE(rec.texts()[0].startsWith(path("a.seq") + "\n"));
}

TEST_F(StackFileTest, WritingRefusesBadPeriodsAndKeepsTheOldFileOnFailure)
{
    MethodScope scope(Method::TwoD);
    // These old contents must survive every refused write below.
    write("old contents\n");
    struct Case {
        const char* name;
        Method method;
        float periodX, periodY;
        int badType;  // a layer of this type cannot be written (-1: none)
        const char* message;
    };
    const Case cases[] = {
        {"period x 0", Method::Classic1D, 0.0f, -1.0f, -1,
         "\nThe grating periods must be greater than 0."},
        {"period x negative", Method::TwoD, -2.0f, 3.0f, -1,
         "\nThe grating periods must be greater than 0."},
        {"period y 0 in 2D", Method::TwoD, 2.0f, 0.0f, -1,
         "\nThe grating periods must be greater than 0."},
        {"a block that fails", Method::TwoD, 2.0f, 3.0f, 99, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::MessageRecorder rec;
        StackData s;
        s.periodX = c.periodX;
        s.periodY = c.periodY;
        s.layers = {Layer(CLayerData::ltThinFilm, "ok", 1.0f)};
        // Type 99 is a layer that cannot be written, so that case fails while writing a block
        // rather than at the period check.
        if (c.badType >= 0)
            s.layers.push_back(Layer(c.badType, "bad", 1.0f));
        CStackFile io(c.method, false);
        EXPECT_FALSE(io.Write(path(), s));
        EXPECT_EQ(contents(), "old contents\n");
        ASSERT_EQ(rec.texts().size(), 1);
        // A period fault gives the path followed by the reason; a failing block gives 'Write
        // Error' on its own line before the path.
        const QString expected = c.badType >= 0 ? "Write Error\n" + path()
                                                : path() + QString::fromLatin1(c.message);
        EXPECT_EQ(rec.texts()[0], expected);
        // A file that did not exist is not left behind.
        EXPECT_FALSE(io.Write(path("new.tst"), s));
        EXPECT_FALSE(QFile::exists(path("new.tst")));
    }
}

TEST_F(StackFileTest, Old2DLayoutIsReadAndSavedAnew)
{
    MethodScope scope(Method::TwoD);
    // Old 2D layout: the header '2D_Stack' has no zeta line, and one layer of type 9 holds the
    // rectangle 2.25 0.5 0.75 1.5, which spans 1.0 in x and 1.5 in y.
    write("'2D_Stack'\n2.0 // x\n3.0 // y\n1 // Number of layers\n"
          "0 // 'Air'\n(1.0,0.0)\n1.0 // sup\n0 // 'Si'\n(3.5,0.0)\n1.0 // sub\n"
          "9 // ##### old #####\n0 // 'a'\n(1.0,0.0)\n0 // 'b'\n(2.0,0.0)\n"
          "2.25 0.5 0.75 1.5\n0.3 // thickness\n");
    support::MessageRecorder rec;
    CStackFile io(Method::TwoD, false);
    StackData s;
    // The read succeeds but raises one warning with the warning icon, and ReadOldLayout reports
    // the old layout until the next read.
    ASSERT_TRUE(io.Read(path(), s));
    EXPECT_TRUE(io.ReadOldLayout());
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].caption, "Warning");
    EXPECT_EQ(rec.messages()[0].flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);
    EXPECT_FLOAT_EQ(s.zeta, 0.0f);
    ASSERT_EQ(s.layers.size(), 1u);
    // The 1.5 of the 3 of period y comes back as the fraction 0.5, and the layer gets resolution
    // 6.
    EXPECT_FLOAT_EQ(s.layers[0].m_flCDy1, 0.5f);
    EXPECT_EQ(s.layers[0].m_iResolution, 6);

    // Saving writes the new layout: header '2D_Stack_n', a zeta line of 0, and the extents as CDx
    // 1.0 and CDy 1.5.
    ASSERT_TRUE(io.Write(path(), s));
    const std::string saved = contents();
    EXPECT_EQ(saved.find("'2D_Stack_n'\n2.000000             // Grating Periode x in um\n"
                         "3.000000             // Grating Periode y in um\n"
                         "0.000000             // Zeta in degrees\n"),
              0u);
    EXPECT_NE(saved.find("1.000000 1.500000 0.000000 0.000000 // CDx,CDy,Sx,Sy\n"),
              std::string::npos);
    StackData again;
    // Reading the new file clears ReadOldLayout and adds no second warning, so the recorder still
    // holds one message.
    ASSERT_TRUE(io.Read(path(), again));
    EXPECT_FALSE(io.ReadOldLayout());
    EXPECT_EQ(rec.messages().size(), 1u);
}

// A stack in the form a Lalanne run gives it ('2D_Stack_l' and a factor line), left by a run
// cut short, is never read as a plain stack (its factor would become period x and every value
// after it one line off): the reader refuses it, saying that a run was cut short and how to
// give the stack back. While another board's run holds it, the reader says that instead.
TEST_F(StackFileTest, AStackInItsLalanneFormIsRefusedWithTheWayBack)
{
    MethodScope scope(Method::TwoD);
    // Lalanne-form bodies: the factor line comes right after the header, once without and once
    // with a zeta line.
    const char* const bodies[] = {
        "0.500000             // Lalanne Factor\n2.0 // x\n1.0 // y\n0 // Number of layers\n"
        "0 // 'Air'\n(1.0,0.0)\n1.0 // sup\n0 // 'Si'\n(3.5,0.0)\n1.0 // sub\n",
        "0.500000             // Lalanne Factor\n2.0 // x\n1.0 // y\n1.0 // zeta\n"
        "0 // Number of layers\n0 // 'Air'\n(1.0,0.0)\n1.0 // sup\n0 // 'Si'\n(3.5,0.0)\n"
        "1.0 // sub\n",
    };
    for (const char* body : bodies) {
        write(QByteArray("'2D_Stack_l'\n") + body);
        // Each body is tried once free and once while another board holds it.
        for (const bool heldByARun : {false, true}) {
            SCOPED_TRACE(heldByARun ? "held by a run" : "left by a run cut short");
            // ok() must be true: with heldByARun the lambda has to take the hold on path(),
            // otherwise it returns true at once and nothing is taken.
            support::OtherProcess otherBoard([&] {
                // The hold is static, so it is not destroyed when the lambda returns.
                static platform::FileHold hold;
                return !heldByARun || hold.Take(path()) == platform::FileHold::Result::Taken;
            });
            ASSERT_TRUE(otherBoard.ok());
            support::MessageRecorder rec;
            StackData s;
            EXPECT_FALSE(CStackFile(Method::TwoD, false).Read(path(), s));
            ASSERT_EQ(rec.texts().size(), 1);
            const QString text = rec.texts()[0];
            // The message starts with the path and the Lalanne line. Only without a hold does it
            // say that a run was cut short and how to get the stack back; only with one does it
            // say that another board uses the stack.
            EXPECT_TRUE(text.startsWith(path() + "\nThis stack is in the form a calculation with "
                                                  "Lalanne factorisation gives it while it runs\n"))
                << text.toStdString();
            EXPECT_EQ(text.contains("A run was cut short"), !heldByARun);
            EXPECT_EQ(text.contains("start the board again, or make it the active stack and "
                                    "press Start"),
                      !heldByARun);
            EXPECT_EQ(text.contains("A calculation of another board uses it now"), heldByARun)
                << text.toStdString();
            // Nothing of the refused file reaches the stack.
            EXPECT_TRUE(s.layers.empty());
        }
    }
}

// A save of a stack that a calculation of another board holds (it changes the file in place
// while it runs) is refused with one message naming the file; nothing is written. Once that
// run has ended, the save goes through.
TEST_F(StackFileTest, ASaveOfAStackAnotherBoardsRunHoldsIsRefused)
{
    MethodScope scope(Method::TwoD);
    // The file on disk is in the Lalanne form, as a running calculation leaves it.
    write("'2D_Stack_l'\n0.500000             // Lalanne Factor\n");
    const StackData s = Stack2D();
    CStackFile io(Method::TwoD, false);
    {
        // While this block's otherBoard holds the file, Write must refuse with one message and
        // leave the bytes as they are.
        support::OtherProcess otherBoard([&] {
            static platform::FileHold hold;
            return hold.Take(path()) == platform::FileHold::Result::Taken;
        });
        ASSERT_TRUE(otherBoard.ok());
        support::MessageRecorder rec;
        EXPECT_FALSE(io.Write(path(), s));
        EXPECT_EQ(contents(), "'2D_Stack_l'\n0.500000             // Lalanne Factor\n");
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_TRUE(rec.texts()[0].startsWith(path() + "\nA calculation of another board uses "
                                                        "this file"))
            << rec.texts()[0].toStdString();
    }
    // otherBoard has been destroyed at the end of the block, and the same write now succeeds with
    // no message and the new 2D header.
    support::MessageRecorder rec;
    EXPECT_TRUE(io.Write(path(), s));
    EXPECT_TRUE(rec.empty());
    EXPECT_EQ(contents().find("'2D_Stack_n'\n"), 0u);
}

TEST_F(StackFileTest, ReadingFailuresNameFileAndLine)
{
    // Pieces for building faulty files: a 1D header with period, six lines of superstrate and
    // substrate, and a four-line thin film.
    const QByteArray head1D = "'1D_Stack'\n2.0 // x\n";
    const QByteArray media = "0 // 'Air'\n(1.0,0.0)\n1.0 // sup\n0 // 'Si'\n(3.5,0.0)\n1.0 // sub\n";
    const QByteArray film = "1 // ##### f #####\n0 // ''\n(1.5,0.0)\n0.1 // t\n";
    struct Case {
        const char* name;
        Method method;
        QByteArray file;
        QString message;  // after the path
        size_t layersKept;
    };
    const Case cases[] = {
        {"2D stack opened in 1D", Method::Classic1D, "'2D_Stack_n'\n2.0\n",
         "\nLine 1:\n'2D_Stack_n'\nexpected:\n'1D_Stack'", 0},
        {"header not a string", Method::Classic1D, "1D_Stack\n",
         "\nLine 1:\n'1D_Stack'\nexpected:\n'1D_Stack'", 0},
        {"period not a float", Method::Classic1D, "'1D_Stack'\n2 // x\n",
         "\n\nError in Line 2:\n2 // x", 0},
        {"negative layer count", Method::Classic1D, head1D + "-1 // n\n" + media,
         "\n\nError in Line 3:\n-1 // n", 0},
        {"huge layer count", Method::Classic1D, head1D + "2000000000 // n\n" + media + film,
         "\n\nError in Line 3:\n2000000000 // n", 0},
        {"medium type out of range", Method::Classic1D,
         head1D + "1 // n\n" + "11 // 'x'\n(1.0,0.0)\n" + media,
         "", 0},
        {"second layer broken", Method::Classic1D,
         head1D + "2 // n\n" + media + film + "1 // ##### g #####\nbad\n",
         "\n\nError in Line 15:\nbad", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MethodScope scope(c.method);
        write(c.file);
        support::MessageRecorder rec;
        CStackFile io(c.method, false);
        StackData s;
        EXPECT_FALSE(io.Read(path(), s));
        // layersKept is how many layers the failed read leaves in s; a fault in the second layer
        // keeps the first.
        EXPECT_EQ(s.layers.size(), c.layersKept);
        ASSERT_FALSE(rec.empty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(rec.texts().back().toStdString(), (path() + c.message).toStdString());
        } else {
            // The index record's own message comes first, then the line.
            ASSERT_EQ(rec.texts().size(), 2);
            EXPECT_EQ(rec.texts()[0], "stack.tst\nZeile 3 - index-ID not allowed");
            EXPECT_EQ(rec.texts()[1], path() + "\n\nError in Line 4:\n11 // 'x'");
        }
    }
}

TEST_F(StackFileTest, CommentLinesComeBackWithoutIndentationAndBlankLines)
{
    MethodScope scope(Method::Classic1D);
    // The comment starts after the substrate lines. Leading spaces and tabs are removed, the blank
    // line is dropped, and the lines come back ending in CR LF.
    write("'1D_Stack'\n2.0 // x\n0 // n\n0 // 'Air'\n(1.0,0.0)\n1.0 // sup\n"
          "0 // 'Si'\n(3.5,0.0)\n1.0 // sub\n   indented\n\n\tsecond\r\n");
    CStackFile io(Method::Classic1D, false);
    StackData s;
    ASSERT_TRUE(io.Read(path(), s));
    EXPECT_EQ(s.comment, "indented\r\nsecond\r\n");
    // When writing, CR LF and LF both end a line, a blank line is kept and a last line without an
    // end gets an LF, so the last 7 bytes hold a, an empty line, b and c.
    s.comment = QStringLiteral("a\r\n\r\nb\nc");
    ASSERT_TRUE(io.Write(path(), s));
    const std::string saved = contents();
    EXPECT_EQ(saved.substr(saved.size() - 7), "a\n\nb\nc\n");
}

TEST_F(StackFileTest, ClipboardKindsAndPaste)
{
    struct Case {
        Method method;
        bool sequence;
        const char* header;
    };
    // Conical1D in sequence mode writes the same header that Classic1D in sequence mode expects at
    // the end of this test.
    const Case cases[] = {
        {Method::Classic1D, false, "1D_ClipBoard"},
        {Method::Conical1D, true, "1D_ClipBoard_Sequence"},
        {Method::CMethod1D, false, "1C_ClipBoard"},
        {Method::TwoD, false, "2D_ClipBoard"},
        {Method::TwoD, true, "2D_ClipBoard_Sequence"},
    };
    for (const Case& c : cases) {
        MethodScope scope(c.method);
        CStackFile io(c.method, c.sequence);
        EXPECT_EQ(io.ClipboardHeader(), c.header);
        // Two layers of raw types 0 and 7; the file must start with the quoted header and the
        // count 2.
        ASSERT_TRUE(io.WriteClipboard(path("talven.clp"), {Layer(0, "top", 1.0f),
                                                            Layer(7, "low", 2.0f)}));
        EXPECT_EQ(contents("talven.clp").find(std::string("'") + c.header + "'\n2"), 0u);
        // Each clipboard is offered for paste to the kind that wrote it and refused by every other
        // kind in the table.
        for (const Case& other : cases) {
            const bool same = &other == &c;
            EXPECT_EQ(CStackFile(other.method, other.sequence)
                          .ClipboardOffersPaste(path("talven.clp")),
                      same)
                << c.header << " into " << other.header;
        }
        std::vector<CLayerData> pasted;
        ASSERT_TRUE(io.ReadClipboard(path("talven.clp"), pasted));
        ASSERT_EQ(pasted.size(), 2u);
        EXPECT_EQ(pasted[0].m_strName, "top");
        EXPECT_FLOAT_EQ(pasted[1].m_flThickness, 2.0f);
    }

    // talven.clp now holds the last case's 2D sequence clipboard, so the 1D sequence read fails
    // with a header message.
    support::MessageRecorder rec;
    CStackFile stack(Method::Classic1D, false);
    std::vector<CLayerData> pasted;
    EXPECT_FALSE(CStackFile(Method::Classic1D, true).ReadClipboard(path("talven.clp"), pasted));
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_EQ(rec.texts()[0], path("talven.clp") +
                                  "\nLine 1:\n'2D_ClipBoard_Sequence'\nexpected:\n'1D_ClipBoard_Sequence'");
    // Neither a missing file nor a clipboard with no layers is offered for paste.
    EXPECT_FALSE(stack.ClipboardOffersPaste(path("missing.clp")));
    ASSERT_TRUE(stack.WriteClipboard(path("empty.clp"), {}));
    EXPECT_FALSE(stack.ClipboardOffersPaste(path("empty.clp")));
}

// Copying a layer to the clipboard or a sequence and back never moves it, and a C-method
// sequence file reads back in the C-method.
TEST_F(StackFileTest, RfSineX0SurvivesEveryFileKind)
{
    // Each X0 from 0 to 0.9 must come back within 1e-6 from a stack file, a sequence file and the
    // clipboard, in each method.
    for (Method method : {Method::Classic1D, Method::CMethod1D, Method::TwoD}) {
        MethodScope scope(method);
        for (float x0 : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f}) {
            SCOPED_TRACE(std::to_string(model::MethodNumber(method)) + " " + std::to_string(x0));
            CLayerData sine = Layer(CLayerData::ltRFSinus, "s", 0.5f);
            sine.m_flX0 = x0;
            StackData s;
            s.periodX = 2.0f;
            // Period y is -1 outside 2D, the same value the reader reports.
            s.periodY = method == Method::TwoD ? 3.0f : -1.0f;
            s.layers = {sine};

            CStackFile stackIO(method, false), seqIO(method, true);
            StackData fromStack, fromSeq;
            std::vector<CLayerData> fromClip;
            ASSERT_TRUE(stackIO.Write(path(), s));
            ASSERT_TRUE(stackIO.Read(path(), fromStack));
            // The sequence writer gets the whole StackData through Write.
            ASSERT_TRUE(seqIO.Write(path("s.seq"), s));
            ASSERT_TRUE(seqIO.Read(path("s.seq"), fromSeq));
            ASSERT_TRUE(stackIO.WriteClipboard(path("talven.clp"), s.layers));
            ASSERT_TRUE(stackIO.ReadClipboard(path("talven.clp"), fromClip));
            EXPECT_NEAR(fromStack.layers.at(0).m_flX0, x0, 1e-6);
            EXPECT_NEAR(fromSeq.layers.at(0).m_flX0, x0, 1e-6);
            EXPECT_NEAR(fromClip.at(0).m_flX0, x0, 1e-6);
        }
    }
    EXPECT_EQ(CStackFile(Method::CMethod1D, true).WrittenHeader(), "1C_Stack_Sequence");
    EXPECT_EQ(CStackFile(Method::CMethod1D, false).WrittenHeader(), "1C_Stack");
    EXPECT_EQ(CStackFile(Method::TwoD, true).WrittenHeader(), "2D_Stack_Sequence");
    // The .seq extension is matched in any letter case; a file named seq with no extension does
    // not match.
    EXPECT_TRUE(CStackFile::IsSequenceName(QStringLiteral("/a/B.SEQ")));
    EXPECT_FALSE(CStackFile::IsSequenceName(QStringLiteral("/a/seq")));
}

TEST_F(StackFileTest, AStackCutShortByTheDiskKeepsTheOldFileAndSaysSo)
{
    MethodScope scope(Method::Classic1D);
    write(k1D);
    // The lambda runs under a file size limit of 200 bytes, and its code is returned. Each nonzero
    // code marks a different failed check: 10 or 12 a write that went through, 13 a new file left
    // behind, 11 other messages.
    const int code = support::RunWithFileSizeLimit(200, [&] {
        support::MessageRecorder rec;
        StackData s = Stack1D();
        // One layer more than k1D, so the save differs from the old bytes and is longer than 200
        // bytes.
        s.layers.push_back(Layer(CLayerData::ltThinFilm, "extra", 0.4f));
        if (CStackFile(Method::Classic1D, false).Write(path(), s))
            return 10;
        // Saved under a new name instead: no file is left where there was none.
        if (CStackFile(Method::Classic1D, false).Write(path("new.tst"), s))
            return 12;
        const char* why = "\nThe file is larger than this disk or process may write.";
        // Each failed write gives one message: 'Write Error: could not write', the path, and the
        // size reason.
        const QStringList expected = {"Write Error: could not write\n" + path() + why,
                                      "Write Error: could not write\n" + path("new.tst") + why};
        if (QFile::exists(path("new.tst")))
            return 13;
        return rec.texts() == expected ? 0 : 11;
    });
    EXPECT_EQ(code, 0);
    // After the limited run, the old k1D bytes are still in place.
    EXPECT_EQ(contents(), k1D);
}
