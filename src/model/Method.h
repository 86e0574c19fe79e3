#pragma once
// The calculation method the board's radios choose. The board runs its solver, the stack
// editor writes its stack kind, the layer dialog offers its layer types and the views draw
// its grating by it. Project files, the registry and the board's radio group hold the method
// as the number of its radio; those numbers are read and written only through the two
// functions below.

namespace model {

enum class Method : int {
    Classic1D = 0,  // "1D Classic"
    CMethod1D = 1,  // "1D C-Method"
    Conical1D = 2,  // "1D Conical"
    TwoD = 3,       // "2D"
};

// The number a method is stored as, and back. A number no radio has (a damaged project file)
// keeps its value, so a test against the methods treats it as it treats the number.
constexpr int MethodNumber(Method method)
{
    return static_cast<int>(method);
}
constexpr Method MethodFromNumber(int number)
{
    return static_cast<Method>(number);
}

}  // namespace model
