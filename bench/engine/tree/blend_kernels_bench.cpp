// Cost of the compose-mode kernels per 64 x 64 tile, against pixman's separable and HSL blend
// operators on a 64 x 64 a8r8g8b8 image (the same pixel count). Items are pixels: an RGB
// layer blends three channel tiles per pixel block, pixman four 8-bit channels per pixel.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <array>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/tree/blend/blend_channel_tile.h"
#include "engine/tree/blend/blend_rgb_tiles.h"
#include "engine/bitmap/tiles/row_mixers.h"
#include "tests/engine/bitmap/support/tile_test_util.h"

namespace {

using JQ::kTileSamples;
using JQ::PixBlk16;

using Channels = std::array<PixBlk16, 3>;

Channels noiseChannels(uint32_t seed) {
    return {JQ::testutil::noiseTile16(seed), JQ::testutil::noiseTile16(seed + 1),
            JQ::testutil::noiseTile16(seed + 2)};
}

// The compositor's use: the out tile starts as a copy of the lower tile (sharing its block).
void BM_BlendChannelTiles(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const Channels lower = noiseChannels(1), upper = noiseChannels(10);
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c) {
            PixBlk16 out = lower[c];
            JQ::blendChannelTile(out, lower[c], upper[c], mode);
            benchmark::DoNotOptimize(out.data);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTileSamples);
}
BENCHMARK(BM_BlendChannelTiles)->DenseRange(2, 10);

void BM_BlendRGBTiles(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const Channels lower = noiseChannels(1), upper = noiseChannels(10);
    for (auto _ : state) {
        Channels out = lower;
        JQ::blendRGBTiles(out[0], out[1], out[2], lower[0], lower[1], lower[2], upper[0], upper[1],
                          upper[2], mode);
        benchmark::DoNotOptimize(out[0].data);
    }
    state.SetItemsProcessed(state.iterations() * kTileSamples);
}
BENCHMARK(BM_BlendRGBTiles)->DenseRange(1024, 1032);

// One tile of samples (512 groups of 8) mixed by a tile of weights.
void BM_MixRowsMasked16(benchmark::State& state) {
    PixBlk16 row = JQ::testutil::noiseTile16(1);
    const PixBlk16 other = JQ::testutil::noiseTile16(2), weights = JQ::testutil::noiseTile16(3);
    for (auto _ : state) {
        JQ::mixRowsMasked16(row.data, other.data, weights.data, kTileSamples / 8);
        benchmark::DoNotOptimize(row.data);
    }
    state.SetItemsProcessed(state.iterations() * kTileSamples);
}
BENCHMARK(BM_MixRowsMasked16);

// pixman over opaque 64 x 64 images.
class PixmanImages {
  public:
    PixmanImages() : srcBits_(kTileSamples), dstBits_(kTileSamples) {
        uint32_t s = 7;
        for (int i = 0; i < kTileSamples; ++i) {
            s = s * 1664525u + 1013904223u;
            srcBits_[i] = 0xFF000000u | (s >> 8);
            s = s * 1664525u + 1013904223u;
            dstBits_[i] = 0xFF000000u | (s >> 8);
        }
        src_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 64, 64, srcBits_.data(), 64 * 4);
        dst_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 64, 64, dstBits_.data(), 64 * 4);
    }
    ~PixmanImages() {
        pixman_image_unref(src_);
        pixman_image_unref(dst_);
    }
    PixmanImages(const PixmanImages&) = delete;
    PixmanImages& operator=(const PixmanImages&) = delete;

    void composite(pixman_op_t op) {
        pixman_image_composite32(op, src_, nullptr, dst_, 0, 0, 0, 0, 0, 0, 64, 64);
    }
    const uint32_t* dstBits() const { return dstBits_.data(); }

  private:
    std::vector<uint32_t> srcBits_, dstBits_;
    pixman_image_t* src_ = nullptr;
    pixman_image_t* dst_ = nullptr;
};

template <pixman_op_t Op>
void BM_Pixman(benchmark::State& state) {
    PixmanImages images;
    for (auto _ : state) {
        images.composite(Op);
        benchmark::DoNotOptimize(images.dstBits());
    }
    state.SetItemsProcessed(state.iterations() * kTileSamples);
}
BENCHMARK(BM_Pixman<PIXMAN_OP_MULTIPLY>)->Name("BM_Pixman/MULTIPLY");
BENCHMARK(BM_Pixman<PIXMAN_OP_SCREEN>)->Name("BM_Pixman/SCREEN");
BENCHMARK(BM_Pixman<PIXMAN_OP_OVERLAY>)->Name("BM_Pixman/OVERLAY");
BENCHMARK(BM_Pixman<PIXMAN_OP_HSL_HUE>)->Name("BM_Pixman/HSL_HUE");

}  // namespace
