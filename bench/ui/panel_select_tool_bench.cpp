// Picking a tool in the whole panel (target under 5 ms): the model builds the tool's command and
// tells the tool box and the option box, which shows the tool's page with its record's values.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDockWidget>
#include <QWindow>
#include <array>

#include "engine/pinsel/engine.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/window/command_panel_wnd.h"

namespace {

QApplication& selectToolBenchApp() {
    static int argc = 1;
    static char name[] = "bench_ui";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct SelectToolBenchEngine : JQ::CommandPanelEngine {
    JQ::Pinsel::Engine context;
    JQ::Pinsel::Engine* engine() override { return &context; }
    void setFillSources(JQ::FBitmap*, JQ::FBitmap*) override {}
    void setEraseCompositor(JQ::Pinsel::ComposeErase*) override {}
};

// Constructed before any widget of the bench.
struct SelectToolBenchAppFirst {
    SelectToolBenchAppFirst() { selectToolBenchApp(); }
};

struct SelectToolBench : SelectToolBenchAppFirst {
    SelectToolBenchEngine engine;
    JQ::CommandPanelPreferences preferences;
    QWidget owner;
    QDockWidget bar;
    CCommandPanelWnd wnd{engine, preferences, nullptr};
    bool created = false;

    SelectToolBench() {
        wnd.setDesktopSource([] { return QRect(0, 0, 1000, 800); });
        wnd.setCursorSource([] { return QPoint(5000, 5000); });
        wnd.setBooksBar(&bar, [](bool) {});
        created = wnd.createBoxes(&owner);
        wnd.selectSavedTool();
        wnd.show();
        for (int i = 0; i < 20 && wnd.windowHandle() && !wnd.windowHandle()->isExposed(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QApplication::processEvents();
    }
    ~SelectToolBench() { engine.context.setCommand(nullptr, 0); }
};

void BM_PanelSelectTool(benchmark::State& state) {
    SelectToolBench b;
    if (!b.created) {
        state.SkipWithError("the panel's boxes were not made");
        return;
    }
    // A painting tool, the wand, the path tool and the eyedropper: each pick changes the page.
    constexpr std::array<int32_t, 4> kTools = {2600, 2586, 2616, 2613};
    size_t next = 0;
    for (auto _ : state) {
        b.wnd.model().selectTool(kTools[next]);
        next = (next + 1) % kTools.size();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PanelSelectTool)->Unit(benchmark::kMicrosecond);

}  // namespace
