// The Filter menu through the image view on a 4000 x 3000 16-bit RGB document: the invert command
// as the menu runs it, with its undo record (target under 300 ms), and the noise removal's median
// engine on the filter pictures (its ImageMagick peer: compare_median_convert.sh).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "bench/filters/filter_command_bench.h"
#include "books/undo/undo_ring.h"
#include "engine/filter/buffered/filter_median.h"
#include "tests/ui/view/view_test_support.h"

namespace {

constexpr int32_t kViewFilterBenchWidth = 4000;
constexpr int32_t kViewFilterBenchHeight = 3000;

// The application lives for one benchmark and ends after the view and document it shows, so Qt's
// own exit handlers never meet it.
struct ViewFilterBenchApp {
    int argc = 1;
    char name[16] = "bench_filters";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    ViewFilterBenchApp() {
        if (QApplication::instance()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
};

void BM_InvertThroughTheViewCommandWithItsUndo(benchmark::State& state) {
    ViewFilterBenchApp app;
    JQ::testing::ViewDocument doc(
        kViewFilterBenchWidth, kViewFilterBenchHeight, [](int32_t x, int32_t y) {
            const uint32_t noise = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 24;
            return JQ::testing::ViewRgba{uint16_t(x * 16 + noise), uint16_t(y * 21 + noise),
                                         uint16_t((x + y) * 9), 0xFFFF};
        });
    viewtest::ShownView shown(doc, 1600, 1000);
    for (auto _ : state) {
        if (!shown.view->OnCmdMsg(33402, nullptr) || shown.state.undo.undoCount() != 1) {
            state.SkipWithError("the invert command did not run");
            break;
        }
        state.PauseTiming();
        shown.state.undo.undo();  // the next run starts from the same picture and ring
        shown.state.undo.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kViewFilterBenchWidth * kViewFilterBenchHeight);
}
BENCHMARK(BM_InvertThroughTheViewCommandWithItsUndo)->Unit(benchmark::kMillisecond);

// The noise removal's fixed 3 x 3 window, one thread.
void BM_MedianNoiseRemoval(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        auto median = std::make_unique<JQ::Pinsel::FilterMedian>();
        median->fixedWindow = 1;
        median->window = 3;
        median->windowArea = 9;
        return median;
    });
}
BENCHMARK(BM_MedianNoiseRemoval)->Unit(benchmark::kMillisecond);

}  // namespace
