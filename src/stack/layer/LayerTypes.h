#pragma once
// Which layer types the layer dialog offers for a method, which page shows each of them, and
// how the dialog lays out its common controls around a page. Plain tables and rules, without
// widgets, so that the dialog only applies them.

#include <QString>
#include <vector>

#include "model/Method.h"

class CLayerData;

namespace stack {

// Page template numbers: the key by which the layer dialog names a page.
enum PageId : int {
    pgNone = 0,            // C-method "Thin film": no page at all
    pgRFPolygon = 150,
    pgThinFilm = 151,
    pgRCWADiscrete = 152,
    pgSequence = 153,
    pgRCWAGradient = 154,
    pgSlicingPolygon = 155,
    pgSlicingFourier = 156,
    pgPatch = 157,
    pgEllipse = 158,
    pgRFSinus = 159,
    pgFill2D = 162,
    pgCone = 163,
    pgMultiSlice = 175,
    pgCParallel = 185,
};

// One entry of the type list: its text, its page, the layer type it stores and the name the
// name field takes when the user chooses it.
struct TypeEntry {
    QString text;
    int page;
    int layerType;
    QString name;
};

// The entries the type list offers, in order. A sequence file being edited offers no slicing
// types, and in C-method and 2D stacks no sequence either.
std::vector<TypeEntry> TypeEntries(model::Method method, bool sequenceMode);

// The pages the dialog creates, in order: one for every entry of the method's full list
// (also those sequence mode hides), none for the C-method's thin film.
std::vector<int> PagesToCreate(model::Method method);

// The entry that stands for a layer type, -1 when the list offers none.
int EntryForType(const std::vector<TypeEntry>& entries, int layerType);

// How the dialog grows for a page, in dialog units beyond its initial size.
struct DialogGrowth {
    int width = 0;
    int height = 0;
    // The page shows nothing, or a line or two: the dialog is only as high as the common
    // controls and the page need, with no empty area below them.
    bool fitHeight = false;
};
DialogGrowth GrowthForPage(int page);

// Which common controls the dialog shows beside a page.
struct CommonLayout {
    bool mediumGroup = true;   // group "Refractive Index, Medium 1" (medium1Group)
    bool mediumEdit = true;    // its description (medium1IndexLabel) and "Edit" (editMedium1Button)
    bool mediumDescription = true;  // the description where "Edit" is shown
    bool skew = false;         // skew label, field and unit (skewAngleEdit and its labels)
    // The thickness field (layerThicknessEdit) with its labels; the top interface has no
    // distance.
    bool thicknessShown = true;
    bool thicknessEnabled = true;  // the multi-layer slicing decides the thicknesses
};
// cMethodTop: the layer is the top row of a C-method stack, whose medium above is the
// superstrate. pgNone is the C-method's thin film.
CommonLayout LayoutForPage(int page, bool cMethodTop);

// The common thickness field edits the distance to the previous interface for C-method
// profile layers (RF polygon and RF sine, the only blocks with a distance line) and the
// thickness for every other layer (also a C-method thin film, a layer parallel to the previous
// interface and a sequence, whose blocks hold the thickness).
bool FieldIsDistance(model::Method method, int layerType);

// 1D RCWA stacks: an RCWA discrete layer with a single area must fill the whole period.
// True when the record breaks that rule (the caller warns and sets the area's x to 1).
bool BreaksOnePartitionRule(model::Method method, const CLayerData& layer);

// Help context of the layer dialog.
unsigned LayerDialogHelpContext(model::Method method);

}  // namespace stack
