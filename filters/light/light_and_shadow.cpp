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

void ShadowBand::buildMap(const uint16_t* coverage, int64_t stride, int32_t width, int32_t height) {
    const int32_t w = mapWidth(width);
    if (w != width_ || map_.size() != static_cast<size_t>(w) * kRows) {
        map_.assign(static_cast<size_t>(w) * kRows, 0);
        width_ = w;
    }
    bool uniform = true;
    for (int32_t y = 0; y < kRows; ++y) {
        const uint16_t* in = coverage + (y - kBorder) * stride - kBorder;
        uint8_t* out = map_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int32_t x = 0; x < w; ++x) out[x] = static_cast<uint8_t>(255 - (in[x] >> 8));
        uniform = uniform && std::all_of(out, out + w, [&](uint8_t v) { return v == map_[0]; });
    }
    // A uniform map stays uniform where the stencils read it, since the map's own edge lies
    // beyond the blur's reach of those rows and columns: the shade is 0 everywhere.
    flat_ = uniform;
    if (uniform) return;
    const std::vector<int32_t> weights = shadowBlurWeights(height);
    const int32_t r = static_cast<int32_t>(weights.size() / 2);
    int32_t total = 0;
    for (int32_t v : weights) total += v;
    const auto at = [&](int32_t x, int32_t y) -> uint8_t& {
        return map_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    // Rows, then columns; outside the map counts as 255.
    line_.assign(static_cast<size_t>(std::max(w, static_cast<int32_t>(kRows))), 0);
    for (int32_t y = 0; y < kRows; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            int32_t sum = 0;
            for (int32_t k = -r; k <= r; ++k) {
                const int32_t weight = weights[static_cast<size_t>(k + r)];
                if (weight == 0) continue;
                const int32_t p = x + k;
                sum += weight * (p >= 0 && p < w ? at(p, y) : 255);
            }
            line_[static_cast<size_t>(x)] = sum / total;
        }
        for (int32_t x = 0; x < w; ++x)
            at(x, y) = static_cast<uint8_t>(line_[static_cast<size_t>(x)]);
    }
    std::vector<int32_t> column(kRows);
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < kRows; ++y) {
            int32_t sum = 0;
            for (int32_t k = -r; k <= r; ++k) {
                const int32_t weight = weights[static_cast<size_t>(k + r)];
                if (weight == 0) continue;
                const int32_t p = y + k;
                sum += weight * (p >= 0 && p < kRows ? at(x, p) : 255);
            }
            column[static_cast<size_t>(y)] = sum / total;
        }
        for (int32_t y = 0; y < kRows; ++y)
            at(x, y) = static_cast<uint8_t>(column[static_cast<size_t>(y)]);
    }
}

void ShadowBand::shade(const uint16_t* coverage, int64_t stride, int32_t width,
                       std::span<uint16_t* const> channels, int32_t stencil, int32_t factor,
                       double scale) const {
    if (flat_) return;
    const ShadowStencil& k = shadowStencil(stencil);
    const auto w = static_cast<size_t>(width_);
    for (int32_t row = 0; row < kBandRows; ++row) {
        const uint16_t* cover = coverage + row * stride;
        for (int32_t col = 0; col < width; ++col) {
            if (cover[col] == 0) continue;
            int32_t sum = 0;
            for (int32_t dy = -kShadowReach; dy <= kShadowReach; ++dy) {
                const uint8_t* m = map_.data() + static_cast<size_t>(kBorder + row + dy) * w +
                                   static_cast<size_t>(kBorder + col);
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
