// Per-pixel cost of the colour-matching lookups, and the coarse RGB -> CMYK lookup beside lcms2
// running the same 17-point grid as a device link.

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/default_tables.h"

namespace {

constexpr int kPixels = 4096;

// The default tables installed once for every benchmark.
const JQ::ColorMatchTables& installedTables() {
    // Filled first and then passed to initColorMatchTables, once, on the first call. The
    // benchmarks call this before their loops, so the set-up is not timed.
    static JQ::ColorMatchTables tables = [] {
        JQ::ColorMatchTables t;
        JQ::fillDefaultColorMatchTables(t);
        JQ::cmm::initColorMatchTables(t);
        return t;
    }();
    return tables;
}

// Interleaved 16-bit pixels of `channels` samples from a fixed generator.
std::vector<uint16_t> noisePixels(int channels, uint32_t seed) {
    std::vector<uint16_t> v(static_cast<size_t>(kPixels) * channels);
    for (auto& s : v) {
        // A linear congruential step that wraps at 32 bits. Only the upper half is used, because
        // the low bits of such a generator repeat after short periods. Seed 1 gives 1015568748,
        // hence a first sample of 15496.
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<uint16_t>(seed >> 16);
    }
    return v;
}

template <auto Lookup>
void BM_RgbToCmyk(benchmark::State& state) {
    // Called only for its effect: the lookups take no table argument, so the tables have to be
    // installed beforehand.
    installedTables();
    const auto in = noisePixels(3, 1);
    std::vector<uint16_t> out(kPixels * 4);
    for (auto _ : state) {
        // Three samples in and four out per pixel: pixel 2 reads in[6] to in[8] and writes out[8]
        // to out[11].
        for (int i = 0; i < kPixels; ++i)
            Lookup(in[i * 3], in[i * 3 + 1], in[i * 3 + 2], &out[i * 4], &out[i * 4 + 1],
                   &out[i * 4 + 2], &out[i * 4 + 3]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_RgbToCmyk<JQ::cmm::rgbToCmyk16>)->Name("BM_RgbToCmyk16");
BENCHMARK(BM_RgbToCmyk<JQ::cmm::rgbToCmyk16Fine>)->Name("BM_RgbToCmyk16Fine");

template <auto Lookup>
void BM_CmykToRgb(benchmark::State& state) {
    installedTables();
    const auto in = noisePixels(4, 2);
    std::vector<uint16_t> out(kPixels * 3);
    for (auto _ : state) {
        // The reverse layout, four samples in and three out. The lookup is a template argument, so
        // the call goes to a function known at compile time and not through a pointer.
        for (int i = 0; i < kPixels; ++i)
            Lookup(in[i * 4], in[i * 4 + 1], in[i * 4 + 2], in[i * 4 + 3], &out[i * 3],
                   &out[i * 3 + 1], &out[i * 3 + 2]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_CmykToRgb<JQ::cmm::cmykToRgb16>)->Name("BM_CmykToRgb16");
BENCHMARK(BM_CmykToRgb<JQ::cmm::cmykToRgb16Fine>)->Name("BM_CmykToRgb16Fine");

template <auto Lookup>
void BM_MatchRgb(benchmark::State& state) {
    installedTables();
    const auto in = noisePixels(3, 3);
    std::vector<uint16_t> px;
    for (auto _ : state) {
        // The lookup overwrites its pixels, so each iteration starts from a fresh copy; otherwise
        // later rounds would match colours already matched. Copying the 12288 samples is part of
        // the measured time.
        px = in;
        for (int i = 0; i < kPixels; ++i) Lookup(&px[i * 3], &px[i * 3 + 1], &px[i * 3 + 2]);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_MatchRgb<JQ::cmm::matchRgbTable5>)->Name("BM_MatchRgbTable5");
BENCHMARK(BM_MatchRgb<JQ::cmm::matchRgbTable7Fine>)->Name("BM_MatchRgbTable7Fine");

void BM_GamutTest(benchmark::State& state) {
    installedTables();
    const auto in = noisePixels(3, 4);
    for (auto _ : state) {
        // Adding up the answers gives the loop a result that DoNotOptimize can hold on to, so the
        // tests cannot be dropped.
        int inside = 0;
        for (int i = 0; i < kPixels; ++i)
            inside += JQ::cmm::isInCmykGamut(in[i * 3], in[i * 3 + 1], in[i * 3 + 2]);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_GamutTest);

// A device link RGB -> CMYK holding the tables' 17-point grid (widened to 16 bits).
cmsHTRANSFORM peerTransform(const JQ::ColorMatchTables& tables) {
    // The loops below write 17 * 17 * 17 * 4 = 19652 entries, which this size has to cover.
    std::vector<cmsUInt16Number> table(static_cast<size_t>(JQ::kGrid3Nodes) * 4);
    // lcms2 varies the last input fastest; our grids vary R (the first) fastest.
    size_t at = 0;
    // Nested so that b changes fastest in the output, while the source index keeps r fastest. The
    // node r = 1, g = 2, b = 3 is read from 3608 on and written from 1304 on. The factor 257 maps
    // 0..255 onto 0..65535 exactly.
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b)
                for (int ch = 0; ch < 4; ++ch)
                    table[at++] = static_cast<cmsUInt16Number>(
                        tables.rgbToCmyk.data()[((b * 17 + g) * 17 + r) * 4 + ch] * 257);
    cmsHPROFILE link = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(link, 4.3);
    cmsSetDeviceClass(link, cmsSigLinkClass);
    // In a device link the colour space is the input side and the PCS field the output side, so
    // these two must agree with the 3 inputs and 4 outputs of the pipeline.
    cmsSetColorSpace(link, cmsSigRgbData);
    cmsSetPCS(link, cmsSigCmykData);
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 4);
    cmsPipelineInsertStage(pipeline, cmsAT_END,
                           cmsStageAllocCLut16bit(nullptr, 17, 3, 4, table.data()));
    // The profile stores its own copy of the pipeline, so ours is freed right after.
    cmsWriteTag(link, cmsSigAToB0Tag, pipeline);
    cmsPipelineFree(pipeline);
    // The link already describes both ends, so there is no output profile. The transform stays
    // usable once the profile is closed; it is null on failure, which the caller must check, and
    // the caller has to delete it.
    cmsHTRANSFORM transform =
        cmsCreateTransform(link, TYPE_RGB_16, nullptr, TYPE_CMYK_16, INTENT_PERCEPTUAL, 0);
    cmsCloseProfile(link);
    return transform;
}

// Counts only the time this thread spends on a processor, so being preempted by other work does
// not lengthen a measurement.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Ours and lcms2 back to back each iteration over the same pixels, each timed by the thread's
// processor time; the reported time is ours, the counters give both and their ratio.
void BM_RgbToCmyk16VsLcms2(benchmark::State& state) {
    const JQ::ColorMatchTables& tables = installedTables();
    cmsHTRANSFORM peer = peerTransform(tables);
    if (!peer) {
        state.SkipWithError("lcms2 refused the device link");
        return;
    }
    const auto in = noisePixels(3, 5);
    std::vector<uint16_t> ours(kPixels * 4), theirs(kPixels * 4);
    // The minima start far above any real duration, so the first iteration replaces them.
    double sumOurs = 0, sumPeer = 0, bestOurs = 1e30, bestPeer = 1e30;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        for (int i = 0; i < kPixels; ++i)
            JQ::cmm::rgbToCmyk16(in[i * 3], in[i * 3 + 1], in[i * 3 + 2], &ours[i * 4],
                                 &ours[i * 4 + 1], &ours[i * 4 + 2], &ours[i * 4 + 3]);
        benchmark::DoNotOptimize(ours.data());
        // Ends our span and starts the one of lcms2. The DoNotOptimize before it keeps our results
        // from being computed later or not at all.
        const double t1 = threadSeconds();
        cmsDoTransform(peer, in.data(), theirs.data(), kPixels);
        benchmark::DoNotOptimize(theirs.data());
        const double t2 = threadSeconds();
        sumOurs += t1 - t0, sumPeer += t2 - t1;
        bestOurs = std::min(bestOurs, t1 - t0), bestPeer = std::min(bestPeer, t2 - t1);
        // Needed on every iteration because the benchmark is registered with UseManualTime; the
        // reported time comes from these values alone.
        state.SetIterationTime(t1 - t0);
    }
    cmsDeleteTransform(peer);
    const double n = static_cast<double>(state.iterations());
    // Microseconds for one pass over the 4096 pixels, averaged over the iterations.
    state.counters["ours_us"] = 1e6 * sumOurs / n;
    state.counters["peer_us"] = 1e6 * sumPeer / n;
    // Below 1 means ours is faster: 50 us against 100 us gives 0.5. best_ratio divides the two
    // shortest passes, possibly from different iterations, so single slow rounds hardly affect it.
    state.counters["ratio"] = sumOurs / sumPeer;
    state.counters["best_ratio"] = bestOurs / bestPeer;
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_RgbToCmyk16VsLcms2)->UseManualTime();

}  // namespace
