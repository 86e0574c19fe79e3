// Batch runs: the batch and job files, the batch's "talven.ctr", the output header, the
// solver of each job, and whole batches with the stand-in solver, through the runner alone
// and through the board's window.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QAction>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>
#include <gtest/gtest.h>

#include "support/BoardWindowTest.h"
#include "support/RunFixture.h"
#include "board/output/OutputControl.h"
#include "board/runs/BatchRun.h"
#include "board/runs/DlgBatch.h"
#include "board/runs/LoopRunner.h"
#include "board/window/RCWADlg.h"
#include "model/TextFile.h"
#include "support/MessageRecorder.h"
#include "support/OtherBoardRun.h"
#include "support/LoopModes.h"
#include "support/Methods.h"
#include "support/ScriptedFilePicker.h"
#include "support/ModalAnswer.h"
#include "support/Render.h"
#include "support/Controls.h"

using namespace support;

namespace {

QByteArray Stack2DBytes()
{
    return "'2D_Stack_n'\n0.500000\n0.500000\n90.000000\n0\n";
}

QByteArray Stack1CBytes()
{
    return "'1C_Stack'\n0.500000\n0\n";
}

QByteArray JobBytes(const QString& input, const QString& stack, const QString& out,
                    const char* extra = nullptr)
{
    QByteArray b = "'" + input.toUtf8() + "'\n'" + stack.toUtf8() + "'\n'" + out.toUtf8() + "'\n";
    if (extra)
        b += QByteArray(extra) + "\n";
    return b;
}

// Files named by bytes that are no UTF-8 text (as a Windows system names them in its code
// page): no QString path names them.
void WriteNative(const QByteArray& name, const QByteArray& bytes)
{
    std::FILE* f = std::fopen(name.constData(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f), size_t(bytes.size()));
    std::fclose(f);
}

QByteArray ReadNative(const QByteArray& name)
{
    QByteArray bytes;
    if (std::FILE* f = std::fopen(name.constData(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.append(buf, qsizetype(n));
        std::fclose(f);
    }
    return bytes;
}

bool NativeExists(const QByteArray& name)
{
    struct stat st {};
    return ::stat(name.constData(), &st) == 0;
}

QString Names(const QList<StandinCall>& calls)
{
    QStringList out;
    for (const auto& c : calls)
        out << c.name;
    return out.join(' ');
}

// The board's side of a batch without a window: each job runs through the loop runner.
struct TestBatchHost : board::BatchHost {
    TestBatchHost(CBoardParams& params, RecordingRunUi& runUi) : p(params), ui(runUi) {}
    void BatchStarting() override { events << "starting"; }
    void JobStarting(int k, int n) override { events << QString("job %1 of %2").arg(k).arg(n); }
    void ShowSym(bool enable) override { events << (enable ? "sym enabled" : "sym shown"); }
    void ShowJob(const QString& stack) override { events << "stack " + stack; }
    void SelectLoopMode(board::LoopMode mode) override
    {
        events << QString("loop %1").arg(board::LoopModeNumber(mode));
    }
    void RunLoop(int iout) override
    {
        ++runs;
        events << QString("run iout %1").arg(iout);
        board::LoopRunner(p, ui).RunLoop(0, iout, iout, QString());
        if (afterRun)
            afterRun(runs);
    }
    void BatchEnded() override { events << "ended"; }

    CBoardParams& p;
    RecordingRunUi& ui;
    QStringList events;
    int runs = 0;
    std::function<void(int)> afterRun;
};

class BatchRunTest : public ::testing::Test {
protected:
    QString Dir() const { return f.install.dir(); }
    QString Path(const QString& name) const { return f.install.path(name); }

    // A job file of the installation with its own input, stack and output-control files.
    void AddJob(const QString& job, const QByteArray& stack, const QString& result, int iout = -4)
    {
        const QString in = Path("Input/" + job + ".in");
        const QString st = Path("Stack/" + job + ".tst");
        const QString out = Path("Output/" + job + ".ctr");
        WriteAll(in, InputFileBytes());
        WriteAll(st, stack);
        WriteAll(out, OutCtrBytes(Path("Results/" + result), iout));
        WriteAll(Path(job), JobBytes(in, st, out));
    }

    void RunBatch(const QByteArray& batch, bool header = false)
    {
        WriteAll(Path("batch.tbf"), batch);
        board::BatchRunner(f.p, host, Dir(), Path("talven.ctr")).Run(Path("batch.tbf"), header);
    }

    RunFixture f;
    TestBatchHost host{f.p, f.ui};
    support::MessageRecorder recorder;
};

}  // namespace

TEST(BatchFiles, LinesParsedOrRefused)
{
    board::BatchLine job;
    ASSERT_TRUE(board::ParseBatchLine("job1.txt 0 0 0.4 0.8 0.02", &job));
    EXPECT_EQ(job.jobFile, "job1.txt");
    EXPECT_EQ(job.mode, 0);
    EXPECT_EQ(job.loopMode, 0);
    EXPECT_DOUBLE_EQ(job.start, 0.4);
    EXPECT_DOUBLE_EQ(job.end, 0.8);
    EXPECT_DOUBLE_EQ(job.step, 0.02);
    ASSERT_TRUE(board::ParseBatchLine("  j2\t1  -2 0 30 5  ", &job));
    EXPECT_EQ(job.loopMode, -2);
    EXPECT_EQ(job.mode, 1);

    for (const char* bad : {"job1.txt 0 0 0.4 0.8", "job1.txt zero 0 0.4 0.8 0.02",
                            "job1.txt 0 0 0,4 0.8 0.02", "job1.txt 0.5 0 0.4 0.8 0.02", ""})
        EXPECT_FALSE(board::ParseBatchLine(bad, &job)) << bad;
}

// A batch file saved by a Windows editor holds the same jobs: the byte-order mark is no part
// of the first job file's name, and a Ctrl-Z is no job.
TEST(BatchFiles, WindowsAdditionsAreNoPartOfTheJobs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("batch.tbf");
    const QByteArray bom = "\xEF\xBB\xBF";
    for (const QByteArray& bytes : {bom + "job1.txt 0 0 0.4 0.8 0.02\r\njob2.txt 1 2 0 30 5",
                                    bom + "job1.txt 0 0 0.4 0.8 0.02\r\njob2.txt 1 2 0 30 5\r\n\x1A",
                                    QByteArray("job1.txt 0 0 0.4 0.8 0.02\njob2.txt 1 2 0 30 5\x1A"),
                                    QByteArray("job1.txt 0 0 0.4 0.8 0.02\njob2.txt 1 2 0 30 5\n\x1A\n\n")}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QStringList lines;
        ASSERT_TRUE(board::ReadBatchFile(path, &lines));
        ASSERT_EQ(lines.size(), 2) << bytes.toHex().constData();
        board::BatchLine job;
        ASSERT_TRUE(board::ParseBatchLine(lines[0], &job));
        EXPECT_EQ(job.jobFile, "job1.txt");
        ASSERT_TRUE(board::ParseBatchLine(lines[1], &job)) << lines[1].toStdString();
        EXPECT_DOUBLE_EQ(job.step, 5);
    }
}

TEST(BatchFiles, SolverByStackKindAzimuthAndLoopMode)
{
    using model::Method;
    struct Case {
        const char* kind;
        double azimuth;
        int loopMode;
        bool valid;
        const char* program;
        Method method;
        bool sym;
    } cases[] = {
        {"1D_Stack", 0, 0, true, "TALVEN_1d.exe", Method::Classic1D, false},
        {"1D_Stack", 0, 4, true, "TALVEN_co.exe", Method::Conical1D, false},
        {"1D_Stack", 0, -4, true, "TALVEN_1d.exe", Method::Classic1D, false},
        {"1D_Stack", 30, 0, true, "TALVEN_co.exe", Method::Conical1D, false},
        {"1C_Stack", 30, 4, true, "TALVEN_1c.exe", Method::CMethod1D, false},
        {"2D_Stack_n", 0, 2, true, "TALVEN_2d.exe", Method::TwoD, false},
        {"2D_Stack", 0, -2, true, "TALVEN_2ds.exe", Method::TwoD, true},
        {"3D_Stack", 0, 0, false, "", Method::Classic1D, false},
        {"", 0, 0, false, "", Method::Classic1D, false},
        // They begin as stacks do, but no solver runs them.
        {"1D_Stack_Sequence", 0, 0, false, "", Method::Classic1D, false},
        {"2D_Stack_Sequence", 0, -2, false, "", Method::Classic1D, false},
        {"1D_ClipBoard", 0, 0, false, "", Method::Classic1D, false},
        {"2D_Stack_l", 0, 2, false, "", Method::Classic1D, false},
    };
    for (const Case& c : cases) {
        const board::BatchSolver s = board::ChooseBatchSolver(c.kind, c.azimuth, c.loopMode);
        EXPECT_EQ(s.valid, c.valid) << c.kind << " " << c.loopMode;
        if (!c.valid)
            continue;
        EXPECT_EQ(s.program, c.program) << c.kind << " " << c.loopMode;
        EXPECT_EQ(s.method, c.method) << c.kind << " " << c.loopMode;
        EXPECT_EQ(s.sym, c.sym) << c.kind << " " << c.loopMode;
    }
}

TEST(BatchFiles, MainControlFileUnquotedWithCrLfAndNoFinalLineEnd)
{
    QTemporaryDir dir;
    const QString ctr = dir.filePath("talven.ctr");
    ASSERT_TRUE(board::WriteBatchCtr(ctr, "/a/in.txt", "/a/st ack.tst", "/a/out.ctr", {}));
    EXPECT_EQ(ReadAll(ctr), "/a/in.txt\r\n/a/st ack.tst\r\n/a/out.ctr");
    ASSERT_TRUE(board::WriteBatchCtr(ctr, "i", "s", "o", 0.02f));
    EXPECT_EQ(ReadAll(ctr), "i\r\ns\r\no\r\n0.02");
    EXPECT_FALSE(board::WriteBatchCtr(dir.filePath("none/talven.ctr"), "i", "s", "o", {}));
}

// A job file written on Windows names its files in the code page: the solver is handed the
// bytes of the files the board opens by those names, which are UTF-8 on this system.
TEST(BatchFiles, NamesInACodePageReachTheMainControlFileAsTheBoardOpensThem)
{
    QTemporaryDir dir;
    WriteAll(dir.filePath("job"), "'/a/\xE4.txt'\n'/a/st\xFF.tst'\n'/a/o.ctr'\n");
    const board::JobFile job = board::ReadJobFile(dir.filePath("job"));
    EXPECT_EQ(job.input, QStringLiteral(u"/a/\u00E4.txt"));
    const QString ctr = dir.filePath("talven.ctr");
    ASSERT_TRUE(board::WriteBatchCtr(ctr, job.input, job.stack, job.outCtr, {}));
    EXPECT_EQ(ReadAll(ctr), QByteArray("/a/\xC3\xA4.txt\r\n/a/st\xC3\xBF.tst\r\n/a/o.ctr"));
}

TEST(BatchFiles, OutputHeaderLines)
{
    board::BatchLine job;
    ASSERT_TRUE(board::ParseBatchLine("job1.txt 0 -2 0.4 0.8 0.02", &job));
    EXPECT_EQ(board::OutputHeader(5, job, "/s/g.tst"),
              "item #5\njob1.txt 0 -2 0.4 0.8 0.02 \n/s/g.tst\n");
    EXPECT_TRUE(board::OutputHeader(12, job, "x").startsWith("item #12\n"));
}

TEST(BatchFiles, JobFilesAndTheirFallbackFolders)
{
    QTemporaryDir dir;
    const QString install = dir.path();
    QDir(install).mkpath("Input");
    WriteAll(install + "/Input/in.txt", "1\n");
    WriteAll(install + "/here.txt", "1\n");
    EXPECT_EQ(board::FindJobFile(install + "/here.txt", install, "Input"), install + "/here.txt");
    EXPECT_EQ(board::FindJobFile("C:\\old\\Input\\in.txt", install, "Input"),
              install + "/Input/in.txt");
    EXPECT_EQ(board::FindJobFile("/gone/g.tst", install, "Stacks"), install + "/Stacks/g.tst");
    EXPECT_EQ(board::FindJobFile("bare.ctr", install, "Output"), install + "/Output/bare.ctr");

    WriteAll(install + "/job", JobBytes("i", "s", "o", "1.5"));
    board::JobFile job = board::ReadJobFile(install + "/job");
    EXPECT_EQ(job.input, "i");
    EXPECT_EQ(job.outCtr, "o");
    ASSERT_TRUE(job.extra.has_value());
    EXPECT_FLOAT_EQ(*job.extra, 1.5f);
    WriteAll(install + "/job", "'i'\n's'\n");
    job = board::ReadJobFile(install + "/job");
    EXPECT_EQ(job.stack, "s");
    EXPECT_TRUE(job.outCtr.isEmpty());
}

TEST_F(BatchRunTest, EachJobRunsWithItsOwnFilesLoopAndProgram)
{
    AddJob("job1.txt", Stack1DBytes(), "r1");
    AddJob("job2.txt", Stack2DBytes(), "r2");
    AddJob("job3.txt", Stack1CBytes(), "r3");
    f.p.m_bFlexiLoop = TRUE;  // the batch line's loop counts, not the board's flexi loop
    QByteArray lastJobCtr;
    host.afterRun = [&](int) { lastJobCtr = ReadAll(Path("talven.ctr")); };
    RunBatch("job1.txt 0 0 0.4 0.5 0.05\n\n"
             "job2.txt 0 -2 0 20 10\r\n"
             "job3.txt 0 1 3.9 5.2 1\n");

    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    const QList<StandinCall> calls = f.install.calls();
    EXPECT_EQ(Names(calls), "TALVEN_1d TALVEN_1d TALVEN_1d TALVEN_2ds TALVEN_2ds TALVEN_2ds "
                            "TALVEN_1c TALVEN_1c TALVEN_1c");
    ASSERT_EQ(calls.size(), 9);
    EXPECT_EQ(calls[0].stackHeader, "1D_Stack");
    EXPECT_EQ(calls[1].inputValues.value(4), "0.450000");
    EXPECT_EQ(calls[3].stackHeader, "2D_Stack_n");
    EXPECT_EQ(calls[4].inputValues.value(2), "10.000000");  // the polar angle loop
    EXPECT_EQ(calls[4].inputValues.value(3), "90.000000");  // azimuth of the symmetric solver
    EXPECT_EQ(calls[6].stackHeader, "1C_Stack");
    EXPECT_EQ(calls[6].arguments.value(0), "3");  // truncation bounds cut to integers
    EXPECT_EQ(calls[8].arguments.value(0), "5");
    for (const auto& c : calls)
        EXPECT_EQ(c.workDir, QDir(Dir()).canonicalPath());

    // Each job's result file holds its own steps.
    EXPECT_EQ(ReadAll(Path("Results/r1")).count('\n'), 4);
    EXPECT_EQ(ReadAll(Path("Results/r2")).count('\n'), 4);
    EXPECT_EQ(ReadAll(Path("Results/r3")).count('\n'), 4);
    EXPECT_EQ(lastJobCtr,
              (Path("Input/job3.txt.in") + "\r\n" + Path("Stack/job3.txt.tst") + "\r\n" +
               Path("Output/job3.txt.ctr")).toUtf8());
    EXPECT_EQ(ReadAll(Path("Input/job2.txt.in")).split('\n').value(3).left(9), "90.000000");
    // The board's own method, not the last job's.
    EXPECT_EQ(f.p.Method(), model::Method::Classic1D);
    EXPECT_EQ(host.events.first(), "starting");
    EXPECT_TRUE(host.events.contains("job 3 of 3"));
    EXPECT_TRUE(host.events.contains("sym enabled"));
    EXPECT_TRUE(host.events.contains("loop 2"));
    EXPECT_TRUE(host.events.contains("run iout -4"));
    EXPECT_EQ(host.events.last(), "ended");
    EXPECT_FALSE(f.p.m_bBatchRunning);
    EXPECT_TRUE(f.p.m_bFlexiLoop);
}

// A job's stack left in its Lalanne form by a board killed during a run is given back before
// the job runs: the solver reads the plain stack, not the factor as its period.
TEST_F(BatchRunTest, AStackLeftInItsLalanneFormRunsAsThePlainStack)
{
    const QByteArray leftover = "'2D_Stack_l'\n0.250000             // Lalanne Factor\n"
                                "0.500000\n0.500000\n90.000000\n0\n";
    AddJob("job1.txt", leftover, "r1");
    RunBatch("job1.txt 0 0 0.4 0.4 0.05\n");
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    const QList<StandinCall> calls = f.install.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].stackHeader, "2D_Stack_n");
    EXPECT_EQ(ReadAll(Path("Stack/job1.txt.tst")), Stack2DBytes());
}

