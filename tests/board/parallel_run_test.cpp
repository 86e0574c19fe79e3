#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "board/runs/CalculationStart.h"
#include "support/RunFixture.h"
#include "board/runs/LoopRunner.h"
#include "board/runs/ParallelRun.h"
#include "board/runs/SolverLaunch.h"
#include "support/MessageRecorder.h"

using namespace support;

namespace {

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// A parallel wavelength run of the fixture (0.2 to 0.4 by 0.02: eleven steps).
void MakeParallel(RunFixture& f, int threads)
{
    f.p.m_bParallelLoop = true;
    f.p.m_nThreads = threads;
    f.p.m_nDelayMs = 1;
    board::ResetLastShownPercent();
}

QStringList PartsLeft(const QString& dir)
{
    QStringList names = QDir(dir).entryList({"*[0-9].txt"}, QDir::Files);
    names.sort();
    return names;
}

}  // namespace

// Every step runs once with its own value and index; the input file holds the first step's
// values while they run and its own values again afterwards; the parts become one result
// file (after the old rows when appending) and one energy-error file.
TEST(ParallelRun, WavelengthStepsIndexesAndMerge)
{
    struct Case {
        int threads;
        int iout;
    } cases[] = {{1, -4}, {3, -4}, {4, 2}, {20, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threads);
        RunFixture f;
        support::MessageRecorder rec;
        MakeParallel(f, c.threads);
        WriteAll(f.p.m_pathOutCtrFile, OutCtrBytes(f.p.m_pathResultFile, c.iout));
        WriteAll(f.p.m_pathResultFile, "old result\n");
        board::LoopRunner(f.p, f.ui).RunLoop(0, c.iout, c.iout, QString());

        const auto calls = f.install.calls();
        ASSERT_EQ(calls.size(), 11);
        QStringList expected, merged = {"// stand-in result"}, energy;
        for (int k = 1; k <= 11; ++k) {
            const QString v = QString::asprintf("%f", 0.2 + 0.02 * (k - 1));
            expected << v + " 0 " + QString::number(c.iout < 0 ? -k : k);
            merged << v + "\t" + QString::asprintf("%f", 0.5 + 0.1 * std::sin(v.toDouble()));
            energy << v + "  energy error 1.000000e-09";
        }
        EXPECT_EQ(Sorted(f.install.arguments()), Sorted(expected));
        if (c.threads == 1) {
            QStringList order;
            for (const auto& call : calls)
                order << call.arguments.join(' ');
            EXPECT_EQ(order, expected);  // started in the order of the steps
        }
        for (const auto& call : calls) {
            EXPECT_EQ(call.workDir, f.install.dir());
            EXPECT_EQ(call.inputValues.value(4), "0.200000");
        }
        EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
        EXPECT_EQ(ReadAll(f.p.m_pathInputFile), InputFileBytes());
        // Appending (a positive line 1) keeps the rows already there; the head goes only
        // into a new file.
        if (c.iout < 0)
            EXPECT_EQ(ReadAll(f.p.m_pathResultFile), merged.join('\n').toUtf8() + "\n");
        else
            EXPECT_EQ(ReadAll(f.p.m_pathResultFile),
                      "old result\n" + merged.mid(1).join('\n').toUtf8() + "\n");
        EXPECT_EQ(ReadAll(f.install.path("energy_error.txt")), energy.join('\n').toUtf8() + "\n");
        EXPECT_EQ(PartsLeft(f.install.dir()), QStringList());
        EXPECT_EQ(PartsLeft(f.install.dir() + "/Results"), QStringList());
        EXPECT_EQ(f.ui.progress.back(), 100);
        EXPECT_EQ(f.ui.resultButtons, 1);
        EXPECT_EQ(f.ui.ended, 1);
    }
}

