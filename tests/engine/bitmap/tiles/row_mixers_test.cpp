/*
 * Checks the four 16-bit row mixers against the reference mix, sample by sample. Each mixer works
 * in place on a copy of a random row, so the untouched original can feed the reference and serve
 * the next mixer. Rows are one group longer than the count passed, which exposes a write past the
 * end. Separate tests pin the two ends of the weight range and group counts of zero or below.
 */
#include "engine/bitmap/tiles/row_mixers.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/bitmap/support/tile_test_util.h"
#include "engine/tree/blend/blend_reference.h"

namespace {

using JQ::testutil::SampleSource;
using Row = std::vector<uint16_t>;

constexpr int kGroups = 5;
constexpr int kMixed = kGroups * 8;
constexpr int kRowLength = kMixed + 8;  // one group past n that must stay

Row randomRow(SampleSource& src) {
    Row r(kRowLength);
    for (uint16_t& s : r) s = src.sample();
    return r;
}

// Runs one mixer on a copy of row; target and weight give, per sample, what it mixes toward
// and by how much.
template <class Mixer, class Target, class Weight>
void expectMix(const Row& row, Mixer mixer, Target target, Weight weight, const char* name) {
    // The mixer overwrites its row, while the reference needs the samples from before the mix.
    Row mixed = row;
    mixer(mixed.data());
    for (int i = 0; i < kRowLength; ++i) {
        const int64_t want = i < kMixed ? blendref::mix(row[i], target(i), weight(i)) : row[i];
        ASSERT_EQ(mixed[i], want) << name << " sample " << i;
    }
}

TEST(RowMixers, EachMixesNGroupsOfEightByItsWeights) {
    SampleSource src(41);
    for (int round = 0; round < 50; ++round) {
        const Row row = randomRow(src), other = randomRow(src), weights = randomRow(src);
        const uint16_t value = src.sample(), weight = src.sample();
        // The four calls pair a single target or a row of targets with a single weight or a row of
        // weights. Where the mixer takes a single value, the matching lambda ignores its index.
        expectMix(
            row, [&](uint16_t* r) { JQ::mixRowsToValue16(r, value, weight, kGroups); },
            [&](int) { return value; }, [&](int) { return weight; }, "mixRowsToValue16");
        expectMix(
            row, [&](uint16_t* r) { JQ::mixRowsByLevel16(r, other.data(), weight, kGroups); },
            [&](int i) { return other[i]; }, [&](int) { return weight; }, "mixRowsByLevel16");
        expectMix(
            row,
            [&](uint16_t* r) { JQ::mixRowsToValueMasked16(r, value, weights.data(), kGroups); },
            [&](int) { return value; }, [&](int i) { return weights[i]; },
            "mixRowsToValueMasked16");
        expectMix(
            row,
            [&](uint16_t* r) { JQ::mixRowsMasked16(r, other.data(), weights.data(), kGroups); },
            [&](int i) { return other[i]; }, [&](int i) { return weights[i]; }, "mixRowsMasked16");
    }
}

// Dividing by 65536 alone would fall short at full weight: 65535 * 65535 >> 16 is 65534. Both the
// single-weight and the masked mixer have to reach the target itself.
TEST(RowMixers, WeightZeroKeepsAndFullWeightReachesTheTargetExactly) {
    SampleSource src(43);
    const Row row = randomRow(src), other = randomRow(src);
    Row kept = row, reached = row;
    JQ::mixRowsByLevel16(kept.data(), other.data(), 0, kGroups);
    JQ::mixRowsByLevel16(reached.data(), other.data(), 65535, kGroups);
    const Row zeros(kRowLength, 0), fulls(kRowLength, 65535);
    Row maskedKept = row, maskedReached = row;
    JQ::mixRowsMasked16(maskedKept.data(), other.data(), zeros.data(), kGroups);
    JQ::mixRowsMasked16(maskedReached.data(), other.data(), fulls.data(), kGroups);
    for (int i = 0; i < kMixed; ++i) {
        ASSERT_EQ(kept[i], row[i]);
        ASSERT_EQ(maskedKept[i], row[i]);
        ASSERT_EQ(reached[i], other[i]);
        ASSERT_EQ(maskedReached[i], other[i]);
    }
}

TEST(RowMixers, NoGroupsTouchNothing) {
    SampleSource src(47);
    const Row row = randomRow(src);
    // The count is signed. Read as unsigned, -3 would become a huge number of groups and run far
    // past the row.
    for (int n : {0, -3}) {
        Row r = row;
        JQ::mixRowsToValue16(r.data(), 1, 40000, n);
        JQ::mixRowsMasked16(r.data(), row.data(), row.data(), n);
        EXPECT_EQ(r, row);
    }
}

}  // namespace
