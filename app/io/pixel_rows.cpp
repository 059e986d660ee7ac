/*
 * Splits interleaved 8-bit pixels into separate 16-bit planes, one pixel at a time or eight at a
 * time with SSE2. The vector loop passes its remainder to the plain loop, so a row of any length
 * is covered and both routes agree sample for sample. The two accessors give out function tables
 * built on first use, and callers convert through the table they pick.
 */
#include "app/io/pixel_rows.h"

#include "app/io/pixel_samples.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

void plainSplitRgb32(const RGB32_t* px, size_t count, uint16_t* red, uint16_t* green,
                     uint16_t* blue, uint16_t* alpha) {
    for (size_t i = 0; i < count; ++i) {
        red[i] = widenSample(px[i].r);
        green[i] = widenSample(px[i].g);
        blue[i] = widenSample(px[i].b);
    }
    if (alpha)
        for (size_t i = 0; i < count; ++i) alpha[i] = widenSample(px[i].a);
}

#if defined(__SSE2__)

// One byte of every 32-bit pixel of two vectors (eight pixels), widened to eight samples.
inline __m128i pixelRowsChannel(__m128i low, __m128i high, int shift) {
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    // The shift brings the wanted byte to the bottom of its lane and the mask drops what lies
    // above it: 0xFF804020 with shift 8 becomes 0x40, and the multiplication then makes it 0x4040.
    const __m128i a = _mm_and_si128(_mm_srli_epi32(low, shift), byteMask);
    const __m128i b = _mm_and_si128(_mm_srli_epi32(high, shift), byteMask);
    // Lanes hold 0..255, so the signed pack keeps them; v x 257 is at most 65535.
    return _mm_mullo_epi16(_mm_packs_epi32(a, b), _mm_set1_epi16(257));
}

void sse2SplitRgb32(const RGB32_t* px, size_t count, uint16_t* red, uint16_t* green, uint16_t* blue,
                    uint16_t* alpha) {
    // The loads step through the row as raw bytes, four per pixel, so any padding in the struct
    // would shift the channels.
    static_assert(sizeof(RGB32_t) == 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(px);
    size_t i = 0;
    // Testing i + 8 keeps both 16-byte loads inside the row: with count 19 the loop covers pixels
    // 0 to 15 and leaves three.
    for (; i + 8 <= count; i += 8) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 4 * i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 4 * i + 16));
        // Bytes in memory order: blue, green, red, alpha.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(blue + i), pixelRowsChannel(low, high, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(green + i), pixelRowsChannel(low, high, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(red + i), pixelRowsChannel(low, high, 16));
        if (alpha)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha + i),
                             pixelRowsChannel(low, high, 24));
    }
    // A null alpha must stay null here, since null plus an offset would pass the plain loop's test
    // and be written to.
    plainSplitRgb32(px + i, count - i, red + i, green + i, blue + i, alpha ? alpha + i : nullptr);
}

#endif

}  // namespace

const PixelRowKernels& plainPixelRowKernels() {
    static const PixelRowKernels kernels{plainSplitRgb32};
    return kernels;
}

const PixelRowKernels& fastPixelRowKernels() {
#if defined(__SSE2__)
    static const PixelRowKernels kernels{sse2SplitRgb32};
    return kernels;
#else
    return plainPixelRowKernels();
#endif
}
