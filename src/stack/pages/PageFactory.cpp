/*
 * Maps a layer dialog page id to a newly made page that the caller owns. Ids outside the listed
 * cases give null.
 */
#include "stack/pages/PageFactory.h"

#include "stack/layer/LayerTypes.h"
#include "stack/pages/DlgPgCone.h"
#include "stack/pages/DlgPgEllipse.h"
#include "stack/pages/DlgPgFill2D.h"
#include "stack/pages/DlgPgMultiSlice.h"
#include "stack/pages/DlgPgPatch.h"
#include "stack/pages/DlgPgRCWADis.h"
#include "stack/pages/DlgPgRFPolygon.h"
#include "stack/pages/DlgPgRFSinus.h"
#include "stack/pages/DlgPgSlcFourier.h"
#include "stack/pages/DlgPgSlcTrap.h"
#include "stack/pages/SimplePages.h"

namespace stack {

std::unique_ptr<TStackedPage> CreateLayerPage(int pageId)
{
    switch (pageId) {
    case pgRFPolygon: return std::make_unique<CDlgPgRFPolygon>();
    // The plane, sequence, gradient and parallel pages come from SimplePages.h rather than headers
    // of their own.
    case pgThinFilm: return std::make_unique<CDlgPlaneHomogeneous>();
    case pgRCWADiscrete: return std::make_unique<CDlgPgRCWADis>();
    case pgSequence: return std::make_unique<CDlgPgSequence>();
    case pgRCWAGradient: return std::make_unique<CDlgPgRCWACont>();
    case pgSlicingPolygon: return std::make_unique<CDlgPgSlcTrap>();
    case pgSlicingFourier: return std::make_unique<CDlgPgSlcFourier>();
    case pgPatch: return std::make_unique<CDlgPgPatch>();
    case pgEllipse: return std::make_unique<CDlgPgEllipse>();
    case pgRFSinus: return std::make_unique<CDlgPgRFSinus>();
    case pgFill2D: return std::make_unique<CDlgPgFill2D>();
    case pgCone: return std::make_unique<CDlgPgCone>();
    case pgMultiSlice: return std::make_unique<CDlgPgMultiSlice>();
    case pgCParallel: return std::make_unique<CDlgPgCParallel>();
    // An unknown id gives null, so the caller must check before using the page.
    default: return nullptr;
    }
}

}  // namespace stack
