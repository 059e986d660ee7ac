// The swirl and band painter commands on the shared 4000 x 3000 picture: the carpet at size 8,
// the sixteen-swirl winding, ripples at 10 waves, and the band painters at their defaults.
#include "bench/filters/filter_command_bench.h"
#include "filters/third/commands/cfilter_blind.h"
#include "filters/third/commands/cfilter_carpet.h"
#include "filters/third/commands/cfilter_cellophane.h"
#include "filters/third/commands/cfilter_g_pen.h"
#include "filters/third/commands/cfilter_mesh.h"
#include "filters/third/commands/cfilter_neon_light.h"
#include "filters/third/commands/cfilter_ripples.h"
#include "filters/third/commands/cfilter_slash.h"
#include "filters/third/commands/cfilter_winding.h"

namespace {

// Command has to be named at each call, because it cannot be deduced from the nested Record type.
template <class Command>
void painterBench(benchmark::State& state, typename Command::Record record) {
    // The record is captured by value, so each engine the lambda makes starts from the same
    // settings.
    runFilterCommandBench(state, [record] { return Command::apply(record); });
}

void BM_CarpetSize8(benchmark::State& state) {
    // The values are positional, starting with kTag in field 0, so their order must follow the
    // command's record: here 8 goes to field 1 and 50 to field 2.
    painterBench<CFilterCarpet>(state, {{CFilterCarpet::kTag, 8, 50}});
}
void BM_WindingType2(benchmark::State& state) {
    // Field 1 counts from zero while the benchmark names count from one: type 2 is stored as 1,
    // and type 1 below as 0. The other fields match, so the two timings differ by the type alone.
    painterBench<CFilterWinding>(state, {{CFilterWinding::kTag, 1, 50, 32}});
}
void BM_WindingType1(benchmark::State& state) {
    painterBench<CFilterWinding>(state, {{CFilterWinding::kTag, 0, 50, 32}});
}
void BM_Ripples10(benchmark::State& state) {
    painterBench<CFilterRipples>(state, {{CFilterRipples::kTag, 10, 50, 50}});
}
void BM_SlashCurves(benchmark::State& state) {
    painterBench<CFilterSlash>(state, {{CFilterSlash::kTag, 2, 50, 0, 1}});
}
void BM_Blind(benchmark::State& state) {
    painterBench<CFilterBlind>(state, CFilterBlind::defaultRecord());
}
void BM_MeshGradation(benchmark::State& state) {
    painterBench<CFilterMesh>(state, {{CFilterMesh::kTag, 0, 10, 1}});
}
void BM_CellophaneHeart(benchmark::State& state) {
    painterBench<CFilterCellophane>(state, {{CFilterCellophane::kTag, 6, 50}});
}
void BM_GPenColour(benchmark::State& state) {
    painterBench<CFilterGPen>(state, {{CFilterGPen::kTag, 1, 50, 50, 1}});
}
void BM_NeonLight(benchmark::State& state) {
    painterBench<CFilterNeonLight>(state, CFilterNeonLight::defaultRecord());
}

// Google Benchmark runs and reports these in the order they are registered, which is the order of
// the definitions above.
BENCHMARK(BM_CarpetSize8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindingType2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindingType1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ripples10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlashCurves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshGradation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellophaneHeart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GPenColour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeonLight)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The whole-region driver alone (load, one write per pixel, write-back): what every whole-mode
// painter above pays before its own work.
class WholeModeBaselineEngine : public EffectWholeEngine {
  public:
    WholeModeBaselineEngine() : EffectWholeEngine("baseline") {}
    void render(JQ::Pinsel::Engine&, const BoundRect& work) override {
        JQ::PixVec colour;
        // One component of 1 for each channel, so three channels give (1, 1, 1). The colour is
        // built once, before the loops, to keep its construction out of the cost per pixel.
        for (int32_t i = 0; i < channelCount; ++i) colour.add(1);
        // Both ends of the rectangle are included, hence <= in both loops. A work area from (0, 0)
        // to (3999, 2999) gives 4000 x 3000 = 12,000,000 passes; with < the last row and column
        // would be left unwritten.
        for (int32_t y = work.top; y <= work.bottom; ++y)
            for (int32_t x = work.left; x <= work.right; ++x) {
                putPix({x, y}, colour);
                // 0xFFFF is the largest 16-bit value. Like the colour, it is constant and reads
                // nothing from the picture, so the loop holds no effect work.
                putSingle({x, y}, 0xFFFF);
            }
    }
};

// Subtract this time from that of a whole-mode painter to estimate what the painter's own drawing
// costs.
void BM_WholeModeBaseline(benchmark::State& state) {
    runFilterCommandBench(state, [] { return std::make_unique<WholeModeBaselineEngine>(); });
}
BENCHMARK(BM_WholeModeBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
