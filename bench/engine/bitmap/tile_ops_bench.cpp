// Per-tile cost of the layer mix, scaling and masked copies, and block churn through the pool.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "tests/engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/tiles/tile_chunk.h"

namespace {

using JQ::kTileSamples;
using JQ::PixBlk16;

void BM_CompositeTile(benchmark::State& state) {
    const PixBlk16 b = JQ::testutil::noiseTile16(2), c = JQ::testutil::noiseTile16(3), w1 = JQ::testutil::noiseTile16(4), w2 = JQ::testutil::noiseTile16(5);
    PixBlk16 out = JQ::testutil::noiseTile16(1);
    for (auto _ : state) {
        out.composite(out, b, c, w1, w2);
        benchmark::DoNotOptimize(out.data);
    }
    state.SetItemsProcessed(state.iterations() * kTileSamples);
}
BENCHMARK(BM_CompositeTile);

// The common case of painting over an opaque result: the below coverage is full and the
// layer's coverage varies, so every pair falls to a pair rule.
void BM_CompositeTileOverOpaque(benchmark::State& state) {
    const PixBlk16 b = JQ::testutil::noiseTile16(2), c = JQ::testutil::noiseTile16(3), w2 = JQ::testutil::noiseTile16(5);
    const PixBlk16 w1(0xFFFF);
    PixBlk16 full = w1;
    full.materialize();
    PixBlk16 out = JQ::testutil::noiseTile16(1);
    for (auto _ : state) {
        out.composite(out, b, c, full, w2);
        benchmark::DoNotOptimize(out.data);
    }
    state.SetItemsProcessed(state.iterations() * kTileSamples);
}
BENCHMARK(BM_CompositeTileOverOpaque);

void BM_ScaleTile(benchmark::State& state) {
    PixBlk16 t = JQ::testutil::noiseTile16(7);
    for (auto _ : state) {
        t.scale(0xFFFE);  // near-identity keeps the samples varied between rounds
        benchmark::DoNotOptimize(t.data);
    }
    state.SetItemsProcessed(state.iterations() * kTileSamples);
}
BENCHMARK(BM_ScaleTile);

void BM_CopyUnderMaskTile(benchmark::State& state) {
    const PixBlk16 src = JQ::testutil::noiseTile16(8), mask = JQ::testutil::noiseTile16(9);
    PixBlk16 t = JQ::testutil::noiseTile16(10);
    for (auto _ : state) {
        t.copyUnderMask(src.data, src.value, mask);
        benchmark::DoNotOptimize(t.data);
    }
    state.SetItemsProcessed(state.iterations() * kTileSamples);
}
BENCHMARK(BM_CopyUnderMaskTile);

// Takes and releases blocks in waves the size of the argument, as painting across many tiles
// does; exercises the deferred-free ring, refills and chunk freeing.
void BM_BlockChurn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<PixBlk16> tiles(n);
    for (auto _ : state) {
        for (PixBlk16& t : tiles) t.materialize();
        for (PixBlk16& t : tiles) t.setUniform(0);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BlockChurn)->Arg(16)->Arg(256)->Arg(4096);

void BM_CopyOnWrite(benchmark::State& state) {
    const PixBlk16 src = JQ::testutil::noiseTile16(11);
    for (auto _ : state) {
        PixBlk16 t(src);
        t.setSample(0, 0, 1);
        benchmark::DoNotOptimize(t.data);
    }
}
BENCHMARK(BM_CopyOnWrite);

}  // namespace
