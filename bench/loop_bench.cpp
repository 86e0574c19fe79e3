// A serial loop of 200 solver runs over the stand-in solver, against the cheapest way to do
// the same: starting the same program 200 times and waiting for each, nothing else. The
// loop's extra work per step (input-file rewrite, progress, event loop) should stay within
// 1.3 times a bare start.
// Run by hand:  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEN_BENCH=ON
//               cmake --build build-bench --target bench_loop && build-bench/bench/bench_loop
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "board/settings/BoardParams.h"
#include "board/runs/LoopRunner.h"
#include "board/window/RunUi.h"
#include "support/InstallFiles.h"

namespace {

constexpr int kSteps = 200;

struct NullUi : board::RunUi {
    void ShowProgress(int) override {}
    void SolverFailed() override {}
    void RunStarting() override {}
    void RunEnded(bool) override {}
    void RunAborted() override {}
    void HideProgressBar() override {}
    void SetResultFileButtons(bool) override {}
    void EnableEnergyErrorShow() override {}
    bool StopRequested() override { return false; }
    void ClearStopRequest() override {}
};

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// An installation folder with the solver, talven.ctr, the input, stack and output files.
struct Installation {
    QTemporaryDir dir;
    CBoardParams p;

    Installation()
    {
        const QString d = dir.path();
        QDir(d).mkpath("Input");
        QDir(d).mkpath("Results");
        QFile::copy(QStringLiteral(TALVEN_STANDIN_SOLVER), d + "/TALVEN_1D");
        p.m_pathWorkDir = d;
        p.m_pathSolverExe = d + "/TALVEN_1D.exe";
        p.m_pathInputFile = d + "/Input/input.txt";
        p.m_pathGitterFile = d + "/grating.tst";
        p.m_pathOutCtrFile = d + "/output.ctr";
        p.m_pathResultFile = d + "/Results/test";
        p.m_iLoopMode = 0;
        p.m_flWStart = 0.2;
        p.m_flWStep = 0.001;
        p.m_flWEnd = 0.2 + 0.001 * (kSteps - 1);
        p.m_bSilent = true;
        Write(p.m_pathInputFile, support::InputFileBytes());
        Write(p.m_pathGitterFile, "'1D_Stack'\n0.500000 // Grating Periode x in um\n0 // layers\n");
        Write(p.m_pathOutCtrFile, ".t. // lfout\n4 // iout\n.f. // info\n'" +
                                      p.m_pathResultFile.toUtf8() +
                                      "'\n0\n.t.\n-1\n1\n0\n0\n'0'\n'0'\n'0'\n'0'\n2\n.f.\n'0'\n");
        Write(d + "/talven.ctr", support::CtrFileBytes(p));
    }
};

void BareStarts(const Installation& inst)
{
    const QString program = inst.p.m_pathWorkDir + "/TALVEN_1D";
    for (int i = 0; i < kSteps; ++i) {
        QProcess process;
        process.setWorkingDirectory(inst.p.m_pathWorkDir);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(program, {QString::asprintf("%f", 0.2 + 0.001 * i), "0", "0"});
        process.waitForFinished(-1);
    }
}

void BM_BareStart200(benchmark::State& state)
{
    Installation inst;
    for (auto _ : state)
        BareStarts(inst);
}

void BM_SerialLoop200(benchmark::State& state)
{
    Installation inst;
    NullUi ui;
    for (auto _ : state) {
        board::LoopRunner runner(inst.p, ui);
        runner.RunLoop(0, 0, 0, QString());
    }
}

// Both, one after the other in every iteration, so a changing machine load hits both alike.
// The counter "ratio" is the loop's time over the bare starts' time.
void BM_LoopOverBare(benchmark::State& state)
{
    Installation inst;
    NullUi ui;
    double bare = 0.0, loop = 0.0;
    for (auto _ : state) {
        // Each half starts with nothing left to write, so neither pays for the other's files.
        ::sync();
        QElapsedTimer t;
        t.start();
        BareStarts(inst);
        bare += double(t.nsecsElapsed());
        ::sync();
        t.restart();
        board::LoopRunner(inst.p, ui).RunLoop(0, 0, 0, QString());
        loop += double(t.nsecsElapsed());
    }
    state.counters["ratio"] = loop / bare;
}

BENCHMARK(BM_BareStart200)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_SerialLoop200)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LoopOverBare)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Prints the ratio of the two after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end())
                std::printf("loop / bare start, interleaved: %.3f (target <= 1.3)\n",
                            double(ratio->second));
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double bare = 0, loop = 0;
        for (const auto& [name, t] : m_times) {
            if (name.find("BM_BareStart200") == 0)
                bare = t;
            if (name.find("BM_SerialLoop200") == 0)
                loop = t;
        }
        if (bare > 0 && loop > 0)
            std::printf("loop / bare start, separate runs: %.3f (target <= 1.3)\n", loop / bare);
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
