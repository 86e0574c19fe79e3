/*
 * Tests of LoopRunner and StartCalculation that run the solver installed by RunFixture, which
 * records every call's arguments, input-file values and stack head. Each run is judged by the
 * solver calls made, the messages caught by MessageRecorder, and the counters of the recording UI
 * (ended, aborted, failures, starting). After any run, the input file must hold its bytes from
 * before the run again and the backup path must be gone. Some tests set environment variables read
 * by the installed solver to delay, fail or crash it. The write-failure tests mount a small tmpfs
 * over a folder and fill it or make it read-only at the first progress shown, and they skip when
 * mounting is not allowed.
 */
#include <QDir>
#include <QFile>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/RunFixture.h"
#include "board/files/LalanneChange.h"
#include "board/runs/CalculationStart.h"
#include "board/runs/LoopRunner.h"
#include "board/runs/SolverLaunch.h"
#include "support/DiskFaults.h"
#include "support/MessageRecorder.h"
#include "support/ModalAnswer.h"

using namespace support;

// RunTimeText splits whole seconds into larger units only once they are reached: 3725 = 3600 + 120
// + 5 gives 1 hrs, 2 min and 5 sec, and 90061 = 86400 + 3600 + 60 + 1 gives 1 of each unit.
TEST(RunTime, TextsBySize)
{
    EXPECT_EQ(board::RunTimeText(0), "The computation time of the last run was 0 sec");
    EXPECT_EQ(board::RunTimeText(59), "The computation time of the last run was 59 sec");
    EXPECT_EQ(board::RunTimeText(60), "The computation time of the last run was 1 min and 0 sec");
    EXPECT_EQ(board::RunTimeText(3725),
              "The computation time of the last run was 1 hrs, 2 min and 5 sec");
    EXPECT_EQ(board::RunTimeText(90061),
              "The computation time of the last run was 1 days, 1 hrs, 1 min and 1 sec");
}

TEST(LoopRunner, WavelengthLoopElevenStepsAndInputRestored)
{
    RunFixture f;
    support::MessageRecorder rec;
    // Progress is shown only when its percent changes, so a percent left from an earlier run could
    // hide this run's 0 %.
    board::ResetLastShownPercent();  // whatever run showed its progress last
    board::LoopRunner runner(f.p, f.ui);
    // The fixture's wavelength loop runs from 0.2 in steps of 0.02 to 0.4, eleven steps in all.
    runner.RunLoop(0, -4, -4, QString());

    const auto calls = f.install.calls();
    ASSERT_EQ(calls.size(), 11);
    QStringList expected, wavelengths;
    for (int i = 0; i <= 10; ++i) {
        // Each step's wavelength is printed with "%f", so 0.2 + 0.02 * 3 appears as "0.260000".
        const QString v = QString::asprintf("%f", 0.2 + 0.02 * i);
        expected << v + " 0 0";
        wavelengths << v;
    }
    EXPECT_EQ(f.install.arguments(), expected);
    EXPECT_EQ(f.install.inputLine(4), wavelengths);
    EXPECT_EQ(f.install.inputLine(0), QStringList(11, "-10"));
    for (const auto& c : calls) {
        EXPECT_EQ(c.name, "TALVEN_1D");
        EXPECT_EQ(c.workDir, f.install.dir());
    }
    EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
    // The input file is given back byte for byte and its backup is removed once the loop ends.
    EXPECT_EQ(ReadAll(f.p.m_pathInputFile), InputFileBytes());
    EXPECT_FALSE(QFile::exists(runner.BackupPath()));
    EXPECT_EQ(f.ui.ended, 1);
    EXPECT_EQ(f.ui.resultButtons, 1);
    EXPECT_TRUE(f.p.m_strStatus.startsWith("The computation time of the last run was "));
    // First step new file (negative line 1), the others appended; line 1 negative again.
    const QList<QByteArray> result = ReadAll(f.p.m_pathResultFile).split('\n');
    // Splitting at '\n' yields the header, eleven rows and the empty text after the last newline.
    EXPECT_EQ(result.size(), 13);  // header, 11 rows, empty tail
    EXPECT_TRUE(ReadAll(f.p.m_pathOutCtrFile).contains("\n-4 "));
    // Progress starts at 0 before the first step and reaches 100 at the last.
    EXPECT_EQ(f.ui.progress.front(), 0);
    EXPECT_EQ(f.ui.progress.back(), 100);
}

