#include "engine/bitmap/runtime/bulk_copy.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/runtime/row_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define JQ_HAVE_AVX2_FILLS 1
#endif

namespace JQ {

namespace {

// The plain form: one value at a time (the compiler may widen the loop).
template <typename T>
void fillPlain(T* destination, T value, int32_t count) {
    std::fill_n(destination, count, value);
}

#if defined(JQ_HAVE_AVX2_FILLS)
// 32-byte stores of the repeated value: an unaligned store at each end, aligned stores four at a
// time between them. The end stores overlap the middle with the same values, so no sample is
// written one by one. Stores as wide as memcpy's keep a fill no slower than a copy.
template <typename T>
__attribute__((target("avx2"))) void fillAvx2(T* destination, T value, int32_t count) {
    constexpr int32_t kLanes = 32 / sizeof(T);
    if (count < kLanes) {
        fillPlain(destination, value, count);
        return;
    }
    __m256i pattern;
    if constexpr (sizeof(T) == 2) {
        pattern = _mm256_set1_epi16(static_cast<short>(value));
    } else {
        pattern = _mm256_set1_epi32(static_cast<int>(value));
    }
    T* const end = destination + count;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination), pattern);
    // The next 32-byte boundary lies within the first store; a whole number of samples on.
    const auto start = reinterpret_cast<uintptr_t>(destination);
    T* p = destination + ((32 - (start & 31)) & 31) / sizeof(T);
    for (; p + 4 * kLanes <= end; p += 4 * kLanes) {
        auto* v = reinterpret_cast<__m256i*>(p);
        _mm256_store_si256(v, pattern);
        _mm256_store_si256(v + 1, pattern);
        _mm256_store_si256(v + 2, pattern);
        _mm256_store_si256(v + 3, pattern);
    }
    for (; p + kLanes <= end; p += kLanes)
        _mm256_store_si256(reinterpret_cast<__m256i*>(p), pattern);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - kLanes), pattern);
}
#endif

// The fill forms for this machine, chosen once.
struct Fills {
    void (*words)(uint16_t*, uint16_t, int32_t);
    void (*dwords)(uint32_t*, uint32_t, int32_t);
};

const Fills& fills() {
    static const Fills chosen = [] {
#if defined(JQ_HAVE_AVX2_FILLS)
        if (__builtin_cpu_supports("avx2")) return Fills{fillAvx2<uint16_t>, fillAvx2<uint32_t>};
#endif
        return Fills{fillPlain<uint16_t>, fillPlain<uint32_t>};
    }();
    return chosen;
}

}  // namespace

uint16_t* fillWords(uint16_t* destination, uint16_t value, int32_t count) {
    if (count > 0) fills().words(destination, value, count);
    return destination;
}

uint8_t* fillBytes(uint8_t* destination, uint8_t value, int32_t count) {
    if (count > 0) std::memset(destination, value, static_cast<size_t>(count));
    return destination;
}

uint32_t* fillDwords(uint32_t* destination, uint32_t value, int32_t count) {
    if (count > 0) fills().dwords(destination, value, count);
    return destination;
}

namespace {

// Runs from these lengths on take the integer-SSE block copy when both flags allow it.
constexpr int32_t kSseCopyDwords = 136;
constexpr int32_t kSseCopyBytes = 544;

bool sseBlockCopies() {
    return mmxPathsEnabled() && integerSsePathsEnabled();
}

}  // namespace

void copyDwords(void* destination, const void* source, int32_t count) {
    if (count <= 0) return;
    if (count >= kSseCopyDwords && sseBlockCopies()) {
        fastKernels().copyDwordsSSE(destination, source, count);
        return;
    }
    std::memcpy(destination, source, static_cast<size_t>(count) * 4);
}

void copyBytes(void* destination, const void* source, int32_t count) {
    if (count <= 0) return;
    if (count >= kSseCopyBytes && sseBlockCopies()) {
        // The whole words through the block copy, the last one to three bytes plainly.
        const int32_t words = count / 4;
        fastKernels().copyDwordsSSE(destination, source, words);
        std::memcpy(static_cast<uint8_t*>(destination) + words * 4,
                    static_cast<const uint8_t*>(source) + words * 4,
                    static_cast<size_t>(count - words * 4));
        return;
    }
    std::memcpy(destination, source, static_cast<size_t>(count));
}

}  // namespace JQ
