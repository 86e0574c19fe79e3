#pragma once
// The solver method the model sees (through the board hooks) for as long as the object lives.

#include "model/BoardHooks.h"
#include "support/Methods.h"

namespace support {

struct MethodScope {
    explicit MethodScope(model::Method method)
    {
        model::SetBoardHooks({[method] { return method; }, {}});
    }
    ~MethodScope() { model::SetBoardHooks({}); }
};

}  // namespace support
