#include "filters/blurs/filter_motion_blur.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "filters/blurs/blur_angles.h"

namespace {

// One traversal: lines of n positions; position p of line l is the pixel (x, y) below.
struct MotionTraversal {
    bool rows = true;      // lines are rows (else columns)
    bool reverse = false;  // lines run from the last row (column) to the first
    int32_t lines = 0, n = 0;
};

// One line's planes, contiguous along the line's positions.
struct MotionLine {
    std::vector<const uint16_t*> source;
    const uint16_t* sourceOpacity = nullptr;
    std::vector<uint16_t*> result;
    uint16_t* resultOpacity = nullptr;
};

// Columns read one at a time would touch a cache line per pixel of every plane; they are copied
// in blocks into contiguous lines, blended there and copied back.
class MotionColumnBlock {
  public:
    static constexpr int32_t kColumns = 32;

    MotionColumnBlock(const EffectRegion& region, int32_t channels)
        : r_(region), channels_(channels), n_(region.height) {
        const auto plane = static_cast<size_t>(kColumns) * static_cast<size_t>(n_);
        source_.assign(plane * static_cast<size_t>(channels_ + 1), 0);
        result_.assign(plane * static_cast<size_t>(channels_ + 1), 0);
    }

    // Copies columns first .. first + count - 1 in.
    void load(int32_t first, int32_t count) {
        first_ = first;
        count_ = count;
        for (int32_t c = 0; c <= channels_; ++c) {
            gather(c < channels_ ? r_.source[c] : r_.sourceOpacity, sourcePlane(c));
            // Pixels the blend leaves alone keep what the result held.
            if (c < channels_) gather(r_.result[c], resultPlane(c));
        }
    }

    // Copies the blended columns back.
    void store() const {
        for (int32_t c = 0; c <= channels_; ++c)
            scatter(resultPlane(c), c < channels_ ? r_.result[c] : r_.resultOpacity);
    }

    // The planes of column x (inside the loaded block).
    void lineOf(int32_t x, MotionLine& line) {
        const int64_t offset = int64_t{x - first_} * n_;
        for (int32_t c = 0; c < channels_; ++c) {
            line.source[static_cast<size_t>(c)] = sourcePlane(c) + offset;
            line.result[static_cast<size_t>(c)] = resultPlane(c) + offset;
        }
        line.sourceOpacity = sourcePlane(channels_) + offset;
        line.resultOpacity = resultPlane(channels_) + offset;
    }

  private:
    uint16_t* sourcePlane(int32_t c) {
        return source_.data() + static_cast<size_t>(c) * kColumns * static_cast<size_t>(n_);
    }
    uint16_t* resultPlane(int32_t c) {
        return result_.data() + static_cast<size_t>(c) * kColumns * static_cast<size_t>(n_);
    }
    const uint16_t* resultPlane(int32_t c) const {
        return result_.data() + static_cast<size_t>(c) * kColumns * static_cast<size_t>(n_);
    }

    void gather(const uint16_t* plane, uint16_t* to) const {
        for (int32_t y = 0; y < n_; ++y) {
            const uint16_t* row = plane + r_.at(first_, y);
            if (y + kAhead < n_) __builtin_prefetch(row + kAhead * r_.stride);
            for (int32_t b = 0; b < count_; ++b) to[int64_t{b} * n_ + y] = row[b];
        }
    }
    void scatter(const uint16_t* from, uint16_t* plane) const {
        for (int32_t y = 0; y < n_; ++y) {
            uint16_t* row = plane + r_.at(first_, y);
            if (y + kAhead < n_) __builtin_prefetch(row + kAhead * r_.stride, 1);
            for (int32_t b = 0; b < count_; ++b) row[b] = from[int64_t{b} * n_ + y];
        }
    }

    // Rows are a page or more apart, beyond the hardware's prefetch: ask for them early.
    static constexpr int32_t kAhead = 16;

    const EffectRegion& r_;
    int32_t channels_, n_;
    int32_t first_ = 0, count_ = 0;
    std::vector<uint16_t> source_, result_;
};

// The history: n + 2 entries per line position (one beyond either end), kept channel by channel.
// A shift moves the window one entry along a longer buffer instead of moving the entries.
class MotionRun {
  public:
    MotionRun(const MotionTraversal& t, int32_t channels, int32_t kFixed, bool descending)
        : n_(t.n), channels_(channels), k_(kFixed), descending_(descending) {
        const auto entries = static_cast<size_t>(t.n) + 2 + static_cast<size_t>(t.lines);
        span_ = entries;
        history_.assign(entries * static_cast<size_t>(channels_ + 1), 0);
        // A descending shift moves the window down, an ascending one up.
        base_ = descending ? static_cast<size_t>(t.lines) : 0;
    }

    void startLine(const MotionLine& line) {
        for (int32_t c = 0; c <= channels_; ++c) {
            uint16_t* h = entries(c);
            const bool opacity = c == channels_;
            const uint16_t* from =
                opacity ? line.sourceOpacity : line.source[static_cast<size_t>(c)];
            uint16_t* to = opacity ? line.resultOpacity : line.result[static_cast<size_t>(c)];
            for (int32_t p = 0; p < n_; ++p) {
                const uint16_t v = opacity || line.sourceOpacity[p] != 0 ? from[p] : 0;
                to[p] = v;
                h[p + 1] = v;
            }
            h[0] = h[1];
            h[n_ + 1] = h[n_];
        }
    }

