/*
 * Tests the grating-equation solver and the helpers around it. The solver takes an incidence
 * (method, wavelength in µm, polar angle, azimuth, order range) and the media of a stack, and
 * returns the angles of the propagating reflected and transmitted orders. The other tests cover
 * deriving that incidence from board parameters, interpolating n and k from an n&k table, reading
 * periods and media from a stack file, and writing the text report. Table-driven cases compare
 * formatted rows or report bytes exactly, each under a SCOPED_TRACE that names the case.
 * File-based tests first write their input through the temporary-file fixture, and check the
 * messages that a MessageRecorder captured instead of showing them. The last test drives the same
 * report through the board window's button and a recording editor.
 */
#include <QDir>
#include <QFile>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "support/BoardWindowTest.h"
#include "board/settings/BoardParams.h"
#include "board/files/DiffractionAngles.h"
#include "support/FileBytes.h"
#include "support/MessageRecorder.h"
#include "support/Methods.h"
#include "support/TempFileTest.h"
#include "support/RecordingProgram.h"

using board::LoopMode;
using model::Method;
using support::BoardWindowTest;
using support::TempInstall;

using namespace board;

namespace {

// Rows as "mx my theta phi" (angles to three decimals, as the report prints them), "TR" for
// the total-reflection line, joined by "|".
QString Rows(const std::vector<DiffractedOrder>& orders, bool twoD)
{
    // Printing each order at the report's three-decimal precision lets the expected strings be
    // compared exactly. A total-reflection entry prints as "TR" whatever its angles hold, and 1D
    // rows leave out my.
    QStringList out;
    for (const DiffractedOrder& o : orders) {
        if (o.totalReflection)
            out << QStringLiteral("TR");
        else if (twoD)
            out << QString::asprintf("%d %d %.3f %.3f", o.mx, o.my, o.theta, o.phi);
        else
            out << QString::asprintf("%d %.3f %.3f", o.mx, o.theta, o.phi);
    }
    return out.join(QLatin1Char('|'));
}

// The argument order (period, nSuper, nSub, kSub, periodY, zeta) differs from the field order. So
// Media(1, 1.5f, 1.0f, 0) is a superstrate of index 1.5 over a substrate of 1.0. The 1D cases
// leave periodY and zeta at 0.
GratingMedia Media(float period, float nSuper, float nSub, float kSub, float periodY = 0,
                   float zeta = 0)
{
    GratingMedia m;
    m.period = period;
    m.periodY = periodY;
    m.zeta = zeta;
    m.nSuper = nSuper;
    m.nSub = nSub;
    m.kSub = kSub;
    return m;
}

}  // namespace

