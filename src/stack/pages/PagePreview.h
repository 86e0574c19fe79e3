#pragma once
// What the 2D layer pages share: the colour a material gets in a preview, handing preview
// items to the chart control, the resolution list of the raster previews, and the medium
// editor behind their "Edit" buttons.

#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "platform/FieldExchange.h"
#include "platform/WinColor.h"
#include "geometry/PreviewItems.h"

class CDgmCtrl;
class CLayerData;
class CRefractionData;
class QComboBox;
class QWidget;

namespace stack {

struct LayerPageContext;

// The material's colour from the board's colour table, or fallback when the identifier is
// empty, the table cannot be read or does not hold it.
platform::COLORREF MaterialColor(const LayerPageContext& context, const QString& id,
                                 platform::COLORREF fallback);
// Medium 1 in a raster preview: drawn only when it has a material identifier, in its colour
// or else white.
std::optional<platform::COLORREF> BackgroundColor(const LayerPageContext& context,
                                                  const CRefractionData& medium1);
// The same as a lookup function (for previews that take the next palette colour instead).
geometry::ColorLookup MaterialLookup(const LayerPageContext& context);

// Raster previews fill every item, the last one too; red and cyan stand for media 2 and 3
// that the colour table does not hold.
constexpr unsigned kRasterPreviewFlags = 0x12031;  // valid, both grids, rectangles, fill last
constexpr platform::COLORREF kMedium2Default = 0x0000FF;
constexpr platform::COLORREF kMedium3Default = 0xFFFF00;
constexpr platform::COLORREF kWhite = 0xFFFFFF;

// Hands the items to the chart (x and y from 0 to 1, both grids, tick labels, no footer) and
// redraws it. No items blank the chart.
void ShowPreview(CDgmCtrl* chart, QWidget* owner, const geometry::PreviewItems& items,
                 unsigned flags, const QString& title);

// Runs draw (which fills the preview's buffers and hands them to the chart); when memory runs
// out the chart is blanked, so that it keeps no picture of released buffers, and the
// out-of-memory message is shown.
void DrawPreview(CDgmCtrl* chart, const std::function<void()>& draw);

// The raster previews (ellipse, cone, raster fill) draw their cells square whatever the
// periods: the raster divides the cell in relative units, and a circle in it is drawn round.
void KeepSquareCells(CDgmCtrl* chart);

// "8 x 8" ... "2048x2048": item k stands for 2^(k+3) cells a side.
void FillResolutionList(QComboBox* list);

// The number a preview reads from an edit's text as typed: 0 when it holds none.
double PreviewNumber(const QString& text);

// The one-line description of a medium, for labels and list rows.
QString Description(const CRefractionData& medium);

// The two rows of ellipse edits that the ellipse and cone pages share (dx, dy, sx, sy, power,
// angle of the first or bottom ellipse, then of the second or top one), with their ranges.
platform::FieldTable<CLayerData> EllipseRowFields();
// The two ellipses as typed (see PreviewNumber).
std::array<geometry::SuperEllipse, 2> TypedEllipses(const QWidget& page);
// Calls redraw at every change of the text of the twelve edits.
void RedrawOnEllipseEdits(QWidget& page, const std::function<void()>& redraw);
// The tooltips of the twelve edits, naming the two ellipses ("inferior", "bottom"...).
void SetEllipseTips(QWidget& page, const QString& first, const QString& second);

}  // namespace stack
