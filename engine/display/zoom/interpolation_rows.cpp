/*
 * Builds, from templates on the weight K, tables of sixteen row blends and sixteen column blends
 * that a caller indexes by its position in sixteenths. The alpha forms go through alphaBlend,
 * which weights colour by opacity, while the plain forms blend the three colours alone and leave
 * the alpha slot unwritten. Row blends lay pixels out in the order the column blends read them.
 * The functions keep no state between calls.
 */
#include "engine/display/zoom/interpolation_rows.h"

#include <utility>

namespace JQ {

namespace {

// The remainder is dropped: with K = 4, 100 and 200 give (1200 + 800) >> 4 = 125. The sum is at
// most 16 x 65535, which fits in 32 bits.
template <int K>
inline uint16_t plainBlend(uint32_t c0, uint32_t c1) {
    return static_cast<uint16_t>(((16 - K) * c0 + K * c1) >> 4);
}

// Writes alpha and three colours of one blended pixel; c0/c1 give the colours of each side.
template <int K>
inline void alphaBlend(uint32_t a0, uint32_t a1, const uint32_t c0[3], const uint32_t c1[3],
                       uint16_t& alpha, uint16_t* colours[3]) {
    // With equal alphas only K decides the weights, so the plain blend serves; alpha 0 forces the
    // colours to 0.
    if (a0 == a1) {
        alpha = static_cast<uint16_t>(a0);
        for (int c = 0; c < 3; ++c) *colours[c] = a0 ? plainBlend<K>(c0[c], c1[c]) : 0;
        return;
    }
    alpha = plainBlend<K>(a0, a1);
    // A side counts toward the colour only when its alpha times its weight reaches 65536.
    const uint32_t w0 = (a0 * (16 - K)) >> 16;
    const uint32_t w1 = (a1 * K) >> 16;
    // Zero when neither side counts, which the test below turns into colour 0 instead of a
    // division by zero. With K = 8, a0 = 32768 and a1 = 0, w0 is 4 and w1 is 0: the colour is c0
    // undiluted while alpha halves to 16384.
    const uint32_t w = w0 + w1;
    for (int c = 0; c < 3; ++c)
        *colours[c] = w ? static_cast<uint16_t>((w0 * c0[c] + w1 * c1[c]) / w) : 0;
}

template <int K>
void rowsAlpha(uint16_t* target, const uint16_t* source, int32_t stride, int32_t neighbour,
               int32_t count) {
    for (int32_t i = 0; i < count; ++i, target += 4) {
        const uint16_t* s = source + i;
        const uint32_t c0[3] = {s[stride], s[2 * stride], s[3 * stride]};
        const uint32_t c1[3] = {s[stride + neighbour], s[2 * stride + neighbour],
                                s[3 * stride + neighbour]};
        uint16_t* colours[3] = {target + 1, target + 2, target + 3};
        alphaBlend<K>(s[0], s[neighbour], c0, c1, target[0], colours);
    }
}

template <int K>
void rowsPlain(uint16_t* target, const uint16_t* source, int32_t stride, int32_t neighbour,
               int32_t count) {
    for (int32_t i = 0; i < count; ++i, target += 4)
        for (int c = 0; c < 3; ++c) {
            const uint16_t* s = source + i + c * stride;
            target[1 + c] = plainBlend<K>(s[0], s[neighbour]);
        }
}

template <int K>
void columnAlpha(ColumnPassState& pass) {
    const uint16_t* s = pass.source;
    uint16_t* t = pass.target;
    const int32_t p = pass.planeStride;
    const uint32_t c0[3] = {s[1], s[2], s[3]};
    // The neighbour is read for K = 0 too, so the source row needs one readable pixel beyond the
    // last one blended.
    const uint32_t c1[3] = {s[5], s[6], s[7]};
    uint16_t* colours[3] = {t + p, t + 2 * p, t + 3 * p};
    alphaBlend<K>(s[0], s[4], c0, c1, t[0], colours);
}

template <int K>
void columnPlain(ColumnPassState& pass) {
    for (int c = 1; c <= 3; ++c)
        pass.target[c * pass.planeStride] = plainBlend<K>(pass.source[c], pass.source[c + 4]);
}

// Maker is a struct template because a function template cannot be passed as a template argument.
// Entry k holds the blend for K = k, so the index must lie in 0..15.
template <template <int> class Maker, typename Fn, std::size_t... K>
constexpr std::array<Fn, 16> familyOf(std::index_sequence<K...>) {
    return {Maker<static_cast<int>(K)>::fn...};
}

template <int K>
struct RowsAlphaMember {
    static constexpr RowBlendFn fn = &rowsAlpha<K>;
};
template <int K>
struct RowsPlainMember {
    static constexpr RowBlendFn fn = &rowsPlain<K>;
};
template <int K>
struct ColumnAlphaMember {
    static constexpr ColumnBlendFn fn = &columnAlpha<K>;
};
template <int K>
struct ColumnPlainMember {
    static constexpr ColumnBlendFn fn = &columnPlain<K>;
};

}  // namespace

const std::array<RowBlendFn, 16> interpolateRowsAlpha =
    familyOf<RowsAlphaMember, RowBlendFn>(std::make_index_sequence<16>{});
const std::array<RowBlendFn, 16> interpolateRowsPlain =
    familyOf<RowsPlainMember, RowBlendFn>(std::make_index_sequence<16>{});
const std::array<ColumnBlendFn, 16> interpolateColumnAlpha =
    familyOf<ColumnAlphaMember, ColumnBlendFn>(std::make_index_sequence<16>{});
const std::array<ColumnBlendFn, 16> interpolateColumnPlain =
    familyOf<ColumnPlainMember, ColumnBlendFn>(std::make_index_sequence<16>{});

// Not the same as rowsAlpha<0>, which gives colour 0 when the neighbour's alpha differs and s[0]
// is below 4096 (s[0] x 16 >> 16 is 0). Here a nonzero alpha keeps its colour.
void copyRowsAlpha(uint16_t* target, const uint16_t* source, int32_t stride, int32_t,
                   int32_t count) {
    for (int32_t i = 0; i < count; ++i, target += 4) {
        const uint16_t* s = source + i;
        target[0] = s[0];
        for (int c = 1; c <= 3; ++c) target[c] = s[0] ? s[c * stride] : 0;
    }
}

void copyRowsPlain(uint16_t* target, const uint16_t* source, int32_t stride, int32_t neighbour,
                   int32_t count) {
    rowsPlain<0>(target, source, stride, neighbour, count);
}

void copyColumnAlpha(ColumnPassState& pass) {
    for (int c = 0; c <= 3; ++c) pass.target[c * pass.planeStride] = pass.source[c];
}

void copyColumnPlain(ColumnPassState& pass) {
    columnPlain<0>(pass);
}

}  // namespace JQ