// A job whose stack a calculation of another board holds (it changes the stack in place while
// it runs) stops the batch with one message naming the file, before the job writes anything;
// the jobs before it keep their results and the other run's stack stays as it has it. A
// wildcard job holds its stack while it writes its values into it.
TEST_F(BatchRunTest, AJobOnAStackAnotherBoardsRunHoldsStopsTheBatch)
{
    AddJob("job1.txt", Stack1DBytes(), "r1");
    AddJob("job2.txt", Stack2DBytes(), "r2");
    const QString held = Path("Stack/job2.txt.tst");
    support::OtherBoardsLalanneRun otherBoard(held);
    ASSERT_TRUE(otherBoard.ok());
    const QByteArray during = ReadAll(held);
    const QByteArray input = ReadAll(Path("Input/job2.txt.in"));
    RunBatch("job1.txt 0 0 0.4 0.4 0.05\njob2.txt 0 0 0.4 0.4 0.05\n", true);
    EXPECT_EQ(f.install.calls().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(Path("Results/r1")));
    EXPECT_FALSE(QFileInfo::exists(Path("Results/r2")));
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts()[0].startsWith(held + "\n")) << recorder.texts()[0].toStdString();
    EXPECT_TRUE(recorder.texts()[0].contains("calculation of another board uses"));
    EXPECT_EQ(ReadAll(held), during);
    EXPECT_EQ(ReadAll(Path("Input/job2.txt.in")), input);
    otherBoard.End();

    // The wildcard job's stack is held while its loop runs, and free after it.
    AddJob("wild", Stack1DBytes(), "wild.res");
    const QString wild = Path("Stack/wild.tst");
    bool heldDuring = false;
    f.ui.onProgress = [&] { heldDuring = heldDuring || support::HeldForAnotherProcess(wild); };
    recorder.clear();
    RunBatch("wild 0 3 0.1 0.2 0.1\n");
    f.ui.onProgress = nullptr;
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_TRUE(heldDuring);
    EXPECT_FALSE(support::HeldForAnotherProcess(wild));
}

