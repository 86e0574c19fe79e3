#pragma once
// Windows that stay on the screen: a dialog that grows (a layer page with a large preview, the
// index editor's plot) is never made larger than the screen's free area and is moved back into
// it, so that its title bar and its OK, Cancel and Help buttons stay within reach on a laptop.
// The free area is the screen's available geometry (without task bars and docks) less the
// frame the window manager draws around the window.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// The frame assumed around a window while the real one is not known (before the window is
// first shown) and never less afterwards: a title bar and thin borders.
constexpr QMargins kLeastWindowFrame(4, 32, 4, 4);

// The frame rectangle moved, not resized, so that it lies inside the area; when it is larger
// than the area its top-left corner (the title bar) stays inside.
QRect PlaceInside(const QRect& frame, const QRect& area);

// The largest size the window's own area may have on its screen.
QSize RoomForWindow(const QWidget* window);

// Moves a shown window back inside its screen's free area when it reaches beyond it.
void KeepOnScreen(QWidget* window);

// Resizes the window to size, no larger than its screen's room and no smaller than its layout
// needs; a shown window is then kept on the screen.
void ResizeOnScreen(QWidget* window, const QSize& size);

}  // namespace platform
