/*
 * Issues vzeroupper on x86 processors that report AVX; other builds get an empty function.
 */
#include "platform/VectorState.h"

namespace platform {

void ClearUpperVectorState()
{
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        __asm__ __volatile__("vzeroupper" ::: "memory");
#endif
}

}  // namespace platform
