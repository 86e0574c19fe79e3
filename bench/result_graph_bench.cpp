// The result graph's outside graph control (QCustomPlot behind our adapter) loading a curve
// of 1,000,000 points, in ascending, descending and appended order (a second run appended
// over the same range), against QCustomPlot's own bulk data call on the same points with the
// sorted flag set right: within 1.5 times in every order. And the first paint of such a
// curve with the result graph's 3-pixel pen against the same paint with a 1-pixel pen: within
// 2 times. The wide pen's line is filled from the coverage of its pixels, worked out as the
// painter's rasterizer works it out (CResultCurveGraph), to the same pixels.
// Run by hand:  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEN_BENCH=ON
//               cmake --build build-bench --target bench_result_graph
//               build-bench/bench/bench_result_graph
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <cmath>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "views/QcpGraphControl.h"

namespace {

constexpr int kPoints = 1000000;
enum Order { kAscending = 0, kDescending = 1, kAppended = 2 };

// The points of a result file as the dialog hands them to the control (x and y alternating,
// as floats), and as doubles for the library's own call.
struct Points {
    std::vector<double> x, y;
    std::vector<float> xy;
};

Points MakePoints(int order)
{
    Points p;
    p.x.reserve(kPoints);
    p.y.reserve(kPoints);
    p.xy.reserve(2 * kPoints);
    for (int i = 0; i < kPoints; ++i) {
        double t = double(i) / kPoints;
        if (order == kDescending)
            t = 1.0 - t;
        else if (order == kAppended)
            t = i < kPoints / 2 ? 2.0 * t : 2.0 * t - 1.0;
        p.x.push_back(400.0 + 400.0 * t);
        p.y.push_back(0.5 + 0.4 * std::sin(t * 500.0) + (order == kAppended && i >= kPoints / 2 ? 0.05 : 0.0));
        p.xy.push_back(float(p.x.back()));
        p.xy.push_back(float(p.y.back()));
    }
    return p;
}

// The adapter's call against the library's bulk call, measured in turn in every iteration.
void BM_GraphLoad(benchmark::State& state)
{
    const int order = int(state.range(0));
    const Points p = MakePoints(order);
    const QVector<double> keys(p.x.begin(), p.x.end()), values(p.y.begin(), p.y.end());
    double ours = 0.0, bulk = 0.0;
    for (auto _ : state) {
        QElapsedTimer t;
        {
            CQcpGraphControl control;
            const std::int16_t h = control.CreateCurve();
            t.start();
            control.AddPoints(h, p.xy.data(), kPoints);
            ours += double(t.nsecsElapsed());
            if (control.Plot()->graph(0)->dataCount() != kPoints)
                state.SkipWithError("points lost");
        }
        {
            QCustomPlot plot;
            QCPGraph* graph = plot.addGraph();
            t.restart();
            graph->setData(keys, values, order == kAscending);
            bulk += double(t.nsecsElapsed());
        }
    }
    state.counters["ratio"] = ours / bulk;
}
BENCHMARK(BM_GraphLoad)->Arg(kAscending)->Arg(kDescending)->Arg(kAppended)
    ->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// One painting of the whole plot, as the dialog's first show does, with the pen size the
// dialog gives a curve at start-up (index 2: 3 pixels) or a 1-pixel pen (index 0).
void BM_GraphPaint(benchmark::State& state)
{
    const Points p = MakePoints(kAscending);
    CQcpGraphControl control;
    const std::int16_t h = control.CreateCurve();
    control.SetCurveColor(h, 0x0000FF);
    control.SetCurvePenSize(h, std::int16_t(state.range(0)));
    control.AddPoints(h, p.xy.data(), kPoints);
    control.Redraw(0);
    for (auto _ : state) {
        const QPixmap pixmap = control.Plot()->toPixmap(800, 500);
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
}
BENCHMARK(BM_GraphPaint)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same two paintings measured in turn in every iteration, so that a busy machine slows
// both alike: the ratio is the 3-pixel paint over the 1-pixel one.
void BM_GraphPaintInTurn(benchmark::State& state)
{
    const Points p = MakePoints(kAscending);
    CQcpGraphControl wide, thin;
    for (auto [control, size] : {std::pair{&wide, 2}, std::pair{&thin, 0}}) {
        const std::int16_t h = control->CreateCurve();
        control->SetCurveColor(h, 0x0000FF);
        control->SetCurvePenSize(h, std::int16_t(size));
        control->AddPoints(h, p.xy.data(), kPoints);
        control->Redraw(0);
    }
    double wideTime = 0.0, thinTime = 0.0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(wide.Plot()->toPixmap(800, 500).cacheKey());
        wideTime += double(t.nsecsElapsed());
        t.restart();
        benchmark::DoNotOptimize(thin.Plot()->toPixmap(800, 500).cacheKey());
        thinTime += double(t.nsecsElapsed());
    }
    state.counters["ratio"] = wideTime / thinTime;
}
BENCHMARK(BM_GraphPaintInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
