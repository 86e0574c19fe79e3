/*
 * Builds and copies layer records, maps each layer type to the identifier its block starts with in
 * 1D and 2D files and back, and works out a patch layer's background rectangles. LayerIdentifier
 * picks the number the block writer puts on the identifier line; TypeFromIdentifier turns the
 * number read back into a type. DecomposePatches is const but appends to m_arrBackground, so
 * callers clear that vector before calling it, as the patch writer does. Assignment copies every
 * field except m_arrBackground.
 */
#include "model/LayerData.h"

#include <new>

#include "model/BoardHooks.h"
#include "model/MessageBox.h"
#include "model/PatchDecomposition.h"
#include "platform/MessageBox.h"

namespace {

// Identifiers by type, for 1D and 2D files; 0 where a type has none.
struct IdentifierPair {
    int oneD, twoD;
};
// Indexed by m_iType. An entry of 0 makes LayerIdentifier return 0, and WriteBlock then writes
// nothing and returns FALSE.
const IdentifierPair kIdentifiers[] = {
    {1, 1},   {2, 2},  {3, 3},   {4, 4},  {5, 5}, {6, 6},  {7, 7},  {8, 8},
    {9, 9},   {10, 4}, {11, 5},  {12, 11}, {0, 0}, {9, 14}, {4, 15},
};

}  // namespace

// The points are x,z pairs: six of them, starting at (0, 0) and ending at (1, 0). The record also
// starts with one default area and one coefficient row.
CLayerData::CLayerData()
    : m_arrPoints{0.0f, 0.0f, 0.22f, 0.0f, 0.25f, 0.3f, 0.75f, 0.3f, 0.78f, 0.0f, 1.0f, 0.0f},
      m_arrAreas(1),
      m_arrCoefficients{FLOAT4tag{0.0f, 0.0f, 1.0f, 0.0f}}
{
    // The ellipse sizes and powers get these defaults only under the TwoD method.
    if (model::CurrentMethod() == model::Method::TwoD) {
        m_flCDx1 = 0.5f;
        m_flPower1 = 2.0f;
        m_flCDy2 = 0.25f;
        m_flCDx2 = 0.25f;
        m_flPower2 = 2.0f;
    }
}

CLayerData::CLayerData(const CLayerData& other)
{
    *this = other;
}

CLayerData& CLayerData::operator=(const CLayerData& other)
{
    if (this == &other)
        return *this;
    // Every field but the background rectangles, which stay the target's own.
    std::vector<FLOAT4tag> background;
    // The target's rectangles are parked here while the other fields are copied, and swapped back
    // at the end.
    background.swap(m_arrBackground);
    m_iType = other.m_iType;
    m_strName = other.m_strName;
    m_pathGradientFile = other.m_pathGradientFile;
    m_pathMultiSliceFile = other.m_pathMultiSliceFile;
    m_pathSequenceFile = other.m_pathSequenceFile;
    m_pathFill2DFile = other.m_pathFill2DFile;
    m_flThickness = other.m_flThickness;
    m_flSkewAngle = other.m_flSkewAngle;
    m_flX0 = other.m_flX0;
    m_flCDy1 = other.m_flCDy1;
    m_flSy1 = other.m_flSy1;
    m_flCDx1 = other.m_flCDx1;
    m_flSx1 = other.m_flSx1;
    m_flPower1 = other.m_flPower1;
    m_flCDy2 = other.m_flCDy2;
    m_flSy2 = other.m_flSy2;
    m_flCDx2 = other.m_flCDx2;
    m_flSx2 = other.m_flSx2;
    m_flPower2 = other.m_flPower2;
    m_flPowerVertical = other.m_flPowerVertical;
    m_flSliceStep1 = other.m_flSliceStep1;
    m_flSliceStep2 = other.m_flSliceStep2;
    m_iInterfacePoints = other.m_iInterfacePoints;
    m_medium1 = other.m_medium1;
    m_medium2 = other.m_medium2;
    m_medium3 = other.m_medium3;
    m_arrPoints = other.m_arrPoints;
    m_arrAreas = other.m_arrAreas;
    m_arrCoefficients = other.m_arrCoefficients;
    m_bOrthogonal = other.m_bOrthogonal;
    m_bSecondEllipse = other.m_bSecondEllipse;
    m_bSameIndex2 = other.m_bSameIndex2;
    m_flAngle1 = other.m_flAngle1;
    m_flAngle2 = other.m_flAngle2;
    m_iResolution = other.m_iResolution;
    m_iSlices = other.m_iSlices;
    m_flDistance = other.m_flDistance;
    m_iListIndex = other.m_iListIndex;
    m_arrBackground.swap(background);
    return *this;
}

int CLayerData::LayerIdentifier(bool twoD) const
{
    if (m_iType < 0 || m_iType >= int(std::size(kIdentifiers)))
        return 0;
    const bool ellipseKind = m_iType == ltEllipse || m_iType == ltCone3D;
    // This return comes before the sign step, so a 2D two-ellipse layer always gets +10 whatever
    // m_bOrthogonal holds.
    if (twoD && m_iType == ltEllipse && m_bSecondEllipse)
        return 10;
    const int id = twoD ? kIdentifiers[m_iType].twoD : kIdentifiers[m_iType].oneD;
    // Only ellipse and cone blocks carry the orthogonality in the identifier's sign; the
    // reader restores it for them alone, and the other types have no such switch.
    return (ellipseKind && !m_bOrthogonal) ? -id : id;
}

int CLayerData::TypeFromIdentifier(int magnitude, bool twoD, bool cMethod)
{
    // Example: in a 1D file, magnitude 7 gives type 6. Magnitude 4 gives the C-parallel or the
    // RCWA discrete type, depending on cMethod.
    if (magnitude < 1 || magnitude > 12)
        return -1;
    if (!twoD) {
        if (magnitude == 4)
            return cMethod ? ltCParallel : ltRCWADiscrete;
        if (magnitude == 9)
            return ltMultiSlice;
        return magnitude - 1;
    }
    switch (magnitude) {
    case 4: return ltPatch;
    case 5: return ltFill2D;
    case 9: return ltEllipse;
    case 10: return ltTwoEllipses;
    case 11:
    // Both 11 and 12 read as a cone.
    case 12: return ltCone3D;
    default: return magnitude - 1;
    }
}

BOOL CLayerData::DecomposePatches() const
{
    try {
        std::vector<model::PatchRect> patches;
        patches.reserve(m_arrAreas.size());
        // The areas are passed as x1,y1,x2,y2. Each result is stored as top,left,bottom,right, the
        // y1,x1,y2,x2 order of the patch lines.
        for (const CRefractionData& a : m_arrAreas)
            patches.push_back({a.m_flX1, a.m_flY1, a.m_flX2, a.m_flY2});
        const std::vector<model::CellRect> rects = model::BackgroundRectangles(patches);
        m_arrBackground.reserve(m_arrBackground.size() + rects.size());
        for (const model::CellRect& r : rects)
            m_arrBackground.push_back(FLOAT4tag{r.top, r.left, r.bottom, r.right});
    } catch (const std::bad_alloc&) {
        // After a failed allocation, m_arrBackground may hold only part of the rectangles.
        model::ShowError(61447u);
        return FALSE;
    }
    return TRUE;
}
