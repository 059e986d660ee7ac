/*
 * Warps a bitmap onto a four-corner shape by walking the target's pixels and solving, for each,
 * where in the source it came from. createDistorted makes a canvas of the quad's extent, has
 * renderQuadBand fill it 64 rows at a time, then compacts it. A band hands each solved position to
 * a QuadSampler, which takes the closest sample or blends a 2 x 2 square with colours weighted by
 * opacity. The quad must already be in canvas coordinates, since target pixel positions are
 * compared with it directly.
 */
#include "engine/tree/transform/distortion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/transform/compact_tree.h"
#include "engine/tree/transform/plane_point.h"

namespace JQ {

std::unique_ptr<FBitmap> createQuadCanvas(FBitmap& source, std::span<const FloatPoint> quad,
                                          bool withOpacity) {
    if (!source.hasPixels() || quad.empty()) return nullptr;
    float left = quad[0].x, right = quad[0].x, top = quad[0].y, bottom = quad[0].y;
    for (const FloatPoint& p : quad) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    // Corners are sample positions, so the extent gains one: corners at x 0 and 99 give 100
    // columns.
    const auto w = static_cast<int32_t>(std::fabs(right - left) + 1);
    const auto h = static_cast<int32_t>(std::fabs(bottom - top) + 1);
    return std::unique_ptr<FBitmap>(source.copyWithAttributes(w, h, 0, withOpacity));
}

void read2x2(FBitmap& bitmap, IntPoint p, std::span<uint16_t> out) {
    const int32_t channels = bitmap.getChannelColors().size();
    // Caps the zero fill and the point-by-point path at what out can hold; a bitmap without
    // channel colours counts as one channel.
    const size_t n = std::min(out.size(), size_t(std::max(channels, 1)) * 4);
    if (!bitmap.unbounded && (!bitmap.contains(p) || !bitmap.contains({p.x + 1, p.y + 1}))) {
        std::fill(out.begin(), out.begin() + n, uint16_t{0});
        return;
    }
    bitmap.syncStroke();
    // get2x2 receives a bare pointer, so this path needs room for four samples of every channel as
    // well as a square within one tile. floorDiv keeps the tile test right below zero: x = -1 and
    // x = 0 lie in tiles -1 and 0, where plain division would put both in 0.
    if (floorDiv(p.x, 64) == floorDiv(p.x + 1, 64) && floorDiv(p.y, 64) == floorDiv(p.y + 1, 64) &&
        out.size() >= size_t(std::max(channels, 1)) * 4) {
        bitmap.get2x2(p, out.data());
        return;
    }
    const IntPoint points[4] = {p, {p.x + 1, p.y}, {p.x, p.y + 1}, {p.x + 1, p.y + 1}};
    PixVec colour;
    for (int k = 0; k < 4; ++k) {
        colour.clear();
        bitmap.getColor(points[k], colour);
        for (int32_t i = 0; i < colour.size() && size_t(i) * 4 + k < n; ++i)
            out[size_t(i) * 4 + k] = colour.get(i);
    }
}

namespace {

struct Vec {
    double x, y;
};
Vec sub(FloatPoint a, FloatPoint b) {
    return {double(a.x) - b.x, double(a.y) - b.y};
}
double cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}

// One coordinate of the inverted bilinear patch (v with e, f, d; u with t, g, h): the root of
// A v^2 + B v + C = 0 within 0..1, false when there is none.
bool patchCoordinate(Vec q, Vec e, Vec f, Vec d, double& out) {
    // A point of the patch is q = u e - v d + u v f, so q + v d is parallel to e + v f and their
    // cross product is 0, which gives A, B and C. For corners (0, 0), (10, 0), (10, 20), (0, 20)
    // and q = (2, 5), A is 0, B is 200 and C is -50, so v = 0.25.
    const double A = cross(d, f), B = cross(q, f) + cross(d, e), C = cross(q, e);
    const double disc = B * B - 4 * A * C;
    if (disc < 0) return false;
    if (A != 0) {
        out = (std::sqrt(disc) - B) / (2 * A);
        // The second root is tried only when the first lies outside 0..1; where both would fit,
        // the first wins.
        if (out < 0 || out > 1) out = (-B - std::sqrt(disc)) / (2 * A);
    } else {
        if (B == 0) return false;
        out = -C / B;
    }
    return out >= 0 && out <= 1;
}

// The inverted patch lands a hair off whole samples even for a quad on the source's own
// corners; such a position is taken as the whole sample so no neighbour blends in.
constexpr double kQuotientSlack = 1e-7;

double wholeIfNear(double v) {
    const double whole = std::round(v);
    return std::fabs(v - whole) < 1e-4 ? whole : v;
}

// Names the same position from the sample before: with size 100, i = 99 and f = 0 become i = 98
// and f = 1. A size of 1 has no earlier sample and stays.
void stepBackAtEdge(int32_t& i, float& f, int32_t size) {
    if (i == size - 1 && f == 0 && size > 1) --i, f = 1;
}

// Holds references to both bitmaps, which must outlive it, and scratch buffers that each pixel
// overwrites, so one instance serves one pixel at a time.
class QuadSampler {
  public:
    QuadSampler(FBitmap& source, FBitmap& target)
        : source_(source),
          target_(target),
          channels_(std::max<int32_t>(1, source.getChannelColors().size())),
          samples_(size_t(channels_) * 4) {}

