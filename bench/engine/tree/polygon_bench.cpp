// fillPolygonSpans on a 1000-point star against cairo's fill of the same star, both writing
// 8-bit coverage into a buffer of the star's size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/tree/scan/polygon_spans.h"

namespace {

// The same 1000-point outline is filled in two ways, once through fillPolygonSpans with callbacks
// that write into a Mask and once through cairo. Both benchmarks get their points from starPoints
// and set up their target before the timed loop, so allocation is not counted. The star is centred
// at 450, half of kSize, and its outer radius of 440 keeps points between 10 and 890. Mask does no
// bounds check, so a new size or radius must keep the star inside the buffer.
constexpr int kSize = 900;
constexpr int kPoints = 1000;

// Alternating outer and inner radius around the middle of the buffer.
std::vector<TmpPoint> starPoints() {
    std::vector<TmpPoint> points;
    for (int i = 0; i < kPoints; ++i) {
        const double angle = i * 2 * M_PI / kPoints;
        const double radius = i % 2 ? 200.0 : 440.0;
        points.push_back({static_cast<float>(450 + radius * std::cos(angle)),
                          static_cast<float>(450 + radius * std::sin(angle))});
    }
    return points;
}

// Receives 16-bit coverage and keeps its high byte, so 0xFFFF becomes 255 and 0x8000 becomes 128.
// Zero coverage writes nothing, and a run's x1 is exclusive.
struct Mask {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kSize * kSize);

    static void pixel(void* user, int x, int y, int c) {
        if (c != 0) static_cast<Mask*>(user)->bytes[size_t(y) * kSize + x] = uint8_t(c >> 8);
    }
    static void run(void* user, int x0, int x1, int y, int c) {
        if (c != 0)
            std::memset(&static_cast<Mask*>(user)->bytes[size_t(y) * kSize + x0], c >> 8,
                        size_t(x1 - x0));
    }
};

void BM_FillPolygonSpansStar(benchmark::State& state) {
    TmpPolygon star(1, kPoints);
    for (const TmpPoint& p : starPoints()) star.add(p);
    Mask mask;
    for (auto _ : state) {
        fillPolygonSpans(star, Mask::pixel, Mask::run, &mask, 0xFFFF, false);
        benchmark::DoNotOptimize(mask.bytes.data());
    }
}
BENCHMARK(BM_FillPolygonSpansStar)->Unit(benchmark::kMicrosecond);

void BM_CairoFillStar(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    const std::vector<TmpPoint> points = starPoints();
    for (auto _ : state) {
        // cairo_fill clears the current path, so each pass has to build it again.
        cairo_move_to(cr, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoFillStar)->Unit(benchmark::kMicrosecond);

}  // namespace
