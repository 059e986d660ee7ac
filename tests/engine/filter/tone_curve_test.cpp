// The tone curve's table, its per-sample kernel, the record operations and the levels curve.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/filter/tone/tone_curve_channel.h"
#include "engine/filter/tone/tone_curve_channels.h"

using JQ::Pinsel::applyToneCurves;
using JQ::Pinsel::levelsTable;
using JQ::Pinsel::ToneCurveChannel;
using JQ::Pinsel::ToneCurveChannelArray;

namespace {

// With a constant curve every interpolation lies between equal values, so any deviation in a
// result comes from rounding alone.
std::array<int32_t, 256> constantCurve(int32_t v) {
    std::array<int32_t, 256> c{};
    c.fill(v);
    return c;
}

}  // namespace

TEST(ToneCurveTable, IdentityCurveStaysWithinTwoOfEverySample) {
    const ToneCurveChannel identity;
    EXPECT_EQ(identity.table[0], 0);
    EXPECT_EQ(identity.table[1], 255);
    EXPECT_EQ(identity.table[2], 511);
    EXPECT_EQ(identity.table[3], 767);
    EXPECT_EQ(identity.table[255], 65279);
    // Entry 256 is the upper neighbour for samples whose high byte is 255; without it the top
    // segment would have no end point.
    EXPECT_EQ(identity.table[256], 65535);
    EXPECT_EQ(identity.curve[256], identity.curve[255]);

    EXPECT_EQ(identity.map(0), 0);
    EXPECT_EQ(identity.map(65535), 65535);
    // The high byte 2 picks entries 511 and 767, and the low byte 1 weights them: 511 * 254 / 255
    // = 508 plus 767 / 255 = 3 gives 511, two below the sample.
    EXPECT_EQ(identity.map(513), 511);
    // The counter has to be wider than the sample type; a uint16_t would wrap from 65535 to 0 and
    // the loop would not end.
    for (int32_t v = 0; v <= 65535; ++v) {
        ASSERT_LE(std::abs(identity.map(static_cast<uint16_t>(v)) - v), 2) << v;
    }
}

TEST(ToneCurveTable, EachProductIsTruncatedOnItsOwn) {
    ToneCurveChannel flat;
    const auto c = constantCurve(1000);
    flat.setCurve(c.data());
    for (int32_t t : flat.table) ASSERT_EQ(t, 1000);
    // 1000 x 127 / 255 = 498, 128 x 1000 / 255 = 501: one lost to each truncation.
    EXPECT_EQ(flat.map(128), 999);
    // With low byte 0 the first product is 1000 * 255 / 255 and the second is 0, so nothing is
    // lost.
    EXPECT_EQ(flat.map(0), 1000);
}

TEST(ToneCurveTable, ExtremeCurveValuesClampWithoutOverflow) {
    ToneCurveChannel wild;
    std::array<int32_t, 256> c{};
    // Neighbouring entries lie further apart than an int32_t can express, the worst case for
    // arithmetic that combines two of them.
    for (size_t i = 0; i < c.size(); ++i) c[i] = (i % 2) ? INT32_MAX : INT32_MIN;
    wild.setCurve(c.data());
    for (int32_t t : wild.table) ASSERT_TRUE(t == 0 || t == 65535) << t;

    // Tables read from an archive are not rebuilt: the kernel still keeps to 0..65535.
    wild.table.fill(INT32_MAX);
    // The low byte of 300 is 44, so both neighbours carry weight, and either product with
    // INT32_MAX would exceed 32 bits.
    EXPECT_EQ(wild.map(300), 65535);
    wild.table.fill(INT32_MIN);
    EXPECT_EQ(wild.map(300), 0);
}

// Three planes of 4 samples each; the mask and opacity pick which pairs are changed.
struct ToneKernelCase {
    const char* why;
    std::vector<ToneCurveChannel> records;
    int32_t model;
    // Samples are decided in pairs, (0,1) and (2,3). A pair changes when at least one of its mask
    // values and at least one of its opacity values is non-zero.
    std::array<uint16_t, 4> mask;
    std::array<uint16_t, 4> opacity;
    // Indexed by plane first, then by sample.
    std::array<std::array<uint16_t, 4>, 3> want;
};

