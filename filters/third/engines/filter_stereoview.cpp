/*
 * Turns a picture into a stereogram row by row: the row's luminance becomes one shift per pixel,
 * then the row is overwritten with a repeating pattern whose repeats close up by that shift.
 * margins() opens a run by clearing the pattern and the row counter; the call that finds the
 * counter at 0 takes the area's size, seeds the random series and loads the pattern picture if the
 * mode needs it. Rows have to come top to bottom, because the counter alone picks the pattern line
 * and places the marks. A failed check or load clears valid_, and the remaining rows pass
 * unchanged.
 */
#include "filters/third/engines/filter_stereoview.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/bitmap/node/fbitmap.h"
#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"
#include "filters/third/engines/filter_stereoview_pattern.h"

namespace {

// Draws the dot row's next value: black or white.
uint16_t stereoRandomDot() {
    return (runtimeRandom() & 0xFF) < 128 ? 0 : 255;
}

// Entries beyond this many are refused: a pattern picture is a small tile, and its entries are
// copied into one flat array.
constexpr int64_t kStereoMaxPatternEntries = int64_t{1} << 26;

// Draws the viewing aid's part on one row: two hollow 16 x 16 squares, period apart.
void stereoMarkRuns(std::span<uint16_t* const> out, int64_t width, int64_t first, int64_t period,
                    bool edgeRow) {
    for (int64_t start : {first, first + period}) {
        for (int64_t k = 0; k < 16; ++k) {
            // The squares may start left of the row or run past its end when the period is wide,
            // so each pixel is tested on its own.
            const int64_t x = start + k;
            if (x < 0 || x >= width) continue;
            const bool white = edgeRow || k == 0 || k == 15;
            for (uint16_t* channel : out) channel[x] = white ? 0xFFFF : 0;
        }
    }
}

}  // namespace

float stereoShiftDivisor(int32_t period, int32_t depth) {
    // Period 80 and depth 5 give 256 / 20 / 1.0 = 12.8, so white (255) shifts by 19. For depths 1
    // to 10 the largest shift stays under half the period, which keeps a shifted pixel to the
    // right of the one it copies.
    return 256.0f / (static_cast<float>(period) * 0.25f) /
           (static_cast<float>(depth - 1) * 0.125f + 0.5f);
}

void stereoRowShifts(std::span<const uint16_t> c0, std::span<const uint16_t> c1,
                     std::span<const uint16_t> c2, float divisor, std::span<int32_t> shifts) {
    for (size_t i = 0; i < shifts.size(); ++i) {
        // The weights add up to 256, so a 16-bit white gives 256 * 65535 >> 16 = 255 and the sum
        // fits 32 bits.
        const uint32_t lum = (76u * c0[i] + 151u * c1[i] + 29u * c2[i]) >> 16;
        // A huge period gives a tiny divisor; the shift then only has to stay a sane integer.
        const float shift = static_cast<float>(lum) / divisor;
        shifts[i] = shift < 1e9f ? static_cast<int32_t>(shift) : 1000000000;
    }
}

bool stereoPatternFromPicture(JQ::FBitmap& picture, StereoPattern& out) {
    // Emptied first, so that each refusal below leaves a pattern of size 0; width and height are
    // set only once the entries are complete.
    out = StereoPattern{};
    const int64_t count = int64_t{picture.width} * picture.height;
    if (picture.width <= 0 || picture.height <= 0 || count > kStereoMaxPatternEntries) return false;
    try {
        out.entries.resize(static_cast<size_t>(count) * 4);
    } catch (const std::bad_alloc&) {
        out.entries.clear();
        return false;
    }
    const auto w = static_cast<size_t>(picture.width);
    std::vector<uint16_t> rows(w * 4);
    // Three colour planes and, in the last quarter, the opacity; the loop below interleaves them
    // into four values per pixel.
    uint16_t* channels[3] = {rows.data(), rows.data() + w, rows.data() + 2 * w};
    for (int32_t y = 0; y < picture.height; ++y) {
        picture.getRowChecked({0, y}, picture.width, channels);
        picture.getOpequeRow({0, y}, picture.width, rows.data() + 3 * w);
        uint16_t* entry = out.entries.data() + static_cast<size_t>(y) * w * 4;
        for (size_t x = 0; x < w; ++x, entry += 4)
            for (size_t c = 0; c < 4; ++c) entry[c] = rows[c * w + x];
    }
    out.width = picture.width;
    out.height = picture.height;
    return true;
}

