// The main control file's lines and the paths that may stand in a control file.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>

#include "board/files/ActiveFile.h"
#include "board/files/ControlFiles.h"
#include "platform/SafeFile.h"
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

// A solver started at any moment finds "talven.ctr" with the old lines or the new ones, never
// empty: the file takes its lines in one replace, whether it was there or not.
TEST(ActiveFile, TheMainControlFileIsNeverLeftEmpty)
{
    QTemporaryDir dir;
    const QString ctr = dir.filePath("talven.ctr");
    const auto read = [&] {
        QFile f(ctr);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : "(missing)";
    };
    // What the file holds each time a save has put a file in its place.
    QStringList seen;
    const platform::SaveOperations real = platform::SystemSaveOperations();
    platform::SaveOperations ops = real;
    ops.link = [&](int fd, const char* to) {
        const int r = real.link(fd, to);
        if (r == 0 && QFile::decodeName(to) == ctr)
            seen << read();
        return r;
    };
    ops.rename = [&](const char* from, const char* to) {
        const int r = real.rename(from, to);
        if (r == 0)
            seen << read();
        return r;
    };
    const platform::SaveOperations before = platform::SetSaveOperations(std::move(ops));
    CBoardParams p;
    p.m_pathInputFile = "/i/input.txt";
    p.m_pathGitterFile = "not load";
    p.m_pathOutCtrFile = "/o/output.ctr";
    const QString lines = "'/i/input.txt'\n'not load'\n'/o/output.ctr'\n";
    const bool madeNew = board::WriteMainControlFile(ctr, p);
    const QStringList seenNew = std::exchange(seen, {});
    p.m_pathGitterFile = "/s/a.tst";
    const bool replaced = board::WriteMainControlFile(ctr, p);
    platform::SetSaveOperations(before);
    EXPECT_TRUE(madeNew);
    EXPECT_EQ(seenNew, QStringList({lines}));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(seen, QStringList({"'/i/input.txt'\n'/s/a.tst'\n'/o/output.ctr'\n"}));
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
