// The near-colour selection on a 4096 x 4096 16-bit RGB layer whose selected 2048 x 2048 centre
// holds about 8000 of the 32768 colour classes: the whole selection (table, separable dilation,
// lookup of every pixel), and the table's dilation alone by the separable and the direct rule.
// Argument: the tolerance (0 or 8192); the softness is 4096.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/pinsel/actions/near_color.h"
#include "engine/pinsel/engine.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

namespace {

// The full selection runs on a real document, while the dilation runs use only a class table
// recomputed from the same pixel formula. nearColourPixel feeds both, so changing it changes both
// workloads together. The selected square covers 1024..3071 on each axis, and the table loop must
// walk exactly the square that the channel marks.
constexpr int32_t kNearSide = 4096;
constexpr int32_t kNearSelected = 2048;
constexpr int32_t kNearSelectedAt = (kNearSide - kNearSelected) / 2;
constexpr int32_t kNearSoftness = 4096;

// Red and green ramps, blue a diagonal pattern: neighbouring pixels fall in neighbouring classes.
void nearColourPixel(int32_t x, int32_t y, uint16_t& r, uint16_t& g, uint16_t& b) {
    // The largest coordinate gives 4095 * 16 = 65520, so the ramps never wrap. Blue is masked to
    // 12 bits before the shift and has the same maximum.
    r = static_cast<uint16_t>(x * 16);
    g = static_cast<uint16_t>(y * 16);
    b = static_cast<uint16_t>(((x * 7 + y * 13) & 0xFFF) << 4);
}

struct NearColourDoc {
    JQ::FBitmapRoot root{kNearSide, kNearSide};
    JQ::FBitmapRGB* layer = new JQ::FBitmapRGB(kNearSide, kNearSide, 0, 16, true);
    JQ::FBitmap8Bit* channel = new JQ::FBitmap8Bit(kNearSide, kNearSide, 0);

    NearColourDoc() {
        std::vector<uint16_t> row(3 * kNearSide);
        // One buffer holds the three channel rows end to end. The pointers stay valid because the
        // vector is never resized.
        uint16_t* rows[3] = {row.data(), row.data() + kNearSide, row.data() + 2 * kNearSide};
        for (int32_t y = 0; y < kNearSide; ++y) {
            for (int32_t x = 0; x < kNearSide; ++x)
                nearColourPixel(x, y, rows[0][x], rows[1][x], rows[2][x]);
            layer->putRowChecked({0, y}, kNearSide, rows, false);
        }
        root.appendChild(layer, false);
        // Rows are passed as 16-bit samples even though the channel is an 8-bit plane, so full
        // selection is written as 0xFFFF.
        std::vector<uint16_t> full(kNearSelected, 0xFFFF);
        uint16_t* selRow[1] = {full.data()};
        for (int32_t y = kNearSelectedAt; y < kNearSelectedAt + kNearSelected; ++y)
            channel->putRowChecked({kNearSelectedAt, y}, kNearSelected, selRow, false);
        root.appendPlane();
        root.replacePlane(0, channel);
    }
};

// The services are installed before the document is built. It is created on first use, shared by
// all selection runs and never deleted, so no destructor runs for it at exit.
NearColourDoc& nearColourDoc() {
    static NearColourDoc* doc = [] {
        JQ::installTreeServices();
        JQ::installStorageServices();
        return new NearColourDoc;
    }();
    return *doc;
}

// The classes present under the selection, as the selection builds its table.
std::vector<uint8_t> nearColourTable(const JQ::Pinsel::ColorTableShape& shape) {
    // One byte per class: 5 bits in each of 3 channels give 2^15 = 32768 entries.
    std::vector<uint8_t> table(size_t{1} << (shape.bits * shape.channels), 0);
    const int shift = 16 - shape.bits;
    for (int32_t y = kNearSelectedAt; y < kNearSelectedAt + kNearSelected; ++y)
        for (int32_t x = kNearSelectedAt; x < kNearSelectedAt + kNearSelected; ++x) {
            uint16_t r, g, b;
            nearColourPixel(x, y, r, g, b);
            // Red takes the top bits, then green, then blue. With 5 bits the shift is 11, so pixel
            // (1024, 1024) with r = g = 16384 and b = 0 gives 8, 8, 0 and index 8 * 1024 + 8 * 32
            // = 8448. Red and green each span classes 8 to 23, which caps the set entries at 16 *
            // 16 * 32 = 8192.
            const size_t i = (size_t{r} >> shift << (2 * shape.bits)) |
                             (size_t{g} >> shift << shape.bits) | (size_t{b} >> shift);
            table[i] = 255;
        }
    return table;
}

void BM_NearColourSelection(benchmark::State& state) {
    NearColourDoc& doc = nearColourDoc();
    JQ::Pinsel::Engine engine;
    engine.target = doc.layer;
    JQ::Pinsel::AidSelectionNearColor aid(nullptr, 0, false, static_cast<int32_t>(state.range(0)),
                                          kNearSoftness);
    for (auto _ : state) {
        // The mask belongs to the caller and is freed inside the loop, so its release is timed
        // too.
        std::unique_ptr<JQ::FBitmap> mask(aid.makeMask(engine, *doc.channel));
        benchmark::DoNotOptimize(mask.get());
    }
}
BENCHMARK(BM_NearColourSelection)->Arg(0)->Arg(8192)->Unit(benchmark::kMillisecond);

// The rule is a template argument, so both dilation benchmarks share the same table, counter and
// loop and differ only in the function called.
template <void (*Dilate)(std::vector<uint8_t>&, const JQ::Pinsel::ColorTableShape&)>
void nearColourDilation(benchmark::State& state) {
    const JQ::Pinsel::ColorTableShape shape =
        JQ::Pinsel::colorTableShape(3, static_cast<int32_t>(state.range(0)), kNearSoftness);
    const std::vector<uint8_t> present = nearColourTable(shape);
    int64_t set = 0;
    for (uint8_t v : present) set += v != 0;
    state.counters["set_entries"] = static_cast<double>(set);
    for (auto _ : state) {
        // Dilation works in place, so each iteration starts from a fresh copy; otherwise later
        // passes would widen an already widened table. The copy is timed equally for both rules.
        std::vector<uint8_t> table = present;
        Dilate(table, shape);
        benchmark::DoNotOptimize(table.data());
    }
}

void BM_NearColourDilationSeparable(benchmark::State& state) {
    nearColourDilation<&JQ::Pinsel::dilateColorTable>(state);
}
BENCHMARK(BM_NearColourDilationSeparable)->Arg(0)->Arg(8192)->Unit(benchmark::kMillisecond);

void BM_NearColourDilationDirect(benchmark::State& state) {
    nearColourDilation<&JQ::Pinsel::dilateColorTableDirect>(state);
}
BENCHMARK(BM_NearColourDilationDirect)->Arg(0)->Arg(8192)->Unit(benchmark::kMillisecond);

}  // namespace
