// Arbitrary bytes as the output-control file: the editor reads it, applies its rules, shows
// its controls and writes it out again; the board's single-line readers read it too. The
// first byte picks the board's method, polarisations and modes.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "board/output/OutputControl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::ScratchPath(".ctr");
    static const QString out = fuzz::ScratchPath("_out.ctr");
    if (!fuzz::WriteAfterPick(path, data, size))
        return 0;
    OutputBoardValues board;
    board.method = model::MethodFromNumber(data[0] & 3);
    board.calcTE = (data[0] & 4) ? TRUE : FALSE;
    board.calcTM = (data[0] & 8) ? TRUE : FALSE;
    board.projectMode = (data[0] & 16) ? TRUE : FALSE;
    board.parallelLoop = (data[0] & 32) != 0;
    board.nm = (data[0] & 64) ? TRUE : FALSE;
    COutputControl control;
    control.Read(path, board);
    control.ApplyRules(board);
    control.View(board);
    control.ComposeIOut();
    control.ComposeFormatCode();
    control.Write(out);
    for (int line = 0; line < ocLineCount; ++line) {
        ReadOutCtrLogical(path, line);
        ReadOutCtrInt(path, line);
        ReadOutCtrString(path, line);
    }
    ReadOutCtrMatrixFiles(path);
    OutCtrNamesMatrixFile(path);
    return 0;
}
