// Arbitrary bytes as the diffraction-angle report "Talven_Diff_Angles.txt" as the charts
// read it, and the arrows drawn from what was read.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "views/DiffractionOverlay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::ScratchPath("_angles.txt");
    if (!fuzz::WriteScratch(path, data, size))
        return 0;
    OverlayAngles angles;
    if (ReadOverlayAngles(path, &angles) == OverlayReport::Read)
        OverlayArrows(angles, 0.0f, 1.0f, 0.0f, 400, 300);
    return 0;
}
