/*
 * Keeps one process-wide set of board hooks; each query calls its hook, or falls back to 1D
 * Classic and no owner while that hook is empty.
 */
#include "model/BoardHooks.h"

namespace model {
namespace {

BoardHooks& Hooks()
{
    static BoardHooks hooks;
    return hooks;
}

}  // namespace

void SetBoardHooks(BoardHooks hooks)
{
    Hooks() = std::move(hooks);
}

Method CurrentMethod()
{
    return Hooks().method ? Hooks().method() : Method::Classic1D;
}

QWidget* MessageOwner()
{
    return Hooks().owner ? Hooks().owner() : nullptr;
}

}  // namespace model
