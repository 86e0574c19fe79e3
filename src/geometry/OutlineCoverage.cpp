#include "geometry/OutlineCoverage.h"

#include <QtGlobal>
#include <algorithm>

namespace geometry {

namespace {

constexpr int kShift = 8;        // log2(OutlineCoverage::kOne)
constexpr int kStripRows = 64;   // rows whose cells are held at once

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)  // b > 0
{
    const std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

// floor((p + k * q) / d) for k = 0, 1, 2, ... in turn, d > 0, without a division a step.
class Steps {
public:
    Steps(std::int64_t p, std::int64_t q, std::int64_t d)
        : m_value(FloorDiv(p, d)), m_rest(p - m_value * d), m_lift(FloorDiv(q, d)),
          m_rem(q - m_lift * d), m_d(d)
    {
    }
    // The current value; the next one comes with the next call.
    std::int64_t Take()
    {
        const std::int64_t value = m_value;
        m_value += m_lift;
        m_rest += m_rem;
        if (m_rest >= m_d) {
            m_rest -= m_d;
            ++m_value;
        }
        return value;
    }

private:
    std::int64_t m_value, m_rest, m_lift, m_rem, m_d;
};

}  // namespace

// The cells of a few rows: for each pixel the sum of the edges' heights in it (cover) and
// twice the area they leave to their left in it, on the grid; and for each row the cover of
// everything left of the pixels.
class OutlineCoverage::Strip {
public:
    Strip(int left, int width)
        : m_left(left), m_width(width), m_cells(std::size_t(width) * kStripRows)
    {
    }

    void Start(int first, int rows)
    {
        m_first = first;
        m_rows = rows;
        std::fill(m_cells.begin(), m_cells.end(), Sums{});
        std::fill(std::begin(m_leftCover), std::end(m_leftCover), 0);
    }

    // An edge, from a to b: its pieces in the strip's rows.
    void Line(const Point& a, const Point& b)
    {
        const std::int64_t ey1 = a.y >> kShift, ey2 = b.y >> kShift;
        const std::int64_t fy1 = a.y - ey1 * kOne, fy2 = b.y - ey2 * kOne;
        const std::int64_t r0 = m_first, r1 = m_first + m_rows - 1;
        if (ey1 == ey2) {
            if (ey1 >= r0 && ey1 <= r1)
                Scanline(ey1, a.x, fy1, b.x, fy2);
            return;
        }
        const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
        // Where the edge crosses a row's border, x is floored counting from the edge's start.
        if (dy > 0) {
            const std::int64_t rs = std::max(ey1, r0), re = std::min(ey2, r1);
            if (rs > re)
                return;
            const std::int64_t border = (rs == ey1 ? rs + 1 : rs) * kOne;
            Steps x((border - a.y) * dx, kOne * dx, dy);
            std::int64_t x1 = a.x, y1 = fy1;
            if (rs > ey1) {
                x1 = a.x + x.Take();
                y1 = 0;
            }
            for (std::int64_t r = rs; r <= re; ++r) {
                if (r == ey2) {
                    Scanline(r, x1, y1, b.x, fy2);
                    break;
                }
                const std::int64_t x2 = a.x + x.Take();
                Scanline(r, x1, y1, x2, kOne);
                x1 = x2;
                y1 = 0;
            }
        } else {
            const std::int64_t rs = std::min(ey1, r1), re = std::max(ey2, r0);
            if (rs < re)
                return;
            const std::int64_t border = (rs == ey1 ? rs : rs + 1) * kOne;
            Steps x((a.y - border) * dx, kOne * dx, -dy);
            std::int64_t x1 = a.x, y1 = fy1;
            if (rs < ey1) {
                x1 = a.x + x.Take();
                y1 = kOne;
            }
            for (std::int64_t r = rs; r >= re; --r) {
                if (r == ey2) {
                    Scanline(r, x1, y1, b.x, fy2);
                    break;
                }
                const std::int64_t x2 = a.x + x.Take();
                Scanline(r, x1, y1, x2, 0);
                x1 = x2;
                y1 = kOne;
            }
        }
    }

    // The coverage of row r of the strip.
    void Sweep(int r, std::uint8_t* out) const
    {
        std::int64_t cover = m_leftCover[r];
        const Sums* cells = &m_cells[std::size_t(r) * std::size_t(m_width)];
        for (int i = 0; i < m_width; ++i) {
            cover += cells[i].cover;
            std::int64_t value = (cover * (2 * kOne) - cells[i].area) >> (2 * kShift + 1 - 8);
            if (value < 0)
                value = -value;
            out[i] = std::uint8_t(std::min<std::int64_t>(value, 255));
        }
    }

private:
    // A piece of an edge within row ey, from (x1, y1) to (x2, y2), y within the row. Where
    // it crosses a column's border, y is floored counting from the piece's start.
    void Scanline(std::int64_t ey, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                  std::int64_t y2)
    {
        const std::int64_t ex1 = x1 >> kShift;
        if (ex1 == x2 >> kShift && y1 != y2) {  // the common case of a steep edge
            Cell(ex1, int(ey - m_first), y2 - y1, (x1 + x2 - 2 * ex1 * kOne) * (y2 - y1));
            return;
        }
        Cells(ey, x1, y1, x2, y2);
    }

