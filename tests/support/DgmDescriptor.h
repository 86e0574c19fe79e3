#pragma once
// Chart descriptors for the tests: what the chart holds now, with the flags, the fixed
// ranges and the data of one case.

#include "views/DgmCtrl.h"

namespace support {

struct DgmRanges {
    float xmin, xmax, ymin, ymax;
};

// counts: points of each curve; null in item mode.
inline CDiagramData ChartDescriptor(const CDgmCtrl& chart, unsigned flags, const DgmRanges& r,
                                    unsigned items, const unsigned* counts, const float* data)
{
    CDiagramData d;
    chart.GetData(&d);
    d.dwFlags = flags;
    d.flXmin = r.xmin;
    d.flXmax = r.xmax;
    d.flYmin = r.ymin;
    d.flYmax = r.ymax;
    d.nItems = items;
    d.pnPoints = counts;
    d.pData = data;
    return d;
}

}  // namespace support
