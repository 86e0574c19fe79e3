/*
 * Holds the per-method tables behind the layer dialog. They cover which layer types its type list
 * offers, which pages it builds, how far each page grows the dialog, and which shared controls
 * each page shows. CDlgLayer fills its combo from TypeEntries and maps the record's type to an
 * entry with EntryForType. It then sizes and lays itself out by the shown page with GrowthForPage
 * and LayoutForPage. FieldIsDistance decides whether the thickness field edits the distance or the
 * thickness. BreaksOnePartitionRule triggers the warning on OK.
 */
#include "stack/layer/LayerTypes.h"

#include <algorithm>

#include "board/window/Help.h"
#include "model/LayerData.h"

namespace stack {

using model::Method;

namespace {

// Each entry holds the combo text, its page, the layer type and the name an unnamed record takes.
// The list order is the combo order.
std::vector<TypeEntry> FullEntries(Method method)
{
    using L = CLayerData;
    if (method == Method::TwoD)
        return {
            {QStringLiteral("Thin film"), pgThinFilm, L::ltThinFilm, QStringLiteral("Thin film")},
            {QStringLiteral("Patch_2D"), pgPatch, L::ltPatch, QStringLiteral("Patch")},
            {QStringLiteral("Ellipse_2D"), pgEllipse, L::ltEllipse, QStringLiteral("Ellipse")},
            {QStringLiteral("Fill_2D"), pgFill2D, L::ltFill2D, QStringLiteral("Fill 2D")},
            {QStringLiteral("Cone_3D"), pgCone, L::ltCone3D, QStringLiteral("Cone 3D")},
            {QStringLiteral("Sequence"), pgSequence, L::ltSequence, QStringLiteral("Sequence 2D")},
        };
    // For the C-method, "Thin film" has no page (pgNone), so only the shared controls show.
    if (method == Method::CMethod1D)
        return {
            {QStringLiteral("Thin film"), pgNone, L::ltThinFilm, QStringLiteral("Plane")},
            {QStringLiteral("CCM_Polygon"), pgRFPolygon, L::ltRFPolygon, QStringLiteral("Polygon")},
            {QStringLiteral("CCM_Sinus"), pgRFSinus, L::ltRFSinus, QStringLiteral("Sinusoidal")},
            {QStringLiteral("Parallel to Previous"), pgCParallel, L::ltCParallel,
             QStringLiteral("CParallel")},
            {QStringLiteral("Sequence"), pgSequence, L::ltSequence, QStringLiteral("Sequence")},
        };
    // Every other method, for example Classic1D and Conical1D, gets the full RF, RCWA and slicing
    // list.
    return {
        {QStringLiteral("Thin film"), pgThinFilm, L::ltThinFilm, QStringLiteral("Thin film")},
        {QStringLiteral("RF Polygon"), pgRFPolygon, L::ltRFPolygon, QStringLiteral("Polygon")},
        {QStringLiteral("RF Sine"), pgRFSinus, L::ltRFSinus, QStringLiteral("Sinusoidal")},
        {QStringLiteral("RCWA Slice Hard"), pgRCWADiscrete, L::ltRCWADiscrete,
         QStringLiteral("RCWA Slice")},
        {QStringLiteral("RCWA Slice Gradient"), pgRCWAGradient, L::ltRCWAGradient,
         QStringLiteral("RCWA Continuous")},
        {QStringLiteral("Slicing Polygon"), pgSlicingPolygon, L::ltSlicingPolygon,
         QStringLiteral("Slicing Trap")},
        {QStringLiteral("Slicing Fourier"), pgSlicingFourier, L::ltSlicingFourier,
         QStringLiteral("Slicing Fourier")},
        {QStringLiteral("Slicing Multilayer"), pgMultiSlice, L::ltMultiSlice,
         QStringLiteral("Multislice")},
        {QStringLiteral("Sequence"), pgSequence, L::ltSequence, QStringLiteral("Sequence")},
    };
}

}  // namespace

std::vector<TypeEntry> TypeEntries(Method method, bool sequenceMode)
{
    std::vector<TypeEntry> entries = FullEntries(method);
    if (!sequenceMode)
        return entries;
    // Slicing writes sequence files of its own, and a sequence cannot hold a sequence of
    // another method's list: those entries go.
    const bool oneD = method != Method::TwoD && method != Method::CMethod1D;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [oneD](const TypeEntry& e) {
                                     return e.page == pgSlicingPolygon ||
                                            e.page == pgSlicingFourier ||
                                            e.page == pgMultiSlice ||
                                            (!oneD && e.page == pgSequence);
                                 }),
                  entries.end());
    return entries;
}

