// The two readers of sliced layers: the slicing program's output and sequence files.
#include <gtest/gtest.h>

#include "support/FileBytes.h"
#include "support/MessageRecorder.h"
#include "support/SlicingStandin.h"
#include "support/TempFileTest.h"
#include "geometry/SequenceReader.h"
#include "geometry/SlicingOutputReader.h"

using namespace geometry;

namespace {

class SlicedFiles : public support::TempFileTest {
protected:
    SlicedFiles() : TempFileTest("sliced.txt") {}
};

}  // namespace

TEST_F(SlicedFiles, SlicingOutputSlicesInFileOrder)
{
    // Media of every kind, read by the record's reader: a formula has more lines than two.
    write("'1D_Stack_Sequence'\n2\n"
          "4\n2\n0 // 'matA'\n(1.5,0.0)\n0.5\n3 // 'matB' *Cauchy*\n1.45\n0.003\n0.0\n1.0\n"
          "0.25 0.0\n"
          "4\r\n1\r\n3 // 'matB' *Cauchy*\r\n1.45\r\n0.003\r\n0.0\r\n0.4\r\n0.75\r\n");
    const SlicingOutput out = ReadSlicingOutput(path());
    EXPECT_EQ(out.header, "1D_Stack_Sequence");
    EXPECT_EQ(out.failedLine, -1);
    const auto& slices = out.slices;
    ASSERT_EQ(slices.size(), 2u);
    ASSERT_EQ(slices[0].segments.size(), 2u);
    EXPECT_EQ(slices[0].segments[0].medium.m_strMaterialID, "matA");
    EXPECT_FLOAT_EQ(slices[0].segments[0].right, 0.5f);
    EXPECT_EQ(slices[0].segments[1].medium.m_iType, 3);
    EXPECT_FLOAT_EQ(slices[0].height, 0.25f);
    ASSERT_EQ(slices[1].segments.size(), 1u);
    EXPECT_EQ(slices[1].segments[0].medium.m_strMaterialID, "matB");  // CR LF: no text
    EXPECT_FLOAT_EQ(slices[1].height, 0.75f);

    // Counts the file does not hold end the reading with the whole slices before, and say
    // where; another kind of entry stops it too.
    const struct {
        const char* text;
        size_t slices;
        int failedLine;
        bool badId;
    } junk[] = {
        {"h\n2000000000\n4\n999999999\n0\n(1,0)\n0.5\n", 0, 7, false},
        {"h\n-5\n", 0, 1, false},
        {"h\n3\n4\n1\n0\n(1,0)\n0.5\n0.5\n4\n", 1, 9, false},
        {"h\n1\n7\n", 0, 2, true},
    };
    for (const auto& j : junk) {
        SCOPED_TRACE(j.text);
        write(j.text);
        const SlicingOutput o = ReadSlicingOutput(path());
        EXPECT_EQ(o.slices.size(), j.slices);
        EXPECT_EQ(o.failedLine, j.failedLine);
        EXPECT_EQ(o.badSliceId, j.badId);
    }
    write("");
    EXPECT_FALSE(ReadSlicingOutput(path()).opened);
    support::MessageRecorder quiet;
    EXPECT_TRUE(ReadSlicingOutput(path("gone.txt")).slices.empty());
    EXPECT_TRUE(ReadSlicingOutput(QString()).slices.empty());
    EXPECT_TRUE(quiet.empty());  // the pictures never complain of a file not sliced yet
}

TEST_F(SlicedFiles, SequenceEntriesUpToAnotherKind)
{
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

    // A slice cut short is not an entry; a missing file (a new sequence layer's, not made yet)
    // gives none, without a word.
    write("'1D_Stack_Sequence'\n2\n1\n0 // 'A'\n(1.0,0.0)\n0.5\n4\n2\n0\n(1.0,0.0)\n0.5\n");
    EXPECT_EQ(ReadSequenceFile(path()).entries.size(), 1u);
    EXPECT_TRUE(ReadSequenceFile(path("gone.seq")).entries.empty());
    EXPECT_TRUE(messages.empty());
}

// The stand-in slicing program writes what the pictures read of a slicing program's output.
TEST_F(SlicedFiles, SlicingOutputOfTheStandIn)
{
    support::SlicingStandin standin;
    const QString input = standin.path(QStringLiteral("prof.se$"));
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
    ASSERT_EQ(standin.Run(input).exitCode, 1);
    const auto slices = ReadSlicingOutput(standin.path(QStringLiteral("prof.seq"))).slices;
    ASSERT_EQ(slices.size(), 4u);
    float total = 0;
    for (const SlicedSlice& slice : slices) {
        ASSERT_FALSE(slice.segments.empty());
        EXPECT_FLOAT_EQ(slice.segments.back().right, 1.0f);
        for (const SlicedSegment& seg : slice.segments)
            EXPECT_TRUE(seg.medium.m_strMaterialID == "Air" || seg.medium.m_strMaterialID == "Si")
                << seg.medium.m_strMaterialID.toStdString();
        total += slice.height;
    }
    EXPECT_NEAR(total, 1.0f, 1e-6f);
}
