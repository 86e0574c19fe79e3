/*
 * Builds and reads back period-scaled profile shapes: blaze profiles from two facet angles,
 * trapezoids from CD and sidewall angle, and their inverses. It also covers x,z float buffers for
 * previews of polygon, sine and Fourier profiles, clamping of polygon X0, and the slicing points
 * placed by X0. The builders return empty results for degenerate input, and the inverse functions
 * must give back the angles or CD and SWA that went in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ProfileShapes.h"

using namespace stack::geometry;

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(ProfileShapesTest, BlazeFromAnglesGivesApexAndCorrugation)
{
    struct Case {
        double left, right, period, apex, corrugation;
    };
    // A facet rises at its angle over its run: apex fraction 0.75 at period 1 gives 0.75 * tan 30°
    // ≈ 0.433, and the right facet gives 0.25 * tan 60° ≈ 0.433. In the first case, 0.5 * 2 * tan
    // 45° = 1, so corrugation is a height in period units, not a fraction.
    const Case cases[] = {
        {45, 45, 2.0, 0.5, 1.0},                          // symmetric: apex centred, 0.5 P high
        {30, 60, 1.0, std::tan(kPi / 3) / (std::tan(kPi / 6) + std::tan(kPi / 3)),
         std::tan(kPi / 6) * std::tan(kPi / 3) / (std::tan(kPi / 6) + std::tan(kPi / 3))},
    };
    for (const Case& c : cases) {
        const auto shape = BlazeFromAngles(c.left, c.right, c.period);
        ASSERT_TRUE(shape) << c.left << "/" << c.right;
        EXPECT_NEAR(shape->apexX, c.apex, 1e-12);
        EXPECT_NEAR(shape->corrugation, c.corrugation, 1e-12);
        // Reading the angles back from the built shape gives the angles again.
        const BlazeAngles back =
            BlazeAnglesOf(shape->apexX * c.period, shape->corrugation, c.period);
        EXPECT_NEAR(back.left, c.left, 1e-9);
        EXPECT_NEAR(back.right, c.right, 1e-9);
    }
}

TEST(ProfileShapesTest, DegenerateBlazeAnglesAreRefused)
{
    // Refused: a facet of 0 degrees, 90 degrees or more, a zero period, and NaN.
    const double bad[][3] = {{0, 45, 1}, {45, 0, 1}, {90, 45, 1}, {45, 90, 1}, {120, 45, 1},
                             {135, 45, 1}, {45, 45, 0}, {NAN, 45, 1}};
    for (const auto& b : bad)
        EXPECT_FALSE(BlazeFromAngles(b[0], b[1], b[2])) << b[0] << " " << b[1] << " " << b[2];
}

TEST(ProfileShapesTest, TrapFromCdAndSideWallAngle)
{
    // Arguments are CD, SWA, corrugation and period. With a 90° wall, CD 0.5 is centred, from 0.25
    // to 0.75, and z runs from 0 to 1.
    const auto vertical = TrapFromCdSwa(0.5, 90.0, 0.3, 1.0);
    ASSERT_TRUE(vertical);
    const ProfilePoint expected[] = {{0.25, 0}, {0.25, 1}, {0.75, 1}, {0.75, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR((*vertical)[i].x, expected[i].x, 1e-12) << i;
        EXPECT_EQ((*vertical)[i].z, expected[i].z) << i;
    }
    // A sloped wall: CD is the width at half height, so reading the rows back gives CD and SWA.
    const auto sloped = TrapFromCdSwa(0.4, 70.0, 0.5, 2.0);
    ASSERT_TRUE(sloped);
    const TrapValues back = TrapValuesOf((*sloped)[0].x, (*sloped)[1].x, (*sloped)[2].x,
                                         (*sloped)[3].x, 0.5, 2.0);
    EXPECT_NEAR(back.cd, 0.4, 1e-12);
    EXPECT_NEAR(back.swa, 70.0, 1e-9);

    // Sidewall angles at or below 0, above 90, or NaN give no trapezoid, and so does a zero
    // period.
    for (double swa : {0.0, -10.0, 95.0, double(NAN)})
        EXPECT_FALSE(TrapFromCdSwa(0.5, swa, 0.3, 1.0)) << swa;
    EXPECT_FALSE(TrapFromCdSwa(0.5, 80.0, 0.3, 0.0));
}

TEST(ProfileShapesTest, DefaultPolygonReadsAsTrap)
{
    // The record's default polygon (0,0) (0.22,0) (0.25,0.3) (0.75,0.3) (0.78,0) (1,0).
    const double period = 2.0, corrugation = 1.0;
    // The bottom width is 0.78 - 0.22 = 0.56 and the top width 0.5, so CD at half height is 0.53.
    // Each wall runs 0.03 * 2 = 0.06 over a rise of 1, which leans it atan(0.06) off vertical.
    const TrapValues v = TrapValuesOf(0.22, 0.25, 0.75, 0.78, corrugation, period);
    EXPECT_NEAR(v.cd, 0.53, 1e-12);
    EXPECT_NEAR(v.swa, 90.0 - std::atan(0.03 * period / corrugation) * 180.0 / kPi, 1e-9);
}

TEST(ProfileShapesTest, PolygonPreviewAndX0)
{
    const Profile points = {{0, 0}, {0.5, 1}, {1, 0}};
    struct Case {
        double x0, unit, firstX;
    };
    const Case cases[] = {{0.0, 1.0, -1.0}, {0.4, 1.0, -0.6}, {0.6, 1.0, -1.4}, {0.2, 2.0, -1.8}};
    for (const Case& c : cases) {
        // Three copies of three points as interleaved x,z give 18 floats. The first copy starts at
        // X0 - unit, or at X0 - 2*unit once X0 passes half a unit: 0.6 gives 0.6 - 2 = -1.4.
        const std::vector<float> buffer = PolygonPreview(points, c.x0, c.unit);
        ASSERT_EQ(buffer.size(), 18u);
        EXPECT_NEAR(buffer[0], c.firstX, 1e-6) << c.x0;
        // Three copies, each one unit further.
        EXPECT_NEAR(buffer[6], c.firstX + c.unit, 1e-6);
        EXPECT_NEAR(buffer[12], c.firstX + 2 * c.unit, 1e-6);
        // Index 3 is the second point's z, unchanged by the shift.
        EXPECT_EQ(buffer[3], 1.0f);
    }
    bool reset = false;
    // An X0 outside [0, unit) becomes 0 and sets the flag if one is passed; a value inside is kept
    // and clears the flag.
    EXPECT_EQ(ClampPolygonX0(1.0, 1.0, &reset), 0.0);
    EXPECT_TRUE(reset);
    EXPECT_EQ(ClampPolygonX0(-3.0, 1.0), 0.0);
    EXPECT_EQ(ClampPolygonX0(0.6, 1.0, &reset), 0.6);
    EXPECT_FALSE(reset);
    EXPECT_EQ(ClampPolygonX0(1.5, 2.0), 1.5);
}

TEST(ProfileShapesTest, SinePreview)
{
    // x and z are interleaved. Index 2*49 is the last point's x, at 1.0, so the buffer holds 50
    // points over one period.
    const std::vector<float> shifted = SinePreview(0.25f, 0.0f, 0.0f, 1.0f);
    ASSERT_EQ(shifted.size(), 100u);
    EXPECT_NEAR(shifted[0], 0.0f, 1e-7);
    EXPECT_NEAR(shifted[1], -0.5f, 1e-6);
    EXPECT_NEAR(shifted[2 * 24 + 1], 0.499f, 1e-3);
    EXPECT_NEAR(shifted[2 * 49], 1.0f, 1e-7);

    const std::vector<float> harmonic = SinePreview(0.0f, 0.0f, 1.0f, 2.0f);
    int best = 0;
    for (int i = 1; i < kSinePreviewPoints; ++i)
        if (harmonic[2 * i + 1] > harmonic[2 * best + 1])
            best = i;
    // The highest sample of this two-term sine is point 7.
    EXPECT_EQ(best, 7);
    EXPECT_NEAR(harmonic[2 * best + 1], 1.757f, 1e-3);
}

TEST(ProfileShapesTest, FourierSamplingOfTheDefaultSine)
{
    const std::vector<FLOAT4tag> rows = {{0.0f, 0.0f, 1.0f, 0.0f}};
    // The single row gives z = sin(2πx) at x = i/30.
    const Profile sampled = SampleFourier(rows, 30, 0.0f);
    ASSERT_EQ(sampled.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_NEAR(sampled[i].x, i / 30.0, 1e-6);
        EXPECT_NEAR(sampled[i].z, std::sin(6.2831853 * i / 30.0), 1e-5);
    }
    const Profile file = FourierSlicingPoints(sampled);
    // The slicing points start one period on, at x = 1, in steps of 1/30.
    EXPECT_NEAR(file.front().x, 1.0, 1e-7);
    EXPECT_NEAR(file[1].x, 1.0 + 1.0 / 30, 1e-6);

    // X0 shifts the height only: a quarter period puts the start at the trough.
    const Profile quarter = SampleFourier(rows, 30, 0.25f);
    EXPECT_NEAR(quarter[0].z, -1.0, 1e-6);
    EXPECT_NEAR(quarter[0].x, 0.0, 1e-7);
    // Above half a period the preview's first copy starts one period lower.
    EXPECT_NEAR(FourierPreview(SampleFourier(rows, 30, 0.6f), 0.6f)[0], -1.0f, 1e-6);
    EXPECT_NEAR(FourierPreview(sampled, 0.0f)[2 * 30], 1.0f, 1e-6);
}

TEST(ProfileShapesTest, PolygonSlicingPoints)
{
    const Profile polygon = {{0, 0}, {0.22, 0}, {0.25, 0.3}, {0.75, 0.3}, {0.78, 0}, {1, 0}};
    const Profile atZero = PolygonSlicingPoints(polygon, 0.0);
    // Each x moves down one period and z is unchanged. At X0 = 0.6 the shift is 0.6 - 2, the same
    // rule as the preview.
    const double expectedX[] = {-1, -0.78, -0.75, -0.25, -0.22, 0};
    ASSERT_EQ(atZero.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(atZero[i].x, expectedX[i], 1e-12);
        EXPECT_EQ(atZero[i].z, polygon[i].z);
    }
    const Profile shifted = PolygonSlicingPoints(polygon, 0.6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(shifted[i].x, polygon[i].x + 0.6 - 2.0, 1e-12);

    // Points beyond the period's edge: the profile is cut there and the edge height lies on
    // the segment that crosses it (a level segment at 0.5 gives 0.5, not 0).
    const Profile beyond = {{0, 0}, {1.4, 0.5}, {1.6, 0.5}, {2.0, 0}};
    const Profile cut = PolygonSlicingPoints(beyond, 0.5);
    // Cutting at the period's edges adds exactly one point.
    ASSERT_EQ(cut.size(), beyond.size() + 1);
    EXPECT_EQ(cut.front().x, 0.0);
    EXPECT_NEAR(cut.front().z, 0.5, 1e-12);
    EXPECT_EQ(cut.back().x, 1.0);
    EXPECT_NEAR(cut.back().z, 0.5, 1e-12);
}

}  // namespace
