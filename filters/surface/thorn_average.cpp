/*
 * Reduces a square of samples to one mean colour and one mean opacity. Both entry points first
 * test the area map, then gather sums and counts in a ThornSums and divide once at the end.
 * thornAverage lets thornAddEights take the columns in groups of eight and gives the leftover ones
 * to thornAddSamples, which thornAveragePlain uses for the whole cell. Both ways add integers
 * only, so the order of adding cannot change the result.
 */
#include "filters/surface/thorn_average.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// taking divides opacity and opaque divides colour. Two covered samples of opacity 65535 and 0
// give an opacity of 65535 / 2 = 32767, while the colour comes from the first alone.
struct ThornSums {
    uint64_t taking = 0, opaque = 0, opacity = 0;
    std::array<uint64_t, 3> colour{};
};

// Samples from .. to - 1 of one row of the cell. Uncovered samples count nowhere; covered ones
// count towards the opacity, and towards the colour when not transparent.
void thornAddSamples(const SurfacePlanes& p, int64_t row, int32_t from, int32_t to,
                     ThornSums& sums) {
    const uint16_t* coverage = p.coverage + row;
    const uint16_t* alpha = p.sourceOpacity + row;
    const uint16_t* r = p.source[0] + row;
    const uint16_t* g = p.source[1] + row;
    const uint16_t* b = p.source[2] + row;
    for (int32_t i = from; i < to; ++i) {
        // takes and counts are 0 or 1 and multiply the values in place of branches. The products
        // stay within 65535, so 32 bits hold them before they join the 64-bit sums.
        const uint32_t takes = coverage[i] != 0 ? 1 : 0;
        const uint32_t counts = takes & (alpha[i] != 0 ? 1 : 0);
        sums.taking += takes;
        sums.opacity += takes * alpha[i];
        sums.opaque += counts;
        sums.colour[0] += counts * r[i];
        sums.colour[1] += counts * g[i];
        sums.colour[2] += counts * b[i];
    }
}

ThornCell thornCellOf(const ThornSums& sums) {
    ThornCell cell;
    // With no opaque sample the colour stays 0 and a division by zero is avoided; both quotients
    // round down.
    if (sums.opaque != 0)
        for (size_t c = 0; c < 3; ++c)
            cell.colour[c] = static_cast<uint16_t>(sums.colour[c] / sums.opaque);
    if (sums.taking != 0) cell.opacity = static_cast<uint16_t>(sums.opacity / sums.taking);
    return cell;
}

bool thornLeftOut(const SurfacePlanes& p, int32_t x, int32_t y) {
    // Only the cell's top-left sample decides, even if the cell reaches into other tiles. x and y
    // are negative for cells that start before the work area, so the planes need margin in front
    // of their pointers.
    return p.active && p.active[p.index(x, y)] == 0;
}

#if defined(__SSE2__)
// The first size / 8 eights of every row of the cell. A cell of at most 200 x 200 keeps each
// 32-bit lane under 25 x 200 x 65535 and each 16-bit count under 5000.
void thornAddEights(const SurfacePlanes& p, int32_t x, int32_t y, int32_t size, ThornSums& sums) {
    const int32_t eights = size / 8;
    if (eights == 0) return;
    const __m128i zero = _mm_setzero_si128();
    const auto load = [](const uint16_t* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    __m128i taking = zero, opaque = zero;  // 16-bit counts
    __m128i low[4] = {zero, zero, zero, zero}, high[4] = {zero, zero, zero, zero};
    const auto add = [&](size_t k, __m128i v) {
        // Interleaving with zero widens unsigned 16-bit values to 32 bits, the lower four into
        // low[k] and the upper four into high[k]. Index 0 is the opacity, 1 to 3 are the colours.
        low[k] = _mm_add_epi32(low[k], _mm_unpacklo_epi16(v, zero));
        high[k] = _mm_add_epi32(high[k], _mm_unpackhi_epi16(v, zero));
    };
    for (int32_t j = 0; j < size; ++j) {
        const int64_t row = p.index(x, y + j);
        for (int32_t e = 0; e < eights; ++e) {
            const int64_t at = row + int64_t{e} * 8;
            const __m128i alpha = load(p.sourceOpacity + at);
            // All bits set where covered, and where covered and not transparent.
            const __m128i takes =
                _mm_xor_si128(_mm_cmpeq_epi16(load(p.coverage + at), zero), _mm_set1_epi16(-1));
            const __m128i counts = _mm_andnot_si128(_mm_cmpeq_epi16(alpha, zero), takes);
            // A set mask is -1 as a 16-bit number, so subtracting it counts that lane up by one.
            taking = _mm_sub_epi16(taking, takes);
            opaque = _mm_sub_epi16(opaque, counts);
            add(0, _mm_and_si128(alpha, takes));
            for (size_t c = 0; c < 3; ++c)
                add(c + 1, _mm_and_si128(load(p.source[c] + at), counts));
        }
    }
    const auto total32 = [](__m128i a, __m128i b) {
        alignas(16) uint32_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), a);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4), b);
        uint64_t sum = 0;
        for (const uint32_t lane : lanes) sum += lane;
        return sum;
    };
    const auto total16 = [](__m128i a) {
        alignas(16) uint16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), a);
        uint64_t sum = 0;
        for (const uint16_t lane : lanes) sum += lane;
        return sum;
    };
    sums.taking += total16(taking);
    sums.opaque += total16(opaque);
    sums.opacity += total32(low[0], high[0]);
    for (size_t c = 0; c < 3; ++c) sums.colour[c] += total32(low[c + 1], high[c + 1]);
}
#else
void thornAddEights(const SurfacePlanes&, int32_t, int32_t, int32_t size, ThornSums&) {
    static_cast<void>(size);
}
#endif

}  // namespace

ThornCell thornAverage(const SurfacePlanes& p, int32_t x, int32_t y, int32_t size) {
    if (thornLeftOut(p, x, y)) return {};
    ThornSums sums;
#if defined(__SSE2__)
    // For a size of 20, columns 0 to 15 go by eights and 16 to 19 one at a time; a multiple of 8
    // leaves none over.
    const int32_t done = size / 8 * 8;
#else
    // Must be 0 here: thornAddEights adds nothing in this build, so the loop below has to cover
    // the whole cell.
    const int32_t done = 0;
#endif
    thornAddEights(p, x, y, size, sums);
    if (done < size)
        for (int32_t j = 0; j < size; ++j) thornAddSamples(p, p.index(x, y + j), done, size, sums);
    return thornCellOf(sums);
}

ThornCell thornAveragePlain(const SurfacePlanes& p, int32_t x, int32_t y, int32_t size) {
    if (thornLeftOut(p, x, y)) return {};
    ThornSums sums;
    for (int32_t j = 0; j < size; ++j) thornAddSamples(p, p.index(x, y + j), 0, size, sums);
    return thornCellOf(sums);
}
