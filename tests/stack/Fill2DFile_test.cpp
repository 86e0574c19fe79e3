#include <gtest/gtest.h>

#include <string>

#include "stack/files/Fill2DFile.h"
#include "support/MessageRecorder.h"
#include "support/TempFileTest.h"
#include "geometry/Palette.h"

namespace {

class Fill2DFileTest : public support::TempFileTest {
protected:
    Fill2DFileTest() : TempFileTest("raster.f2d") {}

    // Writes the file and reads it; the rectangles as "(x1 y1 x2 y2 v)".
    std::string read(const QByteArray& bytes)
    {
        write(bytes);
        picture = Fill2DPicture();
        EXPECT_TRUE(ReadFill2DFile(path(), picture));
        std::string s;
        for (const Fill2DItem& i : picture.items) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "(%g %g %g %g %d)", i.x1, i.y1, i.x2, i.y2, i.value);
            s += buf;
        }
        return s;
    }

    Fill2DPicture picture;
    support::MessageRecorder messages;
};

}  // namespace

TEST_F(Fill2DFileTest, GoldenFile)
{
    // Two materials with comments, a 4 x 4 raster: row 0 in material 1, a run of 8 that takes
    // the rest of row 1 (all of it), row 2 and nothing of row 3, then row 3 in material 3.
    const char* const golden =
        "2                    // Number of Materials\n"
        "1                    // 'Air'\n"
        "1.000000 0.000000    // n k\n"
        "\n"
        "  2                  // 'Si'\n"
        "3.500000 0.010000    // n k\n"
        "2 3                  // M, R\n"
        "4 1\n"
        "8 2\n"
        "4 3\n";
    EXPECT_EQ(read(golden), "(0 0 1 0.25 1)"
                            "(0 0.25 1 0.5 2)(0 0.5 1 0.75 2)(0 0.75 0 1 2)"
                            "(0 0.75 1 1 3)");
    EXPECT_EQ(picture.exponent, 2);
    EXPECT_EQ(picture.runsRead, 3);
    EXPECT_TRUE(picture.problem.isEmpty()) << picture.problem.toStdString();
    EXPECT_TRUE(messages.empty());
}

TEST_F(Fill2DFileTest, RunsAcrossRows)
{
    // K = 0: the raster line is line 1. A run from mid-row over two more rows gives the rest
    // of its row, the full row and the start of the last row; a run ending at a row end moves
    // the next one to column 0.
    EXPECT_EQ(read("0\n2 3\n2 4\n11 5\n3 6\n"),
              "(0 0 0.5 0.25 4)"
              "(0.5 0 1 0.25 5)(0 0.25 1 0.75 5)(0 0.75 0.25 1 5)"
              "(0.25 0.75 1 1 6)");
    EXPECT_TRUE(picture.problem.isEmpty());
    // A material list whose second entry has no two floats: the list stops there and the
    // raster line follows.
    EXPECT_EQ(read("2\n1\n1.0 0.0\n2\n3.5\n0 1\n1 15\n"), "(0 0 1 1 15)");
    EXPECT_TRUE(picture.problem.isEmpty());
}

TEST_F(Fill2DFileTest, BrokenFilesAreReportedWithTheirLine)
{
    struct Broken {
        const char* name;
        const char* text;
        const char* items;    // what is still drawn
        const char* problem;  // part of the report
    } const cases[] = {
        {"no count", "raster\n", "", "Error in Line 1:\nraster"},
        {"negative count", "-1\n2 0\n", "", "Error in Line 1:"},
        {"no raster line", "0\n", "", "ends before the raster line"},
        {"bad raster line", "0\n2\n4 1\n", "", "Error in Line 2:\n2\n"},
        {"M below 0", "0\n-1 1\n1 1\n", "", "Error in Line 2:"},
        {"2^M beyond 32 bits", "0\n31 1\n1 1\n", "", "M must lie between 0 and 30"},
        {"negative R", "0\n1 -2\n", "", "R must not be negative"},
        {"R beyond the lines: the runs there are drawn", "0\n1 2000000000\n4 1\n",
         "(0 0 1 0.5 1)(0 0.5 1 1 1)(0 1 0 1.5 1)", "announces 2000000000 runs, the file holds 1"},
        {"a run that does not read", "0\n1 3\n2 1\n2 x\n", "(0 0 1 0.5 1)",
         "Error in Line 4:\n2 x"},
        {"a negative run", "0\n1 2\n-3 1\n", "", "must not be negative"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.text), c.items);
        EXPECT_NE(picture.problem.indexOf(QString::fromLatin1(c.problem)), -1)
            << picture.problem.toStdString();
        EXPECT_TRUE(picture.problem.startsWith(path())) << "names the file";
    }
    EXPECT_TRUE(messages.empty()) << "the caller decides how to report";
}

TEST_F(Fill2DFileTest, HugeRasterAndHugeRunsStayBounded)
{
    // 2^29 cells a side: a run of 2^31 - 1 cells spans rows in three items; 2^30 is the largest
    // side.
    read("0\n29 1\n2147483647 2\n");
    EXPECT_EQ(picture.items.size(), 3u);
    read("0\n30 1\n1 2\n");
    ASSERT_EQ(picture.items.size(), 1u);
    EXPECT_FLOAT_EQ(picture.items[0].x2, 1.0f / 1073741824.0f);
    EXPECT_TRUE(picture.problem.isEmpty());
    // One cell a side: every further row lies above the cell and is left to the chart's clip.
    read("0\n0 2\n1 0\n2147483647 1\n");
    ASSERT_EQ(picture.items.size(), 4u);
    EXPECT_FLOAT_EQ(picture.items.back().y2, 2147483648.0f);
}

TEST_F(Fill2DFileTest, MissingFileAndEmptyName)
{
    Fill2DPicture p;
    EXPECT_TRUE(ReadFill2DFile(QString(), p));
    EXPECT_TRUE(p.items.empty());
    EXPECT_TRUE(p.problem.isEmpty());
    EXPECT_TRUE(messages.empty());

    EXPECT_FALSE(ReadFill2DFile(path("missing.f2d"), p));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("File not found: ")));

    messages.clear();
    write("");
    EXPECT_TRUE(ReadFill2DFile(path(), p));
    EXPECT_NE(p.problem.indexOf(QStringLiteral("holds no raster")), -1);
}

TEST(Fill2DColor, PaletteAndFallback)
{
    EXPECT_EQ(Fill2DColor(0), g_crPalette16[0]);
    EXPECT_EQ(Fill2DColor(15), g_crPalette16[15]);
    for (int value : {-1, 16, 1000000, -2147483647 - 1})
        EXPECT_EQ(Fill2DColor(value), kFill2DFallbackColor) << value;
    for (platform::COLORREF c : g_crPalette16)
        EXPECT_NE(c, kFill2DFallbackColor);
}