    void nearest(double sx, double sy, IntPoint p) {
        // Adding 0.5 before truncation rounds to the closest sample, as positions are not negative
        // here: 2.5 reads sample 3.
        const IntPoint at{static_cast<int32_t>(sx + 0.5), static_cast<int32_t>(sy + 0.5)};
        if (!source_.contains(at)) return;
        colour_.clear();
        source_.getColor(at, colour_);
        writeColour(p);
        uint16_t opacity = 0xFFFF;
        if (FBitmap* plane = source_.opequePlane) {
            const IntPoint q = pointInPlane(*plane, at);
            opacity = plane->contains(q) ? plane->getPixel(q) : 0;
        }
        writeOpacity(p, opacity);
    }

    void bilinear(double sx, double sy, IntPoint p) {
        auto ix = static_cast<int32_t>(sx), iy = static_cast<int32_t>(sy);
        if (ix + 1 < 0 || ix >= source_.width || iy + 1 < 0 || iy >= source_.height) return;
        float fx = float(sx - ix), fy = float(sy - iy);
        // A position on the last column or row is read as the far side of the square before
        // it: the 2 x 2 read answers zeros for a square that reaches past the source.
        stepBackAtEdge(ix, fx, source_.width);
        stepBackAtEdge(iy, fy, source_.height);
        float w[4];
        // The four weights are the products of the fractions, derived from w[0] by subtraction.
        // With fx = 0.25 and fy = 0.5 they are 0.375, 0.125, 0.375 and 0.125, which add up to 1.
        w[0] = (1 - fx) * (1 - fy);
        w[1] = (1 - fy) - w[0];
        w[2] = (1 - fx) - w[0];
        w[3] = w[0] + fy - (1 - fx);
        uint16_t a[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        if (FBitmap* plane = source_.opequePlane)
            read2x2(*plane, pointInPlane(*plane, {ix, iy}), a);
        // Where all four samples are transparent the target keeps both its colour and its opacity;
        // nearest has no such exit and writes them.
        if (!a[0] && !a[1] && !a[2] && !a[3]) return;
        float opacity = 0;
        for (int j = 0; j < 4; ++j) opacity += w[j] * a[j];
        writeOpacity(p, static_cast<uint16_t>(opacity));
        // The colour quotient in double, with a slack far below one unit: a weight times a
        // sample divided by the same weight can fall a hair short of the sample and truncate
        // to one less.
        double weight[4], sum = 0;
        // Weighting by opacity keeps the colour of transparent samples out of the blend. Halfway
        // between an opaque 40000 and a transparent 0 the colour stays 40000 while the opacity
        // becomes 32767.
        for (int j = 0; j < 4; ++j) {
            weight[j] = double(w[j]) * a[j] / 65535.0;
            sum += weight[j];
        }
        read2x2(source_, {ix, iy}, samples_);
        colour_.clear();
        for (int32_t i = 0; i < channels_; ++i) {
            const uint16_t* s = &samples_[size_t(i) * 4];
            double total = 0;
            for (int j = 0; j < 4; ++j) total += weight[j] * s[j];
            // The sum is 0 when the only samples with opacity have no weight, and the test then
            // avoids a division by zero.
            colour_.add(sum != 0 ? static_cast<uint16_t>(total / sum + kQuotientSlack) : 0);
        }
        writeColour(p);
    }

  private:
    void writeColour(IntPoint p) {
        if (!target_.visible || !target_.editable || !target_.contains(p)) return;
        target_.touchTile(p);
        target_.setColor(p, colour_, false);
    }
    // Without an opacity plane in the target the value is dropped. The tile touched is the
    // target's own, while the pixel goes to the plane at its offset.
    void writeOpacity(IntPoint p, uint16_t value) {
        FBitmap* plane = target_.opequePlane;
        if (!plane) return;
        target_.touchTile(p);
        plane->putPixelChecked(pointInPlane(*plane, p), value, false);
    }

    FBitmap& source_;
    FBitmap& target_;
    int32_t channels_;
    std::vector<uint16_t> samples_;
    PixVec colour_;
};

}  // namespace

void renderQuadBand(FBitmap& source, FBitmap& target, std::span<const FloatPoint> quad,
                    int32_t firstRow, int32_t lastRow, bool nearest) {
    if (!source.hasPixels() || quad.size() < 4 || lastRow < 0 || firstRow >= target.height) return;
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, target.height - 1);
    const FloatPoint& p0 = quad[0];
    // The quad's edges are set up twice, with the roles of the two directions exchanged, so that
    // patchCoordinate can solve v from e, f, d and u from t, g, h.
    const Vec e = sub(quad[1], p0), d = sub(p0, quad[3]);
    const Vec f = {double(quad[2].x) - quad[1].x - quad[3].x + p0.x,
                   double(quad[2].y) - quad[1].y - quad[3].y + p0.y};
    const Vec t = sub(quad[3], p0), h = sub(p0, quad[1]);
    const Vec g = {double(quad[2].x) - quad[3].x - quad[1].x + p0.x,
                   double(quad[2].y) - quad[3].y - quad[1].y + p0.y};
    source.getChannelColors();
    QuadSampler sampler(source, target);
    for (int32_t y = firstRow; y <= lastRow; ++y) {
        for (int32_t x = 0; x < target.width; ++x) {
            const Vec q = {double(x) - p0.x, double(y) - p0.y};
            double u = 0, v = 0;
            if (!patchCoordinate(q, e, f, d, v) || !patchCoordinate(q, t, g, h, u)) continue;
            // Scaling by size - 1 puts u = 1 on the last sample, matching corners that are sample
            // positions: in a source 100 wide, u = 0.5 gives 49.5.
            const double sx = wholeIfNear(u * (source.width - 1));
            const double sy = wholeIfNear(v * (source.height - 1));
            if (nearest)
                sampler.nearest(sx, sy, {x, y});
            else
                sampler.bilinear(sx, sy, {x, y});
        }
    }
    // One call reports the whole band, including pixels that were skipped, with the last column
    // and row as its far edges.
    BoundRect band;
    band.set(0, firstRow, target.width - 1, lastRow, false);
    target.invalidate(band, true);
}

std::unique_ptr<FBitmap> createDistorted(FBitmap& source, std::span<const FloatPoint> quad,
                                         bool withOpacity, bool nearest,
                                         FBitmap::Progress* progress) {
    std::unique_ptr<FBitmap> canvas = createQuadCanvas(source, quad, withOpacity);
    if (!canvas) return nullptr;
    if (progress) progress->begin(canvas->height, nullptr);
    // The last band may reach past the canvas and is clipped by renderQuadBand: 100 rows give
    // 0..63 and 64..99.
    for (int32_t first = 0; first < canvas->height; first += 64) {
        renderQuadBand(source, *canvas, quad, first, first + 63, nearest);
        if (progress) progress->step(64);
    }
    compactTree(*canvas);
    if (progress) progress->end();
    return canvas;
}

}  // namespace JQ
