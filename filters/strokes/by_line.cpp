/*
 * Draws straight strokes in colours sampled from the source image, tilting each by its colour's
 * hue. The constructor fills the sine and cosine table; processRows maps the work area to planes
 * and runs renderByLines, which picks points, shades their colours and turns them into fixed-point
 * strokes, batch by batch. StrokeRowBands collects a batch and hands it back by row ranges, and
 * byLinePaint draws just the part of a stroke inside the given rows.
 */
#include "filters/strokes/by_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/storage/ramp/color_hsv.h"
#include "filters/common/runtime_random.h"

int32_t byLineAngle(int64_t degrees) {
    // A plain % would keep the minus sign, so negatives are counted back from 179: -1 gives 179,
    // -30 gives 150 and -180 gives 0.
    if (degrees < 0) return static_cast<int32_t>(179 - ((179 - degrees) % 180));
    return static_cast<int32_t>(degrees % 180);
}

int32_t byLineLinesPerStep(int32_t width, int32_t length) {
    // Width 700 and length 30 give 700 / 7 = 100; width 100 gives 14, raised to 25. The inner max
    // keeps lengths under 4 from dividing by zero.
    return std::max(width / std::max(length / 4, 1), 25);
}

int32_t byLineHueAngle(uint16_t red, uint16_t green, uint16_t blue, int32_t divisions) {
    const JQ::ColorHSV hsv = JQ::rgbToHsvFloat(red, green, blue);
    if (hsv.saturation == 0 || hsv.value == 0) return 0;
    // Opposite hues share an angle, since a line turned by 180 degrees looks the same. With 16
    // divisions the step is 11.25, so hue 200 folds to 20, falls in step 1 and returns 11.
    float hue = hsv.hue;
    if (hue >= 180) hue -= 180;
    const float step = 180.0f / static_cast<float>(divisions);
    return static_cast<int32_t>(step * std::trunc(hue / step));
}

namespace {

// A line as drawn: its start pixel, its 16.16 steps, its pixel count (the end left out) and its
// colour with the opacity last.
struct ByLineStroke {
    int32_t x, y;
    int32_t sx, sy, count;
    std::array<uint16_t, 4> colour;
};

// The first step i >= 0 at which y + i * sy reaches at least t (sy > 0).
int64_t byLineFirstAtLeast(int64_t y, int64_t sy, int64_t t) {
    // Adding sy - 1 rounds the division up: y 0, sy 50000 and t 131072 give 3, as two steps reach
    // just 100000.
    return y >= t ? 0 : (t - y + sy - 1) / sy;
}

// The first step i >= 0 at which y + i * sy falls below t (sy < 0).
int64_t byLineFirstBelow(int64_t y, int64_t sy, int64_t t) {
    // Landing exactly on t is not yet below it, hence the + 1: from 131072 by -65536 with t 65536
    // the answer is 2.
    return y < t ? 0 : (y - t) / -sy + 1;
}

// The pixels of one line on rows top .. end - 1 (rows of the region).
void byLinePaint(const EffectRegion& p, const ByLineStroke& s, int64_t top, int64_t end) {
    const int64_t startX = int64_t{s.x} * 65536, startY = int64_t{s.y} * 65536;
    const int64_t low = top * 65536, high = end * 65536;
    int64_t from = 0, to = s.count;
    // Going down, the step that ends one band starts the next, so a stroke cut between bands
    // neither repeats nor loses pixels. Going up, the two row bounds swap roles.
    if (s.sy > 0) {
        from = byLineFirstAtLeast(startY, s.sy, low);
        to = byLineFirstAtLeast(startY, s.sy, high);
    } else if (s.sy < 0) {
        from = byLineFirstBelow(startY, s.sy, high);
        to = byLineFirstBelow(startY, s.sy, low);
    } else if (startY < low || startY >= high) {
        return;
    }
    to = std::min<int64_t>(to, s.count);
    // The planes in locals: the stores below could otherwise be taken to move them.
    uint16_t* const red = p.result[0];
    uint16_t* const green = p.result[1];
    uint16_t* const blue = p.result[2];
    uint16_t* const opacity = p.resultOpacity;
    const int64_t width = p.width, stride = p.stride;
    int64_t x = startX + from * s.sx, y = startY + from * s.sy;
    for (int64_t i = from; i < to; ++i, x += s.sx, y += s.sy) {
        // The shift rounds down, so a position just left of column 0 becomes -1 and is skipped; a
        // division would pull it to 0.
        const int64_t px = x >> 16;
        if (px < 0 || px >= width) continue;
        const int64_t at = (y >> 16) * stride + px;
        red[at] = s.colour[0];
        green[at] = s.colour[1];
        blue[at] = s.colour[2];
        opacity[at] = s.colour[3];
    }
}

}  // namespace

