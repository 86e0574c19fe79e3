#pragma once
// Geometry of the 1D profile pages, without widgets: the Blaze and Trap shapes built from
// angles (and read back as angles), the three-period previews of polygon, sine and Fourier
// profiles, and the points the slicing program is given. x is a fraction of the grating
// period unless a function says otherwise; z a fraction of the corrugation.

#include <optional>
#include <vector>

#include "model/TextFile.h"

namespace stack::geometry {

struct ProfilePoint {
    double x = 0.0;
    double z = 0.0;
};
using Profile = std::vector<ProfilePoint>;

// Points of a record's interleaved x, z array, and back.
Profile ProfileFromPairs(const std::vector<float>& pairs);
std::vector<float> PairsFromProfile(const Profile& profile);

// ---- Blaze (3 points) and Trap (6 points) -------------------------------------------------

struct BlazeShape {
    double apexX = 0.0;        // x of the apex (row 1), a fraction of the period
    double corrugation = 0.0;  // peak-to-valley height in µm
};
// The apex and the corrugation of a blaze with flank angles left and right (degrees) over
// the period P (µm). Nothing for angles that give no finite triangle: each angle must lie
// strictly between 0 and 90 degrees, and P must be above 0.
std::optional<BlazeShape> BlazeFromAngles(double leftDeg, double rightDeg, double period);

struct BlazeAngles {
    double left = 0.0;   // degrees
    double right = 0.0;  // degrees
};
// The flank angles of a blaze whose apex lies at apexX µm of the period P, height h µm.
BlazeAngles BlazeAnglesOf(double apexXMicrons, double height, double period);

// Rows 1 to 4 of a trapezoid of width cd at half height (a fraction of the period), side-wall
// angle swa degrees, corrugation µm over the period P µm, centred in the period. Nothing for
// a side-wall angle outside (0, 90] or P not above 0.
std::optional<std::vector<ProfilePoint>> TrapFromCdSwa(double cd, double swaDeg,
                                                        double corrugation, double period);

struct TrapValues {
    double cd = 0.0;   // fraction of the period
    double swa = 0.0;  // degrees
};
// CD and side-wall angle read from rows 1 to 4 (x as fractions of the period).
TrapValues TrapValuesOf(double x1, double x2, double x3, double x4, double corrugation,
                        double period);

// ---- Previews ----------------------------------------------------------------------------

// Three copies of one period of a polygon, side by side, as one curve of 3n points: the copy
// starts at X0 - U (less U once more when X0 > U/2). unit is U: 1 for fractions, P for µm.
std::vector<float> PolygonPreview(const Profile& points, double x0, double unit);

// X0 after a text change in the polygon page: held to [-U, U]; a magnitude of U (or more)
// becomes 0.
double ClampPolygonX0(double x0, double unit, bool* resetToZero = nullptr);

// The sine page's 50 preview points (x, z pairs over one period), single precision as the
// previews always were: z = (HR sin(2φ - 2πX1) + sin(φ - 2πX0)) A / 2.
constexpr int kSinePreviewPoints = 50;
std::vector<float> SinePreview(float x0, float x1, float hr, float amplitude);

// The Fourier profile sampled at n points, t = i / n: x(t) = t + Σ XA sin(2π(kt + XP)),
// z(t) = Σ ZA sin(2π(kt + ZP - X0)); k = row index + 1.
Profile SampleFourier(const std::vector<FLOAT4tag>& rows, int n, float x0);
// Three periods of a sampled Fourier profile, as one curve (x less 1 when X0 > 0.5).
std::vector<float> FourierPreview(const Profile& sampled, float x0);

// ---- What the slicing program is given ---------------------------------------------------

// The points of the Fourier page's slicing input: x(t) + 1 and z.
Profile FourierSlicingPoints(const Profile& sampled);

// The points of the slicing polygon page's slicing input: the first preview copy in
// fractions of the period (x' = X0 - 1 + x, less 1 more when X0 > 0.5). When X0 is not 0
// and a point lies beyond x = 1 there, the profile is cut at the period's edge instead and
// its height there interpolated on the profile: (0, zc), the points from that point on, the
// points before it, and (1, zc).
Profile PolygonSlicingPoints(const Profile& relative, double x0);

}  // namespace stack::geometry
