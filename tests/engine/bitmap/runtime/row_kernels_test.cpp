/*
 * Tests the table of row kernels on 16-bit samples in both of its instances, plain and fast. The
 * first part writes the fixed-point arithmetic out again as small functions and runs both
 * instances against it, with hand-picked values for the corner cases. The second part feeds the
 * same random rows to both instances and demands identical output, lengths that are not whole
 * steps included. The kernels take their length in different units (bytes, steps of 8 samples,
 * dwords or samples), so the arguments of the calls have to be read with care.
 */
#include "engine/bitmap/runtime/row_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Row = std::vector<uint16_t>;

// The arithmetic written out again, independently of the kernels.
uint32_t M(uint32_t a, uint32_t b) {
    // The product is divided by 65536 and not 65535, and the added 1 makes up for that near full
    // scale: M(65535, x) = x for x of 1 or more. The price is M(65535, 0) = 1. The largest
    // product, 65535 * 65535, still fits in 32 bits.
    return a * b / 65536 + (a + b >= 65535 ? 1 : 0);
}
uint32_t S(uint32_t a, uint32_t b) {
    // Inverted product of the inverses. It inherits the correction term, so S(65535, 0) = 65535 -
    // M(0, 65535) = 65534, not full scale.
    return 65535 - M(65535 - a, 65535 - b);
}
uint32_t sat(uint32_t v) {
    return v > 65535 ? 65535 : v;
}
uint32_t Y(uint32_t r, uint32_t g, uint32_t b) {
    // The weights add up to 65536, but each product is rounded down separately, so a grey input
    // comes out slightly darker: 65535 in all three channels gives 19659 + 38665 + 7209 = 65533.
    return sat(sat(r * 19660 / 65536 + g * 38666 / 65536) + b * 7210 / 65536);
}

Row randomRow(std::mt19937& rng, size_t n) {
    // Mix extremes in: the correction term and the saturation live there.
    std::uniform_int_distribution<int> pick(0, 9), any(0, 65535);
    Row r(n);
    for (auto& v : r) {
        const int k = pick(rng);
        // Three of the ten picks force 0, 65535 or 1; the other seven draw from the full range.
        v = static_cast<uint16_t>(k == 0 ? 0 : k == 1 ? 65535 : k == 2 ? 1 : any(rng));
    }
    return r;
}

// The arithmetic tests run on both instances of the table: each must meet the formulas.
struct Instance {
    const char* name;
    // Kept as a function, so the table is fetched when a test runs and not while the parameter
    // list is built.
    const JQ::RowKernels& (*get)();
};

class RowKernels : public ::testing::TestWithParam<Instance> {
  protected:
    const JQ::RowKernels& kernels = GetParam().get();
};

// The last argument turns the instance name into the test suffix, so a failure shows whether the
// plain or the fast form broke.
INSTANTIATE_TEST_SUITE_P(BothInstances, RowKernels,
                         ::testing::Values(Instance{"plain", JQ::plainKernels},
                                           Instance{"fast", JQ::fastKernels}),
                         [](const auto& info) { return std::string(info.param.name); });

// The length is in bytes: 32 covers the 16 samples. Full scale times zero must give 1, which a
// kernel without the correction term would get wrong.
TEST_P(RowKernels, CorrectionTermOfTheProduct) {
    EXPECT_EQ(M(65535, 0), 1u);
    for (uint32_t x : {1u, 2u, 1000u, 32768u, 65534u, 65535u}) EXPECT_EQ(M(65535, x), x);
    Row full(16, 65535), zero(16, 0), d(16);
    kernels.multiplyRows16(d.data(), full.data(), zero.data(), 32);
    EXPECT_EQ(d, Row(16, 1));
}