TEST_F(BatchRunTest, ParallelAndWildcardJobs)
{
    AddJob("par", Stack1DBytes(), "par.res");
    AddJob("wild", Stack1DBytes(), "wild.res");  // its stack has a float wildcard line
    f.p.m_nDelayMs = 1;
    RunBatch("par 1 0 0.4 0.5 0.05\nwild 0 3 0.1 0.3 0.1\n");

    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    const QList<StandinCall> calls = f.install.calls();
    ASSERT_EQ(calls.size(), 6);
    // The parallel job's three parts are merged into its one result file.
    EXPECT_EQ(ReadAll(Path("Results/par.res")).count('\n'), 4);
    EXPECT_TRUE(QDir(Dir()).entryList({"par.res*.txt"}).isEmpty());
    QStringList wildcards;
    for (int i = 3; i < 6; ++i)
        wildcards << calls[i].wildcard;
    EXPECT_EQ(wildcards.join(' '), "0.100000 0.200000 0.300000");
    EXPECT_EQ(f.p.m_iStackWildcardType, -1);  // the board's own stack has no wildcard
}

TEST_F(BatchRunTest, CancelStopsBeforeTheNextJob)
{
    for (const char* job : {"j1", "j2", "j3"})
        AddJob(job, Stack1DBytes(), QString(job) + ".res");
    host.afterRun = [this](int run) {
        if (run == 2)
            f.p.m_bStopBatch = TRUE;  // "Cancel" during the second job
    };
    RunBatch("j1 0 0 0.4 0.4 0.1\nj2 0 0 0.4 0.4 0.1\nj3 0 0 0.4 0.4 0.1\n");
    EXPECT_EQ(host.runs, 2);
    EXPECT_EQ(f.install.calls().size(), 2);
    EXPECT_FALSE(QFile::exists(Path("Results/j3.res")));
    EXPECT_EQ(host.events.last(), "ended");
    EXPECT_FALSE(f.p.m_bStopBatch);
    EXPECT_FALSE(f.p.m_bBatchRunning);

    // A stop request left from before does not stop the next batch.
    f.p.m_bStopBatch = TRUE;
    host.afterRun = nullptr;
    RunBatch("j3 0 0 0.4 0.4 0.1\n");
    EXPECT_EQ(f.install.calls().size(), 3);
}

TEST_F(BatchRunTest, ErrorsThatEndTheBatch)
{
    AddJob("good", Stack1DBytes(), "good.res");
    WriteAll(Path("Stack/bad.tst"), "'9X_Stack'\n");
    WriteAll(Path("badstack"), JobBytes(Path("Input/good.in"), Path("Stack/bad.tst"),
                                        Path("Output/good.ctr")));
    WriteAll(Path("twolines"), "'a'\n'b'\n");
    WriteAll(Path("Stack/seq.tst"), "'2D_Stack_Sequence'\n2\n");
    WriteAll(Path("seqjob"), JobBytes(Path("Input/good.in"), Path("Stack/seq.tst"),
                                      Path("Output/good.ctr")));
    // A stack a Windows editor saved with its byte-order mark: the solver would read the mark.
    WriteAll(Path("Stack/marked.tst"), "\xEF\xBB\xBF" + Stack1DBytes());
    WriteAll(Path("markjob"), JobBytes(Path("Input/good.in"), Path("Stack/marked.tst"),
                                       Path("Output/good.ctr")));
    struct Case {
        const char* batch;
        QString message;
    } cases[] = {
        {"missing 0 0 0.4 0.4 0.1\ngood 0 0 0.4 0.4 0.1\n", "File not found: " + Path("missing")},
        {"twolines 0 0 0.4 0.4 0.1\ngood 0 0 0.4 0.4 0.1\n",
         "Read Error output file\n" + Path("twolines")},
        {"badstack 0 0 0.4 0.4 0.1\ngood 0 0 0.4 0.4 0.1\n",
         "No valid stack file\n\nJob 1: " + Path("badstack")},
        // Refused before the symmetric solver's azimuth goes into the input file.
        {"good 0 0 0.4 0.4 0.1\nseqjob 0 -2 0 10 10\n",
         "The stack file\n" + Path("Stack/seq.tst") +
             "\nis a \"2D_Stack_Sequence\" file, which the method \"2D\" cannot run (it runs "
             "\"2D_Stack_n\" or \"2D_Stack\" files).\n\nJob 2: " + Path("seqjob")},
        {"good 0 0 0.4 0.4 0.1\nmarkjob 0 0 0.4 0.4 0.1\n",
         "The stack file\n" + Path("Stack/marked.tst") +
             "\nbegins with a byte-order mark (as Windows editors save files), which the solver "
             "programs would read as part of its first line.\n\nOpen it with \"Edit\" and "
             "confirm with OK: the stack editor writes it without the mark.\n\nJob 2: " +
             Path("markjob")},
        {"good 0 0 0.4 0.4\ngood 0 0 0.4 0.4 0.1\n",
         "Read Error batch file line 1: good 0 0 0.4 0.4\n" + Path("batch.tbf")},
    };
    for (const Case& c : cases) {
        recorder.clear();
        host.events.clear();
        host.runs = 0;
        RunBatch(c.batch);
        EXPECT_EQ(recorder.texts(), QStringList({c.message})) << c.batch;
        EXPECT_EQ(host.runs, c.message.startsWith("The stack file") ? 1 : 0) << c.batch;
        EXPECT_EQ(host.events.last(), "ended");
        EXPECT_FALSE(f.p.m_bBatchRunning);
    }
    EXPECT_EQ(f.install.calls().size(), 2);  // the good job before the sequence and marked files
    EXPECT_EQ(ReadAll(Path("Input/good.in")), InputFileBytes());

}