    // Moves the history one place along the line's order and refills the freed end.
    void shift(const MotionLine& line) {
        const int32_t p = descending_ ? 0 : n_ - 1;
        const int32_t slot = descending_ ? 0 : n_ + 1;
        if (descending_)
            --base_;
        else
            ++base_;
        const uint16_t o = line.sourceOpacity[p];
        for (int32_t c = 0; c < channels_; ++c)
            entries(c)[slot] = o != 0 ? line.source[static_cast<size_t>(c)][p] : 0;
        entries(channels_)[slot] = o;
    }

    // Blends every pixel of a line; a is the sideways fraction (of 16384). Each entry mixes with
    // its neighbour on the line's order before that neighbour is blended, so every channel runs
    // as its own pass with the opacity last.
    void blendLine(const MotionLine& line, int32_t a) {
        const uint16_t* op = entries(channels_);
        const uint16_t* sourceOpacity = line.sourceOpacity;
        if (descending_) {
            for (int32_t c = 0; c < channels_; ++c)
                blendChannel<-1>(entries(c), op, line.source[static_cast<size_t>(c)], sourceOpacity,
                                 line.result[static_cast<size_t>(c)], a);
            blendOpacity<-1>(entries(channels_), sourceOpacity, line.resultOpacity);
        } else {
            for (int32_t c = 0; c < channels_; ++c)
                blendChannel<1>(entries(c), op, line.source[static_cast<size_t>(c)], sourceOpacity,
                                line.result[static_cast<size_t>(c)], a);
            blendOpacity<1>(entries(channels_), sourceOpacity, line.resultOpacity);
        }
    }

  private:
    uint16_t* entries(int32_t c) {
        return history_.data() + static_cast<size_t>(c) * span_ + base_;
    }

    template <int32_t Step>
    void blendChannel(uint16_t* __restrict h, const uint16_t* __restrict op,
                      const uint16_t* __restrict src, const uint16_t* __restrict srcOp,
                      uint16_t* __restrict res, int32_t a) const {
        const int32_t k = k_;
        for (int32_t j = 0; j < n_; ++j) {
            const int32_t p = Step < 0 ? n_ - 1 - j : j;
            const int32_t o = srcOp[p];
            const int32_t l = op[p + 1], hi = op[p + 1 + Step];
            const int32_t pOp = static_cast<uint16_t>(l + ((hi - l) * a >> 14));
            if (o + pOp == 0) continue;
            const int32_t fc = h[p + 1], cc = o != 0 ? src[p] : 0;
            h[p + 1] = static_cast<uint16_t>(fc + ((cc - fc) * k >> 14));
            const int32_t d = static_cast<uint16_t>(fc + ((h[p + 1 + Step] - fc) * a >> 14));
            res[p] = static_cast<uint16_t>(d + ((cc - d) * k >> 14));
        }
    }

    template <int32_t Step>
    void blendOpacity(uint16_t* __restrict op, const uint16_t* __restrict srcOp,
                      uint16_t* __restrict resOp) const {
        const int32_t k = k_;
        for (int32_t j = 0; j < n_; ++j) {
            const int32_t p = Step < 0 ? n_ - 1 - j : j;
            const int32_t o = srcOp[p], l = op[p + 1];
            const auto v = static_cast<uint16_t>(l + ((o - l) * k >> 14));
            op[p + 1] = v;
            resOp[p] = v;
        }
    }

    int32_t n_, channels_, k_;
    bool descending_;
    size_t span_ = 0, base_ = 0;
    std::vector<uint16_t> history_;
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

    const int32_t channels = region.channelCount();
    MotionLine line;
    line.source.resize(static_cast<size_t>(channels));
    line.result.resize(static_cast<size_t>(channels));
    std::optional<MotionColumnBlock> block;
    if (!t.rows) block.emplace(region, channels);
    int32_t blockEnd = 0;  // lines before it are loaded (column traversals)
    int32_t blockFirstLine = 0;
    // Points line at the planes of traversal line i, loading a new block of columns when needed.
    const auto select = [&](int32_t i) {
        const int32_t l = t.reverse ? t.lines - 1 - i : i;
        if (t.rows) {
            const int64_t at = region.at(0, l);
            for (int32_t c = 0; c < channels; ++c) {
                line.source[static_cast<size_t>(c)] = region.source[c] + at;
                line.result[static_cast<size_t>(c)] = region.result[c] + at;
            }
            line.sourceOpacity = region.sourceOpacity + at;
            line.resultOpacity = region.resultOpacity + at;
            return;
        }
        if (i >= blockEnd) {
            if (blockEnd > 0) block->store();
            blockFirstLine = i;
            blockEnd = std::min(t.lines, i + MotionColumnBlock::kColumns);
            const int32_t count = blockEnd - blockFirstLine;
            block->load(t.reverse ? t.lines - blockEnd : blockFirstLine, count);
        }
        block->lineOf(l, line);
    };

    progress.begin(t.lines);
    MotionRun run(t, channels, kFixed, descending);
    select(0);
    run.startLine(line);
    const float slope = std::fabs(s);
    float pos = slope;
    for (int32_t i = 1; i < t.lines; ++i) {
        select(i);
        if (std::trunc(pos) != std::trunc(pos - slope)) run.shift(line);
        const float frac = pos - std::trunc(pos);
        const auto fixedFrac = static_cast<int32_t>(frac * 16384);
        run.blendLine(line, fixedFrac);
        progress.step();
        pos += slope;
    }
    if (!t.rows) block->store();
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
