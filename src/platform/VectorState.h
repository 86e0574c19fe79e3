#pragma once
// Numeric loops that call the maths library run several times slower while the upper halves
// of the processor's wide vector registers hold data: drawing code of the toolkit leaves them
// so, and ordinary code then pays for every transition. Clearing them before such a loop
// restores the speed; it changes no value.

namespace platform {

// Clears the upper halves of the vector registers where the processor has them (x86 with
// AVX); does nothing elsewhere.
void ClearUpperVectorState();

}  // namespace platform
