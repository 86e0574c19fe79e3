// Opening a stack as the stack editor does (its model's Open: the header, the media, every
// layer into the list and the comment), at 50 MB and at 200 MB. A stack that large stays
// within the 655,360 lines a control file may hold only when most of it is text, so there are
// two stacks: "names", the usual layer kinds each with a long name, and "comment", a few
// thousand layers under a long comment. Each opening runs in a process of its own (this
// program started again with "--open"), as the first large file of a session, and reports the
// processor time of Open and its peak resident size; both sizes are opened in turn, three
// times, and the fastest of each counts.
//   "ratio", the time of the larger over the time of the smaller, should stay within 4.5
//     (the file is 4 times larger);
//   "small_peak" and "large_peak", the peak above that of the same process opening nothing
//     over the file's size, should stay within 2.3. Names are held as two bytes per
//     character, so a stack that is nine tenths names cannot go much below 2.1.
// Below, the editor's opening and its OK in this process against their floors.
// Run by hand:  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEN_BENCH=ON
//               cmake --build build-bench --target bench_stack_read
//               build-bench/bench/bench_stack_read
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "BareFile.h"
#include "BenchRatios.h"
#include "ChildRun.h"
#include "StackSample.h"
#include "platform/MessageBox.h"
#include "stack/editor/StackEditorModel.h"
#include "stack/files/StackFile.h"

namespace {

enum Shape { kNames = 0, kComment = 1 };

// The stack of that shape and size in MB, written once.
QString StackFile(Shape shape, int megabytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("%1-%2.tst").arg(int(shape)).arg(megabytes));
    if (QFile::exists(path))
        return path;
    const qint64 bytes = qint64(megabytes) * 1000000;
    const CStackFile io(model::Method::Classic1D, false);
    StackData stack;
    if (shape == kNames) {
        // Names of 3000 characters keep 200 MB well within the line limit.
        constexpr int kName = 3000;
        const QString sample = dir.filePath(QStringLiteral("sample.tst"));
        if (!io.Write(sample, bench::MakeStack(100, kName, 0)))
            std::abort();
        stack = bench::MakeStack(int(bytes * 100 / QFile(sample).size()), kName, 0);
    } else {
        constexpr int kLayers = 2000;
        stack = bench::MakeStack(kLayers, 20, int(bytes / 1001));
    }
    if (!io.Write(path, stack))
        std::abort();
    return path;
}

// What one opening in a process of its own gives: the processor time of Open (the opening
// runs on one thread, so on an idle machine that is its time; on a busy one the time of the
// window stretches with the load, the processor time does not), the time of the window, and
// the peak resident size.
struct Opening {
    double seconds = -1.0;
    double wall = -1.0;
    double peak = -1.0;
};

// This program started again on the file (none: an empty name), which opens it and reports.
Opening OpenInChild(const QString& file)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), file});
    Opening o;
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return o;
    const QList<QByteArray> words = p.readAllStandardOutput().simplified().split(' ');
    if (words.size() == 3) {
        o.seconds = words[0].toDouble();
        o.wall = words[1].toDouble();
        o.peak = words[2].toDouble();
    }
    return o;
}

void BM_StackOpen(benchmark::State& state)
{
    const Shape shape = Shape(state.range(0));
    const QString small = StackFile(shape, 50);
    const QString large = StackFile(shape, 200);
    const double empty = OpenInChild(QString()).peak;
    Opening smallest, largest;
    double smallPeak = 0.0, largePeak = 0.0;
    // The fastest of each: a busy machine only slows an opening down.
    for (auto _ : state) {
        const Opening s = OpenInChild(small);
        const Opening l = OpenInChild(large);
        if (empty < 0 || s.seconds < 0 || l.seconds < 0) {
            state.SkipWithError("an opening process failed");
            break;
        }
        if (smallest.seconds < 0 || s.seconds < smallest.seconds)
            smallest = s;
        if (largest.seconds < 0 || l.seconds < largest.seconds)
            largest = l;
        smallPeak = std::max(smallPeak, s.peak - empty);
        largePeak = std::max(largePeak, l.peak - empty);
    }
    const double smallSize = double(QFile(small).size());
    const double largeSize = double(QFile(large).size());
    state.counters["small_s"] = smallest.seconds;
    state.counters["large_s"] = largest.seconds;
    state.counters["large_wall_s"] = largest.wall;
    state.counters["ratio"] = largest.seconds / smallest.seconds;
    state.counters["small_peak"] = smallPeak / smallSize;
    state.counters["large_peak"] = largePeak / largeSize;
    state.SetLabel(shape == kNames ? "names" : "comment");
}
BENCHMARK(BM_StackOpen)->Arg(kNames)->Arg(kComment)->Iterations(3)
    ->Unit(benchmark::kSecond)->UseRealTime();

