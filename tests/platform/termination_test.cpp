// A termination signal ends what the program waits for, in every kind of wait; afterwards no
// box waits for a user and no program starts, the windows above the main one close, and the
// program's own end runs once the waits have come back.
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "platform/ModalGuard.h"
#include "platform/ProgramRunner.h"
#include "platform/Termination.h"
#include "support/CaughtSignals.h"
#include "support/DiskFaults.h"
#include "support/MessageRecorder.h"
#include "support/ModalAnswer.h"

using platform::ProgramOutcome;

namespace {

platform::ProgramStart Shell(const QTemporaryDir& dir, const QString& script)
{
    platform::ProgramStart start;
    start.program = QStringLiteral("/bin/sh");
    start.arguments = {QStringLiteral("-c"), script};
    start.workingFolder = dir.path();
    start.silent = true;
    return start;
}

// A program that sends the signal to the test (its parent) and then runs until it is ended
// (or half a minute has gone, should the signal not end it).
platform::ProgramStart Signalling(const QTemporaryDir& dir, int signal)
{
    return Shell(dir, QStringLiteral("kill -%1 $PPID; exec sleep 30").arg(signal));
}

// Catches the signals as the program does, ending through EndProgram with a main window of
// the test.
class EndingScope {
public:
    EndingScope()
        : m_signals([this](int signal) {
              received = signal;
              platform::EndProgram([this] { return &main; }, [] { return false; },
                                   [this] { ++finished; });
          })
    {
    }
    // Runs events until the end has run.
    void WaitForTheEnd()
    {
        for (int i = 0; i < 500 && finished == 0; ++i)
            QTest::qWait(10);
    }
    QWidget main;
    int received = 0;
    int finished = 0;

private:
    support::CaughtSignals m_signals;
};

}  // namespace

TEST(Termination, ASignalStopsTheProgramsWaitedForAndEndsTheProgram)
{
    enum Wait { Blocking, Waiting, Group, UserProgram };
    const struct {
        const char* name;
        Wait wait;
        int signal;
    } cases[] = {{"blocking wait", Blocking, SIGHUP},
                 {"wait keeping events", Waiting, SIGTERM},
                 {"group", Group, SIGINT},
                 {"program the user works in", UserProgram, SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        support::MessageRecorder rec;
        EndingScope ending;
        // A dialog open over the main window when the signal comes closes as cancelled.
        QDialog above(&ending.main);
        int aboveResult = -1;
        support::Later run(0, [&] {
            platform::ProgramResult r;
            if (c.wait == UserProgram) {
                // The text editor: it is stopped too, or the program could never end.
                const platform::ProgramStart editor = Signalling(dir, c.signal);
                QProcess process;
                process.start(editor.program, editor.arguments);
                ASSERT_TRUE(process.waitForStarted());
                platform::WaitForUserProgram(process, QStringLiteral("the text editor"),
                                             QStringLiteral("sleep"));
                EXPECT_EQ(process.state(), QProcess::NotRunning);
                EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
                EXPECT_FALSE(platform::WaitingForUserProgram());
                return;
            }
            if (c.wait == Blocking) {
                r = platform::RunProgramBlocking(Signalling(dir, c.signal));
            } else if (c.wait == Waiting) {
                r = platform::RunProgramAndWait(Signalling(dir, c.signal));
            } else {
                platform::ProgramGroup group;
                const platform::ProgramStart quiet = Shell(dir, QStringLiteral("exec sleep 30"));
                group.Start(1, quiet);
                group.Start(2, Signalling(dir, c.signal));
                int tag = 0;
                group.WaitForAny(&tag, &r);
                EXPECT_EQ(r.outcome, ProgramOutcome::Stopped);
                // A step started once the program ends is handed back without a start.
                group.Start(3, quiet);
                while (group.WaitForAny(&tag, &r))
                    EXPECT_EQ(r.outcome, ProgramOutcome::Stopped) << tag;
            }
            EXPECT_EQ(r.outcome, ProgramOutcome::Stopped);
        });
        aboveResult = above.exec();
        ending.WaitForTheEnd();
        EXPECT_TRUE(run.ran());
        EXPECT_EQ(ending.received, c.signal);
        EXPECT_EQ(platform::TerminationSignal(), c.signal);
        EXPECT_EQ(aboveResult, QDialog::Rejected);
        EXPECT_EQ(ending.finished, 1);
        EXPECT_FALSE(platform::WaitingForPrograms());

        // Now no box waits for an answer and no program starts.
        EXPECT_TRUE(platform::ProgramEnding());
        EXPECT_EQ(platform::ShowPlatformMessageBox(nullptr, "Save?", "Stack", platform::MB_YESNOCANCEL),
                  platform::IDCANCEL);
        EXPECT_EQ(platform::ShowPlatformMessageBox(nullptr, "Failed", "Error", platform::MB_ICONERROR),
                  platform::IDOK);
        EXPECT_TRUE(rec.empty());
        const platform::ProgramStart touch = Shell(dir, QStringLiteral("touch started"));
        EXPECT_EQ(platform::RunProgramAndWait(touch).outcome, ProgramOutcome::Stopped);
        EXPECT_EQ(platform::RunProgramBlocking(touch).outcome, ProgramOutcome::Stopped);
        EXPECT_FALSE(QFile::exists(dir.filePath("started")));
    }
    EXPECT_FALSE(platform::ProgramEnding());
}

// A second signal while the program ends ends it at once; a signal ignored when the program
// started (nohup ignores SIGHUP) stays ignored.
TEST(Termination, ASecondSignalEndsAtOnceAndAnIgnoredOneStaysIgnored)
{
    const int twice = support::RunInChild([] {
        platform::CatchTerminationSignals([](int) {});
        std::raise(SIGTERM);  // noted; no event runs here to act on it
        std::raise(SIGTERM);
        return 0;
    });
    EXPECT_EQ(twice, 128 + SIGTERM);
    const int ignored = support::RunInChild([] {
        std::signal(SIGHUP, SIG_IGN);
        platform::CatchTerminationSignals([](int) {});
        std::raise(SIGHUP);
        std::raise(SIGHUP);
        return platform::TerminationSignal() == 0 ? 0 : 1;
    });
    EXPECT_EQ(ignored, 0);
}