TEST_P(RowKernels, MixWithFullWeightOverFullDestination) {
    Row a = {0, 1, 2, 100, 30000, 65534, 65535, 7}, d(8, 65535);
    // The last argument counts steps of 8 samples, not bytes. Weight 65535 leaves the destination
    // a weight of 0, and M(65535, 0) still adds 1 to the result.
    kernels.mixRows16(d.data(), a.data(), 65535, 1);
    // M(A, 65535) + M(65535, 0) = A + 1 wherever A >= 1; A = 0 gives M(0, 65535) + 1 = 2.
    EXPECT_EQ(d, (Row{2, 2, 3, 101, 30001, 65535, 65535, 8}));
}

TEST_P(RowKernels, ScaleWordsLeadAndSteps) {
    // 11 samples: 3 leading samples by the plain product, then 8 by M.
    Row b = {0, 65535, 40000, 0, 1, 65535, 40000, 2, 3, 4, 5};
    Row full = b;
    kernels.scaleWords16(full.data(), 65535, 22);
    // The two zeros show the difference: index 0 is in the lead and stays 0, while index 3 goes
    // through M(0, 65535) and becomes 1.
    EXPECT_EQ(full, (Row{0, 65535, 40000, 1, 1, 65535, 40000, 2, 3, 4, 5}));
    Row zero = b;
    kernels.scaleWords16(zero.data(), 0, 22);
    // With weight 0 the same split appears at full scale: 65535 gives 0 in the lead at index 1 but
    // 1 at index 5.
    EXPECT_EQ(zero, (Row{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    Row half = b;
    kernels.scaleWords16(half.data(), 0x8000, 22);
    // The lead multiplies by weight + 1 and has no correction term. This keeps samples unchanged
    // at weight 65535, where the factor becomes exactly 65536.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(half[i], b[i] * 0x8001u / 65536) << i;
    for (int i = 3; i < 11; ++i) EXPECT_EQ(half[i], M(b[i], 0x8000)) << i;
}

TEST_P(RowKernels, MaskedCopyGroupRules) {
    Row a(16, 1000), d(16, 50000), m(16, 0);
    const Row before = d;
    // Two steps of 8 samples with a mask of zeros: the destination must stay as it was, bit for
    // bit.
    kernels.copyRowsMasked16(d.data(), a.data(), m.data(), 2);
    EXPECT_EQ(d, before);
    // The first group is now fully set and copies the source; the second becomes mixed through the
    // single sample at index 9.
    std::fill(m.begin(), m.begin() + 8, 65535);
    m[9] = 30000;
    kernels.copyRowsMasked16(d.data(), a.data(), m.data(), 2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d[i], 1000);
    // A mixed group computes every sample, a zero mask sample included.
    EXPECT_EQ(d[8], sat(M(1000, 0) + M(50000, 65535)));
    // Worked out: M(1000, 30000) = 457 and M(50000, 35535) = 27111 + 1, together 27569.
    EXPECT_EQ(d[9], sat(M(1000, 30000) + M(50000, 35535)));
}

TEST_P(RowKernels, ProductsScreenAndGrey) {
    std::mt19937 rng(7);
    const Row a = randomRow(rng, 64), b = randomRow(rng, 64), c = randomRow(rng, 64);
    Row d(64);
    // 128 bytes are the 64 samples of a row.
    kernels.multiplyRows16(d.data(), a.data(), b.data(), 128);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(d[i], M(a[i], b[i]));
    kernels.multiplyInverseRows16(d.data(), a.data(), b.data(), 128);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(d[i], M(a[i], 65535 - b[i]));
    kernels.screenRows16(d.data(), a.data(), b.data(), 128);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(d[i], S(a[i], b[i]));
    kernels.weightedSum3Rows16(d.data(), a.data(), b.data(), c.data(), 128);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(d[i], Y(a[i], b[i], c[i]));
    // Byte counts are truncated to whole steps: 8 samples here, 4 for the grey.
    Row e(16, 9);
    // 31 bytes hold one whole step of 16 bytes, so sample 8 must keep its 9.
    kernels.multiplyRows16(e.data(), a.data(), b.data(), 31);
    EXPECT_EQ(e[8], 9);
    kernels.weightedSum3Rows16(e.data(), a.data(), b.data(), c.data(), 15);
    // The grey kernel steps by 8 bytes, so 15 bytes cover samples 0 to 3 and sample 4 still holds
    // the product from the call before.
    EXPECT_EQ(e[4], M(a[4], b[4]));
}

TEST_P(RowKernels, AddCappedStaysBelowTheLargestChannel) {
    // Each column is one pixel: an ordinary sum, a saturated one, a black P that lets nothing in,
    // and one with small or zero Q values.
    Row p0 = {10000, 65535, 0, 40000}, p1 = {20000, 0, 0, 40000}, p2 = {30000, 0, 0, 1};
    Row q0 = {65535, 65535, 65535, 1000}, q1 = {100, 65535, 65535, 0}, q2 = {0, 65535, 65535, 0};
    // The kernel overwrites the P rows, so the formula below needs copies of the inputs.
    const Row r0 = p0, r1 = p1, r2 = p2;
    kernels.addCappedRows16(p0.data(), p1.data(), p2.data(), q0.data(), q1.data(), q2.data(), 8);
    const Row* pr[3] = {&r0, &r1, &r2};
    const Row* qr[3] = {&q0, &q1, &q2};
    Row* out[3] = {&p0, &p1, &p2};
    for (int i = 0; i < 4; ++i) {
        // The cap is the largest of the three P channels of this pixel, halved; no Q channel may
        // add more than that.
        const uint32_t m = std::max({r0[i] >> 1, r1[i] >> 1, r2[i] >> 1});
        for (int k = 0; k < 3; ++k) {
            const uint32_t x = (*pr[k])[i] >> 1;
            const uint32_t y = std::min<uint32_t>((*qr[k])[i] >> 1, m);
            const uint32_t t = sat(2 * (x + y));
            // Halving loses the lowest bit, and copying the top bit into it lets a full sum reach
            // 65535 instead of 65534. As a side effect 40000 plus 0 comes out as 40001.
            EXPECT_EQ((*out[k])[i], t | (t >> 15)) << i << "," << k;
        }
    }
    EXPECT_EQ(p0[0], 40001);  // (5000 + min(32767, 15000)) doubled, top bit repeated
    EXPECT_EQ(p0[1], 65535);  // saturated, low bit repeats the top
    EXPECT_EQ(p0[2], 0);      // nothing to cap against
}

TEST_P(RowKernels, SoftLight) {
    std::mt19937 rng(11);
    Row p[3], q[3], r[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = randomRow(rng, 32);
        q[k] = randomRow(rng, 32);
        // The P rows are both input and output, so the kernel works on copies and the originals
        // stay for the formula.
        r[k] = p[k];
    }
    kernels.softLightRows16(r[0].data(), r[1].data(), r[2].data(), q[0].data(), q[1].data(),
                            q[2].data(), 64);
    for (int i = 0; i < 32; ++i) {
        // The grey of the whole Q pixel blends between product and screen: a dark Q pixel leans to
        // the product, a light one to the screen. One y serves all three channels.
        const uint32_t y = Y(q[0][i], q[1][i], q[2][i]);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(r[k][i], sat(M(M(q[k][i], p[k][i]), 65535 - y) + M(S(q[k][i], p[k][i]), y)));
    }
}

uint16_t roundClamp(float v) {
    // Clamping comes first, because converting a float outside the range of uint16_t is undefined.
    // With the default rounding mode ties go to the even number.
    return static_cast<uint16_t>(std::nearbyintf(std::clamp(v, 0.0f, 65535.0f)));
}

TEST_P(RowKernels, ColourAndLuminosityTransfer) {
    // The constants are given as bit patterns because the comparisons below are exact, and a
    // last-bit difference in a factor could change a rounded sample.
    const float c30 = std::bit_cast<float>(0x3F022B65u), c11 = std::bit_cast<float>(0x3E3EEA4Fu);
    EXPECT_FLOAT_EQ(c30, 30.0f / 59.0f);
    EXPECT_FLOAT_EQ(c11, 11.0f / 59.0f);
    std::mt19937 rng(5);
    Row p[3], q[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = randomRow(rng, 16);
        q[k] = randomRow(rng, 16);
    }
    // Gives one pixel the colour differences of one donor and the grey of the other. Red and blue
    // add their difference to the grey; green takes the value that makes 30 * red + 59 * green +
    // 11 * blue differences cancel. A red difference of 590 alone lowers green by 300.
    auto transfer = [&](const Row* colour, const Row* greyDonor, int i, int k) {
        const int32_t g = static_cast<int32_t>(Y(colour[0][i], colour[1][i], colour[2][i]));
        const float d0 = static_cast<float>(colour[0][i] - g);
        const float d2 = static_cast<float>(colour[2][i] - g);
        const float G = static_cast<float>(Y(greyDonor[0][i], greyDonor[1][i], greyDonor[2][i]));
        const float v = k == 0 ? G + d0 : k == 2 ? G + d2 : G - d0 * c30 - d2 * c11;
        return roundClamp(v);
    };
    Row c[3] = {p[0], p[1], p[2]};
    // Here Q supplies the colour and P the grey; the luminosity kernel swaps the two roles, as the
    // argument order of transfer shows below.
    kernels.colorRows16(c[0].data(), c[1].data(), c[2].data(), q[0].data(), q[1].data(),
                        q[2].data(), 32);
    Row l[3] = {p[0], p[1], p[2]};
    kernels.luminosityRows16(l[0].data(), l[1].data(), l[2].data(), q[0].data(), q[1].data(),
                             q[2].data(), 32);
    for (int i = 0; i < 16; ++i) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(c[k][i], transfer(q, p, i, k)) << i << "," << k;
            ASSERT_EQ(l[k][i], transfer(p, q, i, k)) << i << "," << k;
        }
    }
    // A grey colour donor gives three equal channels of P's grey.
    Row g0(4, 30000), gp[3] = {{100, 65535, 0, 5000}, {200, 0, 0, 6000}, {300, 65535, 0, 7000}};
    kernels.colorRows16(gp[0].data(), gp[1].data(), gp[2].data(), g0.data(), g0.data(), g0.data(),
                        8);
    for (int i = 0; i < 4; ++i) {
        // For the donor 30000 the grey is 8999 + 17699 + 3300 = 29998, so red and blue gain 2
        // while green loses about 1.4. Red and blue receive the same difference and so match
        // exactly.
        EXPECT_LE(std::abs(gp[0][i] - gp[1][i]), 4);  // the donor's grey is rounded down
        EXPECT_EQ(gp[0][i], gp[2][i]);
    }
}

TEST_P(RowKernels, RatioBlendGroupRules) {
    const Row p(8, 1111), q(8, 2222), s(8, 3333);
    // The destination starts at 0 and the three sources are distinct constants, so an output
    // sample tells which source a group chose. Groups are 4 samples wide, and 16 bytes cover two
    // of them.
    auto run = [&](Row m1, Row m2) {
        Row d(8, 0);
        kernels.ratioBlendRows16(d.data(), p.data(), q.data(), s.data(), m1.data(), m2.data(), 16);
        return d;
    };
    // Group 0: M1 all 0 -> Q. Group 1: M1 paired, M2 all 0 -> P.
    EXPECT_EQ(run({0, 0, 0, 0, 7, 9, 7, 9}, {5, 5, 5, 5, 0, 0, 0, 0}),
              (Row{2222, 2222, 2222, 2222, 1111, 1111, 1111, 1111}));
    // Paired masks that are equal -> S for the whole group.
    EXPECT_EQ(run({7, 9, 7, 9, 0, 0, 0, 0}, {7, 9, 7, 9, 0, 0, 0, 0})[0], 3333);
    // General step: r from the coverage ratio.
    const Row d =
        run({40000, 10000, 40000, 9999, 0, 0, 0, 0}, {20000, 30000, 20000, 9999, 0, 0, 0, 0});
    // 10000 against 9999 breaks the pairing of M1, so this group gets no shortcut and is computed
    // sample by sample.
    const uint16_t m1[4] = {40000, 10000, 40000, 9999}, m2[4] = {20000, 30000, 20000, 9999};
    for (int k = 0; k < 4; ++k) {
        // The masks are halved before the division, and the 1 in the maximum avoids dividing by
        // zero when both are 0.
        const float x1 = static_cast<float>(m1[k] >> 1), x2 = static_cast<float>(m2[k] >> 1);
        // Sample 0 has 20000 and 10000, a ratio of 0.5; 32767.5 rounds to the even 32768. The
        // result is M(3333, 32768) + M(1111, 32767) = 1666 + 555 = 2221.
        const uint32_t r = static_cast<uint32_t>(
            std::nearbyintf(std::min(x1, x2) / std::max({x1, x2, 1.0f}) * 65535.0f));
        // The larger coverage decides which source fills the rest, and a tie goes to P.
        const uint32_t other = x2 > x1 ? 2222 : 1111;
        EXPECT_EQ(d[k], sat(M(3333, r) + M(other, 65535 - r))) << k;
    }
    EXPECT_EQ(d[3], sat(M(3333, 65535) + M(1111, 0)));  // equal coverages: the composite
}

TEST_P(RowKernels, WidenBytes) {
    std::vector<uint8_t> src(70);
    for (int i = 0; i < 70; ++i) src[i] = static_cast<uint8_t>(i * 37);
    src[0] = 0x00;
    src[1] = 0x80;
    src[2] = 0xFF;
    Row d(72, 7);
    // 70 is no multiple of 4, so the tail is tested too: the check below expects the last samples
    // to be widened as well.
    EXPECT_EQ(kernels.widenBytesTo16(d.data(), src.data(), 70), 2);
    EXPECT_EQ(d[0], 0x0000);
    EXPECT_EQ(d[1], 0x8080);
    EXPECT_EQ(d[2], 0xFFFF);
    // Multiplying by 257 repeats the byte in both halves, so 0xFF reaches full scale.
    for (int i = 0; i < 70; ++i) ASSERT_EQ(d[i], src[i] * 257);
    // The two extra samples in the row are guards; the first must keep its 7.
    EXPECT_EQ(d[70], 7);
}

// Random rows of awkward lengths; whole mask groups of 0 and 65535 as well.
struct DifferentialInputs {
    // Rows hold steps * 8 + 8 samples, one step more than the whole steps in byteCount, so a
    // length with a partial step stays inside them.
    Row a, b, c, m, q0, q1;
    std::vector<uint8_t> bytes;
    int steps = 0, byteCount = 0, widenCount = 0;
    uint16_t weight = 0;
};

DifferentialInputs randomInputs(std::mt19937& rng) {
    DifferentialInputs in;
    // Zero steps is a possible draw, so kernels are also called with nothing, or only a partial
    // step, to do.
    in.steps = static_cast<int>(rng() % 70);
    const int n = in.steps * 8 + 8;
    // Adds 0 to 15 bytes beyond the whole steps, odd counts included, to compare how both forms
    // treat an incomplete step.
    in.byteCount = in.steps * 16 + static_cast<int>(rng() % 16);
    in.a = randomRow(rng, n);
    in.b = randomRow(rng, n);
    in.c = randomRow(rng, n);
    in.m = randomRow(rng, n);
    for (int g = 0; g < in.steps; ++g) {
        const int kind = static_cast<int>(rng() % 4);
        // Kind 0 clears the group and kind 1 fills it, so about half the groups hit the shortcuts
        // of the masked copy; purely random masks would hardly ever do so.
        if (kind < 2) std::fill(in.m.begin() + g * 8, in.m.begin() + g * 8 + 8, kind ? 65535 : 0);
    }
    in.q0 = randomRow(rng, n);
    in.q1 = randomRow(rng, n);
    in.weight = static_cast<uint16_t>(rng());
    in.bytes.resize(static_cast<size_t>(n) * 2);
    for (auto& v : in.bytes) v = static_cast<uint8_t>(rng());
    in.widenCount = static_cast<int>(rng() % n);
    return in;
}

// One call of a kernel: the rows it writes start as copies of a, b and c (the three-channel
// kernels work in place on all three); the result word is the kernel's return value, if any.
struct KernelCall {
    const char* name;
    // Takes the table as an argument, so the same call can be made on either instance with
    // identical inputs.
    int32_t (*run)(const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]);
};

