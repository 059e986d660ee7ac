// Per-tile cost of the tile colour conversions at both depths.

#include <benchmark/benchmark.h>

#include "tests/engine/bitmap/support/tile_test_util.h"

#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/default_tables.h"
#include "engine/color/tiles/cmyk_method.h"
#include "engine/color/tiles/tile_color_convert.h"

namespace {

using JQ::PixBlk16;

// The function-local static runs the lambda on the first call only; later calls just test the
// flag. Each benchmark here calls this before its timed loop, so any of them can be run alone or
// in any order.
void installDefaults() {
    static const bool done = [] {
        JQ::ColorMatchTables t;
        JQ::fillDefaultColorMatchTables(t);
        JQ::cmm::initColorMatchTables(t);
        return true;
    }();
    (void)done;
}

void BM_RgbToCmykTiles(benchmark::State& state) {
    installDefaults();
    // The scope object is named so that it lives until the function returns and spans the whole
    // loop; an unnamed temporary would be destroyed at the end of this statement.
    JQ::CmykMethodScope depth(static_cast<int32_t>(state.range(0)));
    const PixBlk16 r = JQ::testutil::noiseTile16(1), g = JQ::testutil::noiseTile16(2), b = JQ::testutil::noiseTile16(3);
    PixBlk16 c, m, y, k;
    for (auto _ : state) {
        JQ::rgbToCmykTiles(r, g, b, c, m, y, k);
        benchmark::DoNotOptimize(k.data);
    }
    // Items are pixels: the three inputs and four outputs of a pass still count as one tile.
    state.SetItemsProcessed(state.iterations() * JQ::kTileSamples);
}
BENCHMARK(BM_RgbToCmykTiles)->Arg(8)->Arg(16);

void BM_CmykToRgbTiles(benchmark::State& state) {
    installDefaults();
    JQ::CmykMethodScope depth(static_cast<int32_t>(state.range(0)));
    // Four different seeds keep the ink planes from being copies of one another.
    const PixBlk16 c = JQ::testutil::noiseTile16(1), m = JQ::testutil::noiseTile16(2), y = JQ::testutil::noiseTile16(3), k = JQ::testutil::noiseTile16(4);
    PixBlk16 r, g, b;
    for (auto _ : state) {
        JQ::cmykToRgbTiles(c, m, y, k, r, g, b);
        benchmark::DoNotOptimize(b.data);
    }
    state.SetItemsProcessed(state.iterations() * JQ::kTileSamples);
}
BENCHMARK(BM_CmykToRgbTiles)->Arg(8)->Arg(16);

void BM_MatchDisplayTiles(benchmark::State& state) {
    installDefaults();
    const PixBlk16 r0 = JQ::testutil::noiseTile16(1), g0 = JQ::testutil::noiseTile16(2), b0 = JQ::testutil::noiseTile16(3);
    for (auto _ : state) {
        // matchDisplayTiles works in place, so each pass needs fresh copies of the noise; without
        // them the second pass would convert the output of the first. The pause keeps the copying
        // out of the measured time.
        state.PauseTiming();
        PixBlk16 r = r0, g = g0, b = b0;
        state.ResumeTiming();
        JQ::matchDisplayTiles(r, g, b);
        benchmark::DoNotOptimize(r.data);
    }
    state.SetItemsProcessed(state.iterations() * JQ::kTileSamples);
}
BENCHMARK(BM_MatchDisplayTiles);

void BM_GamutMaskTile(benchmark::State& state) {
    installDefaults();
    // The inputs are const and built once, since this call writes its result to a separate mask
    // and needs no reset between passes.
    const PixBlk16 r = JQ::testutil::noiseTile16(1), g = JQ::testutil::noiseTile16(2), b = JQ::testutil::noiseTile16(3);
    PixBlk16 mask;
    for (auto _ : state) {
        JQ::gamutMaskTile(r, g, b, mask);
        benchmark::DoNotOptimize(mask.value);
    }
    state.SetItemsProcessed(state.iterations() * JQ::kTileSamples);
}
BENCHMARK(BM_GamutMaskTile);

}  // namespace
