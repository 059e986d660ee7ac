// The commands a user starts on a document of ten (argument 10) 4000 x 3000 8-bit RGB layers,
// each with an opacity plane of noise (so no layer hides the ones below it), through the
// program's own command code: the save as PNG and as BMP (both flatten the image into one layer,
// band by band as the writer reads rows), Merge Visible Layers of the layer book, the print to
// the PDF printer (auto fit on A4), and the first complete paint at 100 % of a view as large as
// the image. Each composites every layer, tile by tile. The peer
// (bench/engine/tree/compare_composite_vips.sh) is `vips composite` of ten such layers, read
// from its own files. Argument 1 runs each command on one such layer: the difference is the
// compositing of the ten, apart from the writers' own work (libpng's deflate, Qt's PDF) that is
// the same for both. peakBeyondMiB is the most memory a command added to what was resident
// before it; layerMiB the size of one layer's pixels.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "app/native/page_setup_defaults.h"
#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_ring.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "tests/engine/bitmap/support/tile_test_util.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/books/layer/layer_menu_rules.h"
#include "ui/books/layer/uzud_ele_layer.h"

namespace compositebench {

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

// Noise in every sample of the layer's colour and opacity, other noise per layer.
void fillNoise(JQ::FBitmap& layer, int index) {
    for (int32_t y = 0; y < kHeight; y += 64)
        for (int32_t x = 0; x < kWidth; x += 64) {
            const auto seed = static_cast<uint32_t>(((index * 64 + y / 64) * 64 + x / 64) * 4);
            JQ::TileList tiles;
            for (uint32_t c = 0; c < 3; ++c) tiles.append(JQ::testutil::noiseTile16(seed + c));
            layer.writeTileColor(tiles, {x, y}, false);
            layer.opequePlane->writeTile(JQ::testutil::noiseTile16(seed + 3), {x, y}, false);
        }
}

// Resident and peak resident KiB of the process (/proc/self/status); writing 5 to clear_refs
// starts a new peak from the present size, so a command's own peak shows apart from the
// document's layers.
int64_t statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size()));
    return 0;
}

// Measures the peak memory a command adds to what is resident before it.
class PeakBeyond {
  public:
    void start() {
        std::ofstream("/proc/self/clear_refs") << "5";
        before_ = statusKiB("VmRSS");
    }
    void stop() { most_ = std::max(most_, statusKiB("VmHWM") - before_); }
    void report(benchmark::State& state) const {
        state.counters["peakBeyondMiB"] = static_cast<double>(most_) / 1024.0;
        state.counters["layerMiB"] = static_cast<double>(kWidth) * kHeight * 4 / (1 << 20);
    }

  private:
    int64_t before_ = 0;
    int64_t most_ = 0;
};

UZudPinsel& engineAdapter() {
    static UZudPinsel engine;
    return engine;
}

// A new 8-bit RGB document of the size with layers of noise in "Data".
struct LayeredDocument {
    explicit LayeredDocument(int layers) {
        if (!QApplication::instance()) viewtest::app();
        ensureDocumentServices();
        docHost() = DocHost{};
        newDocumentRequest() = NewDocumentRequest{};
        docHost().engine = [] { return static_cast<JQ::Pinsel::Engine*>(&engineAdapter()); };
        docHost().runNewDocDialog = [](NewDocSettings& s) {
            s.width = kWidth;
            s.height = kHeight;
            return true;
        };
        doc = std::make_unique<CZudDoc>();
        ok = doc->OnNewDocument();
        JQ::FBitmap& data = *doc->state.image;
        while (ok && data.childCount() > 0) {
            std::unique_ptr<JQ::FBitmap> first(data.child(0));
            data.removeChild(0, true);
        }
        for (int i = 0; ok && i < layers; ++i) {
            std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(kWidth, kHeight, true, false, 8);
            fillNoise(*layer, i);
            data.appendChild(layer.release(), true);
        }
        doc->state.selectLayer(layers - 1, 0);
    }
    ~LayeredDocument() {
        doc.reset();
        engineAdapter().target = nullptr;
        engineAdapter().displayRoot = nullptr;
        docHost() = DocHost{};
    }
    std::unique_ptr<CZudDoc> doc;
    bool ok = false;
};

