/*
 * The list rules of the 1D profile pages, as free functions over row counts and area vectors. The
 * polygon and Fourier functions only judge a selection. The area functions edit a vector of
 * CRefractionData kept in ascending m_flXPos, and AreaPosition is the shared search with which
 * InsertArea and MoveArea keep that order and refuse a second area at the same boundary.
 * AreaWidths and DiscretePreview read the same order, counting the strip right of the last
 * boundary as part of the first area.
 */
#include "geometry/PageLists.h"

#include <algorithm>

#include "geometry/Palette.h"

namespace stack::geometry {

PolygonButtons PolygonButtonsFor(int rows, const std::vector<int>& selected)
{
    PolygonButtons b;
    const int s = static_cast<int>(selected.size());
    // w is the first selected row, or -1 for none; with rows = 5 and one row selected, insert is
    // offered for w 0 to 3 and replace for 1 to 3, and remove for any w but 0 and 4.
    const int w = s > 0 ? selected.front() : -1;
    b.insert = s == 1 && w < rows - 1;
    b.replace = s == 1 && w > 0 && w < rows - 1;
    // A selection of two or more rows can always be removed, even when it holds an end.
    b.remove = s > 0 && !(s == 1 && (w == 0 || w == rows - 1));
    return b;
}

bool ShapeOffered(int rows)
{
    return rows == 3 || rows == 6;
}

QString ShapeCaption(int rows)
{
    return rows == 3 ? QStringLiteral("Blaze") : QStringLiteral("Trap");
}

bool FourierDeleteAllowed(int rows, const std::vector<int>& selected)
{
    // Example, rows = 5: {2, 3, 4} passes on to the gap check, while {0, ..., 4} fails here
    // because row 0 must stay.
    if (selected.empty() || selected.front() == 0 || selected.back() != rows - 1)
        return false;
    // The gap check relies on the rows arriving in ascending order.
    for (size_t i = 1; i < selected.size(); ++i) {
        if (selected[i] != selected[i - 1] + 1)
            return false;
    }
    return true;
}

int AreaPosition(const Areas& areas, float x)
{
    for (size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].m_flXPos == x)
            return -1;
        // The first area whose boundary lies beyond x; with boundaries {0.2, 0.5}, x = 0.3 gives
        // 1, x = 0.7 gives 2 and x = 0.5 gives -1.
        if (areas[i].m_flXPos > x)
            return static_cast<int>(i);
    }
    return static_cast<int>(areas.size());
}

int InsertArea(Areas& areas, float x)
{
    const int at = AreaPosition(areas, x);
    if (at < 0)
        return -1;
    CRefractionData area;
    area.m_flXPos = x;
    areas.insert(areas.begin() + at, area);
    return at;
}

int MoveArea(Areas& areas, int index, float x)
{
    if (index < 0 || index >= static_cast<int>(areas.size()))
        return -1;
    // The copy, without the moved area, lets a refusal leave areas untouched and lets an area move
    // to its own boundary.
    Areas rest = areas;
    CRefractionData moved = rest[static_cast<size_t>(index)];
    rest.erase(rest.begin() + index);
    const int at = AreaPosition(rest, x);
    if (at < 0)
        return -1;
    moved.m_flXPos = x;
    rest.insert(rest.begin() + at, moved);
    areas = std::move(rest);
    return at;
}

bool DeleteAreas(Areas& areas, std::vector<int> rows)
{
    // Sorted and without duplicates or rows out of range, so that the count check below means
    // every area is named.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](int r) { return r < 0 || r >= int(areas.size()); }),
               rows.end());
    if (rows.empty() || rows.size() >= areas.size())
        return false;
    // Erasing from the highest row down keeps the lower indices valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        areas.erase(areas.begin() + *it);
    areas.shrink_to_fit();
    return true;
}

std::vector<double> AreaWidths(const Areas& areas)
{
    std::vector<double> widths;
    double previous = 0.0;
    for (const CRefractionData& a : areas) {
        // Example: boundaries {0.3, 0.8} give 0.3 and 0.5, then the first width grows by 0.2 to
        // 0.5.
        widths.push_back(double(a.m_flXPos) - previous);
        previous = a.m_flXPos;
    }
    // The part of the period right of the last boundary belongs to the first area of the next
    // period, as the preview colours it: it is part of the first area's width.
    if (!widths.empty() && previous < 1.0)
        widths.front() += 1.0 - previous;
    return widths;
}

AreaPreview DiscretePreview(const Areas& areas, double marker, double scale,
                            const ColourLookup& lookup)
{
    AreaPreview p;
    auto add = [&](double x1, double x2, platform::COLORREF colour) {
        p.rects.insert(p.rects.end(), {float(x1), 1.0f, float(x2), 0.0f});
        p.colours.push_back(colour);
    };
    size_t nextPalette = 0;
    double previous = 0.0;
    double below = 0.0;  // the greatest boundary below the marker
    for (const CRefractionData& a : areas) {
        platform::COLORREF colour = 0;
        // The palette counter starts at 0 on each call and moves on only for areas that the lookup
        // gives no colour.
        if (!lookup || !lookup(a.m_strMaterialID, &colour)) {
            colour = g_crPalette16[nextPalette];
            nextPalette = (nextPalette + 1) % 16;
        }
        const double x = double(a.m_flXPos) * scale;
        add(previous, x, colour);
        if (x < marker)
            below = std::max(below, x);
        previous = x;
    }
    // With no areas this single rectangle spans 0 to scale in the palette's first colour.
    add(previous, scale, p.colours.empty() ? g_crPalette16[0] : p.colours.front());
    // Example: boundaries 0.3 and 0.8, scale 1, marker 0.5 give the marker rectangle 0.3 to 0.5;
    // with no boundary below the marker it starts at 0.
    add(below, marker, 0);
    return p;
}

}  // namespace stack::geometry
