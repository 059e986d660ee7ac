/*
 * Paints the area as overlapping rows of teeth, one row of cells per band, each cell size pixels
 * wide and tinted with the mean colour under it. A tooth rises up to depthMax_ rows above its band
 * and its body reaches down to the end of the next one, so the gaps between teeth show the row
 * painted before; bands have to come from top to bottom. getMargins seeds the random numbers and
 * prepares the row shades, sampleCell picks shape and colour, and the draw methods paint through
 * column and row tables that must be filled first.
 */
#include "filters/third/engines/filter_notch.h"

#include <algorithm>
#include <cmath>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "engine/tree/scan/polygon_spans.h"
#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"

void FilterNotch::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                             int32_t& bandRows, int32_t& writeMode) {
    // The margins are the room a tooth needs outside its band: up to 2.4 * size rows above at
    // variation 100, down to row 2 * size - 1 below, and up to size columns past the area when the
    // last cell is cut off.
    top = static_cast<int32_t>(size * 2.5);
    bottom = 2 * size;
    left = right = size;
    bandRows = size;
    writeMode = 1;
    bandIndex_ = 0;
    // Every run, preview or final, draws other teeth.
    seedRuntimeRandom(static_cast<uint32_t>(filterTimeSeconds()));
    for (int32_t i = 0; i < 13; ++i) runtimeRandom();
    depthMax_ = std::max(2, static_cast<int32_t>(size * 2.4 * variation * 0.01));
    shadeAmplitude_ = (roundCorners == 1 ? 20480 : 32768) * (variation / 2 + 50) / 100;
    rowShades_.clear();
    for (int32_t row = -depthMax_; row < 2 * size; ++row) rowShades_.push_back(rowShade(row));
    columnColours_.assign(static_cast<size_t>(size) + 1, {});
}

bool FilterNotch::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    // The first band has no earlier teeth behind it, so a layer of plain blocks at half brightness
    // is laid down first and shows between its teeth. sampleCell runs again for the second layer,
    // so the depths differ.
    if (bandIndex_ == 0) {
        areaWidth_ = std::abs(band.area.right - band.area.left) + 1;
        areaHeight_ = std::abs(band.area.bottom - band.area.top) + 1;
        shadowPass_ = 1;
        drawBand(band);
        shadowPass_ = 0;
    }
    drawBand(band);
    ++bandIndex_;
    return true;
}

void FilterNotch::drawBand(const EffectBand& band) {
    // Each cell is sampled once, left to right, because a second call would draw another random
    // shape. A tooth takes its right foot from the next cell's cornerY, so neighbours meet at one
    // height. The first cell has its own colour as previous and the last has itself as next, so
    // the outer sides blend with nothing foreign.
    NotchCell previous, current, next = sampleCell(band, 0);
    current = next;
    for (int32_t x = 0; x < areaWidth_; x += size) {
        previous.colour = current.colour;
        current = next;
        if (x + size < areaWidth_) next = sampleCell(band, x + size);
        blendColumns(size + 1, previous, current, next);
        if (roundCorners == 0 || shadowPass_ == 1)
            drawSquare(band, x, current, next);
        else
            drawRound(band, x, current, next);
    }
}

FilterNotch::NotchCell FilterNotch::sampleCell(const EffectBand& band, int32_t cx) const {
    NotchCell cell;
    // Colour is averaged over the visible pixels but opacity over all pixels inside the area, so
    // outside the shadow pass a cell half empty and half opaque white stays white at opacity
    // 32767.
    uint64_t sum[4] = {0, 0, 0, 0};
    uint32_t all = 0, visible = 0;
    const int32_t firstRow = bandIndex_ * size;
    for (int32_t k = 0; k < size && firstRow + k < areaHeight_; ++k)
        for (int32_t l = 0; l < size && cx + l < areaWidth_; ++l) {
            const int64_t at = k * band.stride + cx + l;
            ++all;
            const uint16_t opacity = band.srcOpacity[at];
            if (opacity == 0) continue;
            ++visible;
            for (size_t c = 0; c < 3; ++c) sum[c] += band.src[c][at];
            sum[3] += opacity;
        }
    for (size_t c = 0; c < 3; ++c) {
        uint32_t v = visible ? static_cast<uint32_t>(sum[c] / visible) : 0;
        if (shadowPass_ == 1) v >>= 1;
        cell.colour[c] = static_cast<uint16_t>(v);
    }
    cell.colour[3] = all ? static_cast<uint16_t>(sum[3] / all) : 0;

    float jitter = 0.0f;
    if (sway != 0) {
        // The low bit of one number gives the sign, the other number the size of the shift: sway
        // 100 allows -1 .. 1, which puts the peak between 0.1 and 0.9 of the cell's width.
        const int32_t a = runtimeRandom();
        const int32_t b = runtimeRandom();
        const float sign = (a & 1) ? 1.0f : -1.0f;
        jitter = static_cast<float>(b % (sway + 1)) * sign * 0.01f;
    }
    const float s = static_cast<float>(size);
    cell.peakX = s * 0.4f * jitter + s * 0.5f;
    cell.depth = runtimeRandom() % depthMax_ + 1;
    cell.cornerY = runtimeRandom() % (2 * size / 3) + 1;
    return cell;
}

