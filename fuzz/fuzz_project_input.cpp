// Arbitrary bytes as a project file: "Set Input" loads its input section into the board's
// members and "Get Stack" copies its stack out.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "board/files/ProjectFile.h"
#include "board/settings/BoardParams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::ScratchPath(".tpr");
    static const QString stack = fuzz::ScratchPath("_stack.tst");
    if (!fuzz::WriteScratch(path, data, size))
        return 0;
    CBoardParams p;
    p.m_bProjectMode = TRUE;
    p.m_pathGitterFile = path;
    board::ReadProjectInput(p);
    model::Method method = model::Method::Classic1D;
    board::GetStackFromProject(path, stack, &method);
    return 0;
}
