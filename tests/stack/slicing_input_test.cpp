/*
 * Tests the helpers around a run of the external slicing program: the input path taken from the
 * sequence file name, the parameter file written for each page, the texts shown for exit codes,
 * the check of the output file after a run, and the reader of AFM profile files. Each test writes
 * into the fixture's temporary folder through path() and write() and reads the results back
 * through contents().
 */
#include <QFile>
#include <gtest/gtest.h>

#include "stack/files/AfmProfile.h"
#include "stack/slicing/SlicingProgram.h"
#include "support/MessageRecorder.h"
#include "support/TempFileTest.h"

using namespace stack;
using namespace stack::slicing;

namespace {

class SlicingInputTest : public support::TempFileTest {
protected:
    SlicingInputTest() : support::TempFileTest("prof.se$") {}

    // Builds one input that both pages can take. The two step values differ (0.02 and 0.05), so
    // the line each one lands on shows which label a page gives it.
    SlicingInput DefaultInput(const geometry::Profile& points) const
    {
        SlicingInput input;
        input.step1 = 0.02f;
        input.step2 = 0.05f;
        input.medium2.m_strMaterialID = QStringLiteral("Si");
        input.points = points;
        return input;
    }
};

TEST_F(SlicingInputTest, InputNameFollowsTheSlicingFile)
{
    // Only the extension is replaced, and it is matched in any case: "/d/A.SEQ" keeps its stem "A"
    // but always gets the lowercase ".se$".
    EXPECT_EQ(SlicingInputPath("/d/a.seq"), "/d/a.se$");
    EXPECT_EQ(SlicingInputPath("/d/A.SEQ"), "/d/A.se$");
    // Any other ending would leave the layer naming a file the program never writes.
    EXPECT_TRUE(SlicingInputPath("/d/a.txt").isEmpty());
    // A name that only ends in the letters "seq", with no dot before them, is refused like any
    // other ending.
    EXPECT_TRUE(SlicingInputPath("/d/seq").isEmpty());
}

TEST_F(SlicingInputTest, EachPageLabelsItsOwnParameterLines)
{
    const geometry::Profile points = {{1.0, 0.0}, {1.5, 1.0}};
    support::MessageRecorder messages;
    // Both files get the same input and differ only in the page, so any difference between them
    // comes from the page.
    ASSERT_TRUE(WriteSlicingInput(path("f.se$"), SlicingPage::Fourier, DefaultInput(points),
                                  nullptr));
    ASSERT_TRUE(WriteSlicingInput(path("p.se$"), SlicingPage::Polygon, DefaultInput(points),
                                  nullptr));
    EXPECT_TRUE(messages.empty());
    const std::string fourier = contents("f.se$");
    const std::string polygon = contents("p.se$");
    // rfind with start 0 can only match at position 0, so this is a starts-with check. Fourier
    // writes step1 under "Delta X", while Polygon writes the same first value under "Delta Z".
    EXPECT_EQ(fourier.rfind("0.020000             // max. Delta X\n"
                            "0.050000             // max. Delta Z\n",
                            0),
              0u);
    EXPECT_EQ(polygon.rfind("0.020000             // max. Delta Z\n"
                            "0.050000             // max. Delta X\n",
                            0),
              0u);
    // Both pages end alike: the point count, then one "x,z" line per point with six decimals,
    // padded to a fixed column.
    const std::string tail = "2                    // # of grating points\n"
                             "1.000000 0.000000    // x,z\n"
                             "1.500000 1.000000    // x,z\n";
    EXPECT_EQ(fourier.substr(fourier.size() - tail.size()), tail);
    EXPECT_EQ(polygon.substr(polygon.size() - tail.size()), tail);
    // The same code names the same line on both pages: 111 line 0, 110 line 1.
    EXPECT_EQ(ExitCodeText(SlicingPage::Fourier, 111), "read error *.se$-File: delx");
    EXPECT_EQ(ExitCodeText(SlicingPage::Fourier, 110), "read error *.se$-File: delz");
    EXPECT_EQ(ExitCodeText(SlicingPage::Polygon, 111), "read error *.se$-File: delz");
    EXPECT_EQ(ExitCodeText(SlicingPage::Polygon, 110), "read error *.se$-File: delx");
}

TEST_F(SlicingInputTest, ExitCodeMessages)
{
    const QString program = QStringLiteral("/inst/slicing");
    // Code 150 is shown both in decimal and in hex (96). The Fourier page has its own text for it,
    // which follows the blank line.
    EXPECT_EQ(ExitCodeMessage(program, SlicingPage::Fourier, 150),
              "\"/inst/slicing\":\n\nProgrammabbruch Code 150 (96 hex)\n"
              "number of extreme values too large - correct interface shape");
    // An unknown code gives only the header, which ends at its newline.
    EXPECT_EQ(ExitCodeMessage(program, SlicingPage::Fourier, 7),
              "\"/inst/slicing\":\n\nProgrammabbruch Code 7 (7 hex)\n");
    // The same code 150 has no text on the Polygon page, so the texts are looked up per page and
    // not per code alone.
    EXPECT_EQ(ExitCodeMessage(program, SlicingPage::Polygon, 150),
              "\"/inst/slicing\":\n\nProgrammabbruch Code 150 (96 hex)\n");
    EXPECT_EQ(ExitCodeText(SlicingPage::Polygon, 125), "write error *.seq-File: thickness");
}

TEST_F(SlicingInputTest, OutputIsCheckedForPresenceAgeAndHeader)
{
    // before lies five seconds in the past, so a file written now counts as new. Against before +
    // 3600 s the same file counts as too old.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    // CheckSlicingOutput returns an empty string when the file passes and a message otherwise; a
    // missing file fails.
    EXPECT_FALSE(CheckSlicingOutput(path("none.seq"), before).isEmpty());
    write("'1D_Stack_Sequence'\n1 // Number of Layers\n", "good.seq");
    EXPECT_TRUE(CheckSlicingOutput(path("good.seq"), before).isEmpty());
    EXPECT_FALSE(CheckSlicingOutput(path("good.seq"), before.addSecs(3600)).isEmpty());
    write("'1D_Stack'\n", "bad.seq");
    // A file with any other first line fails, and the message names the header it expected.
    EXPECT_TRUE(CheckSlicingOutput(path("bad.seq"), before).contains("1D_Stack_Sequence"));
}

TEST_F(SlicingInputTest, AfmProfileFiles)
{
    const QString countError = QStringLiteral(
        "read error profile data file - first line has to provide the total number of sampling "
        "points");
    const QString pairError = QStringLiteral("read error profile data file - x, y pair expected");
    struct Case {
        const char* text;
        size_t points;
        QString error;
    };
    // points is the number of pairs read before the reader stopped. In the third case one pair is
    // read before the lone "0.5" fails. Counts below two, or counts that are not numbers, give the
    // count error. A huge count reads the two pairs that exist and then fails as a missing pair.
    const Case cases[] = {
        {"3\n0.0 0.0\n0.5 1.0\n1.0 0.0\n9.9 9.9\n", 3, QString()},  // lines after N ignored
        {"3\n0 0\n0.5 1.0\n1.0 0.0\n", 0, pairError},               // integers are no pair
        {"3\n0.0 0.0\n0.5\n1.0 0.0\n", 1, pairError},
        {"x\n0.0 0.0\n", 0, countError},
        {"1\n0.0 0.0\n", 0, countError},                            // no polygon of one point
        {"-4\n", 0, countError},
        {"2147483647\n0.0 0.0\n1.0 0.0\n", 2, pairError},           // a count beyond the lines
    };
    for (const Case& c : cases) {
        write(c.text, "afm.txt");
        support::MessageRecorder messages;
        const AfmProfile profile = ReadAfmProfile(path("afm.txt"));
        // Streaming c.text names the failing case, since every case writes the same afm.txt.
        EXPECT_EQ(profile.points.size(), c.points) << c.text;
        EXPECT_EQ(profile.error, c.error) << c.text;
    }
}

}  // namespace
