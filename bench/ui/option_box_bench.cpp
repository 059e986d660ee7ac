// The option box under load: showing the brush with its record's fill (target under 2 ms) and
// one drag step of the opacity slider with its value label following (target under 1 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include "engine/pinsel/engine.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/boxes/cp_option_box.h"

namespace {

// Everything here is static because QApplication keeps references to argc and argv for its whole
// life. The platform variable has to be set before the constructor runs, since the platform plugin
// is chosen there.
QApplication& optionBenchApp() {
    static int argc = 1;
    static char name[] = "bench_ui";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Gives the panel's model a real engine context to build commands in, while the fill sources and
// the erase compositor it offers are dropped.
struct OptionBenchEngine : JQ::CommandPanelEngine {
    JQ::Pinsel::Engine context;
    JQ::Pinsel::Engine* engine() override { return &context; }
    void setFillSources(JQ::FBitmap*, JQ::FBitmap*) override {}
    void setEraseCompositor(JQ::Pinsel::ComposeErase*) override {}
};

// Constructed before any widget of the bench.
struct OptionBenchAppFirst {
    OptionBenchAppFirst() { optionBenchApp(); }
};

// Member order matters: the base makes the application before the first QWidget, and the model is
// built from the three members above it. Destruction runs backwards, so box goes before its parent
// and is not deleted a second time as a child.
struct OptionBench : OptionBenchAppFirst {
    OptionBenchEngine engine;
    JQ::CommandPanelBoxes boxes;
    JQ::CommandPanelPreferences preferences;
    JQ::CCommandPanel model{engine, boxes, preferences};
    QWidget parent;
    CpOptionBox box{model, &parent};

    OptionBench() {
        parent.resize(240, 112);
        parent.show();
        // Stops after 20 rounds, so a platform that never exposes the window cannot hang the
        // benchmark.
        for (int i = 0; i < 20 && !parent.windowHandle()->isExposed(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QApplication::processEvents();
    }
    // Runs before the members are destroyed, so the context lets go of its command while the model
    // and the boxes still exist.
    ~OptionBench() { engine.context.setCommand(nullptr, 0); }
};

void optionBenchMouse(QWidget& w, QEvent::Type type, int x) {
    // Qt's convention for a move: no button caused the event, while the held left button is
    // reported in the buttons state.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, 4), w.mapToGlobal(QPointF(x, 4)), button, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

void BM_OptionBoxShowBrush(benchmark::State& state) {
    OptionBench b;
    // Both records are looked up before the loop, so the timing covers only showTool and the
    // events it causes.
    JQ::DataCmdParaBase* brush = b.model.recordOf(2600);
    JQ::DataCmdParaBase* wand = b.model.recordOf(2586);
    bool flip = false;
    for (auto _ : state) {
        // Alternating pages, so every call shows and hides groups as a tool change does.
        flip = !flip;
        b.box.showTool(flip ? 2600 : 2586, flip ? brush : wand);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OptionBoxShowBrush)->Unit(benchmark::kMicrosecond);

void BM_OptionBoxOpacityDragStep(benchmark::State& state) {
    OptionBench b;
    b.model.selectTool(2600);
    b.box.showTool(2600, b.model.currentRecord());
    QWidget& slider = *b.box.control(2508);
    optionBenchMouse(slider, QEvent::MouseButtonPress, 4);
    int x = 4;
    int direction = 1;
    for (auto _ : state) {
        x += direction;
        // Bounces one pixel at a time between 4 and 110: reaching 110 turns direction to -1, so
        // the next step is 109, and reaching 4 turns it back.
        if (x >= 110 || x <= 4) direction = -direction;
        optionBenchMouse(slider, QEvent::MouseMove, x);
        QApplication::processEvents();
    }
    optionBenchMouse(slider, QEvent::MouseButtonRelease, x);
}
BENCHMARK(BM_OptionBoxOpacityDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
