#include "engine/bitmap/runtime/row_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "engine/bitmap/runtime/row_kernels_plain.h"

namespace {

using Row = std::vector<uint16_t>;

// The arithmetic written out again, independently of the kernels.
uint32_t M(uint32_t a, uint32_t b) {
    return a * b / 65536 + (a + b >= 65535 ? 1 : 0);
}
uint32_t S(uint32_t a, uint32_t b) {
    return 65535 - M(65535 - a, 65535 - b);
}
uint32_t sat(uint32_t v) {
    return v > 65535 ? 65535 : v;
}
uint32_t Y(uint32_t r, uint32_t g, uint32_t b) {
    return sat(sat(r * 19660 / 65536 + g * 38666 / 65536) + b * 7210 / 65536);
}

Row randomRow(std::mt19937& rng, size_t n) {
    // Mix extremes in: the correction term and the saturation live there.
    std::uniform_int_distribution<int> pick(0, 9), any(0, 65535);
    Row r(n);
    for (auto& v : r) {
        const int k = pick(rng);
        v = static_cast<uint16_t>(k == 0 ? 0 : k == 1 ? 65535 : k == 2 ? 1 : any(rng));
    }
    return r;
}

TEST(RowKernelArithmetic, CorrectionTermOfTheProduct) {
    EXPECT_EQ(M(65535, 0), 1u);
    for (uint32_t x : {1u, 2u, 1000u, 32768u, 65534u, 65535u}) EXPECT_EQ(M(65535, x), x);
    Row full(16, 65535), zero(16, 0), d(16);
    JQ::multiplyRows16(d.data(), full.data(), zero.data(), 32);
    EXPECT_EQ(d, Row(16, 1));
}

TEST(RowKernels, MixWithFullWeightOverFullDestination) {
    Row a = {0, 1, 2, 100, 30000, 65534, 65535, 7}, d(8, 65535);
    JQ::mixRows16(d.data(), a.data(), 65535, 1);
    // M(A, 65535) + M(65535, 0) = A + 1 wherever A >= 1; A = 0 gives M(0, 65535) + 1 = 2.
    EXPECT_EQ(d, (Row{2, 2, 3, 101, 30001, 65535, 65535, 8}));
}

TEST(RowKernels, ScaleWordsLeadAndSteps) {
    // 11 samples: 3 leading samples by the plain product, then 8 by M.
    Row b = {0, 65535, 40000, 0, 1, 65535, 40000, 2, 3, 4, 5};
    Row full = b;
    JQ::scaleWords16(full.data(), 65535, 22);
    EXPECT_EQ(full, (Row{0, 65535, 40000, 1, 1, 65535, 40000, 2, 3, 4, 5}));
    Row zero = b;
    JQ::scaleWords16(zero.data(), 0, 22);
    EXPECT_EQ(zero, (Row{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    Row half = b;
    JQ::scaleWords16(half.data(), 0x8000, 22);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(half[i], b[i] * 0x8001u / 65536) << i;
    for (int i = 3; i < 11; ++i) EXPECT_EQ(half[i], M(b[i], 0x8000)) << i;
}

TEST(RowKernels, MaskedCopyGroupRules) {
    Row a(16, 1000), d(16, 50000), m(16, 0);
    const Row before = d;
    JQ::copyRowsMasked16(d.data(), a.data(), m.data(), 2);
    EXPECT_EQ(d, before);
    std::fill(m.begin(), m.begin() + 8, 65535);
    m[9] = 30000;
    JQ::copyRowsMasked16(d.data(), a.data(), m.data(), 2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d[i], 1000);
    // A mixed group computes every sample, a zero mask sample included.
    EXPECT_EQ(d[8], sat(M(1000, 0) + M(50000, 65535)));
    EXPECT_EQ(d[9], sat(M(1000, 30000) + M(50000, 35535)));
}

TEST(RowKernels, ProductsScreenAndGrey) {
    std::mt19937 rng(7);
    const Row a = randomRow(rng, 64), b = randomRow(rng, 64), c = randomRow(rng, 64);
    Row d(64);
    JQ::multiplyRows16(d.data(), a.data(), b.data(), 128);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(d[i], M(a[i], b[i]));
    JQ::multiplyInverseRows16(d.data(), a.data(), b.data(), 128);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(d[i], M(a[i], 65535 - b[i]));
    JQ::screenRows16(d.data(), a.data(), b.data(), 128);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(d[i], S(a[i], b[i]));
    JQ::weightedSum3Rows16(d.data(), a.data(), b.data(), c.data(), 128);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(d[i], Y(a[i], b[i], c[i]));
    // Byte counts are truncated to whole steps: 8 samples here, 4 for the grey.
    Row e(16, 9);
    JQ::multiplyRows16(e.data(), a.data(), b.data(), 31);
    EXPECT_EQ(e[8], 9);
    JQ::weightedSum3Rows16(e.data(), a.data(), b.data(), c.data(), 15);
    EXPECT_EQ(e[4], M(a[4], b[4]));
}

TEST(RowKernels, AddCappedStaysBelowTheLargestChannel) {
    Row p0 = {10000, 65535, 0, 40000}, p1 = {20000, 0, 0, 40000}, p2 = {30000, 0, 0, 1};
    Row q0 = {65535, 65535, 65535, 1000}, q1 = {100, 65535, 65535, 0}, q2 = {0, 65535, 65535, 0};
    const Row r0 = p0, r1 = p1, r2 = p2;
    JQ::addCappedRows16(p0.data(), p1.data(), p2.data(), q0.data(), q1.data(), q2.data(), 8);
    const Row* pr[3] = {&r0, &r1, &r2};
    const Row* qr[3] = {&q0, &q1, &q2};
    Row* out[3] = {&p0, &p1, &p2};
    for (int i = 0; i < 4; ++i) {
        const uint32_t m = std::max({r0[i] >> 1, r1[i] >> 1, r2[i] >> 1});
        for (int k = 0; k < 3; ++k) {
            const uint32_t x = (*pr[k])[i] >> 1;
            const uint32_t y = std::min<uint32_t>((*qr[k])[i] >> 1, m);
            const uint32_t t = sat(2 * (x + y));
            EXPECT_EQ((*out[k])[i], t | (t >> 15)) << i << "," << k;
        }
    }
    EXPECT_EQ(p0[0], 40001);  // (5000 + min(32767, 15000)) doubled, top bit repeated
    EXPECT_EQ(p0[1], 65535);  // saturated, low bit repeats the top
    EXPECT_EQ(p0[2], 0);      // nothing to cap against
}

TEST(RowKernels, SoftLight) {
    std::mt19937 rng(11);
    Row p[3], q[3], r[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = randomRow(rng, 32);
        q[k] = randomRow(rng, 32);
        r[k] = p[k];
    }
    JQ::softLightRows16(r[0].data(), r[1].data(), r[2].data(), q[0].data(), q[1].data(),
                        q[2].data(), 64);
    for (int i = 0; i < 32; ++i) {
        const uint32_t y = Y(q[0][i], q[1][i], q[2][i]);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(r[k][i], sat(M(M(q[k][i], p[k][i]), 65535 - y) + M(S(q[k][i], p[k][i]), y)));
    }
}

uint16_t roundClamp(float v) {
    return static_cast<uint16_t>(std::nearbyintf(std::clamp(v, 0.0f, 65535.0f)));
}

TEST(RowKernels, ColourAndLuminosityTransfer) {
    const float c30 = std::bit_cast<float>(0x3F022B65u), c11 = std::bit_cast<float>(0x3E3EEA4Fu);
    EXPECT_FLOAT_EQ(c30, 30.0f / 59.0f);
    EXPECT_FLOAT_EQ(c11, 11.0f / 59.0f);
    std::mt19937 rng(5);
    Row p[3], q[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = randomRow(rng, 16);
        q[k] = randomRow(rng, 16);
    }
    auto transfer = [&](const Row* colour, const Row* greyDonor, int i, int k) {
        const int32_t g = static_cast<int32_t>(Y(colour[0][i], colour[1][i], colour[2][i]));
        const float d0 = static_cast<float>(colour[0][i] - g);
        const float d2 = static_cast<float>(colour[2][i] - g);
        const float G = static_cast<float>(Y(greyDonor[0][i], greyDonor[1][i], greyDonor[2][i]));
        const float v = k == 0 ? G + d0 : k == 2 ? G + d2 : G - d0 * c30 - d2 * c11;
        return roundClamp(v);
    };
    Row c[3] = {p[0], p[1], p[2]};
    JQ::colorRows16(c[0].data(), c[1].data(), c[2].data(), q[0].data(), q[1].data(), q[2].data(),
                    32);
    Row l[3] = {p[0], p[1], p[2]};
    JQ::luminosityRows16(l[0].data(), l[1].data(), l[2].data(), q[0].data(), q[1].data(),
                         q[2].data(), 32);
    for (int i = 0; i < 16; ++i) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(c[k][i], transfer(q, p, i, k)) << i << "," << k;
            ASSERT_EQ(l[k][i], transfer(p, q, i, k)) << i << "," << k;
        }
    }
    // A grey colour donor gives three equal channels of P's grey.
    Row g0(4, 30000), gp[3] = {{100, 65535, 0, 5000}, {200, 0, 0, 6000}, {300, 65535, 0, 7000}};
    JQ::colorRows16(gp[0].data(), gp[1].data(), gp[2].data(), g0.data(), g0.data(), g0.data(), 8);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(std::abs(gp[0][i] - gp[1][i]), 4);  // the donor's grey is rounded down
        EXPECT_EQ(gp[0][i], gp[2][i]);
    }
}

TEST(RowKernels, RatioBlendGroupRules) {
    const Row p(8, 1111), q(8, 2222), s(8, 3333);
    auto run = [&](Row m1, Row m2) {
        Row d(8, 0);
        JQ::ratioBlendRows16(d.data(), p.data(), q.data(), s.data(), m1.data(), m2.data(), 16);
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
    const uint16_t m1[4] = {40000, 10000, 40000, 9999}, m2[4] = {20000, 30000, 20000, 9999};
    for (int k = 0; k < 4; ++k) {
        const float x1 = static_cast<float>(m1[k] >> 1), x2 = static_cast<float>(m2[k] >> 1);
        const uint32_t r = static_cast<uint32_t>(
            std::nearbyintf(std::min(x1, x2) / std::max({x1, x2, 1.0f}) * 65535.0f));
        const uint32_t other = x2 > x1 ? 2222 : 1111;
        EXPECT_EQ(d[k], sat(M(3333, r) + M(other, 65535 - r))) << k;
    }
    EXPECT_EQ(d[3], sat(M(3333, 65535) + M(1111, 0)));  // equal coverages: the composite
}

TEST(RowKernels, WidenBytes) {
    std::vector<uint8_t> src(70);
    for (int i = 0; i < 70; ++i) src[i] = static_cast<uint8_t>(i * 37);
    src[0] = 0x00;
    src[1] = 0x80;
    src[2] = 0xFF;
    Row d(72, 7);
    EXPECT_EQ(JQ::widenBytesTo16(d.data(), src.data(), 70), 2);
    EXPECT_EQ(d[0], 0x0000);
    EXPECT_EQ(d[1], 0x8080);
    EXPECT_EQ(d[2], 0xFFFF);
    for (int i = 0; i < 70; ++i) ASSERT_EQ(d[i], src[i] * 257);
    EXPECT_EQ(d[70], 7);
}

// Every kernel against its plain form on random rows of awkward lengths, in place included.
TEST(RowKernelsDifferential, FastFormsMatchThePlainForms) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 200; ++round) {
        const int steps = static_cast<int>(rng() % 70);
        const int n = steps * 8 + 8;
        const int bytes = steps * 16 + static_cast<int>(rng() % 16);
        const Row a = randomRow(rng, n), b = randomRow(rng, n), c = randomRow(rng, n);
        Row m = randomRow(rng, n);
        for (int g = 0; g < steps; ++g) {  // whole groups of 0 and 65535 as well
            const int kind = static_cast<int>(rng() % 4);
            if (kind < 2) std::fill(m.begin() + g * 8, m.begin() + g * 8 + 8, kind ? 65535 : 0);
        }
        const uint16_t w = static_cast<uint16_t>(rng());
        auto both = [&](auto fast, auto ref) {
            Row x = c, y = c;
            fast(x);
            ref(y);
            ASSERT_EQ(x, y) << "round " << round;
        };
        both([&](Row& d) { JQ::multiplyRows16(d.data(), a.data(), b.data(), bytes); },
             [&](Row& d) { JQ::plain::multiplyRows16(d.data(), a.data(), b.data(), bytes); });
        both([&](Row& d) { JQ::multiplyRows16(d.data(), d.data(), b.data(), bytes); },
             [&](Row& d) { JQ::plain::multiplyRows16(d.data(), d.data(), b.data(), bytes); });
        both(
            [&](Row& d) { JQ::multiplyInverseRows16(d.data(), a.data(), b.data(), bytes); },
            [&](Row& d) { JQ::plain::multiplyInverseRows16(d.data(), a.data(), b.data(), bytes); });
        both([&](Row& d) { JQ::screenRows16(d.data(), a.data(), b.data(), bytes); },
             [&](Row& d) { JQ::plain::screenRows16(d.data(), a.data(), b.data(), bytes); });
        both([&](Row& d) { JQ::mixRows16(d.data(), a.data(), w, steps); },
             [&](Row& d) { JQ::plain::mixRows16(d.data(), a.data(), w, steps); });
        both([&](Row& d) { JQ::copyRowsMasked16(d.data(), a.data(), m.data(), steps); },
             [&](Row& d) { JQ::plain::copyRowsMasked16(d.data(), a.data(), m.data(), steps); });
        both([&](Row& d) { JQ::scaleWords16(d.data(), w, bytes); },
             [&](Row& d) { JQ::plain::scaleWords16(d.data(), w, bytes); });
        both([&](Row& d) { JQ::weightedSum3Rows16(d.data(), a.data(), b.data(), m.data(), bytes); },
             [&](Row& d) {
                 JQ::plain::weightedSum3Rows16(d.data(), a.data(), b.data(), m.data(), bytes);
             });
        // The three-channel kernels work in place on P.
        auto both3 = [&](auto fast, auto ref) {
            Row x[3] = {a, b, c}, y[3] = {a, b, c};
            fast(x);
            ref(y);
            for (int k = 0; k < 3; ++k) ASSERT_EQ(x[k], y[k]) << "round " << round;
        };
        const Row q0 = randomRow(rng, n), q1 = randomRow(rng, n);
        both3(
            [&](Row* p) {
                JQ::addCappedRows16(p[0].data(), p[1].data(), p[2].data(), q0.data(), q1.data(),
                                    m.data(), bytes);
            },
            [&](Row* p) {
                JQ::plain::addCappedRows16(p[0].data(), p[1].data(), p[2].data(), q0.data(),
                                           q1.data(), m.data(), bytes);
            });
        both3(
            [&](Row* p) {
                JQ::softLightRows16(p[0].data(), p[1].data(), p[2].data(), q0.data(), q1.data(),
                                    m.data(), bytes);
            },
            [&](Row* p) {
                JQ::plain::softLightRows16(p[0].data(), p[1].data(), p[2].data(), q0.data(),
                                           q1.data(), m.data(), bytes);
            });
        both3(
            [&](Row* p) {
                JQ::colorRows16(p[0].data(), p[1].data(), p[2].data(), q0.data(), q1.data(),
                                m.data(), bytes);
            },
            [&](Row* p) {
                JQ::plain::colorRows16(p[0].data(), p[1].data(), p[2].data(), q0.data(), q1.data(),
                                       m.data(), bytes);
            });
        both3(
            [&](Row* p) {
                JQ::luminosityRows16(p[0].data(), p[1].data(), p[2].data(), q0.data(), q1.data(),
                                     m.data(), bytes);
            },
            [&](Row* p) {
                JQ::plain::luminosityRows16(p[0].data(), p[1].data(), p[2].data(), q0.data(),
                                            q1.data(), m.data(), bytes);
            });
        std::vector<uint8_t> src(n * 2);
        for (auto& v : src) v = static_cast<uint8_t>(rng());
        const int widen = static_cast<int>(rng() % n);
        Row x(n, 3), y(n, 3);
        EXPECT_EQ(JQ::widenBytesTo16(x.data(), src.data(), widen),
                  JQ::plain::widenBytesTo16(y.data(), src.data(), widen));
        ASSERT_EQ(x, y);
    }
}

}  // namespace
