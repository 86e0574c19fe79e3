// The stored run parameters, the field checks and the two control files the board writes.
#include <QLocale>
#include <limits>
#include <gtest/gtest.h>

#include "support/TempInstall.h"
#include "board/settings/BoardParams.h"
#include "board/settings/ParameterStore.h"
#include "board/files/ControlFiles.h"
#include "model/TextFile.h"
#include "support/LoopModes.h"
#include "support/Methods.h"

using support::TempInstall;

namespace {

// Writes p through AppendInputValues into a new file and returns the bytes on disk. The inner
// block ends the CTextFile's life before the read. EXPECT rather than ASSERT lets the bytes come
// back even when the append reports failure.
QByteArray WrittenInputFile(const CBoardParams& p, const QString& path)
{
    {
        CTextFile file(path, CTextFile::modeCreate | CTextFile::modeWrite);
        EXPECT_TRUE(board::AppendInputValues(file, p));
    }
    return TempInstall::Read(path);
}

// Pins the exact input file. Fractions are printed with "%f" (six decimals) and orders as plain
// integers, each padded to 21 characters before its comment. The two polarisation flags are
// written as ".t." or ".f.".
TEST(InputFile, GoldenFileAndDynOrders)
{
    TempInstall install;
    const QString path = install.path(QStringLiteral("input.txt"));
    CBoardParams p;
    // Without dyn, both orders go out as stored, so the file shows -7 and 10.
    p.m_iRoMinus = -7;
    p.m_iRoPlus = 10;
    p.m_flTheta = 12.5;
    p.m_flPhi = -3.25;
    p.m_flWavelength = 0.4;
    p.m_bCalcTE = TRUE;
    p.m_bCalcTM = 2;  // only exactly 1 is ".t."
    p.m_flSpeed2D = 2.5f;
    EXPECT_EQ(WrittenInputFile(p, path),
              QByteArray("-7                   // iomin: minimum Rayleigh order\n"
                         "10                   // iomax: maximum Rayleigh order\n"
                         "12.500000            // theta_i: incidence angle\n"
                         "-3.250000            // phi_i: azimuth angle\n"
                         "0.400000             // lambda: wavelength in vacuum\n"
                         ".t.                  // pol_te: TE-calculation\n"
                         ".f.                  // pol_tm: TM-calculation\n"
                         "2.500000             // speed 2d\n"));

    // With "dyn" the lowest order is minus the highest, whatever the member holds; a German
    // desktop still writes points.
    p.m_bDyn = TRUE;
    // A positive lowest order makes the dyn rule visible: the file must show -10, taken from
    // m_iRoPlus = 10, not 6.
    p.m_iRoMinus = 6;
    // The current default locale is saved and restored right after the write. The German default,
    // which uses a decimal comma, thus reaches only this one call and no later test.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German));
    const QByteArray dyn = WrittenInputFile(p, path);
    QLocale::setDefault(old);
    EXPECT_TRUE(dyn.startsWith("-10                  // iomin")) << dyn.constData();
    // The wavelength line must still read 0.400000 with a point, not 0,400000.
    EXPECT_TRUE(dyn.contains("\n0.400000 ")) << dyn.constData();
}

// RoundWildcard rounds halves away from zero (2.5 to 3, -2.5 to -3) and sends anything smaller
// than a half to 0. A value too large for int, such as 1e20, gives INT_MAX.
TEST(InputFile, WildcardRoundingGoesAwayFromZero)
{
    EXPECT_EQ(board::RoundWildcard(2.5f), 3);
    EXPECT_EQ(board::RoundWildcard(-2.5f), -3);
    EXPECT_EQ(board::RoundWildcard(0.49f), 0);
    EXPECT_EQ(board::RoundWildcard(-0.49f), 0);
    EXPECT_EQ(board::RoundWildcard(1e20f), std::numeric_limits<int>::max());
}

// Stores a fully set CBoardParams in the settings of a scratch installation and loads them into a
// second object. The checks show which members survive the trip and which ones the loader sets on
// its own.
TEST(Parameters, RoundTripThroughTheSettings)
{
    TempInstall install;
    CBoardParams stored;
    stored.m_pathInputFile = QStringLiteral("/x/in.txt");
    stored.m_pathGitterFile = QStringLiteral("/x/s.tst");
    stored.m_pathOutCtrFile = QStringLiteral("/x/out.ctr");
    stored.m_pathResultFile = QStringLiteral("/x/res");
    stored.m_flWStart = 0.3;
    stored.m_flWEnd = 0.7;
    stored.m_flWStep = 0.05;
    stored.m_iRoStart = 2;
    stored.m_iRoEnd = 20;
    stored.m_iRoStep = 3;
    stored.m_flAStart = -5;
    stored.m_flAEnd = 45;
    stored.m_flAStep = 2.5;
    stored.m_flAzStart = 10;
    stored.m_flAzEnd = 80;
    stored.m_flAzStep = 5;
    // Loop mode and method are set through their setters and checked again after loading.
    stored.SetLoopMode(board::LoopMode::PolarAngle);
    stored.SetMethod(model::Method::TwoD);
    stored.m_bCalcTE = FALSE;
    stored.m_bCalcTM = TRUE;
    stored.m_iRoMinus = -4;
    stored.m_iRoPlus = 8;
    stored.m_flPhi = 90;
    stored.m_flWavelength = 0.633;
    stored.m_flTheta = 30;
    stored.m_bH_D = TRUE;
    stored.m_flGStart = 1.5;
    stored.m_flGStep = 0.25;
    stored.m_flGEnd = 3;
    stored.m_flGpFix = 2.75f;
    board::StoreParameters(stored);

    // Numbers with a fraction are kept as "%f" text, counts as integers.
    EXPECT_EQ(platform::GetProfileString(board::kParameters, QStringLiteral("flWavelength")),
              QStringLiteral("0.633000"));
    // TwoD is stored under "iRCWA_ProgNo" as the integer 3; the default -1 would only show if the
    // key were missing.
    EXPECT_EQ(platform::GetProfileInt(board::kParameters, QStringLiteral("iRCWA_ProgNo"), -1), 3);
    EXPECT_EQ(platform::GetProfileString(board::kParameters, QStringLiteral("pathGitterFile")),
              QStringLiteral("/x/s.tst"));

    CBoardParams loaded;
    // Preset so the check below proves the load replaces this path with the stored one.
    loaded.m_pathOutCtrFile = QStringLiteral("default.ctr");
    board::LoadParameters(loaded);
    EXPECT_EQ(loaded.m_pathOutCtrFile, stored.m_pathOutCtrFile);
    EXPECT_EQ(loaded.m_pathResultFile, stored.m_pathResultFile);
    EXPECT_EQ(loaded.m_pathInputFile, QString());                 // not read back
    // The stack path is not restored either: whatever was stored, the loader leaves the text "not
    // load".
    EXPECT_EQ(loaded.m_pathGitterFile, QStringLiteral("not load"));
    EXPECT_EQ(loaded.Method(), model::Method::Classic1D);  // every start is "1D Classic"
    EXPECT_DOUBLE_EQ(loaded.m_flWStart, 0.3);
    EXPECT_DOUBLE_EQ(loaded.m_flWEnd, 0.7);
    EXPECT_DOUBLE_EQ(loaded.m_flWStep, 0.05);
    EXPECT_EQ(loaded.m_iRoStart, 2);
    EXPECT_EQ(loaded.m_iRoEnd, 20);
    EXPECT_EQ(loaded.m_iRoStep, 3);
    EXPECT_DOUBLE_EQ(loaded.m_flAStart, -5);
    EXPECT_DOUBLE_EQ(loaded.m_flAEnd, 45);
    EXPECT_DOUBLE_EQ(loaded.m_flAStep, 2.5);
    EXPECT_DOUBLE_EQ(loaded.m_flAzStart, 10);
    EXPECT_DOUBLE_EQ(loaded.m_flAzEnd, 80);
    EXPECT_DOUBLE_EQ(loaded.m_flAzStep, 5);
    EXPECT_EQ(loaded.LoopMode(), board::LoopMode::PolarAngle);
    EXPECT_EQ(loaded.m_bCalcTE, FALSE);
    EXPECT_EQ(loaded.m_bCalcTM, TRUE);
    EXPECT_EQ(loaded.m_iRoMinus, -4);
    EXPECT_EQ(loaded.m_iRoPlus, 8);
    EXPECT_DOUBLE_EQ(loaded.m_flPhi, 90);
    EXPECT_DOUBLE_EQ(loaded.m_flWavelength, 0.633);
    EXPECT_DOUBLE_EQ(loaded.m_flTheta, 30);
    EXPECT_EQ(loaded.m_bH_D, TRUE);
    EXPECT_DOUBLE_EQ(loaded.m_flGStart, 1.5);
    EXPECT_DOUBLE_EQ(loaded.m_flGStep, 0.25);
    EXPECT_DOUBLE_EQ(loaded.m_flGEnd, 3);
    // m_flGpFix is a float, so it is compared at float precision; 2.75 is exact in both widths.
    EXPECT_FLOAT_EQ(loaded.m_flGpFix, 2.75f);
}

// Loading from settings that hold nothing gives the first-start values checked here. The second
// half writes malformed entries and loads again.
TEST(Parameters, FirstStartDefaultsAndBadStoredValues)
{
    TempInstall install;
    CBoardParams first;
    board::LoadParameters(first);
    EXPECT_DOUBLE_EQ(first.m_flWavelength, 0.4);
    EXPECT_DOUBLE_EQ(first.m_flWStart, 0.2);
    EXPECT_DOUBLE_EQ(first.m_flWEnd, 0.4);
    EXPECT_DOUBLE_EQ(first.m_flWStep, 0.02);
    EXPECT_EQ(first.m_iRoMinus, -10);
    EXPECT_EQ(first.m_iRoPlus, 10);
    EXPECT_EQ(first.m_iRoStart, 1);
    EXPECT_EQ(first.m_iRoEnd, 10);
    EXPECT_EQ(first.m_iRoStep, 1);
    EXPECT_DOUBLE_EQ(first.m_flAEnd, 10);
    EXPECT_DOUBLE_EQ(first.m_flAStep, 1);
    EXPECT_DOUBLE_EQ(first.m_flGStep, 0.1);
    EXPECT_DOUBLE_EQ(first.m_flGEnd, 1.0);
    EXPECT_FLOAT_EQ(first.m_flGpFix, 0.1f);
    EXPECT_EQ(first.LoopMode(), board::LoopMode::Wavelength);
    EXPECT_EQ(first.m_bCalcTE, TRUE);
    EXPECT_EQ(first.m_bCalcTM, TRUE);

    // A stored text that is no number leaves the member at its value before the read
    // (the wavelength 0.55, not the first-start 0.4); a number with junk behind it reads
    // like "%lf" reads it.
    platform::WriteProfileString(board::kParameters, QStringLiteral("flWavelength"), QStringLiteral("abc"));
    // Leading blanks are skipped and the trailing "xyz" is ignored, so " 0.8xyz" loads as 0.8.
    platform::WriteProfileString(board::kParameters, QStringLiteral("wend"), QStringLiteral(" 0.8xyz"));
    // The text "nan" does not leave NaN in the member: theta ends at 0.0.
    platform::WriteProfileString(board::kParameters, QStringLiteral("flTheta"), QStringLiteral("nan"));
    // The "select" entry 9 matches no loop mode, and the loaded mode is Wavelength.
    platform::WriteProfileInt(board::kParameters, QStringLiteral("select"), 9);
    CBoardParams bad;
    board::LoadParameters(bad);
    EXPECT_DOUBLE_EQ(bad.m_flWavelength, 0.55);
    EXPECT_DOUBLE_EQ(bad.m_flWEnd, 0.8);
    EXPECT_DOUBLE_EQ(bad.m_flTheta, 0.0);
    EXPECT_EQ(bad.LoopMode(), board::LoopMode::Wavelength);
}

// Feeds text to named board fields. TakeFieldText returns no value when the text is taken and a
// message when it is refused, which is why !has_value() is compared with taken.
TEST(Fields, RangesFormatsAndRefusals)
{
    const platform::FieldTable<CBoardParams> fields = board::BoardFields();
    // An unknown name records a failure and returns the first field, so a mistyped case fails
    // visibly instead of dereferencing null.
    const auto field = [&](const char* name) -> const platform::Field<CBoardParams>& {
        const platform::Field<CBoardParams>* f = platform::FindField(fields, name);
        if (!f) {
            ADD_FAILURE() << name;
            return *fields.begin();
        }
        return *f;
    };
    CBoardParams p;
    // Each case pairs a field name and its text with whether the field must take it. Ranges are
    // inclusive: wavelength 0.00001 and 100000 are taken, 0.000009 and 100001 refused. A decimal
    // comma and "inf" are refused, an integer field refuses "1.0", and surrounding blanks are
    // tolerated.
    struct Case {
        const char* name;
        const char* text;
        bool taken;
    } cases[] = {
        {"wavelengthEdit", "0.00001", true},  {"wavelengthEdit", "0.000009", false}, {"wavelengthEdit", "100000", true},
        {"wavelengthEdit", "100001", false},  {"polarAngleIncidenceEdit", "-90", true},       {"polarAngleIncidenceEdit", "90.5", false},
        {"azimuthIncidenceEdit", "360", true},      {"azimuthIncidenceEdit", "-181", false},     {"highestRayleighOrderEdit", "1000", true},
        {"highestRayleighOrderEdit", "-1", false},      {"lowestRayleighOrderEdit", "-5000", true},     {"truncationLoopStepEdit", "0", false},
        {"truncationLoopStepEdit", "100", true},      {"truncationLoopStartEdit", "901", false},      {"lalanneFactorEpsWeightingEdit", "1", true},
        {"lalanneFactorEpsWeightingEdit", "1.01", false},    {"stackParameterValueEdit", "-1e30", true},     {"stackParameterValueEdit", "1e60", false},
        {"wavelengthEdit", "0,5", false},     {"highestRayleighOrderEdit", "1.0", false},      {"wavelengthEdit", "", false},
        {"wavelengthEdit", " 0.5 ", true},    {"wavelengthEdit", "inf", false},      {"azimuthLoopStepEdit", "360", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!platform::TakeFieldText(field(c.name), QString::fromLatin1(c.text), p).has_value(), c.taken)
            << c.name << " " << c.text;

    // A refusal names the range, with the lower bound written as 1e-05.
    EXPECT_EQ(*platform::TakeFieldText(field("wavelengthEdit"), QStringLiteral("0"), p),
              QStringLiteral("Please enter a number between 1e-05 and 100000."));
    // Text fields limit their length: 261 characters is one over the 260 limit.
    EXPECT_EQ(*platform::TakeFieldText(field("saveResultEdit"), QString(261, QLatin1Char('a')), p),
              QStringLiteral("Please enter no more than 260 characters."));

    // These values are not exact in binary. The display rounds and drops trailing zeros, so 1/3
    // shows as 0.33333, 0.1 + 0.2 as 0.3 and the float 0.1f as 0.1.
    p.m_flTheta = 1.0 / 3.0;
    p.m_flWavelength = 0.1 + 0.2;
    p.m_flGpFix = 0.1f;
    EXPECT_EQ(platform::FormatField(field("polarAngleIncidenceEdit"), p), QStringLiteral("0.33333"));
    EXPECT_EQ(platform::FormatField(field("wavelengthEdit"), p), QStringLiteral("0.3"));
    EXPECT_EQ(platform::FormatField(field("stackParameterValueEdit"), p), QStringLiteral("0.1"));
}

}  // namespace