// Each loop quantity writes its value into its own input line, and the solver's first argument is
// that value; the second argument is fixed per quantity and, in 2D truncation, per direction.
TEST(LoopRunner, EveryLoopQuantity)
{
    using board::LoopMode;
    using model::Method;
    struct Case {
        const char* name;
        LoopMode mode;
        Method method;
        bool orderX, orderY;
        QStringList args;
        int inputLine;  // -1: the stack's wildcard value is checked instead
        QStringList values;
    };
    const QList<Case> cases = {
        {"truncation 1D", LoopMode::Truncation, Method::Classic1D, true, true,
         {"1 1 0", "2 1 0", "3 1 0"}, 0, {"-10", "-10", "-10"}},
        {"truncation 2D x", LoopMode::Truncation, Method::TwoD, true, false,
         {"1 5 0", "2 5 0", "3 5 0"}, 0, {"-1", "-2", "-3"}},
        {"truncation 2D y", LoopMode::Truncation, Method::TwoD, false, true,
         {"1 6 0", "2 6 0", "3 6 0"}, 1, {"1", "2", "3"}},
        {"angle", LoopMode::PolarAngle, Method::Classic1D, true, true,
         {"0.000000 2 0", "10.000000 2 0", "20.000000 2 0"}, 2,
         {"0.000000", "10.000000", "20.000000"}},
        {"wildcard", LoopMode::Wildcard, Method::Classic1D, true, true,
         {"0.000000 3 0", "0.500000 3 0", "1.000000 3 0"}, -1,
         {"0.000000", "0.500000", "1.000000"}},
        {"azimuth", LoopMode::Azimuth, Method::Conical1D, true, true,
         {"0.000000 4 0", "45.000000 4 0", "90.000000 4 0"}, 3,
         {"0.000000", "45.000000", "90.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        support::MessageRecorder rec;
        f.p.SetLoopMode(c.mode);
        f.p.SetMethod(c.method);
        f.p.m_bOrderX = c.orderX;
        f.p.m_bOrderY = c.orderY;
        // Each range gives three steps: orders 1 to 3, angle 0 to 20 by 10, azimuth 0 to 90 by 45,
        // wildcard 0 to 1 by 0.5.
        f.p.m_iRoStart = 1, f.p.m_iRoEnd = 3;
        f.p.m_flAStart = 0, f.p.m_flAEnd = 20, f.p.m_flAStep = 10;
        f.p.m_flAzStart = 0, f.p.m_flAzEnd = 90, f.p.m_flAzStep = 45;
        f.p.m_flGStart = 0, f.p.m_flGEnd = 1, f.p.m_flGStep = 0.5;
        // Wildcard type 2 is written with six decimals, as the expected values show.
        f.p.m_iStackWildcardLine = 10;
        f.p.m_iStackWildcardType = 2;
        board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
        const auto calls = f.install.calls();
        EXPECT_EQ(f.install.arguments(), c.args);
        QStringList seen;
        for (const auto& call : calls)
            seen << (c.inputLine < 0 ? call.wildcard : call.inputValues.value(c.inputLine));
        EXPECT_EQ(seen, c.values);
        EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
        EXPECT_EQ(ReadAll(f.p.m_pathInputFile), InputFileBytes());
        // The wildcard line keeps the last value, and its mark.
        if (c.mode == LoopMode::Wildcard) {
            // The stack file is not given back: its wildcard line holds the last step's value and
            // its mark.
            EXPECT_TRUE(ReadAll(f.p.m_pathGitterFile)
                            .endsWith("\n1.000000             // thickness$\n"));
        }
    }
}

TEST(LoopRunner, IntegerWildcardWithPeriodFactor)
{
    RunFixture f;
    // The replacement "3" plus eight blanks has the width of "0.250000 ", so the line keeps its
    // layout and becomes an integer wildcard.
    WriteAll(f.p.m_pathGitterFile, QByteArray(Stack1DBytes()).replace("0.250000 ", "3        "));
    f.p.SetLoopMode(board::LoopMode::Wildcard);
    f.p.m_iStackWildcardLine = 10;
    f.p.m_iStackWildcardType = 0;
    f.p.m_bH_D = TRUE;  // times the period 0.5
    // The values 1, 3 and 5 times the period 0.5 give 0.5, 1.5 and 2.5.
    f.p.m_flGStart = 1, f.p.m_flGEnd = 5, f.p.m_flGStep = 2;
    board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
    // 0.5, 1.5, 2.5 rounded half away from zero
    EXPECT_EQ(f.install.arguments(), QStringList({"1 3 0", "2 3 0", "3 3 0"}));
}

TEST(LoopRunner, DynamicOrdersFollowTheWavelength)
{
    RunFixture f;
    // With dynamic orders the solver gets two more arguments; the order falls from m_iRoPlus at
    // the first wavelength to m_iRoMinus at the last, 8, 6 and 4 here.
    f.p.m_bDyn = TRUE;
    f.p.m_iRoMinus = 4, f.p.m_iRoPlus = 8;
    f.p.m_flWStart = 0.2, f.p.m_flWEnd = 0.4, f.p.m_flWStep = 0.1;
    board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
    EXPECT_EQ(f.install.arguments(),
              QStringList({"0.200000 0 0 8 1", "0.300000 0 0 6 1", "0.400000 0 0 4 1"}));
}

TEST(LoopRunner, FlexiLoopRowsAndBrokenFile)
{
    RunFixture f;
    support::MessageRecorder rec;
    f.p.m_bFlexiLoop = TRUE;
    f.p.m_bNm = TRUE;
    f.p.SetLoopMode(board::LoopMode::PolarAngle);
    f.p.m_bParallelLoop = true;
    f.p.m_pathLoopFile = f.install.dir() + "/loop.tlf";
    // The header announces 5 rows but only 3 follow, so all three run and then "Incorrect Loop
    // File" is shown as a warning.
    WriteAll(f.p.m_pathLoopFile, "'Talven Loop File'\n5\n'Wavelength Order AOI Wildcard Azimuth'\n"
                                 "400.0 5.0 10.0 0.0 0.0\n"
                                 "500.0 6.7 20.0 0.0 30.0\n"
                                 "600.0 7.0 30.0 0.0 60.0\n");
    board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
    EXPECT_EQ(f.install.arguments(),
              QStringList({"10.000000 2 0", "20.000000 2 0", "30.000000 2 0"}));
    EXPECT_EQ(f.install.inputLine(4), QStringList({"0.400000", "0.500000", "0.600000"}));
    EXPECT_EQ(f.install.inputLine(0), QStringList({"-5", "-6", "-7"}));
    EXPECT_EQ(f.install.inputLine(1), QStringList({"5", "6", "7"}));
    EXPECT_EQ(f.install.inputLine(3), QStringList({"0.000000", "30.000000", "60.000000"}));
    EXPECT_EQ(rec.texts(),
              QStringList({"Flexi Loop cannot be run in parallel mode - Talven will resort to "
                           "serial mode ! ",
                           "Incorrect Loop File "}));
    EXPECT_EQ(rec.messages()[1].caption, "Warning");
    // The flexi loop turns the parallel loop off for good and says so before any row runs.
    EXPECT_FALSE(f.p.m_bParallelLoop);
    EXPECT_EQ(f.ui.ended, 1);
    EXPECT_EQ(ReadAll(f.p.m_pathInputFile), InputFileBytes());
}

TEST(LoopRunner, FlexiLoopOrderNoIntHoldsIsADamagedRow)
{
    // The order becomes the truncation and its negative: beyond an int it ends the loop.
    for (const char* order : {"3000000000.0", "-2147483648.0", "1e30"}) {
        SCOPED_TRACE(order);
        RunFixture f;
        support::MessageRecorder rec;
        f.p.m_bFlexiLoop = TRUE;
        f.p.SetLoopMode(board::LoopMode::PolarAngle);
        f.p.m_pathLoopFile = f.install.dir() + "/loop.tlf";
        WriteAll(f.p.m_pathLoopFile, QByteArray("'Talven Loop File'\n2\n"
                                                "'Wavelength Order AOI Wildcard Azimuth'\n"
                                                "0.4 5.0 10.0 0.0 0.0\n0.5 ") +
                                         order + " 20.0 0.0 0.0\n");
        board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
        EXPECT_EQ(f.install.arguments(), QStringList({"10.000000 2 0"}));
        EXPECT_EQ(rec.texts(), QStringList({"Incorrect Loop File "}));
    }
}

TEST(LoopRunner, FlexiLoopFileRefused)
{
    RunFixture f;
    support::MessageRecorder rec;
    f.p.m_bFlexiLoop = TRUE;
    f.p.m_pathLoopFile = f.install.dir() + "/loop.tlf";
    // A third line that does not list the five columns in the required order refuses the loop
    // before any call; the run is aborted rather than ended and no backup is left.
    WriteAll(f.p.m_pathLoopFile, "'Talven Loop File'\n1\n'Wavelength AOI'\n0.4 1.0 0.0 0.0 0.0\n");
    board::LoopRunner runner(f.p, f.ui);
    runner.RunLoop(0, 0, 0, QString());
    EXPECT_TRUE(f.install.calls().isEmpty());
    EXPECT_EQ(rec.texts(), QStringList({"The entries must be in the following order: 'Wavelength "
                                        "Order AOI Wildcard Azimuth' ! "}));
    EXPECT_EQ(f.ui.aborted, 1);
    EXPECT_EQ(f.ui.ended, 0);
    EXPECT_FALSE(QFile::exists(runner.BackupPath()));
}

TEST(LoopRunner, CancelDuringFirstStepMakesExactlyOneCall)
{
    RunFixture f;
    // The installed solver waits 400 ms, so the cancel set after 100 ms arrives while the first
    // call still runs, and no second call starts.
    qputenv("TALVEN_STANDIN_DELAY_MS", "400");
    // Cancel arrives through the event loop while the first solver runs.
    support::Later cancel(100, [&] { f.ui.stop = true; });
    board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
    EXPECT_EQ(f.install.calls().size(), 1);
    EXPECT_FALSE(f.ui.stop);  // cleared by the end block
    EXPECT_EQ(ReadAll(f.p.m_pathInputFile), InputFileBytes());
}

TEST(LoopRunner, CancelStopsTheFlexiLoopBeforeItsNextRow)
{
    RunFixture f;
    f.p.m_bFlexiLoop = TRUE;
    f.p.m_pathLoopFile = f.install.dir() + "/loop.tlf";
    WriteAll(f.p.m_pathLoopFile, "'Talven Loop File'\n3\n'Wavelength Order AOI Wildcard Azimuth'\n"
                                 "0.4 5.0 10.0 0.0 0.0\n"
                                 "0.5 5.0 20.0 0.0 0.0\n"
                                 "0.6 5.0 30.0 0.0 0.0\n");
    // Cancel is pressed while the first row's solver runs (its progress shows once a change).
    board::ResetLastShownPercent();
    // The first progress shown during row 1 presses cancel, so rows 2 and 3 never run.
    f.ui.onProgress = [&] { f.ui.stop = true; };
    board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
    EXPECT_EQ(f.install.calls().size(), 1);
    EXPECT_EQ(ReadAll(f.p.m_pathInputFile), InputFileBytes());
}

TEST(LoopRunner, StaleCancelDoesNotSkipTheNextRun)
{
    RunFixture f;
    // A stop flag set before the run starts is cleared and does not cut the loop: 0.2, 0.25 and
    // 0.3 give three calls.
    f.ui.stop = true;  // pressed while no run went on
    f.p.m_flWStart = 0.2, f.p.m_flWEnd = 0.3, f.p.m_flWStep = 0.05;
    board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
    EXPECT_EQ(f.install.calls().size(), 3);
}

TEST(LoopRunner, SolverErrorEndsTheLoop)
{
    RunFixture f;
    support::MessageRecorder rec;
    // An exit code of 3 ends the loop after its first call with one message naming the solver's
    // path and the code in decimal and hex, one failure and one end.
    qputenv("TALVEN_STANDIN_EXIT", "3");
    board::LoopRunner(f.p, f.ui).RunLoop(0, -4, -4, QString());
    EXPECT_EQ(f.install.calls().size(), 1);
    EXPECT_EQ(rec.texts(),
              QStringList({f.install.dir() + "/TALVEN_1D:\n\nCrash - Error Code 3 (3 hex)\n"}));
    EXPECT_EQ(f.ui.failures, 1);
    EXPECT_EQ(f.ui.ended, 1);
    EXPECT_EQ(ReadAll(f.p.m_pathInputFile), InputFileBytes());
}

TEST(LoopRunner, MissingAndCrashingSolverReported)
{
    {
        RunFixture f;
        support::MessageRecorder rec;
        // Both spellings are removed because the solver is looked up without regard to case; the
        // message names both file names it tried.
        for (const char* name : {"TALVEN_1D", "TALVEN_1d"})  // names ignore case
            QFile::remove(f.install.path(name));
        board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
        EXPECT_EQ(rec.texts(), QStringList({"Cannot run: \"TALVEN_1D\" or \"TALVEN_1D.exe\"\n\n"
                                            "Not found in " + f.install.dir() +
                                            " (names are looked for in any case)."}));
        EXPECT_EQ(f.ui.ended, 1);
        EXPECT_EQ(ReadAll(f.p.m_pathInputFile), InputFileBytes());
    }
    {
        RunFixture f;
        support::MessageRecorder rec;
        // A crashing solver makes one call and one message that reports the signal.
        qputenv("TALVEN_STANDIN_CRASH", "1");
        board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
        EXPECT_EQ(f.install.calls().size(), 1);
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_TRUE(rec.texts()[0].contains("killed by signal 11"));
    }
}

TEST(LoopRunner, BadStepRefused)
{
    // A step of zero, a negative step and NaN are all refused before any call, and the run counts
    // as aborted.
    for (double step : {0.0, -0.02, std::nan("")}) {
        RunFixture f;
        support::MessageRecorder rec;
        f.p.m_flWStep = step;
        board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
        EXPECT_TRUE(f.install.calls().isEmpty());
        EXPECT_EQ(rec.texts(), QStringList({"The step of the loop must be a number greater than 0"}));
        EXPECT_EQ(f.ui.aborted, 1);
    }
}

TEST(LoopRunner, EmptyRangeAndSingleValue)
{
    RunFixture f;
    support::MessageRecorder rec;
    // A start above the end runs nothing but still ends normally, sets the status text and warns.
    f.p.m_flWStart = 0.5, f.p.m_flWEnd = 0.4;
    board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
    EXPECT_TRUE(f.install.calls().isEmpty());
    EXPECT_EQ(f.ui.ended, 1);
    EXPECT_FALSE(f.p.m_strStatus.isEmpty());
    EXPECT_EQ(rec.texts(), QStringList({"The wavelength loop runs no step: its start lies above "
                                        "its end ! "}));

    f.p.m_flWStart = 0.4;  // start = end: one step shown at 0 %
    board::ResetLastShownPercent();
    f.ui.progress.clear();
    board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
    EXPECT_EQ(f.install.calls().size(), 1);
    EXPECT_EQ(f.ui.progress, QList<int>({0}));
}

// Missing result folders are created with all their parents; a path running through a plain file
// is refused and aborted, so the call count stays at the first run's 1.
TEST(LoopRunner, ResultFolderCreatedOrRefused)
{
    RunFixture f;
    support::MessageRecorder rec;
    f.p.m_pathResultFile = f.install.dir() + "/new/deeper/test";
    // Start and end both at 0.2 keep the first run to one step.
    f.p.m_flWEnd = 0.2;
    board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
    EXPECT_TRUE(QDir(f.install.dir() + "/new/deeper").exists());

    WriteAll(f.install.dir() + "/plainfile", "x");
    f.p.m_pathResultFile = f.install.dir() + "/plainfile/test";
    board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
    EXPECT_EQ(rec.texts(), QStringList({"Specified Result directory " + f.install.dir() +
                                        "/plainfile cannot be created, choose a valid directory"}));
    EXPECT_EQ(f.ui.aborted, 1);
    EXPECT_EQ(f.install.calls().size(), 1);
}

TEST(LoopRunner, LalanneRunRestoresStackFileByteForByte)
{
    RunFixture f;
    // Indented, with CR LF line ends and a blank line: a rewrite would change all of it.
    const QByteArray stack = "'2D_Stack_n'\r\n  0.500000             // Grating Periode x in um\r\n"
                             "0.500000             // Grating Periode y in um\r\n\r\n"
                             "90.000000            // Zeta in degrees\r\n0 // Number of layers\r\n";
    WriteAll(f.p.m_pathGitterFile, stack);
    f.p.SetMethod(model::Method::TwoD);
    f.p.m_pathSolverExe = f.install.dir() + "/TALVEN_2D.exe";
    f.p.m_flWEnd = 0.24;
    {
        board::LalanneChange lalanne;
        ASSERT_TRUE(lalanne.Apply(f.p.m_pathGitterFile, 0.5f));
        EXPECT_TRUE(ReadAll(f.p.m_pathGitterFile)
                        .startsWith("'2D_Stack_l'\n0.500000             // Lalanne Factor\n"));
        // The loop runs 0.2, 0.22 and 0.24, and the solver sees the "_l" head on each call.
        board::LoopRunner(f.p, f.ui, &lalanne).RunLoop(0, 0, 0, QString());
        EXPECT_FALSE(lalanne.IsApplied());
    }
    const auto calls = f.install.calls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].stackHeader, "2D_Stack_l");
    // The original bytes come back, CR LF ends and blank line included, not a rewrite of the
    // parsed stack.
    EXPECT_EQ(ReadAll(f.p.m_pathGitterFile), stack);
}

