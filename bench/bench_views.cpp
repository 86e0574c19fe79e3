// The chart control painting a 1,000,000-point curve against one bare QPainter polyline of
// the same points into the same image, and reading a 1,000,000-line result file against a
// bare parse of the same numbers. Run by hand in a Release build.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "BenchRatios.h"
#include "views/DgmCtrl.h"
#include "views/ResultCurves.h"

namespace {

// One count for both comparisons: the curve's points in the chart and the lines of the result
// file, which the read benchmark checks it gets back exactly.
constexpr int kPoints = 1000000;
const QSize kImageSize(800, 600);

std::vector<float> CurveData()
{
    std::vector<float> xy;
    xy.reserve(2 * kPoints);
    for (int i = 0; i < kPoints; ++i) {
        xy.push_back(400.0f + 400.0f * i / kPoints);
        xy.push_back(0.5f + 0.4f * std::sin(i * 0.0005f));
    }
    return xy;
}

void BM_ChartPaint(benchmark::State& state)
{
    const std::vector<float> xy = CurveData();
    const unsigned counts[1] = {kPoints};
    // xy and counts are declared before the chart, so the pointers handed over in d stay valid
    // while it paints.
    CDgmCtrl chart;
    chart.resize(kImageSize);
    CDiagramData d;
    // Fetching the chart's current data first leaves every field not set below as the chart had
    // it.
    chart.GetData(&d);
    d.dwFlags = 0x803B;
    d.nItems = 1;
    d.pnPoints = counts;
    d.pData = xy.data();
    d.bTickLabels = 1;
    chart.SetData(&d);
    QImage image(kImageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Refilling before every paint makes each iteration start from the same pixels; the
        // painter ends with the iteration.
        image.fill(0xF0F0F0);
        QPainter p(&image);
        chart.Paint(p, QRect(QPoint(0, 0), kImageSize), false);
    }
}
BENCHMARK(BM_ChartPaint)->Unit(benchmark::kMillisecond);

void BM_BarePolyline(benchmark::State& state)
{
    const std::vector<float> xy = CurveData();
    // The same points, already in pixels of a plot of nearly the image's size.
    QPolygon polygon(kPoints);
    // A 30-pixel margin on every side leaves a 740 x 540 plot; x = 600 maps to 30 + 370 = 400, and
    // y from 0.1 to 0.9 fills the height, so y = 0.5 lands at 30 + 540 - 270 = 300.
    const int w = kImageSize.width() - 60, h = kImageSize.height() - 60;
    for (int i = 0; i < kPoints; ++i)
        polygon[i] = QPoint(30 + static_cast<int>((xy[2 * i] - 400.0f) / 400.0f * w),
                            30 + h - static_cast<int>((xy[2 * i + 1] - 0.1f) / 0.8f * h));
    QImage image(kImageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(0xF0F0F0);
        QPainter p(&image);
        p.setPen(QPen(QColor(200, 0, 255), 1));
        p.drawPolyline(polygon);
    }
}
BENCHMARK(BM_BarePolyline)->Unit(benchmark::kMillisecond);

// Presents the one fixture file as the whole list; removing does nothing, so the file stays for
// later iterations.
class OneFile : public CResultFileList {
public:
    QString path;
    int GetResultFileCount() const override { return 1; }
    QString GetResultFile(int) const override { return path; }
    void RemoveResultFile(int) override {}
};

// Written once, on the first call, into a folder that lives until the program ends; both read
// benchmarks then parse the same bytes, a "//" header and one "x y" line per point.
const QString& ResultFile()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("result.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QByteArray text = "// lambda  efficiency\n";
        char line[64];
        for (int i = 0; i < kPoints; ++i) {
            const int n = std::snprintf(line, sizeof line, "%.6f %.6f\n", 0.4 + 0.4 * i / kPoints,
                                        0.5 + 0.4 * std::sin(i * 0.0005));
            text.append(line, n);
        }
        f.write(text);
    }
    return path;
}

void BM_ReadResultCurves(benchmark::State& state)
{
    OneFile list;
    list.path = ResultFile();
    for (auto _ : state) {
        std::vector<ResultCurve> curves = ReadResultCurves(list);
        benchmark::DoNotOptimize(curves.data());
        // A short read would make the comparison with the bare parse meaningless, so the run is
        // marked failed.
        if (curves.size() != 1 || curves[0].PointCount() != kPoints)
            state.SkipWithError("wrong point count");
    }
}
BENCHMARK(BM_ReadResultCurves)->Unit(benchmark::kMillisecond);

// The floor for reading: the whole file at once, lines starting with "//" skipped, two floats per
// line.
void BM_BareParse(benchmark::State& state)
{
    const QString path = ResultFile();
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        std::vector<float> xy;
        const char* p = bytes.constData();
        const char* end = p + bytes.size();
        while (p < end) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (!eol)
                eol = end;
            if (!(eol - p >= 2 && p[0] == '/' && p[1] == '/')) {
                float x = 0, y = 0;
                auto r = std::from_chars(p, eol, x);
                const char* q = r.ptr;
                while (q < eol && *q == ' ')
                    ++q;
                std::from_chars(q, eol, y);
                xy.push_back(x);
                xy.push_back(y);
            }
            // After the last line p passes end, which ends the loop.
            p = eol + 1;
        }
        benchmark::DoNotOptimize(xy.data());
    }
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Widgets need a platform; offscreen is used unless one is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No pairs are given, so after the table only "ratio" counters would print, and none is set
    // here.
    return bench::RunBenchmarks(argc, argv);
}
