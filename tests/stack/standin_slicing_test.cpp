// The stand-in slicing program: what it reads, the sequence file it writes, its exit codes.
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

#include "stack/files/StackFile.h"
#include "support/FileBytes.h"
#include "support/MessageRecorder.h"
#include "support/SlicingStandin.h"

namespace {

// A slicing input file as the slicing Fourier page writes it: one sine period of 30 points,
// air above (direct input) and SiO2 below (a three-coefficient formula).
QByteArray SineInput(const char* deltaX = "0.020000", const char* deltaZ = "0.100000")
{
    // Two parameter lines, then one index block per medium (a type line followed by its values),
    // then the point count and the points.
    QByteArray b;
    b += QByteArray(deltaX) + "             // max. Delta X\n";
    b += QByteArray(deltaZ) + "             // max. Delta Z\n";
    b += "0                    // 'Air'   *Direct Input*\n"
         "(1.000000,0.000000)  // Refraction Index\n"
         "3                    // 'SiO2'   *Cauchy*\n"
         "1.450000             // n1\n"
         "0.003000             // n2\n"
         "0.000000             // n3\n"
         "30                   // # of grating points\n";
    // x runs from 1.0 in steps of 1/30 and z = sin(2πi/30). For i = 1 this prints "1.033333
    // 0.207912", the line that ExitCodes later breaks on purpose.
    for (int i = 0; i < 30; ++i)
        b += QString::asprintf("%f %f         // x,z\n", 1.0 + i / 30.0,
                               std::sin(6.2831853 * i / 30.0)).toLatin1();
    return b;
}

// The width of a slice taken by the medium with the given material identifier.
float Width(const CLayerData& slice, const QString& id)
{
    // Areas are ordered by their right edge m_flXPos, and each one spans from the previous edge (0
    // for the first) to its own. With edges 0.3 (SiO2) and 1.0 (Air), the width of SiO2 is 0.3.
    float width = 0, left = 0;
    for (const CRefractionData& area : slice.m_arrAreas) {
        if (area.m_strMaterialID == id)
            width += area.m_flXPos - left;
        left = area.m_flXPos;
    }
    return width;
}

}  // namespace

TEST(StandinSlicing, SineGivesSequenceFileTheStackReaderReads)
{
    support::SlicingStandin standin;
    support::MessageRecorder recorder;
    const QString input = standin.path(QStringLiteral("prof.se$"));
    support::WriteFile(input, SineInput());

    // The path is passed in single quotes, the way the argument is logged and compared below.
    const auto result = standin.Run(QLatin1Char('\'') + input + QLatin1Char('\''));
    ASSERT_TRUE(result.exitedNormally());
    // The test expects 1, not 0, from a normal run.
    EXPECT_EQ(result.exitCode, 1);

    StackData sequence;
    // On failure the recorded messages are joined with '|' so the reason shows in the test output.
    ASSERT_TRUE(CStackFile(model::Method::Classic1D, true)
                    .Read(standin.path(QStringLiteral("prof.seq")), sequence))
        << recorder.texts().join('|').toStdString();
    ASSERT_EQ(sequence.layers.size(), 10u);  // 1 / 0.1
    float total = 0;
    for (const CLayerData& slice : sequence.layers) {
        ASSERT_EQ(slice.m_iType, CLayerData::ltRCWADiscrete);
        ASSERT_FALSE(slice.m_arrAreas.empty());
        float right = 0;
        // Right edges must rise strictly, and the last one must be 1.0, so every slice covers the
        // full period from 0 to 1.
        for (const CRefractionData& area : slice.m_arrAreas) {
            EXPECT_GT(area.m_flXPos, right);
            right = area.m_flXPos;
        }
        EXPECT_FLOAT_EQ(right, 1.0f);
        total += slice.m_flThickness;
    }
    EXPECT_NEAR(total, 1.0f, 1e-6f);
    // The media are the input's blocks: the formula keeps its coefficients.
    const CRefractionData& sio2 = sequence.layers.back().m_arrAreas.front().m_strMaterialID ==
                                          QLatin1String("SiO2")
                                      ? sequence.layers.back().m_arrAreas.front()
                                      : sequence.layers.back().m_arrAreas.back();
    EXPECT_EQ(sio2.m_iType, CRefractionData::riCauchy);
    EXPECT_FLOAT_EQ(sio2.m_flCoef[0], 1.45f);
    // Files hold the lowest slice first; the reader puts it last. Below the interface is
    // SiO2: nearly all of the bottom slice, little of the top one.
    EXPECT_GT(Width(sequence.layers.back(), QStringLiteral("SiO2")), 0.8f);
    EXPECT_LT(Width(sequence.layers.front(), QStringLiteral("SiO2")), 0.2f);
    EXPECT_TRUE(recorder.empty());

    // The log holds one entry per run, with the program name, the argument as given, the working
    // directory and the input bytes as the program read them.
    const auto calls = standin.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].name, "slicing");
    EXPECT_EQ(calls[0].argument, QLatin1Char('\'') + input + QLatin1Char('\''));
    // Both sides are canonicalised so that a symbolic link in the temporary path does not make
    // equal folders compare unequal.
    EXPECT_EQ(QFileInfo(calls[0].workDir).canonicalFilePath(),
              QFileInfo(standin.dir()).canonicalFilePath());
    EXPECT_EQ(calls[0].input, SineInput());
}

