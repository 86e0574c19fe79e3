// The result graph over the real control board's result list.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include "support/AssistiveTool.h"
#include "support/TempInstall.h"
#include "board/window/BoardContext.h"
#include "board/window/RCWADlg.h"
#include "support/MessageRecorder.h"
#include "views/Grtest5Dlg.h"
#include "views/ResultGraphLauncher.h"
#include "support/Controls.h"
#include "support/ModalAnswer.h"

using support::TempInstall;

// Opens the result graph from a real control board whose result list names a missing file, and
// checks what the board keeps afterwards. Each test fills the list and its count by hand, clears
// the start-up messages, then calls OpenResultGraph on a context built from the board. A missing
// file must leave the list, the count and the count label, with one message for it. If nothing
// readable remains, no graph dialog appears.
TEST(ResultGraphBoard, UnreadableFilesLeaveTheBoardsList)
{
    TempInstall install;
    support::MessageRecorder messages;
    CRCWADlg board;
    const QString good = install.path(QStringLiteral("good.txt"));
    // Only good.txt is written; gone.txt never gets a file, so it is the entry the graph must
    // drop.
    TempInstall::Write(good, "1 2\n3 4\n");
    const QString gone = install.path(QStringLiteral("gone.txt"));
    board.m_listResults->clear();
    board.m_listResults->addItem(gone);
    board.m_listResults->addItem(good);
    // Set by hand to match the list, since the graph is expected to bring it down from 2 to 1.
    board.m_nResultFiles = 2;
    messages.clear();  // the board's own start-up notes

    // Starting at -1 tells a dialog that never appeared apart from one that held no curves.
    int shown = -1;
    support::ModalAnswer<CGrtest5Dlg> answer([&](CGrtest5Dlg& dlg) {
        support::TouchEverythingByTool(board);  // beneath the graph: nothing opens or changes
        shown = dlg.HeldCurves();
        dlg.reject();
    });
    OpenResultGraph(board::MakeBoardContext(board));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(board.m_listResults->count(), 1);
    EXPECT_EQ(board.m_listResults->item(0)->text(), good);
    EXPECT_EQ(board.m_nResultFiles, 1);
    auto* count = support::Control<QLabel>(board, "selectedResultFileLabel");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "1 File(s)");
    EXPECT_EQ(messages.texts(), QStringList({"File not found: " + gone}));
}

// The only listed file is gone: its message is all the user gets, and no empty chart opens.
TEST(ResultGraphBoard, NoChartOpensWhenEveryListedFileWasDropped)
{
    TempInstall install;
    support::MessageRecorder messages;
    CRCWADlg board;
    const QString gone = install.path(QStringLiteral("gone.txt"));
    board.m_listResults->clear();
    board.m_listResults->addItem(gone);
    board.m_nResultFiles = 1;
    messages.clear();

    bool opened = false;
    // Closes any graph dialog that becomes the active modal widget, so a wrongly opened chart
    // fails the check instead of blocking the call.
    support::WhenTrue shown(
        [] { return qobject_cast<CGrtest5Dlg*>(QApplication::activeModalWidget()) != nullptr; },
        [&] {
            opened = true;
            QApplication::activeModalWidget()->close();
        });
    OpenResultGraph(board::MakeBoardContext(board));
    EXPECT_FALSE(opened);
    EXPECT_EQ(board.m_listResults->count(), 0);
    EXPECT_EQ(messages.texts(), QStringList({"File not found: " + gone}));
}
