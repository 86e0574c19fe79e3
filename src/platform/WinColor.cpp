/*
 * Converts Windows colour values to QColor and back; the top byte is ignored, and alpha is not
 * kept.
 */
#include "platform/WinColor.h"

namespace platform {

QColor ToQColor(COLORREF color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

}  // namespace platform
