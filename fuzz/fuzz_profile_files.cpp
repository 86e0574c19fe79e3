// Arbitrary bytes as the files the 1D profile pages read: the first byte picks an AFM profile
// file (the polygon pages' "Load File") or the slicing program's output as the slicing pages
// draw it.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "model/RefractionData.h"
#include "stack/files/AfmProfile.h"
#include "stack/slicing/SlicedView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::ScratchPath(".profile");
    if (size < 1 || !fuzz::WriteScratch(path, data + 1, size - 1))
        return 0;
    if (data[0] % 2 == 0) {
        const stack::AfmProfile profile = stack::ReadAfmProfile(path);
        if (profile.points.size() > size)
            __builtin_trap();  // never more points than lines
        return 0;
    }
    CRefractionData air;
    CRefractionData silicon;
    silicon.m_flN = 3.5f;
    const stack::slicing::SlicedView view =
        stack::slicing::ReadSlicedView(path, air, silicon, 0x0000FF, 0xFF0000);
    if (view.rects.size() != 4 * view.colours.size())
        __builtin_trap();  // one colour per rectangle
    return 0;
}
