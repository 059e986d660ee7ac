// Vector paths: flattening a chain of 10,000 Bezier segments against cairo_copy_path_flat at
// tolerance 1.0; writing and reading a path of 100,000 objects; unitAt over 10,000 segments.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <vector>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/stroke/path_record.h"
#include "engine/stroke/unit_bez.h"

namespace {

using namespace JQ;
using namespace JQ::FStroke;

// Measures curve flattening against cairo, the writing and reading of a large path record, and
// point lookup along a chain. All inputs come from wave: the flattening pair uses its points
// directly, while bigPath turns them into linked path objects for the rest. recordOf serves both
// as the timed body of the write benchmark and as the source of bytes for the read benchmark.
constexpr int kSegments = 10000;

// A wavy chain of curves of about 30 units each: 3n + 1 control points.
std::vector<TmpPoint> wave(int segments) {
    // Neighbouring segments share an end point, so each adds three points to the first one.
    // Segment 0 adds (10, 20), (20, 20), (30, 0) and segment 1 adds (40, -20), (50, -20), (60, 0).
    std::vector<TmpPoint> points{{0, 0}};
    for (int i = 0; i < segments; ++i) {
        const float x = 30.0f * i, s = i % 2 ? -20.0f : 20.0f;
        points.push_back({x + 10, s});
        points.push_back({x + 20, s});
        points.push_back({x + 30, 0});
    }
    return points;
}

void BM_FlattenBezierChain(benchmark::State& state) {
    TmpPolygon chain(0);
    for (const TmpPoint& p : wave(kSegments)) chain.add(p);
    for (auto _ : state) {
        // A new output for each pass, so growing it is part of the time, as cairo's allocation of
        // its result is in the peer.
        TmpPolygon out(0);
        flattenBezierChain(chain, out, 1.0f, 16);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_FlattenBezierChain)->Unit(benchmark::kMicrosecond);

void BM_CairoCopyPathFlat(benchmark::State& state) {
    // The tiny surface exists only because a cairo context needs a target; nothing is drawn, and
    // its size does not limit the path.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 16, 16);
    cairo_t* cr = cairo_create(surface);
    cairo_set_tolerance(cr, 1.0);
    const std::vector<TmpPoint> points = wave(kSegments);
    cairo_move_to(cr, points[0].x, points[0].y);
    // Index 0 is the starting point, so curves begin at 1. For 30,001 points the last i is 29998,
    // whose end point is index 30000.
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        cairo_curve_to(cr, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                       points[i + 2].x, points[i + 2].y);
    for (auto _ : state) {
        // Copying leaves the context's current path in place, so it is built once and flattened
        // anew in every pass.
        cairo_path_t* flat = cairo_copy_path_flat(cr);
        benchmark::DoNotOptimize(flat->data);
        cairo_path_destroy(flat);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoCopyPathFlat)->Unit(benchmark::kMicrosecond);

// A path of open chains: 25,000 segments with their 75,000 new points = 100,000 objects.
std::unique_ptr<Basis> bigPath(int segments) {
    auto path = std::make_unique<Basis>();
    const std::vector<TmpPoint> points = wave(segments);
    Pt* start = new Pt(points[0]);
    path->insert(start);
    UnitBez* prev = nullptr;
    for (int i = 0; i < segments; ++i) {
        Pt* c0 = new Pt(points[size_t(3 * i + 1)]);
        Pt* c1 = new Pt(points[size_t(3 * i + 2)]);
        Pt* end = new Pt(points[size_t(3 * i + 3)]);
        // The points go into the path before the segment that refers to them.
        for (Pt* p : {c0, c1, end}) path->insert(p);
        auto* s = new UnitBez(start, c0, c1, end);
        path->insert(s);
        // Links run both ways and must be set as a pair. The first segment gets no chainPrev and
        // the last no chainNext, which leaves the chain open.
        if (prev) {
            prev->chainNext = s;
            s->chainPrev = prev;
        }
        prev = s;
        // The next segment starts at this very Pt, not at a copy, so a segment adds three points
        // and not four.
        start = end;
    }
    return path;
}

std::vector<uint8_t> recordOf(const Basis& path) {
    BuffArc arc(16 << 20, 1 << 20);
    // These eight integers precede the path's own data because readPath is handed the buffer from
    // its first byte.
    for (int32_t v : {0, 0, -1, -1, 0, 0, 99999998, 0}) arc.writeInt(v);
    path.write(arc);
    return {arc.bytes().begin(), arc.bytes().end()};
}

void BM_WritePath100k(benchmark::State& state) {
    auto path = bigPath(25000);
    // The time includes creating the archive and copying its bytes into the returned vector,
    // besides the write itself.
    for (auto _ : state) benchmark::DoNotOptimize(recordOf(*path).data());
}
BENCHMARK(BM_WritePath100k)->Unit(benchmark::kMillisecond);

void BM_ReadPath100k(benchmark::State& state) {
    const std::vector<uint8_t> bytes = recordOf(*bigPath(25000));
    for (auto _ : state) {
        // A fresh archive starts each pass at the beginning of the same bytes.
        MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        benchmark::DoNotOptimize(readPath(arc).get());
    }
}
BENCHMARK(BM_ReadPath100k)->Unit(benchmark::kMillisecond);

// The path is built once, outside the loop, and spans x from 0 to 300,000; the loop times lookups
// near it with an unchanged tolerance argument of 2.
void BM_UnitAt10k(benchmark::State& state) {
    auto path = bigPath(kSegments);
    int i = 0;
    for (auto _ : state) {
        // Points on the chain and between its curves, newest to oldest.
        const TmpPoint p{static_cast<float>((i++ * 7919) % (30 * kSegments)), 5};
        benchmark::DoNotOptimize(path->unitAt(p, 2));
    }
}
BENCHMARK(BM_UnitAt10k)->Unit(benchmark::kMicrosecond);

}  // namespace
