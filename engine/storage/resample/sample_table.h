#pragma once
// Per-axis positions of a resize and the two sample mixers that read them. Entry i of a table
// names the first source sample that target position i covers and that sample's share in
// 256ths; one sentinel entry {source length - 1, 0} follows, since every pass reads entries i
// and i + 1 together.

#include <cstdint>

#include "engine/bitmap/runtime/aligned_buffer.h"

namespace JQ {

struct SampleEntry {
    int32_t index;
    int32_t weight;  // 1 to 256; 0 only in the sentinel
};

// Entries in a 32-byte aligned block; allocate zeroes every entry.
class AlignedPairArray {
  public:
    void allocate(int32_t n);
    SampleEntry* data() { return block_.data(); }
    const SampleEntry& operator[](int32_t i) const { return block_.data()[i]; }
    int32_t count() const { return block_.size; }

  private:
    AlignedBlock<SampleEntry> block_;
};

// Fills the table (allocated for targetLength + 1 entries) for a resize of sourceLength
// samples to targetLength. Growing maps the first and last samples onto each other; shrinking
// gives target sample i the box [i * S / T, (i + 1) * S / T) of source samples.
void buildSampleTable(AlignedPairArray& table, int32_t targetLength, int32_t sourceLength);

// Linear mix of L (share weight / 256) and R.
inline uint16_t mixPair(uint16_t left, uint16_t right, int32_t weight) {
    return static_cast<uint16_t>(right + (int32_t(left) - int32_t(right)) * weight / 256);
}
// How a pair of samples of opacities aL and aR mixes: the mixed opacity, and either a plain
// mix (equal opacities), a clear result (nothing weighs) or colour weights kL, kR out of 255.
struct PairOpacity {
    uint16_t opacity;
    bool plain;
    bool clear;
    int32_t kLeft;
    int32_t kRight;
};
PairOpacity pairOpacity(uint16_t leftOpacity, uint16_t rightOpacity, int32_t weight);
// One channel of a pair under its opacities.
inline uint16_t mixPair(uint16_t left, uint16_t right, int32_t weight, const PairOpacity& o) {
    if (o.clear) return 0;
    if (o.plain) return mixPair(left, right, weight);
    return static_cast<uint16_t>((o.kRight * right + o.kLeft * left) / (o.kLeft + o.kRight));
}

// Weighted average of s[0], s[stride], ... s[span * stride]: the first sample weighs
// firstWeight, the last 256 - nextWeight, the ones between 256. Sums are 64-bit, so spans of
// any length average correctly.
uint16_t averageSpan(const uint16_t* s, int32_t stride, int32_t span, int32_t firstWeight,
                     int32_t nextWeight);
// The same with each colour sample weighing by its opacity (first (a * firstWeight) >> 16,
// interior a >> 8, last (a * (256 - nextWeight)) >> 16); 0 when nothing weighs.
uint16_t averageSpanOpaque(const uint16_t* s, const uint16_t* a, int32_t stride, int32_t span,
                           int32_t firstWeight, int32_t nextWeight);

}  // namespace JQ
