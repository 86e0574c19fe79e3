#pragma once
// The list rules of the 1D profile pages, without widgets: which of Insert, Replace and
// Remove a polygon page offers for a selection, which Fourier rows may be deleted, and the
// areas of an RCWA discrete layer (ascending right boundaries as fractions of the period)
// with their insertion, move, deletion, widths and preview rectangles.

#include <QString>
#include <functional>
#include <vector>

#include "model/RefractionData.h"
#include "platform/WinColor.h"

namespace stack::geometry {

// ---- Polygon point lists ------------------------------------------------------------------

struct PolygonButtons {
    bool insert = false;
    bool replace = false;
    bool remove = false;
};
// The first and the last point are the fixed ends of the period: nothing is inserted after
// the last, neither end is replaced, and a selection of one end alone removes nothing.
// selected: the selected rows in ascending order.
PolygonButtons PolygonButtonsFor(int rows, const std::vector<int>& selected);

// The shape check box: offered with 3 (Blaze) or 6 (Trap) points only.
bool ShapeOffered(int rows);
QString ShapeCaption(int rows);

// ---- Fourier coefficient rows -------------------------------------------------------------

// Only the highest orders can be deleted, so that each row's order stays its index + 1: the
// selection must be a block without gap that ends with the last row and leaves row 0.
bool FourierDeleteAllowed(int rows, const std::vector<int>& selected);

// ---- RCWA discrete areas ------------------------------------------------------------------

using Areas = std::vector<CRefractionData>;

// Where a new boundary x goes among the ascending boundaries; -1 when an area already ends
// at x (two areas never share a boundary).
int AreaPosition(const Areas& areas, float x);
// Inserts a default area ending at x; its index, or -1 (nothing changed) when one ends at x.
int InsertArea(Areas& areas, float x);
// Moves area index to end at x, keeping its medium; its new index. -1 and nothing changed
// when another area ends at x: moving onto it would lose an area.
int MoveArea(Areas& areas, int index, float x);
// Deletes the areas of the rows (any order). Refused (false, nothing changed) when no row or
// every row is named: a layer keeps at least one area.
bool DeleteAreas(Areas& areas, std::vector<int> rows);
// Each area's width: its boundary less the previous one. The first area's is its boundary,
// plus the strip right of the last boundary, which belongs to it (the period repeats).
std::vector<double> AreaWidths(const Areas& areas);

// The preview: one rectangle (x1, y1, x2, y2) per area from the previous boundary to its own,
// the closing rectangle from the last boundary to the period's end in the first area's
// colour (that strip belongs to the next period's first area), then the marker rectangle of
// the area that inserting `marker` would create (framed only, it has no colour of its own).
// All x are multiplied by scale (the period for the absolute display, else 1); marker is in
// the same unit. Colours: the colour table's colour of the material, else the 16-colour
// palette in turn, from its first colour at every preview.
struct AreaPreview {
    std::vector<float> rects;
    std::vector<platform::COLORREF> colours;
    unsigned Items() const { return static_cast<unsigned>(colours.size()); }
};
using ColourLookup = std::function<bool(const QString& materialId, platform::COLORREF* colour)>;
AreaPreview DiscretePreview(const Areas& areas, double marker, double scale,
                            const ColourLookup& lookup);

}  // namespace stack::geometry