    void Cells(std::int64_t ey, std::int64_t x1, std::int64_t y1, std::int64_t x2,
               std::int64_t y2)
    {
        if (y1 == y2)
            return;
        const std::int64_t ex1 = x1 >> kShift, ex2 = x2 >> kShift;
        const std::int64_t fx1 = x1 - ex1 * kOne, fx2 = x2 - ex2 * kOne;
        const std::int64_t dy = y2 - y1;
        const int row = int(ey - m_first);
        if (ex1 == ex2) {
            Cell(ex1, row, dy, (fx1 + fx2) * dy);
            return;
        }
        const std::int64_t dx = x2 - x1;
        if (dx > 0) {
            Steps y((kOne - fx1) * dy, kOne * dy, dx);
            std::int64_t at = y1 + y.Take();
            Cell(ex1, row, at - y1, (fx1 + kOne) * (at - y1));
            for (std::int64_t ex = ex1 + 1; ex < ex2; ++ex) {
                const std::int64_t next = y1 + y.Take();
                Cell(ex, row, next - at, kOne * (next - at));
                at = next;
            }
            Cell(ex2, row, y2 - at, fx2 * (y2 - at));
        } else {
            Steps y(fx1 * dy, kOne * dy, -dx);
            std::int64_t at = y1 + y.Take();
            Cell(ex1, row, at - y1, fx1 * (at - y1));
            for (std::int64_t ex = ex1 - 1; ex > ex2; --ex) {
                const std::int64_t next = y1 + y.Take();
                Cell(ex, row, next - at, kOne * (next - at));
                at = next;
            }
            Cell(ex2, row, y2 - at, (fx2 + kOne) * (y2 - at));
        }
    }

    void Cell(std::int64_t ex, int row, std::int64_t cover, std::int64_t area)
    {
        const std::int64_t column = ex - m_left;
        if (column < 0) {
            m_leftCover[row] += cover;  // only its height reaches the pixels right of it
            return;
        }
        if (column >= m_width)
            return;
        Sums& cell = m_cells[std::size_t(row) * std::size_t(m_width) + std::size_t(column)];
        cell.cover += cover;
        cell.area += area;
    }

    int m_left, m_width;
    int m_first = 0, m_rows = 0;
    struct Sums {
        std::int64_t cover = 0, area = 0;
    };
    std::vector<Sums> m_cells;
    std::int64_t m_leftCover[kStripRows] = {};
};

OutlineCoverage::Point OutlineCoverage::OnGrid(double x, double y)
{
    return {std::int64_t(qRound(x * 64)) * (kOne / 64), std::int64_t(qRound(y * 64)) * (kOne / 64)};
}

OutlineCoverage::OutlineCoverage(int left, int top, int width, int height)
    : m_left(left), m_top(top), m_width(std::max(0, width)), m_height(std::max(0, height))
{
}

void OutlineCoverage::AddContour(const std::vector<Point>& points)
{
    const std::int64_t right = std::int64_t(m_left) + m_width;
    const std::int64_t bottom = std::int64_t(m_top) + m_height;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[i + 1 < points.size() ? i + 1 : 0];
        if (a.y == b.y)
            continue;  // no height, no cover
        Edge e{a, b, std::min(a.y, b.y) >> kShift, std::max(a.y, b.y) >> kShift};
        // Edges out of the rows, or right of the pixels, change none of them.
        if (e.bottom < m_top || e.top >= bottom || (std::min(a.x, b.x) >> kShift) >= right)
            continue;
        m_edges.push_back(e);
    }
}

void OutlineCoverage::Render(const std::function<void(int, const std::uint8_t*)>& row) const
{
    if (m_width == 0 || m_height == 0)
        return;
    // The edges by the strip they start in.
    const int strips = (m_height + kStripRows - 1) / kStripRows;
    std::vector<std::vector<const Edge*>> starting(static_cast<std::size_t>(strips));
    for (const Edge& e : m_edges)
        starting[std::size_t(std::max<std::int64_t>(0, e.top - m_top) / kStripRows)].push_back(&e);
    std::vector<const Edge*> active;
    Strip strip(m_left, m_width);
    std::vector<std::uint8_t> out(std::size_t(m_width), 0);
    for (int s = 0; s < strips; ++s) {
        const int first = m_top + s * kStripRows;
        const int rows = std::min(kStripRows, m_top + m_height - first);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [first](const Edge* e) { return e->bottom < first; }),
                     active.end());
        active.insert(active.end(), starting[std::size_t(s)].begin(), starting[std::size_t(s)].end());
        strip.Start(first, rows);
        for (const Edge* e : active)
            strip.Line(e->a, e->b);
        for (int r = 0; r < rows; ++r) {
            strip.Sweep(r, out.data());
            row(first + r, out.data());
        }
    }
}

}  // namespace geometry
