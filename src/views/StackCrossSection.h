#pragma once
// The cross-section of a layer stack as a chart of coloured rectangles: x across one grating
// period (µm), z upward from the substrate surface (µm). Profiles become thin vertical
// slices, sliced layers their slices, materials the colours of the colour table. A 2D stack
// is cut along one lateral axis at a chosen position, a 2D sequence layer as the layers its
// file holds, each cut the same way. The files and the geometry come from
// src/geometry; this builder colours the pieces and stacks them up.

#include <QString>
#include <functional>
#include <vector>

#include "model/Method.h"
#include "platform/WinColor.h"
#include "views/DgmCtrl.h"

class CLayerData;

// A 2D layer cut along the chosen line as the layer pages' geometry gives it (the ellipse and
// cone rasters, the raster-fill file): bands from the bottom of the layer up, each a fraction
// of the layer's thickness (a cone has one a slice, the others one), with runs along the cut in
// fractions of the period. A run's colour is its material's, else its fallback.
struct CutRun {
    float from = 0.0f, to = 0.0f;
    QString material;                   // material identifier; empty: the fallback
    platform::COLORREF fallback = 0;
};
struct CutBand {
    float height = 1.0f;                // fraction of the layer's thickness
    std::vector<CutRun> runs;
};
// The cut of a layer at position (a fraction of the period across the cut) along x, or along y
// with alongY. The stack editor supplies it: the geometry lives with the pages.
using LayerCutter =
    std::function<std::vector<CutBand>(const CLayerData& layer, float position, bool alongY)>;

struct CrossSectionStack {
    std::vector<const CLayerData*> layers;  // the editor's rows: row 0 on top, the last one
                                            // on the substrate
    QString substrateId;                    // material identifier of the substrate
    model::Method method = model::Method::Classic1D;
    float periodX = 1.0f;        // µm
    float periodY = 1.0f;
    bool recessed = false;       // substrate band wider than the period
    float substrateHeight = 0.1f;    // fraction of the stack's height shown below it
    float superstrateHeight = 0.1f;  // µm shown above it
    QString colorTable;
    float cutPosition = 0.5f;    // 2D: relative position of the cut
    bool cutAlongY = false;      // 2D: "y-x" ticked, the cut runs along y at x = position
    LayerCutter cutLayer;        // 2D: ellipse, cone and fill layers; without it they are
                                 // marked bands of their height
};

struct CrossSectionChart {
    std::vector<float> rects;    // x1, y1 (upper), x2, y2 (lower) per rectangle
    std::vector<platform::COLORREF> colors;  // one per rectangle
    std::vector<DgmNote> notes;  // the marked bands: parts of the stack it cannot show
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    float top = 0;               // height of the stack, where the order arrows start
    bool alongY = false;         // a 2D stack cut along y: x of the chart is y
    unsigned Count() const { return static_cast<unsigned>(colors.size()); }
};

// Collects the rectangles: the layers from the bottom up, then the substrate band and an
// empty closing rectangle. Every layer takes its height: one the picture cannot show (a type
// the method does not draw, a file that is missing or does not read) is a grey band, marked
// by a note with its name. May show messages (a sequence entry that cannot be drawn, a file
// that cannot be opened).
CrossSectionChart BuildCrossSection(const CrossSectionStack& stack);

// The chart descriptor for the rectangles: the chart's own values as GetData gives them, then
// flags, ranges, items, footer and title. It points into chart, which must outlive it.
CDiagramData CrossSectionDescriptor(const CDgmCtrl& control, const CrossSectionChart& chart);