// The table entries are function pointers, so fn is a pointer to a data member, and k.*fn picks
// the same entry from whichever table is passed. The mask row stands in as the third Q channel.
int32_t run3(void (*JQ::RowKernels::*fn)(uint16_t*, uint16_t*, uint16_t*, const uint16_t*,
                                         const uint16_t*, const uint16_t*, int32_t),
             const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
    (k.*fn)(p[0].data(), p[1].data(), p[2].data(), in.q0.data(), in.q1.data(), in.m.data(),
            in.byteCount);
    return 0;
}

// The text before the first space must be the kernel's name in the table; whatever follows only
// tells variants of one kernel apart. The coverage test below relies on this.
const KernelCall kCalls[] = {
    {"copyTile16SSE",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         Row tile(4096), source(4096);
         // A tile needs 4096 samples, more than the random row has, so the row is repeated.
         for (size_t i = 0; i < source.size(); ++i) source[i] = in.a[i % in.a.size()];
         k.copyTile16SSE(tile.data(), source.data());
         p[0] = tile;
         return 0;
     }},
    {"copyDwordsSSE",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         // The + 1 makes the count at least one dword. In the longest case, 15 extra bytes, it
         // gives steps * 4 + 4 dwords, which end exactly at the end of the row.
         k.copyDwordsSSE(p[0].data(), in.a.data(), in.byteCount / 4 + 1);
         return 0;
     }},
    {"scaleWords16",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         k.scaleWords16(p[0].data(), in.weight, in.byteCount);
         return 0;
     }},
    {"mixRows16",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         // Passes the step count, as this kernel and the masked copy do not take bytes.
         k.mixRows16(p[0].data(), in.a.data(), in.weight, in.steps);
         return 0;
     }},
    {"copyRowsMasked16",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         k.copyRowsMasked16(p[2].data(), in.a.data(), in.m.data(), in.steps);
         return 0;
     }},
    {"ratioBlendRows16",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         k.ratioBlendRows16(p[2].data(), in.a.data(), in.b.data(), in.q0.data(), in.m.data(),
                            in.q1.data(), in.byteCount);
         return 0;
     }},
    // The group rules, and D over P as the layer mix passes it: M1 paired in every group, M2
    // equal to it, zero or apart by turns, and some groups of M1 zero.
    {"ratioBlendRows16 over P by grouped coverages",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         Row m1 = in.m, m2 = in.q1;
         for (size_t g = 0; g + 4 <= m1.size(); g += 4) {
             // Copies the first two samples over the last two, which makes the group paired;
             // random masks would almost never be.
             m1[g + 2] = m1[g];
             m1[g + 3] = m1[g + 1];
             for (size_t j = g; j < g + 4; ++j) {
                 // Cycles through four kinds of group: equal masks choose S, a zero M2 chooses P,
                 // a zero M1 chooses Q, and the fourth keeps a random M2 so that the ratio is
                 // computed.
                 switch (g / 4 % 4) {
                     case 0:
                         m2[j] = m1[j];
                         break;
                     case 1:
                         m2[j] = 0;
                         break;
                     case 2:
                         m1[j] = 0;
                         break;
                     default:
                         break;
                 }
             }
         }
         // Destination and first source are the same row, so a form that wrote a sample before it
         // had finished reading it would differ here.
         k.ratioBlendRows16(p[0].data(), p[0].data(), in.b.data(), in.q0.data(), m1.data(),
                            m2.data(), in.byteCount);
         return 0;
     }},
    {"weightedSum3Rows16",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         k.weightedSum3Rows16(p[2].data(), in.a.data(), in.b.data(), in.m.data(), in.byteCount);
         return 0;
     }},
    {"multiplyRows16",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         k.multiplyRows16(p[2].data(), in.a.data(), in.b.data(), in.byteCount);
         return 0;
     }},
    {"multiplyRows16 in place",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         // Covers the aliased call, in which the destination is also the first factor.
         k.multiplyRows16(p[2].data(), p[2].data(), in.b.data(), in.byteCount);
         return 0;
     }},
    {"multiplyInverseRows16",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         k.multiplyInverseRows16(p[2].data(), in.a.data(), in.b.data(), in.byteCount);
         return 0;
     }},
    {"screenRows16",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         k.screenRows16(p[2].data(), in.a.data(), in.b.data(), in.byteCount);
         return 0;
     }},
    {"addCappedRows16", [](const JQ::RowKernels& k, const DifferentialInputs& in,
                           Row p[3]) { return run3(&JQ::RowKernels::addCappedRows16, k, in, p); }},
    {"softLightRows16", [](const JQ::RowKernels& k, const DifferentialInputs& in,
                           Row p[3]) { return run3(&JQ::RowKernels::softLightRows16, k, in, p); }},
    {"colorRows16", [](const JQ::RowKernels& k, const DifferentialInputs& in,
                       Row p[3]) { return run3(&JQ::RowKernels::colorRows16, k, in, p); }},
    {"luminosityRows16",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         return run3(&JQ::RowKernels::luminosityRows16, k, in, p);
     }},
    {"widenBytesTo16",
     [](const JQ::RowKernels& k, const DifferentialInputs& in, Row p[3]) {
         // The return value is passed on and compared as well, so both forms must agree on it.
         return k.widenBytesTo16(p[0].data(), in.bytes.data(), in.widenCount);
     }},
};

