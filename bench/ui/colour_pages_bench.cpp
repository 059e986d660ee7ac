// The colour box's pages repainting: a 6 x 3 grid of gradient samples (target under 10 ms) and
// the gradient page's 116 x 116 preview (target under 3 ms).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>

#include "engine/pinsel/engine.h"
#include "engine/tree/scans/tree_services.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/colour/pages/cp_color_sample_box.h"
#include "ui/panel/colour/pages/gradient_preview.h"

namespace {

// QApplication keeps references to argc and argv, which must stay valid as long as it lives, so
// they are static too. The platform variable is set first because Qt reads it while constructing
// the application.
QApplication& colourPagesBenchApp() {
    static int argc = 1;
    static char name[] = "bench_ui";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The least the panel model needs to be built: a real painting context, with the two setters doing
// nothing.
struct ColourPagesBenchEngine : JQ::CommandPanelEngine {
    JQ::Pinsel::Engine context;
    JQ::Pinsel::Engine* engine() override { return &context; }
    void setFillSources(JQ::FBitmap*, JQ::FBitmap*) override {}
    void setEraseCompositor(JQ::Pinsel::ComposeErase*) override {}
};

void BM_GradientSampleGridRepaint(benchmark::State& state) {
    // Qt needs the application to exist before any widget is constructed.
    colourPagesBenchApp();
    JQ::installTreeServices();
    ColourPagesBenchEngine engine;
    JQ::CommandPanelBoxes boxes;
    JQ::CommandPanelPreferences preferences;
    JQ::CCommandPanel model(engine, boxes, preferences);
    // The process id keeps runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("lumicraft_colour_pages_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // The box has a block of its own, so it is destroyed before its folder is removed. Neither
        // of the two paths is created here.
        CpColorSampleBox box(model, {folder / "ColorSample.dat", folder / "none"}, nullptr);
        // Eighteen records fill the 6 x 3 grid, each with different colours. For i = 5 the ends
        // are (15000, 0, 50535) and (65535, 15000, 0); i % 2 gives 1 and 1 + i % 4 gives 2. At i =
        // 17 the largest product is 51000, still within 16 bits.
        for (int i = 0; i < 18; ++i) {
            auto record = std::make_unique<JQ::DataColorParaBase>();
            JQ::ColorSpec a, b;
            a.setRGB(i * 3000, 0, 65535 - i * 3000);
            b.setRGB(65535, i * 3000, 0);
            record->colorBlock().kind = JQ::colorKindGradient;
            record->setGradient(a, b, i % 2, 0.5f, 0.75f, 1 + i % 4, 0, 2, 0, 0);
            box.addRecord(std::move(record));
        }
        // The tab pressed and the grid fetched below share the index 1; change them together.
        box.pressTab(1);
        SampleGrid& grid = box.grid(1);
        QImage target(grid.size(), QImage::Format_RGB32);
        for (auto _ : state) {
            // render() draws the widget straight into the image, so no window has to be shown.
            grid.render(&target);
            benchmark::DoNotOptimize(target.bits());
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GradientSampleGridRepaint)->Unit(benchmark::kMillisecond);

// The preview is resized before the target is made, since the target takes its size from it.
// Colours and ramp are set once, so the loop times repainting alone.
void BM_GradientPreview116(benchmark::State& state) {
    colourPagesBenchApp();
    GradientPreview preview(nullptr);
    preview.resize(116, 116);
    JQ::ColorSpec a, b;
    a.setRGB(0, 0, 0);
    b.setRGB(65535, 32768, 0);
    JQ::RampSettings ramp;
    ramp.repeat = 3;
    ramp.mirror = 1;
    preview.setGradient(a, b, ramp);
    QImage target(preview.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        preview.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_GradientPreview116)->Unit(benchmark::kMillisecond);

}  // namespace
