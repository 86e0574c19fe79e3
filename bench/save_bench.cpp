// Saving against the cheapest durable way to put the same bytes on the disk: writing them to
// a temporary file, one sync and a rename. Three files: a small file saved beside 10 and
// beside 100,000 other files (below); a stack of the usual kinds of layers,
// saved by the stack editor as its OK saves it (3000 layers, 1.1 MB; and 44,000, 46,000 and
// 65,000 layers, 16.5, 17.2 and 24.3 MB, on both sides of 16 MiB, where a file held whole in
// one growing buffer got slower by the byte), and the profile slicer's sequence file of a sine
// grating at 100, 110 and 400 times the slicer bench's size (15.4, 16.9 and 61 MB). Each pair
// is measured in turn in every iteration, so that a changing load of the machine hits both
// alike; the counter "ratio" is the save's time over the bare write's and should stay within 2
// at every size.
// Run by hand:  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEN_BENCH=ON
//               cmake --build build-bench --target bench_save && build-bench/bench/bench_save
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "BareFile.h"
#include "BenchRatios.h"
#include "StackSample.h"
#include "stack/editor/StackEditorModel.h"
#include "stack/files/StackFile.h"
#include "geometry/ProfileSlicer.h"
#include "platform/SafeFile.h"

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

// Runs save and then the bare write of what save wrote, in turn, and sets the counters.
template <typename Save>
void InTurn(benchmark::State& state, const QString& dir, Save&& save)
{
    const QString saved = dir + QStringLiteral("/saved");
    const QString bare = dir + QStringLiteral("/bare");
    if (!save(saved))
        std::abort();
    const QByteArray bytes = FileBytes(saved);
    double saveTime = 0.0, bareTime = 0.0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!save(saved))
            state.SkipWithError("the save failed");
        saveTime += double(t.nsecsElapsed());
        t.restart();
        if (!bench::DurableWrite(bare, bytes))
            state.SkipWithError("the bare write failed");
        bareTime += double(t.nsecsElapsed());
    }
    state.counters["ratio"] = saveTime / bareTime;
    state.counters["save_ms"] = saveTime / 1e6 / double(state.iterations());
    state.counters["bare_ms"] = bareTime / 1e6 / double(state.iterations());
    state.counters["bytes"] = double(bytes.size());
}

// The stack editor's own save, the one its OK takes, from the editor's layer list.
void BM_StackSaveOverDurableWrite(benchmark::State& state)
{
    StackData stack = bench::MakeStack(int(state.range(0)));
    stack::CStackEditorModel editor(model::Method::Classic1D, QString());
    editor.m_flPeriodX = stack.periodX;
    editor.m_superstrate = stack.superstrate;
    editor.m_substrate = stack.substrate;
    editor.List().Load(std::move(stack.layers));
    QTemporaryDir dir;
    InTurn(state, dir.path(), [&](const QString& path) { return editor.Save(path); });
}
BENCHMARK(BM_StackSaveOverDurableWrite)->Arg(3000)->Arg(44000)->Arg(46000)->Arg(65000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The slicer bench's sine grating: teeth of 32 points with the same heights each.
ProfileSet Grating(int teeth)
{
    constexpr int kPointsPerTooth = 32;
    ProfileSet set;
    const int points = teeth * kPointsPerTooth + 1;
    set.counts.push_back(points);
    for (int i = 0; i < points; ++i) {
        set.x.push_back(double(i) / (points - 1));
        set.z.push_back(0.5 - 0.5 * std::cos(2.0 * M_PI * (i % kPointsPerTooth) / kPointsPerTooth));
    }
    return set;
}

// The writing of the slicer's sequence file alone (its slicing is a few per cent of it).
void BM_SlicerWriteOverDurableWrite(benchmark::State& state)
{
    constexpr int kBaseTeeth = 8;
    const SlicingResult r = ComputeSlices(Grating(kBaseTeeth * int(state.range(0))), 100, 0.0);
    std::vector<CRefractionData> media(2);
    media[0].m_strMaterialID = QStringLiteral("#1");
    media[1].m_strMaterialID = QStringLiteral("#2");
    media[1].m_flN = 1.5f;
    QTemporaryDir dir;
    InTurn(state, dir.path(),
           [&](const QString& path) { return r.ok && WriteSlices(path, r.layers, media); });
}
BENCHMARK(BM_SlicerWriteOverDurableWrite)->Arg(100)->Arg(110)->Arg(400)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(10);

// A small file (an input file's 30 lines) saved as every file the program writes whole is
// saved, in a folder beside 10 and beside 100,000 other files, against a bare durable write
// in the same folder. The save should cost the same beside either: the "ratio" of each within
// 2, and the save beside 100,000 within 1.2 times the save beside 10 (printed after the table).
void BM_SmallSaveBesideFiles(benchmark::State& state)
{
    const int others = int(state.range(0));
    QTemporaryDir dir;
    for (int i = 0; i < others; ++i) {
        const QByteArray name = QFile::encodeName(dir.filePath(QStringLiteral("other%1.txt").arg(i)));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            std::abort();
        ::close(fd);
    }
    QByteArray bytes;
    for (int i = 0; i < 30; ++i)
        bytes += QByteArray::number(0.1 * i, 'f', 6).leftJustified(20, ' ') + " // value " +
                 QByteArray::number(i) + '\n';
    InTurn(state, dir.path(),
           [&](const QString& path) { return platform::WriteFileAtomically(path, bytes); });
}
BENCHMARK(BM_SmallSaveBesideFiles)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(400);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(
        argc, argv, {{"BM_SmallSaveBesideFiles/100000", "BM_SmallSaveBesideFiles/10", 1.2}});
}
