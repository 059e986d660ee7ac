#include "filters/light/light_and_shadow.h"

#include <algorithm>
#include <cmath>

namespace {

// By record light position: upper left, upper right, lower right, lower left.
constexpr std::array<ShadowStencil, 4> kShadowByPosition{{
    {{{0, 0, 6, -1, -1, 0, 0},
      {0, 6, 4, 3, -2, -1, 0},
      {6, 4, 1, 2, 2, -2, -1},
      {-1, 3, 2, 0, -5, -3, 0},
      {-1, -2, 2, -5, -4, -1, -1},
      {0, -1, -3, -3, -1, -1, 0},
      {0, 0, 0, 0, -1, 0, 0}}},
    {{{0, 0, -1, -1, 6, 0, 0},
      {0, -1, -2, 3, 4, 6, 0},
      {-1, -2, 2, 2, 1, 4, 6},
      {0, -3, -5, 0, 2, 3, -1},
      {-1, -1, -4, -5, 2, -2, -1},
      {0, -1, -2, -3, -3, -1, 0},
      {0, 0, 0, 0, 0, 0, 0}}},
    {{{0, 0, -1, 0, -1, 0, 0},
      {0, -1, -1, -3, -2, -1, 0},
      {-1, -1, -4, -5, 2, -2, -1},
      {0, -3, -5, 0, 2, 3, -1},
      {-1, -2, 2, 2, 1, 4, 6},
      {0, -1, -2, 3, 4, 6, 0},
      {0, 0, -1, -1, 6, 0, 0}}},
    {{{0, 0, -1, 0, -1, 0, 0},
      {0, -1, -2, -3, -1, -1, 0},
      {-1, -2, 2, -5, -4, -1, -1},
      {-1, 3, 2, 0, -5, -3, 0},
      {6, 4, 1, 2, 2, -2, -1},
      {0, 6, 4, 3, -2, -1, 0},
      {0, 0, 6, -1, -1, 0, 0}}},
}};

constexpr int32_t kShadowReach = 3;  // the stencils' reach around the pixel

}  // namespace

const ShadowStencil& shadowStencil(int32_t number) {
    // The engine numbers the lower two positions the other way round.
    static constexpr std::array<size_t, 4> kPositionOf{0, 1, 3, 2};
    return kShadowByPosition[kPositionOf[static_cast<size_t>(std::clamp(number, 0, 3))]];
}

std::vector<int32_t> shadowBlurWeights(int32_t height) {
    const int32_t r = 2 * height;
    const double sigma = (r + 1) / 3.0;
    std::vector<int32_t> w(static_cast<size_t>(2 * r + 1), 0);
    for (int32_t k = -(r - 2); k <= r - 2; ++k)
        w[static_cast<size_t>(k + r)] =
            static_cast<int32_t>(100.0 * std::exp(-(k * k) / (2 * sigma * sigma)) + 0.001);
    return w;
}

double shadowScale(int32_t height) {
    if (height < 3) return 255.0 * 6;
    return 255.0 / (height * static_cast<double>(0.8f)) * 6;
}

int32_t shadowStrengthFactor(int32_t strength) {
    return static_cast<int32_t>(strength * 131070 * static_cast<double>(0.01f) + 8192);
}

namespace {

// For every x of a row, the last index from x on that holds the same value.
void shadowSameRun(const uint8_t* row, int32_t from, int32_t to, int32_t* last) {
    last[to] = to;
    for (int32_t x = to - 1; x >= from; --x) last[x] = row[x] == row[x + 1] ? last[x + 1] : x;
}

}  // namespace

