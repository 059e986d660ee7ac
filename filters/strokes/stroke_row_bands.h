#pragma once
// Many small random strokes drawn band of rows by band of rows: every stroke is copied into the
// list of each band it crosses, in drawing order, and the bands are painted one after the other, so
// a band's pixels stay in cache while all its strokes land on it. A pixel still ends with the
// colour of the last stroke over it, exactly as when each stroke is drawn whole in turn.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// How the stroke engines split their work: rows per band (0: chosen from the region's row size)
// and the most band entries one batch of strokes may list before it is painted.
struct StrokeBatching {
    int32_t bandRows = 0;
    int64_t entriesPerBatch = int64_t{1} << 19;
};

// Rows per band for rows of the given width and plane count: about half the L2 cache, at least 8.
int32_t strokeBandRows(const StrokeBatching& batching, int32_t width, int32_t planes);
// Rounds of perRound strokes, each crossing at most rowsPerStroke rows, that fit one batch.
int32_t strokeRoundsPerBatch(const StrokeBatching& batching, int32_t bandRows, int64_t perRound,
                             int64_t rowsPerStroke, int32_t rounds);
// Calls step so that after band b of count, rounds * (b + 1) / count steps have been given.
void strokeBandSteps(int32_t rounds, int32_t band, int32_t count,
                     const std::function<void()>& step);

template <class Stroke>
class StrokeRowBands {
  public:
    StrokeRowBands(int32_t height, int32_t bandRows)
        : height_(std::max(height, 0)),
          bandRows_(std::max(bandRows, 1)),
          bands_(static_cast<size_t>((height_ + bandRows_ - 1) / bandRows_)) {}
    int32_t bandRows() const { return bandRows_; }
    void clear() {
        for (std::vector<Stroke>& band : bands_) band.clear();
    }
    // Lists stroke under every band rows top .. bottom cross; rows outside the region are left out.
    void add(const Stroke& stroke, int64_t top, int64_t bottom) {
        top = std::max<int64_t>(top, 0);
        bottom = std::min<int64_t>(bottom, int64_t{height_} - 1);
        for (int64_t band = top / bandRows_; top <= bottom && band <= bottom / bandRows_; ++band)
            bands_[static_cast<size_t>(band)].push_back(stroke);
    }
    // Paints every band in turn with paint(first row, end row, its strokes in drawing order),
    // giving rounds steps spread over the bands.
    template <class Paint>
    void paint(int32_t rounds, const std::function<void()>& step, Paint&& paint) const {
        const auto count = static_cast<int32_t>(bands_.size());
        for (int32_t band = 0; band < count; ++band) {
            const int64_t top = int64_t{band} * bandRows_;
            paint(top, std::min<int64_t>(top + bandRows_, height_),
                  std::span<const Stroke>(bands_[static_cast<size_t>(band)]));
            strokeBandSteps(rounds, band, count, step);
        }
        if (count == 0) strokeBandSteps(rounds, 0, 1, step);
    }

  private:
    int32_t height_, bandRows_;
    std::vector<std::vector<Stroke>> bands_;
};
