// Start's checks of the files a run takes, on a stack of 100,000 layers that names 10 n&k
// files, and on one that names an n&k file per layer, against the least the checks must do:
// one read of the stack and a stat of each distinct file it names. The checks should stay
// within 2 times that floor. Start is stopped right after its checks (its input-file writer
// refuses), so nothing else is timed.
// Run by hand:  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEN_BENCH=ON
//               cmake --build build-bench --target bench_start_checks
//               build-bench/bench/bench_start_checks
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include "BareFile.h"
#include "BenchRatios.h"
#include "board/runs/CalculationStart.h"
#include "board/settings/BoardParams.h"
#include "board/window/RunUi.h"

namespace {

constexpr int kLayers = 100000;

// An installation with a 1D stack of kLayers thin films, each with its index from an n&k file
// (files distinct n&k files in all, named relative to the installation folder).
struct Installation {
    QTemporaryDir dir;
    CBoardParams p;
    QStringList nkFiles;

    explicit Installation(int files)
    {
        const QString d = dir.path();
        for (const char* sub : {"Input", "Output", "Stack", "Results", "NKData"})
            QDir(d).mkpath(sub);
        p.m_pathWorkDir = d;
        p.m_pathInputFile = d + "/Input/input.txt";
        p.m_pathGitterFile = d + "/Stack/big.tst";
        p.m_pathOutCtrFile = d + "/Output/output.ctr";
        p.m_pathResultFile = d + "/Results/test";
        p.m_flWStart = 0.4, p.m_flWEnd = 0.4, p.m_flWStep = 0.1;
        p.m_bSilent = true;
        bench::WriteFixture(p.m_pathInputFile, "-1 // iomin\n1 // iomax\n0.0 // theta\n0.0 // phi\n0.4 // lambda\n");
        bench::WriteFixture(p.m_pathOutCtrFile, ".t. // lfout\n-4 // iout\n.f. // info\n'" +
                                      p.m_pathResultFile.toUtf8() +
                                      "'\n0\n.t.\n-1\n1\n0\n0\n'0'\n'0'\n'0'\n'0'\n2\n.f.\n'0'\n");
        for (int k = 0; k < files; ++k) {
            nkFiles << QStringLiteral("NKData/m%1.nk").arg(k);
            bench::WriteFixture(d + "/" + nkFiles.last(), "0.4 1.5 0.0\n0.8 1.5 0.0\n");
        }
        QByteArray stack = "'1D_Stack'\n0.500000             // Grating Periode x in um\n" +
                           QByteArray::number(kLayers) +
                           "                // Number of layers\n0\n(1.000000,0.000000)\n"
                           "1.000000             // Thickness Superstrat#####\n0\n"
                           "(1.500000,0.000000)\n1.000000             // Thickness Substrat#####\n";
        for (int i = 0; i < kLayers; ++i) {
            stack += "1                    // #####                  layer " +
                     QByteArray::number(i) + " #####\n";
            stack += "0.100000             // Thickness\n";
            stack += "1                    // Refraction Index Type\n";
            stack += "'" + nkFiles[i % files].toUtf8() + "'    // Refraction Index File\n";
            stack += "(1.450000,0.000000)  // Refractive Index\n";
            stack += "0.000000             // Shift\n";
        }
        bench::WriteFixture(p.m_pathGitterFile, stack);
    }
};

// The floor: the stack read once, and a stat of each distinct file it names.
void ReadAndStat(const Installation& inst)
{
    QFile f(inst.p.m_pathGitterFile);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    benchmark::DoNotOptimize(bytes.size());
    const QByteArray folder = QFile::encodeName(inst.p.m_pathWorkDir) + '/';
    for (const QString& nk : inst.nkFiles) {
        struct stat st {};
        benchmark::DoNotOptimize(::stat((folder + QFile::encodeName(nk)).constData(), &st));
    }
}

// Start up to its first write: the input-file writer refuses, so Start ends there.
void StartChecks(Installation& inst, board::RunUi& ui)
{
    board::StartCalculation(inst.p, ui, [] { return false; });
}

void BM_BareReadAndStats(benchmark::State& state)
{
    Installation inst(int(state.range(0)));
    for (auto _ : state)
        ReadAndStat(inst);
}

void BM_StartChecks(benchmark::State& state)
{
    Installation inst(int(state.range(0)));
    board::QuietRunUi ui;
    for (auto _ : state)
        StartChecks(inst, ui);
}

// Both in turn in every iteration, so a changing machine load hits both alike.
void BM_StartChecksOverFloor(benchmark::State& state)
{
    Installation inst(int(state.range(0)));
    board::QuietRunUi ui;
    double floor = 0.0, checks = 0.0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ReadAndStat(inst);
        floor += double(t.nsecsElapsed());
        t.restart();
        StartChecks(inst, ui);
        checks += double(t.nsecsElapsed());
    }
    state.counters["ratio"] = checks / floor;
}

BENCHMARK(BM_BareReadAndStats)->Arg(10)->Arg(kLayers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartChecks)->Arg(10)->Arg(kLayers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartChecksOverFloor)
    ->Arg(10)
    ->Arg(kLayers)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, {{"BM_StartChecks", "BM_BareReadAndStats", 2.0}});
}
