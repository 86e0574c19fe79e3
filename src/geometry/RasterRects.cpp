#include "geometry/RasterRects.h"

#include <cstddef>

namespace stack::geometry {

std::vector<RasterBlock> MergeRasterRuns(const Raster& raster, int n, std::uint32_t drawn)
{
    std::vector<RasterBlock> blocks;
    if (n < 1 || raster.size() != static_cast<size_t>(n) * size_t(n))
        return blocks;
    auto isDrawn = [drawn](std::uint8_t v) { return v < 32 && ((drawn >> v) & 1u) != 0; };

    // Blocks that reached the previous row, left to right: a run of this row extends the one
    // with its column when width and value agree. Both lists are ordered by column, so one
    // walk over them finds every partner.
    std::vector<size_t> open, next;
    for (int k = 0; k < n; ++k) {
        const std::uint8_t* row = raster.data() + static_cast<size_t>(k) * size_t(n);
        size_t o = 0;
        next.clear();
        for (int j = 0; j < n;) {
            const std::uint8_t v = row[j];
            int end = j + 1;
            while (end < n && row[end] == v)
                ++end;
            if (isDrawn(v)) {
                while (o < open.size() && blocks[open[o]].column < j)
                    ++o;
                if (o < open.size() && blocks[open[o]].column == j &&
                    blocks[open[o]].columns == end - j && blocks[open[o]].value == v) {
                    ++blocks[open[o]].rows;
                    next.push_back(open[o]);
                } else {
                    blocks.push_back(RasterBlock{k, j, 1, end - j, v});
                    next.push_back(blocks.size() - 1);
                }
            }
            j = end;
        }
        open.swap(next);
    }
    return blocks;
}

CellItem BlockItem(const RasterBlock& block, int n)
{
    const float side = static_cast<float>(n);
    const float left = static_cast<float>(block.column) / side;
    const float top = 1.0f - static_cast<float>(block.row) / side;
    const float right = static_cast<float>(block.column + block.columns) / side;
    const float bottom = 1.0f - static_cast<float>(block.row + block.rows) / side;
    return CellItem{left, top, right, bottom};
}

}  // namespace stack::geometry
