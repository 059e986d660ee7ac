/*
 * Times DIBmp's RGB32 row reads and writes at several bit depths, going through the four
 * 4096-pixel rows of a small bitmap in each iteration.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "imgcore/core/dibmp.h"

// Row conversions a handler band runs for every row of a file.
static void BM_PixmapReadRGB32(benchmark::State& state) {
    const int bitCount = int(state.range(0));
    // Nothing is stored into the bitmap first, so the reads convert whatever the constructor left
    // in it.
    DIBmp bmp(4096, 4, bitCount);
    std::vector<RGB32_t> row(4096);
    for (auto _ : state) {
        for (int y = 0; y < 4; ++y) bmp.getPix(0, y, 4096, row.data());
        benchmark::DoNotOptimize(row.data());
    }
    // Four rows of 4096 pixels make 16384 items per iteration.
    state.SetItemsProcessed(state.iterations() * 4096 * 4);
}
BENCHMARK(BM_PixmapReadRGB32)->Arg(8)->Arg(24)->Arg(32)->Arg(48)->Arg(40);

static void BM_PixmapWriteRGB32(benchmark::State& state) {
    const int bitCount = int(state.range(0));
    DIBmp bmp(4096, 4, bitCount);
    std::vector<RGB32_t> row(4096, RGB32_t{10, 20, 30, 255});
    for (auto _ : state) {
        for (int y = 0; y < 4; ++y) bmp.putPix(0, y, 4096, row.data());
        benchmark::DoNotOptimize(bmp.row0);
    }
    state.SetItemsProcessed(state.iterations() * 4096 * 4);
}
BENCHMARK(BM_PixmapWriteRGB32)->Arg(24)->Arg(32)->Arg(40);
