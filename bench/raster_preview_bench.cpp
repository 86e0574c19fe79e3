// The 2D layer previews at their highest resolution: a 2048 x 2048 raster of two rotated
// super-ellipses on a background, painted through the chart control as merged runs of equal
// colour (one rectangle per run), against drawing the same picture as one QImage scaled into
// the same plot rectangle. Run by hand in a Release build; the target is within 2 times.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/RasterRects.h"
#include "geometry/SuperEllipse.h"
#include "views/DgmCtrl.h"

using namespace stack::geometry;

namespace {

constexpr int kSide = 2048;
const platform::COLORREF kColors[4] = {0, 0xFFFFFF, 0x0000FF, 0xFFFF00};

const Raster& Picture()
{
    static Raster raster;
    if (raster.empty())
        RasterizeEllipses(true, {0.8, 0.6, 0.0, 0.0, 30.0, 2.5}, {0.3, 0.45, 0.2, 0.1, -15.0, 1.5},
                          kSide, raster);
    return raster;
}

// The chart's items as the ellipse page makes them: every value drawn, merged into blocks.
struct Items {
    std::vector<float> rects;
    std::vector<platform::COLORREF> colors;
};

Items MakeItems()
{
    Items items;
    for (const RasterBlock& b : MergeRasterRuns(Picture(), kSide, 0xE)) {
        const CellItem c = BlockItem(b, kSide);
        items.rects.insert(items.rects.end(), {c.x1, c.y1, c.x2, c.y2});
        items.colors.push_back(kColors[b.value]);
    }
    return items;
}

void HandOver(CDgmCtrl& chart, const Items& items)
{
    CDiagramData d;
    chart.GetData(&d);
    d.dwFlags = DGF_VALID | DGF_X_GRID | DGF_Y_GRID | DGF_RECTANGLES | DGF_FILL_LAST;
    d.flXmin = 0;
    d.flXmax = 1;
    d.flYmin = 0;
    d.flYmax = 1;
    d.nItems = static_cast<unsigned>(items.colors.size());
    d.pData = items.rects.data();
    d.pColors = items.colors.data();
    d.bFooter = 0;
    d.bTickLabels = 1;
    d.pszTitle = QStringLiteral("Layer (y vs. x)");
    chart.SetData(&d);
}

void ChartPaint(benchmark::State& state)
{
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    const Items items = MakeItems();
    CDgmCtrl chart;
    chart.resize(size);
    HandOver(chart, items);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(0xF0F0F0);
        QPainter p(&image);
        chart.Paint(p, QRect(QPoint(0, 0), size), false);
    }
    state.counters["items"] = static_cast<double>(items.colors.size());
}
BENCHMARK(ChartPaint)
    ->Name("RasterPreview/ChartRuns")
    ->Arg(260)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond);

// The same picture, one pixel per cell.
QImage CellImage()
{
    QImage cells(kSide, kSide, QImage::Format_RGB32);
    const Raster& raster = Picture();
    for (int k = 0; k < kSide; ++k) {
        QRgb* line = reinterpret_cast<QRgb*>(cells.scanLine(k));
        for (int j = 0; j < kSide; ++j)
            line[j] = platform::ToQColor(kColors[raster[size_t(k) * kSide + size_t(j)]]).rgb();
    }
    return cells;
}

// The same chart (frame, grid, labels, title) holding nothing but an empty framed item, and
// the picture drawn as one image scaled into its plot rectangle.
void ChartImage(benchmark::State& state)
{
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    const QImage cells = CellImage();
    Items frameOnly;
    frameOnly.rects = {0, 0, 0, 0};
    frameOnly.colors = {0};
    CDgmCtrl chart;
    chart.resize(size);
    HandOver(chart, frameOnly);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(0xF0F0F0);
        QPainter p(&image);
        chart.Paint(p, QRect(QPoint(0, 0), size), false);
        p.drawImage(chart.PlotRect(), cells);
    }
}
BENCHMARK(ChartImage)
    ->Name("RasterPreview/ChartImage")
    ->Arg(260)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond);

// The scaled image alone, without the chart around it.
void ScaledImage(benchmark::State& state)
{
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    const QImage cells = CellImage();
    const QRect plot(QPoint(size.width() / 10, size.height() / 10), size * 0.8);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(0xF0F0F0);
        QPainter p(&image);
        p.drawImage(plot, cells);
    }
}
BENCHMARK(ScaledImage)
    ->Name("RasterPreview/BareImage")
    ->Arg(260)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond);

// The raster alone, and the runs alone.
void RasterOnly(benchmark::State& state)
{
    Raster raster;
    for (auto _ : state) {
        RasterizeEllipses(true, {0.8, 0.6, 0.0, 0.0, 30.0, 2.5}, {0.3, 0.45, 0.2, 0.1, -15.0, 1.5},
                          kSide, raster);
        benchmark::DoNotOptimize(raster.data());
    }
}
BENCHMARK(RasterOnly)->Name("RasterPreview/Raster")->Unit(benchmark::kMillisecond);

void RunsOnly(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<RasterBlock> blocks = MergeRasterRuns(Picture(), kSide, 0xE);
        benchmark::DoNotOptimize(blocks.data());
    }
}
BENCHMARK(RunsOnly)->Name("RasterPreview/Runs")->Unit(benchmark::kMillisecond);

// What one keystroke in an ellipse edit costs before painting: raster, runs, items, SetData.
void Update(benchmark::State& state)
{
    CDgmCtrl chart;
    Raster raster;
    for (auto _ : state) {
        RasterizeEllipses(true, {0.8, 0.6, 0.0, 0.0, 30.0, 2.5}, {0.3, 0.45, 0.2, 0.1, -15.0, 1.5},
                          kSide, raster);
        Items items;
        for (const RasterBlock& b : MergeRasterRuns(raster, kSide, 0xE)) {
            const CellItem c = BlockItem(b, kSide);
            items.rects.insert(items.rects.end(), {c.x1, c.y1, c.x2, c.y2});
            items.colors.push_back(kColors[b.value]);
        }
        HandOver(chart, items);
    }
}
BENCHMARK(Update)->Name("RasterPreview/RasterAndItems")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
