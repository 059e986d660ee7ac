// The image view of a 4000 x 3000 RGB document in an offscreen 1600 x 1000 window: the first
// complete paint at the opening divisor (target under 300 ms), a full redraw at 100 % (target:
// within one 50 ms tick) and one brush move of radius 15 through the engine and drawRegionNow
// (target under 16 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "engine/tree/render/render_tile.h"
#include "tests/ui/view/view_test_support.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/zud_view.h"

namespace {

constexpr int32_t kDocWidth = 4000;
constexpr int32_t kDocHeight = 3000;
constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 1000;

// The application is main's (bench_main.cpp), so it ends before Qt's own globals; this only
// makes one when another entry point ran the benchmarks without it.
void benchApp() {
    if (!QApplication::instance()) viewtest::app();
}

// A photo-like document: smooth gradients with a little noise, fully opaque.
JQ::testing::ViewDocument& benchDocument() {
    static JQ::testing::ViewDocument doc(kDocWidth, kDocHeight, [](int32_t x, int32_t y) {
        const uint32_t noise = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 24;
        return JQ::testing::ViewRgba{uint16_t(x * 16 + noise), uint16_t(y * 21 + noise),
                                     uint16_t((x + y) * 9), 0xFFFF};
    });
    return doc;
}

// The view at a zoom, or (zoom 0) at the divisor it opens with in an MDI area of its size.
struct BenchView {
    explicit BenchView(double zoom)
        : shown((benchApp(), benchDocument()), kViewWidth, kViewHeight,
                zoom > 0 ? QSize() : QSize(kViewWidth, kViewHeight)),
          view(shown.view) {
        if (zoom > 0) view->applyZoom(zoom);
    }
    // Paint (marks what the buffer lacks), then the tiles until none is left.
    int32_t completePaint() {
        view->grab();
        int32_t tiles = 0;
        for (int32_t n; (n = view->drawProgressive(1 << 20, false)) > 0;) tiles += n;
        return tiles;
    }
    viewtest::ShownView shown;
    std::unique_ptr<CZudView>& view;
};

void BM_FirstCompletePaintAtOpeningDivisor(benchmark::State& state) {
    benchDocument();
    int32_t divisor = 0;
    for (auto _ : state) {
        BenchView bench(0);
        divisor = bench.view->cache.getZoomDiv();
        benchmark::DoNotOptimize(bench.completePaint());
    }
    state.counters["divisor"] = divisor;
}
BENCHMARK(BM_FirstCompletePaintAtOpeningDivisor)->Unit(benchmark::kMillisecond);

// Everything visible recomposed and drawn at 100 %, against one 50 ms tick.
void BM_FullRedrawAt100Percent(benchmark::State& state) {
    BenchView bench(1.0);
    bench.completePaint();
    int32_t tiles = 0, inOneTick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.view->cache.current()->markAll(true);
        state.ResumeTiming();
        tiles = bench.view->drawProgressive(1 << 20, false);
        state.PauseTiming();
        bench.view->cache.current()->markAll(true);
        inOneTick = bench.view->drawProgressive(50, false);
        while (bench.view->drawProgressive(1 << 20, false) > 0) {
        }
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
    state.counters["tilesInOneTick"] = inOneTick;
}
BENCHMARK(BM_FullRedrawAt100Percent)->Unit(benchmark::kMillisecond);

// One move of a radius-15 brush stroke: the engine lays the dabs and composites, then the view
// redraws the changed part at once.
void BM_BrushMoveRadius15(benchmark::State& state) {
    BenchView bench(1.0);
    bench.completePaint();
    JQ::CCommandPanel& panel = getCommandPanel();
    panel.selectTool(2600);  // the brush
    if (JQ::DataBrushParaBase* brush = panel.currentBrush()) {
        brush->setDiameter(30);
        brush->buildTip();
    }
    panel.rebuildTool();
    CZudView& view = *bench.view;
    const auto send = [&](QEvent::Type type, QPoint at) {
        QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    };
    send(QEvent::MouseButtonPress, {200, 300});
    int x = 200;
    int direction = 12;
    for (auto _ : state) {
        x += direction;
        if (x > 1400 || x < 200) direction = -direction;
        send(QEvent::MouseMove, {x, 300 + (x / 12) % 40});
    }
    send(QEvent::MouseButtonRelease, {x, 300});
    // The stroke reached the layer: the brush's black replaced the gradient under its path.
    JQ::RgbTiles colour;
    JQ::PixBlk16 coverage;
    JQ::renderTile(benchDocument().root, colour, coverage, {192, 256}, 1, 1.0f);
    state.counters["strokeRedAt200x300"] = colour.r.getPix(200 - 192, 300 - 256);
}
BENCHMARK(BM_BrushMoveRadius15)->Unit(benchmark::kMillisecond);

}  // namespace
