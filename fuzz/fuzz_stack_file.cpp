// Arbitrary bytes as a stack, sequence or clipboard file; whatever reads is written out
// again. The first byte picks the method, sequence mode and the kind of file, the rest is the
// file.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "model/BoardHooks.h"
#include "stack/files/StackFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::ScratchPath(".tst");
    static const QString out = fuzz::ScratchPath("_out.tst");
    if (!fuzz::WriteAfterPick(path, data, size))
        return 0;
    const model::Method method = model::MethodFromNumber(data[0] & 3);
    const bool sequence = (data[0] & 4) != 0;
    const bool clipboard = (data[0] & 8) != 0;
    model::SetBoardHooks({[method] { return method; }, {}});

    CStackFile io(method, sequence);
    if (clipboard) {
        std::vector<CLayerData> layers;
        io.ClipboardOffersPaste(path);
        if (io.ReadClipboard(path, layers))
            io.WriteClipboard(out, layers);
    } else {
        StackData stack;
        if (io.Read(path, stack, (data[0] & 16) ? 1 : 0))
            io.Write(out, stack);
    }
    return 0;
}
