// The result graph's peak memory with a result file of 10,000,000 points, above the same
// dialog opened on an empty list: the counter "bytes_per_point" should stay within 30 (the
// floor is the file's bytes while they are parsed and the points as floats, some 28). Each
// dialog opens in a process of its own (this program started again with "--peak-rss"), which
// reports its own peak resident size.
// Run by hand:  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEN_BENCH=ON
//               cmake --build build-bench --target bench_result_graph_memory
//               build-bench/bench/bench_result_graph_memory
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ChildRun.h"
#include "views/Grtest5Dlg.h"

namespace {

constexpr qint64 kPoints = 10000000;

class FileList : public CResultFileList {
public:
    QStringList files;
    int GetResultFileCount() const override { return int(files.size()); }
    QString GetResultFile(int index) const override { return files.value(index); }
    void RemoveResultFile(int index) override { files.removeAt(index); }
};

// A result file as a wavelength scan writes it: a comment line, then "x y" per line.
QString WriteResultFile(const QString& dir)
{
    const QString path = dir + QStringLiteral("/scan.txt");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write("// wavelength efficiency\n");
    QByteArray chunk;
    char line[64];
    for (qint64 i = 0; i < kPoints; ++i) {
        const double x = 400.0 + 400.0 * double(i) / double(kPoints);
        const double y = 0.5 + 0.4 * std::sin(double(i) * 1e-3);
        chunk.append(line, std::snprintf(line, sizeof line, "%f %f\n", x, y));
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    return path;
}

// The peak resident size in bytes of this program started again on the file (none: empty).
double PeakOfDialog(const QString& file)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-rss"), file});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1.0;
    return p.readAllStandardOutput().trimmed().toDouble();
}

void BM_GraphPeakMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = WriteResultFile(dir.path());
    double empty = 0.0, loaded = 0.0;
    for (auto _ : state) {
        empty = PeakOfDialog(QString());
        loaded = PeakOfDialog(file);
        if (empty < 0 || loaded < 0)
            state.SkipWithError("a dialog process failed");
    }
    state.counters["empty_MB"] = empty / 1e6;
    state.counters["loaded_MB"] = loaded / 1e6;
    state.counters["file_MB"] = double(QFile(file).size()) / 1e6;
    state.counters["bytes_per_point"] = (loaded - empty) / double(kPoints);
}
BENCHMARK(BM_GraphPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The child: opens the dialog on the file (or on an empty list) and prints its peak.
int ReportPeak(int argc, char** argv, const char* file)
{
    QApplication app(argc, argv);
    FileList list;
    if (*file)
        list.files << QString::fromLocal8Bit(file);
    {
        CGrtest5Dlg dialog(&list);
        if (*file && dialog.HeldCurves() != 1)
            return 1;
    }
    std::printf("%.0f\n", bench::PeakResident());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::ChildOrBenchmarks(argc, argv, "--peak-rss", ReportPeak, [](int& n, char** v) {
        QApplication app(n, v);
        benchmark::Initialize(&n, v);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