// The stack editor's opening and its OK on the "names" stacks of 50 and 200 MB, in this
// process, each against its floor: opening (Open, up to a list ready to show) against a bare
// read of the file split into lines; OK (the overwrite question answered Yes, the check for a
// change made on disk since the file was read, the save and the note of what was saved)
// against a bare durable write of the same bytes. OK comes on a file last changed more than two
// seconds before it was opened, the usual case, and as "JustSaved" on one saved just before
// it was opened. Five runs of each; compare their medians with another build's.
std::optional<stack::CStackEditorModel> OpenEditor(const QString& file)
{
    std::optional<stack::CStackEditorModel> editor(std::in_place, model::Method::Classic1D, file);
    if (!editor->Open())
        editor.reset();
    return editor;
}

void BM_EditorOpen(benchmark::State& state)
{
    const QString file = StackFile(kNames, int(state.range(0)));
    for (auto _ : state) {
        std::optional<stack::CStackEditorModel> editor = OpenEditor(file);
        state.PauseTiming();
        if (!editor)
            state.SkipWithError("the stack did not open");
        editor.reset();
        state.ResumeTiming();
    }
}

void BM_BareReadLines(benchmark::State& state)
{
    const QString file = StackFile(kNames, int(state.range(0)));
    for (auto _ : state)
        if (bench::BareReadLines(file) <= 0)
            state.SkipWithError("the stack could not be read");
}

void EditorOk(benchmark::State& state, bool justSaved)
{
    const QString file = StackFile(kNames, int(state.range(0)));
    const QByteArray native = QFile::encodeName(file);
    const platform::MessageBoxHandler before = platform::SetMessageBoxHandler(
        [](QWidget*, const QString&, const QString&, unsigned) { return platform::IDYES; });
    for (auto _ : state) {
        state.PauseTiming();
        struct stat st {};
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        if (justSaved) {
            ::utimensat(AT_FDCWD, native.constData(), nullptr, 0);
        } else if (::stat(native.constData(), &st) == 0) {
            const double age = double(now.tv_sec - st.st_ctim.tv_sec) +
                               double(now.tv_nsec - st.st_ctim.tv_nsec) / 1e9;
            if (age < 2.2)
                ::usleep(useconds_t((2.2 - age) * 1e6));
        }
        std::optional<stack::CStackEditorModel> editor = OpenEditor(file);
        QString name = file;
        state.ResumeTiming();
        if (!editor || !editor->ConfirmAndSave(nullptr, name, QFileInfo(file).path()))
            state.SkipWithError("the OK failed");
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    platform::SetMessageBoxHandler(before);
}

void BM_EditorOk(benchmark::State& state)
{
    EditorOk(state, false);
}

void BM_EditorOkJustSaved(benchmark::State& state)
{
    EditorOk(state, true);
}

void BM_BareDurableWrite(benchmark::State& state)
{
    const QString file = StackFile(kNames, int(state.range(0)));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = in.readAll();
    const QString bare = file + QStringLiteral(".bare");
    for (auto _ : state)
        if (!bench::DurableWrite(bare, bytes))
            state.SkipWithError("the bare write failed");
    QFile::remove(bare);
}

BENCHMARK(BM_EditorOpen)->Arg(50)->Arg(200)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareReadLines)->Arg(50)->Arg(200)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditorOk)->Arg(50)->Arg(200)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditorOkJustSaved)->Arg(50)->Arg(200)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDurableWrite)->Arg(50)->Arg(200)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

double ProcessorSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The child: opens the stack (or nothing) and prints the times of Open and its peak.
int OpenAndReport(int argc, char** argv, const char* file)
{
    QApplication app(argc, argv);
    double seconds = 0.0, wall = 0.0;
    {
        stack::CStackEditorModel model(model::Method::Classic1D, QString::fromLocal8Bit(file));
        const double cpu = ProcessorSeconds();
        QElapsedTimer t;
        t.start();
        // The "comment" stack's comment is longer than the editor keeps, which it says in a
        // message and counts as read in part: answered here, and the layers read are what
        // counts.
        platform::SetMessageBoxHandler(
            [](QWidget*, const QString&, const QString&, unsigned) { return platform::IDOK; });
        const bool whole = model.Open();
        if (!whole && model.List().Count() == 0)
            return 1;
        seconds = ProcessorSeconds() - cpu;
        wall = double(t.nsecsElapsed()) / 1e9;
    }
    std::printf("%.6f %.6f %.0f\n", seconds, wall, bench::PeakResident());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::ChildOrBenchmarks(argc, argv, "--open", OpenAndReport, [](int& n, char** v) {
        QApplication app(n, v);
        // Opening parses every line and makes a record of every layer; OK's save formats them
        // again; both are far above their floors, at about the same ratio at both sizes.
        return bench::RunBenchmarks(n, v,
                                    {{"BM_EditorOpen", "BM_BareReadLines", 40.0},
                                     {"BM_EditorOk", "BM_BareDurableWrite", 3.0},
                                     {"BM_EditorOkJustSaved", "BM_BareDurableWrite", 3.0}});
    });
}