TEST(GratingEquation, PropagatingOrdersTable)
{
    struct Case {
        const char* name;
        GratingIncidence in;
        GratingMedia media;
        const char* reflected;
        const char* transmitted;   // nullptr: no transmission part
    };
    // First case: λ = 0.5 over period 1 at normal incidence gives reflected sin θ = 0.5·m. So m =
    // ±1 gives 30°, m = ±2 gives exactly 1 and still propagates at 90°, and m = ±3 exceeds 1 and
    // is absent. In the 1.5 substrate sin θ = m/3, giving 19.471°, 41.810° and 90° for m = 1, 2,
    // 3. Negative orders report phi 180.
    const Case cases[] = {
        {"1D classic, normal incidence: orders at exactly 90 degrees still propagate",
         {Method::Classic1D, 0.5f, 0, 0, -3, 3}, Media(1, 1, 1.5f, 0),
         "-2 90.000 180.000|-1 30.000 180.000|0 0.000 0.000|1 30.000 0.000|2 90.000 0.000",
         "-3 90.000 180.000|-2 41.810 180.000|-1 19.471 180.000|0 0.000 0.000|1 19.471 0.000|"
         "2 41.810 0.000|3 90.000 0.000"},
        {"absorbing substrate: no transmission part", {Method::Classic1D, 0.5f, 0, 0, -3, 3},
         Media(1, 1, 1.5f, 0.1f),
         "-2 90.000 180.000|-1 30.000 180.000|0 0.000 0.000|1 30.000 0.000|2 90.000 0.000",
         nullptr},
        {"dense superstrate at 60 degrees: total reflection in place of order 0",
         {Method::Classic1D, 0.5f, 60, 0, -3, 3}, Media(1, 1.5f, 1.0f, 0),
         "-3 7.699 180.000|-2 11.499 0.000|-1 32.188 0.000|0 60.000 0.000",
         "-3 11.593 180.000|-2 17.400 0.000|-1 53.038 0.000|TR"},
        {"conical mount: the azimuth turns the orders out of the plane",
         {Method::Conical1D, 0.5f, 30, 30, -2, 2}, Media(1, 1, 1, 0.5f),
         "-2 38.291 156.206|-1 15.000 105.000|0 30.000 30.000|1 75.000 15.000", nullptr},
        {"2D orthogonal", {Method::TwoD, 0.5f, 0, 0, -1, 1}, Media(1, 1, 1, 0.5f, 1, 0),
         "-1 -1 45.000 -135.000|-1 0 30.000 180.000|-1 1 45.000 135.000|0 -1 30.000 -90.000|"
         "0 0 0.000 0.000|0 1 30.000 90.000|1 -1 45.000 -45.000|1 0 30.000 0.000|"
         "1 1 45.000 45.000",
         nullptr},
        {"2D with zeta 30: the skewed lattice lengthens the order vectors and turns (1, 0) "
         "toward -y",
         {Method::TwoD, 0.5f, 0, 0, 0, 1}, Media(1, 1, 1, 0.5f, 1, 30),
         "0 0 0.000 0.000|0 1 35.264 90.000|1 0 35.264 -30.000|1 1 35.264 30.000", nullptr},
        {"2D total reflection of the pair (0, 0)", {Method::TwoD, 0.5f, 60, 0, 0, 0},
         Media(1, 1.5f, 1, 0, 1, 0), "0 0 60.000 0.000", "TR"},
        {"empty order range", {Method::Classic1D, 0.5f, 0, 0, 1, -1}, Media(1, 1, 1.5f, 0), "", ""},
        {"no period (stack not read): no orders, no total reflection",
         {Method::Classic1D, 0.5f, 0, 0, -3, 3}, Media(0, 1, 1.5f, 0), "", ""},
    };
    // Dense case: the tangential part is 1.5·sin 60° = 1.299. Reflected sin θ = (1.299 + 0.5m)/1.5
    // gives 60° for m = 0 and 32.188° for m = −1. Transmitted into index 1, m = 0 would need sin θ
    // = 1.299, so that list ends with a single TR entry and orders 1..3 do not appear.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DiffractionAngles a = ComputeDiffractionAngles(c.in, c.media);
        EXPECT_EQ(Rows(a.reflected, c.in.Is2D()).toStdString(), c.reflected);
        // A null expected string demands the transmission flag be false and the list empty. An
        // empty string demands the flag set but no rows, which is what the empty-range and
        // zero-period cases expect.
        EXPECT_EQ(a.transmission, c.transmitted != nullptr);
        if (c.transmitted)
            EXPECT_EQ(Rows(a.transmitted, c.in.Is2D()).toStdString(), c.transmitted);
        else
            EXPECT_TRUE(a.transmitted.empty());
    }
}

