// The values of the general settings: what the board hands over and gets back, "Apply",
// and the output-control file's switch to one result file.
#include <gtest/gtest.h>

#include "board/settings/GeneralSettings.h"
#include "board/output/OutputControl.h"
#include "support/MessageRecorder.h"
#include "support/TempFileTest.h"

// SettingsFromBoard takes the core count as a separate argument, and CopySettingsToBoard writes
// every value back except the output-control path.
TEST(GeneralSettings, CopiesEveryValueBothWays)
{
    CBoardParams p;
    p.m_nThreads = 6;
    p.m_nDelayMs = 120;
    p.m_bParallelLoop = true;
    p.m_bSilent = true;
    p.m_pathColorTab = "/t/colors.txt";
    p.m_flSubstrateHeight = 0.25f;
    p.m_flSuperstratHeight = 0.5f;
    p.m_bShowRecessedStack = true;
    p.m_bShowOrders = true;
    p.m_bUseNewFile = false;
    p.m_bParseWhenSelected = false;
    p.m_pathPython = "/t/s.py";
    p.m_strEditor = "vi";
    p.m_pathOutCtrFile = "/t/output.ctr";

    // The 8 passed here comes back as nCores, independent of the board's own m_nThreads of 6.
    const board::GeneralSettings s = board::SettingsFromBoard(p, 8);
    EXPECT_EQ(s.nCores, 8u);
    EXPECT_EQ(s.pathOutCtrFile, "/t/output.ctr");
    CBoardParams q;
    q.m_pathOutCtrFile = "/other";
    board::CopySettingsToBoard(s, q);
    EXPECT_EQ(q.m_nThreads, 6);
    EXPECT_EQ(q.m_nDelayMs, 120);
    EXPECT_TRUE(q.m_bParallelLoop && q.m_bSilent && q.m_bShowRecessedStack && q.m_bShowOrders);
    EXPECT_FALSE(q.m_bUseNewFile || q.m_bParseWhenSelected);
    EXPECT_EQ(q.m_pathColorTab, "/t/colors.txt");
    EXPECT_EQ(q.m_flSubstrateHeight, 0.25f);
    EXPECT_EQ(q.m_flSuperstratHeight, 0.5f);
    EXPECT_EQ(q.m_pathPython, "/t/s.py");
    EXPECT_EQ(q.m_strEditor, "vi");
    // The destination keeps its own path, so a changed path in the settings is never copied back.
    EXPECT_EQ(q.m_pathOutCtrFile, "/other");   // not the settings' to change

    board::GeneralSettings a = s;
    a.bParallelLoop = TRUE;
    // With the parallel loop on, the thread count becomes the core count (8); with it off, it
    // drops to 1.
    board::ApplyParallelLoop(a);
    EXPECT_EQ(a.nThreads, 8u);
    a.bParallelLoop = FALSE;
    board::ApplyParallelLoop(a);
    EXPECT_EQ(a.nThreads, 1u);
    EXPECT_GE(board::ProcessorCount(), 1u);
}

// ParallelResultMode maps 1 and -1 to 4, 2 and -2 to 5, 3 and -3 to 0; 0 stays 0 and every other
// listed value, INT_MIN among them, is returned unchanged.
TEST(GeneralSettings, ParallelResultModes)
{
    const std::pair<int, int> cases[] = {{1, 4},  {-1, 4},  {2, 5},   {-2, 5}, {3, 0},
                                         {-3, 0}, {0, 0},   {4, 4},   {-5, -5}, {6, 6},
                                         {INT_MIN, INT_MIN}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(board::ParallelResultMode(in), out) << in;
}

class OutputSwitch : public support::TempFileTest {
protected:
    OutputSwitch() : TempFileTest("output.ctr") {}
};

TEST_F(OutputSwitch, RewritesOnlyLineOneAndKeepsItsComment)
{
    // Line index 1 holds "-2" followed by 19 blanks; only the number is replaced, so "5" keeps
    // those blanks and the comment after them.
    write(".t.                  // lfout\n-2                   // iout\n'r.dat'\n");
    EXPECT_TRUE(board::SwitchOutputToOneFile(path()));
    EXPECT_EQ(contents(), ".t.                  // lfout\n5                   // iout\n'r.dat'\n");

    // A line 1 that holds no integer leaves the file as it was.
    write(".t.\nfour // iout\n");
    // "four" is not an integer, so the function returns false and writes nothing.
    EXPECT_FALSE(board::SwitchOutputToOneFile(path()));
    EXPECT_EQ(contents(), ".t.\nfour // iout\n");

    // A missing file is reported by the text file and not created.
    support::MessageRecorder rec;
    // For a missing file exactly one message is shown and no file is created, which contents
    // reports as "<missing>".
    EXPECT_FALSE(board::SwitchOutputToOneFile(path("missing.ctr")));
    EXPECT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(contents("missing.ctr"), "<missing>");
}
