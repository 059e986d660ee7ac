// The painters' fast kernels against their plain forms: the float sine against the library's
// sine, the rows of ripple shifts against the shift of a single point, and the packed sampler
// against the whole-region base's bilinear sample, over random and edge inputs; and the painters
// that write their planes directly keep their pictures under periodic previews.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/pinsel/engine.h"
#include "filters/common/filter_seed_source.h"
#include "filters/third/commands/cfilter_carpet.h"
#include "filters/third/commands/cfilter_ripples.h"
#include "filters/third/commands/cfilter_winding.h"
#include "filters/third/engines/float_sine.h"
#include "filters/third/engines/packed_bilinear_source.h"
#include "filters/third/engines/ripples_field.h"
#include "tests/filters/engines/whole_region_test_buffers.h"
#include "tests/filters/third/painter_scene.h"

namespace {

uint32_t fastKernelBits(float v) {
    return std::bit_cast<uint32_t>(v);
}

float librarySine(double x) {
    return static_cast<float>(std::sin(x));
}

}  // namespace

TEST(PainterFastKernels, FloatSineMatchesTheLibraryBitForBit) {
    constexpr double kDegree = 0.01745329277777778;
    std::vector<double> args = {0.0,
                                -0.0,
                                1e-300,
                                -1e-30,
                                1e-8,
                                0.5,
                                std::acos(-1.0),
                                std::acos(-1.0) / 2,
                                -std::acos(-1.0) / 2,
                                999999.9,
                                1.0e6,
                                -1.0e6,
                                3.0e7,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
    // Multiples of pi / 2 up to the reduction limit: sines at or near 0 and 1.
    for (int64_t k = 1; k < 700000; k += 997)
        args.push_back(static_cast<double>(k) * 1.5707963267948966);
    // The ripples' arguments: float angles in degrees of every size they reach.
    std::mt19937 random(7);
    for (int i = 0; i < 2000000; ++i) {
        const float limit = i % 2 ? 400.0f : 5.0e7f;
        const float angle = std::uniform_real_distribution<float>(-limit, limit)(random);
        args.push_back(static_cast<double>(angle) * kDegree);
    }
    int64_t differ = 0;
    for (double x : args)
        if (fastKernelBits(floatSine(x)) != fastKernelBits(librarySine(x))) ++differ;
    EXPECT_EQ(differ, 0);

#if defined(__SSE2__)
    differ = 0;
    for (size_t i = 0; i + 4 <= args.size(); i += 4) {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, floatSine4(_mm_setr_pd(args[i], args[i + 1]),
                                       _mm_setr_pd(args[i + 2], args[i + 3])));
        for (size_t k = 0; k < 4; ++k)
            if (fastKernelBits(lanes[k]) != fastKernelBits(librarySine(args[i + k]))) ++differ;
    }
    EXPECT_EQ(differ, 0);
#endif
}

TEST(PainterFastKernels, RippleRowsMatchTheShiftOfEachPoint) {
    std::mt19937 random(11);
    auto pick = [&](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(random);
    };
    struct Case {
        int32_t w, h, rippleCount;
    };
    for (const Case c : {Case{1, 1, 1}, Case{7, 3, 3}, Case{133, 61, 10}, Case{600, 40, 10}}) {
        const int32_t m = std::max(c.w, c.h);
        std::vector<Ripple> ripples;
        for (int32_t k = 0; k < c.rippleCount; ++k) {
            Ripple r;
            r.centreX = pick(-c.w, 2 * c.w - 1);
            r.centreY = pick(-c.h, 2 * c.h - 1);
            r.waves = pick(1, 2 * m);
            r.amplitude = pick(1, 2 * m);
            r.phase = pick(0, 359);
            ripples.push_back(r);
        }
        // A centre on a pixel of the area: the point at the centre has no direction.
        ripples.back().centreX = c.w / 2;
        ripples.back().centreY = c.h / 2;
        for (int32_t y = 0; y < c.h; ++y) {
            // Runs starting at different columns and ending off the four-point grid.
            const int32_t x0 = y % 3;
            std::vector<RippleShift> row(static_cast<size_t>(c.w - x0));
            rippleShiftRow(ripples, x0, y, m, row);
            for (size_t i = 0; i < row.size(); ++i) {
                const RippleShift want = rippleShiftAt(ripples, x0 + static_cast<int32_t>(i), y, m);
                ASSERT_EQ(fastKernelBits(row[i].x), fastKernelBits(want.x))
                    << c.w << " " << y << " " << i;
                ASSERT_EQ(fastKernelBits(row[i].y), fastKernelBits(want.y))
                    << c.w << " " << y << " " << i;
            }
        }
    }
}

