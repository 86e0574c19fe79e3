// Reading and writing the output-control file, whole and line by line.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "board/output/OutputControl.h"
#include "support/FileBytes.h"
#include "support/MessageRecorder.h"

namespace {

// Left-justifies the value in 20 columns before " // " and the comment, so ".t." gets 17 spaces of
// padding; a longer value is not cut.
QString Line(const QString& value, const char* comment)
{
    return QString::asprintf("%-20s // %s", value.toUtf8().constData(), comment);
}

// Indexed like the file's lines from zero, so index 3 is the result-file line and 14 the format
// code; Case maps use the same indices.
const char* const kComments[17] = {
    "lfout: file output",
    "iout:  0=r&t (one file), 1=r,2=t,3=r&t,4=r(one file),5=t(one file), >0 -> append, <0 -> new",
    "l_info: t(f)=additional information is (not) shown",
    "name of the result file",
    "i_eff:  0=efficiency, 1=eff & phase, 2=amp & phase, 3=phase, 4=joint eff(coni), 5=elli, "
    "6=cmplx, 7=angles",
    "lpercent: t(f)=output in percent (related to unity)",
    "nop_min x: minimum order to output",
    "nop_max x: maximum order to output",
    "nop_min y: minimum order to output",
    "nop_max y: maximum order to output",
    "fname_rte: r-matrix te",
    "fname_rtm: r-matrix tm",
    "fname_tte: t-matrix te",
    "fname_ttm: t-matrix tm",
    "Output Format",
    "project file: t=output, f = no output",
    "talven project file name",
};

// A whole file in the layout the editor writes, from the seventeen value texts.
QByteArray FileOf(const QStringList& values)
{
    // Every line ends in LF; values may number at most seventeen, one per comment, and the
    // code-page test passes only the first three to build an expected prefix.
    QByteArray out;
    for (int i = 0; i < values.size(); ++i)
        out += Line(values[i], kComments[i]).toUtf8() + "\n";
    return out;
}

// The baseline file: iout -1, result name '/r/test', orders -3 to 3 in x, format code 2 and no
// project output.
QStringList StandardValues()
{
    return {".t.", "-1", ".f.", "'/r/test'", "0", ".t.", "-3", "3", "0", "0",
            "'0'", "'0'", "'0'", "'0'", "2", ".f.", "'0'"};
}

// dir is declared before path, so path is built from a directory that already exists; each
// TempFile gets its own directory.
struct TempFile {
    QTemporaryDir dir;
    QString path = dir.filePath("output.ctr");
    void write(const QByteArray& bytes) { support::WriteFile(path, bytes); }
    QByteArray read() const { return support::ReadFile(path); }
};

}  // namespace

