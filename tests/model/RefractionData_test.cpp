#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/RefractionData.h"
#include "model/TextFile.h"
#include "support/MessageRecorder.h"
#include "support/TempFileTest.h"

namespace {

class RefractionDataTest : public support::TempFileTest {
protected:
    RefractionDataTest() : TempFileTest("media.txt") {}
};

}  // namespace

// Every input type writes its block line for line and reads back into the same record.
TEST_F(RefractionDataTest, BlocksOfEveryTypeWriteAndReadBack)
{
    struct Case {
        int type;
        const char* block;  // expected bytes
    };
    const Case cases[] = {
        {0, "0                    // 'Si'   *Direct Input*\n"
            "(1.500000,0.010000)  // Refraction Index\n"},
        {1, "1                    // 'Si'   *File Location*\n"
            "'nk/si.nk'           // Refraction Index File\n"},
        {2, "2                    // 'Si'   *Buchdahl*\n"
            "1.000000             // n1\n2.000000             // n2\n"
            "3.000000             // n3\n4.000000             // n4\n"},
        {3, "3                    // 'Si'   *Cauchy*\n"
            "1.000000             // n1\n2.000000             // n2\n3.000000             // n3\n"},
        {9, "9                    // 'Si'   *Sellmeier_Schott*\n"
            "1.000000             // n1\n2.000000             // n2\n3.000000             // n3\n"
            "4.000000             // n4\n5.000000             // n5\n-6.500000            // n6\n"},
    };
    for (const Case& c : cases) {
        CRefractionData m;
        m.m_iType = c.type;
        m.m_strMaterialID = QStringLiteral("Si");
        m.m_flN = 1.5f;
        m.m_flK = 0.01f;
        m.m_pathIndexFile = QStringLiteral("nk/si.nk");
        const float coef[6] = {1, 2, 3, 4, 5, -6.5f};
        std::copy(coef, coef + 6, m.m_flCoef);
        {
            CTextFile f(path(), CTextFile::modeCreate);
            ASSERT_TRUE(m.WriteBlock(&f));
        }
        EXPECT_EQ(contents(), c.block) << "type " << c.type;

        CTextFile f(path(), CTextFile::modeRead);
        CRefractionData back;
        int line = 0;
        ASSERT_TRUE(back.ReadBlock(&f, &line)) << "type " << c.type;
        EXPECT_EQ(line, f.GetLineCount());
        EXPECT_EQ(back.m_iType, c.type);
        EXPECT_EQ(back.m_strMaterialID, "Si");
        const int n = CRefractionData::CoefficientCount(c.type);
        for (int i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ(back.m_flCoef[i], coef[i]);
        if (n > 0) {
            EXPECT_EQ(back.m_strDataSet, CRefractionData::BlockName(c.type));
        }
        if (c.type == 0) {
            EXPECT_FLOAT_EQ(back.m_flN, 1.5f);
            EXPECT_FLOAT_EQ(back.m_flK, 0.01f);
        }
        if (c.type == 1) {
            EXPECT_EQ(back.m_pathIndexFile, "nk/si.nk");
        }
    }
}

// A file formats a medium's block once and copies it when the same medium comes again: every
// block must still be the one of its own medium, however little it differs from another.
TEST_F(RefractionDataTest, AMediumWrittenAgainGivesItsOwnBlock)
{
    CRefractionData base;
    base.m_iType = CRefractionData::riSellmeier;
    base.m_strMaterialID = QStringLiteral("BK7");
    base.m_pathIndexFile = QStringLiteral("nk/bk7.nk");
    const float coef[6] = {1.03961f, 0.231792f, 1.01047f, 0.0060007f, 0.0200179f, 0};
    std::copy(coef, coef + 6, base.m_flCoef);
    std::vector<CRefractionData> media(9, base);
    media[1].m_flCoef[4] = 0.0200180f;
    media[2].m_strMaterialID = QStringLiteral("BK8");
    media[3].m_iType = CRefractionData::riDirect;
    media[4] = media[3];
    media[4].m_flK = -0.0f;  // written as "-0.000000"
    media[5] = media[3];
    media[5].m_flN = 1.5f;
    media[6].m_iType = CRefractionData::riFile;
    media[7] = media[6];
    media[7].m_pathIndexFile = QStringLiteral("nk/bk7 \u00E4.nk");
    media[8].m_iType = 12;  // refused: never kept for a later copy
    // Each alone in a file of its own, then all of them twice over through one file.
    std::string expected;
    for (const CRefractionData& m : media) {
        {
            CTextFile f(path(), CTextFile::modeCreate);
            EXPECT_EQ(m.WriteBlock(&f), m.m_iType != 12);
        }
        expected += contents();
    }
    expected += expected;
    {
        CTextFile f(path(), CTextFile::modeCreate);
        for (int round = 0; round < 2; ++round)
            for (const CRefractionData& m : media)
                EXPECT_EQ(m.WriteBlock(&f), m.m_iType != 12);
    }
    EXPECT_EQ(contents(), expected);

    // More media than the file keeps: the blocks stay right when it has to forget.
    std::vector<CRefractionData> many(600, base);
    for (size_t i = 0; i < many.size(); ++i)
        many[i].m_flCoef[0] = float(i % 300);
    {
        CTextFile f(path(), CTextFile::modeCreate);
        for (const CRefractionData& m : many)
            ASSERT_TRUE(m.WriteBlock(&f));
    }
    const std::string all = contents();
    std::string one;
    for (const CRefractionData& m : many) {
        {
            CTextFile f(path(), CTextFile::modeCreate);
            ASSERT_TRUE(m.WriteBlock(&f));
        }
        one += contents();
    }
    EXPECT_EQ(all, one);
}

// A large stack goes to the disk in pieces as it is written, while each medium's block is
// formatted once and copied where the medium comes again. A block whose first lines went out
// with a piece before it was whole, or that begins or ends just at a piece's end, is copied
// whole all the same: the file is the one a save held whole writes.
TEST_F(RefractionDataTest, AMediumAcrossAPieceOfALargeSaveIsCopiedWhole)
{
    CRefractionData gold;
    gold.m_iType = CRefractionData::riCauchy;
    gold.m_strMaterialID = QStringLiteral("Au");
    const float coef[3] = {1.5f, 0.25f, 0.125f};
    std::copy(coef, coef + 3, gold.m_flCoef);
    CRefractionData air;
    air.m_strMaterialID = QStringLiteral("Air");
    QByteArray block;
    {
        CTextFile f(path("block.txt"), CTextFile::modeCreate);
        ASSERT_TRUE(gold.WriteBlock(&f));
    }
    block = QByteArray::fromStdString(contents("block.txt"));
    const qsizetype firstLine = block.indexOf('\n') + 1;
    ASSERT_EQ(block.count('\n'), 4);

    constexpr qsizetype kPiece = CTextFile::kWritePiece;
    // Where the block begins: its first line running over the piece's end, its last line
    // doing so, the block ending where the piece ends, and beginning where it begins.
    const struct {
        const char* what;
        qsizetype start;
    } cases[] = {
        {"first line across", kPiece - firstLine / 2},
        {"last line across", kPiece - block.size() + 1},
        {"ends at the piece's end", kPiece - block.size()},
        {"begins a piece", kPiece},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines up to the block's start, the medium, and the medium again after others.
        const auto fill = [&](CTextFile& f) {
            bool ok = f.AppendLines("'1D_Stack'\n");
            const QByteArray row = QByteArray(99, 'x') + '\n';
            while (ok && c.start - f.End().bytes > row.size())
                ok = f.AppendLines(row);
            const qsizetype rest = c.start - f.End().bytes;
            ok = ok && f.AppendLines(QByteArray(rest - 1, 'y') + '\n');
            ok = ok && f.End().bytes == c.start && gold.WriteBlock(&f);
            for (int i = 0; ok && i < 3; ++i) {
                const float thickness = 0.5f + float(i);
                ok = f.AppendValue(valFloat, &thickness, "Thickness thin film") &&
                     air.WriteBlock(&f) && gold.WriteBlock(&f);
            }
            return ok;
        };
        {
            CTextFile whole(path("whole.txt"), CTextFile::modeCreate);
            ASSERT_TRUE(fill(whole));
        }
        const std::string expected = contents("whole.txt");
        ASSERT_GT(expected.size(), size_t(kPiece));
        ASSERT_EQ(expected.compare(size_t(c.start), size_t(block.size()), block.toStdString()), 0);
        {
            CTextFile grown(path(), CTextFile::modeCreate);
            grown.WriteAsItGrows();
            ASSERT_TRUE(fill(grown));
            ASSERT_TRUE(grown.Save());
        }
        // A megabyte is not printed: where the two part is.
        const std::string grownBytes = contents();
        const size_t same = size_t(
            std::mismatch(grownBytes.begin(), grownBytes.end(), expected.begin(), expected.end())
                .first -
            grownBytes.begin());
        EXPECT_TRUE(grownBytes == expected)
            << "the same up to byte " << same << " of " << expected.size() << " (the block at "
            << c.start << ")";
    }
}

// Two media of one formula that differ in a single coefficient, whichever it is: the second
// block written after the first must carry the second medium's coefficients.
TEST_F(RefractionDataTest, EveryCoefficientTellsTwoMediaApart)
{
    CRefractionData first;
    first.m_iType = CRefractionData::riSchott;
    first.m_strMaterialID = QStringLiteral("SF10");
    const float coef[6] = {1.62153902f, 0.256287842f, 1.64447552f, 0.0122241457f, 0.0200179f,
                           -0.0595736775f};
    std::copy(coef, coef + 6, first.m_flCoef);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("n" + std::to_string(k + 1));
        CRefractionData second = first;
        second.m_flCoef[k] = 103.560654f;
        {
            CTextFile f(path(), CTextFile::modeCreate);
            ASSERT_TRUE(first.WriteBlock(&f));
            ASSERT_TRUE(second.WriteBlock(&f));
        }
        CTextFile f(path(), CTextFile::modeRead);
        int line = 0;
        for (const CRefractionData* written : {&first, &second}) {
            CRefractionData back;
            ASSERT_TRUE(back.ReadBlock(&f, &line));
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(back.m_flCoef[i], written->m_flCoef[i], 1e-6) << "n" << i + 1;
        }
    }
}

