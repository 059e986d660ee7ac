// One drag step of a 0..255 slider on a 300 px window, with the thumb repainted at once as the
// step does (target under 1 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <memory>

#include "ui/controls/slider_custom_simple.h"

namespace {

// The statics keep argc and argv alive for QApplication, which refers to them throughout its life.
// The platform has to be in the environment before the constructor reads it.
QApplication& sliderBenchApp() {
    static int argc = 1;
    static char name[] = "bench_ui";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// sendEvent delivers before it returns, so the event can live on the stack and the slider's
// handling falls inside the timed step.
void sliderBenchMouse(QWidget& w, QEvent::Type type, int x) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, 5), w.mapToGlobal(QPointF(x, 5)), button, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// Counts its paints so the benchmark shows that every step really repaints.
class CountingSlider : public FCustomSimpleSlider {
  public:
    using FCustomSimpleSlider::FCustomSimpleSlider;
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        FCustomSimpleSlider::paintEvent(event);
    }
};

void BM_SliderDragStep(benchmark::State& state) {
    sliderBenchApp();
    QWidget parent;
    parent.resize(320, 40);
    // Declared after parent, so it is destroyed first and removes itself from the parent's
    // children.
    CountingSlider slider(&parent, 1);
    slider.setGeometry(0, 0, 300, 24);
    parent.show();
    for (int i = 0; i < 20 && !parent.windowHandle()->isExposed(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    slider.value[0] = 0;
    sliderBenchMouse(slider, QEvent::MouseButtonPress, 6);
    int x = 6;
    int direction = 1;
    for (auto _ : state) {
        x += direction;
        // Keeps the pointer between 6 and 290, inside the 300 px slider, turning round at either
        // end.
        if (x >= 290 || x <= 6) direction = -direction;
        // No processEvents follows, so a paint counts within the loop only if the slider repaints
        // during the event itself; an update left in the queue would not show.
        sliderBenchMouse(slider, QEvent::MouseMove, x);
    }
    sliderBenchMouse(slider, QEvent::MouseButtonRelease, x);
    // The count also takes in paints from showing the window and from the press and release, so
    // the ratio can lie slightly above the true one: 1000 steps with one paint each and two extra
    // paints give 1.002.
    state.counters["paints_per_step"] =
        benchmark::Counter(double(slider.paints) / double(state.iterations()));
}
BENCHMARK(BM_SliderDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
