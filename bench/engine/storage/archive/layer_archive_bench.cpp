// Writing and reading a 4000 x 3000 16-bit RGB tree (a root with one layer of smooth samples
// with a little noise) through a memory archive at level 2.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

namespace {

using namespace JQ;

// Both benchmarks build the same tree and save it once through a growing archive before timing.
// The writer uses only the length of that record, to size a fixed buffer, and the reader parses
// its bytes again and again. Every archive is set to level 2 before use, so the sizing pass, the
// timed writes and the reads agree on the format.
constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

std::unique_ptr<FBitmap> archiveBenchTree() {
    installTreeServices();
    installArchiveServices();
    auto root = std::make_unique<FBitmapRoot>(kWidth, kHeight);
    auto* layer = new FBitmapRGB(kWidth, kHeight, 0, 16, true);
    std::vector<uint16_t> r(kWidth), g(kWidth), b(kWidth);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            // The top four bits give noise of 0 to 15, shared by the three channels. The highest
            // red value is 3999 * 16 + 15 = 63999, so no ramp wraps and the samples stay smooth.
            const auto n = static_cast<int32_t>(noise >> 28);
            r[x] = static_cast<uint16_t>(x * 16 + n);
            g[x] = static_cast<uint16_t>(y * 21 + n);
            b[x] = static_cast<uint16_t>((x + y) * 9 + n);
        }
        uint16_t* rows[3] = {r.data(), g.data(), b.data()};
        layer->putRow({0, y}, kWidth, rows, false);
    }
    root->appendChild(layer, false);
    return root;
}

std::vector<uint8_t> savedBytes(FBitmap& tree) {
    BuffArc arc(0, 1 << 24);
    arc.formatLevel = 2;
    saveLayer(tree, arc, nullptr);
    return {arc.bytes().begin(), arc.bytes().end()};
}

void BM_WriteRgb16Tree(benchmark::State& state) {
    std::unique_ptr<FBitmap> tree = archiveBenchTree();
    // The buffer has exactly the length of the trial save, so the tree and the level must not
    // change between that save and the loop.
    std::vector<uint8_t> buffer(savedBytes(*tree).size());
    for (auto _ : state) {
        MemArc arc(buffer.data(), static_cast<int32_t>(buffer.size()));
        arc.formatLevel = 2;
        saveLayer(*tree, arc, nullptr);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Six bytes per pixel is the raw size, 72,000,000 bytes per iteration, not the saved size,
    // which record_bytes reports.
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 6);
    state.counters["record_bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(BM_WriteRgb16Tree)->Unit(benchmark::kMillisecond);

void BM_ReadRgb16Tree(benchmark::State& state) {
    std::unique_ptr<FBitmap> tree = archiveBenchTree();
    const std::vector<uint8_t> bytes = savedBytes(*tree);
    for (auto _ : state) {
        // A new archive per iteration starts reading at the first byte again. The tree it yields
        // is also destroyed within the timed loop.
        MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        arc.formatLevel = 2;
        std::unique_ptr<FBitmap> back = createFromArc(arc, nullptr);
        benchmark::DoNotOptimize(back.get());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 6);
}
BENCHMARK(BM_ReadRgb16Tree)->Unit(benchmark::kMillisecond);

}  // namespace