// A job whose stack file is missing gets one message naming the file the job gives and,
// when it was looked for there too, the one under "Stacks"; the batch ends before it runs.
TEST_F(BatchRunTest, AMissingStackFileIsReportedOnceByTheNameTheJobGives)
{
    AddJob("good", Stack1DBytes(), "good.res");
    const struct {
        QString stack;
        QString message;
    } cases[] = {
        {Path("Stack/gone.tst"), "Stack file not found: " + Path("Stack/gone.tst") +
                                     "\nnor under \"Stacks\": " + Path("Stacks/gone.tst")},
        {Path("Stacks/gone.tst"), "Stack file not found: " + Path("Stacks/gone.tst")},
    };
    for (const auto& c : cases) {
        WriteAll(Path("gonejob"),
                 JobBytes(Path("Input/good.in"), c.stack, Path("Output/good.ctr")));
        recorder.clear();
        host.runs = 0;
        RunBatch("gonejob 0 0 0.4 0.4 0.1\ngood 0 0 0.4 0.4 0.1\n");
        EXPECT_EQ(recorder.texts().join('|').toStdString(),
                  (c.message + "\n\nJob 1: " + Path("gonejob")).toStdString());
        EXPECT_EQ(host.runs, 0);
        EXPECT_FALSE(f.p.m_bBatchRunning);
    }
    EXPECT_EQ(ReadAll(Path("Input/good.in")), InputFileBytes());
}

// A job file and an output-control file written on Windows name the stack "l\u00E4m.tst" and
// the result file "win\u00E4" with the code-page byte E4. The board opens the stack by the name
// as this system spells it (UTF-8) and hands the solver that same file, whether or not a file
// spelled in the code page's byte lies beside it; the output header goes to the file the
// solver writes its rows into, named by the output-control file's own bytes.
TEST_F(BatchRunTest, NamesWrittenInACodePageNameOneFileForTheBoardAndTheSolver)
{
    const QByteArray dir = QFile::encodeName(Dir());
    const QByteArray codePageStack = dir + "/Stack/l\xE4m.tst";
    const QString stack = Path(QStringLiteral(u"Stack/l\u00E4m.tst"));
    const QByteArray codePageResult = dir + "/Results/win\xE4";
    const QString utf8Result = Path(QStringLiteral(u"Results/win\u00E4"));
    WriteAll(Path("Input/j.in"), InputFileBytes());
    WriteAll(Path("Output/j.ctr"), OutCtrBytes(Path("Results/win@"), 4).replace("win@", "win\xE4"));
    WriteAll(Path("job"), "'" + QFile::encodeName(Path("Input/j.in")) + "'\n'" + codePageStack +
                              "'\n'" + QFile::encodeName(Path("Output/j.ctr")) + "'\n");
    QByteArray jobCtr;
    host.afterRun = [&](int) { jobCtr = ReadAll(Path("talven.ctr")); };

    const struct {
        const char* name;
        bool utf8;      // "l\u00E4m.tst" in UTF-8 (a 1D stack)
        bool codePage;  // "l\xE4m.tst" (a C-method stack)
    } cases[] = {{"both spellings", true, true}, {"UTF-8 only", true, false}, {"code page only", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(codePageStack.constData());
        ::unlink(codePageResult.constData());
        QFile::remove(stack);
        QFile::remove(utf8Result);
        QFile::remove(f.install.logPath());
        if (c.utf8)
            WriteAll(stack, Stack1DBytes());
        if (c.codePage)
            WriteNative(codePageStack, Stack1CBytes());
        recorder.clear();
        host.runs = 0;
        jobCtr.clear();
        RunBatch("job 0 0 0.4 0.5 0.1\n", true);

        if (!c.utf8) {
            // The board can open no file by that name: it says so and hands the solver nothing.
            EXPECT_EQ(recorder.texts().size(), 1);
            EXPECT_TRUE(recorder.texts().value(0).startsWith("Stack file not found: " + stack));
            EXPECT_EQ(host.runs, 0);
            EXPECT_TRUE(f.install.calls().isEmpty());
            EXPECT_FALSE(NativeExists(codePageResult));
            continue;
        }
        EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
        EXPECT_EQ(jobCtr.split('\n').value(1), QFile::encodeName(stack) + "\r");
        const QList<StandinCall> calls = f.install.calls();
        ASSERT_EQ(calls.size(), 2);
        for (const StandinCall& call : calls) {
            EXPECT_EQ(call.name, "TALVEN_1d");
            EXPECT_EQ(call.stackHeader, "1D_Stack");  // the file the board checked
        }
        // Header and rows in one file: the one the output-control file names.
        const QByteArray result = ReadNative(codePageResult);
        EXPECT_TRUE(result.startsWith("item #1\njob 0 0 0.4 0.5 0.1 \n" + QFile::encodeName(stack) +
                                      "\n0.400000\t"))
            << result.toStdString();
        EXPECT_EQ(result.split('\n').value(4).left(9), "0.500000\t");
        EXPECT_FALSE(QFile::exists(utf8Result));
    }
    ::unlink(codePageStack.constData());
    ::unlink(codePageResult.constData());
}

// The output editor's OK rewrites a result name that the output-control file held in a
// Windows code page ("win\xE4") in UTF-8. A batch with "Output Header" then writes the header
// into the file the name gives now, the one the solver writes its rows into, and not under
// the bytes this run once read the name in.
TEST_F(BatchRunTest, TheHeaderFollowsAResultNameTheOutputEditorRewroteInUtf8)
{
    const QByteArray codePageResult = QFile::encodeName(Dir()) + "/Results/win\xE4";
    const QString utf8Result = Path(QStringLiteral(u"Results/win\u00E4"));
    AddJob("job", Stack1DBytes(), "win@", 4);
    const QString out = Path("Output/job.ctr");
    WriteAll(out, ReadAll(out).replace("win@", "win\xE4"));
    COutputControl editor;
    editor.Read(out, OutputBoardValues());
    ASSERT_EQ(editor.m_strResultFile, utf8Result);
    ASSERT_TRUE(editor.Write(out));
    ASSERT_TRUE(ReadAll(out).contains("/Results/win\xC3\xA4'"));

    RunBatch("job 0 0 0.4 0.5 0.1\n", true);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_FALSE(NativeExists(codePageResult));
    // iout 4 appends: the header, then a row of each step.
    const QList<QByteArray> lines = ReadAll(utf8Result).split('\n');
    ASSERT_EQ(lines.size(), 3 + 2 + 1) << ReadAll(utf8Result).toStdString();
    EXPECT_EQ(lines[0], "item #1");
    EXPECT_EQ(lines[1], "job 0 0 0.4 0.5 0.1 ");
    EXPECT_EQ(lines[2], Path("Stack/job.tst").toUtf8());
    EXPECT_TRUE(lines[3].startsWith("0.400000\t"));
    EXPECT_TRUE(lines[4].startsWith("0.500000\t"));
    ::unlink(codePageResult.constData());
}

// A job's stack may name a file in a Windows code page ("gl\xE4s.nk") that the board finds
// in UTF-8: when the solver would take another file by the name's bytes (here none), the batch
// stops at that job with one message naming the name, the stack and the job, before the job
// writes anything; the jobs before it have run. Spellings that name one file run.
TEST_F(BatchRunTest, AStackNameInACodePageThatNamesAnotherFileForTheSolverStopsTheBatch)
{
    const QString nk = Path(QStringLiteral(u"NKData/gl\u00E4s.nk"));
    const QByteArray codePage = QFile::encodeName(Dir()) + "/NKData/gl\xE4s.nk";
    AddJob("a", Stack1DBytes(), "ra");
    const QByteArray stack = QByteArray(Stack1DBytes())
                                 .replace("0\n(1.500000,0.000000)\n",
                                          "1\n'NKData/gl\xE4s.nk'    // Refraction Index File\n");
    AddJob("b", stack, "rb");
    WriteAll(nk, "0.5 1.5 0.0\n0.6 1.5 0.0\n");
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "both spellings, one file" : "the UTF-8 spelling only");
        if (link) {
            ASSERT_EQ(::link(QFile::encodeName(nk).constData(), codePage.constData()), 0);
        }
        QFile::remove(f.install.logPath());
        recorder.clear();
        RunBatch("a 0 0 0.4 0.5 0.1\nb 0 0 0.4 0.5 0.1\n");
        ::unlink(codePage.constData());
        EXPECT_EQ(ReadAll(Path("Stack/b.tst")), stack);
        if (link) {
            EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
            EXPECT_EQ(f.install.calls().size(), 4);
            continue;
        }
        EXPECT_EQ(recorder.texts(),
                  QStringList({"The name\n" + QStringLiteral(u"NKData/gl\u00E4s.nk") +
                               "\nin the stack file\n" + Path("Stack/b.tst") +
                               "\nis held in a Windows code page, not in UTF-8: the board opens\n" +
                               nk + "\nwhile the solver programs would find no file by that name."
                               "\n\nRetype the name in the stack editor (\"Edit\"): a typed name "
                               "is saved in UTF-8.\n\nJob 2: " + Path("b")}));
        EXPECT_EQ(f.install.calls().size(), 2);  // job a's two steps
    }
}

