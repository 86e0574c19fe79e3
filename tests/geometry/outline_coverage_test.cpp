// The coverage of a filled outline's pixels against the painter's own smoothing rasterizer:
// the alpha the painter leaves when it fills the outline in opaque black on a transparent
// image is its coverage of each pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <random>
#include <string>

#include "geometry/OutlineCoverage.h"

using geometry::OutlineCoverage;

namespace {

// Fills the path with both and returns the number of pixels that differ; the region worked
// out may be a part of the image only.
int Differences(const QPainterPath& path, const QRect& region, QImage* ours = nullptr)
{
    QImage painted(64, 48, QImage::Format_ARGB32_Premultiplied);
    painted.fill(0);
    {
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::black);
    }
    OutlineCoverage coverage(region.left(), region.top(), region.width(), region.height());
    std::vector<OutlineCoverage::Point> contour;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo() && !contour.empty()) {
            coverage.AddContour(contour);
            contour.clear();
        }
        contour.push_back(OutlineCoverage::OnGrid(e.x, e.y));
    }
    coverage.AddContour(contour);
    int differ = 0;
    int rows = 0;
    coverage.Render([&](int y, const std::uint8_t* values) {
        EXPECT_EQ(y, region.top() + rows++);
        for (int x = 0; x < region.width(); ++x) {
            const int alpha = qAlpha(painted.pixel(region.left() + x, y));
            differ += alpha != values[x];
            if (ours)
                ours->setPixel(region.left() + x, y, qRgba(0, 0, 0, values[x]));
        }
    });
    EXPECT_EQ(rows, region.height());
    return differ;
}

}  // namespace

TEST(OutlineCoverage, MatchesThePaintersFillPixelForPixel)
{
    // Shapes whose edges run every way: steep, flat, upright, level, on pixel borders and
    // between them, crossing themselves (windings of two, and of opposite signs), left of
    // and above the image, several contours; each worked out over the whole image and over
    // a part of it.
    const auto polygon = [](std::initializer_list<QPointF> points) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addPolygon(QPolygonF(points));
        path.closeSubpath();
        return path;
    };
    QPainterPath twoRects;
    twoRects.setFillRule(Qt::WindingFill);
    twoRects.addRect(QRectF(3.3, 4.7, 20.5, 11.25));
    twoRects.addRect(QRectF(10.1, 8.9, 30.6, 20.3));  // overlap: winding two
    QPainterPath opposite = polygon({{5, 5}, {40, 5}, {40, 30}, {5, 30}});
    opposite.addPolygon(QPolygonF({QPointF(12.4, 10.6), QPointF(12.4, 20.2), QPointF(33.7, 20.2),
                                   QPointF(33.7, 10.6)}));  // the other way round: a hole
    opposite.closeSubpath();
    const struct {
        const char* name;
        QPainterPath path;
    } shapes[] = {
        {"triangle", polygon({{2.2, 3.1}, {50.7, 9.4}, {17.3, 44.9}})},
        {"steep and flat", polygon({{10.01, 1.5}, {10.9, 46.2}, {60.3, 45.7}, {61.1, 44.8}})},
        {"on pixel borders", polygon({{4, 4}, {30, 4}, {30, 20}, {4, 20}})},
        {"crossing itself", polygon({{3.5, 40.25}, {55.125, 2.75}, {58.3, 41.6}, {1.7, 3.3}})},
        {"star", polygon({{32, 2}, {41.3, 44.1}, {5.2, 17.9}, {58.8, 17.9}, {22.7, 44.1}})},
        {"reaching out", polygon({{-20.6, -5.3}, {70.4, 12.2}, {30.3, 60.7}, {-8.1, 30.4}})},
        {"two overlapping rectangles", twoRects},
        {"a hole", opposite},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(Differences(shape.path, QRect(0, 0, 64, 48)), 0);
        EXPECT_EQ(Differences(shape.path, QRect(9, 7, 30, 19)), 0);
    }
}

TEST(OutlineCoverage, MatchesThePaintersFillOfRandomZigzags)
{
    // Stroked zigzags of many tall, thin, overlapping strokes, as a dense curve's line is.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> y(-6.0, 54.0);
    for (int n = 0; n < 40; ++n) {
        QPainterPath line;
        line.moveTo(-3.0, y(random));
        for (double x = -2.0; x < 68.0; x += 0.37)
            line.lineTo(x, y(random));
        QPen pen(Qt::black, 1.5 + n % 5);
        pen.setJoinStyle(n % 2 ? Qt::MiterJoin : Qt::BevelJoin);
        pen.setCapStyle(n % 3 ? Qt::SquareCap : Qt::FlatCap);
        const QPainterPath outline = QPainterPathStroker(pen).createStroke(line);
        SCOPED_TRACE("zigzag " + std::to_string(n));
        EXPECT_EQ(Differences(outline, QRect(0, 0, 64, 48)), 0);
    }
}