TEST(LoopRunner, LalanneWildcardLoopKeepsLastValue)
{
    RunFixture f;
    WriteAll(f.p.m_pathGitterFile, "'2D_Stack_n'\n0.500000 // x\n0.500000 // y\n90.0 // zeta\n"
                                   "0.100000 // h$\n");
    f.p.SetMethod(model::Method::TwoD);
    f.p.SetLoopMode(board::LoopMode::Wildcard);
    f.p.m_iStackWildcardLine = 4;
    f.p.m_iStackWildcardType = 2;
    f.p.m_flGStart = 0.2, f.p.m_flGEnd = 0.3, f.p.m_flGStep = 0.1;
    board::LalanneChange lalanne;
    ASSERT_TRUE(lalanne.Apply(f.p.m_pathGitterFile, 0.25f));
    // Undoing the Lalanne change restores the "_n" head but keeps the last wildcard value 0.3 in
    // the wildcard line.
    board::LoopRunner(f.p, f.ui, &lalanne).RunLoop(0, 0, 0, QString());
    EXPECT_EQ(f.install.arguments(), QStringList({"0.200000 3 0", "0.300000 3 0"}));
    EXPECT_EQ(ReadAll(f.p.m_pathGitterFile),
              "'2D_Stack_n'\n0.500000 // x\n0.500000 // y\n90.0 // zeta\n0.300000 // h$\n");
}

