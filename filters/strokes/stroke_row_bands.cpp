/*
 * Picks how many rows a band holds and how many rounds a batch holds, and spreads progress steps
 * over the bands; computed sizes are 64-bit and clamped before they are narrowed.
 */
#include "filters/strokes/stroke_row_bands.h"

namespace {

constexpr int64_t kStrokeBandBytes = 512 * 1024;

}  // namespace

int32_t strokeBandRows(const StrokeBatching& batching, int32_t width, int32_t planes) {
    if (batching.bandRows > 0) return batching.bandRows;
    // At two bytes per sample, width 1000 with 4 planes makes 8000 bytes, so 65 rows.
    const int64_t rowBytes = std::max<int64_t>(int64_t{width} * planes * 2, 1);
    return static_cast<int32_t>(std::clamp<int64_t>(kStrokeBandBytes / rowBytes, 8, 1 << 20));
}

int32_t strokeRoundsPerBatch(const StrokeBatching& batching, int32_t bandRows, int64_t perRound,
                             int64_t rowsPerStroke, int32_t rounds) {
    // A stroke over r rows crosses at most (r - 1) / bandRows + 2 bands.
    const int64_t perStroke = std::max<int64_t>(rowsPerStroke - 1, 0) / bandRows + 2;
    const int64_t perBatchRound = std::max<int64_t>(perRound, 1) * perStroke;
    return static_cast<int32_t>(
        std::clamp<int64_t>(batching.entriesPerBatch / perBatchRound, 1, std::max(rounds, 1)));
}

void strokeBandSteps(int32_t rounds, int32_t band, int32_t count,
                     const std::function<void()>& step) {
    // A band starts where the previous one stopped: 10 rounds over 3 bands give 3, 3 and 4 steps.
    const int64_t before = int64_t{rounds} * band / count;
    const int64_t due = int64_t{rounds} * (band + 1) / count;
    for (int64_t k = before; k < due; ++k) step();
}
