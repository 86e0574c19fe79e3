// The two readers of sliced layers: the slicing program's output and sequence files.
#include <gtest/gtest.h>

#include "support/FileBytes.h"
#include "support/MessageRecorder.h"
#include "support/SlicingStandin.h"
#include "support/TempFileTest.h"
#include "views/geometry/SequenceReader.h"
#include "views/geometry/SlicingOutputReader.h"

using namespace geometry;

namespace {

class SlicedFiles : public support::TempFileTest {
protected:
    SlicedFiles() : TempFileTest("sliced.txt") {}
};

}  // namespace

TEST_F(SlicedFiles, SlicingOutputSlicesInFileOrder)
{
    // The text holds a header line, the slice count, then for each slice a "slice" line, its
    // segment count, three lines per segment ("u", the material, the right edge) and the height; a
    // blank line follows the count, and the second slice ends its lines with CR LF.
    write("header\n2\n"
          "\nslice 1\n2\nu\n  matA \n0.5\nu\nmatB\n1.0\n0.25\n"
          "slice 2\r\n1\r\nu\r\nmatB\r\n0.4\r\n0.75\r\n");
    const auto slices = ReadSlicingOutput(path());
    ASSERT_EQ(slices.size(), 2u);
    ASSERT_EQ(slices[0].segments.size(), 2u);
    // The material line "  matA " comes back without its surrounding blanks.
    EXPECT_EQ(slices[0].segments[0].material, "matA");
    EXPECT_FLOAT_EQ(slices[0].segments[0].right, 0.5f);
    // The height is the line after the last segment, 0.25 here.
    EXPECT_FLOAT_EQ(slices[0].height, 0.25f);
    ASSERT_EQ(slices[1].segments.size(), 1u);
    EXPECT_EQ(slices[1].segments[0].material, "matB");  // a CR LF line end is no text
    EXPECT_FLOAT_EQ(slices[1].height, 0.75f);

    // Counts the file does not hold end the reading with the whole slices before.
    const struct {
        const char* text;
        size_t slices;
    } junk[] = {
        {"h\n2000000000\nslice\n999999999\nu\nm\n0.5\n", 0},
        {"h\n-5\n", 0},
        {"h\n3\nslice\n1\nu\nm\n0.5\n0.5\nslice\n", 1},
        {"", 0},
    };
    for (const auto& j : junk) {
        SCOPED_TRACE(j.text);
        write(j.text);
        EXPECT_EQ(ReadSlicingOutput(path()).size(), j.slices);
    }
    // A file that is not there and an empty path both give an empty list.
    EXPECT_TRUE(ReadSlicingOutput(path("gone.txt")).empty());
    EXPECT_TRUE(ReadSlicingOutput(QString()).empty());
}

TEST_F(SlicedFiles, SequenceEntriesUpToAnotherKind)
{
    // After the quoted kind line and the entry count, each entry starts with a kind code: 4 is a
    // slice (a segment count, then each segment), and 1 is a thin film (one material and a
    // height). A material is an index type whose trailing comment quotes its id. Type 0 is
    // followed by a complex index and type 1 by a quoted nk file; either is then followed by the
    // value checked as the segment's right edge. Code 7 stops the reading, so the third entry is
    // never read.
    write("'1D_Stack_Sequence'\n"
          "3                    // entries\n"
          "4                    // slice\n"
          "2                    // segments\n"
          "0                    // 'Red'   *Direct Input*\n"
          "(1.5,0.0)\n"
          "0.5\n"
          "1                    // 'Gold'   *File Location*\n"
          "'nk/gold.nk'\n"
          "1.000000\n"
          "0.5                  // height\n"
          "1                    // thin film\n"
          "0                    // 'Blue'   *Direct Input*\n"
          "(1.5,0.0)\n"
          "0.25\n"
          "7                    // something else\n"
          "1                    // never read\n");
    support::MessageRecorder messages;
    const SequenceContents seq = ReadSequenceFile(path());
    EXPECT_TRUE(messages.empty());  // drawing what is read is the caller's, and so is saying so
    // Meeting kind code 7 sets otherKind and keeps the two entries read before it.
    EXPECT_TRUE(seq.otherKind);
    ASSERT_EQ(seq.entries.size(), 2u);
    const SequenceEntry& slice = seq.entries[0];
    EXPECT_TRUE(slice.slice);
    ASSERT_EQ(slice.segments.size(), 2u);
    EXPECT_EQ(slice.segments[0].material.id, "Red");
    EXPECT_FLOAT_EQ(slice.segments[0].right, 0.5f);
    EXPECT_EQ(slice.segments[1].material.indexType, 1);
    EXPECT_EQ(slice.segments[1].material.nkFile, "nk/gold.nk");
    EXPECT_FLOAT_EQ(slice.height, 0.5f);
    EXPECT_FALSE(seq.entries[1].slice);
    EXPECT_EQ(seq.entries[1].film.id, "Blue");
    EXPECT_FLOAT_EQ(seq.entries[1].height, 0.25f);

    // A slice cut short is not an entry; a missing file reports itself and gives none.
    write("'1D_Stack_Sequence'\n2\n1\n0 // 'A'\n(1.0,0.0)\n0.5\n4\n2\n0\n(1.0,0.0)\n0.5\n");
    EXPECT_EQ(ReadSequenceFile(path()).entries.size(), 1u);
    EXPECT_TRUE(ReadSequenceFile(path("gone.seq")).entries.empty());
    EXPECT_EQ(messages.texts().size(), 1);
}

// The stand-in slicing program writes what the pictures read of a slicing program's output.
TEST_F(SlicedFiles, SlicingOutputOfTheStandIn)
{
    support::SlicingStandin standin;
    const QString input = standin.path(QStringLiteral("prof.se$"));
    // Both deltas are 0.25, and the two materials are given by index, Air 1.0 and Si 3.5. The
    // three grating points make a triangle 1.0 high from x 1.0 to x 1.9.
    support::WriteFile(input, "0.250000             // max. Delta X\n"
                              "0.250000             // max. Delta Z\n"
                              "0                    // 'Air'   *Direct Input*\n"
                              "(1.000000,0.000000)  // Refraction Index\n"
                              "0                    // 'Si'   *Direct Input*\n"
                              "(3.500000,0.000000)  // Refraction Index\n"
                              "3                    // # of grating points\n"
                              "1.000000 0.000000    // x,z\n"
                              "1.500000 1.000000    // x,z\n"
                              "1.900000 0.000000    // x,z\n");
    // This input is expected to end with exit code 1, and the output is still written to prof.seq.
    ASSERT_EQ(standin.Run(input).exitCode, 1);
    const auto slices = ReadSlicingOutput(standin.path(QStringLiteral("prof.seq")));
    // A height of 1.0 cut at a max. Delta Z of 0.25 gives 1.0 / 0.25 = 4 slices.
    ASSERT_EQ(slices.size(), 4u);
    float total = 0;
    for (const SlicedSlice& slice : slices) {
        ASSERT_FALSE(slice.segments.empty());
        EXPECT_FLOAT_EQ(slice.segments.back().right, 1.0f);
        // The materials in the output are the refraction-index texts written in the input, not the
        // names 'Air' and 'Si'.
        for (const SlicedSegment& seg : slice.segments)
            EXPECT_TRUE(seg.material.startsWith("(1.000000,") ||
                        seg.material.startsWith("(3.500000,"))
                << seg.material.toStdString();
        total += slice.height;
    }
    // The slice heights add up to the triangle's height of 1.0.
    EXPECT_NEAR(total, 1.0f, 1e-6f);
}