FilterStereoView::FilterStereoView() : FilterCommonBuff("裸眼立体視") {
    setParams(kPatternPicture, 80, 5, std::string(), 0);
}

void FilterStereoView::setParams(int32_t mode, int32_t period, int32_t depth,
                                 const std::string& path, int32_t marks) {
    mode_ = mode;
    period_ = period;
    // The limit also keeps the depth factor of stereoShiftDivisor between 0.5 and 1.625, hence the
    // divisor above zero.
    depth_ = std::clamp(depth, 1, 10);
    path_ = path;
    marks_ = static_cast<uint8_t>(marks & 0xFF);
}

void FilterStereoView::margins(JQ::Pinsel::FilterMargins& m) {
    m = JQ::Pinsel::FilterMargins{};
    pattern_ = StereoPattern{};
    rowCounter_ = 0;
    // A period below 1 would take a modulo by zero and index before the row.
    valid_ = period_ >= 1 ? 1 : 0;
}

void FilterStereoView::loadPattern() {
    const StereoPatternLoader loader = stereoPatternLoader();
    if (path_.empty() || !loader) {
        valid_ = 0;
        return;
    }
    std::unique_ptr<JQ::FBitmap> picture = loader(path_);
    if (!picture || !stereoPatternFromPicture(*picture, pattern_)) valid_ = 0;
}

// Works left to right in place: pixel i - s takes the dot at i - period, so the repeat there is
// period - s wide. With period 80 and s = 19, pixel 100 copies dot 20 to dot 81, a repeat of 61.
// Later pixels read dots already moved, which carries the depth on through the row.
void FilterStereoView::randomDotRow(std::span<const int32_t> shifts, std::span<uint16_t> dot) {
    const auto w = static_cast<int64_t>(dot.size());
    const auto set = [&](int64_t k, uint16_t v) {
        if (k >= 0 && k < w) dot[static_cast<size_t>(k)] = v;
    };
    // The whole row is filled, not just the first period, so columns that no shifted copy reaches
    // still hold a dot.
    for (auto& d : dot) d = stereoRandomDot();
    for (int64_t i = period_; i < w; ++i) {
        const int64_t s = shifts[static_cast<size_t>(i)];
        set(i - s, dot[static_cast<size_t>(i - period_)]);
        if (i >= w - 1) continue;
        // Where the shift falls from 19 to 10 after i = 100, the copies land on 81 and then 91;
        // the 9 columns between get fresh dots. Where it rises, later copies may overwrite these
        // dots.
        const int64_t gap = std::abs(s - shifts[static_cast<size_t>(i + 1)]);
        for (int64_t j = 1; j <= gap; ++j) set(i - s + j, stereoRandomDot());
    }
}