// The curve falls from 65535 to 0. The defaults describe a record that applies, so each case
// overrides only the property it tests.
ToneCurveChannel invertOn(int32_t channel, int32_t model = 2, uint8_t enabled = 1) {
    ToneCurveChannel r;
    std::array<int32_t, 256> c{};
    for (int32_t i = 0; i < 256; ++i) c[static_cast<size_t>(i)] = 65535 - i * 257;
    // setCurve also rebuilds the table the kernel reads; writing to the curve field alone would
    // leave the identity table in force.
    r.setCurve(c.data());
    r.channel = channel;
    r.model = model;
    r.enabled = enabled;
    return r;
}

ToneCurveChannel flatOn(int32_t channel, int32_t value) {
    ToneCurveChannel r;
    const auto c = constantCurve(value);
    r.setCurve(c.data());
    r.channel = channel;
    return r;
}

TEST(ToneCurveKernel, RecordsPlanesAndPairs) {
    // Only the two end values are used, because the inverse maps them exactly onto each other and
    // no interpolation rounding enters the expected planes.
    constexpr std::array<uint16_t, 4> src = {0, 65535, 0, 65535};
    constexpr std::array<uint16_t, 4> inv = {65535, 0, 65535, 0};
    // A value of 1 already gives the full change, so these arrays act as switches here and do not
    // blend old and new samples.
    constexpr std::array<uint16_t, 4> on = {1, 1, 1, 1};
    // In the list-order case the two inversions of plane 0 cancel out while plane 1 becomes flat.
    // In the mask case only sample 1 is set, yet sample 0 changes with it; in the opacity case
    // only the second pair does.
    const std::vector<ToneKernelCase> cases = {
        {"channel 1 changes only the green plane", {invertOn(1)}, 2, on, on, {{src, inv, src}}},
        {"channel -1 changes every plane", {invertOn(-1)}, 2, on, on, {{inv, inv, inv}}},
        {"a channel past the planes touches none", {invertOn(3)}, 2, on, on, {{src, src, src}}},
        {"a channel below -1 touches none", {invertOn(-2)}, 2, on, on, {{src, src, src}}},
        {"another model is skipped", {invertOn(-1, 3)}, 2, on, on, {{src, src, src}}},
        {"a disabled record is skipped", {invertOn(-1, 2, 0)}, 2, on, on, {{src, src, src}}},
        {"records apply in list order",
         {invertOn(0), invertOn(0), flatOn(1, 4000)},
         2,
         on,
         on,
         {{src, {{4000, 4000, 4000, 4000}}, src}}},
        {"one masked sample of a pair is enough",
         {invertOn(0)},
         2,
         {0, 7, 0, 0},
         on,
         {{{{65535, 0, 0, 65535}}, src, src}}},
        {"a pair without opacity stays",
         {invertOn(0)},
         2,
         on,
         {0, 0, 0, 9},
         {{{{0, 65535, 65535, 0}}, src, src}}},
        {"no records change nothing", {}, 2, on, on, {{src, src, src}}},
    };
    for (const ToneKernelCase& c : cases) {
        // The kernel works in place, so each case needs fresh planes.
        std::array<std::array<uint16_t, 4>, 3> planes = {{src, src, src}};
        std::array<uint16_t*, 3> ptrs = {planes[0].data(), planes[1].data(), planes[2].data()};
        applyToneCurves(c.records, c.model, ptrs, c.mask.data(), c.opacity.data(), 4);
        EXPECT_EQ(planes, c.want) << c.why;
    }
}

