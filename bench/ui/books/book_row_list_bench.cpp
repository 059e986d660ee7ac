// The row lists of the path and scrap books: one idle refresh of ten path thumbnails from
// scratch (target under 10 ms), and one of ten scrap thumbnails of 512 x 512 layers.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/tree/tree_builders.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/stroke/pt.h"
#include "engine/stroke/unit_bez.h"
#include "engine/tree/root/fbitmap_root.h"
#include "ui/books/path/cc_book_path_list.h"
#include "ui/books/path/cp_book_path_box.h"
#include "ui/books/scrap/cc_book_scrap_list.h"
#include "ui/books/scrap/cp_book_scrap_box.h"

namespace {

// Sets both the number of rows filled and the page height, so that the rows fit the page.
constexpr int kBenchRows = 10;

// A closed four-sided path of straight segments around the box.
JQ::FStroke::Basis* benchSquarePath(float x, float y, float side) {
    using JQ::FStroke::Pt;
    using JQ::FStroke::UnitBez;
    // The path is handed back as a raw pointer, and the caller takes charge of it.
    auto* path = new JQ::FStroke::Basis();
    path->name = JQ::String("bench");
    const TmpPoint corners[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    Pt* anchors[4];
    for (int i = 0; i < 4; ++i) {
        anchors[i] = new Pt(corners[i]);
        path->insert(anchors[i]);
    }
    // Each segment gets two control points of its own, placed on its end points, which makes the
    // curve a straight line. Neighbouring segments share the anchor objects themselves, not
    // copies. The modulo closes the outline: for i = 3 the segment runs from corner 3 back to
    // corner 0.
    for (int i = 0; i < 4; ++i) {
        Pt* a = anchors[i];
        Pt* b = anchors[(i + 1) % 4];
        auto* c0 = new Pt(corners[i]);
        auto* c1 = new Pt(corners[(i + 1) % 4]);
        path->insert(c0);
        path->insert(c1);
        path->insert(new UnitBez(a, c0, c1, b));
    }
    return path;
}

// A 1000 x 800 document holding ten paths.
CZudDoc& benchPathDocument() {
    // Built on the first call and kept, so later runs of the benchmark reuse the same document.
    static std::unique_ptr<CZudDoc> doc = [] {
        ensureDocumentServices();
        // Stands in for the dialog: it fills in the size and returns true, so OnNewDocument needs
        // nobody to answer it. It must be set before that call.
        docHost().runNewDocDialog = [](NewDocSettings& s) {
            s.width = 1000;
            s.height = 800;
            return true;
        };
        auto made = std::make_unique<CZudDoc>();
        if (!made->OnNewDocument()) return std::unique_ptr<CZudDoc>();
        // Starts at 1, so nine paths are added here, from offset (40, 30) to (360, 270). The tenth
        // row relies on a path the new document already has.
        for (int i = 1; i < kBenchRows; ++i)
            made->state.root->addPath(benchSquarePath(float(i * 40), float(i * 30), 300));
        return made;
    }();
    return *doc;
}

// Only refreshIdle is timed. A page keeps the thumbnails it has drawn, so each round needs a new
// page, built while the clock is stopped.
void BM_PathBookIdleRefreshOfTen(benchmark::State& state) {
    CZudDoc& doc = benchPathDocument();
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<CpBookPathBox>();
        // 22 + 10 * 37 + 2 = 394 pixels, room for ten rows of 37.
        page->resize(240, 22 + kBenchRows * 37 + 2);
        page->show();
        page->setDocument(&doc.state);  // a fresh binding: no thumbnails yet
        state.ResumeTiming();
        benchmark::DoNotOptimize(page->refreshIdle(5));
        state.PauseTiming();
        page->setDocument(nullptr);
        // Destroyed while the clock is stopped; left to the end of the scope, the page would be
        // torn down after ResumeTiming and counted.
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PathBookIdleRefreshOfTen)->Unit(benchmark::kMillisecond);

// The same pattern as the path benchmark, but the scraps belong to the page, so the layers are
// made again in each round, untimed.
void BM_ScrapBookIdleRefreshOfTen(benchmark::State& state) {
    ensureDocumentServices();
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<CpBookScrapBox>();
        page->resize(240, 22 + kBenchRows * 37 + 2);
        page->show();
        for (int i = 0; i < kBenchRows; ++i) {
            std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(512, 512, false, false, 8);
            JQ::PixVec colour;
            // The colours run from (0, 30000, 65535) for i = 0 to (54000, 30000, 11535) for i = 9.
            // More than eleven rows would overflow 16 bits and wrap.
            colour.add(uint16_t(i * 6000));
            colour.add(uint16_t(30000));
            colour.add(uint16_t(65535 - i * 6000));
            layer->fill(colour, 0);
            // release() gives up the layer, so nothing here may use or free it afterwards.
            page->list().addScrap(layer.release());
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(page->refreshIdle(5));
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScrapBookIdleRefreshOfTen)->Unit(benchmark::kMillisecond);

}  // namespace
