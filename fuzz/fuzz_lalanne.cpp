// Arbitrary bytes as the stack file of a 2D run with Lalanne factorisation: the change is
// made and undone, with the first byte as the factor in tenths.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "board/files/LalanneChange.h"
#include "model/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::ScratchPath("_2d.tst");
    if (!fuzz::WriteAfterPick(path, data, size))
        return 0;
    board::LalanneChange change;
    if (change.Apply(path, float(data[0]) / 10.0f) && (data[0] & 1)) {
        // A wildcard loop writes into the changed file before the change is undone.
        CTextFile file(path);
        const int line = file.GetWildcardLine();
        const float value = 0.5f;
        if (line >= 0)
            file.ReplaceValue(line, valFloat, &value);
    }
    change.Undo();
    return 0;
}