// The merged file is the first part's head and every part's further lines, in step order.
TEST(ParallelRun, MergedResultMatchesItsParts)
{
    RunFixture f;
    support::MessageRecorder rec;
    MakeParallel(f, 4);
    f.p.SetLoopMode(board::LoopMode::PolarAngle);  // angle 0 to 10 by 1
    board::ParallelRun run(f.p, f.ui);
    run.Run();
    ASSERT_EQ(run.StepCount(), 11);
    QByteArray golden;
    for (int k = 1; k <= 11; ++k) {
        const QList<QByteArray> lines = ReadAll(f.p.m_pathResultFile + QString::number(k) + ".txt")
                                            .split('\n');
        ASSERT_GE(lines.size(), 2) << k;
        for (int i = k == 1 ? 0 : 1; i < lines.size(); ++i)
            if (!lines[i].isEmpty())
                golden += lines[i] + '\n';
    }
    board::MergeParallelParts(f.p.m_pathResultFile, f.p.m_pathWorkDir, run.StepCount(), false,
                              f.ui);
    EXPECT_EQ(ReadAll(f.p.m_pathResultFile), golden);
    EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
}

TEST(ParallelRun, TruncationWritesBothOrderLinesAndCodes)
{
    using model::Method;
    struct Case {
        Method method;
        bool x, y;
        int code;
    } cases[] = {{Method::Classic1D, true, true, 1},
                 {Method::TwoD, true, false, 5},
                 {Method::TwoD, false, true, 6}};
    for (const Case& c : cases) {
        RunFixture f;
        support::MessageRecorder rec;
        MakeParallel(f, 2);
        f.p.SetLoopMode(board::LoopMode::Truncation);
        f.p.m_iRoStart = 3, f.p.m_iRoEnd = 9, f.p.m_iRoStep = 3;
        f.p.SetMethod(c.method);
        f.p.m_bOrderX = c.x, f.p.m_bOrderY = c.y;
        board::LoopRunner(f.p, f.ui).RunLoop(0, -4, -4, QString());
        const auto calls = f.install.calls();
        ASSERT_EQ(calls.size(), 3);
        EXPECT_EQ(Sorted(f.install.arguments()),
                  Sorted({QString("3 %1 -1").arg(c.code), QString("6 %1 -2").arg(c.code),
                          QString("9 %1 -3").arg(c.code)}));
        for (const auto& call : calls) {
            EXPECT_EQ(call.inputValues.value(0), "-3");
            EXPECT_EQ(call.inputValues.value(1), "3");
        }
        EXPECT_EQ(ReadAll(f.p.m_pathInputFile), InputFileBytes());
    }
}

TEST(ParallelRun, NeverMoreProcessesThanSet)
{
    for (int threads : {1, 3}) {
        RunFixture f;
        MakeParallel(f, threads);
        f.p.m_flWEnd = 0.3;  // six steps
        const QString running = f.install.path("running");
        QDir().mkpath(running);
        qputenv("TALVEN_STANDIN_RUNNING_DIR", running.toLocal8Bit());
        qputenv("TALVEN_STANDIN_DELAY_MS", "60");
        board::LoopRunner(f.p, f.ui).RunLoop(0, -4, -4, QString());
        qunsetenv("TALVEN_STANDIN_RUNNING_DIR");
        const QList<QByteArray> counts = ReadAll(running + ".counts").trimmed().split('\n');
        ASSERT_EQ(counts.size(), 6);
        for (const QByteArray& n : counts) {
            EXPECT_GE(n.toInt(), 1);
            EXPECT_LE(n.toInt(), threads);
        }
    }
}

// Cancel does not stop a parallel run, so it is disabled (outside a batch, where it still
// stops the next job); every step still runs.
TEST(ParallelRun, CancelHasNoEffect)
{
    RunFixture f;
    MakeParallel(f, 2);
    f.ui.onProgress = [&] { f.ui.stop = true; };
    board::LoopRunner(f.p, f.ui).RunLoop(0, -4, -4, QString());
    EXPECT_EQ(f.install.calls().size(), 11);
    EXPECT_FALSE(f.ui.stop);
    EXPECT_EQ(f.ui.cancelEnabled, QList<bool>({false}));

    f.ui.cancelEnabled.clear();
    f.p.m_bBatchRunning = TRUE;
    board::LoopRunner(f.p, f.ui).RunLoop(0, -4, -4, QString());
    EXPECT_TRUE(f.ui.cancelEnabled.isEmpty());
}

