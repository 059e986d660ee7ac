#include "filters/strokes/scratch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "filters/common/runtime_random.h"
#include "filters/strokes/stroke_row_bands.h"

namespace {

constexpr size_t kScratchInlinePlanes = 4;
constexpr int32_t kScratchInlineFlags = 64;

// A scratch as drawn: its centre, its half length n, its colour and one flip flag a row pair
// (bit i for rows y0 -+ i). Planes past the fourth and flags past 63 are kept in the batch's
// extra list, colours first.
struct ScratchStroke {
    int32_t x0, y0, n;
    uint32_t extra;
    uint64_t flags;
    std::array<uint16_t, kScratchInlinePlanes> colour;
};

// n copies of value from at: eight at a time, the last eight overlapping the ones before.
void scratchFill(uint16_t* at, size_t n, uint16_t value) {
    if (n < 8) {
        std::fill_n(at, n, value);
        return;
    }
    std::array<uint16_t, 8> lanes{};
    lanes.fill(value);
    for (size_t i = 0; i + 8 <= n; i += 8) std::memcpy(at + i, lanes.data(), sizeof lanes);
    std::memcpy(at + n - 8, lanes.data(), sizeof lanes);
}

// One band on row y from start: 2h pixels when wholly inside, else the clipped 2h + 1.
void scratchBand(const EffectRegion& p, const ScratchStroke& s, const uint16_t* extra,
                 int64_t start, int64_t y, int32_t half) {
    int64_t from = start, to = start + 2 * half - 1;
    if (!(start >= 0 && start + 2 * half < p.width)) {
        from = std::max<int64_t>(start, 0);
        to = std::min<int64_t>(start + 2 * half, p.width - 1);
    }
    if (from > to) return;
    const int64_t at = p.at(from, y);
    const auto n = static_cast<size_t>(to - from + 1);
    for (size_t c = 0; c < p.result.size(); ++c)
        scratchFill(p.result[c] + at, n,
                    c < kScratchInlinePlanes ? s.colour[c] : extra[c - kScratchInlinePlanes]);
}

// The bands of one scratch on rows top .. end - 1 (rows of the region): row y0 - i above and
// y0 + i below, each leaning the way its flag says. The two at i = 0 are the same band.
void scratchRows(const EffectRegion& p, const ScratchStroke& s, const std::vector<uint16_t>& extras,
                 int32_t half, int64_t top, int64_t end) {
    const int64_t x0 = s.x0, y0 = s.y0;
    const uint16_t* extra = extras.data() + s.extra;
    const uint16_t* extraFlags =
        extra + (p.result.size() - std::min(p.result.size(), kScratchInlinePlanes));
    // The lean of row pair i: +i normally, -i when flipped.
    auto lean = [&](int64_t i) {
        const bool flipped = i < kScratchInlineFlags ? (s.flags >> i & 1) != 0
                                                     : extraFlags[i - kScratchInlineFlags] != 0;
        return flipped ? -i : i;
    };
    for (int64_t i = std::max<int64_t>(y0 - end + 1, 0); i <= std::min<int64_t>(y0 - top, s.n); ++i)
        scratchBand(p, s, extra, x0 + lean(i) - half, y0 - i, half);
    for (int64_t i = std::max<int64_t>(top - y0, 1); i <= std::min<int64_t>(end - 1 - y0, s.n); ++i)
        scratchBand(p, s, extra, x0 - lean(i) - half, y0 + i, half);
}

}  // namespace

void renderScratches(const ScratchParams& params, const EffectRegion& p,
                     const std::function<void()>& step, const StrokeBatching& batching) {
    const int32_t w = p.width, h = p.height;
    const int32_t rounds = h / 20;
    if (rounds <= 0 || w <= 0) return;
    const int32_t k = params.base, half = params.half;
    const size_t planes = p.result.size();
    StrokeRowBands<ScratchStroke> bands(h,
                                        strokeBandRows(batching, w, static_cast<int32_t>(planes)));
    const int32_t roundsPerBatch = strokeRoundsPerBatch(batching, bands.bandRows(), w,
                                                        4 * int64_t{std::max(k, 0)} + 1, rounds);
    std::vector<uint16_t> extras;
    std::vector<ScratchStroke> batch;
    for (int32_t first = 0; first < rounds; first += roundsPerBatch) {
        const int32_t batchRounds = std::min(roundsPerBatch, rounds - first);
        extras.clear();
        batch.clear();
        bands.clear();
        for (int64_t s = 0; s < int64_t{batchRounds} * w; ++s) {
            ScratchStroke scratch{};
            scratch.x0 = runtimeRandom() % w;
            scratch.y0 = runtimeRandom() % h;
            scratch.extra = static_cast<uint32_t>(extras.size());
            // Room for the planes past the fourth; the colours come in one pass below.
            extras.resize(extras.size() + (planes - std::min(planes, kScratchInlinePlanes)));
            scratch.n = k + runtimeRandom() % (k + 1);
            for (int32_t i = 0; i <= scratch.n; ++i) {
                const bool flipped = runtimeRandom() % 3 == 0;
                if (i < kScratchInlineFlags)
                    scratch.flags |= uint64_t{flipped} << i;
                else
                    extras.push_back(flipped);
            }
            batch.push_back(scratch);
        }
        // The colours of the whole batch in one tight pass, so their scattered reads overlap.
        // Every plane takes its own source value (the fourth of a four-plane layer too).
        for (ScratchStroke& scratch : batch) {
            const int64_t at = p.at(scratch.x0, scratch.y0);
            for (size_t c = 0; c < std::min(planes, kScratchInlinePlanes); ++c)
                scratch.colour[c] = p.source[c][at];
            for (size_t c = kScratchInlinePlanes; c < planes; ++c)
                extras[scratch.extra + c - kScratchInlinePlanes] = p.source[c][at];
        }
        for (const ScratchStroke& scratch : batch)
            bands.add(scratch, int64_t{scratch.y0} - scratch.n, int64_t{scratch.y0} + scratch.n);
        bands.paint(batchRounds, step,
                    [&](int64_t top, int64_t end, std::span<const ScratchStroke> list) {
                        for (const ScratchStroke& scratch : list)
                            scratchRows(p, scratch, extras, half, top, end);
                    });
    }
}

bool FilterScratchWithData::processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                                        const JQ::Pinsel::FilterRows& rows) {
    const EffectRegion planes = effectRegionOf(work, rows);
    progressBegin(engine, planes.height / 20);
    renderScratches(params_, planes, [&] { progressStep(engine, 1); });
    markRegionRows(*this, work, rows, 0, planes.height - 1);
    progressEnd(engine);
    return true;
}
