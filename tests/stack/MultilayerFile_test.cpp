/*
 * Reads the two-profile sample into profiles and media, turns them into slicer input relative to
 * the period, slices them into a sequence file and reads that back with the stack reader. Damaged
 * copies of the same text then show that a wrong header is reported while reading goes on, that a
 * missing nk file is reported once, that bad counts and lines are reported with the file path and
 * a line counted from 1, and that open profiles are found and a zero period is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "stack/MultilayerSample.h"
#include "stack/files/MultilayerFile.h"
#include "stack/files/StackFile.h"
#include "support/MessageRecorder.h"
#include "support/MethodScope.h"
#include "support/TempFileTest.h"

namespace {

using support::kTwoProfiles;

// The temp file is "layers.tmf"; m_messages records what the code shows, so each test can count
// the messages.
class MultilayerFileTest : public support::TempFileTest {
protected:
    MultilayerFileTest() : support::TempFileTest("layers.tmf") {}
    support::MessageRecorder m_messages;
};

TEST_F(MultilayerFileTest, ReadsProfilesAndMediaOfEveryIndexType)
{
    write(kTwoProfiles);
    MultilayerData data;
    ASSERT_TRUE(CMultilayerFile::Read(path(), data));
    EXPECT_TRUE(m_messages.empty());
    ASSERT_EQ(data.profiles.size(), 2u);
    // Type 3 in the file is read as Cauchy, and coefficient 1 is its second value line, 0.003.
    EXPECT_EQ(data.profiles[0].medium.m_iType, CRefractionData::riCauchy);
    EXPECT_EQ(data.profiles[0].medium.m_strMaterialID, QStringLiteral("SiO2"));
    EXPECT_FLOAT_EQ(data.profiles[0].medium.m_flCoef[1], 0.003f);
    EXPECT_EQ(data.profiles[0].x, (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(data.profiles[1].z, (std::vector<float>{0.8f, 1.0f, 1.0f, 0.8f}));
    EXPECT_EQ(data.top.m_strMaterialID, QStringLiteral("Air"));
    // Both profiles end at the height they start (0 and 0, 0.8 and 0.8), so no profile is open and
    // the result is -1.
    EXPECT_EQ(CMultilayerFile::FirstOpenProfile(data), -1);

    // The slicer's input: x relative to the period, unnamed media after their profile.
    ProfileSet set;
    std::vector<CRefractionData> media;
    // With period 2.0 the x values 0, 1 and 2 become 0, 0.5 and 1.0; the second profile's empty
    // identifier becomes "#2", and the top medium comes last.
    ASSERT_TRUE(CMultilayerFile::SlicerInput(data, 2.0, set, media));
    EXPECT_EQ(set.counts, (std::vector<int>{3, 4}));
    EXPECT_EQ(set.x[1], 0.5);
    EXPECT_EQ(set.x.back(), 1.0);
    ASSERT_EQ(media.size(), 3u);
    EXPECT_EQ(media[0].m_strMaterialID, QStringLiteral("SiO2"));
    EXPECT_EQ(media[1].m_strMaterialID, QStringLiteral("#2"));
    EXPECT_EQ(media[2].m_strMaterialID, QStringLiteral("Air"));

    // Sliced and written, the sequence file reads back with the program's reader.
    const QString seq = path("out.seq");
    // The stack reader must return as many layers as the slicer reports in r.layers.
    const SlicingResult r =
        SliceProfiles(2, set.counts, set.x, set.z, 100, 0.01f, seq, media);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('\n').toStdString();
    support::MethodScope method(model::Method::Classic1D);
    StackData stack;
    ASSERT_TRUE(CStackFile(model::Method::Classic1D, true).Read(seq, stack));
    EXPECT_EQ(stack.layers.size(), r.layers.size());
    // The top layer is the flat top of the second profile: air above it.
    EXPECT_EQ(stack.layers.front().m_iType, CLayerData::ltRCWADiscrete);
}

TEST_F(MultilayerFileTest, WrongHeaderIsToldAndReadingGoesOn)
{
    std::string text = kTwoProfiles;
    // The first 10 characters are exactly "'TMF File'", so only the header changes and the
    // profiles still read.
    text.replace(0, 10, "'Profiles'");
    write(QByteArray::fromStdString(text));
    MultilayerData data;
    EXPECT_TRUE(CMultilayerFile::Read(path(), data));
    EXPECT_EQ(data.profiles.size(), 2u);
    EXPECT_EQ(m_messages.texts(),
              QStringList{QStringLiteral("This file is not a Talven Multilayer File (TMF)")});
}

TEST_F(MultilayerFileTest, MissingNkFileIsToldOnce)
{
    std::string text = kTwoProfiles;
    const std::string direct = "0                    // ''   *Direct Input*\n"
                               "(2.000000,0.100000)  // Refraction Index\n";
    const std::string file = "1                    // 'Au'   *File Location*\n"
                             "'no/such.nk'         // Refraction Index File\n";
    // The second profile's direct medium and the top medium (everything from its line to the end)
    // become the same missing file, yet the reader reports it once, sets nkMissing and still
    // succeeds.
    text.replace(text.find(direct), direct.size(), file);
    text.replace(text.find("0                    // 'Air'"), std::string::npos, file);
    write(QByteArray::fromStdString(text));
    MultilayerData data;
    EXPECT_TRUE(CMultilayerFile::Read(path(), data));
    EXPECT_TRUE(data.nkMissing);
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_EQ(m_messages.texts()[0],
              QStringLiteral("nk File path not valid - will not be able to slice\nno/such.nk"));
}

TEST_F(MultilayerFileTest, BadCountsAndLinesNameFileAndLine)
{
    const struct {
        const char* name;
        const char* from;
        const char* to;
        int line;  // reported, counted from 1
    } cases[] = {
        {"negative profile count", "2                    // number", "-1 //", 2},
        {"huge profile count", "2                    // number", "2000000000 //", 2},
        {"negative point count", "\n3\n0.000000 0.000000", "\n-3\n0.000000 0.000000", 7},
        {"point count beyond the file", "\n4\n", "\n400000\n", 13},
        {"point line with one number", "1.000000 0.500000", "1.000000", 9},
        {"medium that does not read", "(2.000000,0.100000)", "(2.0", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kTwoProfiles;
        // Each case changes one spot of the sample; the single message must start with the file
        // path and name the line.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        write(QByteArray::fromStdString(text));
        m_messages.clear();
        MultilayerData data;
        EXPECT_FALSE(CMultilayerFile::Read(path(), data));
        ASSERT_EQ(m_messages.texts().size(), 1);
        const QString message = m_messages.texts()[0];
        EXPECT_TRUE(message.startsWith(path())) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Error in Line %1:").arg(c.line)))
            << message.toStdString();
    }
}

TEST_F(MultilayerFileTest, OpenProfilesAndZeroPeriodAreRefused)
{
    std::string text = kTwoProfiles;
    // The 17 characters are the second profile's last point; z 0.800001 against its first 0.8
    // leaves profile 1 open.
    text.replace(text.find("2.000000 0.800000"), 17, "2.000000 0.800001");
    write(QByteArray::fromStdString(text));
    MultilayerData data;
    ASSERT_TRUE(CMultilayerFile::Read(path(), data));
    EXPECT_EQ(CMultilayerFile::FirstOpenProfile(data), 1);

    ProfileSet set;
    std::vector<CRefractionData> media;
    // Reading succeeded, but a zero period gives no slicer input, and its one message names the
    // period.
    EXPECT_FALSE(CMultilayerFile::SlicerInput(data, 0.0, set, media));
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(m_messages.texts()[0].contains(QStringLiteral("period")));
}

}  // namespace