// A solver that cannot start, ends with an error code or dies of a signal is reported once,
// after every step has ended; the run still reaches its end.
TEST(ParallelRun, FailingOrMissingSolverReported)
{
    struct Case {
        const char* env;
        const char* value;
        QString expectedStart;
        int calls;
    };
    const Case cases[] = {
        {nullptr, nullptr, "Step 1 of 3: Cannot run: \"TALVEN_1D\" or \"TALVEN_1D.exe\"\n\n", 0},
        {"TALVEN_STANDIN_EXIT", "95", "Step 1 of 3: ", 3},
        {"TALVEN_STANDIN_CRASH", "1", "Step 1 of 3: ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        RunFixture f;
        support::MessageRecorder rec;
        MakeParallel(f, 2);
        f.p.m_flWEnd = 0.24;
        if (c.env)
            qputenv(c.env, c.value);
        else
            for (const char* name : {"TALVEN_1D", "TALVEN_1d"})  // names ignore case
                QFile::remove(f.install.path(name));
        board::LoopRunner(f.p, f.ui).RunLoop(0, -4, -4, QString());
        EXPECT_EQ(f.install.calls().size(), c.calls);
        ASSERT_EQ(rec.messages().size(), 1u) << rec.texts().join('|').toStdString();
        const QString text = rec.texts()[0];
        EXPECT_EQ(rec.messages()[0].caption, "Error");
        EXPECT_TRUE(text.startsWith(c.expectedStart)) << text.toStdString();
        EXPECT_TRUE(text.endsWith("3 of 3 steps did not succeed")) << text.toStdString();
        if (!c.env)
            EXPECT_TRUE(text.contains("Not found in " + f.install.dir() + " "));
        else if (QByteArray(c.env) == "TALVEN_STANDIN_EXIT")
            EXPECT_TRUE(text.contains("Crash - Error Code 95"));
        else
            EXPECT_TRUE(text.contains("killed by signal 11"));
        EXPECT_EQ(f.ui.ended, 1);
        EXPECT_EQ(ReadAll(f.p.m_pathInputFile), InputFileBytes());
    }
}

TEST(ParallelRun, MergeOfHandMadeParts)
{
    RunFixture f;
    support::MessageRecorder rec;
    const QString result = f.p.m_pathResultFile;
    const QString dir = f.install.dir();
    WriteAll(result + "1.txt", "head 1\r\nrow 1a\r\nrow 1b\r\n");
    // Step 2 left nothing; step 3 only its head; step 4 has no line end on its last line.
    WriteAll(result + "3.txt", "head 3\n");
    WriteAll(result + "4.txt", "head 4\n  row 4 indented\n\nrow 4c");
    WriteAll(dir + "/energy_error1.txt", "first 1\r\nsecond 1\n");
    WriteAll(dir + "/energy_error3.txt", QByteArray(120, 'x') + "\n");
    WriteAll(dir + "/energy_error4.txt", "");
    board::MergeParallelParts(result, dir, 4, false, f.ui);
    EXPECT_EQ(ReadAll(result), "head 1\nrow 1a\nrow 1b\n  row 4 indented\n\nrow 4c\n");
    EXPECT_EQ(ReadAll(dir + "/energy_error.txt"), "first 1\n" + QByteArray(98, 'x') + "\n");
    EXPECT_EQ(PartsLeft(dir), QStringList());
    EXPECT_EQ(PartsLeft(dir + "/Results"), QStringList());
    EXPECT_EQ(f.ui.resultButtons, 1);
    EXPECT_TRUE(rec.empty());

    // Without step 1's part the head is the first part's there is, never a row.
    WriteAll(result + "2.txt", "head 2\nrow 2\n");
    board::MergeParallelParts(result, dir, 2, false, f.ui);
    EXPECT_EQ(ReadAll(result), "head 2\nrow 2\n");

    // A run of no step leaves everything as it is.
    WriteAll(result + "1.txt", "head\nrow\n");
    board::MergeParallelParts(result, dir, 0, false, f.ui);
    EXPECT_EQ(ReadAll(result), "head 2\nrow 2\n");
    EXPECT_EQ(PartsLeft(dir + "/Results"), QStringList({"test1.txt"}));
}

// Parts a failed run left under this run's own names are gone before it starts; every other
// file stays, also one named like the part of a step this run does not have (the user's
// "test2026.txt" beside the result file "test", or "energy_error9.txt").
TEST(ParallelRun, OnlyThisRunsOwnPartsRemovedBeforeTheRun)
{
    RunFixture f;
    support::MessageRecorder rec;
    MakeParallel(f, 2);
    f.p.m_flWEnd = 0.24;  // three steps
    const QString result = f.p.m_pathResultFile;
    for (const char* k : {"2", "3"})
        WriteAll(result + k + ".txt", QByteArray("stale head\nstale row ") + k + "\n");
    WriteAll(f.install.path("energy_error3.txt"), "stale energy\n");
    const QStringList users = {result + "4.txt", result + "17.txt", result + "2026.txt",
                               result + "x.txt", result + "04.txt",
                               f.install.path("energy_error9.txt"),
                               f.install.path("energy_error12.txt")};
    for (const QString& name : users)
        WriteAll(name, "the user's\n");
    board::LoopRunner(f.p, f.ui).RunLoop(0, -4, -4, QString());

    EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
    EXPECT_FALSE(ReadAll(result).contains("stale"));
    EXPECT_FALSE(ReadAll(result).contains("user"));
    EXPECT_EQ(ReadAll(result).count('\n'), 4);
    EXPECT_FALSE(ReadAll(f.install.path("energy_error.txt")).contains("stale"));
    EXPECT_EQ(ReadAll(f.install.path("energy_error.txt")).count('\n'), 3);
    for (const QString& name : users)
        EXPECT_EQ(ReadAll(name), "the user's\n") << name.toStdString();
    EXPECT_EQ(PartsLeft(f.install.dir()), QStringList({"energy_error12.txt", "energy_error9.txt"}));
    EXPECT_EQ(PartsLeft(f.install.dir() + "/Results"),
              QStringList({"test04.txt", "test17.txt", "test2026.txt", "test4.txt"}));
}

// A run killed after its last step had written its parts leaves them; when that step fails
// the next time, nothing of the killed run's parts comes into the results.
TEST(ParallelRun, AStalePartOfTheLastStepIsNotMergedWhenThatStepFails)
{
    RunFixture f;
    support::MessageRecorder rec;
    MakeParallel(f, 2);
    f.p.m_flWEnd = 0.24;  // three steps
    WriteAll(f.p.m_pathResultFile + "3.txt", "stale head\nstale row 3\n");
    WriteAll(f.install.path("energy_error3.txt"), "stale energy 3\n");
    qputenv("TALVEN_STANDIN_CRASH_STEP", "3");
    board::LoopRunner(f.p, f.ui).RunLoop(0, -4, -4, QString());

    EXPECT_EQ(f.install.calls().size(), 3);
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith("Step 3 of 3: ")) << rec.texts()[0].toStdString();
    EXPECT_EQ(ReadAll(f.p.m_pathResultFile),
              QString::asprintf("// stand-in result\n0.200000\t%f\n0.220000\t%f\n",
                                0.5 + 0.1 * std::sin(0.2), 0.5 + 0.1 * std::sin(0.22))
                  .toUtf8());
    EXPECT_EQ(ReadAll(f.install.path("energy_error.txt")),
              "0.200000  energy error 1.000000e-09\n0.220000  energy error 1.000000e-09\n");
    EXPECT_EQ(PartsLeft(f.install.dir()), QStringList());
    EXPECT_EQ(PartsLeft(f.install.dir() + "/Results"), QStringList());
}

