// Reading and parsing every value of a control file of the largest allowed size, against the
// cheapest way to do part of the same work: splitting the file into lines and nothing else.
// Run by hand:  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEN_BENCH=ON
//               cmake --build build-bench --target bench_textfile && build-bench/bench/bench_textfile
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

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

const QString& ControlFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.ctr"));
        QByteArray data;
        for (int i = 0; i < CTextFile::kMaxLines; ++i)
            data.append(kBlock[i % kBlockSize].text).append('\n');
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            std::abort();
        return p;
    }();
    return path;
}

void BM_ReadAndParseEveryValue(benchmark::State& state)
{
    const QString& path = ControlFile();
    for (auto _ : state) {
        CTextFile file(path, CTextFile::modeRead);
        const int n = file.GetLineCount();
        if (n != CTextFile::kMaxLines)
            state.SkipWithError("line count");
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
        if (ok != n)
            state.SkipWithError("a value did not parse");
    }
}
BENCHMARK(BM_ReadAndParseEveryValue)->Unit(benchmark::kMillisecond);

void BM_BareLineSplit(benchmark::State& state)
{
    const QString& path = ControlFile();
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("open");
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
}
BENCHMARK(BM_BareLineSplit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
