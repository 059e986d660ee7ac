// The bucket fill's region fill on a 4096 x 4096 two-colour picture (walls with gaps, so whole
// tiles and pixel-by-pixel tiles both occur) against ImageMagick's floodfill of the same seed,
// and the colour-range selection over 4096 x 4096 16-bit RGB in pixels per second.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/pinsel/fill/color_range.h"
#include "engine/pinsel/fill/region_fill.h"
#include "engine/tree/multi/fbitmap_rgb.h"

#ifdef LUMICRAFT_BENCH_MAGICK
#include <magick/MagickCore.h>
#endif

namespace {

using namespace JQ;

// Two fill benchmarks work on one procedurally drawn picture, and a third selects by colour on
// random samples. fillBenchWall alone decides where walls stand, so the 16-bit layer and the 8-bit
// ImageMagick image hold the same drawing, and both fills start at (5, 5). Setup stays ahead of
// the timing loops. Each iteration needs an untouched target, which is a new output plane for the
// engine and a clone for ImageMagick.
constexpr int32_t kFillSide = 4096;
constexpr uint8_t kGround = 200;
constexpr uint8_t kWall = 30;

// Vertical walls every 256 columns and horizontal ones every 512 rows, each with a gap.
bool fillBenchWall(int32_t x, int32_t y) {
    // Remainders 0 to 8 stay open, a gap of nine pixels. From the seed, (100, 5) is open because 5
    // is not above 8, while (100, 9) is wall. Some rooms have no gap at all, such as x 101..355, y
    // 301..811, so a fill from the seed never covers the whole picture.
    if (x % 256 == 100 && (y % 1024) > 8) return true;
    return y % 512 == 300 && (x % 2048) > 8;
}

FBitmapRGB& twoColourLayer() {
    // Built on the first call only and shared by later runs, so anything written to this layer
    // would carry over into them.
    static std::unique_ptr<FBitmapRGB> layer = [] {
        auto l = std::make_unique<FBitmapRGB>(kFillSide, kFillSide, 0, 16, true);
        // Multiplying by 257 spreads 8 bits over the full 16-bit range: 200 becomes 51400 and 255
        // would become 65535.
        l->fill(PixVec(FColor16(kGround * 257, kGround * 257, kGround * 257, 0xFFFF)), 0);
        const PixVec wall(FColor16(kWall * 257, kWall * 257, kWall * 257, 0xFFFF));
        for (int32_t y = 0; y < kFillSide; ++y)
            for (int32_t x = 0; x < kFillSide; ++x)
                if (fillBenchWall(x, y)) l->setColor({x, y}, wall, false);
        return l;
    }();
    return *layer;
}

void BM_RegionFillBucket(benchmark::State& state) {
    FBitmapRGB& layer = twoColourLayer();
    for (auto _ : state) {
        FBitmap16Bit out(kFillSide, kFillSide, 0);
        Pinsel::fillConnectedRegion(out, layer, {5, 5}, 0, static_cast<int32_t>(state.range(0)),
                                    nullptr, nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(out.getPixel({4000, 4000}));
    }
    // Counts every pixel of the picture, reached or not, as the ImageMagick run does, so the two
    // rates compare directly.
    state.SetItemsProcessed(state.iterations() * kFillSide * kFillSide);
}
BENCHMARK(BM_RegionFillBucket)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

#ifdef LUMICRAFT_BENCH_MAGICK
void BM_MagickFloodfill(benchmark::State& state) {
    MagickCoreGenesis(nullptr, MagickFalse);
    std::vector<uint8_t> rgb(static_cast<size_t>(kFillSide) * kFillSide * 3);
    for (int32_t y = 0; y < kFillSide; ++y)
        for (int32_t x = 0; x < kFillSide; ++x)
            for (int32_t c = 0; c < 3; ++c)
                rgb[(static_cast<size_t>(y) * kFillSide + x) * 3 + c] =
                    fillBenchWall(x, y) ? kWall : kGround;
    ExceptionInfo* ex = AcquireExceptionInfo();
    Image* source = ConstituteImage(kFillSide, kFillSide, "RGB", CharPixel, rgb.data(), ex);
    DrawInfo* draw = AcquireDrawInfo();
    QueryColorDatabase("red", &draw->fill, ex);
    MagickPixelPacket target;
    GetMagickPixelPacket(source, &target);
    // The colour to replace is read from the unpainted source at the seed, once for all
    // iterations.
    GetOneVirtualMagickPixel(source, 5, 5, &target, ex);
    for (auto _ : state) {
        state.PauseTiming();
        // The flood recolours its image, so a second pass over the same one would no longer find
        // the target colour at the seed. Cloning and destroying are kept off the clock.
        Image* image = CloneImage(source, 0, 0, MagickTrue, ex);
        state.ResumeTiming();
        FloodfillPaintImage(image, DefaultChannels, draw, &target, 5, 5, MagickFalse);
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        DestroyImage(image);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFillSide * kFillSide);
    DestroyDrawInfo(draw);
    DestroyImage(source);
    DestroyExceptionInfo(ex);
}
BENCHMARK(BM_MagickFloodfill)->Unit(benchmark::kMillisecond);
#endif

void BM_SelectColorRange(benchmark::State& state) {
    FBitmapRGB layer(kFillSide, kFillSide, 0, 16, true);
    // The fixed seed gives the same noise in every run, so timings stay comparable.
    std::mt19937 rng(1);
    std::vector<uint16_t> row(kFillSide);
    for (int32_t p = 0; p < 3; ++p)
        for (int32_t y = 0; y < kFillSide; ++y) {
            for (auto& v : row) v = static_cast<uint16_t>(rng());
            // A single plane takes an array of one row pointer, where a whole RGB layer takes
            // three.
            uint16_t* rows[1] = {row.data()};
            layer.plane(p)->putRow({0, y}, kFillSide, rows, false);
        }
    const PixVec reference(FColor16(0x8000, 0x8000, 0x8000, 0xFFFF));
    for (auto _ : state) {
        FBitmap16Bit out(kFillSide, kFillSide, 0);
        Pinsel::selectColorRange(out, layer, reference, 0xFFFF, 8192, 2048, nullptr, nullptr);
        benchmark::DoNotOptimize(out.getPixel({1, 1}));
    }
    state.SetItemsProcessed(state.iterations() * kFillSide * kFillSide);
}
BENCHMARK(BM_SelectColorRange)->Unit(benchmark::kMillisecond);

}  // namespace
