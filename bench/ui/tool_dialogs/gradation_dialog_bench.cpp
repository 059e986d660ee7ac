// The gradation dialogs' drawing as a user waits on it: the four-colour preview of kind 3 (the
// dialog's square, about 200 pixels) at step 1, which must stay under 150 ms, and at step 4
// while a slider moves, under 15 ms; and all 100 cells of a full palette, under 100 ms.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "ui/tool_dialogs/gradation/gradation_family.h"
#include "ui/tool_dialogs/gradation/tool_gradation4_dlg.h"

namespace {

void gradationBenchPreview(benchmark::State& state) {
    resetGradationFamilies();
    ToolGradation4Dlg dialog;
    dialog.show();
    const auto step = static_cast<int32_t>(state.range(0));
    JQ::GradationParam& current = dialog.family().palette.current;
    current.subType = 3;
    dialog.gradation().kind = JQ::gradationKind(0, 3);
    dialog.syncStops();
    for (auto _ : state) {
        // The dialog renders only a changed record: forget the last one each time.
        dialog.family().lastPreviewed.type = -1;
        current.previewStep = step;
        dialog.renderPreview();
        benchmark::DoNotOptimize(dialog.previewImage().constBits());
    }
    state.counters["side"] = dialog.previewSize();
    resetGradationFamilies();
}
BENCHMARK(gradationBenchPreview)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void gradationBenchPaletteCells(benchmark::State& state) {
    resetGradationFamilies();
    ToolGradation4Dlg dialog;
    dialog.show();
    int32_t model = 0;
    for (JQ::GradationParam& slot : dialog.family().palette.slots) {
        slot = dialog.family().palette.current;
        slot.type = 0;
        slot.subType = model++ % 6;
        slot.used = 1;
    }
    for (auto _ : state) {
        dialog.drawPaletteCells(true);
        benchmark::DoNotOptimize(dialog.paletteImage().constBits());
    }
    state.counters["cells"] = static_cast<double>(dialog.family().palette.slots.size());
    resetGradationFamilies();
}
BENCHMARK(gradationBenchPaletteCells)->Unit(benchmark::kMillisecond);

}  // namespace
