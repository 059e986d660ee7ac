#include "filters/third/engines/filter_kyoku_zahyo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/pinsel/engine.h"
#include "filters/third/engines/packed_bilinear_source.h"

namespace {

constexpr float kPolarRadiansPerDegree = 0.01745329277777778f;

// A divisor of 0 (an area one pixel wide or high) counts as 1.
float polarDivisor(float value) {
    return value == 0.0f ? 1.0f : value;
}

}  // namespace

PolarPoint polarSourcePoint(int32_t mode, int32_t w, int32_t h, int32_t j, int32_t i) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float radius = polarDivisor(static_cast<float>(std::max(w - 1, h - 1)) * 0.5f);
    if (mode == FilterKyokuZahyo::kFromPolar) {
        const float angle =
            static_cast<float>(j) * 359.0f / polarDivisor(static_cast<float>(w - 1));
        const float rho = static_cast<float>(i) * radius / polarDivisor(static_cast<float>(h - 1));
        float dx = rho * std::sin(angle * kPolarRadiansPerDegree);
        float dy = rho * std::cos(angle * kPolarRadiansPerDegree);
        if (w > h)
            dy = dy * fh / fw;
        else
            dx = dx * fw / fh;
        return {fw * 0.5f - dx, fh * 0.5f - dy};
    }
    float wx = static_cast<float>(w / 2 - j), wy = static_cast<float>(h / 2 - i);
    if (w > h)
        wy = wy * fw / fh;
    else
        wx = wx * fh / fw;
    float t = 0.0f;
    if (wx != 0.0f || wy != 0.0f) {
        t = std::atan2(wy, -wx);
        if (t != 0.0f) t = t * (180.0f / 3.1415927f);
        if (t < 0.0f) t += 360.0f;
    }
    float a = t + 270.0f;
    if (a >= 360.0f) a -= 360.0f;
    a = a * 0.9972222447395325f;
    return {static_cast<float>(w - 1) * a * 0.0027777778f,
            static_cast<float>(h - 1) * std::sqrt(wx * wx + wy * wy) / radius};
}

void FilterKyokuZahyo::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    const int32_t w = std::abs(work.right - work.left) + 1;
    const int32_t h = std::abs(work.bottom - work.top) + 1;
    sampleWidth = work.right + 1;
    sampleHeight = work.bottom + 1;
    // Rows of the result sweep circles across the source: a copy with each pixel's values side by
    // side fetches far fewer cache lines per sample than the separate planes.
    const PackedBilinearSource source(*this);
    std::vector<uint16_t> colour(static_cast<size_t>(std::max(source.channelCount(), 0)), 0);
    // The usual area lies inside the work rectangle: its rows are written straight and marked
    // whole; otherwise each pixel is written only where it is inside.
    const bool allInside =
        inside({work.left, work.top}) && inside({work.left + w - 1, work.top + h - 1});
    // A row's source points first, so that each sample's neighbours can be fetched a few samples
    // ahead: the points lie far apart, and the fetches then overlap.
    constexpr int32_t kAhead = 8;
    std::vector<PolarPoint> points(static_cast<size_t>(w));
    progressBegin(engine, h);
    for (int32_t i = 0; i < h; ++i) {
        const int64_t rowAt = allInside ? pixIndex({work.left, work.top + i}) : 0;
        for (int32_t j = 0; j < w; ++j) {
            const PolarPoint from = polarSourcePoint(mode, w, h, j, i);
            points[static_cast<size_t>(j)] = {from.x + static_cast<float>(work.left),
                                              from.y + static_cast<float>(work.top)};
        }
        for (int32_t j = 0; j < std::min(kAhead, w); ++j)
            source.prefetch(points[static_cast<size_t>(j)].x, points[static_cast<size_t>(j)].y);
        for (int32_t j = 0; j < w; ++j) {
            if (j + kAhead < w) {
                const PolarPoint& later = points[static_cast<size_t>(j + kAhead)];
                source.prefetch(later.x, later.y);
            }
            const PolarPoint& from = points[static_cast<size_t>(j)];
            std::fill(colour.begin(), colour.end(), uint16_t{0});
            const uint16_t opacity = source.sample(from.x, from.y, colour);
            const IntPoint p{work.left + j, work.top + i};
            if (!allInside && !inside(p)) continue;
            const int64_t at = allInside ? rowAt + j : pixIndex(p);
            for (size_t c = 0; c < colour.size(); ++c) dstPlanes[c][at] = colour[c];
            dstOpacity[at] = opacity;
            if (!allInside) markPoint(p, true);
        }
        if (allInside) {
            BoundRect row;
            row.set(work.left, work.top + i, work.left + w - 1, work.top + i, false);
            markRect(row, true);
        }
        progressStep(engine, 1);
    }
    progressEnd(engine);
}