void ShadowBand::buildMap(const uint16_t* coverage, int64_t stride, int32_t width, int32_t height) {
    const int32_t w = mapWidth(width);
    if (w != width_ || map_.size() != static_cast<size_t>(w) * kRows) {
        map_.assign(static_cast<size_t>(w) * kRows, 0);
        same_.assign(static_cast<size_t>(w) * kRows, 0);
        blurred_.assign(static_cast<size_t>(w) * kRows, 0);
        width_ = w;
    }
    const auto rowAt = [&](std::vector<uint8_t>& v, int32_t y) {
        return v.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    };
    bool uniform = true;
    for (int32_t y = 0; y < kRows; ++y) {
        const uint16_t* in = coverage + (y - kBorder) * stride - kBorder;
        uint8_t* out = rowAt(map_, y);
        for (int32_t x = 0; x < w; ++x) out[x] = static_cast<uint8_t>(255 - (in[x] >> 8));
        uniform = uniform && std::all_of(out, out + w, [&](uint8_t v) { return v == map_[0]; });
    }
    // A uniform map stays uniform where the stencils read it: the shade is 0 everywhere.
    flat_ = uniform;
    if (uniform) return;
    const std::vector<int32_t> weights = shadowBlurWeights(height);
    const int32_t r = static_cast<int32_t>(weights.size() / 2);
    const int32_t reach = r - 2;  // the outer two weights on each side are 0
    if (reach <= 0) return;       // a single weight: the blur keeps the map
    int32_t total = 0;
    for (int32_t v : weights) total += v;
    // Only what the stencils read is blurred: rows and columns 29 .. band + 34 of the map, and
    // the rows the vertical pass reads around them. The windows then stay inside the map (the
    // border of 32 is wider than any reach), so positions outside it never take part. A window
    // of one value keeps it: the weighted mean of a constant is the constant.
    const int32_t firstRow = kBorder - kShadowReach,
                  lastRow = kBorder + kBandRows - 1 + kShadowReach;
    const int32_t firstColumn = kBorder - kShadowReach,
                  lastColumn = kBorder + width - 1 + kShadowReach;
    line_.assign(static_cast<size_t>(w), 0);
    std::vector<int32_t> last(static_cast<size_t>(w));
    for (int32_t y = firstRow - reach; y <= lastRow + reach; ++y) {
        uint8_t* row = rowAt(map_, y);
        shadowSameRun(row, firstColumn - reach, lastColumn + reach, last.data());
        for (int32_t x = firstColumn; x <= lastColumn; ++x) {
            if (last[static_cast<size_t>(x - reach)] >= x + reach) {
                line_[static_cast<size_t>(x)] = row[x];
                continue;
            }
            int32_t sum = 0;
            for (int32_t k = -reach; k <= reach; ++k)
                sum += weights[static_cast<size_t>(k + r)] * row[x + k];
            line_[static_cast<size_t>(x)] = sum / total;
        }
        for (int32_t x = firstColumn; x <= lastColumn; ++x)
            row[x] = static_cast<uint8_t>(line_[static_cast<size_t>(x)]);
    }
    // Down the columns: same_ holds, per position, whether the next row has the same value, so a
    // window is constant when none of its rows breaks the run.
    for (int32_t y = firstRow - reach; y < lastRow + reach; ++y) {
        const uint8_t* a = rowAt(map_, y);
        const uint8_t* b = rowAt(map_, y + 1);
        uint8_t* s = rowAt(same_, y);
        for (int32_t x = firstColumn; x <= lastColumn; ++x) s[x] = a[x] != b[x];
    }
    std::vector<int32_t> breaks(static_cast<size_t>(w), 0);
    // breaks[x]: rows in the window y - reach .. y + reach - 1 whose next row differs.
    for (int32_t y = firstRow - reach; y < firstRow + reach; ++y) {
        const uint8_t* s = rowAt(same_, y);
        for (int32_t x = firstColumn; x <= lastColumn; ++x) breaks[static_cast<size_t>(x)] += s[x];
    }
    for (int32_t y = firstRow; y <= lastRow; ++y) {
        uint8_t* out = rowAt(blurred_, y);
        for (int32_t x = firstColumn; x <= lastColumn; ++x) {
            if (breaks[static_cast<size_t>(x)] == 0) {
                out[x] = rowAt(map_, y)[x];
                continue;
            }
            int32_t sum = 0;
            for (int32_t k = -reach; k <= reach; ++k)
                sum += weights[static_cast<size_t>(k + r)] * rowAt(map_, y + k)[x];
            out[x] = static_cast<uint8_t>(sum / total);
        }
        if (y == lastRow) break;
        // Slide the window one row down.
        const uint8_t* leaving = rowAt(same_, y - reach);
        const uint8_t* entering = rowAt(same_, y + reach);
        for (int32_t x = firstColumn; x <= lastColumn; ++x)
            breaks[static_cast<size_t>(x)] += entering[x] - leaving[x];
    }
    for (int32_t y = firstRow; y <= lastRow; ++y)
        std::copy(rowAt(blurred_, y) + firstColumn, rowAt(blurred_, y) + lastColumn + 1,
                  rowAt(map_, y) + firstColumn);
}

