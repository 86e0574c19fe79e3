#pragma once
// A raster drawn as few rectangles: cells of equal value next to each other in a row become
// one run, and runs of equal columns and value in consecutive rows become one rectangle. The
// picture is the same as one rectangle per cell; a 2048 x 2048 preview stays a few thousand
// chart items instead of four million.

#include <cstdint>
#include <vector>

#include "geometry/SuperEllipse.h"

namespace stack::geometry {

// Cells (row, column) to (row + rows, column + columns) of one value; row 0 is the top row.
struct RasterBlock {
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    std::uint8_t value = 0;
};

// The blocks of the n x n raster in the raster's order (by first row, then column), leaving
// out the values whose bit is clear in drawn (bit v for value v; values above 31 are never
// drawn). The raster must hold n * n cells; otherwise nothing is returned.
std::vector<RasterBlock> MergeRasterRuns(const Raster& raster, int n, std::uint32_t drawn);

// A block as a chart item in cell fractions, y upwards: left, top, right, bottom.
struct CellItem {
    float x1, y1, x2, y2;
};
CellItem BlockItem(const RasterBlock& block, int n);

}  // namespace stack::geometry
