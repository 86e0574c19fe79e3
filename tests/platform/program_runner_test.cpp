#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <QTemporaryDir>
#include <map>
#include <gtest/gtest.h>

#include "platform/ProgramRunner.h"
#include "support/DiskFaults.h"
#include "support/ModalAnswer.h"

using platform::ProgramOutcome;

TEST(ProgramRunner, OutcomesOfAProgram)
{
    // The waiting start and the blocking one end the same ways.
    for (auto run : {&platform::RunProgramAndWait, &platform::RunProgramBlocking}) {
        SCOPED_TRACE(run == &platform::RunProgramAndWait ? "waiting" : "blocking");
        QTemporaryDir dir;
        platform::ProgramStart start;
        start.program = QStringLiteral("/bin/sh");
        start.workingFolder = dir.path();
        start.silent = true;

        // Arguments arrive one by one, blanks and quotes untouched; the working folder is used.
        start.arguments = {"-c", "printf '%s|' \"$@\" > out.txt; exit 7", "sh", "a b", "'c'"};
        platform::ProgramResult r = run(start);
        EXPECT_EQ(r.outcome, ProgramOutcome::Exited);
        EXPECT_EQ(r.exitCode, 7);
        QFile out(dir.filePath("out.txt"));
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        EXPECT_EQ(out.readAll(), "a b|'c'|");

        // Dying of a signal is never a normal end, whatever the code says.
        start.arguments = {"-c", "kill -9 $$"};
        r = run(start);
        EXPECT_EQ(r.outcome, ProgramOutcome::KilledBySignal);
        EXPECT_FALSE(r.exitedNormally());
        EXPECT_EQ(r.exitCode, 9);

        start.program = dir.filePath("missing");
        r = run(start);
        EXPECT_EQ(r.outcome, ProgramOutcome::FailedToStart);
        EXPECT_FALSE(r.errorText.isEmpty());
    }
}

// A board killed while it waits for a program (SIGKILL, which no handler sees) takes the
// program with it: left running, it would go on writing the files a board started again uses.
// An editor the user works in is left running, with the user's unsaved text.
TEST(ProgramRunner, AProgramEndsWithAKilledBoard)
{
    const struct {
        platform::ProgramResult (*run)(const platform::ProgramStart&);
        bool endsWithBoard;
        const char* what;
    } cases[] = {
        {&platform::RunProgramAndWait, true, "waiting"},
        {&platform::RunProgramBlocking, true, "blocking"},
        {&platform::RunProgramAndWait, false, "an editor, waiting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = c.run;
        QTemporaryDir dir;
        const QString pidFile = dir.filePath("pid");
        const int died = support::RunInChild([&] {
            // The verdict's pipe is not the program's: a program left running must not hold
            // up the test.
            ::fcntl(100, F_SETFD, FD_CLOEXEC);
            platform::ProgramStart start;
            start.program = QStringLiteral("/bin/sh");
            start.workingFolder = dir.path();
            start.silent = true;
            start.endsWithBoard = c.endsWithBoard;
            // The program says it runs, then the board is killed while it waits.
            start.arguments = {"-c", "echo $$ > pid.tmp && mv pid.tmp pid && kill -9 $PPID && exec sleep 600"};
            run(start);
            return 1;
        });
        EXPECT_EQ(died, 128 + SIGKILL);
        QFile f(pidFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const pid_t program = f.readAll().trimmed().toInt();
        ASSERT_GT(program, 1);
        // The board's end sent the program its kill before the board could be reaped: the
        // program is gone, a zombie, or holds the kill pending.
        const bool running = [program] {
            QFile status(QStringLiteral("/proc/%1/status").arg(program));
            if (!status.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("State:") && (line.contains('Z') || line.contains('X')))
                    return false;
                if ((line.startsWith("SigPnd:") || line.startsWith("ShdPnd:")) &&
                    (line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (SIGKILL - 1))))
                    return false;
            }
            return true;
        }();
        EXPECT_EQ(running, !c.endsWithBoard);
        if (running)
            ::kill(program, SIGKILL);  // the test's own leftover
    }
}

TEST(ProgramRunner, BlockingStartRunsNoEvents)
{
    QTemporaryDir dir;
    platform::ProgramStart start;
    start.program = QStringLiteral("/bin/sh");
    start.workingFolder = dir.path();
    start.silent = true;
    start.arguments = {"-c", "sleep 0.1"};
    bool timerFired = false;
    QObject scope;   // the timer never outlives the test
    QTimer::singleShot(0, &scope, [&] { timerFired = true; });
    EXPECT_TRUE(platform::RunProgramBlocking(start).exitedNormally());
    EXPECT_FALSE(timerFired);
}

TEST(ProgramRunner, BelowNormalPriorityAndEventsWhileWaiting)
{
    QTemporaryDir dir;
    platform::ProgramStart start;
    start.program = QStringLiteral("/bin/sh");
    start.workingFolder = dir.path();
    start.silent = true;
    start.belowNormalPriority = true;
    start.arguments = {"-c", "nice > nice.txt; sleep 0.2"};
    support::Later timer(0, [] {});  // fires only if the wait runs the event loop
    EXPECT_TRUE(platform::RunProgramAndWait(start).exitedNormally());
    EXPECT_TRUE(timer.ran());
    QFile f(dir.filePath("nice.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_GE(f.readAll().trimmed().toInt(), 10);
}

TEST(ProgramGroup, RunsSideBySideAndHandsBackEachEndOnce)
{
    QTemporaryDir dir;
    platform::ProgramGroup group;
    platform::ProgramStart start;
    start.program = QStringLiteral("/bin/sh");
    start.workingFolder = dir.path();
    start.silent = true;
    start.belowNormalPriority = true;

    // The slow one waits for a file that only the quick one writes: they must run together.
    start.arguments = {"-c", "while [ ! -f go ]; do sleep 0.02; done; nice > nice.txt; exit 3"};
    group.Start(1, start);
    start.arguments = {"-c", "touch go; exit 1"};
    group.Start(2, start);
    start.arguments = {"-c", "kill -9 $$"};
    group.Start(3, start);
    start.program = dir.filePath("missing");
    group.Start(4, start);
    EXPECT_EQ(group.Outstanding(), 4);

    support::Later timer(0, [] {});  // fires only if the wait runs the event loop
    std::map<int, platform::ProgramResult> results;
    int tag = 0;
    platform::ProgramResult r;
    while (group.WaitForAny(&tag, &r)) {
        EXPECT_EQ(results.count(tag), 0u) << tag;
        results[tag] = r;
    }
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(group.Outstanding(), 0);
    EXPECT_EQ(results[1].outcome, ProgramOutcome::Exited);
    EXPECT_EQ(results[1].exitCode, 3);
    EXPECT_EQ(results[2].outcome, ProgramOutcome::Exited);
    EXPECT_EQ(results[2].exitCode, 1);
    EXPECT_EQ(results[3].outcome, ProgramOutcome::KilledBySignal);
    EXPECT_EQ(results[4].outcome, ProgramOutcome::FailedToStart);
    EXPECT_TRUE(timer.ran());
    QFile f(dir.filePath("nice.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_GE(f.readAll().trimmed().toInt(), 10);
}
