/*
 * Keeps a patch layer's rectangles ordered and free of overlaps. OrderPatchCorners normalises one
 * rectangle, and PlacePatch scans the list once to refuse an overlap and to find the slot in
 * descending y1. InsertPatch and ReplacePatch apply that slot to the records, with SetRect copying
 * only the four rectangle fields.
 */
#include "geometry/PatchLayout.h"

#include <cmath>
#include <utility>

namespace stack::geometry {

namespace {

void SetRect(CRefractionData& patch, const PatchRect& r)
{
    patch.m_flX1 = r.x1;
    patch.m_flY1 = r.y1;
    patch.m_flX2 = r.x2;
    patch.m_flY2 = r.y2;
}

}  // namespace

bool OrderPatchCorners(PatchRect& r)
{
    // NaN is checked first: every comparison with it is false, so the later checks would let it
    // through.
    if (std::isnan(r.x1) || std::isnan(r.y1) || std::isnan(r.x2) || std::isnan(r.y2))
        return false;
    if (r.y1 == r.y2 || r.x1 == r.x2)
        return false;
    if (r.y2 > r.y1)
        std::swap(r.y1, r.y2);
    if (r.x1 > r.x2)
        std::swap(r.x1, r.x2);
    return true;
}

bool PatchesOverlap(const PatchRect& a, const PatchRect& b)
{
    // Strict comparisons, so that a rectangle whose y2 is 0.5 and one whose y1 is 0.5 only touch
    // and do not overlap.
    return a.y1 > b.y2 && b.y1 > a.y2 && a.x2 > b.x1 && b.x2 > a.x1;
}

PatchPlacement PlacePatch(const std::vector<PatchRect>& patches, const PatchRect& r, int replacing)
{
    PatchPlacement place;
    PatchRect ordered = r;
    if (!OrderPatchCorners(ordered)) {
        place.refusal = PatchRefusal::degenerate;
        return place;
    }
    int position = -1, row = 0;
    for (int j = 0; j < static_cast<int>(patches.size()); ++j) {
        if (j == replacing)
            continue;
        const PatchRect& p = patches[static_cast<size_t>(j)];
        if (PatchesOverlap(p, ordered)) {
            place.refusal = PatchRefusal::overlap;
            place.overlapping = j;
            return place;
        }
        // row skips the replaced patch, so position is the index in the list without it. Example:
        // y1 values 0.9, 0.6 and 0.3 with a new y1 of 0.6 give position 1, before the equal one.
        if (position < 0 && !(p.y1 > ordered.y1))
            position = row;
        ++row;
    }
    place.position = position < 0 ? row : position;
    return place;
}

std::vector<PatchRect> PatchRects(const std::vector<CRefractionData>& areas)
{
    std::vector<PatchRect> rects;
    rects.reserve(areas.size());
    for (const CRefractionData& a : areas)
        rects.push_back({a.m_flX1, a.m_flY1, a.m_flX2, a.m_flY2});
    return rects;
}

int InsertPatch(std::vector<CRefractionData>& areas, PatchRect& r, const CRefractionData& medium)
{
    // Ordered in place so the caller gets r back ordered; PlacePatch checks a copy of it again.
    if (!OrderPatchCorners(r))
        return -1;
    const PatchPlacement place = PlacePatch(PatchRects(areas), r);
    if (place.refusal != PatchRefusal::none)
        return -1;
    CRefractionData patch = medium;
    SetRect(patch, r);
    areas.insert(areas.begin() + place.position, std::move(patch));
    return place.position;
}

int ReplacePatch(std::vector<CRefractionData>& areas, int row, PatchRect& r)
{
    if (row < 0 || row >= static_cast<int>(areas.size()) || !OrderPatchCorners(r))
        return -1;
    const PatchPlacement place = PlacePatch(PatchRects(areas), r, row);
    if (place.refusal != PatchRefusal::none)
        return -1;
    // The patch is taken out before the erase; place.position already counts rows without it, so
    // it lands in the right row.
    CRefractionData patch = std::move(areas[static_cast<size_t>(row)]);
    areas.erase(areas.begin() + row);
    SetRect(patch, r);
    areas.insert(areas.begin() + place.position, std::move(patch));
    return place.position;
}

}  // namespace stack::geometry