// A run of no step ends as any run does (the input file back, the run time shown), and says
// why it ran nothing, serial or parallel.
TEST(LoopRunner, ARunOfNoStepSaysWhy)
{
    struct Case {
        const char* name;
        std::function<void(CBoardParams&)> set;
        QString text;
    };
    // Shared ending of the messages for a loop whose start lies above its end.
    const QString above = " loop runs no step: its start lies above its end ! ";
    const QList<Case> cases = {
        {"truncation",
         [](CBoardParams& p) {
             p.SetLoopMode(board::LoopMode::Truncation);
             p.m_iRoStart = 5, p.m_iRoEnd = 3;
         },
         "The truncation" + above},
        {"parallel azimuth",
         [](CBoardParams& p) {
             // The azimuth starting at 20 above the fixture's end runs nothing, in parallel mode
             // as well.
             p.SetLoopMode(board::LoopMode::Azimuth), p.m_flAzStart = 20;
             p.m_bParallelLoop = true;
         },
         "The azimuth" + above},
        {"wildcard without wildcard line",
         [](CBoardParams& p) {
             p.SetLoopMode(board::LoopMode::Wildcard);
             // Line -1 means the stack file holds no wildcard.
             p.m_iStackWildcardLine = -1;
         },
         "No wildcard set in stack file - the wildcard loop runs no step ! \n"},
        {"parallel wildcard",
         [](CBoardParams& p) {
             p.SetLoopMode(board::LoopMode::Wildcard);
             p.m_iStackWildcardLine = 10, p.m_iStackWildcardType = 2;
             p.m_bParallelLoop = true;
         },
         "The wildcard loop cannot be run in parallel mode - untick \"Parallel Loop\" in the "
         "settings to run it ! "},
        {"no loop quantity", [](CBoardParams& p) { p.SetLoopMode(board::LoopMode::None); },
         "No loop quantity is chosen - no step runs ! "},
        {"flexi loop of no rows",
         [](CBoardParams& p) {
             p.m_bFlexiLoop = TRUE;
             p.m_pathLoopFile = p.m_pathWorkDir + "/Input/loop.tlf";
             // A row count of 0 on the second line gives the loop nothing to run.
             WriteAll(p.m_pathLoopFile,
                      "'Talven Loop File'\n0\n'Wavelength Order AOI Wildcard Azimuth'\n");
         },
         "The loop file holds no rows to run - its second line gives their number ! \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        support::MessageRecorder rec;
        c.set(f.p);
        board::LoopRunner(f.p, f.ui).RunLoop(0, 0, 0, QString());
        EXPECT_TRUE(f.install.calls().isEmpty());
        ASSERT_EQ(rec.messages().size(), 1u);
        // Only the start is compared, since the message may continue after the reason.
        EXPECT_TRUE(rec.texts()[0].startsWith(c.text)) << rec.texts()[0].toStdString();
        EXPECT_EQ(rec.messages()[0].caption, "Warning");
        EXPECT_EQ(f.ui.ended, 1);
        EXPECT_EQ(ReadAll(f.p.m_pathInputFile), InputFileBytes());
    }
}

// A flexi row's order is the highest Rayleigh order of its step and its negative the lowest:
// a row whose order the board's field would refuse is refused before any row runs, naming
// the row and the loop file; nothing is written.
// A flexi row is held to the ranges of the board's fields that take the same values (the
// order to the highest Rayleigh order's): Start refuses the loop before any row runs and
// before anything is written, naming the row, the column and the loop file.
TEST(LoopRunner, FlexiRowTheBoardsFieldsRefuseStopsTheStartBeforeAnythingIsWritten)
{
    // The order goes into the highest Rayleigh order's field, so it must lie between 0 and 1000
    // after being cut toward zero.
    const QString range = "\nThe order of a row is an integer between 0 and 1000, as the highest "
                          "Rayleigh order of the board; nothing was started.";
    // For -1.5 the order is cut to -1, so the text says the lowest order would be 1 and the
    // highest -1.
    const auto order = [&range](int n) {
        return QStringLiteral("gives the order %1: the lowest Rayleigh order would be %2 and the "
                              "highest %1.").arg(n).arg(-n) + range;
    };
    const auto field = [](const char* what, const char* value, const char* column,
                          const char* least, const char* most) {
        return QStringLiteral("gives the %1 %2 in its column \"%3\": the board's field of the %1 "
                              "takes a number between %4 and %5; nothing was started.")
            .arg(what, value, column, least, most);
    };
    // Orders that fit no int are reported as written in "%g" form (1e10 as 1e+10); 0, 1000.9 (cut
    // to 1000), -0.5 (cut to 0), AOI -90 and azimuth 360 all lie inside their ranges and let the
    // three rows run.
    const struct {
        const char* row;  // the second row
        QString refusal;  // after "Row 2 of the loop file\n<file>\n"; empty when the loop runs
    } cases[] = {
        {"0.5 -2 20.0 0.0 0.0", order(-2)},
        {"0.5 1001.0 20.0 0.0 0.0", order(1001)},
        {"0.5 -1.5 20.0 0.0 0.0", order(-1)},
        {"0.5 1e10 20.0 0.0 0.0", "gives the order 1e+10 in its column \"Order\"." + range},
        {"0.5 -3e9 20.0 0.0 0.0", "gives the order -3e+09 in its column \"Order\"." + range},
        {"0.5 inf 20.0 0.0 0.0", "gives the order inf in its column \"Order\"." + range},
        {"0.5 nan 20.0 0.0 0.0", "gives the order nan in its column \"Order\"." + range},
        {"-0.5 5.0 20.0 0.0 0.0", field("wavelength", "-0.5", "Wavelength", "1e-05", "100000")},
        {"0.5 5.0 95 0.0 0.0", field("angle of incidence", "95", "AOI", "-90", "90")},
        {"0.5 5.0 20.0 0.0 1e30", field("azimuth", "1e+30", "Azimuth", "-180", "360")},
        {"0.5 0 20.0 0.0 0.0", QString()},
        {"0.5 1000.9 20.0 0.0 0.0", QString()},
        {"0.5 -0.5 -90 7.0 360", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        RunFixture f;
        support::MessageRecorder rec;
        f.p.m_bFlexiLoop = TRUE;
        f.p.m_pathLoopFile = f.install.dir() + "/loop.tlf";
        WriteAll(f.p.m_pathLoopFile, QByteArray("'Talven Loop File'\n3\n"
                                                "'Wavelength Order AOI Wildcard Azimuth'\n"
                                                "0.4 5.0 10.0 0.0 0.0\n") +
                                         c.row + "\n0.6 5.0 30.0 0.0 0.0\n");
        WriteAll(f.p.m_pathInputFile, "the user's input\n");
        // StartCalculation checks every row before it calls the input writer it is given, so a
        // refused row leaves the user's input file, the output-control file and the energy error
        // file untouched and starting at 0.
        board::StartCalculation(f.p, f.ui, [&f] { return f.WriteInput(); });
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(f.install.calls().size(), 3);
            EXPECT_TRUE(rec.empty()) << rec.texts().join('|').toStdString();
            continue;
        }
        EXPECT_TRUE(f.install.calls().isEmpty());
        ASSERT_EQ(rec.texts(),
                  QStringList({"Row 2 of the loop file\n" + f.p.m_pathLoopFile + "\n" + c.refusal}));
        EXPECT_EQ(rec.messages()[0].caption, "Warning");
        EXPECT_EQ(f.ui.starting, 0);
        EXPECT_EQ(ReadAll(f.p.m_pathInputFile), "the user's input\n");
        EXPECT_FALSE(QFile::exists(f.install.dir() + "/energy_error.txt"));
        EXPECT_EQ(ReadAll(f.p.m_pathOutCtrFile), OutCtrBytes(f.p.m_pathResultFile, -4));
    }
}

namespace {

// Frees the file system that a test filled up once the loop has ended, so the end block can
// give the input file back and only the step's failure is said.
struct FreeingRunUi : RecordingRunUi {
    // The mount whose filler file RunEnded removes; it stays empty when the disk was made
    // read-only instead.
    QString filled;
    void RunEnded(bool batchRunning) override
    {
        // The filler is removed before the base end block runs, so that block has space to give
        // the input file back.
        if (!filled.isEmpty())
            QFile::remove(filled + "/filler");
        RecordingRunUi::RunEnded(batchRunning);
    }
};

}  // namespace

// A control file that cannot be written during step 1 of 4 (its folder full, or turned
// read-only) ends the loop with one message through the end block: no later step runs with
// the values of the step before or writes the result file anew; step 1's rows stay.
TEST(LoopRunner, AControlFileThatCannotBeWrittenEndsTheLoop)
{
    using board::LoopMode;
    struct Case {
        const char* name;
        const char* folder;  // below the installation folder, on a disk of its own
        bool full;           // else read-only
        LoopMode mode;
        bool flexi;
    };
    const Case cases[] = {
        {"input file on a full disk", "Input", true, LoopMode::Wavelength, false},
        {"output-control file on a read-only disk", "Output", false, LoopMode::Wavelength, false},
        {"stack file's wildcard line on a full disk", "Stack", true, LoopMode::Wildcard, false},
        {"flexi loop, input file on a full disk", "Input", true, LoopMode::Wavelength, true},
        {"flexi loop, output-control file on a read-only disk", "Output", false,
         LoopMode::Wavelength, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        FreeingRunUi ui;
        const QString mount = f.install.path(c.folder);
        const QString folder = QLatin1String(c.folder);
        // The file under test is the one whose folder is mounted: input, output-control or stack
        // file.
        const QString file = folder == "Input"    ? f.p.m_pathInputFile
                             : folder == "Output" ? f.p.m_pathOutCtrFile
                                                  : f.p.m_pathGitterFile;
        // The bytes are kept before the file is removed so they can be written again onto the
        // tmpfs mounted over its folder.
        const QByteArray bytes = ReadAll(file);
        // The folder's file goes onto the disk mounted there.
        QFile::remove(file);
        f.p.SetLoopMode(c.mode);
        // Step 0.02 from 0.2 to 0.26 gives four wavelengths, and the wildcard from 0 to 0.3 by 0.1
        // also gives four.
        f.p.m_flWEnd = 0.26;  // four steps
        f.p.m_flGStart = 0, f.p.m_flGEnd = 0.3, f.p.m_flGStep = 0.1;
        f.p.m_iStackWildcardLine = 10, f.p.m_iStackWildcardType = 2;
        f.p.m_bFlexiLoop = c.flexi;
        f.p.m_pathLoopFile = f.install.dir() + "/loop.tlf";
        WriteAll(f.p.m_pathLoopFile, "'Talven Loop File'\n4\n'Wavelength Order AOI Wildcard Azimuth'\n"
                                     "0.2 10.0 0.0 0.0 0.0\n0.22 10.0 0.0 0.0 0.0\n"
                                     "0.24 10.0 0.0 0.0 0.0\n0.26 10.0 0.0 0.0 0.0\n");
        std::string whyNot;
        // The lambda runs with a 64 KiB tmpfs over the folder; each failed check returns its own
        // number so the code shows which one, and whyNot explains a refused mount.
        const int code = support::RunOnFullTmpfs(mount, 64 * 1024, [&] {
            WriteAll(file, bytes);
            support::MessageRecorder rec;
            bool faulted = false;
            // Only the first progress shown fills or remounts the disk, so step 1 has run and the
            // write for step 2 fails.
            ui.onProgress = [&] {
                if (faulted)
                    return;
                faulted = true;
                if (c.full)
                    support::FillFileSystem(mount), ui.filled = mount;
                else if (!support::RemountReadOnly(mount))
                    ::_exit(support::kCannotMount);
            };
            board::ResetLastShownPercent();
            board::LoopRunner runner(f.p, ui);
            runner.RunLoop(0, -4, -4, QString());
            if (f.install.calls().size() != 1)
                return 10;
            if (rec.texts() != QStringList({"Write Error: could not write\n" + file + "\n" +
                                            (c.full ? "No space left on the disk."
                                                    : "The file system is read-only.")}))
                return 11;
            if (ui.ended != 1 || QFile::exists(runner.BackupPath()))
                return 12;
            // Step 1's rows stay: the head and one row.
            if (ReadAll(f.p.m_pathResultFile).count('\n') != 2)
                return 13;
            if (ReadAll(f.p.m_pathInputFile) != InputFileBytes())
                return 14;
            // The wildcard line keeps the value of the step that ran.
            if (c.mode == LoopMode::Wildcard &&
                !ReadAll(f.p.m_pathGitterFile).endsWith("\n0.000000             // thickness$\n"))
                return 16;
            // "New File" again for the next run.
            if (ReadAll(f.p.m_pathOutCtrFile) != OutCtrBytes(f.p.m_pathResultFile, -4))
                return 15;
            return 0;
        }, &whyNot);
        if (code == support::kCannotMount)
            GTEST_SKIP() << "a full or read-only disk needs a tmpfs mount, not allowed here: "
                         << whyNot;
        EXPECT_EQ(code, 0);
    }
}

// The disk that holds the input and output-control files fills during step 1: the step's
// failure and the input file that could then not be given back are said in one box, which
// names that file, why, and where its lines from before the run are kept.
TEST(LoopRunner, AFullDiskIsSaidInOneBoxNamingWhatCouldNotBeGivenBack)
{
    RunFixture f;
    RecordingRunUi ui;
    const QString mount = f.install.path("disk");
    ASSERT_TRUE(QDir().mkpath(mount));
    f.p.m_pathInputFile = mount + "/input.txt";
    f.p.m_pathOutCtrFile = mount + "/output.ctr";
    f.WriteCtr();
    f.p.m_flWEnd = 0.26;  // four steps
    std::string whyNot;
    // Input and output-control files share the small disk, so when it fills the output-control
    // write fails and giving the input file back fails too; one message names both and the backup
    // path, which still holds the original lines.
    const int code = support::RunOnFullTmpfs(mount, 64 * 1024, [&] {
        WriteAll(f.p.m_pathInputFile, InputFileBytes());
        WriteAll(f.p.m_pathOutCtrFile, OutCtrBytes(f.p.m_pathResultFile, -4));
        support::MessageRecorder rec;
        bool filled = false;
        ui.onProgress = [&] {
            if (!filled)
                support::FillFileSystem(mount), filled = true;
        };
        board::ResetLastShownPercent();
        board::LoopRunner runner(f.p, ui);
        runner.RunLoop(0, -4, -4, QString());
        if (f.install.calls().size() != 1)
            return 10;
        const QString backup = runner.BackupPath();
        if (rec.texts() !=
            QStringList({"Write Error: could not write\n" + f.p.m_pathOutCtrFile +
                         "\nNo space left on the disk.\n\nThe input file\n" +
                         f.p.m_pathInputFile +
                         "\ncould not be given back as it was before the run: No space left on "
                         "the disk.\nIts lines from before the run are kept in\n" + backup}))
            return 11;
        // The backup must hold the input file's bytes from before the run, since it replaced
        // nothing.
        if (ReadAll(backup) != InputFileBytes())
            return 12;
        return 0;
    }, &whyNot);
    if (code == support::kCannotMount)
        GTEST_SKIP() << "a full disk needs a tmpfs mount, not allowed here: " << whyNot;
    EXPECT_EQ(code, 0);
}
