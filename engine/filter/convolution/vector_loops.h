#pragma once
// Markers for row loops written for the vectoriser: bodies inlined into one entry compiled for
// the baseline and one for AVX2 (on x86-64), picked at run time by vectorAvx2().

#if defined(__GNUC__)
#define LUMICRAFT_INLINE inline __attribute__((always_inline))
#else
#define LUMICRAFT_INLINE inline
#endif
#if defined(__GNUC__) && !defined(__clang__)
#define LUMICRAFT_VECTOR_LOOPS \
    __attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#else
#define LUMICRAFT_VECTOR_LOOPS
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define LUMICRAFT_AVX2_ENTRY 1
#define LUMICRAFT_AVX2 __attribute__((target("avx2")))
#endif

namespace JQ::Pinsel {

inline bool vectorAvx2() {
#ifdef LUMICRAFT_AVX2_ENTRY
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

}  // namespace JQ::Pinsel
