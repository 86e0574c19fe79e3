// Reading and parsing every value of a control file, against the cheapest way to do part of
// the same work: splitting the file into lines and nothing else. Three sizes: 640 lines (a
// stack file), 10,240 lines and the largest allowed file (655,360 lines). The parse should
// stay within 2 times the bare split at every size.
// Run by hand:  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEN_BENCH=ON
//               cmake --build build-bench --target bench_textfile && build-bench/bench/bench_textfile
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchRatios.h"
#include "model/TextFile.h"

namespace {

// One block of lines of the kinds control files hold, with the type each is read as.
struct Sample {
    const char* text;
    int type;
};
const Sample kBlock[] = {
    {"21                   // orders", valInt},
    {"0.632800             // wavelength", valFloat},
    {".t.                  // pol_te: TE-calculation", valLogical},
    {"(1.500000,0.010000)  // index", valComplex},
    {"'/home/user/Stack/grating.stk'  // stack file", valString},
    {"  0.250000 0.500000", valFloat2},
    {"0.000000 0.100000 0.400000 0.500000 U", valFloat4},
    {"3 -4                 // order pair", valIntPair},
    {"12.345678901234", valDouble},
    {"0.100000 0.200000 0.300000 0.400000 0.500000 0.600000", valFloat6},
};
constexpr int kBlockSize = sizeof kBlock / sizeof kBlock[0];

// The file of so many lines, written once per size.
QString ControlFile(int lines)
{
    static QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("%1.ctr").arg(lines));
    if (QFile::exists(p))
        return p;
    QByteArray data;
    for (int i = 0; i < lines; ++i)
        data.append(kBlock[i % kBlockSize].text).append('\n');
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        std::abort();
    return p;
}

// Reads the file and parses every value; false when a line did not read as it should.
bool ParseEveryValue(const QString& path, int lines)
{
    CTextFile file(path, CTextFile::modeRead);
    const int n = file.GetLineCount();
    if (n != lines)
        return false;
    int ok = 0;
    for (int i = 0; i < n; ++i) {
        union {
            int i[6];
            float f[6];
            double d;
        } v;
        QString s;
        const int type = kBlock[i % kBlockSize].type;
        ok += file.ReadValue(i, type, type == valString ? static_cast<void*>(&s)
                                                        : static_cast<void*>(&v));
        benchmark::DoNotOptimize(v);
    }
    return ok == n;
}

// The file read and split into lines, nothing else.
void BareSplit(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray data = f.readAll();
    std::vector<QByteArray> lines;
    const char* p = data.constData();
    const char* end = p + data.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!nl)
            nl = end;
        lines.emplace_back(p, nl - p);
        p = nl + 1;
    }
    benchmark::DoNotOptimize(lines.data());
}

void BM_ReadAndParseEveryValue(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const QString path = ControlFile(lines);
    for (auto _ : state)
        if (!ParseEveryValue(path, lines))
            state.SkipWithError("a line did not read");
}
BENCHMARK(BM_ReadAndParseEveryValue)->Arg(640)->Arg(10240)->Arg(CTextFile::kMaxLines)
    ->Unit(benchmark::kMicrosecond);

void BM_BareLineSplit(benchmark::State& state)
{
    const QString path = ControlFile(int(state.range(0)));
    for (auto _ : state)
        BareSplit(path);
}
BENCHMARK(BM_BareLineSplit)->Arg(640)->Arg(10240)->Arg(CTextFile::kMaxLines)
    ->Unit(benchmark::kMicrosecond);

// Both in turn in every iteration, so that a changing load of the machine hits both alike;
// the counter "ratio" is the parse's time over the split's.
void BM_ParseOverSplit(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const QString path = ControlFile(lines);
    double parse = 0.0, split = 0.0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        BareSplit(path);
        split += double(t.nsecsElapsed());
        t.restart();
        if (!ParseEveryValue(path, lines))
            state.SkipWithError("a line did not read");
        parse += double(t.nsecsElapsed());
    }
    state.counters["ratio"] = parse / split;
}
BENCHMARK(BM_ParseOverSplit)->Arg(640)->Arg(10240)->Arg(CTextFile::kMaxLines)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, {{"BM_ReadAndParseEveryValue", "BM_BareLineSplit", 2.0}});
}
