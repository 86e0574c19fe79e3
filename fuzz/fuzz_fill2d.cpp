// Arbitrary bytes as a raster-fill file (".f2d"): read, and every rectangle given its colour.
// The reader must stay bounded whatever M, R and the counts say.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "stack/files/Fill2DFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::ScratchPath(".f2d");
    if (!fuzz::WriteScratch(path, data, size))
        return 0;
    Fill2DPicture picture;
    ReadFill2DFile(path, picture);
    platform::COLORREF mix = 0;
    for (const Fill2DItem& item : picture.items)
        mix ^= Fill2DColor(item.value);
    volatile platform::COLORREF sink = mix;
    (void)sink;
    return 0;
}