// Phi is the azimuth of each order with the sign of its y part: an order that leaves toward
// negative y has a negative Phi, reflected and transmitted, in 2D and in the conical mount.
// An order whose y part is zero but for rounding (the solver's pi leaves sin(360 degrees) a
// hair below zero) keeps a positive Phi.
TEST(GratingEquation, AzimuthHasTheSideOfTheOrder)
{
    // Phi of order (mx, my), "R" reflected or "T" transmitted, as the report prints it.
    const auto phiOf = [](const DiffractionAngles& a, char side, int mx, int my) {
        // Takes the first non-TR entry with matching indices. An absent or evanescent order gives
        // "none", so it fails visibly instead of matching an empty expectation.
        for (const DiffractedOrder& o : side == 'R' ? a.reflected : a.transmitted)
            if (!o.totalReflection && o.mx == mx && o.my == my)
                return QString::asprintf("%.3f", o.phi).toStdString();
        return std::string("none");
    };
    struct Case {
        const char* name;
        GratingIncidence in;
        GratingMedia media;
        char side;
        int mx, my;
        const char* phi;
    };
    // 2D, periods 0.5 x 0.7 µm, 30 degrees at azimuth 30, 0.4 µm: order (0, -1) leaves with
    // k_y = 0.25 - 0.4 / 0.7 = -0.3214.
    const GratingIncidence twoD{Method::TwoD, 0.4f, 30, 30, -2, 2};
    const GratingMedia air(Media(0.5f, 1, 1.5f, 0, 0.7f, 0));
    // Worked first case: k_x = sin 30°·cos 30° = 0.433 (the order's x step is 0.4/0.5 = 0.8 per
    // mx, zero here). With k_y = −0.3214, atan2(−0.3214, 0.433) = −36.587°. The azimuth-210 and
    // azimuth-360 cases show phi reported in (−180, 180]: 210 comes back as −150, and −180 as 180.
    const Case cases[] = {
        {"2D order toward -y and +x", twoD, air, 'R', 0, -1, "-36.587"},
        {"2D order toward -y and -x", twoD, air, 'R', -1, -1, "-138.786"},
        {"2D order toward +y", twoD, air, 'R', 0, 0, "30.000"},
        {"2D transmitted toward -y", twoD, air, 'T', 1, -1, "-14.611"},
        {"2D transmitted toward +y", twoD, air, 'T', 1, 0, "11.462"},
        {"conical mount at azimuth -30: every order toward -y", {Method::Conical1D, 0.5f, 30, -30, -2, 2},
         Media(1, 1, 1.5f, 0), 'R', -1, 0, "-105.000"},
        {"conical mount at azimuth -30, transmitted", {Method::Conical1D, 0.5f, 30, -30, -2, 2},
         Media(1, 1, 1.5f, 0), 'T', 0, 0, "-30.000"},
        {"conical mount at azimuth 210", {Method::Conical1D, 0.5f, 30, 210, -2, 2},
         Media(1, 1, 1.5f, 0), 'R', 0, 0, "-150.000"},
        {"azimuth 360 is azimuth 0", {Method::Conical1D, 0.5f, 30, 360, -2, 2},
         Media(1, 1, 1.5f, 0), 'R', 0, 0, "0.000"},
        {"azimuth -180 is azimuth 180", {Method::Conical1D, 0.5f, 30, -180, -2, 2},
         Media(1, 1, 1.5f, 0), 'R', 0, 0, "180.000"},
        {"2D azimuth 360 is azimuth 0", {Method::TwoD, 0.5f, 30, 360, -1, 1},
         Media(1, 1, 1.5f, 0, 1, 0), 'T', 0, 0, "0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DiffractionAngles a = ComputeDiffractionAngles(c.in, c.media);
        // Comparing printed strings tells "-0.000" from "0.000". So the azimuth-360 cases also
        // check that rounding noise in the y part does not flip the sign.
        EXPECT_EQ(phiOf(a, c.side, c.mx, c.my), c.phi);
    }
}

// Orders along the grating vector have |A| equal to their length; rounding must not push the
// azimuth's cosine past 1 and leave a row without a number.
TEST(GratingEquation, AzimuthsStayFiniteAcrossIndicesAndAngles)
{
    // Sweeps 3 methods × 401 superstrate indices from 1.0 up to 1 + 0.0037·400 = 2.48. The polar
    // angle cycles through 0..89 at azimuth 17 with orders −8..8, and the substrate is 1.11 times
    // the superstrate.
    for (Method method : {Method::Classic1D, Method::Conical1D, Method::TwoD}) {
        for (int i = 0; i <= 400; ++i) {
            const float n = 1.0f + 0.0037f * static_cast<float>(i);
            GratingIncidence in{method, 0.6328f, static_cast<float>(i % 90), 17.0f, -8, 8};
            const DiffractionAngles a =
                ComputeDiffractionAngles(in, Media(1.37f, n, n * 1.11f, 0, 0.91f, 0));
            // Total-reflection entries are checked as well, so their theta and phi must be finite
            // too. ASSERT stops at the first bad entry and prints method, index and order.
            for (const auto* list : {&a.reflected, &a.transmitted})
                for (const DiffractedOrder& o : *list)
                    ASSERT_TRUE(std::isfinite(o.theta) && std::isfinite(o.phi))
                        << method << " n=" << n << " order " << o.mx << "," << o.my;
        }
    }
}

TEST(GratingEquation, IncidenceFromTheBoard)
{
    struct Case {
        const char* name;
        Method method;
        LoopMode loopMode;
        bool nm;
        GratingIncidence expected;
    };
    // The board values set below are wavelength 0.55, start 0.4, theta 10, angle start 20, phi 30,
    // azimuth start 45, orders −4..5 and order start 5. A loop mode puts the start value of the
    // looped quantity in place of the single value. The truncation loop replaces both order bounds
    // with −5..5. Classic1D and CMethod1D report phi 0 even under an azimuth loop.
    const Case cases[] = {
        {"single values", Method::Conical1D, LoopMode::Wildcard, false,
         {Method::Conical1D, 0.55f, 10, 30, -4, 5}},
        {"wavelength loop starts at its start", Method::Conical1D, LoopMode::Wavelength, false,
         {Method::Conical1D, 0.4f, 10, 30, -4, 5}},
        {"truncation loop covers -start to +start", Method::Conical1D, LoopMode::Truncation, false,
         {Method::Conical1D, 0.55f, 10, 30, -5, 5}},
        {"polar-angle loop", Method::Conical1D, LoopMode::PolarAngle, false,
         {Method::Conical1D, 0.55f, 20, 30, -4, 5}},
        {"azimuth loop", Method::Conical1D, LoopMode::Azimuth, false,
         {Method::Conical1D, 0.55f, 10, 45, -4, 5}},
        {"classical mount has no azimuth", Method::Classic1D, LoopMode::Azimuth, false,
         {Method::Classic1D, 0.55f, 10, 0, -4, 5}},
        {"C-method has no azimuth", Method::CMethod1D, LoopMode::Wildcard, false,
         {Method::CMethod1D, 0.55f, 10, 0, -4, 5}},
        {"wavelengths shown in nm are taken in microns", Method::TwoD, LoopMode::Wildcard, true,
         {Method::TwoD, 0.55f, 10, 30, -4, 5}},
        {"a wavelength loop in nm", Method::TwoD, LoopMode::Wavelength, true,
         {Method::TwoD, 0.4f, 10, 30, -4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBoardParams p;
        p.SetMethod(c.method);
        p.SetLoopMode(c.loopMode);
        p.m_bNm = c.nm;
        // With m_bNm set the board holds wavelengths in nm, so they are scaled by 1000 here and
        // expected back in µm as 0.55 and 0.4. EXPECT_FLOAT_EQ absorbs the rounding of that
        // division.
        const double unit = c.nm ? 1000.0 : 1.0;
        p.m_flWavelength = 0.55 * unit;
        p.m_flWStart = 0.4 * unit;
        p.m_flTheta = 10;
        p.m_flAStart = 20;
        p.m_flPhi = 30;
        p.m_flAzStart = 45;
        p.m_iRoMinus = -4;
        p.m_iRoPlus = 5;
        p.m_iRoStart = 5;
        const GratingIncidence in = IncidenceFromBoard(p);
        EXPECT_EQ(in.method, c.expected.method);
        EXPECT_FLOAT_EQ(in.wavelength, c.expected.wavelength);
        EXPECT_EQ(in.theta, c.expected.theta);
        EXPECT_EQ(in.phi, c.expected.phi);
        EXPECT_EQ(in.orderMin, c.expected.orderMin);
        EXPECT_EQ(in.orderMax, c.expected.orderMax);
    }
}

class NkInterpolation : public support::TempFileTest {
protected:
    // write() replaces the content of the temporary glass.nk. path() names that file, and
    // path(name) names another file beside it.
    NkInterpolation() : TempFileTest("glass.nk") {}
    // Captures message boxes instead of showing them, with their texts and captions. Each case
    // clears it first so that counts apply to that case alone.
    support::MessageRecorder recorder;
};

TEST_F(NkInterpolation, InterpolatesOrSaysOutOfRange)
{
    struct Case {
        const char* name;
        const char* file;
        float wavelength;
        bool found;
        float n, k;
    };
    // After a header line and a row count, each row is a wavelength in nm, n and k, while the
    // lookup takes µm. So 0.55 lies between 500 and 600: n = 1.4 + 0.5·(1.6 − 1.4) = 1.5 and k = 0
    // + 0.5·0.2 = 0.1.
    const char* table = "color:Glass\n3\n500 1.4 0.0\n600 1.6 0.2\n700 1.8 0.4\n";
    // Both table ends are inclusive. The count line limits the rows read, so with count 1 the 600
    // row is ignored and 0.55 falls outside the table.
    const Case cases[] = {
        {"between two rows", table, 0.55f, true, 1.5f, 0.1f},
        {"on the first row", table, 0.5f, true, 1.4f, 0.0f},
        {"on an inner row", table, 0.6f, true, 1.6f, 0.2f},
        {"on the last row", table, 0.7f, true, 1.8f, 0.4f},
        {"below the table", "x\n2\n600 1.6 0\n700 1.8 0\n", 0.5f, false, 0, 0},
        {"above the table", table, 0.75f, false, 0, 0},
        {"a single row never interpolates", "x\n1\n500 1.4 0\n", 0.55f, false, 0, 0},
        {"rows past the count are not read", "x\n1\n500 1.4 0\n600 1.6 0\n", 0.55f, false, 0, 0},
        {"CR LF lines", "x\r\n2\r\n500 1.4 0\r\n600 1.6 0\r\n", 0.55f, true, 1.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        write(c.file);
        // The −1 sentinels show that n and k are written only on success.
        float n = -1, k = -1;
        EXPECT_EQ(InterpolateNK(path(), c.wavelength, &n, &k), c.found);
        if (c.found) {
            EXPECT_NEAR(n, c.n, 1e-5);
            EXPECT_NEAR(k, c.k, 1e-5);
            EXPECT_TRUE(recorder.empty());
        } else {
            EXPECT_EQ(n, -1);   // untouched
            EXPECT_EQ(k, -1);
            // Out of range gives exactly one message with this text, trailing space included,
            // under the caption "Error". ASSERT keeps messages()[0] from being read on an empty
            // list.
            ASSERT_EQ(recorder.texts(), QStringList{"nk-file: Lambda out of range "});
            EXPECT_EQ(recorder.messages()[0].caption, "Error");
        }
    }
}

TEST_F(NkInterpolation, BrokenTableIsReportedInsteadOfInterpolated)
{
    // A count beyond the rows present once overflowed the row loop.
    for (const char* file : {"x\n99999999\n500 1.4 0\n600 1.6 0\n",
                             "x\n2147483647\n500 1.4 0\n600 1.6 0\n",
                             "x\n2\n500 1.4 0\n600 oops 0\n"}) {
        SCOPED_TRACE(file);
        recorder.clear();
        write(file);
        float n = -1, k = -1;
        // A count larger than the rows present, including INT_MAX, and a non-numeric field are
        // each refused with one message. That message starts with the file path and a line report,
        // and n is left untouched.
        EXPECT_FALSE(InterpolateNK(path(), 0.55f, &n, &k));
        EXPECT_EQ(n, -1);
        ASSERT_EQ(recorder.messages().size(), 1u);
        EXPECT_TRUE(recorder.texts()[0].startsWith(path() + "\n\nError in Line "));
    }
}

TEST_F(NkInterpolation, MissingFileSaysSoOnce)
{
    float n = -1, k = -1;
    EXPECT_FALSE(InterpolateNK(path("gone.nk"), 0.55f, &n, &k));
    EXPECT_EQ(n, -1);
    ASSERT_EQ(recorder.messages().size(), 1u);
    // A file that cannot be opened gives one message, and it is not the range message.
    EXPECT_FALSE(recorder.texts()[0].contains("Lambda"));
}

class StackMedia : public support::TempFileTest {
protected:
    StackMedia() : TempFileTest("grating.tst") {}
    support::MessageRecorder recorder;
};

TEST_F(StackMedia, ReadsPeriodsAndMediaOfEachLayout)
{
    // At 0.55 µm this table gives n = 3.5 and k = 1.0, halfway between its two rows, which is what
    // the n&k 2D case expects.
    write("color:Si\n2\n500 3.0 0.5\n600 4.0 1.5\n", "si.nk");
    // The quoted absolute path of the table is placed after the medium-type line that names an n&k
    // file.
    const QByteArray nkLine = "'" + path("si.nk").toUtf8() + "'  // Refraction Index File\n";
    struct Case {
        const char* name;
        Method method;
        QByteArray file;
        GratingMedia expected;
    };
    const Case cases[] = {
        {"1D, direct media", Method::Classic1D,
         "'1D_Stack'\n0.8 // Grating Periode x in um\n1\n0 // 'Air'\n(1.2,0.0)\n1.0\n"
         "0 // 'Glass'\n(1.5,0.25)\n1.0\n",
         Media(0.8f, 1.2f, 1.5f, 0.25f)},
        {"2D, n&k substrate", Method::TwoD,
         "'2D_Stack_n'\n0.8\n0.6\n60.0\n1\n0\n(1.0,0.0)\n1.0\n1 // 'Si'\n" + nkLine + "1.0\n",
         Media(0.8f, 1.0f, 3.5f, 1.0f, 0.6f, 60.0f)},
        {"older 2D layout without zeta", Method::TwoD,
         "'2D_Stack'\n0.8\n0.6\n1\n0\n(1.1,0.0)\n1.0\n0\n(1.7,0.0)\n1.0\n",
         Media(0.8f, 1.1f, 1.7f, 0.0f, 0.6f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        write(c.file);
        // The 0.55 µm wavelength only matters for the n&k medium, since direct media give their
        // (n, k) pair.
        const GratingMedia m = ReadGratingMedia(path(), c.method, 0.55f);
        // Streaming the joined texts shows any unexpected messages when the expectation fails.
        EXPECT_TRUE(recorder.empty()) << recorder.texts().join(";").toStdString();
        EXPECT_FLOAT_EQ(m.period, c.expected.period);
        EXPECT_FLOAT_EQ(m.periodY, c.expected.periodY);
        EXPECT_FLOAT_EQ(m.zeta, c.expected.zeta);
        EXPECT_FLOAT_EQ(m.nSuper, c.expected.nSuper);
        EXPECT_FLOAT_EQ(m.nSub, c.expected.nSub);
        EXPECT_FLOAT_EQ(m.kSub, c.expected.kSub);
    }
}

TEST_F(StackMedia, DispersionMediumIsReportedAndTheSubstrateStillFound)
{
    // A Cauchy superstrate has three coefficient lines; the substrate follows them.
    write("'1D_Stack'\n1.0\n1\n3 // 'Cauchy' *Cauchy*\n1.45\n0.004\n0.0\n1.0\n"
          "0 // 'Glass'\n(1.5,0.0)\n1.0\n");
    const GratingMedia m = ReadGratingMedia(path(), Method::Classic1D, 0.55f);
    EXPECT_EQ(recorder.texts(), QStringList{"Only implemented for direct or nk file input "});
    EXPECT_EQ(recorder.messages()[0].caption, "Error");
    // The superstrate falls back to index 1.0 after the error. The reader still steps over the
    // three coefficient lines and finds the glass substrate.
    EXPECT_FLOAT_EQ(m.nSuper, 1.0f);
    EXPECT_FLOAT_EQ(m.nSub, 1.5f);
    EXPECT_FLOAT_EQ(m.kSub, 0.0f);
}

TEST_F(StackMedia, MissingStackStillWritesAReportWithoutOrders)
{
    CBoardParams p;
    // No file exists at gone.tst. The report is still written, with its header and column heading
    // but no orders and no total-reflection line.
    p.m_pathGitterFile = path("gone.tst");
    ASSERT_TRUE(WriteDiffractionAngles(p, path("report.txt")));
    // The only message is the stack file's own, so a missing period does not add a second one.
    EXPECT_EQ(recorder.messages().size(), 1u);   // the file's own message only
    const QByteArray report = support::ReadFile(path("report.txt"));
    EXPECT_TRUE(report.startsWith("'Diffraction Angles'\n"));
    EXPECT_TRUE(report.contains("'Order\tTheta\tPhi'\n'----"));
    EXPECT_FALSE(report.contains("Total Reflection"));
}

// The whole report, byte for byte, for a 1D and a 2D stack. TALVEN_UPDATE_GOLDEN=1 writes the
// golden files anew.
TEST_F(StackMedia, ReportsMatchTheGoldenFiles)
{
    struct Case {
        const char* golden;
        Method method;
        QByteArray stack;
        double theta;
        int orders;
    };
    const Case cases[] = {
        {"angles-1d.txt", Method::Classic1D,
         "'1D_Stack'\n1.0\n1\n0\n(1.0,0.0)\n1.0\n0\n(1.5,0.0)\n1.0\n", 0.0, 3},
        {"angles-2d.txt", Method::TwoD,
         "'2D_Stack_n'\n1.0\n1.0\n0.0\n1\n0\n(1.5,0.0)\n1.0\n0\n(1.0,0.0)\n1.0\n", 60.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        write(c.stack);
        CBoardParams p;
        p.m_pathGitterFile = path();
        p.SetMethod(c.method);
        p.m_flWavelength = 0.5;
        p.m_flTheta = c.theta;
        // The 1D case runs orders −3..3 at normal incidence. The 2D case has a 1.5 superstrate at
        // 60° over index 1.0 with orders −1..1, where order (0, 0) cannot be transmitted.
        p.m_iRoMinus = -c.orders;
        p.m_iRoPlus = c.orders;
        ASSERT_TRUE(WriteDiffractionAngles(p, path("report.txt")));
        const QByteArray report = support::ReadFile(path("report.txt"));
        // The golden path is fixed at compile time from TALVEN_SOURCE_DIR, so updating rewrites
        // the files in the source tree.
        const QString golden =
            QStringLiteral(TALVEN_SOURCE_DIR "/tests/board/golden/") + QLatin1String(c.golden);
        if (qEnvironmentVariableIsSet("TALVEN_UPDATE_GOLDEN"))
            support::WriteFile(golden, report);
        const QByteArray expected = support::ReadFile(golden);
        // An unreadable golden file reads as empty, and this stops the case there instead of
        // comparing against nothing.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(report.toStdString(), expected.toStdString());
    }
    // Checked once after both cases: neither stack may raise any message.
    EXPECT_TRUE(recorder.empty());
}

// A medium whose index cannot be determined (a dispersion formula, an n&k table that does not
// reach the wavelength) is reported, and the report marks that side's index and orders unknown
// instead of giving the orders of air; the other side keeps its orders. The transmitted orders
// need the superstrate's index too, except at normal incidence. The same in 1D and in 2D.
TEST_F(StackMedia, AnUnknownIndexIsMarkedAndTheOtherSideStays)
{
    // The table starts at 600 nm, so 0.5 µm lies below it and the lookup reports out of range.
    write("color:Si\n2\n600 3.0 0.0\n700 4.0 0.0\n", "far.nk");  // from 600 nm on
    const QByteArray direct = "0\n(1.0,0.0)\n";
    const QByteArray glass = "0\n(1.5,0.0)\n";
    const QByteArray sellmeier = "7 // 'BK7' *Sellmeier*\n1.03\n0.23\n1.01\n0.006\n0.02\n";
    const QByteArray nk = "1 // 'Si'\n'" + path("far.nk").toUtf8() + "'\n";
    const QByteArray dashes = "'--------------------------------------'\n";
    // Period 0.4 µm at 0.5 µm: only the specular order is reflected into air; glass takes
    // the first orders too.
    const struct {
        Method method;
        QByteArray stackHead, orderHeader, reflectedRows, transmittedRows;
    } layouts[] = {
        {Method::Classic1D, "'1D_Stack'\n0.4\n0\n", "'Order\tTheta\tPhi'\n",
         "       0    0.000    0.000\n",
         "      -1   56.443  180.000\n       0    0.000    0.000\n       1   56.443    0.000\n"},
        {Method::TwoD, "'2D_Stack_n'\n0.4\n0.4\n0.0\n0\n", "'Order_x\tOrder_y\tTheta\tPhi'\n",
         "       0        0    0.000    0.000\n",
         "      -1        0   56.443  180.000\n       0       -1   56.443  -90.000\n"
         "       0        0    0.000    0.000\n       0        1   56.443   90.000\n"
         "       1        0   56.443    0.000\n"},
    };
    // Period 0.4 at λ 0.5 gives sin θ = 1.25·m in air, so only m = 0 propagates. In glass sin θ =
    // 1.25/1.5 = 0.833, which gives 56.443°. In 2D the diagonal orders would need 1.25·√2/1.5 =
    // 1.18 and are absent, leaving five transmitted rows.
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.method == Method::TwoD ? "2D" : "1D");
        // A known side prints its index as 1.000000 or 1.500000 and then its rows. An unknown side
        // prints 'unknown' in place of the index and a single 'unknown' line in place of the rows.
        const QByteArray reflected = "'reflection'\n1.000000             // index superstrat\n" +
                                     layout.orderHeader + layout.reflectedRows;
        const QByteArray unknownReflected =
            "'reflection'\n'unknown'            // index superstrat\n" + layout.orderHeader +
            "'unknown'            // index superstrat unknown\n";
        const QByteArray unknownSubstrate =
            "'transmission'\n'unknown'            // index substrate\n" + layout.orderHeader +
            "'unknown'            // index substrate unknown\n";
        const QByteArray glassSide =
            "'transmission'\n1.500000             // index substrate\n" + layout.orderHeader;
        // At normal incidence the tangential wavevector is zero, so the transmitted angles do not
        // depend on the superstrate and the glass rows stay. At 10° the glass side keeps its index
        // but its rows become unknown.
        const struct {
            const char* what;
            QByteArray superstrate, substrate;
            double theta;
            QByteArray tail;  // the report from its reflection part on
            const char* message;
        } cases[] = {
            {"Sellmeier substrate", direct, sellmeier, 0.0, reflected + dashes + unknownSubstrate,
             "Only implemented for direct or nk file input "},
            {"n&k substrate short of the wavelength", direct, nk, 0.0,
             reflected + dashes + unknownSubstrate, "nk-file: Lambda out of range "},
            {"Sellmeier superstrate, normal incidence", sellmeier, glass, 0.0,
             unknownReflected + dashes + glassSide + layout.transmittedRows,
             "Only implemented for direct or nk file input "},
            {"Sellmeier superstrate, oblique incidence", sellmeier, glass, 10.0,
             unknownReflected + dashes + glassSide +
                 "'unknown'            // index superstrat unknown\n",
             "Only implemented for direct or nk file input "},
            {"n&k superstrate short of the wavelength, oblique incidence", nk, glass, 10.0,
             unknownReflected + dashes + glassSide +
                 "'unknown'            // index superstrat unknown\n",
             "nk-file: Lambda out of range "},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            recorder.clear();
            write(layout.stackHead + c.superstrate + "1.0\n" + c.substrate + "1.0\n");
            CBoardParams p;
            p.m_pathGitterFile = path();
            p.SetMethod(layout.method);
            p.m_flWavelength = 0.5;
            p.m_flTheta = c.theta;
            p.m_iRoMinus = -1;
            p.m_iRoPlus = 1;
            ASSERT_TRUE(WriteDiffractionAngles(p, path("report.txt")));
            EXPECT_EQ(recorder.texts(), QStringList{QString::fromLatin1(c.message)});
            const QByteArray report = support::ReadFile(path("report.txt"));
            // The comparison starts at the reflection part, which leaves out the header lines
            // before it.
            const qsizetype from = report.indexOf("'reflection'");
            ASSERT_GE(from, 0);
            EXPECT_EQ(report.mid(from).toStdString(), c.tail.toStdString());
        }
    }
}

// "Show Angles" on the board: the report in the installation folder, then the editor on it;
// a refused value keeps the old report but still opens it.
TEST_F(BoardWindowTest, ShowAnglesWritesTheReportAndOpensIt)
{
    OpenBoard();
    const QString stack = install.path(QStringLiteral("grating.tst"));
    TempInstall::Write(stack, "'1D_Stack'\n1.0\n1\n0\n(1.0,0.0)\n1.0\n0\n(1.5,0.0)\n1.0\n");
    board->SetStackFile(stack);
    // The editor's log lists each opened path followed by "|", which the QTRY_COMPARE checks below
    // rely on.
    const support::RecordingEditor editor(install.path(QStringLiteral("editor.sh")));

    const QString report = install.path(QStringLiteral("Talven_Diff_Angles.txt"));
    board->EnableControl("showAnglesButton", true);   // as choosing a stack file does
    Click("showAnglesButton");
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join(";").toStdString();
    // The report lands in the installation folder under a fixed name, and its pitch line shows it
    // was produced from this stack.
    EXPECT_TRUE(TempInstall::Read(report).contains("// pitch in microns"));
    // The editor may log only after Click returns, so QTRY_COMPARE polls instead of comparing
    // once.
    QTRY_COMPARE(editor.log(), (report + "|").toUtf8());

    // A value out of range: the framework's message, the report stays, the editor opens.
    TempInstall::Write(report, "old\n");
    // The value 5000 is refused with one message, so the report is not rewritten. The editor still
    // opens the old report, which is why the log then lists it twice.
    Edit("highestRayleighOrderEdit")->setText(QStringLiteral("5000"));
    Click("showAnglesButton");
    EXPECT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(TempInstall::Read(report), QByteArray("old\n"));
    QTRY_COMPARE(editor.log(), (report + "|" + report + "|").toUtf8());
}