// Every entry of the table, so that a kernel added to it cannot miss its differential test.
TEST(RowKernelsDifferential, TheCallsCoverTheWholeTable) {
    std::set<std::string> kernels;
    for (const KernelCall& call : kCalls) {
        const std::string name = call.name;
        // Cuts the variant text off, so two entries for one kernel count once; a name without a
        // space is kept whole.
        kernels.insert(name.substr(0, name.find(' ')));
    }
    // Derives the number of kernels from the size of the table, which works as long as it holds
    // nothing but function pointers. Only the number is compared, so a misspelt name could hide a
    // kernel that has no call.
    EXPECT_EQ(kernels.size(), sizeof(JQ::RowKernels) / sizeof(void (*)()));
}

TEST(RowKernelsDifferential, FastFormsMatchThePlainForms) {
    // The fixed seed repeats the same inputs on a given standard library, so the round number in a
    // failure message is enough to find the case again.
    std::mt19937 rng(1234);
    for (int round = 0; round < 200; ++round) {
        const DifferentialInputs in = randomInputs(rng);
        for (const KernelCall& call : kCalls) {
            // Both forms start from their own fresh copies, since many kernels overwrite their
            // inputs.
            Row fast[3] = {in.a, in.b, in.c}, plain[3] = {in.a, in.b, in.c};
            const int32_t fastResult = call.run(JQ::fastKernels(), in, fast);
            const int32_t plainResult = call.run(JQ::plainKernels(), in, plain);
            ASSERT_EQ(fastResult, plainResult) << call.name << ", round " << round;
            // Compares the three rows over their full length, so a write past the requested count
            // shows up when the two forms differ in it.
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(fast[k], plain[k]) << call.name << ", round " << round << ", row " << k;
        }
    }
}

}  // namespace
