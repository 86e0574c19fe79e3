#pragma once
// The cross-section of a layer stack as a chart of coloured rectangles: x across one grating
// period (µm), z upward from the substrate surface (µm). Profiles become thin vertical
// slices, sliced layers their slices, materials the colours of the colour table. A 2D stack
// is cut along one lateral axis at a chosen position. The files and the geometry come from
// src/geometry; this builder colours the pieces and stacks them up.

#include <QString>
#include <vector>

#include "platform/WinColor.h"

class CLayerData;
class CDgmCtrl;
struct CDiagramData;

struct CrossSectionStack {
    std::vector<const CLayerData*> layers;  // the editor's rows: row 0 on top, the last one
                                            // on the substrate
    QString substrateId;                    // material identifier of the substrate
    int method = 0;              // 0 "1D Classic", 1 "1D C-Method", 2 "1D Conical", 3 "2D"
    float periodX = 1.0f;        // µm
    float periodY = 1.0f;
    bool recessed = false;       // substrate band wider than the period
    float substrateHeight = 0.1f;    // fraction of the stack's height shown below it
    float superstrateHeight = 0.1f;  // µm shown above it
    QString colorTable;
    float cutPosition = 0.5f;    // 2D: relative position of the cut
    bool cutAlongY = false;      // 2D: "y-x" ticked, the cut runs along y at x = position
};

struct CrossSectionChart {
    std::vector<float> rects;    // x1, y1 (upper), x2, y2 (lower) per rectangle
    std::vector<platform::COLORREF> colors;  // one per rectangle
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    float top = 0;               // height of the stack, where the order arrows start
    unsigned Count() const { return static_cast<unsigned>(colors.size()); }
};

// Collects the rectangles: the layers from the bottom up, then the substrate band and an
// empty closing rectangle. May show messages (a sequence entry that cannot be drawn, a file
// that cannot be opened).
CrossSectionChart BuildCrossSection(const CrossSectionStack& stack);

// The chart descriptor for the rectangles: the chart's own values as GetData gives them, then
// flags, ranges, items, footer and title. It points into chart, which must outlive it.
CDiagramData CrossSectionDescriptor(const CDgmCtrl& control, const CrossSectionChart& chart);
