#include "model/PatchDecomposition.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace model {

std::vector<CellRect> BackgroundRectangles(const std::vector<PatchRect>& allPatches)
{
    // A patch with a coordinate that is no number (only a broken file gives one) cannot be
    // placed, and would break the ordering below: it covers nothing.
    std::vector<PatchRect> patches;
    patches.reserve(allPatches.size());
    for (const PatchRect& p : allPatches) {
        if (!std::isnan(p.x1) && !std::isnan(p.y1) && !std::isnan(p.x2) && !std::isnan(p.y2))
            patches.push_back(p);
    }

    // Band boundaries: every patch edge in y but the top of the cell, high to low, and the
    // bottom of the cell. Exact comparison on purpose: edges typed equal are equal.
    std::vector<float> bounds;
    bounds.reserve(patches.size() * 2 + 1);
    for (const PatchRect& p : patches) {
        if (p.y1 != 1.0f)
            bounds.push_back(p.y1);
        if (p.y2 != 1.0f)
            bounds.push_back(p.y2);
    }
    std::sort(bounds.begin(), bounds.end(), std::greater<float>());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    if (bounds.empty() || bounds.back() > 0.0f)
        bounds.push_back(0.0f);

    std::vector<CellRect> rects;
    std::vector<const PatchRect*> spans;
    spans.reserve(patches.size());
    float top = 1.0f;
    for (float bottom : bounds) {
        // The patches that cover this band, left to right (equal left edges keep their order).
        spans.clear();
        for (const PatchRect& p : patches) {
            if (p.y2 <= bottom && p.y1 > bottom)
                spans.push_back(&p);
        }
        std::stable_sort(spans.begin(), spans.end(),
                         [](const PatchRect* a, const PatchRect* b) { return a->x1 < b->x1; });

        float free = 0.0f;
        for (const PatchRect* p : spans) {
            if (p->x1 > 0.0f && p->x1 > free)
                rects.push_back({top, free, bottom, p->x1});
            free = p->x2;
            if (free == 1.0f)
                break;
        }
        if (free < 1.0f)
            rects.push_back({top, free, bottom, 1.0f});
        top = bottom;
    }

    // Merge columns of equal width that meet; the merged rectangle keeps the upper one's place.
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size();) {
            CellRect& r = rects[i];
            const CellRect& s = rects[j];
            if (s.top == r.bottom && s.left == r.left && s.right == r.right) {
                r.bottom = s.bottom;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
        }
    }
    return rects;
}

}  // namespace model
