// The ellipse form's coverage of a 1000 x 1000 shape (outline, antialiased even-odd fill into a
// new 16-bit bitmap, compaction) against cairo's antialiased fill of the same polygon into a new
// 8-bit mask of the same size, and against the sample-by-sample fill it replaced.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_oval.h"
#include "engine/tree/scans/polygon_fill.h"
#include "engine/tree/transform/compact_tree.h"

namespace {

using JQ::Pinsel::FormOval;

constexpr float kSide = 999.0f;  // corners (0, 0) and (999, 999): a 1000 x 1000 bitmap

FRectF ellipseBox() {
    FRectF r;
    r.x1 = kSide;
    r.y1 = kSide;
    r.setValid(true);
    return r;
}

void BM_FormOvalCoverage(benchmark::State& state) {
    JQ::Pinsel::Engine engine;
    FormOval form;
    for (auto _ : state) {
        std::unique_ptr<JQ::FBitmap> cover;
        form.coverageBetween(nullptr, engine, {0, 0}, {kSide, kSide}, cover);
        benchmark::DoNotOptimize(cover.get());
    }
}
BENCHMARK(BM_FormOvalCoverage)->Unit(benchmark::kMillisecond);

// The coverage as it was built before the tile-by-tile raster: the polygon fill writes sample
// by sample into the plane, then compaction finds the uniform tiles.
void BM_FormOvalCoverageSampleBySample(benchmark::State& state) {
    TmpPolyPolygon outline;
    FormOval::ovalOutline(ellipseBox(), 0, outline);
    for (auto _ : state) {
        auto cover = std::make_unique<JQ::FBitmap16Bit>(1000, 1000, 1);
        JQ::fillPolyPolygon(*cover, outline, JQ::PixVec(uint16_t{0xFFFF}), 0xFFFF, true, 0);
        JQ::compactTree(*cover);
        benchmark::DoNotOptimize(cover.get());
    }
}
BENCHMARK(BM_FormOvalCoverageSampleBySample)->Unit(benchmark::kMillisecond);

void BM_CairoEllipseFill(benchmark::State& state) {
    TmpPolyPolygon outline;
    FormOval::ovalOutline(ellipseBox(), 0, outline);
    const TmpPolygon& polygon = outline[0];
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1000, 1000);
        cairo_t* cr = cairo_create(surface);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        cairo_move_to(cr, polygon[0].x, polygon[0].y);
        for (int32_t i = 1; i < polygon.count; ++i) cairo_line_to(cr, polygon[i].x, polygon[i].y);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}
BENCHMARK(BM_CairoEllipseFill)->Unit(benchmark::kMillisecond);

}  // namespace