void renderByLines(const ByLineParams& params, const ByLineTable& table, const EffectRegion& p,
                   const std::function<void()>& step, const StrokeBatching& batching) {
    const int32_t w = p.width, h = p.height;
    // An empty region must leave here, as the picks below take remainders by w and h.
    if (h <= 0 || w <= 0) return;
    const int32_t perStep = byLineLinesPerStep(w, params.length);
    const int32_t half = -params.length / 2;
    StrokeRowBands<ByLineStroke> bands(h, strokeBandRows(batching, w, 4));
    const int32_t roundsPerBatch =
        strokeRoundsPerBatch(batching, bands.bandRows(), perStep, int64_t{params.length} + 1, h);
    int64_t counter = 0;
    int32_t jitter = 0;
    std::vector<std::array<int32_t, 2>> picks;
    std::vector<std::array<uint16_t, 4>> colours;
    for (int32_t first = 0; first < h; first += roundsPerBatch) {
        const int32_t batchRounds = std::min(roundsPerBatch, h - first);
        bands.clear();
        // The batch's picks first, their colours in one tight pass (their reads overlap).
        picks.resize(static_cast<size_t>(batchRounds) * static_cast<size_t>(perStep));
        // Column before row, line after line: changing this draw order changes the picture.
        for (std::array<int32_t, 2>& pick : picks) {
            pick[0] = runtimeRandom() % w;
            pick[1] = runtimeRandom() % h;
        }
        colours.resize(picks.size());
        for (size_t n = 0; n < picks.size(); ++n) {
            const int64_t at = p.at(picks[n][0], picks[n][1]);
            colours[n] = {p.source[0][at], p.source[1][at], p.source[2][at], p.sourceOpacity[at]};
        }
        for (size_t n = 0; n < picks.size(); ++n) {
            const int32_t x0 = picks[n][0], y0 = picks[n][1];
            ByLineStroke line{};
            line.colour = colours[n];
            // Every second line one to seven percent darker or lighter in turn.
            if (counter % 2 == 1) {
                // Odd lines cycle through +1, -2, +3, -4, +5, -6, +7 and 0 percent. The counters
                // live outside the batch loop so that the cycle runs on across batches.
                const int32_t s = (jitter + 1) % 8;
                for (size_t c = 0; c < 3; ++c) {
                    uint16_t& v = line.colour[c];
                    const int32_t change = v * s / 100;
                    v = static_cast<uint16_t>(jitter % 2 == 1 ? v - change
                                                              : std::min(v + change, 65535));
                }
                jitter = s;
            }
            ++counter;
            int32_t theta =
                byLineHueAngle(line.colour[0], line.colour[1], line.colour[2], params.divisions) +
                params.baseAngle;
            // Both angles are at most 179, so one subtraction brings the sum back into the table's
            // range.
            if (theta >= 180) theta -= 180;
            // Half extents, truncated toward zero. Length 30 at theta 30 gives e -7 and f -12, so
            // the line starts at (x0 + 7, y0 - 12) with dx -14 and dy 24.
            const auto e = static_cast<int64_t>(half * table[static_cast<size_t>(theta)]);
            const auto f = static_cast<int64_t>(half * table[static_cast<size_t>(180 + theta)]);
            // From (x0 - e, y0 + f) toward (x0 + e, y0 - f), 16.16 steps, the end left out.
            const int64_t dx = 2 * e, dy = -2 * f;
            const int64_t count = std::max(std::abs(dx), std::abs(dy));
            if (count == 0) continue;
            line.x = static_cast<int32_t>(x0 - e);
            line.y = static_cast<int32_t>(y0 + f);
            // The longer axis moves one whole pixel per step, the other a fraction: dx -14 and dy
            // 24 give sx -14 * 65536 / 24 = -38229 and sy 65536.
            line.sx =
                static_cast<int32_t>(std::abs(dx) >= std::abs(dy) ? (dx < 0 ? -65536 : 65536)
                                                                  : dx * 65536 / std::abs(dy));
            line.sy =
                static_cast<int32_t>(std::abs(dx) >= std::abs(dy) ? dy * 65536 / std::abs(dx)
                                                                  : (dy < 0 ? -65536 : 65536));
            line.count = static_cast<int32_t>(count);
            // Rows change in one direction along a stroke, so its first and last drawn pixels
            // bound it.
            const int64_t firstRow = line.y,
                          lastRow = (line.y * int64_t{65536} + (count - 1) * line.sy) >> 16;
            bands.add(line, std::min(firstRow, lastRow), std::max(firstRow, lastRow));
        }
        bands.paint(batchRounds, step,
                    [&](int64_t top, int64_t end, std::span<const ByLineStroke> list) {
                        for (const ByLineStroke& line : list) byLinePaint(p, line, top, end);
                    });
    }
}

FilterByLineWithData::FilterByLineWithData(const ByLineParams& params)
    : params_(params), table_(std::make_unique<ByLineTable>()) {
    for (size_t i = 0; i < 180; ++i) {
        const double radians = static_cast<double>(i) * 3.1415927 / 180;
        (*table_)[i] = std::sin(radians);
        (*table_)[180 + i] = std::cos(radians);
    }
}

bool FilterByLineWithData::processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                                       const JQ::Pinsel::FilterRows& rows) {
    // Picking and painting use planes 0 to 2 directly, so other layouts are refused before
    // progress begins.
    if (rows.channelCount() != 3) return false;
    const EffectRegion planes = effectRegionOf(work, rows);
    progressBegin(engine, planes.height);
    renderByLines(params_, *table_, planes, [&] { progressStep(engine, 1); });
    markRegionRows(*this, work, rows, 0, planes.height - 1);
    progressEnd(engine);
    return true;
}