// "Run Batch" on a batch file that cannot be read, or that holds no job, runs nothing and
// says why, on every try: the user pressed a button and is owed an answer.
TEST_F(BatchRunTest, ABatchFileThatGivesNoJobSaysSo)
{
    WriteAll(Path("empty.tbf"), "\n  \n");
    QDir(Dir()).mkdir("folder.tbf");
    const struct {
        QString batchFile;
        QString message;
    } cases[] = {
        {QString(), "No batch file selected"},
        {Path("missing.tbf"), "File not found: " + Path("missing.tbf")},
        {Path("folder.tbf"), "Read Error " + Path("folder.tbf")},
        {Path("empty.tbf"), "The batch file holds no job: " + Path("empty.tbf")},
    };
    for (const auto& c : cases) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            recorder.clear();
            host.events.clear();
            board::BatchRunner(f.p, host, Dir(), Path("talven.ctr")).Run(c.batchFile, false);
            EXPECT_EQ(recorder.texts(), QStringList({c.message})) << c.batchFile.toStdString();
            EXPECT_EQ(host.events, QStringList({"ended"}));
            EXPECT_FALSE(f.p.m_bBatchRunning);
        }
    }
    EXPECT_EQ(f.install.calls().size(), 0);
}

TEST_F(BatchRunTest, WrongModeRunsSeriallyAndMissingFilesComeFromTheFolders)
{
    // The job names files of another machine; the same names lie in Input, Stacks, Output.
    QDir(Dir()).mkpath("Stacks");
    WriteAll(Path("Input/in.txt"), InputFileBytes());
    WriteAll(Path("Stacks/g.tst"), Stack1DBytes());
    WriteAll(Path("Output/o.ctr"), OutCtrBytes(Path("Results/moved"), 4));
    QDir(Dir()).mkpath("jobs");
    WriteAll(Path("jobs/moved.job"), JobBytes("C:\\Talven\\Input\\in.txt", "D:\\x\\g.tst",
                                              "/elsewhere/o.ctr", "2.5"));
    QByteArray jobCtr;
    host.afterRun = [&](int) { jobCtr = ReadAll(Path("talven.ctr")); };
    RunBatch("jobs/moved.job 7 -4 0 10 10\n", true);

    EXPECT_EQ(recorder.texts().join('|'),
              "wrong mode variable (0 = Serial, 1 = Parallel Loop), forced to serial");
    EXPECT_FALSE(f.p.m_bParallelLoop);
    const QList<StandinCall> calls = f.install.calls();
    EXPECT_EQ(Names(calls), "TALVEN_1d TALVEN_1d");  // -4, azimuth 0
    EXPECT_EQ(jobCtr, (Path("Input/in.txt") + "\r\n" + Path("Stacks/g.tst") +
                                            "\r\n" + Path("Output/o.ctr") + "\r\n2.5").toUtf8());
    // iout 4 appends: the header stays ahead of the job's results.
    EXPECT_TRUE(ReadAll(Path("Results/moved"))
                    .startsWith(("item #1\njobs/moved.job 7 -4 0 10 10 \n" + Path("Stacks/g.tst") +
                                 "\n").toUtf8()));
}

TEST_F(BatchRunTest, HeaderOnlyForAJobWhoseSolverStarts)
{
    AddJob("runs", Stack1DBytes(), "runs.res", 4);
    AddJob("nosolver", Stack1CBytes(), "nosolver.res", 4);
    ASSERT_TRUE(QFile::remove(Path("TALVEN_1c")));
    ASSERT_TRUE(QFile::remove(Path("TALVEN_1C")));
    RunBatch("nosolver 0 0 0.4 0.4 0.1\nruns 0 0 0.4 0.4 0.1\n", true);

    // The job that could not start says so, and its result file gets no header.
    EXPECT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts().value(0).startsWith("Cannot run: "));
    EXPECT_FALSE(QFile::exists(Path("Results/nosolver.res")));
    EXPECT_TRUE(ReadAll(Path("Results/runs.res")).startsWith("item #2\nruns 0 0 0.4 0.4 0.1 \n"));
    EXPECT_EQ(f.install.calls().size(), 1);
}

TEST_F(BatchRunTest, BoardFilesAndMainControlFileComeBackHoweverTheBatchEnds)
{
    AddJob("job1.txt", Stack1DBytes(), "r1");
    const QString input = f.p.m_pathInputFile, stack = f.p.m_pathGitterFile,
                  outCtr = f.p.m_pathOutCtrFile, result = f.p.m_pathResultFile;
    f.p.m_pathCtrFile = Path("talven.ctr");
    f.p.m_bParallelLoop = false;
    f.p.m_nThreads = 3;
    const QByteArray boardCtr = "'" + input.toUtf8() + "'\n'" + stack.toUtf8() + "'\n'" +
                                outCtr.toUtf8() + "'\n";
    // A whole batch, and one that an error ends after a job ran.
    for (const char* batch : {"job1.txt 1 0 0.4 0.5 0.05\n",
                              "job1.txt 1 0 0.4 0.5 0.05\nmissing 0 0 0.4 0.4 0.1\n"}) {
        RunBatch(batch);
        EXPECT_EQ(f.p.m_pathInputFile, input) << batch;
        EXPECT_EQ(f.p.m_pathGitterFile, stack);
        EXPECT_EQ(f.p.m_pathOutCtrFile, outCtr);
        EXPECT_EQ(f.p.m_pathResultFile, result);
        EXPECT_FALSE(f.p.m_bParallelLoop);
        EXPECT_EQ(f.p.m_nThreads, 3);
        EXPECT_EQ(ReadAll(Path("talven.ctr")), boardCtr);
    }
}

