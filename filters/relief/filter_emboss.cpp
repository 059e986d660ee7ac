#include "filters/relief/filter_emboss.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::array<int16_t, 9> FilterEmboss::weightsFor(int32_t direction) {
    static constexpr std::array<std::array<int16_t, 9>, 8> kWeights{{
        {1, 1, 1, 0, 0, 0, -1, -1, -1},
        {0, 1, 1, -1, 0, 1, -1, -1, 0},
        {-1, 0, 1, -1, 0, 1, -1, 0, 1},
        {-1, -1, 0, -1, 0, 1, 0, 1, 1},
        {-1, -1, -1, 0, 0, 0, 1, 1, 1},
        {0, -1, -1, 1, 0, -1, 1, 1, 0},
        {1, 0, -1, 1, 0, -1, 1, 0, -1},
        {1, 1, 0, 1, 0, -1, 0, -1, -1},
    }};
    return kWeights[direction >= 0 && direction <= 7 ? static_cast<size_t>(direction) : 0];
}

FilterEmboss::FilterEmboss(int32_t direction)
    : direction_(direction >= 0 && direction <= 7 ? direction : 0) {
    const std::array<int16_t, 9> weights = weightsFor(direction_);
    // Channels only: the opacity keeps its values.
    setKernel(1, 1, 1, 1, static_cast<int32_t>(JQ::Pinsel::MatrixCommit::channelsOnly), weights, 0,
              0);
    kernel.addOffsets = true;
    kernel.channelOffsets = {kOffset, kOffset, kOffset};
}

namespace {

struct EmbossCell {
    int32_t ky = 0, kx = 0;
    int32_t weight = 0;
};

// One colour plane of a row: its source, the per-column masks of the pixels that count, the
// masks of the pixels to write, the plane's offset and its result.
struct EmbossPlane {
    const uint16_t* source;
    int64_t stride;
    const uint16_t* counts;
    size_t columns;
    const uint16_t* writes;
    int64_t offset;
    uint16_t* result;
    int32_t width;
};

// The source and mask pointers of the first N cells, shifted to the cells' places.
template <size_t N>
struct EmbossTaps {
    std::array<const uint16_t*, N> source{}, counts{};
    std::array<int32_t, N> weight{};