TEST(PainterFastKernels, PackedSamplesMatchTheBilinearSampleOfTheBase) {
    // Buffers of 90 x 50 samples whose first sample is image (10, 4); the work rectangle
    // (13, 6)-(80, 47) leaves buffer samples outside it on every side.
    constexpr int32_t kStride = 90, kRows = 50, kBufferX = 10, kBufferY = 4;
    std::mt19937 random(3);
    struct Case {
        int32_t channels;
        int32_t sampleWidth, sampleHeight;  // relative to the work rectangle's right and bottom
    };
    for (const Case c : {Case{3, 1, 1}, Case{1, 1, 1}, Case{4, 0, -5}, Case{3, 30, 20}}) {
        WholeRegionBuffers b(kStride, kRows, kBufferX, kBufferY, c.channels);
        for (auto& plane : b.source)
            for (auto& v : plane) v = uint16_t(random());
        // Opaque, transparent and partly transparent pixels, in patches.
        for (size_t i = 0; i < b.samples(); ++i) {
            const size_t patch = (i / 3 + i / kStride / 4) % 5;
            b.opacity[i] = patch == 0 ? 0 : patch == 1 ? uint16_t(random()) : 0xFFFF;
        }
        BoundRect work;
        work.set(13, 6, 80, 47, true);

        WholeRegionProbe probe;
        int64_t compared = 0;
        probe.body = [&](WholeRegionProbe& f) {
            f.sampleWidth = work.right + c.sampleWidth;
            f.sampleHeight = work.bottom + c.sampleHeight;
            const PackedBilinearSource packed(f);
            JQ::PixVec want;
            want.append(c.channels, 0);
            std::vector<uint16_t> got(size_t(c.channels), 0);
            std::vector<float> points;
            // Every quarter point over and around the sample range, then random points.
            for (float y = -2.0f; y < float(f.sampleHeight) + 2.0f; y += 0.25f)
                for (float x = -2.0f; x < float(f.sampleWidth) + 2.0f; x += 0.25f) {
                    points.push_back(x);
                    points.push_back(y);
                }
            for (int i = 0; i < 20000; ++i) {
                points.push_back(std::uniform_real_distribution<float>(-5.0f, 130.0f)(random));
                points.push_back(std::uniform_real_distribution<float>(-5.0f, 70.0f)(random));
            }
            points.push_back(std::numeric_limits<float>::quiet_NaN());
            points.push_back(std::numeric_limits<float>::infinity());
            for (size_t i = 0; i < points.size(); i += 2) {
                // Both keep the previous colour where the four neighbours are transparent.
                packed.prefetch(points[i], points[i + 1]);
                const uint16_t gotOpacity = packed.sample(points[i], points[i + 1], got);
                const uint16_t wantOpacity = f.getPixBilinear(points[i], points[i + 1], want);
                ASSERT_EQ(gotOpacity, wantOpacity) << points[i] << " " << points[i + 1];
                for (int32_t k = 0; k < c.channels; ++k)
                    ASSERT_EQ(got[size_t(k)], want.get(k)) << points[i] << " " << points[i + 1];
                ++compared;
            }
        };
        b.run(probe, work);
        EXPECT_GT(compared, 20000) << c.channels;
    }
}

namespace {

// A run whose every progress step previews: the preview writes the marked tiles back and clears
// their marks, so a painter that marks its tiles too early or too seldom loses pixels.
paintertest::PainterScene fastKernelsRunWithPreviews(const paintertest::PainterScene& scene,
                                                     JQ::Pinsel::Filter& filter) {
    filter.progressShown = 1;
    filter.periodicPreview = 1;
    filter.previewInterval = -1;
    return scene.run(filter);
}

}  // namespace

TEST(PainterFastKernels, PreviewsDuringARunLeaveThePictureAsWithout) {
    // Larger than a 64 x 64 tile each way, with transparent patches.
    const paintertest::PainterScene scene = paintertest::PainterScene::random(150, 140, 21, 6);
    FixedFilterSeedSource time(1234);
    setFilterSeedSource(&time);
    // Each maker sets the seed its painter draws from, so both runs place the same strokes,
    // ripples or swirls.
    const std::vector<std::function<std::unique_ptr<JQ::Pinsel::Filter>()>> makers = {
        [] {
            return CFilterCarpet::apply({{CFilterCarpet::kTag, 8, 50}});
        },
        [] {
            FilterRipples::setRunCounter(140);
            return CFilterRipples::apply({{CFilterRipples::kTag, 5, 50, 50}});
        },
        [] {
            FilterWinding::setRunCounter(12);
            return CFilterWinding::apply({{CFilterWinding::kTag, 1, 50, 32}});
        },
        [] {
            FilterWinding::setRunCounter(13);
            return CFilterWinding::apply({{CFilterWinding::kTag, 0, 80, 16}});
        }};
    for (size_t k = 0; k < makers.size(); ++k) {
        auto plain = makers[k]();
        ASSERT_TRUE(plain);
        const paintertest::PainterScene want = scene.run(*plain);
        auto previewed = makers[k]();
        const paintertest::PainterScene got = fastKernelsRunWithPreviews(scene, *previewed);
        EXPECT_EQ(got.colour, want.colour) << k;
        EXPECT_EQ(got.opacity, want.opacity) << k;
    }
    setFilterSeedSource(nullptr);
}