// A batch takes over the board's method, loop quantity, ranges and single values job by job;
// the board gets every one of them back, as it gets its files back.
TEST_F(BatchRunTest, TheBoardGetsAllOfItsOwnBackAfterTheBatch)
{
    AddJob("twod", Stack2DBytes(), "twod.res");
    AddJob("wild", Stack1DBytes(), "wild.res");
    f.p.SetMethod(model::Method::Conical1D);
    f.p.SetLoopMode(board::LoopMode::Wavelength);
    f.p.m_flWStart = 0.6, f.p.m_flWEnd = 0.7, f.p.m_flWStep = 0.05;
    f.p.m_iRoMinus = -7, f.p.m_iRoPlus = 7;
    f.p.m_flTheta = 5, f.p.m_flPhi = 30, f.p.m_flWavelength = 0.63;
    const auto board = [this] {
        const CBoardParams& p = f.p;
        return QString::asprintf(
            "method %d sym %d loop %d W %g %g %g Ro %d %d %d A %g %g %g G %g %g %g Az %g %g %g "
            "orders %d %d dyn %d theta %g phi %g lambda %g wildcard %d %d solver ",
            p.m_iRCWA_ProgNo, p.m_bSym, p.m_iLoopMode, p.m_flWStart, p.m_flWEnd, p.m_flWStep,
            p.m_iRoStart, p.m_iRoEnd, p.m_iRoStep, p.m_flAStart, p.m_flAEnd, p.m_flAStep,
            p.m_flGStart, p.m_flGEnd, p.m_flGStep, p.m_flAzStart, p.m_flAzEnd, p.m_flAzStep,
            p.m_iRoMinus, p.m_iRoPlus, p.m_bDyn, p.m_flTheta, p.m_flPhi, p.m_flWavelength,
            p.m_iStackWildcardLine, p.m_iStackWildcardType) + p.m_pathSolverExe;
    };
    const QString before = board();
    RunBatch("twod 0 -2 0 20 10\nwild 0 3 0.1 0.3 0.1\n");
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    ASSERT_EQ(f.install.calls().size(), 3 + 3);
    EXPECT_EQ(board(), before);
    EXPECT_TRUE(f.p.m_strStatus.startsWith("The computation time of the last run was "));
}

// --- through the board's window --------------------------------------------------------

namespace {

class BoardBatch : public BoardWindowTest {
protected:
    void SetUp() override
    {
        InstallStandinSolvers(install.home());
        qputenv("TALVEN_STANDIN_LOG", install.path("standin.log").toLocal8Bit());
        for (const char* job : {"a", "b"}) {
            const QString j = QString::fromLatin1(job);
            WriteAll(install.path("Input/" + j), InputFileBytes());
            WriteAll(install.path("Stack/" + j), Stack1DBytes());
            WriteAll(install.path("Output/" + j),
                     OutCtrBytes(install.path("Results/" + j), -4));
            WriteAll(install.path(j + ".job"),
                     JobBytes(install.path("Input/" + j), install.path("Stack/" + j),
                              install.path("Output/" + j)));
        }
        WriteAll(install.path("batch.tbf"), "a.job 0 0 0.4 0.5 0.1\nb.job 0 2 0 2 1\n");
        OpenBoard();
    }
    void TearDown() override
    {
        BoardWindowTest::TearDown();
        qunsetenv("TALVEN_STANDIN_LOG");
    }

    int Calls() const
    {
        return int(ReadAll(install.path("standin.log")).count('\n'));
    }

    // The board's own stack file "Stack/own.tst", made the active file with these bytes.
    QString UseOwnStack(const QByteArray& bytes)
    {
        const QString own = install.path("Stack/own.tst");
        WriteAll(own, bytes);
        board->SetStackFile(own);
        board->CheckStackType();
        board->UpdateControls();
        board->UpdateData(FALSE);
        return own;
    }

    // Checks the board is back as before a batch.
    void ExpectBoardReset()
    {
        EXPECT_FALSE(board->IsLockedForRun());
        EXPECT_FALSE(board->m_bBatchRunning);
        EXPECT_FALSE(board->m_bStopBatch);
        EXPECT_EQ(Text("batchButton"), "Batch");
        EXPECT_FALSE(Enabled("cancelButton"));
        EXPECT_TRUE(Visible("startButton"));
        EXPECT_FALSE(Visible("progressLabel"));
        EXPECT_FALSE(Visible("runProgress"));
        EXPECT_EQ(Text("activeStackFileLabel"), "not load");
        EXPECT_TRUE(Enabled("batchButton"));
        EXPECT_TRUE(Enabled("wavelengthEdit") || !board->Control("wavelengthEdit"));
    }
};

}  // namespace

TEST_F(BoardBatch, RunsTheChosenBatchLockedAndUnlocksAfterwards)
{
    support::ModalAnswer<CDlgBatch> answer([this](CDlgBatch& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Talven Batch Processing");
        support::Control<QLineEdit>(dlg, "batchFileEdit")->setText(install.path("batch.tbf"));
        support::Control<QCheckBox>(dlg, "outputHeaderCheck")->setChecked(true);
        dlg.resize(dlg.sizeHint());
        support::SaveRender(dlg, QStringLiteral("batch"));
        support::Control<QPushButton>(dlg, "runBatchButton")->click();
    });
    // While the first job runs, the whole board but "Cancel" is locked.
    bool locked = false;
    QString caption;
    std::optional<support::Later> duringRun;
    support::Later afterDialog(0, [&] {
        duringRun.emplace(0, [&] {
            locked = board->IsLockedForRun() && Enabled("cancelButton") &&
                     !Enabled("batchButton") && !Enabled("newStackButton") &&
                     !Enabled("solverCMethod1DRadio") && !Enabled("lambdaLoopRadio");
            caption = Text("batchButton");
            support::SaveRender(*board, QStringLiteral("board-batch"));
        });
    });
    Click("batchButton");

    EXPECT_TRUE(locked);
    EXPECT_EQ(caption, "1 of 2");
    EXPECT_EQ(board->m_pathBatchFile, install.path("batch.tbf"));
    EXPECT_EQ(Calls(), 2 + 3);
    EXPECT_TRUE(ReadAll(install.path("Results/a")).size() > 0);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(board->m_pathGitterFile, "not load");  // the board's own, not the last job's
    ExpectBoardReset();
}

// What the board enables or disables while a batch holds it (the result file's "Delete" and
// "Notepad" after each job, a menu item) waits for the batch's end: each stays off through
// the second job as through the first, and at the end takes the state asked for last.
TEST_F(BoardBatch, ControlsChangedDuringTheBatchTakeTheirStateAtItsEnd)
{
    // Job b writes no result file: after it "Delete" and "Notepad" are to be off again.
    QByteArray noOutput = OutCtrBytes(install.path("Results/b"), -4);
    noOutput.replace(0, 3, ".f.");
    WriteAll(install.path("Output/b"), noOutput);
    board->m_pathBatchFile = install.path("batch.tbf");
    board->EnableControl("deleteResultFileButton", true);
    board->EnableControl("editResultFileNotepadButton", true);
    QAction* diagram = board->MenuItem("diagramAction");
    ASSERT_FALSE(diagram->isEnabled());
    qputenv("TALVEN_STANDIN_DELAY_MS", "30");

    // Looks at the board whenever a solver is waited for.
    QStringList seen;
    bool asked = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!board->IsLockedForRun())
            return;
        if (!asked) {
            board->EnableMenuItem("diagramAction", true);  // as a handler would
            asked = true;
        }
        QString state = Text("batchButton");
        for (const char* name : {"deleteResultFileButton", "editResultFileNotepadButton"})
            if (Enabled(name))
                state += QStringLiteral(", ") + name;
        if (diagram->isEnabled())
            state += QStringLiteral(", diagramAction");
        if (!seen.contains(state))
            seen << state;
    });
    look.start(0);
    board->RunBatch(false);
    look.stop();
    qunsetenv("TALVEN_STANDIN_DELAY_MS");

    ASSERT_EQ(Calls(), 2 + 3);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(seen, QStringList({"1 of 2", "2 of 2"}));
    EXPECT_FALSE(Enabled("deleteResultFileButton"));
    EXPECT_FALSE(Enabled("editResultFileNotepadButton"));
    EXPECT_TRUE(diagram->isEnabled());
    ExpectBoardReset();
}

// The solvers of a batch write "energy_error.txt" as those of a Start do: "Show" is live
// once the batch is over, not only after the next Start or a new board.
TEST_F(BoardBatch, AfterABatchTheEnergyErrorCanBeShown)
{
    const QString energy = install.path("energy_error.txt");
    ASSERT_FALSE(QFile::exists(energy));
    ASSERT_FALSE(Enabled("showEnergyErrorButton"));
    board->m_pathBatchFile = install.path("batch.tbf");
    board->RunBatch(false);
    ASSERT_EQ(Calls(), 2 + 3);
    EXPECT_TRUE(QFile::exists(energy));
    EXPECT_TRUE(Enabled("showEnergyErrorButton"));
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
}

