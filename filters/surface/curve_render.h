#pragma once
// The render loops of the curved-surface modes over a pixel access: the engines hand in their
// whole-region buffers, the tests a recorder of where each output pixel was sampled.
//
// An Access offers, in image coordinates:
//   uint16_t sample(float x, float y, JQ::PixVec& out)   bilinear sample, returns its opacity
//   void write(int32_t x, int32_t y, const JQ::PixVec&, uint16_t opacity)
//   uint16_t sourceOpacity(int32_t x, int32_t y), uint16_t sourceValue(int32_t c, x, y)
//   int32_t channels(), void progressBegin(int32_t), void progressStep(), void progressEnd()

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/bitmap/values/pix_vec.h"
#include "filters/engines/inside_ellipse.h"
#include "filters/surface/curve_mappings.h"

namespace curve {

// The work rectangle, edges inclusive.
struct WorkArea {
    int32_t left = 0, top = 0, right = -1, bottom = -1;
    int32_t width() const { return right - left + 1; }
    int32_t height() const { return bottom - top + 1; }
};

// Channel values of a fill (wall or raster colour) with one value per channel of the layer:
// the first three as given, further channels 0.
inline JQ::PixVec fillPixel(int32_t channels, const std::array<uint16_t, 3>& rgb) {
    JQ::PixVec p;
    for (int32_t c = 0; c < channels; ++c) p.add(c < 3 ? rgb[static_cast<size_t>(c)] : 0);
    return p;
}

template <class Access>
void copySample(Access& access, JQ::PixVec& pixel, float sx, float sy, int32_t x, int32_t y) {
    const uint16_t opacity = access.sample(sx, sy, pixel);
    access.write(x, y, pixel, opacity);
}

// Sphere and ripple: one mapping per pixel of the top-left quarter, written to the four mirrored
// pixels. newDistance(d, rho) answers the new distance of an offset at d != 0.
template <class Access, class Distance>
void renderMirroredRadial(Access& access, const WorkArea& work, Distance newDistance, bool writes) {
    const int32_t w = work.width(), h = work.height();
    const int32_t rx = w / 2, ry = h / 2;
    const int32_t rows = (h + 1) / 2, columns = (w + 1) / 2;
    const auto L = static_cast<float>(work.left), T = static_cast<float>(work.top);
    JQ::PixVec pixel(JQ::PixVec::Reserve{access.channels()});
    pixel.append(access.channels(), 0);
    access.progressBegin(rows);
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; writes && x < columns; ++x) {
            if (!insideEllipse(x, y, rx, ry)) continue;
            const RadialOffset o = normalisedOffset(x, y, rx, ry);
            float u = 0, v = 0;
            if (o.d != 0) radialRescale(o.u, o.v, o.d, newDistance(o.d, o.rho), u, v);
            undoStretch(u, v, rx, ry);
            const float cx = L + static_cast<float>(rx), cy = T + static_cast<float>(ry);
            const float left = boundedCoordinate(cx - u, cx), right = boundedCoordinate(cx + u, cx);
            const float up = boundedCoordinate(cy - v, cy), down = boundedCoordinate(cy + v, cy);
            copySample(access, pixel, left, up, work.left + x, work.top + y);
            copySample(access, pixel, right, up, work.right - x, work.top + y);
            copySample(access, pixel, right, down, work.right - x, work.bottom - y);
            copySample(access, pixel, left, down, work.left + x, work.bottom - y);
        }
        access.progressStep();
    }
    access.progressEnd();
}

// Swirl and zigzag: every inside pixel turned by angleAt(d, rho) degrees, in row order (a
// sample of four transparent neighbours leaves the previous pixel's colour, so the order shows).
// The turn depends on the distance alone, which the pixels mirrored about the centre share
// exactly (negating an offset changes no square): a row's right half takes its left half's
// turns, and while the quarter's turns fit keptTurns the lower rows take the upper rows'.
template <class Access, class Angle>
void renderRotation(Access& access, const WorkArea& work, Angle angleAt,
                    size_t keptTurns = size_t{1} << 22) {
    const int32_t w = work.width(), h = work.height();
    const int32_t rx = w / 2, ry = h / 2;
    const float cx = static_cast<float>(work.left) + static_cast<float>(rx);
    const float cy = static_cast<float>(work.top) + static_cast<float>(ry);
    JQ::PixVec pixel(JQ::PixVec::Reserve{access.channels()});
    pixel.append(access.channels(), 0);
    const auto columns = static_cast<size_t>(std::max(rx, 0)) + 1;
    const bool keepRows = columns * (static_cast<size_t>(std::max(ry, 0)) + 1) <= keptTurns;
    std::vector<Turn> turns(keepRows ? columns * (static_cast<size_t>(std::max(ry, 0)) + 1)
                                     : columns);
    access.progressBegin(h);
    for (int32_t y = 0; y < h; ++y) {
        const bool lowerRow = keepRows && y > ry;
        Turn* rowTurns =
            keepRows ? turns.data() + static_cast<size_t>(lowerRow ? 2 * ry - y : y) * columns
                     : turns.data();
        for (int32_t x = 0; x < w; ++x) {
            if (!insideEllipse(x, y, rx, ry)) continue;
            const RadialOffset o = normalisedOffset(x, y, rx, ry);
            float u = o.u, v = o.v;
            if (o.rho != 0) {
                Turn turn;
                if (x > rx)
                    turn = rowTurns[2 * rx - x];
                else if (lowerRow)
                    turn = rowTurns[x];
                else
                    rowTurns[x] = turn = turnOf(angleAt(o.d, o.rho));
                rotateOffset(o.u, o.v, turn, u, v);
            }
            undoStretch(u, v, rx, ry);
            copySample(access, pixel, boundedCoordinate(cx - u, cx), boundedCoordinate(cy - v, cy),
                       work.left + x, work.top + y);
        }
        access.progressStep();
    }
    access.progressEnd();
}

