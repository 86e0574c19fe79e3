#pragma once
// The loop modes as tests walk and print them: the five of the loop radios in their order,
// and a loop mode in a test's messages as the number it is stored as.

#include <ostream>

#include "board/settings/LoopMode.h"

namespace support {

inline constexpr board::LoopMode kAllLoopModes[] = {
    board::LoopMode::Wavelength, board::LoopMode::Truncation, board::LoopMode::PolarAngle,
    board::LoopMode::Wildcard, board::LoopMode::Azimuth};

}  // namespace support

namespace board {

inline std::ostream& operator<<(std::ostream& out, LoopMode mode)
{
    return out << LoopModeNumber(mode);
}

}  // namespace board
