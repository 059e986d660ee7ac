// The layer book over twenty 4000 x 3000 layers: one idle refresh step (budget 5 ms, target:
// back within 10 ms) while the thumbnails are still being drawn, and the first refresh after a
// file opens (budget 99, target under 200 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "app/tree/tree_builders.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/root/fbitmap_root.h"
#include "ui/books/book_page.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/uzud_ele_layer.h"

namespace {

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;
constexpr int kLayers = 20;

// A 4000 x 3000 document whose "Data" holds twenty opaque layers of different colours.
CZudDoc& benchLayerDocument() {
    static std::unique_ptr<CZudDoc> doc = [] {
        ensureDocumentServices();
        docHost().runNewDocDialog = [](NewDocSettings& s) {
            s.width = kWidth;
            s.height = kHeight;
            return true;
        };
        auto made = std::make_unique<CZudDoc>();
        if (!made->OnNewDocument()) return std::unique_ptr<CZudDoc>();
        JQ::FBitmap* data = made->state.image;
        for (int i = data->childCount(); i < kLayers; ++i) {
            std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(kWidth, kHeight, true, false, 8);
            JQ::PixVec colour;
            colour.add(uint16_t(i * 3000));
            colour.add(uint16_t(65535 - i * 3000));
            colour.add(uint16_t(i * 1500));
            layer->fill(colour, 0);
            layer->opequePlane->fill(JQ::PixVec(uint16_t(0x8000 + i * 1000)), 0);
            data->appendChild(layer.release(), true);
        }
        made->state.selectLayer(data->childCount() - 1, 0);
        return made;
    }();
    return *doc;
}

// A fresh page (no thumbnails yet) tall enough to show all twenty rows.
std::unique_ptr<UZudEleLayer> benchLayerPage() {
    auto page = std::make_unique<UZudEleLayer>();
    page->resize(300, 24 + kLayers * 37 + 8);
    page->show();
    page->setDocument(&benchLayerDocument().state);
    return page;
}

void BM_LayerBookIdleStep(benchmark::State& state) {
    std::unique_ptr<UZudEleLayer> page = benchLayerPage();
    for (auto _ : state) {
        if (!page->rows().updateRows(BookPage::kIdleBudgetMs)) {
            state.PauseTiming();
            page = benchLayerPage();  // every thumbnail is drawn: start over with none
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_LayerBookIdleStep)->Unit(benchmark::kMillisecond);

void BM_LayerBookOpenRefresh(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<UZudEleLayer> page = benchLayerPage();
        state.ResumeTiming();
        benchmark::DoNotOptimize(page->rows().updateRows(BookPage::kOpenBudgetMs));
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayerBookOpenRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