// A medium read from a file shows its coefficients with the file's own digits, all six of
// them, and writes them back unchanged: a float holds fewer (-1234.567891 would show and be
// written as -1234.567871). A coefficient changed since shows and writes its float's six
// decimals; a file the program wrote reads and writes as before.
TEST_F(RefractionDataTest, ACoefficientKeepsTheFilesDigits)
{
    const QByteArray block = "9                    // 'Glass'   *Sellmeier_Schott*\n"
                             "-1234.567891         // n1\n"
                             "1234.567891          // n2\n"
                             "-9876.543219         // n3\n"
                             "2.000000             // n4\n"
                             "0.0046791            // n5\n"
                             "103.560653           // n6\n";
    write(block);
    CRefractionData m;
    {
        CTextFile f(path(), CTextFile::modeRead);
        int line = 0;
        ASSERT_TRUE(m.ReadBlock(&f, &line));
    }
    QString text;
    m.GetDescription(text);
    EXPECT_EQ(text.toStdString(),
              "Sellmeier_Schott, Sellmeier_Schott  n1:-1234.567891  n2:1234.567891  "
              "n3:-9876.543219  n4:2.000  n5:0.0046791 n6:103.560653");
    // Written, twice into one file as well (a medium written again is copied), and read
    // back: the same lines.
    {
        CTextFile f(path(), CTextFile::modeCreate);
        ASSERT_TRUE(m.WriteBlock(&f));
    }
    EXPECT_EQ(contents(), block.toStdString());
    CRefractionData rounded = m;   // the same floats, the digits a float gives
    rounded.m_coefDigits.clear();
    {
        CTextFile f(path(), CTextFile::modeCreate);
        ASSERT_TRUE(m.WriteBlock(&f));
        ASSERT_TRUE(rounded.WriteBlock(&f));
        ASSERT_TRUE(m.WriteBlock(&f));
    }
    const std::string three = contents();
    EXPECT_EQ(three.substr(0, block.size()), block.toStdString());
    EXPECT_NE(three.find("-1234.567871         // n1"), std::string::npos);
    EXPECT_EQ(three.substr(three.size() - size_t(block.size())), block.toStdString());

    // A coefficient changed after reading shows and writes its float.
    m.m_flCoef[0] = 5.0f;
    m.GetDescription(text);
    EXPECT_TRUE(text.startsWith("Sellmeier_Schott, Sellmeier_Schott  n1:5.000  n2:1234.567891"))
        << text.toStdString();
    {
        CTextFile f(path(), CTextFile::modeCreate);
        ASSERT_TRUE(m.WriteBlock(&f));
    }
    EXPECT_NE(contents().find("5.000000             // n1\n1234.567891          // n2"),
              std::string::npos)
        << contents();

    // Digits a float keeps go back in the form of every float line: only lost ones are kept.
    write("3                    // 'Glass'   *Cauchy*\n1.5                  // n1\n2.0                  // n2\n0.0046791            // n3\n");
    CRefractionData short3;
    {
        CTextFile f(path(), CTextFile::modeRead);
        int line = 0;
        ASSERT_TRUE(short3.ReadBlock(&f, &line));
    }
    {
        CTextFile f(path(), CTextFile::modeCreate);
        ASSERT_TRUE(short3.WriteBlock(&f));
    }
    EXPECT_NE(contents().find("1.500000             // n1\n2.000000             // n2\n"
                              "0.0046791            // n3"),
              std::string::npos)
        << contents();
}