template <class Access>
void renderQuarterRipple(Access& access, const WorkArea& work, int32_t corner, int32_t waves,
                         int32_t strength) {
    const int32_t w = work.width(), h = work.height();
    JQ::PixVec pixel(JQ::PixVec::Reserve{access.channels()});
    pixel.append(access.channels(), 0);
    access.progressBegin(h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const SourcePoint p = quarterRippleSource(x, y, w, h, corner, waves, strength);
            // Whole pixels: this mode does not interpolate.
            const auto sx = static_cast<int32_t>(static_cast<float>(work.left) + p.x);
            const auto sy = static_cast<int32_t>(static_cast<float>(work.top) + p.y);
            copySample(access, pixel, static_cast<float>(sx), static_cast<float>(sy), work.left + x,
                       work.top + y);
        }
        access.progressStep();
    }
    access.progressEnd();
}

// The pipe's wall colour: the average of the opaque pixels of the edge line the viewer sees.
template <class Access>
std::array<uint16_t, 3> pipeWallColour(Access& access, const WorkArea& work,
                                       const PipeSettings& pipe) {
    const bool across = pipe.direction == 1;
    const bool far = pipe.viewpoint > 0;
    const int32_t count = across ? work.width() : work.height();
    std::array<uint64_t, 3> sums{};
    uint64_t n = 0;
    const int32_t channels = std::min(access.channels(), 3);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t x = across ? work.left + i : (far ? work.right : work.left);
        const int32_t y = across ? (far ? work.bottom : work.top) : work.top + i;
        if (access.sourceOpacity(x, y) == 0) continue;
        ++n;
        for (int32_t c = 0; c < channels; ++c)
            sums[static_cast<size_t>(c)] += access.sourceValue(c, x, y);
    }
    std::array<uint16_t, 3> colour{};
    if (n == 0) return colour;
    for (size_t c = 0; c < 3; ++c) colour[c] = static_cast<uint16_t>(sums[c] / n);
    return colour;
}

template <class Access>
void renderPipe(Access& access, const WorkArea& work, const PipeSettings& pipe, bool wall) {
    const int32_t w = work.width(), h = work.height();
    const JQ::PixVec wallPixel = fillPixel(
        access.channels(), wall ? pipeWallColour(access, work, pipe) : std::array<uint16_t, 3>{});
    JQ::PixVec pixel(JQ::PixVec::Reserve{access.channels()});
    pixel.append(access.channels(), 0);
    access.progressBegin(h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            SourcePoint p;
            if (pipeSource(pipe, x, y, w, h, p))
                copySample(access, pixel, static_cast<float>(work.left) + p.x,
                           static_cast<float>(work.top) + p.y, work.left + x, work.top + y);
            else if (wall)
                access.write(work.left + x, work.top + y, wallPixel, 0xFFFF);
        }
        access.progressStep();
    }
    access.progressEnd();
}

template <class Access>
void renderRaster(Access& access, const WorkArea& work, const RasterSettings& raster,
                  const std::array<uint16_t, 3>& fill) {
    const int32_t w = work.width(), h = work.height();
    const int64_t ampV = rasterAmplitude(w, raster.verticalWidth);
    const int64_t ampH = rasterAmplitude(h, raster.horizontalWidth);
    const JQ::PixVec clearPixel = fillPixel(access.channels(), {0, 0, 0});
    const JQ::PixVec fillColour = fillPixel(access.channels(), fill);
    JQ::PixVec pixel(JQ::PixVec::Reserve{access.channels()});
    pixel.append(access.channels(), 0);
    const auto L = static_cast<float>(work.left), T = static_cast<float>(work.top);
    access.progressBegin(h);
    for (int32_t y = 0; y < h; ++y) {
        const float rowWave = rasterRowWave(raster, y, h);
        for (int32_t x = 0; x < w; ++x) {
            SourcePoint p = rasterSourceInRow(raster, x, y, w, h, ampV, ampH, rowWave);
            const int32_t ox = work.left + x, oy = work.top + y;
            if (p.x >= 0 && p.x < static_cast<float>(w) && p.y >= 0 &&
                p.y < static_cast<float>(h)) {
                copySample(access, pixel, L + p.x, T + p.y, ox, oy);
                continue;
            }
            switch (raster.treatment) {
                case kRasterWrap:
                    p = wrapInside(p, w, h);
                    copySample(access, pixel, L + p.x, T + p.y, ox, oy);
                    break;
                case kRasterEdge:
                    p = clampInside(p, w, h);
                    copySample(access, pixel, L + p.x, T + p.y, ox, oy);
                    break;
                case kRasterColour1:
                case kRasterColour2:
                case kRasterBackground:
                    access.write(ox, oy, fillColour, 0xFFFF);
                    break;
                default:
                    access.write(ox, oy, clearPixel, 0);
                    break;
            }
        }
        access.progressStep();
    }
    access.progressEnd();
}

}  // namespace curve