void FilterStereoView::patternRow(std::span<const int32_t> shifts, std::span<uint16_t* const> out) {
    const auto w = static_cast<int64_t>(shifts.size());
    const auto ws = static_cast<size_t>(w);
    scratch_.assign(ws * 3, 0);
    uint16_t* t[3] = {scratch_.data(), scratch_.data() + ws, scratch_.data() + 2 * ws};
    // The pattern repeats downwards; a successful load has a height of at least 1, so the modulo
    // is defined.
    const int64_t py = rowCounter_ % pattern_.height;
    for (int64_t i = 0; i < w; ++i) {
        const int64_t col = i % period_;
        // A pattern narrower than the period leaves the rest of each repeat black from the cleared
        // scratch row.
        if (col >= pattern_.width) continue;
        const uint16_t* entry =
            &pattern_.entries[static_cast<size_t>((py * pattern_.width + col) * 4)];
        for (size_t c = 0; c < 3; ++c) t[c][i] = entry[c];
    }
    for (int64_t i = period_; i < w; ++i) {
        const int64_t s = shifts[static_cast<size_t>(i)];
        const int64_t target = i - s;
        for (uint16_t* c : t)
            if (target >= 0 && target < w) c[target] = c[i - period_];
        if (i >= w - 1) continue;
        const int64_t gap = std::abs(s - shifts[static_cast<size_t>(i + 1)]);
        // The gap is stretched from the pixels after it: the k-th reads k + (k - 1) / 2 on.
        int64_t from = target + 1;
        // The read position is level with the write position or ahead of it, so a filled pixel is
        // not read again: a gap of 4 reads offsets 1, 2, 4 and 5. Reads past the row's end give
        // black.
        for (int64_t k = 1; k <= gap; ++k) {
            const int64_t to = target + k;
            if (to >= 0 && to < w)
                for (uint16_t* c : t) c[to] = (from >= 0 && from < w) ? c[from] : 0;
            from += (k % 2 == 1) ? 1 : 2;
        }
    }
    for (size_t c = 0; c < 3; ++c) std::copy(t[c], t[c] + ws, out[c]);
}

void FilterStereoView::drawMarks(std::span<uint16_t* const> out) {
    const int64_t top = int64_t{areaHeight_} * 50 / 100;
    const int64_t row = rowCounter_;
    if (row < top || row > top + 15) return;
    // The pair is centred: a width of 640 and a period of 80 start the squares at 280 and 360, one
    // unshifted repeat apart.
    const int64_t first = int64_t{areaWidth_} / 2 - int64_t{period_} / 2;
    stereoMarkRuns(out, areaWidth_, first, period_, row == top || row == top + 15);
}

bool FilterStereoView::processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                                   const JQ::Pinsel::FilterRows& rows) {
    if (rowCounter_ == 0) {
        areaWidth_ = std::abs(work.right - work.left) + 1;
        areaHeight_ = std::abs(work.bottom - work.top) + 1;
        seedRuntimeRandom(static_cast<uint32_t>(filterTimeSeconds()));
        for (int k = 0; k < 13; ++k) runtimeRandom();
        if (valid_ && mode_ == kPatternPicture) loadPattern();
    }
    if (valid_ && rows.result.size() >= 3) {
        const std::span<uint16_t* const> out = rows.result.first(3);
        const auto w = static_cast<size_t>(std::min(areaWidth_, rows.width));
        if (mode_ == kRandomDots || mode_ == kPatternPicture) {
            shifts_.resize(w);
            // The result row still holds the picture here, so the shifts must be taken before
            // either mode overwrites it.
            stereoRowShifts({out[0], w}, {out[1], w}, {out[2], w},
                            stereoShiftDivisor(period_, depth_), shifts_);
            if (mode_ == kRandomDots) {
                // The second channel serves as the dot buffer; its picture values are already
                // spent in the shifts. Multiplying by 257 then widens 255 to 65535.
                const std::span<uint16_t> dot(out[1], w);
                randomDotRow(shifts_, dot);
                for (size_t i = 0; i < w; ++i) {
                    const auto grey = static_cast<uint16_t>(dot[i] * 257);
                    out[0][i] = out[1][i] = out[2][i] = grey;
                }
            } else {
                patternRow(shifts_, out);
            }
        }
        if (marks_) drawMarks(out);
    }
    // Counted for unchanged rows too, so that the first-row work is not repeated.
    ++rowCounter_;
    return true;
}
