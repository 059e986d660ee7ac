// The dialogs' controls under load, offscreen: one drag step of a point on a 260 px tone-curve
// window with its repaint (target under 3 ms), and one repaint of a 4000 px ruler bar (target under
// 5 ms). The slider's drag step has its own benchmark beside this one.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <memory>

#include "ui/controls/gamma_curve_wnd.h"
#include "ui/controls/gauge.h"

namespace {

// The running application, or one made for the benchmark and gone with it, so that benchmarks in
// other files that make their own find none left over.
class ControlsBenchApp {
  public:
    ControlsBenchApp() {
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

void controlsBenchShow(QWidget& window) {
    window.show();
    for (int i = 0; i < 20 && !window.windowHandle()->isExposed(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
}

void controlsBenchMouse(QWidget& w, QEvent::Type type, QPoint at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// Counts its paints so the figures show that every step really repaints.
class CountingCurveWnd : public GammaCurveWnd {
  public:
    using GammaCurveWnd::GammaCurveWnd;
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        GammaCurveWnd::paintEvent(event);
    }
};

void BM_ToneCurveDragStep(benchmark::State& state) {
    ControlsBenchApp app;
    {
        QWidget parent;
        parent.resize(300, 300);
        CountingCurveWnd curve(&parent, 1300);
        curve.setGeometry(10, 10, 260, 260);
        controlsBenchShow(parent);
        // A histogram in the background, as the dialog shows one.
        std::vector<uint32_t> histograms(size_t(GammaCurveWnd::channelCount()) * 256);
        for (size_t i = 0; i < histograms.size(); ++i) histograms[i] = uint32_t((i * 37) % 1000);
        curve.setTables(histograms);
        // Grab the curve in the middle, inserting a point, and move it up and down.
        const int x = 2 + 128;
        int y = 258 - 128;
        controlsBenchMouse(curve, QEvent::MouseButtonPress, {x, y});
        int direction = 1;
        for (auto _ : state) {
            y += direction;
            if (y >= 240 || y <= 20) direction = -direction;
            controlsBenchMouse(curve, QEvent::MouseMove, {x, y});
        }
        controlsBenchMouse(curve, QEvent::MouseButtonRelease, {x, y});
        state.counters["paints_per_step"] =
            benchmark::Counter(double(curve.paints) / double(state.iterations()));
    }
}
BENCHMARK(BM_ToneCurveDragStep)->Unit(benchmark::kMicrosecond);

// range(0): unit (0 pixels, 1 millimetres); range(1): zoom in percent.
void BM_RulerRepaint4000(benchmark::State& state) {
    ControlsBenchApp app;
    {
        QWidget parent;
        parent.resize(4000, 40);
        CGaugeH gauge(&parent);
        gauge.setGeometry(0, 0, 4000, kGaugeThickness);
        gauge.setScale(int32_t(state.range(0)), 0.0f, float(state.range(1)) / 100.0f, 72);
        controlsBenchShow(parent);
        for (auto _ : state) gauge.repaint();
        state.counters["ticks"] = double(gauge.meter().ticks().size());
    }
}
BENCHMARK(BM_RulerRepaint4000)
    ->Args({0, 100})
    ->Args({0, 25})
    ->Args({0, 800})
    ->Args({1, 100})
    ->Args({1, 25})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