TEST_F(BoardBatch, StartAfterABatchRunsOnTheBoardsOwnFiles)
{
    // The board works on a C-method stack; the batch's jobs are 1D.
    const QString own = UseOwnStack("'1C_Stack'\n0.500000\n0\n");
    const QString input = board->m_pathInputFile;
    board->m_pathBatchFile = install.path("batch.tbf");
    board->RunBatch(false);
    ASSERT_EQ(Calls(), 2 + 3);
    EXPECT_EQ(Text("activeStackFileLabel"), own);
    EXPECT_EQ(board->Method(), model::Method::CMethod1D);

    const QByteArray lastJobInput = ReadAll(install.path("Input/b"));
    board->SetLoopMode(board::LoopMode::Wavelength);
    board->m_flWStart = 0.7;
    board->m_flWEnd = 0.7;
    board->UpdateData(FALSE);
    board->EnableControl("startButton", true);
    Click("startButton");

    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(ReadAll(install.path("Input/b")), lastJobInput);
    const QList<QByteArray> log = ReadAll(install.path("standin.log")).split('\n');
    ASSERT_EQ(Calls(), 2 + 3 + 1);
    // name, arguments, folder, input values, stack header
    const QList<QByteArray> start = log.value(5).split('\t');
    EXPECT_EQ(start.value(0), "TALVEN_1C");
    EXPECT_EQ(start.value(1), "0.700000 0 0");
    EXPECT_EQ(start.value(4), "1C_Stack");
    EXPECT_EQ(board->m_pathInputFile, input);
}

// A "New" that saved nothing leaves the board without a file name: the batch's end has no
// stack to follow and reports none missing.
TEST_F(BoardBatch, ABoardWithoutAStackFileEndsTheBatchQuietly)
{
    board->SetStackFile(QString());
    board->SetMethod(model::Method::TwoD);
    board->m_pathBatchFile = install.path("batch.tbf");
    board->RunBatch(false);
    ASSERT_EQ(Calls(), 2 + 3);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(board->m_pathGitterFile, QString());
    EXPECT_EQ(board->Method(), model::Method::TwoD);
    EXPECT_FALSE(board->IsLockedForRun());
}

// While a batch runs, the loop radio's handler lays out the rows of the job's loop, and takes
// nothing from the dialog: the job's members stay as the batch set them.
TEST_F(BoardBatch, LoopRadioDuringABatchLaysOutTheJobsRowsOnly)
{
    board->m_bBatchRunning = TRUE;
    board->SetLoopMode(board::LoopMode::PolarAngle);
    board->m_flAStart = 5.0;
    Edit("polarAngleLoopStartEdit")->setText("77");  // not taken while the batch runs
    board->OnLoopMode(board::LoopMode::PolarAngle);
    EXPECT_TRUE(Visible("polarAngleLoopStartEdit"));
    EXPECT_FALSE(Visible("polarAngleIncidenceEdit"));
    EXPECT_FALSE(Visible("wavelengthLoopStartEdit"));
    EXPECT_TRUE(Visible("wavelengthEdit"));
    EXPECT_DOUBLE_EQ(board->m_flAStart, 5.0);
    EXPECT_EQ(board->LoopMode(), board::LoopMode::PolarAngle);
    board->m_bBatchRunning = FALSE;
}

TEST_F(BoardBatch, CancelOnTheBoardStopsBeforeTheNextJob)
{
    board->m_pathBatchFile = install.path("batch.tbf");
    qputenv("TALVEN_STANDIN_DELAY_MS", "200");
    // The first pass of the event loop comes while the first job's solver runs.
    support::Later cancel(0, [this] { Click("cancelButton"); });
    board->RunBatch(false);
    qunsetenv("TALVEN_STANDIN_DELAY_MS");
    EXPECT_EQ(Calls(), 1);  // the first step of job one; neither its next step nor job two
    ExpectBoardReset();
}

TEST_F(BoardBatch, CancelledDialogRunsNothing)
{
    auto& picker = support::ScriptedFilePicker::Install();
    picker.answer(install.path("batch.tbf"));
    support::ModalAnswer<CDlgBatch> answer([](CDlgBatch& dlg) {
        support::Control<QPushButton>(dlg, "loadBatchFileButton")->click();  // "Load" shows the chosen file
        EXPECT_TRUE(support::Control<QLineEdit>(dlg, "batchFileEdit")->text().endsWith("batch.tbf"));
        support::Control<QPushButton>(dlg, "cancelButton")->click();
    });
    Click("batchButton");
    EXPECT_EQ(picker.requests().size(), 1u);
    if (!picker.requests().empty()) {
        EXPECT_EQ(picker.requests()[0].caption, "Batch-File Selection");
    }
    support::ScriptedFilePicker::Uninstall();
    EXPECT_EQ(board->m_pathBatchFile, "Cancel");
    EXPECT_EQ(Calls(), 0);
    EXPECT_TRUE(recorder.empty());
    ExpectBoardReset();
}

// A batch that runs no job (a cancelled dialog, a batch file that does not read) leaves the
// board with its stack, and the board still says which: not "not load" over a stack that
// "Start" goes on running.
TEST_F(BoardBatch, ABatchOfNoJobLeavesTheStackNamed)
{
    const QString own = UseOwnStack(Stack1DBytes());
    board->EnableControl("activeStackFileLabel", true);  // as selecting the file does
    for (const char* button : {"cancelButton", "runBatchButton"}) {
        support::ModalAnswer<CDlgBatch> answer([button](CDlgBatch& dlg) {
            support::Control<QLineEdit>(dlg, "batchFileEdit")->setText("nothing.tbf");
            support::Control<QPushButton>(dlg, button)->click();
        });
        recorder.clear();
        Click("batchButton");
        EXPECT_EQ(Text("activeStackFileLabel"), own) << button;
        EXPECT_TRUE(Enabled("activeStackFileLabel")) << button;
        EXPECT_EQ(board->m_pathGitterFile, own);
        EXPECT_FALSE(board->IsLockedForRun());
        EXPECT_EQ(recorder.texts().size(), QLatin1String(button) == "cancelButton" ? 0 : 1);
    }
    EXPECT_EQ(Calls(), 0);
}

// The issue of a batch whose last job loops over a wildcard: the board's own stack has none,
// and the board's own loop comes back with it, so the next Start runs the board's loop.
TEST_F(BoardBatch, TheBoardsOwnLoopComesBackAfterAWildcardJob)
{
    const QString own = install.path("Stack/own.tst");
    WriteAll(own, "'1D_Stack'\n0.500000\n0\n");
    board->SetStackFile(own);
    board->CheckStackType();
    board->SetLoopMode(board::LoopMode::Wavelength);
    board->m_flWStart = 0.6, board->m_flWEnd = 0.7, board->m_flWStep = 0.1;
    board->UpdateData(FALSE);
    board->UpdateControls();
    const QString startField = Edit("wavelengthLoopStartEdit")->text();
    WriteAll(install.path("batch.tbf"), "a.job 0 0 0.4 0.5 0.1\nb.job 0 3 0.1 0.2 0.1\n");
    board->m_pathBatchFile = install.path("batch.tbf");
    board->RunBatch(false);
    ASSERT_EQ(Calls(), 2 + 2);
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(board->LoopMode(), board::LoopMode::Wavelength);
    EXPECT_TRUE(Button("lambdaLoopRadio")->isChecked());
    EXPECT_EQ(Edit("wavelengthLoopStartEdit")->text(), startField);

    board->EnableControl("startButton", true);
    Click("startButton");
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(Calls(), 2 + 2 + 2);  // the board's own wavelength loop, 0.6 and 0.7
    EXPECT_EQ(ReadAll(own), "'1D_Stack'\n0.500000\n0\n");
}

