// Opening a 4000 x 3000 JPEG in the program, from the file's path to the first complete paint
// of its view (every tile of the opening divisor drawn); target under 300 ms. The program runs
// offscreen with private Env, settings and runtime folders, so the user's own are not touched.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/app/private_program_folders.h"
#include "document/zud_doc.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/view.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"
#include "ui/view/zud_view.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPictureWidth = 4000;
constexpr int kPictureHeight = 3000;

// The program, started once with its folders in a private temporary folder, and the picture.
struct OpenBenchWorld {
    OpenBenchWorld() {
        folder = benchapp::makePrivateProgramFolders("open_paint_bench");

        // A photo-like picture: smooth gradients with a little noise (written by Qt's encoder).
        QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB888);
        for (int y = 0; y < kPictureHeight; ++y) {
            uchar* row = picture.scanLine(y);
            for (int x = 0; x < kPictureWidth; ++x) {
                const unsigned noise = (unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 28;
                row[3 * x] = uchar((x / 16 + noise) & 0xFF);
                row[3 * x + 1] = uchar((y / 12 + noise) & 0xFF);
                row[3 * x + 2] = uchar(((x + y) / 28) & 0xFF);
            }
        }
        path = (folder / "picture.jpg").string();
        ok = picture.save(QString::fromStdString(path), "JPG", 90);

        app = std::make_unique<CZudApp>();
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
        ok = ok && app->InitInstance();
    }
    ~OpenBenchWorld() {
        if (app) app->ExitInstance();
        app.reset();
        fs::remove_all(folder);
    }
    void closeAll() { benchapp::closeAllDocuments(*app); }

    fs::path folder;
    std::string path;
    std::unique_ptr<CZudApp> app;
    bool ok = false;
};

void BM_OpenJpegToFirstCompletePaint(benchmark::State& state) {
    OpenBenchWorld world;
    if (!world.ok) {
        state.SkipWithError("the program or the picture could not be made");
        return;
    }
    int32_t tiles = 0, divisor = 0;
    double openMs = 0, paintMs = 0;  // the two halves, summed over the runs
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CDocument* doc = world.app->OpenDocumentFile(world.path.c_str());
        auto* view =
            doc && !doc->views().empty() ? dynamic_cast<CZudView*>(doc->views().front()) : nullptr;
        if (!view) {
            state.SkipWithError("the picture did not open in a view");
            break;
        }
        const auto opened = std::chrono::steady_clock::now();
        // Paint (marks what the buffer lacks), then the tiles until none is left.
        view->grab();
        tiles = 0;
        for (int32_t n; (n = view->drawProgressive(1 << 20, false)) > 0;) tiles += n;
        const auto painted = std::chrono::steady_clock::now();
        openMs += std::chrono::duration<double, std::milli>(opened - start).count();
        paintMs += std::chrono::duration<double, std::milli>(painted - opened).count();
        divisor = view->cache.getZoomDiv();
        state.PauseTiming();
        world.closeAll();
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
    state.counters["divisor"] = divisor;
    const double runs = std::max<double>(1, double(state.iterations()));
    state.counters["openMs"] = openMs / runs;
    state.counters["paintMs"] = paintMs / runs;
}
BENCHMARK(BM_OpenJpegToFirstCompletePaint)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
