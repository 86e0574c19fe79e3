// Arbitrary bytes as the colour table: the material lookup, the editor's count and entries,
// and a store that rewrites it. The first byte picks the identifier looked up and stored.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "board/settings/ColorTable.h"
#include "model/ColorLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::ScratchPath("_ColorTab.txt");
    if (!fuzz::WriteAfterPick(path, data, size))
        return 0;
    static const char* const ids[] = {"Ag", "Au", "SiO2", "Air"};
    const QString id = QString::fromLatin1(ids[data[0] & 3]);
    platform::COLORREF color = 0;
    LookupMaterialColor(path, id, &color);
    const int count = board::CountColorTableEntries(path);
    for (int i = -1; i <= count && i < 64; ++i)
        board::ReadColorTableEntry(path, i);
    board::StoreColorTableEntry(path, id, data[0]);
    return 0;
}
