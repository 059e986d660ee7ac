#include "filters/blurs/filter_motion_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/blurs/blur_angles.h"

namespace {

// One traversal: lines of n positions; position p of line l is the pixel (x, y) below.
struct MotionTraversal {
    bool rows = true;      // lines are rows (else columns)
    bool reverse = false;  // lines run from the last row (column) to the first
    int32_t lines = 0, n = 0;
};

class MotionRun {
  public:
    MotionRun(const EffectRegion& region, const MotionTraversal& t, int32_t kFixed)
        : r_(region), t_(t), channels_(region.channelCount()), k_(kFixed) {
        const size_t entries = static_cast<size_t>(t.n) + 2;
        history_.assign(entries * static_cast<size_t>(channels_), 0);
        opacity_.assign(entries, 0);
        pixel_.assign(static_cast<size_t>(channels_), 0);
    }

    int64_t indexOf(int32_t line, int32_t p) const {
        const int32_t l = t_.reverse ? t_.lines - 1 - line : line;
        return t_.rows ? r_.at(p, l) : r_.at(l, p);
    }

    // The source opacity and the channels (zeros when transparent) at an index.
    uint16_t read(int64_t at) {
        const uint16_t o = r_.sourceOpacity[at];
        for (int32_t c = 0; c < channels_; ++c)
            pixel_[static_cast<size_t>(c)] = o != 0 ? r_.source[c][at] : 0;
        return o;
    }

    void store(size_t entry, uint16_t o) {
        opacity_[entry] = o;
        std::copy(pixel_.begin(), pixel_.end(),
                  history_.begin() + static_cast<int64_t>(entry) * channels_);
    }

    void copyEntry(size_t to, size_t from) {
        opacity_[to] = opacity_[from];
        std::copy_n(history_.begin() + static_cast<int64_t>(from) * channels_, channels_,
                    history_.begin() + static_cast<int64_t>(to) * channels_);
    }

    void startLine() {
        for (int32_t p = 0; p < t_.n; ++p) {
            const int64_t at = indexOf(0, p);
            const uint16_t o = read(at);
            for (int32_t c = 0; c < channels_; ++c)
                r_.result[c][at] = pixel_[static_cast<size_t>(c)];
            r_.resultOpacity[at] = o;
            store(static_cast<size_t>(p) + 1, o);
        }
        copyEntry(0, 1);
        copyEntry(static_cast<size_t>(t_.n) + 1, static_cast<size_t>(t_.n));
    }

    // Moves the history one place along the line's order and refills the freed end.
    void shift(int32_t line, bool descending) {
        const auto n = static_cast<size_t>(t_.n);
        if (descending) {
            for (size_t i = n + 1; i-- > 0;) copyEntry(i + 1, i);
            store(0, read(indexOf(line, 0)));
        } else {
            for (size_t i = 0; i <= n; ++i) copyEntry(i, i + 1);
            store(n + 1, read(indexOf(line, t_.n - 1)));
        }
    }

    // Blends every pixel of a line in the line's order; a is the sideways fraction (of 16384).
    void blendLine(int32_t line, bool descending, int32_t a) {
        const int64_t base = indexOf(line, 0);
        const int64_t delta = t_.rows ? 1 : r_.stride;
        const int32_t step = descending ? -1 : 1;
        const auto channels = static_cast<size_t>(channels_);
        for (int32_t j = 0, p = descending ? t_.n - 1 : 0; j < t_.n; ++j, p += step) {
            const int64_t at = base + p * delta;
            const int32_t o = r_.sourceOpacity[at];
            const auto e = static_cast<size_t>(p + 1);
            const auto ne = static_cast<size_t>(p + 1 + step);
            const int32_t l = opacity_[e], h = opacity_[ne];
            const auto pOp = static_cast<uint16_t>(l + ((h - l) * a >> 14));
            if (o + pOp != 0) {
                uint16_t* f = history_.data() + e * channels;
                const uint16_t* nb = history_.data() + ne * channels;
                for (size_t c = 0; c < channels; ++c) {
                    const int32_t fc = f[c], cc = o != 0 ? r_.source[c][at] : 0;
                    f[c] = static_cast<uint16_t>(fc + ((cc - fc) * k_ >> 14));
                    const int32_t d = static_cast<uint16_t>(fc + ((nb[c] - fc) * a >> 14));
                    r_.result[c][at] = static_cast<uint16_t>(d + ((cc - d) * k_ >> 14));
                }
            }
            opacity_[e] = static_cast<uint16_t>(l + ((o - l) * k_ >> 14));
            r_.resultOpacity[at] = opacity_[e];
        }
    }

  private:
    const EffectRegion& r_;
    MotionTraversal t_;
    int32_t channels_;
    int32_t k_;
    std::vector<uint16_t> history_;
    std::vector<uint16_t> opacity_;
    std::vector<uint16_t> pixel_;
};

}  // namespace

void FilterMotionBlur::renderRegion(const EffectRegion& region, EffectProgress& progress) {
    const int32_t w = region.width, h = region.height;
    const double a = angle * kBlurDegree;
    const auto dirX = static_cast<float>(-100.0 * std::sin(a));
    const auto dirY = static_cast<float>(100.0 * std::cos(a));
    const int32_t q = static_cast<int32_t>(angle) / 45;

    MotionTraversal t;
    t.rows = q == 0 || q == 7 || q == 3 || q == 4;
    t.reverse = q == 0 || q == 7 || q == 5 || q == 6;
    t.lines = t.rows ? h : w;
    t.n = t.rows ? w : h;
    const float s = t.rows ? dirX / dirY : dirY / dirX;
    const bool descending = (q >= 1 && q <= 4) ? s > 0 : s <= 0;

    progress.begin(t.lines);
    MotionRun run(region, t, kFixed);
    run.startLine();
    const float slope = std::fabs(s);
    float pos = slope;
    for (int32_t line = 1; line < t.lines; ++line) {
        if (std::trunc(pos) != std::trunc(pos - slope)) run.shift(line, descending);
        const float frac = pos - std::trunc(pos);
        const auto fixedFrac = static_cast<int32_t>(frac * 16384);
        run.blendLine(line, descending, fixedFrac);
        progress.step();
        pos += slope;
    }
    progress.end();
}

FilterMotionBlurWithData::FilterMotionBlurWithData(int32_t strength, int32_t direction)
    : FilterMotionBlur("モーションブラー") {
    // Every direction reduces into 0..359, so a traversal is always chosen.
    angle = static_cast<float>(reduceDegrees(int64_t{direction} - 90));
    const int64_t m = strength <= 50
                          ? int64_t{strength} * 2
                          : (strength <= 80 ? int64_t{strength} * 3 : int64_t{strength} * 5);
    // A strength of 0 or below (no dialog gives one) takes the nearer bound, without dividing.
    k = m > 0 ? 1.0f / static_cast<float>(m) : (m == 0 ? 0.9f : 0.0001f);
    if (k >= 0.9f) k = 0.9f;
    if (k < 0.0001f) k = 0.0001f;
    kFixed = static_cast<int32_t>(k * 16384);
}