std::array<uint16_t, 4> FilterNotch::blendCellColour(float t, const NotchCell& previous,
                                                     const NotchCell& current,
                                                     const NotchCell& next) const {
    float w;
    const NotchCell* other;
    // The cell's own colour has full weight in the middle and half at t = 0 and t = 1, where the
    // neighbour mixes the same two colours equally, so there is no step between cells. At t = 0.25
    // the mix is 0.75 current and 0.25 previous.
    if (t <= 0.5f) {
        w = t + 0.5f;
        other = &previous;
    } else {
        w = 1.5f - t;
        other = &next;
    }
    const float rest = 1.0f - w;
    const auto& a = current.colour;
    const auto& b = other->colour;
    std::array<uint16_t, 4> out{};
    out[3] = static_cast<uint16_t>(static_cast<float>(a[3]) * w + static_cast<float>(b[3]) * rest);
    if (a[3] != 0 && b[3] != 0) {
        for (size_t c = 0; c < 3; ++c)
            out[c] = static_cast<uint16_t>(static_cast<float>(a[c]) * w +
                                           static_cast<float>(b[c]) * rest);
    } else if (a[3] != 0 || b[3] != 0) {
        // A fully transparent cell has colour 0 only for want of pixels; mixing it in would darken
        // the edge, so only the opacity fades.
        const auto& only = a[3] != 0 ? a : b;
        for (size_t c = 0; c < 3; ++c) out[c] = only[c];
    }
    return out;
}

FilterNotch::RowShade FilterNotch::rowShade(int32_t row) const {
    // s runs from 0 at the highest possible row towards 1 at the lowest; the upper half is
    // lightened, the lower darkened. With size 10 and depthMax_ 24, row -24 gains the full
    // amplitude, row -2 stays as it is and row 19 loses about 95% of it.
    const float s = static_cast<float>(depthMax_ + row) / static_cast<float>(depthMax_ + 2 * size);
    const float amplitude = static_cast<float>(shadeAmplitude_);
    if (s < 0.5f) return {true, (0.5f - s) * 2.0f * amplitude};
    return {false, (s - 0.5f) * 2.0f * amplitude};
}

uint16_t FilterNotch::shaded(int32_t value, const RowShade& s) {
    const float v = static_cast<float>(value);
    if (s.up) return static_cast<uint16_t>(std::min(65535, static_cast<int32_t>(v + s.delta)));
    return static_cast<uint16_t>(std::max(0, static_cast<int32_t>(v - s.delta)));
}

FilterNotch::ToothEdge FilterNotch::toothEdge(float cornerX, float cornerY, float peakX,
                                              float peakY) {
    ToothEdge e;
    e.cornerX = cornerX;
    e.peakX = peakX;
    // A peak on the corner's column (size 10, sway 100 puts it on the last one) makes the edge
    // upright: its slope would divide by zero, so the distance is measured across.
    e.upright = peakX == cornerX;
    if (!e.upright) {
        e.m = (peakY - cornerY) / (peakX - cornerX);
        e.g = peakY - peakX * e.m;
        e.denominator = e.m + 1.0f / e.m;
    }
    return e;
}

float FilterNotch::edgeCoverage(const ToothEdge& e, bool left, int32_t px, int32_t py) {
    const float fx = static_cast<float>(px), fy = static_cast<float>(py);
    float d;
    bool below;
    if (e.upright) {
        // The tooth lies on the peak's side of the upright edge.
        d = std::fabs(fx - e.cornerX);
        below = left ? fx > e.cornerX : fx < e.cornerX;
    } else {
        // The foot of the perpendicular (slope -1/m) through the pixel.
        const float footX = (fy - e.g + fx / e.m) / e.denominator;
        const float footY = e.m * footX + e.g;
        d = std::sqrt((fx - footX) * (fx - footX) + (fy - footY) * (fy - footY));
        below = fy > e.m * fx + e.g;
    }
    if (d <= 0.5f) return below ? 0.5f + d : 0.5f - d;
    return below ? 1.0f : 0.0f;
}

