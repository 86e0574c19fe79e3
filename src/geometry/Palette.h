#pragma once
// The sixteen colours with which pictures of a stack colour materials that the colour table
// does not give (Windows colour values, red in the lowest byte).

#include "platform/WinColor.h"

inline constexpr platform::COLORREF g_crPalette16[16] = {
    0x000000, 0x008000, 0x00C000, 0x00FF00, 0x008080, 0x000080, 0x0000C0, 0x0000FF,
    0x800080, 0x800000, 0xC00000, 0xFF0000, 0x808000, 0x00FFFF, 0xFF00FF, 0xFFFF00};
