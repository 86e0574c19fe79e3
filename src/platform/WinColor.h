#pragma once
// Colours in files and palettes are Windows colour values: red in the lowest byte,
// then green, then blue (red + 256 * green + 65536 * blue).

#include <QColor>
#include <cstdint>

namespace platform {

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

QColor ToQColor(COLORREF color);
COLORREF FromQColor(const QColor& color);

}  // namespace platform