void FilterNotch::blendColumns(int32_t columns, const NotchCell& previous, const NotchCell& current,
                               const NotchCell& next) {
    // t reaches 1 at column size - 1. The extra column for round teeth goes beyond: for size 10 it
    // is 10 / 9, and current's weight drops to about 0.39.
    const float last = static_cast<float>(size - 1);
    for (int32_t i = 0; i < columns; ++i)
        columnColours_[static_cast<size_t>(i)] =
            blendCellColour(static_cast<float>(i) / last, previous, current, next);
}

void FilterNotch::paintPixel(const EffectBand& band, int32_t x, int32_t px, int32_t row, float w) {
    if (w == 0.0f) return;  // the old values stay exactly
    const auto& c = columnColours_[static_cast<size_t>(px)];
    const RowShade& s = rowShades_[static_cast<size_t>(row + depthMax_)];
    const int64_t at = row * band.stride + x + px;
    uint16_t& a = band.dstOpacity[at];
    if (w == 1.0f) {
        for (size_t ch = 0; ch < 3; ++ch) band.dst[ch][at] = shaded(c[ch], s);
        a = c[3];
        return;
    }
    const float rest = 1.0f - w;
    for (size_t ch = 0; ch < 3; ++ch) {
        uint16_t& v = band.dst[ch][at];
        v = static_cast<uint16_t>(static_cast<float>(shaded(c[ch], s)) * w +
                                  static_cast<float>(v) * rest);
    }
    a = static_cast<uint16_t>(static_cast<float>(a) * rest + static_cast<float>(c[3]) * w);
}

void FilterNotch::drawSquare(const EffectBand& band, int32_t x, const NotchCell& current,
                             const NotchCell& next) {
    const float peakY = static_cast<float>(-current.depth);
    const ToothEdge left =
        toothEdge(0.0f, static_cast<float>(current.cornerY), current.peakX, peakY);
    const ToothEdge right = toothEdge(static_cast<float>(size - 1),
                                      static_cast<float>(next.cornerY), current.peakX, peakY);
    // Row by row, so each channel's writes run along the buffer.
    for (int32_t r = -current.depth; r <= 2 * size - 1; ++r)
        for (int32_t i = 0; i < size; ++i) {
            float k = 1.0f;
            if (shadowPass_ != 1) {
                // The peak splits the cell, and each column is tested only against the edge on its
                // own side.
                const bool onLeft = static_cast<float>(i) <= current.peakX;
                k = edgeCoverage(onLeft ? left : right, onLeft, i, r);
            }
            paintPixel(band, x, i, r, k);
        }
}

void FilterNotch::drawRound(const EffectBand& band, int32_t x, const NotchCell& current,
                            const NotchCell& next) {
    const float D = static_cast<float>(current.depth);
    const float L = static_cast<float>(current.cornerY);
    const float R = static_cast<float>(next.cornerY);
    const float P = current.peakX;
    const float S = static_cast<float>(size);
    // Two cubic curves meet at the peak: control points straight above each foot make the sides
    // start upright, and level ones beside the peak round it off. Rows are shifted by depth so
    // that the peak lies at y = 0; pixel() takes the shift back.
    TmpPolygon chain(0, 7);
    chain.add({0.0f, L + D});
    chain.add({0.0f, D + L - 0.6666f * (L + D)});
    chain.add({0.3333f * P, 0.0f});
    chain.add({P, 0.0f});
    chain.add({P + 0.6666f * (S - P), 0.0f});
    chain.add({S + 0.5f, D + R + 1.0f - 0.6666f * (R + D)});
    chain.add({S + 0.5f, R + 1.0f + D});
    TmpPolygon outline(1, 64);
    outline.add({0.0f, 2.0f * S - 1.0f + D});
    JQ::flattenBezierChain(chain, outline, 1.0f, 16);
    outline.add({S + 0.5f, 2.0f * S - 1.0f + D});
    outline.closed = 1;

    struct Paint {
        FilterNotch* self;
        const EffectBand* band;
        int32_t x, depth;
        void pixel(int32_t px, int32_t py, int32_t coverage) const {
            const int32_t row = py - depth;
            // The outline stays within columns 0 .. size and rows -depth .. 2 size - 1.
            if (coverage <= 0 || px < 0 || px > self->size || row < -self->depthMax_ ||
                row >= 2 * self->size)
                return;
            self->paintPixel(*band, x, px, row, static_cast<float>(coverage) / 65535.0f);
        }
    };
    Paint paint{this, &band, x, current.depth};
    fillPolygonSpans(
        outline,
        [](void* user, int px, int py, int coverage) {
            static_cast<Paint*>(user)->pixel(px, py, coverage);
        },
        [](void* user, int xStart, int xEnd, int py, int coverage) {
            for (int px = xStart; px < xEnd; ++px)
                static_cast<Paint*>(user)->pixel(px, py, coverage);
        },
        &paint, 0, false);
}