// Solvers running at once would interleave their blocks in one project file: refused, on
// Start before the project's head is written, and in the loop runner (a batch's jobs).
TEST(ParallelRun, ProjectFileOutputRefused)
{
    RunFixture f;
    support::MessageRecorder rec;
    MakeParallel(f, 2);
    const QString project = f.install.path("Results/p.tpr");
    WriteAll(f.p.m_pathOutCtrFile, OutCtrBytes(f.p.m_pathResultFile, -4, project));
    board::LoopRunner(f.p, f.ui).RunLoop(0, -4, -4, QString());
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith("A parallel run cannot write a project file"));
    EXPECT_EQ(f.ui.aborted, 1);

    rec.clear();
    board::StartCalculation(f.p, f.ui, [] { return true; });
    EXPECT_EQ(rec.texts().size(), 1);
    EXPECT_FALSE(QFile::exists(project));
    EXPECT_EQ(f.install.calls().size(), 0);
    EXPECT_EQ(ReadAll(f.p.m_pathInputFile), InputFileBytes());

    // Serially the same output runs.
    rec.clear();
    f.p.m_bParallelLoop = false;
    f.p.m_flWEnd = 0.2;
    board::StartCalculation(f.p, f.ui, [] { return true; });
    EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(f.install.calls().size(), 1);
}

