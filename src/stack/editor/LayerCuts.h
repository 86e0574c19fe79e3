#pragma once
// How the stack's cross-section cuts the 2D layers whose geometry the layer pages preview:
// the ellipse rasters (one or two ellipses), a cone's slices each as a raster of its own, and
// the raster of a fill file, all cut along a line across the unit cell. The cut is taken from
// the same rasters the pages draw, at the layer's own resolution, so the two pictures agree.

#include <vector>

#include "views/StackCrossSection.h"

class CLayerData;

namespace stack {

// The cut at position (a fraction of the period across the cut): along x through the raster
// row that holds y = position, or, with alongY, along y through the column that holds
// x = position. Runs of equal material are merged. A raster-fill file that cannot be read
// shows its message and gives what was read. Layers of other types give no bands.
std::vector<CutBand> CutLayer2D(const CLayerData& layer, float position, bool alongY);

}  // namespace stack