void saveFlattened(benchmark::State& state, const char* name) {
    LayeredDocument document(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const std::string path = dir.filePath(name).toStdString();
    PeakBeyond peak;
    for (auto _ : state) {
        peak.start();
        document.doc->saveTo(path);
        peak.stop();
    }
    peak.report(state);
    state.SetItemsProcessed(int64_t{kWidth} * kHeight * state.range(0) * state.iterations());
}

void BM_SaveAsPngFlattens(benchmark::State& state) {
    saveFlattened(state, "flat.png");
}
BENCHMARK(BM_SaveAsPngFlattens)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The BMP writer only copies rows: the time is the flattening's.
void BM_SaveAsBmpFlattens(benchmark::State& state) {
    saveFlattened(state, "flat.bmp");
}
BENCHMARK(BM_SaveAsBmpFlattens)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Merge Visible Layers from the layer book's menu; the document is rebuilt between runs.
void BM_MergeVisibleLayers(benchmark::State& state) {
    const int64_t savedLimit = undoLimit();
    setUndoLimit(int64_t{1} << 40);
    PeakBeyond peak;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<LayeredDocument>(static_cast<int>(state.range(0)));
        auto page = std::make_unique<UZudEleLayer>();
        page->resize(260, 300);
        page->show();
        page->setDocument(&document->doc->state);
        peak.start();
        state.ResumeTiming();
        benchmark::DoNotOptimize(page->runCommand(layermenu::kMergeVisible));
        state.PauseTiming();
        peak.stop();
        state.counters["layersAfter"] = document->doc->state.image->childCount();
        page.reset();
        document.reset();
        state.ResumeTiming();
    }
    setUndoLimit(savedLimit);
    peak.report(state);
}
// One visible layer leaves the command greyed: ten only.
BENCHMARK(BM_MergeVisibleLayers)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

platform::PrinterRecord pdfPrinter(const std::string& file) {
    return {platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, file, 1,
            platform::DeviceMode{}};
}

void BM_PrintToPdfPrinter(benchmark::State& state) {
    LayeredDocument document(static_cast<int>(state.range(0)));
    viewtest::ShownView shown(*document.doc->state.root, document.doc->state.image->child(0), 200,
                              200);
    QTemporaryDir dir;
    const PageSetupData saved = defaultPageSetup();
    PageSetupData record;  // A4 portrait, auto fit
    record.imageWidth = kWidth;
    record.imageHeight = kHeight;
    record.fitType = 1;
    defaultPageSetup() = record;
    platform::setPrinterDirectory(nullptr);
    platform::selectPrinter(pdfPrinter(dir.filePath("print.pdf").toStdString()));
    PeakBeyond peak;
    for (auto _ : state) {
        peak.start();
        benchmark::DoNotOptimize(shown.view->printDocument(false));
        peak.stop();
    }
    peak.report(state);
    defaultPageSetup() = saved;
    platform::resetAppPrinter();
}
BENCHMARK(BM_PrintToPdfPrinter)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A view as large as the image at 100 %: every tile of the image composited and drawn.
void BM_FirstCompletePaintAt100Percent(benchmark::State& state) {
    LayeredDocument document(static_cast<int>(state.range(0)));
    int32_t tiles = 0;
    PeakBeyond peak;
    for (auto _ : state) {
        peak.start();
        viewtest::ShownView shown(*document.doc->state.root, document.doc->state.image->child(0),
                                  kWidth, kHeight);
        shown.view->applyZoom(1.0);
        shown.view->grab();
        tiles = 0;
        for (int32_t n; (n = shown.view->drawProgressive(1 << 20, false)) > 0;) tiles += n;
        peak.stop();
    }
    state.counters["tiles"] = tiles;
    peak.report(state);
}
BENCHMARK(BM_FirstCompletePaintAt100Percent)
    ->Arg(10)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace compositebench
