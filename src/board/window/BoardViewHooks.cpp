/*
 * Keeps one hook of each kind in a function-local static, so it exists before any start-up code
 * sets it. Setters replace the hook by move, and getters return a reference to the stored one.
 */
#include "board/window/BoardViewHooks.h"

#include "board/window/RCWAApp.h"
#include "board/window/RCWADlg.h"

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

BoardContext MakeBoardContext(CRCWADlg& board)
{
    // params and owner both point at the board itself, and the list lambdas call it at each use,
    // so they see the result list as it is at that moment.
    BoardContext c;
    c.params = &board;
    c.folders = {theApp.m_pathInstallDir, theApp.m_pathInputDir,   theApp.m_pathOutputDir,
                 theApp.m_pathStackDir,   theApp.m_pathResultsDir, theApp.m_pathNKDataDir};
    c.owner = &board;
    c.resultFiles = [&board] { return board.ResultFiles(); };
    c.removeResultFile = [&board](int index) { board.RemoveResultFile(index); };
    return c;
}

void SetResultGraphHook(ResultGraphHook hook) { ResultGraph() = std::move(hook); }
const ResultGraphHook& GetResultGraphHook() { return ResultGraph(); }
void SetStackEditorHook(StackEditorHook hook) { StackEditor() = std::move(hook); }
const StackEditorHook& GetStackEditorHook() { return StackEditor(); }
void SetNearFieldHook(NearFieldHook hook) { NearField() = std::move(hook); }
const NearFieldHook& GetNearFieldHook() { return NearField(); }

}  // namespace board
