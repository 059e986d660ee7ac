// The pen page's paths under load, offscreen: a grid repaint of eight 32 px soft tips (target
// under 2 ms), a 71 x 71 preview paint (under 1 ms) and one handle drag step (under 0.3 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "tools/params/brush/array_brush_para_base.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "ui/panel/pen/cc_brush_list.h"
#include "ui/panel/pen/cc_brush_view.h"

namespace {

// The running application, or one made for the benchmark and gone with it.
class PenBenchApp {
  public:
    // Leaves owned_ empty when an application already runs, so the destructor then ends nothing.
    // Each benchmark declares this object first, so its widgets are destroyed before an
    // application made here. argc and argv are static because QApplication refers to them as long
    // as it lives.
    PenBenchApp() {
        if (QApplication::instance() != nullptr) return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_ui";
        static char* argv[] = {name, nullptr};
        owned_ = std::make_unique<QApplication>(argc, argv);
    }

  private:
    std::unique_ptr<QApplication> owned_;
};

// Makes eight different tips, so no two cells draw the same shape: i = 0 gives diameter 3,
// flatness 40, angle 0 and density 0, and i = 7 gives 38, 89, 280 and 84.
void fillSoftPresets(JQ::ArrayBrushParaBase& list) {
    for (int i = 0; i < 8; ++i) {
        auto r = JQ::DataBrushParaBase::create(1);
        r->setDiameter(3 + i * 5);
        r->setFlatness(40 + i * 7);
        r->setAngle(i * 40);
        r->setDensity(i * 12);
        list.append(std::move(r));
    }
    list.setCurrent(0);
}

void BM_PenGridRepaintEightSoftTips(benchmark::State& state) {
    PenBenchApp app;
    JQ::ArrayBrushParaSoft list;
    fillSoftPresets(list);
    CcBrushList grid(nullptr, 2350);
    // The grid gets a plain pointer to the list; the list is declared earlier and so outlives it.
    grid.setPresetList(&list);
    QImage target(grid.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        grid.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_PenGridRepaintEightSoftTips)->Unit(benchmark::kMillisecond);

void BM_PenPreviewPaint(benchmark::State& state) {
    PenBenchApp app;
    auto record = JQ::DataBrushParaBase::create(1);
    record->setDiameter(60);
    record->setFlatness(60);
    record->setAngle(30);
    CcBrushView view(nullptr, 2352);
    // The record stays owned by this function and, being declared before the view, is destroyed
    // after it.
    view.setRecord(record.get());
    for (auto _ : state) benchmark::DoNotOptimize(view.renderClient().bits());
}
BENCHMARK(BM_PenPreviewPaint)->Unit(benchmark::kMicrosecond);

void BM_PenHandleDragStep(benchmark::State& state) {
    PenBenchApp app;
    auto record = JQ::DataBrushParaBase::create(1);
    record->setDiameter(60);
    CcBrushView view(nullptr, 2352);
    view.setRecord(record.get());
    view.renderClient();
    TransformHandles handles = view.handles();
    int step = 0;
    for (auto _ : state) {
        // x runs through 35 to 64 and y through 4 to 20. The periods 30 and 17 share no factor, so
        // a point comes back only after 510 steps.
        handles.dragAngle(QPoint(35 + (step % 30), 4 + (step % 17)));
        ++step;
        benchmark::DoNotOptimize(view.dragFrame().bits());
    }
}
BENCHMARK(BM_PenHandleDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
