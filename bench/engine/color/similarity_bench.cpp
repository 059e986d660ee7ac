// Per-tile cost of the colour-similarity mask: three and four channels of noise, colours close
// to each other, and all-uniform inputs (one value for the whole tile).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/color/similarity/similarity_tile.h"
#include "tests/engine/bitmap/support/tile_test_util.h"

namespace {

using JQ::kTileSamples;
using JQ::PixBlk16;

// Fills both colours with noise from distinct seeds: channel c takes 2c + 1 for a and 2c + 2 for
// b, so three channels use 1, 3, 5 against 2, 4, 6.
void similarityOfNoise(benchmark::State& state, bool compare, bool matchMin, bool matchMax) {
    const int channels = static_cast<int>(state.range(0));
    std::vector<PixBlk16> a, b;
    for (int c = 0; c < channels; ++c) {
        a.push_back(JQ::testutil::noiseTile16(2 * c + 1));
        b.push_back(JQ::testutil::noiseTile16(2 * c + 2));
    }
    // The addresses are taken only after both tile vectors are full, because a later push_back
    // could reallocate them and leave these pointers dangling.
    std::vector<const PixBlk16*> pa, pb;
    for (int c = 0; c < channels; ++c) {
        pa.push_back(&a[c]);
        pb.push_back(&b[c]);
    }
    PixBlk16 out;
    for (auto _ : state) {
        JQ::similarityTile(8192, out, pa, pb, compare, matchMin, matchMax);
        benchmark::DoNotOptimize(out.data);
    }
    // Counts one tile of samples per pass whatever the channel count, so the rates for three and
    // four channels compare directly.
    state.SetItemsProcessed(state.iterations() * kTileSamples);
}

void BM_SimilarityTileShape(benchmark::State& state) {
    similarityOfNoise(state, true, false, false);
}
BENCHMARK(BM_SimilarityTileShape)->Arg(3)->Arg(4);

void BM_SimilarityTileMatched(benchmark::State& state) {
    similarityOfNoise(state, true, true, true);
}
BENCHMARK(BM_SimilarityTileMatched)->Arg(3)->Arg(4);

void BM_SimilarityTileUniform(benchmark::State& state) {
    // Each channel of b lies exactly 1000 above the same channel of a, for example 1100 - 100 and
    // 4000 - 3000.
    const PixBlk16 a[3] = {PixBlk16(100), PixBlk16(2000), PixBlk16(3000)};
    const PixBlk16 b[3] = {PixBlk16(1100), PixBlk16(3000), PixBlk16(4000)};
    const PixBlk16* pa[3] = {&a[0], &a[1], &a[2]};
    const PixBlk16* pb[3] = {&b[0], &b[1], &b[2]};
    PixBlk16 out;
    for (auto _ : state) {
        JQ::similarityTile(8192, out, pa, pb, true, true, true);
        benchmark::DoNotOptimize(out.value);
    }
}
BENCHMARK(BM_SimilarityTileUniform);

}  // namespace
