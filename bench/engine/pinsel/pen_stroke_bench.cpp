// A straight stroke of 1000 dabs (radius 16 and 64, hard and soft tips) through the freehand pen
// into a 16-bit RGB layer (dab planes united into the stroke plane, composited with undo
// recording), against libmypaint laying the same 1000 dabs on its fixed tiled surface.

#include <benchmark/benchmark.h>

extern "C" {
#include <libmypaint/mypaint-fixed-tiled-surface.h>
}

#include <memory>

#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "engine/tree/undo/undo_list.h"

namespace {

constexpr int kPenDabs = 1000;
constexpr int kPenWidth = 2800;
constexpr int kPenHeight = 256;
constexpr float kPenRow = 128.0f;
constexpr float kPenStart = 100.0f;

// Interval (percent of the diameter) giving about two pixels between dabs: 16 -> 6, 64 -> 2.
int penInterval(int radius) {
    return radius >= 64 ? 2 : 6;
}

float penSpacing(int radius) {
    return static_cast<float>(penInterval(radius)) * static_cast<float>(radius) * 0.02f;
}

struct PenBenchEngine : JQ::Pinsel::Engine {
    void commitUndo(DocImageState*, Engine&, JQ::FBitmap::UndoAry* list) override { delete list; }
};

// Arguments: radius, soft (0 hard cone, 1 soft tip of hardness 50).
void BM_PenStroke1000Dabs(benchmark::State& state) {
    JQ::installTreeServices();
    JQ::installStorageServices();
    const auto radius = static_cast<int>(state.range(0));
    const bool soft = state.range(1) != 0;
    JQ::FBitmapRoot root(kPenWidth, kPenHeight);
    auto* layer = new JQ::FBitmapRGB(kPenWidth, kPenHeight, 0, 16, true);
    layer->fill(JQ::PixVec(JQ::FColor16(0xE000, 0xE000, 0xE000, 0xFFFF)), 0);
    root.appendChild(layer, false);
    JQ::FBitmapSimpleColor red(JQ::FColor16(0xFFFF, 0x1000, 0x1000, 0xFFFF));
    JQ::Pinsel::ComposeBitmap compose;
    compose.colorSource = &red;
    std::unique_ptr<JQ::Pinsel::FormPen> form;
    if (soft) {
        auto c = std::make_unique<JQ::Pinsel::CWFormPen>(static_cast<float>(radius),
                                                         penInterval(radius));
        c->setSoftTip(static_cast<float>(radius), 50.0f, 100.0f, 0.0f);
        form = std::move(c);
    } else {
        form =
            std::make_unique<JQ::Pinsel::FormPen>(static_cast<float>(radius), penInterval(radius));
    }
    PenBenchEngine engine;
    engine.target = layer;
    engine.displayRoot = &root;
    engine.currentCompose = &compose;
    engine.currentForm = form.get();
    JQ::Pinsel::UIPen pen;
    pen.block.smooth = 0;
    // The press dab and 999 more along the line.
    const float end = kPenStart + penSpacing(radius) * (kPenDabs - 1) + 0.01f;
    for (auto _ : state) {
        pen.buttonDown(nullptr, engine, {kPenStart, kPenRow}, 65535, 0, -1);
        pen.mouseMove(nullptr, engine, {end, kPenRow}, 65535, 0, -1);
        pen.buttonUp(nullptr, engine, {end, kPenRow}, 65535, 0, -1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPenDabs);
}
BENCHMARK(BM_PenStroke1000Dabs)
    ->Args({16, 0})
    ->Args({16, 1})
    ->Args({64, 0})
    ->Args({64, 1})
    ->Unit(benchmark::kMillisecond);

// The same dabs (position, radius, hardness 1.0 or 0.5, full opacity) on libmypaint's surface.
void BM_MyPaintStroke1000Dabs(benchmark::State& state) {
    const auto radius = static_cast<float>(state.range(0));
    const float hardness = state.range(1) != 0 ? 0.5f : 1.0f;
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kPenWidth, kPenHeight);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    const float spacing = penSpacing(static_cast<int>(radius));
    for (auto _ : state) {
        mypaint_surface_begin_atomic(surface);
        for (int i = 0; i < kPenDabs; ++i) {
            mypaint_surface_draw_dab(surface, kPenStart + spacing * static_cast<float>(i), kPenRow,
                                     radius, 1.0f, 0.06f, 0.06f, 1.0f, hardness, 1.0f, 1.0f, 0.0f,
                                     0.0f, 0.0f);
        }
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(surface, &roi);
        benchmark::ClobberMemory();
    }
    mypaint_surface_unref(surface);
    state.SetItemsProcessed(state.iterations() * kPenDabs);
}
BENCHMARK(BM_MyPaintStroke1000Dabs)
    ->Args({16, 0})
    ->Args({16, 1})
    ->Args({64, 0})
    ->Args({64, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
