// createResized (kind 0) and growMask by one pixel, against libvips: vips_resize with the
// linear kernel on a 16-bit three-band image of the same size, and vips_morph dilating an 8-bit
// mask with a 3 x 3 cross. libvips runs on one thread, as the engine does. Items are target
// pixels (resize) and mask pixels (grow).

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/storage/region/grow_mask.h"
#include "engine/storage/resample/create_resized.h"
#include "engine/tree/multi/fbitmap_rgb.h"

namespace {

// Times resizing and one-pixel mask growth in the engine beside the same work in libvips. The
// pixel builders use fixed seeds, so both sides of a pair start from the same data, converted to
// whatever layout each library takes. Inputs are built before the timed loop; the loop covers
// producing a whole result and freeing it. The libvips side has to run startVips first, and has to
// end each pass in computeAndDrop, because its operations only describe work until pixels are
// requested.
constexpr int kSourceW = 1024, kSourceH = 768;
constexpr int kMaskSide = 2048;

// Linear congruential step modulo 2^32, advancing the caller's seed. The high half is returned
// because the low bits of such a generator repeat quickly: with an odd multiplier and increment
// the lowest bit just alternates. Seed 1 becomes 1015568748 and yields 15496.
uint16_t nextNoise(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<uint16_t>(seed >> 16);
}

// A smooth-ish RGB layer: noise on top of a ramp, so that no tile is uniform.
std::vector<uint16_t> rgbSamples() {
    std::vector<uint16_t> s(size_t(kSourceW) * kSourceH * 3);
    uint32_t seed = 1;
    // The ramp stops at 59999 and the noise adds at most 4095, so the largest sample is 64094 and
    // the cast never wraps. The first one is 0 + (15496 & 0xFFF) = 3208.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<uint16_t>((i * 7) % 60000 + (nextNoise(seed) & 0xFFF));
    return s;
}

// Splits the interleaved samples into one run per channel, since putRow takes a pointer for each
// channel. s must hold kSourceW * kSourceH * 3 values.
std::unique_ptr<JQ::FBitmap> rgbLayer(const std::vector<uint16_t>& s) {
    auto layer = std::make_unique<JQ::FBitmapRGB>(kSourceW, kSourceH, 0, 16, true);
    std::vector<uint16_t> rows(size_t(kSourceW) * 3);
    for (int y = 0; y < kSourceH; ++y) {
        for (int x = 0; x < kSourceW; ++x)
            for (int c = 0; c < 3; ++c)
                rows[size_t(c * kSourceW + x)] = s[(size_t(y) * kSourceW + x) * 3 + size_t(c)];
        // One buffer holds the three channel rows back to back, at offsets 0, 1024 and 2048, and
        // is overwritten for the next y.
        uint16_t* p[3] = {rows.data(), rows.data() + kSourceW, rows.data() + 2 * kSourceW};
        layer->putRow({0, y}, kSourceW, p, false);
    }
    return layer;
}

// Selection-like mask: rectangles of random size, 0 or 65535.
std::vector<uint8_t> maskBits() {
    // Cells hold 0 or 1; each benchmark scales them to the full value of its own sample format.
    std::vector<uint8_t> m(size_t(kMaskSide) * kMaskSide, 0);
    uint32_t seed = 5;
    for (int r = 0; r < 300; ++r) {
        const int x0 = nextNoise(seed) % kMaskSide, y0 = nextNoise(seed) % kMaskSide;
        const int w = 1 + nextNoise(seed) % 200, h = 1 + nextNoise(seed) % 200;
        // Rectangles are clipped at the right and bottom edges: x0 = 2000 with w = 100 fills only
        // columns 2000 to 2047. Overlaps just write 1 again.
        for (int y = y0; y < std::min(kMaskSide, y0 + h); ++y)
            for (int x = x0; x < std::min(kMaskSide, x0 + w); ++x) m[size_t(y) * kMaskSide + x] = 1;
    }
    return m;
}

void startVips() {
    // A function-local static, because Google Benchmark may call a benchmark function several
    // times while it settles on an iteration count, and the library needs starting only once.
    static const bool started = [] {
        if (VIPS_INIT("resample_bench")) std::abort();
        vips_concurrency_set(1);
        // With its operation cache on, libvips could answer a repeated identical call with the
        // earlier result, and the loop would time a lookup.
        vips_cache_set_max(0);
        return true;
    }();
    (void)started;
}

// Runs the lazy pipeline ending in out into memory, then frees both.
void computeAndDrop(VipsImage* out) {
    size_t bytes = 0;
    // The pixels are computed here, into a buffer that belongs to the caller and is released with
    // g_free.
    void* pixels = vips_image_write_to_memory(out, &bytes);
    benchmark::DoNotOptimize(pixels);
    g_free(pixels);
    g_object_unref(out);
}

// Scales of 0.5, 1.5 and about 0.098, all keeping the 4:3 shape of the source.
const int kTargets[][2] = {{512, 384}, {1536, 1152}, {100, 75}};

void BM_CreateResizedKind0(benchmark::State& state) {
    const auto& t = kTargets[state.range(0)];
    const std::vector<uint16_t> s = rgbSamples();
    auto layer = rgbLayer(s);
    for (auto _ : state) {
        std::unique_ptr<JQ::FBitmap> out(JQ::createResized(*layer, t[0], t[1], false, 0, nullptr));
        benchmark::DoNotOptimize(out.get());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(t[0]) * t[1]);
}
// The range is inclusive and indexes kTargets, so a change in the number of targets has to be
// repeated here and for BM_VipsResizeLinear.
BENCHMARK(BM_CreateResizedKind0)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_VipsResizeLinear(benchmark::State& state) {
    startVips();
    const auto& t = kTargets[state.range(0)];
    const std::vector<uint16_t> s = rgbSamples();
    // libvips does not copy this memory, so s has to outlive the image. The length is in bytes,
    // two per sample.
    VipsImage* in = vips_image_new_from_memory(s.data(), s.size() * 2, kSourceW, kSourceH, 3,
                                               VIPS_FORMAT_USHORT);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        // The scales are computed in double because 512 / 1024 in integers would be 0. The first
        // is horizontal, vscale is vertical, and nullptr ends the option list.
        if (vips_resize(in, &out, double(t[0]) / kSourceW, "vscale", double(t[1]) / kSourceH,
                        "kernel", VIPS_KERNEL_LINEAR, nullptr))
            std::abort();
        computeAndDrop(out);
    }
    g_object_unref(in);
    state.SetItemsProcessed(state.iterations() * int64_t(t[0]) * t[1]);
}
BENCHMARK(BM_VipsResizeLinear)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_GrowMaskByOne(benchmark::State& state) {
    const std::vector<uint8_t> bits = maskBits();
    std::unique_ptr<JQ::FBitmap> mask(
        JQ::FBitmap::createPlane(kMaskSide, kMaskSide, 0, state.range(0), nullptr));
    std::vector<uint16_t> row(kMaskSide);
    for (int y = 0; y < kMaskSide; ++y) {
        // Rows are given as 16-bit samples for both plane depths, 8 and 16, which come from the
        // benchmark argument.
        for (int x = 0; x < kMaskSide; ++x)
            row[size_t(x)] = bits[size_t(y) * kMaskSide + x] ? 0xFFFF : 0;
        uint16_t* p[1] = {row.data()};
        mask->putRow({0, y}, kMaskSide, p, false);
    }
    mask->compact();
    for (auto _ : state) {
        std::unique_ptr<JQ::FBitmap> out(JQ::growMask(*mask, 1, false, nullptr));
        benchmark::DoNotOptimize(out.get());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kMaskSide) * kMaskSide);
}
BENCHMARK(BM_GrowMaskByOne)->Arg(8)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_VipsMorphDilateCross(benchmark::State& state) {
    startVips();
    std::vector<uint8_t> bits = maskBits();
    // vips_morph works on binary images in which 0 is clear and 255 is set, matching the 255
    // entries of the cross.
    for (uint8_t& b : bits) b = b ? 255 : 0;
    VipsImage* in = vips_image_new_from_memory(bits.data(), bits.size(), kMaskSide, kMaskSide, 1,
                                               VIPS_FORMAT_UCHAR);
    // 128 = don't care: the four corners; the centre and its four neighbours dilate.
    VipsImage* cross =
        vips_image_new_matrixv(3, 3, 128.0, 255.0, 128.0, 255.0, 255.0, 255.0, 128.0, 255.0, 128.0);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        if (vips_morph(in, &out, cross, VIPS_OPERATION_MORPHOLOGY_DILATE, nullptr)) std::abort();
        computeAndDrop(out);
    }
    g_object_unref(cross);
    g_object_unref(in);
    state.SetItemsProcessed(state.iterations() * int64_t(kMaskSide) * kMaskSide);
}
BENCHMARK(BM_VipsMorphDilateCross)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
