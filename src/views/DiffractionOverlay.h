#pragma once
// The diffraction-angle arrows over charts of items (coloured rectangles or ellipses): a red
// arrow for the incident wave ending at a common origin, and a blue arrow per reflected order
// leaving it at the order's angle. The angles come from the report the board's "Show Angles"
// writes; the chart control calls the overlay after its items at every paint, the copy to the
// clipboard included.

#include <QPoint>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "board/window/BoardContext.h"
#include "platform/WinColor.h"

class CDgmCtrl;
class QPainter;

// What the overlay needs of the board, asked at every paint.
struct DiffractionOverlaySource {
    std::function<bool()> showOrders;      // the general setting "Show Orders"
    std::function<QString()> reportPath;   // the diffraction-angle report
};

// The angles a report gives: the incidence (polar angle and azimuth) and, per reflected
// order, its polar angle Theta and azimuth Phi (degrees), and on which side of the x-z plane
// it leaves (the sign of its y direction, which Phi, from 0 to 180 degrees, does not give).
struct OverlayAngles {
    struct Order {
        float theta;
        float phi;
        int ySide = 0;  // -1, 0 or 1
    };
    float theta = 0;
    float phi = 0;
    std::vector<Order> orders;
};

enum class OverlayReport { Missing, Foreign, Read };

// Reads the report. A 1D report gives the angles of lines 3 and 4 and the rows from line 10
// on; a 2D report (recognised by its column header) the angles of lines 5 and 6 and its
// order-pair rows from line 12 on. Rows end at the first line that does not fit, a row whose
// order is not a whole number an int holds among them. The side of each order follows from
// its order numbers and the pitches, wavelength and index the report also holds.
OverlayReport ReadOverlayAngles(const QString& path, OverlayAngles* angles);

struct OverlayArrow {
    QPoint from;
    QPoint to;
    platform::COLORREF color;
};

constexpr platform::COLORREF kIncidentArrowColor = 0x0000FF;   // red
constexpr platform::COLORREF kOrderArrowColor = 0xFF0000;      // blue

// The arrows for a plot of w x h pixels (origin at its bottom-left corner, y growing
// downward) whose y range is ymin to ymax; the arrows meet at the data value originY in the
// middle column and reach up to the top edge. The incident arrow comes first.
// The picture is the x-z plane, or with alongY the y-z plane, so every direction is drawn as
// it looks there: its part along x (sine of the polar angle times cosine of the azimuth), or
// along y (times the sine), against its part along z. The incident wave thus comes from the
// side it travels away from, and the specular order, which keeps the incident azimuth, is its
// mirror image at every azimuth.
std::vector<OverlayArrow> OverlayArrows(const OverlayAngles& angles, float ymin, float ymax,
                                        float originY, int w, int h, bool alongY = false);

// The outlined head of an arrow from start to end: the end point and the two corners of its
// base, ratio of the arrow long and 0.4 ratio of it wide.
std::array<QPoint, 3> ArrowHead(QPoint start, QPoint end, float ratio);

// A one-pixel line from (x1, y1) to (x2, y2) in the colour, with the head at the end when
// asked; the painter's pen is kept.
void DrawArrow(QPainter& painter, int x1, int y1, int x2, int y2, bool head, float ratio,
               platform::COLORREF color);

// The overlay step of the chart painter. A missing report is noted once per chart (after the
// paint), not at every repaint.
void PaintDiffractionOverlay(QPainter& painter, const CDgmCtrl& chart, int w, int h,
                             const DiffractionOverlaySource& source);

// Makes every chart of items draw the overlay from the source.
void InstallDiffractionOverlay(DiffractionOverlaySource source);

// The board's "Show Orders" and the report in its installation folder, read from the board's
// context at every paint; no arrows while there is no board (currentBoard gives nothing).
using BoardContextSource = std::function<std::optional<board::BoardContext>()>;
DiffractionOverlaySource BoardOverlaySource(BoardContextSource currentBoard);