TEST(ToneCurveRecords, SetChannelReplacesTheLastMatchOrAppends) {
    ToneCurveChannelArray a;
    const auto flat = constantCurve(5000);
    const std::array<uint8_t, 3> bytes = {1, 2, 3};
    a.setChannel(2, 0, nullptr, true, {});
    a.setChannel(2, 1, nullptr, true, {});
    a.records.push_back(a.records[0]);  // a second record of model 2, channel 0
    // Records 0 and 2 both match model 2, channel 0. Only the later one may take the new curve,
    // and the list must not grow.
    a.setChannel(2, 0, flat.data(), false, bytes);
    ASSERT_EQ(a.records.size(), 3u);
    EXPECT_EQ(a.records[0].curve[10], 10 * 257);
    EXPECT_EQ(a.records[2].curve[10], 5000);
    // The same channel under another model is no match, so a fourth record is appended.
    a.setChannel(3, 0, nullptr, true, {});
    ASSERT_EQ(a.records.size(), 4u);

    int32_t model = 0;
    int32_t channel = 0;
    std::array<int32_t, 256> curve{};
    // Neither 0 nor 1, so the 0 expected below must have been written by getChannel.
    uint8_t enabled = 9;
    std::vector<uint8_t> data;
    // The first argument is a position in the list, not a channel number; position 2 holds the
    // record replaced above.
    ASSERT_TRUE(a.getChannel(2, &model, &channel, curve.data(), &enabled, &data));
    EXPECT_EQ(model, 2);
    EXPECT_EQ(channel, 0);
    EXPECT_EQ(curve, flat);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(data, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // Each output is optional, and a call that asks for none still reports whether the position
    // exists.
    EXPECT_TRUE(a.getChannel(0, nullptr, nullptr, nullptr, nullptr, nullptr));
    // Position 4 equals the list size, the first one past the end.
    EXPECT_FALSE(a.getChannel(4, &model, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(a.getChannel(-1, &model, nullptr, nullptr, nullptr, nullptr));
}

TEST(ToneCurveRecords, SingleOperationsLeaveOneRecord) {
    ToneCurveChannelArray a;
    a.setSingleChannel(2);  // none: the default record is added
    ASSERT_EQ(a.records.size(), 1u);
    EXPECT_EQ(a.records[0].channel, 2);
    EXPECT_EQ(a.records[0].model, 2);

    a.setChannel(2, 0, nullptr, true, {});
    a.setChannel(2, 1, nullptr, true, {});
    const auto flat = constantCurve(77);
    a.setSingleCurve(flat.data());  // several: all go, the default comes back with the curve
    ASSERT_EQ(a.records.size(), 1u);
    // The channel is back at -1 and not the 2 set earlier, which shows that the old records were
    // dropped and not reused.
    EXPECT_EQ(a.records[0].channel, -1);
    EXPECT_EQ(a.records[0].curve[0], 77);
    EXPECT_EQ(a.records[0].table[128], 77);
}

struct LevelsCase {
    const char* why;
    // Bins not listed stay at zero.
    std::vector<std::pair<int, uint32_t>> bins;  // bin, count
    int32_t layout;
    std::vector<std::pair<int, int32_t>> want;  // entry, value
};

TEST(LevelsTable, BoundsFromTheHistogram) {
    std::vector<std::pair<int, uint32_t>> tenToTwenty;
    // Occupied bins 10..20 give the bounds 9 and 21, so entry 10 is 65535 / 12 = 5461.
    for (int i = 10; i <= 20; ++i) tenToTwenty.push_back({i, 50});
    // The curve is a ramp from the bin below the first counted one to the bin above the last. With
    // the allowance, bin 5 is ignored and the ramp is 127..129; without it the ramp is 4..129, so
    // entry 5 becomes 65535 / 125 = 524. Bounds cannot pass 0 or 255, which is why occupied end
    // bins give the identity.
    const std::vector<LevelsCase> cases = {
        {"one bin k: low k-1, high k+1",
         {{100, 1000}},
         2,
         {{0, 0}, {99, 0}, {100, 32767}, {101, 65535}, {255, 65535}}},
        {"empty: identity", {}, 2, {{0, 0}, {1, 257}, {128, 128 * 257}, {255, 65535}}},
        {"four channels: no allowance",
         tenToTwenty,
         3,
         {{9, 0}, {10, 5461}, {21, 65535}, {22, 65535}}},
        {"four channels with bin 0 and 255 occupied",
         {{0, 1}, {255, 1}, {128, 5}},
         3,
         {{0, 0}, {1, 257}, {254, 254 * 257}, {255, 65535}}},
        // 2 stray pixels stay under both allowances (1000/100 per bin, 1002/200 in all).
        {"stray pixels fall inside the allowance",
         {{5, 2}, {128, 1000}},
         2,
         {{5, 0}, {127, 0}, {128, 32767}, {129, 65535}}},
        {"without the allowance stray pixels hold the bound",
         {{5, 2}, {128, 1000}},
         3,
         {{4, 0}, {5, 65535 / 125}, {128, 124 * 65535 / 125}, {129, 65535}}},
    };
    for (const LevelsCase& c : cases) {
        std::array<uint32_t, 256> h{};
        for (auto [bin, count] : c.bins) h[static_cast<size_t>(bin)] = count;
        const std::vector<int32_t> t = levelsTable(h, c.layout);
        ASSERT_EQ(t.size(), 256u);
        for (auto [entry, value] : c.want) {
            EXPECT_EQ(t[static_cast<size_t>(entry)], value) << c.why << " entry " << entry;
        }
    }
}
