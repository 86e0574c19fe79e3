// The profile slicer on a sine grating of T teeth with 32 points each, at 1x, 4x and 16x the
// teeth (so the profile points and the partition edges of every slice grow alike), against
// writing a file of the same lines with nothing else. The criterion is 0, so every slice is
// 1/NMax of the height and the number of slices stays the same at every size (the page's
// criterion would make the slices of many narrow teeth thicker, and the work smaller). Run by
// hand in a Release build; the complexity fit says how the time grows with the size.
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/ProfileSlicer.h"

namespace {

constexpr int kBaseTeeth = 8;
constexpr int kPointsPerTooth = 32;

ProfileSet Grating(int teeth)
{
    ProfileSet set;
    const int points = teeth * kPointsPerTooth + 1;
    set.counts.push_back(points);
    for (int i = 0; i < points; ++i) {
        // Every tooth has the same heights, so the extrema of all teeth fall together.
        const int inTooth = i % kPointsPerTooth;
        set.x.push_back(double(i) / (points - 1));
        set.z.push_back(0.5 - 0.5 * std::cos(2.0 * M_PI * inTooth / kPointsPerTooth));
    }
    return set;
}

constexpr float kCriterion = 0.0f;

void BM_ComputeSlices(benchmark::State& state)
{
    const ProfileSet set = Grating(kBaseTeeth * int(state.range(0)));
    for (auto _ : state) {
        const SlicingResult r = ComputeSlices(set, 100, kCriterion);
        benchmark::DoNotOptimize(r.layers.data());
    }
    state.SetComplexityN(int64_t(set.x.size()));
}
BENCHMARK(BM_ComputeSlices)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void BM_SliceProfiles(benchmark::State& state)
{
    const int teeth = kBaseTeeth * int(state.range(0));
    const ProfileSet set = Grating(teeth);
    const std::vector<CRefractionData> media(2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grating.seq"));
    size_t layers = 0;
    for (auto _ : state) {
        const SlicingResult r = SliceProfiles(1, set.counts, set.x, set.z, 100, kCriterion, path, media);
        if (!r.ok)
            state.SkipWithError("slicing failed");
        layers = r.layers.size();
    }
    state.SetComplexityN(int64_t(set.x.size()));
    state.counters["layers"] = double(layers);
    state.counters["edges"] = double(2 * teeth);
}
BENCHMARK(BM_SliceProfiles)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// The same file's bytes (as many layers and partitions), formatted and written bare.
void BM_BareSequenceWrite(benchmark::State& state)
{
    const int teeth = kBaseTeeth * int(state.range(0));
    const SlicingResult r = ComputeSlices(Grating(teeth), 100, kCriterion);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bare.seq"));
    for (auto _ : state) {
        QByteArray out;
        char line[64];
        for (const SliceLayer& l : r.layers) {
            for (const SlicePartition& p : l.partitions) {
                out += "0                    // '#1'   *Direct Input*\n(1.000000,0.000000)  // Refraction Index\n";
                out.append(line, std::snprintf(line, sizeof line, "%f\n", p.rightEdge));
            }
            out.append(line, std::snprintf(line, sizeof line, "%f\n", l.top - l.bottom));
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size())
            state.SkipWithError("write failed");
    }
    state.SetComplexityN(int64_t(teeth * kPointsPerTooth + 1));
}
BENCHMARK(BM_BareSequenceWrite)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();
