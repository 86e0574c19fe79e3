#pragma once
// The patches of a patch layer as the patch page keeps them: rectangles in cell fractions
// with x1 < x2 and y1 > y2, no two overlapping (touching edges are allowed), in descending
// order of y1. Every test works on the stored numbers, never on their rounded texts.

#include <vector>

#include "model/PatchDecomposition.h"
#include "model/RefractionData.h"

namespace stack::geometry {

using model::PatchRect;

// Orders the corners in place (x1 < x2, y1 > y2). False, the rectangle untouched, when it has
// no area (x1 = x2 or y1 = y2) or a coordinate is no number.
bool OrderPatchCorners(PatchRect& r);

// Whether the open rectangles intersect (both with ordered corners).
bool PatchesOverlap(const PatchRect& a, const PatchRect& b);

enum class PatchRefusal { none, degenerate, overlap };

struct PatchPlacement {
    PatchRefusal refusal = PatchRefusal::none;
    int position = -1;     // row of the new patch, counted in the list without `replacing`
    int overlapping = -1;  // the first row it overlaps
};

// Where the rectangle (corners ordered) goes: before the first patch whose y1 is not above
// its own. Refused when it overlaps any patch but row `replacing` (-1: none is replaced).
PatchPlacement PlacePatch(const std::vector<PatchRect>& patches, const PatchRect& r,
                          int replacing = -1);

// The rectangles of the records' patch fields.
std::vector<PatchRect> PatchRects(const std::vector<CRefractionData>& areas);

// Orders r's corners and inserts a copy of medium with the rectangle at its place. Returns the
// new row, or -1 when refused (areas unchanged; r ordered unless it has no area).
int InsertPatch(std::vector<CRefractionData>& areas, PatchRect& r, const CRefractionData& medium);

// Gives the patch in row `row` the rectangle r, keeping its medium, and moves it to the row
// the new rectangle belongs in. The new rectangle is checked first: when refused (no area, or
// an overlap with another patch) nothing changes and -1 is returned.
int ReplacePatch(std::vector<CRefractionData>& areas, int row, PatchRect& r);

}  // namespace stack::geometry
