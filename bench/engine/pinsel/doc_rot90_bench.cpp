// A quarter turn of a whole 8192 x 8192 16-bit RGB document (every plane turned, the old ones
// kept for undo), against libvips turning the same pixels held in memory (vips_rot d90, written
// out to memory) with one worker thread and with its default number.

#include <benchmark/benchmark.h>

#if defined(LUMICRAFT_BENCH_VIPS)
#include <vips/vips.h>
#endif

#include <memory>
#include <vector>

#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/transform/tree_transforms.h"

namespace {

constexpr int32_t kRotSide = 8192;

// A pattern without uniform tiles, so that every tile holds samples.
uint16_t rotSample(int32_t x, int32_t y, int32_t channel) {
    return static_cast<uint16_t>((x * 131 + y * 71 + channel * 4099) * 2654435761u >> 16);
}

void BM_DocRot90(benchmark::State& state) {
    JQ::installTreeServices();
    JQ::installStorageServices();
    JQ::FBitmapRoot root(kRotSide, kRotSide);
    auto* layer = new JQ::FBitmapRGB(kRotSide, kRotSide, 0, 16, true);
    std::vector<uint16_t> row(3 * kRotSide);
    uint16_t* rows[3] = {row.data(), row.data() + kRotSide, row.data() + 2 * kRotSide};
    for (int32_t y = 0; y < kRotSide; ++y) {
        for (int32_t x = 0; x < kRotSide; ++x)
            for (int32_t c = 0; c < 3; ++c) rows[c][x] = rotSample(x, y, c);
        layer->putRowChecked({0, y}, kRotSide, rows, false);
    }
    root.appendChild(layer, false);
    for (auto _ : state) {
        JQ::UndoRecord undo = JQ::rotateTree90(root, 1, true, true, nullptr);
        benchmark::DoNotOptimize(undo.get());
        state.PauseTiming();  // dropping the old planes is the undo ring's work, later
        undo.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kRotSide} * kRotSide * 6);
}
BENCHMARK(BM_DocRot90)->Unit(benchmark::kMillisecond)->UseRealTime();

#if defined(LUMICRAFT_BENCH_VIPS)
// Argument: libvips' worker threads (0: its default).
void BM_VipsRotD90(benchmark::State& state) {
    if (VIPS_INIT("bench_engine_pinsel")) {
        state.SkipWithError("libvips does not start");
        return;
    }
    if (state.range(0) > 0) vips_concurrency_set(static_cast<int>(state.range(0)));
    std::vector<uint16_t> pixels(size_t{kRotSide} * kRotSide * 3);
    for (int32_t y = 0; y < kRotSide; ++y)
        for (int32_t x = 0; x < kRotSide; ++x)
            for (int32_t c = 0; c < 3; ++c)
                pixels[(size_t(y) * kRotSide + x) * 3 + c] = rotSample(x, y, c);
    VipsImage* in = vips_image_new_from_memory(pixels.data(), pixels.size() * 2, kRotSide, kRotSide,
                                               3, VIPS_FORMAT_USHORT);
    for (auto _ : state) {
        VipsImage* turned = nullptr;
        size_t size = 0;
        void* out = nullptr;
        if (vips_rot(in, &turned, VIPS_ANGLE_D90, nullptr) == 0)
            out = vips_image_write_to_memory(turned, &size);
        benchmark::DoNotOptimize(out);
        g_free(out);
        if (turned) g_object_unref(turned);
    }
    g_object_unref(in);
    vips_concurrency_set(0);
    state.SetBytesProcessed(state.iterations() * int64_t{kRotSide} * kRotSide * 6);
}
BENCHMARK(BM_VipsRotD90)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
