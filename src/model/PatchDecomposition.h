#pragma once
// Background rectangles of a patch layer: the part of the unit cell that no patch covers,
// cut into rectangles the solvers can take one after another. Pure geometry on relative
// cell coordinates (0 to 1 in x and y, y growing upwards).

#include <vector>

namespace model {

// A patch as the layer record keeps it: left x, upper y, right x, lower y.
struct PatchRect {
    float x1, y1, x2, y2;
};

// A background rectangle in the order of the file's "y1,x1,y2,x2" lines:
// top y, left x, bottom y, right x.
struct CellRect {
    float top, left, bottom, right;
};

// The uncovered part of the cell, band by band from the top, left to right within a band,
// with columns of equal width merged where they meet. The patches must lie inside the cell,
// each with its upper edge above its lower and its left edge left of its right, and must not
// overlap. Throws std::bad_alloc when the working lists cannot be allocated.
std::vector<CellRect> BackgroundRectangles(const std::vector<PatchRect>& patches);

}  // namespace model
