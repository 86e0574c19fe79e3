/*
 * Keeps windows inside their screen's free area. Frame margins are measured from the window and
 * never fall below the least frame. The room for a window is the available geometry shrunk by
 * those margins, and placement moves the frame rectangle inside that area. ResizeOnScreen bounds a
 * size by that room, then moves a shown window back with KeepOnScreen.
 */
#include "platform/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

QMargins FrameMargins(const QWidget* window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    // Before the first show, geometry and frameGeometry coincide, so each difference is 0 and the
    // least frame is used: a top of 0 becomes 32.
    return QMargins(std::max(inner.left() - outer.left(), kLeastWindowFrame.left()),
                    std::max(inner.top() - outer.top(), kLeastWindowFrame.top()),
                    std::max(outer.right() - inner.right(), kLeastWindowFrame.right()),
                    std::max(outer.bottom() - inner.bottom(), kLeastWindowFrame.bottom()));
}

const QScreen* ScreenOf(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

QRect PlaceInside(const QRect& frame, const QRect& area)
{
    QRect placed = frame;
    // Right and bottom are pulled in first and left and top last, so a frame larger than the area
    // ends on its top-left. For example, a frame 0..1999 in an area 0..1279 first moves to -720,
    // then back to 0.
    if (placed.right() > area.right())
        placed.moveRight(area.right());
    if (placed.bottom() > area.bottom())
        placed.moveBottom(area.bottom());
    if (placed.left() < area.left())
        placed.moveLeft(area.left());
    if (placed.top() < area.top())
        placed.moveTop(area.top());
    return placed;
}

QSize RoomForWindow(const QWidget* window)
{
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size().shrunkBy(FrameMargins(window));
}

void KeepOnScreen(QWidget* window)
{
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    const QRect frame = window->geometry().marginsAdded(FrameMargins(window));
    const QRect placed = PlaceInside(frame, screen->availableGeometry());
    if (placed != frame)
        window->move(window->pos() + (placed.topLeft() - frame.topLeft()));
}

void ResizeOnScreen(QWidget* window, const QSize& size)
{
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    window->resize(size.boundedTo(RoomForWindow(window)).expandedTo(least));
    if (window->isVisible())
        KeepOnScreen(window);
}

}  // namespace platform
