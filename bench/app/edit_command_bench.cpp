// Fill of a 4000 x 3000 16-bit RGB document, its undo and redo: through the view's command path
// (the row's worker with a parameter block, as the recorder plays it) against the engine action
// and the undo ring alone. The command layer should add under 5 % to the action's own time.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <vector>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "engine/pinsel/compose_bitmap.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/view/commands/fill_compositor.h"
#include "ui/view/commands/view_command_table.h"
#include "ui/view/commands/view_commands.h"
#include "ui/view/zud_view.h"

namespace {

constexpr int32_t kEditBenchWidth = 4000;
constexpr int32_t kEditBenchHeight = 3000;
constexpr uint32_t kEditBenchFill = 33106, kEditBenchUndo = 57643, kEditBenchRedo = 57644;

// One document for every benchmark here, built on first use and kept until exit, so each benchmark
// has to undo its fills before it ends or the next one starts from changed pixels.
JQ::testing::ViewDocument& editBenchDocument() {
    static JQ::testing::ViewDocument doc(
        kEditBenchWidth, kEditBenchHeight, [](int32_t x, int32_t y) {
            // The factors spread each ramp over nearly the whole 16-bit range without wrapping: at
            // the last column x * 16 is 3999 * 16 = 63984, and (x + y) * 9 peaks at 6998 * 9 =
            // 62982.
            return JQ::testing::ViewRgba{uint16_t(x * 16), uint16_t(y * 21), uint16_t((x + y) * 9),
                                         0xFFFF};
        });
    return doc;
}

// The document in a small offscreen view, active, so that the engine works on it.
struct EditBench {
    // The comma operator runs editBenchApp() first, so a QApplication exists before the document
    // and the view's widgets are built.
    EditBench() : shown((editBenchApp(), editBenchDocument()), 400, 300) {}
    static bool editBenchApp() {
        if (!QApplication::instance()) viewtest::app();
        return true;
    }
    CZudView& view() { return *shown.view; }
    DocImageState& state() { return shown.state; }
    // The block is copied into the call, so the caller can reuse its own on every round. The row
    // is dereferenced unchecked: id must be one the command table holds.
    int runRow(uint32_t id, std::vector<uint8_t>* block = nullptr) {
        ViewWorkerCall call;
        call.showDialog = false;
        if (block) call.block = *block;
        return viewCommandRowOfId(id)->worker(view(), call);
    }
    viewtest::ShownView shown;
};

// Colour 0, 60 %, "乗算", transparency not protected.
std::vector<uint8_t> editBenchFillBlock() {
    // Bytes left at 0 give colour 0 and protection off; byte 4 is the opacity and byte 8 the blend
    // mode, the values BM_FillActionAlone sets by name.
    std::vector<uint8_t> block(16, 0);
    block[4] = 60;
    block[8] = 1;
    return block;
}

void BM_FillThroughCommand(benchmark::State& state) {
    EditBench bench;
    std::vector<uint8_t> block = editBenchFillBlock();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.runRow(kEditBenchFill, &block));
        // The undo stays out of the timing and puts the pixels back, so each round fills the same
        // picture.
        state.PauseTiming();
        bench.state().undo.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillThroughCommand)->Unit(benchmark::kMillisecond);

void BM_FillActionAlone(benchmark::State& state) {
    EditBench bench;
    UZudPinsel& engine = bench.view().getPinsel();
    JQ::Pinsel::ComposeBitmap& compose = engineFillCompose(engine);
    for (auto _ : state) {
        // Same values as the command's block, so the two fill times differ by the command layer
        // and not by the work on the pixels.
        applyFillSettings(compose, {.colour = 0, .opacity = 60, .blend = 1, .protect = false});
        engine.defaultCompose = &compose;
        engine.runAid(new JQ::Pinsel::AidFill(&bench.state()), 0);
        state.PauseTiming();
        bench.state().undo.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillActionAlone)->Unit(benchmark::kMillisecond);

void BM_UndoRedoThroughCommand(benchmark::State& state) {
    EditBench bench;
    std::vector<uint8_t> block = editBenchFillBlock();
    // An untimed fill gives the loop a step to undo. Each round ends with the fill redone, so the
    // next round finds the same state, and the reported time covers one undo plus one redo.
    bench.runRow(kEditBenchFill, &block);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.runRow(kEditBenchUndo));
        benchmark::DoNotOptimize(bench.runRow(kEditBenchRedo));
    }
    // The last redo left the fill in place; this takes it off the shared document.
    bench.state().undo.undo();
}
BENCHMARK(BM_UndoRedoThroughCommand)->Unit(benchmark::kMillisecond);

void BM_UndoRedoOnTheRing(benchmark::State& state) {
    EditBench bench;
    std::vector<uint8_t> block = editBenchFillBlock();
    bench.runRow(kEditBenchFill, &block);
    for (auto _ : state) {
        // The same pair as in BM_UndoRedoThroughCommand, called on the ring directly without the
        // row lookup and worker.
        benchmark::DoNotOptimize(bench.state().undo.undo());
        benchmark::DoNotOptimize(bench.state().undo.redo());
    }
    bench.state().undo.undo();
}
BENCHMARK(BM_UndoRedoOnTheRing)->Unit(benchmark::kMillisecond);

}  // namespace
