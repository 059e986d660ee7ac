// Single-plane bitmaps: random pixel writes, row throughput, tile reads and writes, one idle
// packing step on a large plane, and the resident memory of a large mostly uniform plane.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/bitmap/planes/fbitmap1.h"
#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/bitmap/planes/usage_table.h"

namespace {

using namespace JQ;

// The generator's only state, shared by all benchmarks below and never reseeded, so the numbers
// one of them draws depend on what ran before it. It must not become 0: the xorshift steps turn 0
// into 0 for good.
uint32_t g_state = 12345;
uint32_t nextRandom() {
    g_state ^= g_state << 13;
    g_state ^= g_state >> 17;
    g_state ^= g_state << 5;
    return g_state;
}

// Takes the second field of statm, the resident page count, and assumes 4 KiB pages: 2560 pages
// give 10485760 bytes. A file that cannot be opened or parsed yields 0, not an error.
int64_t residentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return static_cast<int64_t>(resident) * 4096;
}

template <class P>
void BM_SetPixelRandom(benchmark::State& state) {
    P plane(4096, 4096, 0);
    for (auto _ : state) {
        const uint32_t r = nextRandom();
        // One draw supplies everything: x from bits 0 to 11, y from bits 12 to 23, the value from
        // the top 16. 0x12345678 writes 0x1234 at (1656, 837). The masks fit only a 4096 x 4096
        // plane.
        plane.setPixel({int32_t(r & 4095), int32_t((r >> 12) & 4095)}, uint16_t(r >> 16), false);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetPixelRandom<FBitmap16Bit>);
BENCHMARK(BM_SetPixelRandom<FBitmap8Bit>);
BENCHMARK(BM_SetPixelRandom<FBitmap1Bit>);

template <class P>
void BM_PutRowGetRow(benchmark::State& state) {
    // 4000 is 62 * 64 + 32, so each row ends halfway through a tile.
    const int32_t w = 4000;
    P plane(w, 512, 0);
    std::vector<uint16_t> row(w);
    for (auto& v : row) v = uint16_t(nextRandom());
    uint16_t* rows[1] = {row.data()};
    int32_t y = 0;
    for (auto _ : state) {
        // The row is read back into the buffer it was written from, so from the second iteration
        // on the source is whatever the plane returned, including any precision it dropped.
        plane.putRow({0, y}, w, rows, false);
        plane.getRow({0, y}, w, rows);
        y = (y + 1) & 511;
        benchmark::DoNotOptimize(row.data());
    }
    // The factor 2 counts the write and the read. Bytes are those of the 16-bit row buffer, also
    // for the 8-bit and 1-bit planes.
    state.SetItemsProcessed(state.iterations() * w * 2);
    state.SetBytesProcessed(state.iterations() * w * 2 * sizeof(uint16_t));
}
BENCHMARK(BM_PutRowGetRow<FBitmap16Bit>);
BENCHMARK(BM_PutRowGetRow<FBitmap8Bit>);
BENCHMARK(BM_PutRowGetRow<FBitmap1Bit>);

// Runs of a selection row: byte-wise range fills on one-bit planes.
void BM_FillRowOneBit(benchmark::State& state) {
    FBitmap1Bit plane(4000, 512, 0);
    int32_t y = 0;
    for (auto _ : state) {
        const uint32_t r = nextRandom();
        // x is at most 1999 and the length at most 1999, so a run ends by column 3998, inside the
        // 4000 wide plane. As 2000 is even, r & 1 is also the parity of x: runs from odd columns
        // set bits, runs from even ones clear them.
        const int32_t x = r % 2000;
        plane.fillRow({x, y}, 1 + (r >> 16) % 1999, PixVec(uint16_t(r & 1 ? 0xFFFF : 0)), false);
        y = (y + 1) & 511;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillRowOneBit);

PixBlk16 noiseTile() {
    PixBlk16 t;
    uint16_t* d = t.writableData();
    for (int i = 0; i < kTileSamples; ++i) d[i] = uint16_t(nextRandom());
    return t;
}

// Aligned squares share blocks; unaligned ones copy four parts.
void BM_TileWriteRead(benchmark::State& state) {
    const int32_t shift = static_cast<int32_t>(state.range(0));
    FBitmap16Bit plane(2048, 2048, 0);
    const PixBlk16 src = noiseTile();
    PixBlk16 out;
    int32_t k = 0;
    for (auto _ : state) {
        // k walks a 32 x 32 grid of tiles row by row and starts over after 1024. With k = 33 the
        // origin is (64, 64) at shift 0 and (81, 81) at shift 17.
        const IntPoint o{(k & 31) * 64 + shift, ((k >> 5) & 31) * 64 + shift};
        plane.writeTile(src, o, false);
        plane.readTile16(out, o);
        benchmark::DoNotOptimize(out.data);
        ++k;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TileWriteRead)->Arg(0)->Arg(17);

// One idle step (packs at most one super-tile) over a large plane of noise tiles.
void BM_IdleStepLargePlane(benchmark::State& state) {
    // Static because the clock is a plain function pointer, and a lambda without captures can read
    // only static storage.
    static int32_t now = 0;
    TileUsageTable::setClock(+[] { return now; });
    installIdleSweepers();
    FBitmap16Bit plane(4096, 4096, 0);
    const PixBlk16 src = noiseTile();
    for (int32_t y = 0; y < 4096; y += 64)
        for (int32_t x = 0; x < 4096; x += 64) {
            // Every tile starts as a copy of src and gets x ^ y as its first sample, for example
            // 192 at (64, 128).
            PixBlk16 t = src;
            t.writableData()[0] = uint16_t(x ^ y);
            plane.writeTile(t, {x, y}, false);
        }
    // Moved on only after all 4096 tiles are written, so those writes lie 100000 ticks back when
    // the idle steps begin.
    now += 100000;
    usageTable16().resyncClock();
    int64_t steps = 0;
    for (auto _ : state) {
        if (!JQGlobal::idle(steps == 0)) {
            state.PauseTiming();
            plane.getPixel({0, 0});  // keeps the plane alive in the optimiser's eyes
            state.ResumeTiming();
        }
        ++steps;
    }
    state.counters["memoryAfterMB"] = double(plane.memorySize()) / (1 << 20);
    TileUsageTable::setClock(nullptr);
}
// The fixed count also fixes how many idle steps precede the memoryAfterMB reading, which would
// otherwise vary with the machine's speed.
BENCHMARK(BM_IdleStepLargePlane)->Iterations(256);

// Resident memory of a 10000 x 10000 plane filled with one value and a few marks.
void BM_HugeUniformPlaneMemory(benchmark::State& state) {
    for (auto _ : state) {
        const int64_t before = residentBytes();
        // Created between the two readings and still alive at the second, so the difference
        // includes its memory.
        auto plane = std::make_unique<FBitmap16Bit>(10000, 10000, 0);
        plane->fill(PixVec(uint16_t{0x4000}), 0);
        for (int i = 0; i < 10; ++i) plane->setPixel({i * 997, i * 991}, 1, false);
        const int64_t after = residentBytes();
        state.counters["rssKB"] = double(after - before) / 1024;
        state.counters["memorySizeKB"] = double(plane->memorySize()) / 1024;
    }
}
// One round only: in a second one the allocator could reuse pages freed by the first, and the
// growth would look too small.
BENCHMARK(BM_HugeUniformPlaneMemory)->Iterations(1);

}  // namespace
