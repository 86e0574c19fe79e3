// The main control file's lines and the paths that may stand in a control file.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "board/files/ActiveFile.h"
#include "support/MessageRecorder.h"

TEST(ActiveFile, ReplacesOneLineOfTheMainControlFile)
{
    QTemporaryDir dir;
    const QString ctr = dir.filePath("talven.ctr");
    QFile f(ctr);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("'/i/input.txt'\n'not load'\n'/o/output.ctr'\n");
    f.close();
    ASSERT_TRUE(board::ReplaceMainControlLine(ctr, board::kCtrStackLine, "/s/a b.tst"));
    ASSERT_TRUE(board::ReplaceMainControlLine(ctr, board::kCtrOutCtrLine, ""));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("'/i/input.txt'\n'/s/a b.tst'\n''\n"));
    f.close();
    EXPECT_FALSE(board::ReplaceMainControlLine(ctr, 3, "x"));
}

TEST(ActiveFile, PathsThatWouldBreakALineAreRefused)
{
    support::MessageRecorder rec;
    EXPECT_TRUE(board::AcceptControlFilePath("/home/u/stack 1.tst"));
    EXPECT_TRUE(rec.empty());
    EXPECT_FALSE(board::AcceptControlFilePath("/home/u/it's.tst"));
    EXPECT_FALSE(board::AcceptControlFilePath("/home/u/a\nb.tst"));
    ASSERT_EQ(rec.messages().size(), 2u);
    EXPECT_EQ(rec.messages()[0].caption, "Error");
    EXPECT_TRUE(rec.messages()[0].text.endsWith("/home/u/it's.tst"));
    EXPECT_TRUE(board::IsProjectFileName("/p/x.tpr"));
    EXPECT_FALSE(board::IsProjectFileName("/p/x.TPR"));
}
