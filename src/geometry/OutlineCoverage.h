#pragma once
// How much of each pixel a filled outline covers, worked out the way the painter's smoothing
// rasterizer does it, to the same 0-255 values: the outline's points on a grid of 1/256 pixel,
// each edge cut where it crosses a pixel row and, within a row, a pixel column, every crossing
// floored to the grid counting from the edge's start, and each pixel's coverage the signed area
// the cut edges leave in it plus that of the whole rows to its left, taken as a magnitude and
// held to 255 (the non-zero rule). The result graph paints a wide pen's line with it: a dense
// curve's outline is a few thousand edges hundreds of rows tall, which the painter walks in
// full for every strip of rows its small cell pool holds, while here each edge is walked once.

#include <cstdint>
#include <functional>
#include <vector>

namespace geometry {

class OutlineCoverage {
public:
    static constexpr int kOne = 256;  // grid steps a pixel

    // A point on the grid: pixel coordinates times kOne.
    struct Point {
        std::int64_t x, y;
    };

    // A point in device pixels placed on the grid as the painter places an outline's points:
    // rounded to 1/64 pixel first.
    static Point OnGrid(double x, double y);

    // The pixels worked out: columns [left, left + width), rows [top, top + height).
    OutlineCoverage(int left, int top, int width, int height);

    // One closed contour: its last point joins its first.
    void AddContour(const std::vector<Point>& points);

    // Calls row(y, coverage) for each row of the pixels, from the top; coverage holds one
    // value a column, from the left.
    void Render(const std::function<void(int y, const std::uint8_t* coverage)>& row) const;

private:
    struct Edge {
        Point a, b;
        std::int64_t top, bottom;  // the rows it reaches
    };
    class Strip;

    int m_left, m_top, m_width, m_height;
    std::vector<Edge> m_edges;
};

}  // namespace geometry