TEST(ParallelRun, MissingResultFolderStillMergesEnergyError)
{
    RunFixture f;
    support::MessageRecorder rec;
    const QString dir = f.install.dir();
    WriteAll(dir + "/energy_error1.txt", "e1\n");
    board::MergeParallelParts(dir + "/Gone/res", dir, 1, false, f.ui);
    EXPECT_EQ(rec.texts(), QStringList({"Specified Result directory " + dir +
                                        "/Gone does not exist - results cannot been written out"}));
    EXPECT_EQ(ReadAll(dir + "/energy_error.txt"), "e1\n");
    EXPECT_FALSE(QFile::exists(dir + "/energy_error1.txt"));
}

// File output off: nothing is merged and the parts stay. The wildcard loop runs no step.
TEST(ParallelRun, NoMergeWithoutFileOutputAndNoWildcardSteps)
{
    {
        RunFixture f;
        MakeParallel(f, 2);
        f.p.m_flWEnd = 0.22;
        QByteArray out = OutCtrBytes(f.p.m_pathResultFile, 3);
        out.replace(0, 3, ".f.");
        WriteAll(f.p.m_pathOutCtrFile, out);
        WriteAll(f.p.m_pathResultFile + "1.txt", "head\nrow\n");
        WriteAll(f.install.path("energy_error1.txt"), "e\n");
        board::LoopRunner(f.p, f.ui).RunLoop(0, 3, 3, QString());
        EXPECT_EQ(f.install.calls().size(), 2);
        EXPECT_EQ(ReadAll(f.p.m_pathResultFile + "1.txt"), "head\nrow\n");
        EXPECT_TRUE(QFile::exists(f.install.path("energy_error1.txt")));
        EXPECT_FALSE(QFile::exists(f.p.m_pathResultFile));
    }
    {
        RunFixture f;
        MakeParallel(f, 2);
        f.p.SetLoopMode(board::LoopMode::Wildcard);
        f.p.m_iStackWildcardLine = 10, f.p.m_iStackWildcardType = 2;
        WriteAll(f.p.m_pathResultFile, "kept\n");
        board::LoopRunner(f.p, f.ui).RunLoop(0, -4, -4, QString());
        EXPECT_EQ(f.install.calls().size(), 0);
        EXPECT_EQ(ReadAll(f.p.m_pathResultFile), "kept\n");
        EXPECT_EQ(f.ui.ended, 1);
    }
}

// With "dyn" each step carries the truncation of its wavelength, the most orders first.
TEST(ParallelRun, DynamicOrdersFollowTheWavelength)
{
    RunFixture f;
    MakeParallel(f, 2);
    f.p.m_flWEnd = 0.24;
    f.p.m_bDyn = true;
    f.p.m_iRoMinus = 2, f.p.m_iRoPlus = 6;
    WriteAll(f.p.m_pathOutCtrFile, OutCtrBytes(f.p.m_pathResultFile, 1));
    board::LoopRunner(f.p, f.ui).RunLoop(0, 1, 1, QString());
    EXPECT_EQ(Sorted(f.install.arguments()),
              Sorted({"0.200000 0 1 6 1", "0.220000 0 2 4 1", "0.240000 0 3 2 1"}));
}
