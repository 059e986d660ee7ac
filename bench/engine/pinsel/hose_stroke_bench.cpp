// The image hose: a straight stroke of 64 stamps chosen from two 48 x 48 RGB sources with
// opacity (sizes 0.2 .. 1.2 along the stroke, jittered) into a 16-bit RGB layer, undo recorded.
// Reported per stamp; the patterns are built once before the timing.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/pinsel/actions/tools/cmd_char_pen.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/pinsel_random.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

namespace {

constexpr int32_t kHoseStamps = 64;
constexpr int32_t kHoseSource = 48;
constexpr float kHoseStep = 60.0f;  // beyond the largest pattern: every move stamps
constexpr float kHoseRow = 128.0f;

struct HoseBenchEngine : JQ::Pinsel::Engine {
    void commitUndo(DocImageState*, Engine&, JQ::FBitmap::UndoAry* list) override { delete list; }
};

// A round opaque spot on a transparent square, its colour varying across it.
JQ::FBitmap* hoseSourceLayer(uint16_t tint) {
    auto* l = new JQ::FBitmapRGB(kHoseSource, kHoseSource, 0, 16, true);
    l->newOpeque(0, 8);
    const int32_t c = kHoseSource / 2;
    for (int32_t y = 0; y < kHoseSource; ++y)
        for (int32_t x = 0; x < kHoseSource; ++x) {
            l->setColor({x, y},
                        JQ::PixVec(JQ::FColor16(tint, static_cast<uint16_t>(x * 1300),
                                                static_cast<uint16_t>(y * 1300), 0xFFFF)),
                        false);
            if ((x - c) * (x - c) + (y - c) * (y - c) <= c * c)
                l->opequePlane->setPixel({x, y}, 0xFFFF, false);
        }
    return l;
}

void BM_HoseStroke64Stamps(benchmark::State& state) {
    JQ::installTreeServices();
    JQ::installStorageServices();
    const int32_t width = static_cast<int32_t>(kHoseStep * kHoseStamps) + 200;
    JQ::FBitmapRoot root(width, 256);
    auto* layer = new JQ::FBitmapRGB(width, 256, 0, 16, true);
    layer->fill(JQ::PixVec(JQ::FColor16(0xE000, 0xE000, 0xE000, 0xFFFF)), 0);
    root.appendChild(layer, false);
    JQ::FBitmapRoot sources(kHoseSource, kHoseSource);
    sources.appendChild(hoseSourceLayer(0x2000), false);
    sources.appendChild(hoseSourceLayer(0xD000), false);
    JQ::Pinsel::CmdCharPen hose;
    hose.strokeLength = kHoseStamps;
    hose.setSource(&sources);
    HoseBenchEngine engine;
    engine.target = layer;
    engine.displayRoot = &root;
    engine.documentRoot = &root;
    engine.setCommand(&hose, 0);
    engine.buttonDown(nullptr, 100, kHoseRow, 0xFFFF, 0, -1);  // builds the patterns only
    engine.buttonUp(nullptr, 100, kHoseRow, 0xFFFF, 0, -1);
    JQ::Pinsel::seedRandom(7);
    for (auto _ : state) {
        engine.buttonDown(nullptr, 100, kHoseRow, 0xFFFF, 0, -1);
        for (int32_t i = 1; i < kHoseStamps; ++i)
            engine.mouseMove(nullptr, 100 + kHoseStep * static_cast<float>(i), kHoseRow, 0xFFFF, 0,
                             -1);
        engine.buttonUp(nullptr, 100 + kHoseStep * (kHoseStamps - 1), kHoseRow, 0xFFFF, 0, -1);
    }
    if (hose.stampCount != kHoseStamps) state.SkipWithError("the stroke did not stamp 64 times");
    state.counters["per_stamp"] = benchmark::Counter(
        kHoseStamps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine.setCommand(nullptr, 0);
}
BENCHMARK(BM_HoseStroke64Stamps)->Unit(benchmark::kMicrosecond);

}  // namespace
