/*
 * Works out where each target position falls on the source axis and mixes the samples found there,
 * in integer arithmetic. buildSampleTable supplies index and weight in 256ths; averageSpan and
 * averageSpanOpaque use two neighbouring entries for shrinking, and pairOpacity prepares the
 * weights of a two-sample mix for growing.
 */
#include "engine/storage/resample/sample_table.h"

#include <cstring>

namespace JQ {

void AlignedPairArray::allocate(int32_t n) {
    block_.allocate(n);
    if (n > 0) std::memset(block_.data(), 0, block_.bytes());
}

void buildSampleTable(AlignedPairArray& table, int32_t targetLength, int32_t sourceLength) {
    SampleEntry* e = table.data();
    if (targetLength <= 0) {
        e[0] = {sourceLength - 1, 0};
        return;
    }
    // Positions are n / d with 64-bit products: sides beyond 46,000 samples overflow 32 bits.
    const bool growing = targetLength > sourceLength;
    // Growing 3 samples to 5 steps by 2 / 4: position 1 gets index 0 and weight 128, position 4
    // index 2 and weight 256. With at least one source sample, growing means a target of 2 or
    // more, so d is not 0.
    const int64_t d = growing ? targetLength - 1 : targetLength;
    const int64_t step = growing ? sourceLength - 1 : sourceLength;
    for (int32_t i = 0; i < targetLength; ++i) {
        if (targetLength == sourceLength) {
            e[i] = {i, 256};
            continue;
        }
        const int64_t n = step * i;
        e[i] = {static_cast<int32_t>(n / d), static_cast<int32_t>(256 - (n % d) * 256 / d)};
    }
    e[targetLength] = {sourceLength - 1, 0};
}

PairOpacity pairOpacity(uint16_t aL, uint16_t aR, int32_t w) {
    PairOpacity o{aL, false, false, 0, 0};
    if (aL == aR) {
        o.plain = aL != 0;
        o.clear = aL == 0;
        return o;
    }
    o.opacity = mixPair(aL, aR, w);
    // Shares run up to 65535 * 256 >> 16 = 255. Small opacities can shift down to nothing: 200 and
    // 100 at weight 128 give 0 and 0, so the colour is clear while the mixed opacity is 150.
    o.kLeft = static_cast<int32_t>((uint32_t(aL) * uint32_t(w)) >> 16);
    o.kRight = static_cast<int32_t>((uint32_t(aR) * uint32_t(256 - w)) >> 16);
    o.clear = o.kLeft + o.kRight == 0;
    return o;
}

uint16_t averageSpan(const uint16_t* s, int32_t stride, int32_t span, int32_t wF, int32_t wN) {
    if (span == 0) return s[0];
    uint64_t interior = 0;
    for (int32_t j = 1; j < span; ++j) interior += s[j * stride];
    const uint64_t last = s[static_cast<int64_t>(span) * stride];
    const uint64_t sum = uint64_t(wF) * s[0] + 256 * interior + uint64_t(256 - wN) * last;
    const uint64_t divisor = uint64_t(wF) + 256 * uint64_t(span - 1) + uint64_t(256 - wN);
    return divisor ? static_cast<uint16_t>(sum / divisor) : 0;
}

uint16_t averageSpanOpaque(const uint16_t* s, const uint16_t* a, int32_t stride, int32_t span,
                           int32_t wF, int32_t wN) {
    if (span == 0) return a[0] ? s[0] : 0;
    const int64_t lastAt = static_cast<int64_t>(span) * stride;
    uint64_t k = (uint32_t(a[0]) * uint32_t(wF)) >> 16;
    uint64_t sum = k * s[0];
    uint64_t weights = k;
    for (int32_t j = 1; j < span; ++j) {
        // a >> 8 equals (a * 256) >> 16, a full share on the same scale as the two end samples.
        k = a[j * stride] >> 8;
        sum += k * s[j * stride];
        weights += k;
    }
    k = (uint32_t(a[lastAt]) * uint32_t(256 - wN)) >> 16;
    sum += k * s[lastAt];
    weights += k;
    return weights ? static_cast<uint16_t>(sum / weights) : 0;
}

}  // namespace JQ
