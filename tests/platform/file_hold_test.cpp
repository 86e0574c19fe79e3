// A file held for a run, as another process sees it.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/FileHold.h"
#include "platform/SafeFile.h"
#include "support/OtherProcess.h"

using platform::FileHold;
using support::HeldForAnotherProcess;

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
}

}  // namespace

// The hold stays on the file at the name while the run's own saves put new files there (each
// save makes a new file); a program started meanwhile does not keep it; it ends with Release.
TEST(FileHold, HeldAcrossTheRunsOwnSavesUntilReleased)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("grating\ttab.tst");
    WriteBytes(path, "'2D_Stack_n'\n");
    ASSERT_FALSE(HeldForAnotherProcess(path));

    FileHold hold;
    ASSERT_EQ(hold.Take(path), FileHold::Result::Taken);
    EXPECT_TRUE(HeldForAnotherProcess(path));
    EXPECT_FALSE(platform::HeldElsewhere(path));  // the hold of this very process
    WriteBytes(path, "'2D_Stack_l'\n0.500000             // Lalanne Factor\n");
    EXPECT_TRUE(HeldForAnotherProcess(path));
    WriteBytes(path, "'2D_Stack_n'\n");
    EXPECT_TRUE(HeldForAnotherProcess(path));

    QProcess solver;
    solver.start("/bin/sleep", {"30"});
    ASSERT_TRUE(solver.waitForStarted());
    hold.Release();
    EXPECT_FALSE(HeldForAnotherProcess(path));
    solver.kill();
    solver.waitForFinished();
}

// A hold of another process: asked about, the file is held; taken, it is refused; once that
// process has ended (by a kill too) the file is free and can be held here.
TEST(FileHold, AHoldOfAnotherProcessRefusesUntilItEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("grating.tst");
    WriteBytes(path, "'2D_Stack_n'\n");
    {
        support::OtherProcess other([&] {
            static FileHold hold;
            return hold.Take(path) == FileHold::Result::Taken;
        });
        ASSERT_TRUE(other.ok());
        EXPECT_TRUE(platform::HeldElsewhere(path));
        FileHold hold;
        EXPECT_EQ(hold.Take(path), FileHold::Result::HeldElsewhere);
        EXPECT_FALSE(hold.IsHeld());
    }
    EXPECT_FALSE(platform::HeldElsewhere(path));
    FileHold hold;
    EXPECT_EQ(hold.Take(path), FileHold::Result::Taken);
    EXPECT_EQ(FileHold().Take(dir.path()), FileHold::Result::NotTaken);  // no file
}
