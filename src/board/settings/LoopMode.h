#pragma once
// The quantity the loop runs over, as the board's loop radios choose it. The registry, project
// files, batch lines and the solver's command line hold it as the number of its radio; those
// numbers are read and written only through the functions below.

namespace board {

enum class LoopMode : int {
    None = -1,       // no radio chosen yet: the board before the stored choice is read
    Wavelength = 0,  // "Lambda "
    Truncation = 1,  // "Truncation"
    PolarAngle = 2,  // "Theta_i"
    Wildcard = 3,    // "Wildcard"
    Azimuth = 4,     // "Phi_i"
};

// The number a loop mode is stored as, and back; a number no radio has keeps its value.
constexpr int LoopModeNumber(LoopMode mode)
{
    return static_cast<int>(mode);
}
constexpr LoopMode LoopModeFromNumber(int number)
{
    return static_cast<LoopMode>(number);
}
// Whether a stored number is one of the loop radios'.
constexpr bool IsLoopModeNumber(int number)
{
    return number >= LoopModeNumber(LoopMode::Wavelength) &&
           number <= LoopModeNumber(LoopMode::Azimuth);
}

}  // namespace board