TEST_F(RefractionDataTest, UnknownTypeIsWrittenAsForbiddenAndRefusedOnReading)
{
    CRefractionData m;
    m.m_iType = 12;
    {
        CTextFile f(path(), CTextFile::modeCreate);
        EXPECT_FALSE(m.WriteBlock(&f));
        EXPECT_EQ(f.GetLineCount(), 1);
    }
    EXPECT_EQ(contents(), "12                   // ''   *Forbidden Index-ID*\n");

    write("3 // 'Si' *Cauchy*\n1.0\n2.0\n3.0\n12 // 'Au' *x*\n(1.0,0.0)\n");
    support::MessageRecorder rec;
    CTextFile f(path(), CTextFile::modeRead);
    CRefractionData back;
    int line = 4;
    EXPECT_FALSE(back.ReadBlock(&f, &line));
    EXPECT_EQ(line, 5);  // behind the type line
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_EQ(rec.texts()[0], "media.txt\nZeile 4 - index-ID not allowed");
    EXPECT_EQ(rec.messages()[0].caption, "Error");
}

TEST_F(RefractionDataTest, MaterialIdAndFailingLines)
{
    // No quote on the type line: the material ID stays; one quote: it becomes empty.
    write("0 // no quotes\n(2.0,0.5)\n0 // only ' one\n(2.0,0.5)\n3 // 'X' *Cauchy*\n1.0\n7\n");
    CTextFile f(path(), CTextFile::modeRead);
    CRefractionData m;
    m.m_strMaterialID = QStringLiteral("kept");
    int line = 0;
    ASSERT_TRUE(m.ReadBlock(&f, &line));
    EXPECT_EQ(m.m_strMaterialID, "kept");
    EXPECT_FLOAT_EQ(m.m_flN, 2.0f);
    ASSERT_TRUE(m.ReadBlock(&f, &line));
    EXPECT_EQ(m.m_strMaterialID, "");
                  // A coefficient that is no float fails the block, the line number behind it.
    EXPECT_FALSE(m.ReadBlock(&f, &line));
    EXPECT_EQ(line, 7);
}