// A job runs only on files Start would accept: an output-control file that is missing, a
// folder, empty, garbage or cut, a result line naming a folder, an input file that is missing
// or begins with a byte-order mark stop the batch at that job with one message naming the
// job, the file and the line; nothing of the job is written (no header in any file) and the
// jobs before it keep their results.
TEST_F(BatchRunTest, AJobRunsOnlyOnFilesStartWouldAccept)
{
    const QString out = Path("Output/bad.ctr");
    const QString in = Path("Input/bad.in");
    const QString tail = "\n\nNothing was started. The output editor (\"Edit\") writes the file "
                         "anew with OK.";
    QList<QByteArray> folderLine = OutCtrBytes(Path("Results/bad.res"), -4).split('\n');
    folderLine[3] = "'" + Path("Results").toUtf8() + "'";
    const struct {
        const char* what;
        std::function<void()> spoil;
        QString message;  // before "\n\nJob 2: <job file>"
    } cases[] = {
        {"output-control file missing", [&] { QFile::remove(out); }, "File not found: " + out},
        {"output-control file a folder",
         [&] { QFile::remove(out); QDir().mkpath(out); }, "Read Error " + out},
        {"output-control file empty", [&] { WriteAll(out, ""); },
         "Read Error\n" + out + "\nThe file is empty; an output-control file has 15 lines, and "
         "17 when it asks for a project file." + tail},
        {"output-control file garbage", [&] { WriteAll(out, "garbage\nall\nover\n"); },
         "Read Error\n" + out + "\nLine 1 (lfout) does not hold .t. or .f.: garbage" + tail},
        {"output-control file cut after three lines",
         [&] { WriteAll(out, OutCtrBytes(Path("Results/bad.res"), -4).split('\n').mid(0, 3).join('\n')); },
         "Read Error\n" + out + "\nThe file ends after line 3; an output-control file has 15 "
         "lines, and 17 when it asks for a project file." + tail},
        {"result line naming a folder", [&] { WriteAll(out, folderLine.join('\n')); },
         "No valid path in \"Save Result in:\":\n" + Path("Results") +
         "\nIt is a folder, not a file.\n\nLine 4 of the output-control file\n" + out +
         "\nnames it as the result file. Choose the result file with \"...\" beside \"Save "
         "Result in:\". Nothing was started."},
        {"input file missing", [&] { QFile::remove(in); }, "File not found: " + in},
        {"input file with a byte-order mark",
         [&] { WriteAll(in, "\xEF\xBB\xBF" + InputFileBytes()); },
         "The input file\n" + in + "\nbegins with a byte-order mark (as Windows editors save "
         "files), which the solver programs would read as part of its first line.\n\nSave it "
         "without the mark (as UTF-8 without BOM, or ANSI)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(out).removeRecursively();
        QDir(Path("Results")).removeRecursively();
        QDir().mkpath(Path("Results"));
        // Appending, so that the header stays above the rows.
        AddJob("good", Stack1DBytes(), "good.res", 4);
        AddJob("bad", Stack1DBytes(), "bad.res", 4);
        c.spoil();
        recorder.clear();
        host.runs = 0;
        const auto callsBefore = f.install.calls().size();
        RunBatch("good 0 0 0.4 0.4 0.1\nbad 0 0 0.4 0.4 0.1\n", true);
        EXPECT_EQ(recorder.texts(), QStringList({c.message + "\n\nJob 2: " + Path("bad")}));
        EXPECT_EQ(host.runs, 1);
        EXPECT_EQ(f.install.calls().size(), callsBefore + 1);
        // Only the job that ran wrote a result file, with its header.
        EXPECT_EQ(QDir(Path("Results")).entryList(QDir::Files), QStringList({"good.res"}));
        EXPECT_TRUE(ReadAll(Path("Results/good.res")).startsWith("item #1\n"));
        EXPECT_FALSE(ReadAll(f.p.m_pathResultFile).contains("item #2"));
    }
}

// A result folder that does not exist is made for a job, as for every run, and the rows go
// there.
TEST_F(BatchRunTest, AJobsMissingResultFolderIsMade)
{
    AddJob("job", Stack1DBytes(), "made/r");
    ASSERT_FALSE(QFileInfo::exists(Path("Results/made")));
    RunBatch("job 0 0 0.4 0.5 0.1\n");
    EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(ReadAll(Path("Results/made/r")).count('\n'), 3);
}

// The user types a wavelength loop of 0.4 to 0.5 in steps of 0.1, orders -3 and 3 and an angle
// of 12, and runs a batch (one that runs its jobs to the end, one that an error stops): the
// fields show afterwards what was typed, not the values the board held before the typing, nor
// the jobs'; and the next Start runs the typed loop.
TEST_F(BoardBatch, TheFieldsShowWhatWasTypedBeforeTheBatch)
{
    UseOwnStack(Stack1DBytes());
    board->EnableControl("startButton", true);
    const std::pair<const char*, const char*> typed[] = {
        {"wavelengthLoopStartEdit", "0.4"}, {"wavelengthLoopEndEdit", "0.5"},
        {"wavelengthLoopStepEdit", "0.1"},  {"lowestRayleighOrderEdit", "-3"},
        {"highestRayleighOrderEdit", "3"},  {"polarAngleIncidenceEdit", "12.00000"},
    };
    const struct {
        const char* what;
        QByteArray batch;
        int jobSteps;
        int messages;
    } cases[] = {
        {"a batch run to its end", "a.job 0 0 0.2 0.4 0.02\nb.job 0 1 1 3 1\n", 11 + 3, 0},
        {"a batch an error stopped", "a.job 0 1 5 15 1\nmissing.job 0 0 0.4 0.4 0.1\n", 11, 1},
    };
    int calls = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [field, text] : typed)
            Edit(field)->setText(text);
        WriteAll(install.path("batch.tbf"), c.batch);
        support::ModalAnswer<CDlgBatch> answer([this](CDlgBatch& dlg) {
            support::Control<QLineEdit>(dlg, "batchFileEdit")->setText(install.path("batch.tbf"));
            support::Control<QPushButton>(dlg, "runBatchButton")->click();
        });
        recorder.clear();
        Click("batchButton");
        calls += c.jobSteps;
        ASSERT_EQ(Calls(), calls);
        EXPECT_EQ(recorder.texts().size(), c.messages) << recorder.texts().join('|').toStdString();
        for (const auto& [field, text] : typed)
            EXPECT_EQ(Text(field).toStdString(), text) << field;
        EXPECT_EQ(Text("rayleighOrdersNegLabel").toStdString(), "Neg");
        EXPECT_EQ(Text("rayleighOrdersPosLabel").toStdString(), "Pos");
        EXPECT_TRUE(Visible("dynamicOrdersCheck"));
        if (c.messages == 0) {
            QApplication::processEvents();  // the layout follows the controls shown again
            support::SaveRender(*board, QStringLiteral("board-after-batch"));
        }

        recorder.clear();
        Click("startButton");
        EXPECT_TRUE(recorder.empty()) << recorder.texts().join('|').toStdString();
        const QList<StandinCall> log = StandinInstall::ReadCalls(install.path("standin.log"));
        ASSERT_EQ(log.size(), calls + 2);
        for (int i = 0; i < 2; ++i) {
            const StandinCall& step = log[calls + i];
            EXPECT_EQ(step.name, "TALVEN_1D");
            EXPECT_EQ(step.arguments.value(0), i == 0 ? "0.400000" : "0.500000");
            // orders, polar angle, azimuth, wavelength
            EXPECT_EQ(step.inputValues.mid(0, 5),
                      QStringList({"-3", "3", "12.000000", "0.000000",
                                   i == 0 ? "0.400000" : "0.500000"}));
        }
        calls += 2;
    }

    // A value the board refuses is said where it was typed, and no batch begins.
    Edit("wavelengthLoopStepEdit")->setText("x");
    // Runs only inside a dialog's own event loop, and closes whatever came up.
    support::Later dialogShown(0, [] {
        if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dlg->reject();
    });
    recorder.clear();
    Click("batchButton");
    EXPECT_FALSE(dialogShown.ran());
    EXPECT_EQ(recorder.texts().size(), 1);
    EXPECT_EQ(Calls(), calls);
    EXPECT_FALSE(board->IsLockedForRun());
}