TEST(StandinSlicing, DoubleQuotesAndEnvironment)
{
    support::SlicingStandin standin;
    const QString input = standin.path(QStringLiteral("b.se$"));
    support::WriteFile(input, SineInput());

    // TALVEN_STANDIN_EXIT forces the exit code, yet the sequence file is still written, as the
    // check below shows.
    qputenv("TALVEN_STANDIN_EXIT", "7");
    auto result = standin.Run(QLatin1Char('"') + input + QLatin1Char('"'));
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_TRUE(QFileInfo::exists(standin.path(QStringLiteral("b.seq"))));

    // Unsetting the exit override first keeps the crash run from also taking the forced code; this
    // run also passes the path with no quotes.
    qunsetenv("TALVEN_STANDIN_EXIT");
    qputenv("TALVEN_STANDIN_CRASH", "1");
    result = standin.Run(input);
    EXPECT_EQ(result.outcome, platform::ProgramOutcome::KilledBySignal);
    // The second run is in the log even though the process died of a signal.
    EXPECT_EQ(standin.calls().size(), 2);  // logged before it died
}

TEST(StandinSlicing, ExitCodes)
{
    const QByteArray good = SineInput();
    // Copies the good input and replaces every occurrence of from. The trailing space in patterns
    // such as "0.020000 " keeps them to the single line meant.
    auto replaced = [&](const char* from, const char* to) {
        QByteArray b = good;
        return b.replace(from, to);
    };
    const struct {
        const char* what;
        QByteArray input;
        int code;
    } cases[] = {
        {"delta x without a point", replaced("0.020000 ", "2 "), 111},
        {"delta x not a number", replaced("0.020000 ", "dx "), 111},
        {"delta z missing", good.left(good.indexOf('\n') + 1), 110},
        {"delta z not a number", replaced("0.100000 ", "'z' "), 110},
        {"index type out of range", replaced("0                    // 'Air'", "12 // 'Air'"), 112},
        {"complex index broken", replaced("(1.000000,0.000000)", "(1.000000)"), 112},
        {"coefficient missing", replaced("0.000000             // n3\n", ""), 112},
        {"point count not an integer", replaced("30                   //", "30.0 //"), 117},
        {"point count of one", replaced("30                   //", "1 //"), 117},
        {"point with one number", replaced("1.033333 0.207912", "1.033333"), 118},
        {"point with three numbers", replaced("1.033333 0.207912", "1.033333 0.2 0.3"), 118},
        {"more points counted than given", replaced("30                   //", "31 //"), 118},
    };
    support::SlicingStandin standin;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A pattern that matched nothing would leave the good input and test nothing, so this
        // guards each case.
        ASSERT_NE(c.input, good);
        const QString input = standin.path(QStringLiteral("bad.se$"));
        support::WriteFile(input, c.input);
        EXPECT_EQ(standin.Run(input).exitCode, c.code);
        // After a failed read no sequence file is left behind.
        EXPECT_FALSE(QFileInfo::exists(standin.path(QStringLiteral("bad.seq"))));
    }

    SCOPED_TRACE("unreadable input, sequence file not writable");
    // A missing input and a folder in place of the input both give 100.
    EXPECT_EQ(standin.Run(standin.path(QStringLiteral("missing.se$"))).exitCode, 100);
    ASSERT_TRUE(QDir(standin.dir()).mkdir(QStringLiteral("folder.se$")));
    EXPECT_EQ(standin.Run(standin.path(QStringLiteral("folder.se$"))).exitCode, 100);
    // A folder standing at the output name makes the write fail, which gives 120 even though the
    // input is good.
    ASSERT_TRUE(QDir(standin.dir()).mkdir(QStringLiteral("taken.seq")));
    support::WriteFile(standin.path(QStringLiteral("taken.se$")), good);
    EXPECT_EQ(standin.Run(standin.path(QStringLiteral("taken.se$"))).exitCode, 120);
}
