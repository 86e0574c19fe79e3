#include "stack/editor/LayerCuts.h"

#include <algorithm>
#include <cmath>

#include "model/LayerData.h"
#include "model/MessageBox.h"
#include "stack/files/Fill2DFile.h"
#include "geometry/SuperEllipse.h"

namespace stack {

namespace {

// The colours the ellipse and cone previews give when the colour table has none: red for
// medium 2, cyan for medium 3, white for the background.
constexpr platform::COLORREF kMedium2Fallback = 0x0000FF;
constexpr platform::COLORREF kMedium3Fallback = 0xFFFF00;
constexpr platform::COLORREF kBackgroundFallback = 0xFFFFFF;

geometry::SuperEllipse First(const CLayerData& l)
{
    return {l.m_flCDx1, l.m_flCDy1, l.m_flSx1, l.m_flSy1, l.m_flAngle1, l.m_flPower1};
}

geometry::SuperEllipse Second(const CLayerData& l)
{
    return {l.m_flCDx2, l.m_flCDy2, l.m_flSx2, l.m_flSy2, l.m_flAngle2, l.m_flPower2};
}

// The cell of n that holds the position; the far edge belongs to the last cell.
int CellAt(float position, int n)
{
    const double cell = std::floor(static_cast<double>(position) * n);
    return static_cast<int>(std::clamp(cell, 0.0, double(n - 1)));
}

void Append(std::vector<CutRun>& runs, CutRun run)
{
    if (!(run.to > run.from))
        return;
    if (!runs.empty() && runs.back().to == run.from && runs.back().material == run.material &&
        runs.back().fallback == run.fallback) {
        runs.back().to = run.to;
        return;
    }
    runs.push_back(std::move(run));
}

// The runs of a raster's line through the position, each value in the material roles gives.
std::vector<CutRun> RasterCut(const geometry::Raster& raster, int n, float position, bool alongY,
                              const CutRun (&roles)[4])
{
    std::vector<CutRun> runs;
    if (n < 1 || raster.size() != static_cast<size_t>(n) * size_t(n))
        return runs;
    const int line = CellAt(position, n);
    for (int k = 0; k < n; ++k) {
        // Along x: the row from the bottom that holds y (raster row 0 is the top); along y:
        // the column, walked from the bottom up.
        const size_t index = alongY ? static_cast<size_t>(n - 1 - k) * size_t(n) + size_t(line)
                                    : static_cast<size_t>(n - 1 - line) * size_t(n) + size_t(k);
        const std::uint8_t v = raster[index];
        if (v >= 4)
            continue;
        CutRun run = roles[v];
        run.from = static_cast<float>(k) / static_cast<float>(n);
        run.to = static_cast<float>(k + 1) / static_cast<float>(n);
        Append(runs, std::move(run));
    }
    return runs;
}

std::vector<CutBand> EllipseCut(const CLayerData& l, float position, bool alongY)
{
    const bool second = l.m_bSecondEllipse || l.m_iType == CLayerData::ltTwoEllipses;
    const int n = geometry::ResolutionSide(l.m_iResolution);
    geometry::Raster raster;
    geometry::RasterizeEllipses(second, First(l), Second(l), n, raster);
    const CutRun medium2{0, 0, l.m_medium2.m_strMaterialID, kMedium2Fallback};
    const CutRun roles[4] = {
        {},
        {0, 0, l.m_medium1.m_strMaterialID, kBackgroundFallback},
        medium2,
        l.m_bSameIndex2 ? medium2
                        : CutRun{0, 0, l.m_medium3.m_strMaterialID, kMedium3Fallback},
    };
    return {CutBand{1.0f, RasterCut(raster, n, position, alongY, roles)}};
}

std::vector<CutBand> ConeCut(const CLayerData& l, float position, bool alongY)
{
    const CutRun roles[4] = {
        {},
        {0, 0, l.m_medium1.m_strMaterialID, kBackgroundFallback},
        {0, 0, l.m_medium2.m_strMaterialID, kMedium2Fallback},
        {},
    };
    geometry::Cone cone;
    cone.bottom = First(l);
    cone.top = Second(l);
    cone.verticalPower = l.m_flPowerVertical;
    cone.slices = l.m_iSlices;
    const int n = geometry::ResolutionSide(l.m_iResolution);
    std::vector<CutBand> bands;
    if (cone.slices < 1) {
        // No slice to show: the layer is its background.
        CutRun all = roles[1];
        all.to = 1.0f;
        return {CutBand{1.0f, {all}}};
    }
    // The slices the solver gets from the cone's sequence file, each an equal share of the
    // cone's height, the bottom one first.
    geometry::Raster raster;
    for (int s = 1; s <= cone.slices; ++s) {
        geometry::RasterizeEllipse(geometry::ConeSliceEllipse(cone, s), n, raster);
        bands.push_back({1.0f / static_cast<float>(cone.slices),
                         RasterCut(raster, n, position, alongY, roles)});
    }
    return bands;
}

std::vector<CutBand> FillCut(const CLayerData& l, float position, bool alongY)
{
    Fill2DPicture picture;
    ReadFill2DFile(l.m_pathFill2DFile, picture);
    if (!picture.problem.isEmpty())
        model::ShowError(picture.problem);
    if (picture.exponent < 0 || picture.exponent > kMaxFill2DExponent)
        return {CutBand{}};
    const int side = 1 << picture.exponent;
    // The line through the middle of the cells that hold the position, as a raster of the same
    // side would be cut.
    const float middle =
        (static_cast<float>(CellAt(position, side)) + 0.5f) / static_cast<float>(side);
    std::vector<CutRun> runs;
    for (const Fill2DItem& item : picture.items) {
        const float across1 = alongY ? item.x1 : item.y1, across2 = alongY ? item.x2 : item.y2;
        if (!(std::min(across1, across2) <= middle && middle <= std::max(across1, across2)))
            continue;
        const float from = alongY ? item.y1 : item.x1, to = alongY ? item.y2 : item.x2;
        runs.push_back({std::min(from, to), std::max(from, to), QString(),
                        Fill2DColor(item.value)});
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const CutRun& a, const CutRun& b) { return a.from < b.from; });
    std::vector<CutRun> merged;
    for (CutRun& run : runs)
        Append(merged, std::move(run));
    return {CutBand{1.0f, std::move(merged)}};
}

}  // namespace

std::vector<CutBand> CutLayer2D(const CLayerData& layer, float position, bool alongY)
{
    switch (layer.m_iType) {
    case CLayerData::ltEllipse:
    case CLayerData::ltTwoEllipses:
        return EllipseCut(layer, position, alongY);
    case CLayerData::ltCone3D:
        return ConeCut(layer, position, alongY);
    case CLayerData::ltFill2D:
        return FillCut(layer, position, alongY);
    default:
        return {};
    }
}

}  // namespace stack
