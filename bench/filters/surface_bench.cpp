// The thorn, curved-surface and mosaic commands on the shared picture; the 8 x 8 mosaic against
// libvips shrinking by 8 and zooming back by 8 on one thread.
#include <cstdlib>
#include <filesystem>

#include "bench/filters/filter_command_bench.h"
#include "filters/engines/filter_common_function.h"
#include "filters/surface/curve_command.h"
#include "filters/surface/surface_commands.h"

namespace {

void BM_SurfaceCurve(benchmark::State& state, CurveRecord record) {
    runFilterCommandBench(state, [record] { return CFilterCurve::apply(record); });
}

CurveRecord surfaceCurveRecord(std::initializer_list<int32_t> fields) {
    CurveRecord r;
    size_t i = 0;
    for (int32_t f : fields) r.fields[i++] = f;
    return r;
}

BENCHMARK_CAPTURE(BM_SurfaceCurve, sphere, surfaceCurveRecord({3000, 0, 100}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SurfaceCurve, swirl, surfaceCurveRecord({3004, 180}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SurfaceCurve, raster, surfaceCurveRecord({3006, 1, 1, 5, 20, 1, 5, 20}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SurfaceCurve, pipe, surfaceCurveRecord({3005, 0, 1, 100, 100}))
    ->Unit(benchmark::kMillisecond);

// The whole-region base with an empty render: what loading the region and writing nothing back
// costs, the floor under the curve engines.
class SurfaceEmptyRender : public FilterCommonFunction {
  public:
    SurfaceEmptyRender() : FilterCommonFunction("empty") {}
    void render(JQ::Pinsel::Engine&, const BoundRect&) override {}
};

void BM_SurfaceWholeRegionFloor(benchmark::State& state) {
    runFilterCommandBench(state, [] { return std::make_unique<SurfaceEmptyRender>(); });
}
BENCHMARK(BM_SurfaceWholeRegionFloor)->Unit(benchmark::kMillisecond);

void BM_SurfaceThorn(benchmark::State& state) {
    runFilterCommandBench(state, [] { return CFilterThorn::apply({{3183, 16, 15, 2}}); });
}
BENCHMARK(BM_SurfaceThorn)->Unit(benchmark::kMillisecond);

// Polygon and gradation shapes come from the Env folder beside the program's build output
// (<build>/app/Env, the benchmark being <build>/bench/filters/bench_filters).
void surfaceBenchEnv() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    const auto env = exe.parent_path().parent_path().parent_path() / "app" / "Env";
    setenv("LUMICRAFT_ENV", env.c_str(), 0);
}

void BM_SurfaceMozaic(benchmark::State& state, CFilterMozaic::Record record) {
    surfaceBenchEnv();
    runFilterCommandBench(state, [record] { return CFilterMozaic::apply(record); });
}
BENCHMARK_CAPTURE(BM_SurfaceMozaic, square8, CFilterMozaic::Record{{3087, 0, 8, 8, 0, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SurfaceMozaic, hexagon16, CFilterMozaic::Record{{3087, 4, 16, 0, 0, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SurfaceMozaic, polygon24, CFilterMozaic::Record{{3087, 5, 2, 24, 0, 0}})
    ->Unit(benchmark::kMillisecond);

void BM_SurfaceVipsShrinkZoom8(benchmark::State& state) {
    filterBenchVips(state, [](VipsImage* in, VipsImage** out) {
        VipsImage* small = nullptr;
        if (vips_shrink(in, &small, 8.0, 8.0, nullptr)) return -1;
        const int failed = vips_zoom(small, out, 8, 8, nullptr);
        g_object_unref(small);
        return failed;
    });
}
BENCHMARK(BM_SurfaceVipsShrinkZoom8)->Unit(benchmark::kMillisecond);

}  // namespace
