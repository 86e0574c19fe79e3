#include "board/files/DiffractionAngles.h"

#include <algorithm>
#include <cmath>

#include "model/MessageBox.h"
#include "board/settings/BoardParams.h"
#include "model/NkFile.h"
#include "model/RefractionData.h"
#include "model/TextFile.h"

namespace board {

namespace {

// The solvers' pi and their conversions; every intermediate result is kept as a float.
constexpr float kPi = 3.14159f;

float Radians(float degrees)
{
    const float scaled = degrees * kPi;
    return static_cast<float>(static_cast<double>(scaled) / 180.0);
}

float Degrees(float radians)
{
    return static_cast<float>(static_cast<double>(radians) * 180.0 / static_cast<double>(kPi));
}

float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float Sqrt(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
float Asin(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }

// Azimuth of an order from its x component over its length. Rounding can push the ratio a
// hair past 1 for orders along the x axis; those are at 0 or 180 degrees, not undefined.
float AcosDegrees(float ratio)
{
    const double r = std::clamp(static_cast<double>(ratio), -1.0, 1.0);
    return Degrees(static_cast<float>(std::acos(r)));
}

bool Propagates(float q) { return std::fabs(q) <= 1.0f; }

// The y part of a direction whose parts along x and along the second grating direction (zeta
// away from y) are A and B.
float PartY(float A, float B, float sinZeta, float cosZeta)
{
    return (B - A * sinZeta) / cosZeta;
}

// The acos gives the azimuth from 0 to 180 degrees, the angle to the x axis, which leaves out
// on which side of the x-z plane an order leaves: it takes the sign of the order's y part y
// (length: the order's whole part along the surface). A y part no larger than the rounding of
// a zero one (the solver's pi leaves sin(360) a hair below 0) keeps the azimuth positive, as
// does an azimuth of 0, so no row reads "-0.000".
float SignedAzimuth(float phi, double y, double length)
{
    constexpr double kRoundingOfZero = 1e-5;
    return y < -kRoundingOfZero * length && phi > 0.0f ? -phi : phi;
}

const QString kDashes(38, QLatin1Char('-'));

// Reads the index block at *line (type line, then the value lines) and moves *line past it.
// False when the index could not be determined (n and k untouched).
bool ReadMedium(const CTextFile& file, int* line, float wavelength, float* n, float* k)
{
    int type = -1;
    const int typeLine = *line;
    file.ReadValue(typeLine, valInt, &type);
    bool known = false;
    if (type == CRefractionData::riDirect) {
        float nk[2];
        if (file.ReadValue(typeLine + 1, valComplex, nk)) {
            *n = nk[0];
            *k = nk[1];
            known = true;
        }
    } else if (type == CRefractionData::riFile) {
        QString nkFile;
        known = file.ReadValue(typeLine + 1, valString, &nkFile) &&
                InterpolateNK(nkFile, wavelength, n, k);
    } else {
        model::ShowError(QStringLiteral("Only implemented for direct or nk file input "));
    }
    // A dispersion formula's block holds one line per coefficient, so the next block is
    // still found behind it.
    *line = typeLine + 1 + std::max(CRefractionData::CoefficientCount(type), 1);
    return known;
}

}  // namespace

GratingIncidence IncidenceFromBoard(const CBoardParams& p)
{
    // The board shows wavelengths in nm when "nm" is ticked; the report works in µm.
    const double unit = p.m_bNm ? 0.001 : 1.0;
    GratingIncidence in;
    in.method = p.Method();
    in.wavelength = static_cast<float>(p.m_flWavelength * unit);
    in.theta = static_cast<float>(p.m_flTheta);
    in.phi = static_cast<float>(p.m_flPhi);
    in.orderMin = p.m_iRoMinus;
    in.orderMax = p.m_iRoPlus;
    switch (p.LoopMode()) {
    case LoopMode::Wavelength:
        in.wavelength = static_cast<float>(p.m_flWStart * unit);
        break;
    case LoopMode::Truncation:
        in.orderMin = -p.m_iRoStart;
        in.orderMax = p.m_iRoStart;
        break;
    case LoopMode::PolarAngle:
        in.theta = static_cast<float>(p.m_flAStart);
        break;
    case LoopMode::Azimuth:
        in.phi = static_cast<float>(p.m_flAzStart);
        break;
    default:
        break;
    }
    if (in.method == model::Method::Classic1D || in.method == model::Method::CMethod1D)
        in.phi = 0.0f;
    return in;
}

DiffractionAngles ComputeDiffractionAngles(const GratingIncidence& in, const GratingMedia& media)
{
    DiffractionAngles out;
    const float st = Sin(Radians(in.theta));
    out.reflectionKnown = media.superKnown;
    // At normal incidence the superstrate's index enters no transmitted direction.
    out.transmissionKnown = media.subKnown && (media.superKnown || st == 0.0f);
    out.transmission = !media.subKnown || media.kSub == 0.0f;
    // A period that is not positive (a stack file that could not be read) has no orders.
    if (!(media.period > 0.0f) || (in.Is2D() && !(media.periodY > 0.0f)))
        return out;

    const float n = media.nSuper;
    const float ns = media.nSub;
    const float phi = Radians(in.phi);
    const float sx0 = Cos(phi) * st;
    const float sy0 = Sin(phi) * st;
    const float r = in.wavelength / media.period;
    // 64-bit counters: the lowest order has no lower bound on the board.
    const long long lo = in.orderMin, hi = in.orderMax;

    if (!in.Is2D()) {
        // A 1D grating diffracts along x only: every order keeps the incident wave's y part.
        const double y = static_cast<double>(n) * sy0;
        for (long long mm = lo; mm <= hi && out.reflectionKnown; ++mm) {
            const int m = static_cast<int>(mm);
            const float A = static_cast<float>(m) * r + n * sx0;
            const float S = n * n * sy0 * sy0 + A * A;
            const float s = Sqrt(S);
            const float q = s / n;
            if (Propagates(q))
                out.reflected.push_back({m, 0, Degrees(Asin(q)),
                                         S == 0.0f ? 0.0f
                                                   : SignedAzimuth(AcosDegrees(A / (q * n)), y, s)});
        }
        if (!out.transmission || !out.transmissionKnown)
            return out;
        for (long long mm = lo; mm <= hi; ++mm) {
            const int m = static_cast<int>(mm);
            const float A = static_cast<float>(m) * r + n * sx0;
            const float S = n * n * sy0 * sy0 + A * A;
            const float s = Sqrt(S);
            const float q = s / ns;
            if (Propagates(q))
                out.transmitted.push_back(
                    {m, 0, Degrees(Asin(q)), S == 0.0f ? 0.0f : SignedAzimuth(AcosDegrees(A / s), y, s)});
            else if (m == 0)
                out.transmitted.push_back({0, 0, 0.0f, 0.0f, true});
        }
        return out;
    }

    const float ry = in.wavelength / media.periodY;
    const float zeta = Radians(media.zeta);
    const float sz = Sin(zeta);
    const float cz = Cos(zeta);
    const float c2 = cz * cz;
    const float ty = Sin(Radians(media.zeta + in.phi)) * st;
    auto lengthSquared = [&](float A, float B) {
        const float sum = A * A + B * B;
        const float diff = static_cast<float>(static_cast<double>(sum) - 2.0 * A * B * static_cast<double>(sz));
        return diff / c2;
    };
    auto partY = [&](float A, float B) { return PartY(A, B, sz, cz); };
    for (long long mmx = lo; mmx <= hi && out.reflectionKnown; ++mmx) {
        for (long long mmy = lo; mmy <= hi; ++mmy) {
            const int mx = static_cast<int>(mmx), my = static_cast<int>(mmy);
            const float A = static_cast<float>(mx) * r + n * sx0;
            const float B = static_cast<float>(my) * ry + n * ty;
            const float s = Sqrt(lengthSquared(A, B));
            const float q = s / n;
            if (Propagates(q))
                out.reflected.push_back(
                    {mx, my, Degrees(Asin(q)),
                     q == 0.0f ? 0.0f : SignedAzimuth(AcosDegrees(A / (q * n)), partY(A, B), s)});
        }
    }
    if (!out.transmission || !out.transmissionKnown)
        return out;
    for (long long mmx = lo; mmx <= hi; ++mmx) {
        for (long long mmy = lo; mmy <= hi; ++mmy) {
            const int mx = static_cast<int>(mmx), my = static_cast<int>(mmy);
            const float A = static_cast<float>(mx) * r + n * sx0;
            const float B = static_cast<float>(my) * ry + n * ty;
            const float S = lengthSquared(A, B);
            const float s = Sqrt(S);
            const float q = s / ns;
            if (Propagates(q))
                out.transmitted.push_back(
                    {mx, my, Degrees(Asin(q)),
                     S == 0.0f ? 0.0f : SignedAzimuth(AcosDegrees(A / s), partY(A, B), s)});
            else if (mx == 0 && my == 0)
                out.transmitted.push_back({0, 0, 0.0f, 0.0f, true});
        }
    }
    return out;
}

float OrderDirectionY(const GratingIncidence& in, const GratingMedia& media, int mx, int my)
{
    const float n = media.nSuper;
    const float st = Sin(Radians(in.theta));
    const float phi = Radians(in.phi);
    // A 1D grating diffracts along x only: every order keeps the incident wave's y part.
    if (!in.Is2D() || !(media.periodY > 0.0f) || !(media.period > 0.0f))
        return n * Sin(phi) * st;
    // A and B are the parts along the two grating directions, x and the one zeta away from y.
    const float zeta = Radians(media.zeta);
    const float A = static_cast<float>(mx) * in.wavelength / media.period + n * Cos(phi) * st;
    const float B = static_cast<float>(my) * in.wavelength / media.periodY +
                    n * Sin(Radians(media.zeta + in.phi)) * st;
    return PartY(A, B, Sin(zeta), Cos(zeta));
}

bool InterpolateNK(const QString& path, float wavelength, float* n, float* k)
{
    NkTable table;
    if (!ReadNkFile(path, NkRead::Table, &table))
        return false;   // the reader has said why
    const auto outOfRange = [] {
        model::ShowError(QStringLiteral("nk-file: Lambda out of range "));
        return false;
    };
    const float t = static_cast<float>(static_cast<double>(wavelength) * 1000.0);
    const NkRow* prev = &table.rows.front();
    if (prev->wavelength > t)
        return outOfRange();
    if (prev->wavelength == t) {
        *n = prev->n;
        *k = prev->k;
        return true;
    }
    for (size_t i = 1; i < table.rows.size(); ++i) {
        const NkRow& row = table.rows[i];
        if (row.wavelength >= t) {
            const float span = row.wavelength - prev->wavelength;
            *n = ((row.wavelength - t) * prev->n + (t - prev->wavelength) * row.n) / span;
            *k = ((row.wavelength - t) * prev->k + (t - prev->wavelength) * row.k) / span;
            return true;
        }
        prev = &row;
    }
    return outOfRange();
}

GratingMedia ReadGratingMedia(const QString& stackFile, model::Method method,
                              float wavelength)
{
    GratingMedia media;
    const CTextFile file(stackFile, CTextFile::modeRead);
    if (file.GetLineCount() == 0)
        return media;
    file.ReadValue(1, valFloat, &media.period);
    int line = 3;
    if (method == model::Method::TwoD) {
        file.ReadValue(2, valFloat, &media.periodY);
        // The older 2D layout ("2D_Stack") has no zeta line.
        QString header;
        file.ReadValue(0, valString, &header);
        if (header.size() < 9) {
            line = 4;
        } else {
            file.ReadValue(3, valFloat, &media.zeta);
            line = 5;
        }
    }
    media.superKnown = ReadMedium(file, &line, wavelength, &media.nSuper, &media.kSuper);
    ++line;   // superstrate thickness
    media.subKnown = ReadMedium(file, &line, wavelength, &media.nSub, &media.kSub);
    return media;
}

bool WriteDiffractionReport(const QString& path, const GratingIncidence& in,
                            const GratingMedia& media, const DiffractionAngles& angles)
{
    CTextFile report(path, CTextFile::modeCreate | CTextFile::modeWrite);
    const auto text = [&](const QString& s) { report.AppendValue(valString, &s); };
    const auto number = [&](float v, const char* comment) { report.AppendValue(valFloat, &v, comment); };
    const bool twoD = in.Is2D();
    const QString header = twoD ? QStringLiteral("Order_x\tOrder_y\tTheta\tPhi")
                                : QStringLiteral("Order\tTheta\tPhi");
    const auto rows = [&](const std::vector<DiffractedOrder>& orders) {
        for (const DiffractedOrder& o : orders) {
            if (o.totalReflection) {
                text(QStringLiteral("Total Reflection"));
            } else if (twoD) {
                const ORDERPAIRANGLEStag row{o.mx, o.my, o.theta, o.phi};
                report.AppendValue(valOrderPairAngles, &row);
            } else {
                const ORDERANGLEStag row{o.mx, o.theta, o.phi};
                report.AppendValue(valOrderAngles, &row);
            }
        }
    };

    // A side whose index is unknown shows "unknown" in place of the index and of the rows
    // (the lines stay where readers of the report look for them).
    const QString unknown = QStringLiteral("unknown");
    const auto side = [&](bool indexKnown, float index, const char* indexComment,
                          bool anglesKnown, const std::vector<DiffractedOrder>& orders) {
        if (indexKnown)
            number(index, indexComment);
        else
            report.AppendValue(valString, &unknown, indexComment);
        text(header);
        if (anglesKnown)
            rows(orders);
        else
            report.AppendValue(valString, &unknown,
                               media.superKnown ? "index substrate unknown"
                                                : "index superstrat unknown");
    };

    text(QStringLiteral("Diffraction Angles"));
    text(kDashes);
    if (twoD) {
        number(media.period, "pitch x in microns");
        number(media.periodY, "pitch y in microns");
        number(media.zeta, "zeta in degrees");
    } else {
        number(media.period, "pitch in microns");
    }
    number(in.theta, "AOI in degrees");
    number(in.phi, "PHI in degrees");
    number(in.wavelength, "Wavelength in microns");
    text(kDashes);
    text(QStringLiteral("reflection"));
    side(media.superKnown, media.nSuper, "index superstrat", angles.reflectionKnown,
         angles.reflected);
    if (angles.transmission) {
        text(kDashes);
        text(QStringLiteral("transmission"));
        side(media.subKnown, media.nSub, "index substrate", angles.transmissionKnown,
             angles.transmitted);
    }
    return report.Save();
}

bool WriteDiffractionAngles(const CBoardParams& p, const QString& reportPath)
{
    const GratingIncidence in = IncidenceFromBoard(p);
    const GratingMedia media = ReadGratingMedia(p.m_pathGitterFile, in.method, in.wavelength);
    return WriteDiffractionReport(reportPath, in, media, ComputeDiffractionAngles(in, media));
}

}  // namespace board