TEST(RefractionData, Descriptions)
{
    struct Case {
        int type;
        const char* text;
    };
    const Case cases[] = {
        {0, "Direct Input, Real Part: 1.500   Imaginary Part: 0.010"},
        {1, "File Location: a.nk"},
        {3, "Set, Cauchy  n1:1.000  n2:2.000  n3:3.000"},
        {8, "Set, Schott  n1:1.000  n2:2.000  n3:3.000  n4:4.000  n5:5.000 n6:6.000"},
        {42, "unchanged"},
    };
    for (const Case& c : cases) {
        CRefractionData m;
        m.m_iType = c.type;
        m.m_flN = 1.5f;
        m.m_flK = 0.01f;
        m.m_pathIndexFile = QStringLiteral("a.nk");
        m.m_strDataSet = QStringLiteral("Set");
        for (int i = 0; i < 6; ++i)
            m.m_flCoef[i] = float(i + 1);
        QString text = QStringLiteral("unchanged");
        m.GetDescription(text);
        EXPECT_EQ(text.toStdString(), c.text);
    }

    // A coefficient shows the digits its block keeps (six decimals), never one more, and at
    // least three: a coefficient from a data sheet is not rounded to three decimals, and one
    // typed with more digits than the file holds shows what the solver will read.
    CRefractionData m;
    m.m_iType = 3;
    m.m_strDataSet = QStringLiteral("BK7");
    const float coef[3] = {1.5046f, 0.00354f, 1.25e-12f};
    std::copy(coef, coef + 3, m.m_flCoef);
    QString text;
    m.GetDescription(text);
    EXPECT_EQ(text.toStdString(), "BK7, Cauchy  n1:1.5046  n2:0.00354  n3:0.000");

    const struct {
        float value;
        const char* shown;
    } coefficients[] = {
        {0.0046791f, "0.004679"},  // the block holds 0.004679
        {0.0046799f, "0.00468"},   // rounded as the block rounds it, 0.004680
        {103.560653f, "103.560654"},  // the float's six decimals, as written
        {-0.0123f, "-0.0123"},
        {2.0f, "2.000"},
        {1.0e7f, "10000000.000"},
    };
    m.m_iType = 9;  // six coefficients, n6 set apart by one blank
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("block.txt"));
    for (const auto& c : coefficients) {
        std::fill(m.m_flCoef, m.m_flCoef + 6, c.value);
        m.GetDescription(text);
        const QString n = QString::fromLatin1(c.shown);
        EXPECT_EQ(text.toStdString(),
                  QStringLiteral("BK7, Sellmeier_Schott  n1:%1  n2:%1  n3:%1  n4:%1  n5:%1 n6:%1")
                      .arg(n)
                      .toStdString());
        // Written and read back, the block gives the value the summary shows.
        {
            CTextFile out(file, CTextFile::modeCreate);
            ASSERT_TRUE(m.WriteBlock(&out));
        }
        CTextFile in(file, CTextFile::modeRead);
        CRefractionData back;
        int line = 0;
        ASSERT_TRUE(back.ReadBlock(&in, &line));
        EXPECT_EQ(back.m_flCoef[2], n.toFloat()) << c.shown;
    }
}
