// A serial loop of 200 solver runs over the stand-in solver, against the cheapest way to do
// the same: starting the same program 200 times and waiting for each, nothing else. The
// loop's extra work per step (input-file rewrite, progress, event loop) should stay within
// 1.3 times a bare start. And a 400-step loop that writes a project file (each step's value,
// and the stand-in's results block) against the same loop without one: within 1.2 times.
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

#include "BareFile.h"
#include "BenchRatios.h"
#include "board/files/ProjectFile.h"
#include "board/settings/BoardParams.h"
#include "board/runs/LoopRunner.h"
#include "board/window/RunUi.h"
#include "support/InstallFiles.h"

namespace {

constexpr int kSteps = 200;
constexpr int kProjectSteps = 400;

// An installation folder with the solver, talven.ctr, the input, stack and output files.
struct Installation {
    QTemporaryDir dir;
    CBoardParams p;
    QString project;

    // A loop of so many steps; with a project file, the output-control file names it.
    explicit Installation(int steps = kSteps, bool withProject = false)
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
        p.SetLoopMode(board::LoopMode::Wavelength);
        p.m_flWStart = 0.2;
        p.m_flWStep = 0.001;
        p.m_flWEnd = 0.2 + 0.001 * (steps - 1);
        project = withProject ? d + "/Results/run.tpr" : QString();
        p.m_bSilent = true;
        bench::WriteFixture(p.m_pathInputFile, support::InputFileBytes());
        bench::WriteFixture(p.m_pathGitterFile, "'1D_Stack'\n0.500000 // Grating Periode x in um\n0 // layers\n");
        bench::WriteFixture(p.m_pathOutCtrFile, ".t. // lfout\n4 // iout\n.f. // info\n'" +
                                      p.m_pathResultFile.toUtf8() +
                                      "'\n0\n.t.\n-1\n1\n0\n0\n'0'\n'0'\n'0'\n'0'\n2\n" +
                                      (withProject ? ".t.\n'" + project.toUtf8() + "'\n"
                                                   : QByteArray(".f.\n'0'\n")));
        bench::WriteFixture(d + "/talven.ctr", support::CtrFileBytes(p));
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
    board::QuietRunUi ui;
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
    board::QuietRunUi ui;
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

// The 400-step loop with its project file against the same loop without one, measured in
// turn in every iteration; each project run starts from the project's head again.
void BM_ProjectLoopOverPlainLoop(benchmark::State& state)
{
    Installation plain(kProjectSteps, false);
    Installation withProject(kProjectSteps, true);
    board::QuietRunUi ui;
    double plainTime = 0.0, projectTime = 0.0;
    for (auto _ : state) {
        board::WriteProjectFile(withProject.project, withProject.p);
        ::sync();
        QElapsedTimer t;
        t.start();
        board::LoopRunner(plain.p, ui).RunLoop(0, 0, 0, QString());
        plainTime += double(t.nsecsElapsed());
        ::sync();
        t.restart();
        board::LoopRunner(withProject.p, ui).RunLoop(1, 0, 0, withProject.project);
        projectTime += double(t.nsecsElapsed());
    }
    state.counters["ratio"] = projectTime / plainTime;
}
BENCHMARK(BM_ProjectLoopOverPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, {{"BM_SerialLoop200", "BM_BareStart200", 1.3}});
}
