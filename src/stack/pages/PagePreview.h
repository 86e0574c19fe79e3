#pragma once
// What the 2D layer pages share: the colour a material gets in a preview, handing preview
// items to the chart control, the resolution list of the raster previews, and the medium
// editor behind their "Edit" buttons.

#include <QString>

#include "platform/WinColor.h"
#include "stack/geometry/PreviewItems.h"

class CDgmCtrl;
class CRefractionData;
class QComboBox;
class QWidget;

namespace stack {

struct LayerPageContext;

// The material's colour from the board's colour table, or fallback when the identifier is
// empty, the table cannot be read or does not hold it.
platform::COLORREF MaterialColor(const LayerPageContext& context, const QString& id,
                                 platform::COLORREF fallback);
// The same as a lookup function (for previews that take the next palette colour instead).
geometry::ColorLookup MaterialLookup(const LayerPageContext& context);

// Hands the items to the chart (x and y from 0 to 1, both grids, tick labels, no footer) and
// redraws it. No items blank the chart.
void ShowPreview(CDgmCtrl* chart, QWidget* owner, const geometry::PreviewItems& items,
                 unsigned flags, const QString& title);

// "8 x 8" ... "2048x2048": item k stands for 2^(k+3) cells a side.
void FillResolutionList(QComboBox* list);

// The number a preview reads from an edit's text as typed: 0 when it holds none.
double PreviewNumber(const QString& text);

// Runs the refractive-index editor on the medium (nothing without a board); the label shows
// the medium's description afterwards, whatever the editor's result.
void EditMedium(QWidget* owner, const LayerPageContext& context, CRefractionData& medium,
                const QString& caption);
QString Description(const CRefractionData& medium);

}  // namespace stack
