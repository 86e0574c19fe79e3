#include "board/window/BoardViewHooks.h"

namespace board {
namespace {

ResultGraphHook& ResultGraph()
{
    static ResultGraphHook hook;
    return hook;
}

StackEditorHook& StackEditor()
{
    static StackEditorHook hook;
    return hook;
}

NearFieldHook& NearField()
{
    static NearFieldHook hook;
    return hook;
}

}  // namespace

void SetResultGraphHook(ResultGraphHook hook) { ResultGraph() = std::move(hook); }
const ResultGraphHook& GetResultGraphHook() { return ResultGraph(); }
void SetStackEditorHook(StackEditorHook hook) { StackEditor() = std::move(hook); }
const StackEditorHook& GetStackEditorHook() { return StackEditor(); }
void SetNearFieldHook(NearFieldHook hook) { NearField() = std::move(hook); }
const NearFieldHook& GetNearFieldHook() { return NearField(); }

}  // namespace board