    EmbossTaps(const EmbossPlane& p, const std::array<EmbossCell, 9>& cells) {
        for (size_t k = 0; k < N; ++k) {
            source[k] = p.source + cells[k].ky * p.stride + cells[k].kx;
            counts[k] = p.counts + static_cast<size_t>(cells[k].ky + 1) * p.columns + 1 +
                        static_cast<ptrdiff_t>(cells[k].kx);
            weight[k] = cells[k].weight;
        }
    }
};

// The weighted sum of the cells that count, plus the offset, clamped, from column `from` on.
template <size_t N>
void embossPlaneRow(const EmbossPlane& p, const EmbossTaps<N>& taps, int32_t from) {
    for (int32_t x = from; x < p.width; ++x) {
        if (p.writes[x] == 0) continue;
        int64_t sum = p.offset;
        for (size_t k = 0; k < N; ++k)
            sum += int64_t{taps.weight[k]} * (taps.source[k][x] & taps.counts[k][x]);
        p.result[x] = static_cast<uint16_t>(std::clamp<int64_t>(sum, 0, 0xFFFF));
    }
}

#if defined(__SSE2__)
// The same sums eight columns at a time, for weights of -1 and +1 only (every direction's) and
// an offset within 0 .. 0xFFFF, so the sums fit 32 bits; returns the first column left.
template <size_t N>
int32_t embossPlaneEights(const EmbossPlane& p, const EmbossTaps<N>& taps) {
    __m128i negate[N];  // all bits set for weight -1
    for (size_t k = 0; k < N; ++k) negate[k] = _mm_set1_epi32(taps.weight[k] < 0 ? -1 : 0);
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_set1_epi32(0xFFFF);
    const __m128i half = _mm_set1_epi32(0x8000);
    const __m128i offset = _mm_set1_epi32(static_cast<int32_t>(p.offset));
    const auto load = [](const uint16_t* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    // 0 .. 0xFFFF in each 32-bit lane from any sum.
    const auto clamp = [&](__m128i sum) {
        sum = _mm_andnot_si128(_mm_cmplt_epi32(sum, zero), sum);
        const __m128i over = _mm_cmpgt_epi32(sum, top);
        return _mm_or_si128(_mm_andnot_si128(over, sum), _mm_and_si128(over, top));
    };
    int32_t x = 0;
    for (; x + 8 <= p.width; x += 8) {
        __m128i low = offset, high = offset;
        for (size_t k = 0; k < N; ++k) {
            const __m128i cell = _mm_and_si128(load(taps.source[k] + x), load(taps.counts[k] + x));
            low = _mm_add_epi32(
                low,
                _mm_sub_epi32(_mm_xor_si128(_mm_unpacklo_epi16(cell, zero), negate[k]), negate[k]));
            high = _mm_add_epi32(
                high,
                _mm_sub_epi32(_mm_xor_si128(_mm_unpackhi_epi16(cell, zero), negate[k]), negate[k]));
        }
        // Packed with signed saturation around 0x8000, which nothing in range reaches.
        const __m128i made = _mm_xor_si128(
            _mm_packs_epi32(_mm_sub_epi32(clamp(low), half), _mm_sub_epi32(clamp(high), half)),
            _mm_set1_epi16(static_cast<int16_t>(0x8000)));
        const __m128i write = load(p.writes + x);
        const __m128i kept =
            _mm_or_si128(_mm_and_si128(write, made), _mm_andnot_si128(write, load(p.result + x)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p.result + x), kept);
    }
    return x;
}
#else
template <size_t N>
int32_t embossPlaneEights(const EmbossPlane&, const EmbossTaps<N>&) {
    return 0;
}
#endif

template <size_t N>
void embossPlane(const EmbossPlane& p, const std::array<EmbossCell, 9>& cells) {
    const EmbossTaps<N> taps(p, cells);
    const bool unitWeights = std::all_of(taps.weight.begin(), taps.weight.end(),
                                         [](int32_t w) { return w == 1 || w == -1; });
    const bool eights = unitWeights && p.offset >= 0 && p.offset <= 0xFFFF;
    embossPlaneRow(p, taps, eights ? embossPlaneEights(p, taps) : 0);
}

}  // namespace

bool FilterEmboss::processRows(JQ::Pinsel::Engine&, const ::BoundRect&,
                               const JQ::Pinsel::FilterRows& rows) {
    const std::span<const int16_t> weights = kernel.weights();
    const int32_t width = rows.width;
    if (width <= 0 || weights.size() < 9) return true;
    const auto columns = static_cast<size_t>(width) + 2;
    // Per column -1 .. width of the rows above, at and below: all bits set where the pixel
    // counts (covered and not transparent), none where it is left out of the sums.
    counts_.resize(3 * columns);
    for (int32_t ky = -1; ky <= 1; ++ky) {
        uint16_t* counts = counts_.data() + static_cast<size_t>(ky + 1) * columns;
        const int64_t row = ky * rows.stride - 1;
        for (size_t x = 0; x < columns; ++x) {
            const int64_t off = row + static_cast<int64_t>(x);
            counts[x] = rows.coverage[off] != 0 && rows.sourceOpacity[off] != 0 ? 0xFFFF : 0;
        }
    }
    // Pixels to write: covered, active, and not transparent among transparent neighbours (such
    // a pixel keeps its copy of the source).
    writes_.assign(static_cast<size_t>(width), 0);
    for (int32_t x = 0; x < width; ++x) {
        if (rows.coverage[x] == 0 || rows.active[x] == 0) continue;
        bool anyCounts = rows.sourceOpacity[x] != 0;
        for (size_t ky = 0; ky < 3 && !anyCounts; ++ky) {
            const uint16_t* counts = counts_.data() + ky * columns + static_cast<size_t>(x);
            anyCounts = (counts[0] | counts[1] | counts[2]) != 0;
        }
        writes_[static_cast<size_t>(x)] = anyCounts ? 0xFFFF : 0;
    }
    // The cells with a weight: six for every direction, nine for a kernel set otherwise.
    std::array<EmbossCell, 9> cells{};
    size_t cellCount = 0;
    for (int32_t ky = -1, cell = 0; ky <= 1; ++ky)
        for (int32_t kx = -1; kx <= 1; ++kx, ++cell)
            if (weights[static_cast<size_t>(cell)] != 0)
                cells[cellCount++] = {ky, kx, weights[static_cast<size_t>(cell)]};
    for (int32_t c = 0; c < rows.channelCount(); ++c) {
        const int64_t offset =
            c < static_cast<int32_t>(kernel.channelOffsets.size()) ? kernel.channelOffsets[c] : 0;
        const EmbossPlane plane{rows.source[c], rows.stride, counts_.data(), columns,
                                writes_.data(), offset,      rows.result[c], width};
        if (cellCount == 6)
            embossPlane<6>(plane, cells);
        else
            embossPlane<9>(plane, cells);
    }
    return true;
}