// Each case reads a file, checks the decoded state, writes it back and compares the whole text.
TEST(OutputFile, ReadThenWriteTable)
{
    // Each case: which values differ from the standard file, the state expected after
    // reading, and the value texts expected after writing the state back.
    struct Case {
        const char* name;
        std::map<int, QString> in;
        // Expected split and append after reading; append follows the sign of iout, as iout 0 and
        // 7 read as 1 while -2 reads as 0.
        int split, append;
        bool r, t;
        std::map<int, QString> out;   // differences of the written file from the input
    };
    // For example, iout 0 reads as all in one file, appended, with both boxes ticked, and is
    // written back as 6; iout 7 ticks neither box and is written as 0.
    const Case cases[] = {
        {"standard", {}, COutputControl::splitSingle, 0, true, false, {}},
        {"iout 0 means both in one file, appended", {{1, "0"}},
         COutputControl::splitAllInOne, 1, true, true, {{1, "6"}}},
        {"single transmission, new", {{1, "-2"}}, COutputControl::splitSingle, 0, false, true, {}},
        {"no output file keeps the split's value", {{0, ".f."}, {1, "-6"}},
         COutputControl::splitNone, 0, true, true, {}},
        {"iout 7 ticks neither box", {{1, "7"}}, COutputControl::splitAllInOne, 1, false, false,
         {{1, "0"}}},
        {"unknown format code", {{14, "9"}}, COutputControl::splitSingle, 0, true, false,
         {{14, "2"}}},
        {"angles only in project mode", {{4, "7"}}, COutputControl::splitSingle, 0, true, false,
         {{4, "0"}}},
        {"format sci 8", {{14, "5"}}, COutputControl::splitSingle, 0, true, false, {}},
        {"matrix names and project", {{10, "'/m/rte'"}, {13, "'/m/ttm'"}, {15, ".t."}, {16, "'/p/x.tpr'"}},
         COutputControl::splitSingle, 0, true, false, {}},
        {"result name in the board's raw form",
         {{3, "'/r/old'   \\* name of the result file *\\"}}, COutputControl::splitSingle, 0,
         true, false, {{3, "'/r/old'"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList in = StandardValues();
        for (const auto& [line, text] : c.in)
            in[line] = text;
        TempFile file;
        QByteArray bytes = FileOf(in);
        // The board's own writer puts the result name followed by "\* ... *\" without the padded
        // layout, so the formatted line is swapped for the raw text; writing back restores the
        // padded layout.
        if (c.in.count(3))   // the board writes line 3 without the "//" layout
            bytes.replace(Line(in[3], kComments[3]).toUtf8(), in[3].toUtf8());
        file.write(bytes);

        support::MessageRecorder rec;
        COutputControl oc;
        OutputBoardValues board;
        oc.Read(file.path, board);
        EXPECT_TRUE(rec.empty());
        // Reading must leave the file byte for byte as it was.
        EXPECT_EQ(file.read(), bytes);   // reading never rewrites
        EXPECT_EQ(oc.m_iSplit, c.split);
        EXPECT_EQ(oc.m_iAppend, c.append);
        EXPECT_EQ(bool(oc.m_bReflection), c.r);
        EXPECT_EQ(bool(oc.m_bTransmission), c.t);

        ASSERT_TRUE(oc.Write(file.path));
        QStringList out = in;
        // Lines the writer is expected to change are overlaid on the input values; every other
        // line must come back as it went in.
        for (const auto& [line, text] : c.out)
            out[line] = text;
        EXPECT_EQ(QString::fromUtf8(file.read()), QString::fromUtf8(FileOf(out)));
    }
}

// A matrix name of '0' reads as unticked with an empty name; an unticked project line still keeps
// its name in memory.
TEST(OutputFile, MatrixNamesAndProjectLine)
{
    TempFile file;
    QStringList in = StandardValues();
    in[10] = "'0'";
    in[11] = "'/m/rtm'";
    in[16] = "'/p/kept.tpr'";
    file.write(FileOf(in));
    COutputControl oc;
    oc.Read(file.path, OutputBoardValues());
    EXPECT_FALSE(oc.m_bMatrix[0]);
    EXPECT_TRUE(oc.m_strMatrix[0].isEmpty());
    EXPECT_TRUE(oc.m_bMatrix[1]);
    EXPECT_EQ(oc.m_strMatrix[1], "/m/rtm");
    EXPECT_FALSE(oc.m_bProjectFile);
    EXPECT_EQ(oc.m_strProjectFile, "/p/kept.tpr");

    // Both states write '0': a ticked box with no name and an unticked box with a name.
    oc.m_bMatrix[2] = TRUE;        // ticked with an empty name
    oc.m_bMatrix[1] = FALSE;       // cleared with a name
    ASSERT_TRUE(oc.Write(file.path));
    EXPECT_EQ(ReadOutCtrMatrixFiles(file.path), (QStringList{"0", "0", "0", "0"}));
    EXPECT_FALSE(OutCtrNamesMatrixFile(file.path));
    // The project name is written as 0 because the project box is unticked, even though a name was
    // read.
    EXPECT_EQ(ReadOutCtrString(file.path, ocProjectName), QString("0"));
}

// A missing file gives one message naming the path and the board's defaults; Read never creates
// the file, and only Write does.
TEST(OutputFile, MissingFileShowsDefaultsAndOkCreatesIt)
{
    TempFile file;
    support::MessageRecorder rec;
    COutputControl oc;
    OutputBoardValues board;
    board.resultFile = "/r/test";
    oc.Read(file.path, board);
    ASSERT_EQ(rec.messages().size(), 1u);   // the text file's "File not found"
    EXPECT_TRUE(rec.messages()[0].text.contains(file.path));
    EXPECT_FALSE(QFile::exists(file.path));
    EXPECT_EQ(oc.m_iSplit, COutputControl::splitSingle);
    EXPECT_EQ(oc.m_iAppend, 0);
    EXPECT_TRUE(oc.m_bReflection && !oc.m_bTransmission);
    EXPECT_EQ(oc.ComposeFormatCode(), 2);
    ASSERT_TRUE(oc.Write(file.path));
    QStringList defaults = StandardValues();
    // The written defaults match the standard file except the x-order limits, which are 0 rather
    // than -3 and 3.
    defaults[6] = defaults[7] = "0";
    EXPECT_EQ(file.read(), FileOf(defaults));
}

TEST(OutputFile, JunkAndShortFilesKeepDefaultsWithoutCrashOrRewrite)
{
    // Empty, blank, mistyped, cut-short and non-text inputs; none may change the file, and each
    // must leave i_eff within 0 to 7 and format code 2.
    const QByteArray junk[] = {
        "",
        "\n\n   \n",
        "garbage\n1.5\nxyz\n'unterminated\n(1,2\n.T.\n",
        ".f.\n-4\n",                                   // stops after line 1
        ".t.\n  12.5   // float where an int belongs\n.t.\n'r'\n99\n",
        QByteArray(3000, '\xCD') + "\n",
    };
    for (const QByteArray& bytes : junk) {
        TempFile file;
        file.write(bytes);
        support::MessageRecorder rec;
        COutputControl oc;
        OutputBoardValues board;
        board.resultFile = "/r/board";
        oc.Read(file.path, board);
        EXPECT_EQ(file.read(), bytes);
        EXPECT_GE(oc.m_iEff, 0);
        EXPECT_LE(oc.m_iEff, 7);
        EXPECT_EQ(oc.ComposeFormatCode(), 2);
    }
    // Only lfout .f. and iout -4 are present: reading gives no split with reflection only, and the
    // result name falls back to the board's value.
    TempFile shortFile;
    shortFile.write(".f.\n-4\n");
    COutputControl oc;
    OutputBoardValues board;
    board.resultFile = "/r/board";
    oc.Read(shortFile.path, board);
    EXPECT_EQ(oc.m_iSplit, COutputControl::splitNone);
    EXPECT_TRUE(oc.m_bReflection && !oc.m_bTransmission);
    EXPECT_EQ(oc.m_strResultFile, "/r/board");
    EXPECT_EQ(ReadOutCtrInt(shortFile.path, ocIOut), -4);
    // A line past the end gives no value, and the int line read as a logical gives none either, so
    // each reader accepts only its own type.
    EXPECT_FALSE(ReadOutCtrInt(shortFile.path, ocEff).has_value());
    EXPECT_FALSE(ReadOutCtrLogical(shortFile.path, ocIOut).has_value());
}

// The result line is replaced in the board's raw form with its "\*...*\" tail, while the iout line
// keeps its own layout.
TEST(OutputFile, SingleLineRewritesKeepTheRest)
{
    TempFile file;
    file.write(FileOf(StandardValues()));
    ASSERT_TRUE(ReplaceOutCtrResultLine(file.path, "/r/new run"));
    ASSERT_TRUE(ReplaceOutCtrIOut(file.path, 5));
    QStringList expected = StandardValues();
    expected[1] = "5";
    QByteArray want = FileOf(expected);
    want.replace(Line("'/r/test'", kComments[3]).toUtf8(),
                 "'/r/new run'   \\* name of the result file *\\");
    // The iout line keeps its comment where it stood; only the value changed.
    want.replace(Line("5", kComments[1]).toUtf8(), ("5" + Line("-1", kComments[1]).mid(2)).toUtf8());
    EXPECT_EQ(QString::fromUtf8(file.read()), QString::fromUtf8(want));
    EXPECT_EQ(ReadOutCtrString(file.path, ocResultFile), QString("/r/new run"));
    EXPECT_EQ(ReadOutCtrInt(file.path, ocIOut), 5);

    // A three-line file has no result line at index 3, so the replace fails and the bytes stay as
    // they were.
    TempFile shortFile;
    shortFile.write(".t.\n-1\n.f.\n");
    support::MessageRecorder rec;
    EXPECT_FALSE(ReplaceOutCtrResultLine(shortFile.path, "/r/x"));
    EXPECT_EQ(shortFile.read(), QByteArray(".t.\n-1\n.f.\n"));
}

// An output-control file written on Windows names the result, matrix and project files in
// its code page ("\u00E4" as the byte E4). Written again by the editor or by a new result
// name, every name is written as the board opens the file (UTF-8), so that the solver writes
// the files the board checks and shows.
TEST(OutputFile, NamesInACodePageAreWrittenAsTheBoardOpensTheirFiles)
{
    // '@' marks where the single code-page byte goes; the reader turns it into U+00E4 and the
    // writer puts out its two-byte UTF-8 form.
    TempFile file;
    QStringList in = StandardValues();
    in[3] = "'/r/win@'";
    in[11] = "'/m/rtm@'";
    in[15] = ".t.";
    in[16] = "'/p/pr@.tpr'";
    file.write(FileOf(in).replace('@', "\xE4"));
    COutputControl oc;
    oc.Read(file.path, OutputBoardValues());
    EXPECT_EQ(oc.m_strResultFile, QStringLiteral(u"/r/win\u00E4"));
    EXPECT_EQ(oc.m_strMatrix[1], QStringLiteral(u"/m/rtm\u00E4"));
    ASSERT_TRUE(oc.Write(file.path));
    const QByteArray written = file.read();
    // The first three lines hold no names and come back unchanged.
    EXPECT_TRUE(written.startsWith(FileOf(in.mid(0, 3))));
    for (const char* name : {"'/r/win\xC3\xA4'", "'/m/rtm\xC3\xA4'", "'/p/pr\xC3\xA4.tpr'"})
        EXPECT_TRUE(written.contains(name)) << name;
    // No single code-page byte may be left anywhere in the written file.
    EXPECT_FALSE(written.contains('\xE4'));

    file.write(FileOf(in).replace('@', "\xE4"));
    // Writing back the very name just read still converts the line to UTF-8 in the raw result-line
    // form.
    ASSERT_TRUE(ReplaceOutCtrResultLine(file.path, *ReadOutCtrString(file.path, ocResultFile)));
    EXPECT_TRUE(file.read().contains("'/r/win\xC3\xA4'   \\* name of the result file *\\\n"));
}

// The period is taken from the second line and must be written with a decimal point; "1" is
// refused, and a missing file or "not load" give no value without a message.
TEST(OutputFile, StackPeriodFromLineOne)
{
    QTemporaryDir dir;
    const QString stack = dir.filePath("s.tst");
    QFile f(stack);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("'1D_Stack'\n0.500000             // period\n");
    f.close();
    EXPECT_FLOAT_EQ(ReadStackPeriod(stack).value_or(-1), 0.5f);
    support::MessageRecorder rec;
    EXPECT_FALSE(ReadStackPeriod(dir.filePath("none.tst")).has_value());
    EXPECT_FALSE(ReadStackPeriod("not load").has_value());
    EXPECT_TRUE(rec.empty());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("'1D_Stack'\n1   // an integer is no period\n");
    f.close();
    EXPECT_FALSE(ReadStackPeriod(stack).has_value());
}

// The editor's OK writes every line anew; a file a Windows editor saved loses its byte-order
// mark, which the solvers would read as part of the first line, and keeps its Ctrl-Z with
// what followed it, as a rewrite in place keeps it; its lines get LF ends like every line the
// program writes. A rewrite of line 3 in place keeps the mark.
TEST(OutputFile, TheEditorsWriteDropsTheMarkAndKeepsTheCtrlZOfAFileFromWindows)
{
    // The UTF-8 byte-order mark.
    const QByteArray bom = "\xEF\xBB\xBF";
    QStringList out = StandardValues();
    out[1] = "-2";
    const QByteArray written = FileOf(out);
    // The same standard file with CR LF line ends, as saved on Windows.
    QByteArray windows = FileOf(StandardValues());
    windows.replace("\n", "\r\n");
    // Each case pairs the saved bytes with what the editor's Write must leave: no mark, LF ends,
    // and any Ctrl-Z with the text after it kept as it stood.
    const struct {
        const char* what;
        QByteArray before, after;
    } cases[] = {
        {"mark, CR LF", bom + windows, written},
        {"Ctrl-Z and text after it", windows + "\x1A\r\nnotes\r\n", written + "\x1A\r\nnotes\r\n"},
        {"both", bom + windows + "\x1A\r\nnotes", written + "\x1A\r\nnotes"},
        {"neither", windows, written},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFile file;
        file.write(c.before);
        support::MessageRecorder rec;
        COutputControl oc;
        oc.Read(file.path, OutputBoardValues());
        oc.m_bReflection = FALSE;
        oc.m_bTransmission = TRUE;
        ASSERT_TRUE(oc.Write(file.path));
        EXPECT_EQ(file.read(), c.after);
        EXPECT_TRUE(rec.empty());
    }

    TempFile file;
    file.write(bom + windows + "\x1A");
    ASSERT_TRUE(ReplaceOutCtrResultLine(file.path, "/r/other"));
    QByteArray replaced = windows;
    replaced.replace("\r\n", "\n");
    const qsizetype line3 = replaced.indexOf("'/r/test'");
    ASSERT_GE(line3, 0);
    // Replaces from the start of the old name up to the line's LF with the raw result line.
    replaced.replace(line3, replaced.indexOf('\n', line3) - line3,
                     "'/r/other'   \\* name of the result file *\\");
    EXPECT_EQ(file.read(), bom + replaced + "\x1A");
}