// Pages are created up front for the method. The C-method list has no thin-film page because its
// "Thin film" entry uses pgNone.
std::vector<int> PagesToCreate(Method method)
{
    if (method == Method::TwoD)
        return {pgThinFilm, pgPatch, pgEllipse, pgFill2D, pgCone, pgSequence};
    if (method == Method::CMethod1D)
        return {pgRFPolygon, pgRFSinus, pgSequence, pgCParallel};
    return {pgThinFilm,       pgRFPolygon,      pgRFSinus,  pgRCWADiscrete, pgRCWAGradient,
            pgSlicingPolygon, pgSlicingFourier, pgSequence, pgMultiSlice};
}

// Returns the first entry with the type, or -1 when the type is not offered. The dialog then shows
// no page and keeps the record's own type.
int EntryForType(const std::vector<TypeEntry>& entries, int layerType)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].layerType == layerType)
            return static_cast<int>(i);
    return -1;
}

// The growth is in dialog units and is added to the template size. pgMultiSlice adds 123 by 120,
// and the third value makes the dialog fit its height to the controls. pgRFSinus and
// pgRCWADiscrete fall to the default, which adds nothing and does not fit the height.
DialogGrowth GrowthForPage(int page)
{
    switch (page) {
    case pgRFPolygon:
    case pgSlicingPolygon:
    case pgSlicingFourier:
    case pgPatch:
    case pgEllipse:
    case pgFill2D:
    case pgCone:
        return {93, 0};
    case pgMultiSlice:
        return {123, 120};
    case pgNone:
    case pgThinFilm:
    case pgCParallel:
    case pgRCWAGradient:
    case pgSequence:
        return {0, 0, true};
    default:
        return {};
    }
}

// RCWA pages hide medium 1 and show the skew, and Sequence hides medium 1. Multislice also
// disables the thickness, which the dialog then sets to 1.
CommonLayout LayoutForPage(int page, bool cMethodTop)
{
    CommonLayout l;
    switch (page) {
    case pgRCWADiscrete:
    case pgRCWAGradient:
        l.mediumGroup = l.mediumEdit = false;
        l.skew = true;
        break;
    case pgSequence:
        l.mediumGroup = l.mediumEdit = false;
        break;
    case pgMultiSlice:
        l.mediumGroup = l.mediumEdit = false;
        l.thicknessEnabled = false;
        break;
    default:
        break;
    }
    // The medium above the top interface of a C-method stack is the superstrate: its
    // description is not shown, and "Edit" stays in its group, disabled, except on the
    // profile pages, which hide both.
    if (cMethodTop) {
        l.mediumDescription = false;
        if (page == pgRFPolygon || page == pgRFSinus)
            l.mediumEdit = false;
        l.thicknessShown = false;
    }
    return l;
}

// Only the C-method's polygon and sine profiles store the field as the distance to the layer
// above.
bool FieldIsDistance(Method method, int layerType)
{
    return method == Method::CMethod1D &&
           (layerType == CLayerData::ltRFPolygon || layerType == CLayerData::ltRFSinus);
}

// Covers a classic or conical 1D hard RCWA slice with exactly one area whose x position is not
// exactly 1.0. OK then warns and sets that position to 1.
bool BreaksOnePartitionRule(Method method, const CLayerData& layer)
{
    return (method == Method::Classic1D || method == Method::Conical1D) &&
           layer.m_iType == CLayerData::ltRCWADiscrete && layer.m_arrAreas.size() == 1 &&
           layer.m_arrAreas[0].m_flXPos != 1.0f;
}

// Each method opens its own help topic; any method other than TwoD and CMethod1D uses the 1D
// topic.
unsigned LayerDialogHelpContext(Method method)
{
    if (method == Method::TwoD)
        return board::kHelpLayer2D;
    if (method == Method::CMethod1D)
        return board::kHelpLayerCMethod;
    return board::kHelpLayer1D;
}

}  // namespace stack
