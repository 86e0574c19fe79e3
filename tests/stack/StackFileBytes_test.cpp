// The texts of stack files: a stack written on Windows holds its names, material identifiers,
// file names and comment in the code page; opened in the stack editor and saved unchanged into
// the same file, those texts keep their bytes; what the user types, and what is written into
// another file, is written as UTF-8. A comment line
// ending in "$" is kept in view and never written.
#include <QFile>
#include <gtest/gtest.h>

#include "stack/editor/StackEditorModel.h"
#include "stack/files/StackFile.h"
#include "support/FileBytes.h"
#include "support/MessageRecorder.h"
#include "support/MethodScope.h"
#include "support/TempFileTest.h"

using stack::CStackEditorModel;

namespace {

// E4 and FF, and UTF-8 sequences cut short (C3 before a blank, E2 82 at the end of a text).
const QByteArray kStack =
    "'1D_Stack'\n"
    "2.000000             // Grating Periode x in um\n"
    "1                    // Number of layers\n"
    "1                    // 'Gl\xE4s\xFF\xE2\x82'   *File Location*\n"
    "'\xB5m.nk'              // Refraction Index File\n"
    "1.000000             // Thickness Superstrat#####\n"
    "0                    // 'Si'   *Direct Input*\n"
    "(3.500000,0.000000)  // Refraction Index\n"
    "0.500000             // Thickness Substrat#####\n"
    "1                    // #####              Schicht \xE4\xFF\xC3 #####\n"
    "0                    // 'Gl\xE4s\xFF\xE2\x82'   *Direct Input*\n"
    "(1.500000,0.000000)  // Refraction Index\n"
    "0.100000             // Thickness thin film     #####\n"
    "Kommentar \xE4\xFF \xC3 \xE2\x82\n"
    "zweite Zeile\n";

class StackFileBytesTest : public support::TempFileTest {
protected:
    StackFileBytesTest() : TempFileTest("stack.tst") {}
    support::MethodScope m_method{model::Method::Classic1D};
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(StackFileBytesTest, TextsInTheCodePageShowAsTheirCharactersAndAreSavedAsTheirBytes)
{
    write(kStack);
    CStackEditorModel m(model::Method::Classic1D, path());
    ASSERT_TRUE(m.Open());
    ASSERT_EQ(m.List().Count(), 1);
    const CLayerData& layer = m.List().Layer(0);
    EXPECT_EQ(layer.m_strName, QStringLiteral(u"Schicht \u00E4\u00FF\u00C3"));
    EXPECT_EQ(layer.m_medium1.m_strMaterialID, QStringLiteral(u"Gl\u00E4s\u00FF\u00E2\u201A"));
    EXPECT_EQ(m.m_superstrate.m_pathIndexFile, QStringLiteral(u"\u00B5m.nk"));
    EXPECT_EQ(m.m_strComment,
              QStringLiteral(u"Kommentar \u00E4\u00FF \u00C3 \u00E2\u201A\r\nzweite Zeile\r\n"));

    ASSERT_TRUE(m.Save(path()));
    EXPECT_EQ(support::ReadFile(path()), kStack);
    // Saved as another file, the texts are written as this program writes them: UTF-8.
    ASSERT_TRUE(m.Save(path("saved.tst")));
    const QByteArray saved = support::ReadFile(path("saved.tst"));
    EXPECT_TRUE(saved.contains("Schicht \xC3\xA4\xC3\xBF\xC3\x83 #####")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("'\xC2\xB5m.nk'"));

    // Copied through the clipboard file (another file) and pasted back into this stack, the
    // layer keeps its bytes here.
    m.List().SetSelected(0, true);
    ASSERT_TRUE(m.Copy(path("talven.clp")));
    EXPECT_TRUE(support::ReadFile(path("talven.clp")).contains("Schicht \xC3\xA4\xC3\xBF\xC3\x83 #####"));
    CStackEditorModel other(model::Method::Classic1D, QString());
    ASSERT_TRUE(other.Paste(path("talven.clp")));
    ASSERT_EQ(other.List().Count(), 1);
    EXPECT_EQ(other.List().Layer(0).m_strName, layer.m_strName);
    m.List().Layer(0).m_strName = other.List().Layer(0).m_strName;
    ASSERT_TRUE(m.Save(path()));
    EXPECT_EQ(support::ReadFile(path()), kStack);

    // What the user types is UTF-8, also where it looks like a text that was read.
    ASSERT_TRUE(m.List().Rename(0, QStringLiteral(u"Schicht \u00E4")));
    m.List().Layer(0).m_medium1.m_strMaterialID = QStringLiteral(u"Gl\u00E4s");
    m.m_strComment = QStringLiteral(u"Kommentar \u00E4\r\nzweite Zeile\r\n");
    ASSERT_TRUE(m.Save(path()));
    const QByteArray typed = support::ReadFile(path());
    EXPECT_TRUE(typed.contains("Schicht \xC3\xA4 #####")) << typed.toStdString();
    EXPECT_TRUE(typed.contains("0                    // 'Gl\xC3\xA4s'   *Direct Input*\n"));
    EXPECT_TRUE(typed.endsWith("Kommentar \xC3\xA4\nzweite Zeile\n"));
    // The superstrate nobody touched still has its bytes.
    EXPECT_TRUE(typed.contains("'Gl\xE4s\xFF\xE2\x82'   *File Location*\n'\xB5m.nk'"));
    EXPECT_TRUE(m_messages.empty());
}

// What one file held decides the bytes of that file alone. Once a stack written on Windows
// has been read, a stack this program wrote in UTF-8 with the same texts, opened and saved
// with no change, is still UTF-8, and so is a new stack with those texts typed (its n&k path
// names the file as this system spells it). A layer name that begins and ends with a no-break
// space keeps both.
TEST_F(StackFileBytesTest, AStackReadInTheCodePageChangesHowNoOtherStackIsWritten)
{
    const QString letters = QStringLiteral(u"\u00E4\u00F6\u00FC\u00DF");
    const auto typedStack = [&] {
        StackData s;
        s.periodX = 2.0f;
        s.superstrate.m_iType = CRefractionData::riFile;
        s.superstrate.m_strMaterialID = letters;
        s.superstrate.m_pathIndexFile = "nk/" + letters + ".nk";
        s.superstrateThickness = 1.0f;
        s.substrate.m_strMaterialID = QStringLiteral("Si");
        CLayerData layer;
        layer.m_strName = QChar(0xA0) + letters + QChar(0xA0);
        layer.m_medium1.m_strMaterialID = letters;
        layer.m_flThickness = 0.1f;
        s.layers.push_back(layer);
        s.comment = letters + QStringLiteral("\r\n");
        return s;
    };
    CStackFile io(model::Method::Classic1D, false);
    ASSERT_TRUE(io.Write(path("ours.tst"), typedStack()));
    const QByteArray utf8 = support::ReadFile(path("ours.tst"));
    ASSERT_EQ(utf8.count("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"), 5);
    const QByteArray windows = QString::fromUtf8(utf8).toLatin1();
    ASSERT_EQ(windows.count("\xE4\xF6\xFC\xDF"), 5);
    write(windows);

    const auto openAndSave = [](const QString& file) {
        CStackEditorModel m(model::Method::Classic1D, file);
        ASSERT_TRUE(m.Open());
        ASSERT_EQ(m.List().Count(), 1);
        EXPECT_EQ(m.List().Layer(0).m_strName.size(), 6);  // the no-break spaces too
        ASSERT_TRUE(m.Save(file));
    };
    openAndSave(path());
    EXPECT_EQ(support::ReadFile(path()), windows);
    openAndSave(path("ours.tst"));
    EXPECT_EQ(support::ReadFile(path("ours.tst")), utf8);
    ASSERT_TRUE(io.Write(path("new.tst"), typedStack()));
    EXPECT_EQ(support::ReadFile(path("new.tst")), utf8);
    // The file read in the code page still keeps its bytes.
    openAndSave(path());
    EXPECT_EQ(support::ReadFile(path()), windows);
    EXPECT_TRUE(m_messages.empty()) << m_messages.texts().join('|').toStdString();
}

// A comment line ending in "$" would be read as the stack's wildcard line: it is never
// written, and one read from a file keeps its "$" on screen instead of losing it.
TEST_F(StackFileBytesTest, CommentLinesEndingInDollarAreShownAndNeverWritten)
{
    write("'1D_Stack'\n2.0 // x\n0 // n\n0 // 'Air'\n(1.0,0.0)\n1.0 // sup\n"
          "0 // 'Si'\n(3.5,0.0)\n1.0 // sub\nprice 5$\nplain\ntotal 7$\n");
    CStackFile io(model::Method::Classic1D, false);
    StackData s;
    ASSERT_TRUE(io.Read(path(), s));
    EXPECT_EQ(s.comment, "price 5$\r\nplain\r\ntotal 7$\r\n");
    EXPECT_EQ(CStackFile::WildcardCommentLine(s.comment), 1);
    EXPECT_EQ(CStackFile::WildcardCommentLine(QStringLiteral("a\r\nb $ c\nd$ ")), 0);
    EXPECT_EQ(CStackFile::WildcardCommentLine(QStringLiteral("a\r\nb\n$")), 3);

    const QByteArray before = support::ReadFile(path());
    s.comment = QStringLiteral("first\r\nsecond$");
    EXPECT_FALSE(io.Write(path(), s));
    EXPECT_EQ(m_messages.texts(), QStringList{path() + "\n" + CStackFile::WildcardCommentText(2)});
    EXPECT_TRUE(m_messages.texts().value(0).contains("Line 2 of the comment ends in \"$\""));
    EXPECT_EQ(support::ReadFile(path()), before);
    // A sequence being edited carries the comment too.
    CStackFile seq(model::Method::Classic1D, true);
    s.layers.resize(1);
    m_messages.clear();
    EXPECT_FALSE(seq.Write(path("x.seq"), s));
    EXPECT_EQ(m_messages.messages().size(), 1u);
    EXPECT_FALSE(QFile::exists(path("x.seq")));
}

// The editor takes each layer as it is read, lowest first, into the rows it shows top first,
// and reads no more of the comment than its box holds.
TEST_F(StackFileBytesTest, LayersGoStraightToTheListAndTheCommentStopsPastTheBoxLimit)
{
    StackData s;
    s.periodX = 1.0f;
    for (int i = 0; i < 400; ++i) {
        CLayerData l;
        l.m_strName = QStringLiteral("layer %1 ").arg(i) + QString(200, QLatin1Char('n'));
        l.m_flThickness = 0.001f * float(i + 1);
        s.layers.push_back(l);
    }
    for (int i = 0; i < 100; ++i)
        s.comment += QString(50, QLatin1Char('c')) + QStringLiteral("\r\n");
    CStackFile io(model::Method::Classic1D, false);
    ASSERT_TRUE(io.Write(path(), s));

    std::vector<QString> taken;
    StackData read;
    ASSERT_TRUE(io.Read(path(), read, 0, 120, [&taken](CLayerData&& l) { taken.push_back(l.m_strName); }));
    ASSERT_EQ(taken.size(), 400u);
    EXPECT_EQ(taken.front(), s.layers.back().m_strName);
    EXPECT_TRUE(read.layers.empty());
    EXPECT_EQ(read.comment, s.comment.left(3 * 52));

    // The comment is longer than the editor keeps: the file counts as read in part (OK never
    // writes over it), and everything else was read.
    CStackEditorModel m(model::Method::Classic1D, path());
    EXPECT_FALSE(m.Open());
    EXPECT_TRUE(m.LoadFailed());
    EXPECT_EQ(m_messages.texts().size(), 1);
    ASSERT_EQ(m.List().Count(), 400);
    for (int row : {0, 1, 399}) {
        EXPECT_EQ(m.List().Layer(row).m_strName, s.layers[size_t(row)].m_strName);
        EXPECT_FLOAT_EQ(m.List().Layer(row).m_flThickness, s.layers[size_t(row)].m_flThickness);
    }
    EXPECT_EQ(m.m_strComment, s.comment.left(CStackEditorModel::kMaxComment));
    ASSERT_TRUE(m.Save(path("saved.tst")));
    s.comment = m.m_strComment;
    ASSERT_TRUE(io.Write(path("expected.tst"), s));
    EXPECT_EQ(support::ReadFile(path("saved.tst")), support::ReadFile(path("expected.tst")));
}
