// Arbitrary bytes as a flexi loop's loop file: its head and every row it announces.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "board/runs/LoopRunner.h"
#include "model/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::ScratchPath(".tlf");
    if (!fuzz::WriteScratch(path, data, size))
        return 0;
    const CTextFile loop(path, CTextFile::modeRead);
    int rows = 0;
    if (board::ReadLoopFileHead(loop, &rows) != board::LoopFileHead::Ok)
        return 0;
    // As the loop is checked before it runs, and as it runs: row after row until one is
    // missing or damaged.
    board::FlexiRowRefusal(loop, rows, path);
    for (int i = 0; i < rows; ++i) {
        float row[5];
        if (!board::ReadLoopFileRow(loop, i, row))
            break;
    }
    return 0;
}