void ShadowBand::shade(const uint16_t* coverage, int64_t stride, int32_t width,
                       std::span<uint16_t* const> channels, int32_t stencil, int32_t factor,
                       double scale) {
    if (flat_) return;
    const ShadowStencil& k = shadowStencil(stencil);
    const auto w = static_cast<size_t>(width_);
    // A 7 x 7 neighbourhood of one value gives 0 (every stencil sums to 0): per map row the run
    // of equal values tells whether the row's seven values agree.
    const int32_t firstRow = kBorder - kShadowReach,
                  lastRow = kBorder + kBandRows - 1 + kShadowReach;
    const int32_t firstColumn = kBorder - kShadowReach,
                  lastColumn = kBorder + width - 1 + kShadowReach;
    runs_.assign(w * kRows, 0);
    for (int32_t y = firstRow; y <= lastRow; ++y)
        shadowSameRun(map_.data() + static_cast<size_t>(y) * w, firstColumn, lastColumn,
                      runs_.data() + static_cast<size_t>(y) * w);
    for (int32_t row = 0; row < kBandRows; ++row) {
        const uint16_t* cover = coverage + row * stride;
        for (int32_t col = 0; col < width; ++col) {
            if (cover[col] == 0) continue;
            const int32_t mx = kBorder + col;
            bool level = true;
            const uint8_t centre =
                map_[static_cast<size_t>(kBorder + row) * w + static_cast<size_t>(mx)];
            for (int32_t dy = -kShadowReach; dy <= kShadowReach && level; ++dy) {
                const size_t at = static_cast<size_t>(kBorder + row + dy) * w;
                level = runs_[at + static_cast<size_t>(mx - kShadowReach)] >= mx + kShadowReach &&
                        map_[at + static_cast<size_t>(mx)] == centre;
            }
            if (level) continue;
            int32_t sum = 0;
            for (int32_t dy = -kShadowReach; dy <= kShadowReach; ++dy) {
                const uint8_t* m = map_.data() + static_cast<size_t>(kBorder + row + dy) * w +
                                   static_cast<size_t>(mx);
                const auto& weights = k[static_cast<size_t>(dy + kShadowReach)];
                for (int32_t dx = -kShadowReach; dx <= kShadowReach; ++dx)
                    sum += weights[static_cast<size_t>(dx + kShadowReach)] * m[dx];
            }
            const int32_t p = sum / 13;
            if (p == 0) continue;
            const auto d = static_cast<int64_t>(static_cast<double>(int64_t{p} * factor) / scale);
            for (uint16_t* plane : channels) {
                uint16_t& c = plane[row * stride + col];
                c = static_cast<uint16_t>(std::clamp<int64_t>(c + d, 0, 65535));
            }
        }
    }
}

FilterLightAndShadowWithData::FilterLightAndShadowWithData(int32_t height, int32_t strength,
                                                           int32_t stencil)
    : FilterCommonBuff("陰影"),
      height_(height),
      stencil_(stencil),
      factor_(shadowStrengthFactor(strength)) {}

void FilterLightAndShadowWithData::margins(JQ::Pinsel::FilterMargins& m) {
    m.top = ShadowBand::kBorder;
    m.bottom = 2 * ShadowBand::kBorder;
    m.left = m.right = ShadowBand::kBorder;
    m.rowStep = ShadowBand::kBandRows;
    m.commitMode = 1;
}

bool FilterLightAndShadowWithData::processRows(JQ::Pinsel::Engine&, const ::BoundRect&,
                                               const JQ::Pinsel::FilterRows& rows) {
    band_.buildMap(rows.coverage, rows.stride, rows.width, height_);
    const int32_t channels = rows.channelCount();
    if (channels != 1 && channels != 3) return true;
    band_.shade(rows.coverage, rows.stride, rows.width, rows.result, stencil_, factor_,
                shadowScale(height_));
    return true;
}
