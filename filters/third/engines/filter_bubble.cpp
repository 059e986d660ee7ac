/*
 * Covers a black ground with randomly placed lens discs, each refracting and lighting the source
 * picture. render restarts the random sequence, sizes the shape cache, lays the ground and calls
 * drawBubble for one bubble after another. drawBubble picks a diameter and asks shapeFor for what
 * depends on the place in the disc alone, then adds the highlights, which also depend on where the
 * bubble lies in the area. Later bubbles cover earlier ones, so the drawing order is part of the
 * picture.
 */
#include "filters/third/engines/filter_bubble.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/pinsel/engine.h"
#include "filters/common/runtime_random.h"
#include "filters/third/engines/bubble_power.h"

namespace {

using BubbleVector = std::array<float, 3>;

// Unit length; a zero vector stays as it is.
BubbleVector bubbleNormalize(BubbleVector v) {
    const float squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (squared == 0.0f) return v;
    const float length = std::sqrt(squared);
    return {v[0] / length, v[1] / length, v[2] / length};
}

// std::trunc of a lit value: those lie in 0 .. 2^31 (at most 65535 x (diffuse + specular), both
// below 6), where the float of the truncated integer is the same number.
float bubbleTruncate(float v) {
    return static_cast<float>(static_cast<int32_t>(v));
}

// A spot's distance from the disc's centre.
float bubbleDistance(float hx, float i) {
    return std::sqrt(hx * hx + i * i);
}

float bubbleDot(const BubbleVector& a, const BubbleVector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The direction has unit length, so its dot product with a unit normal is the cosine of the angle
// between them; the exponent sets how tight the highlight is.
struct BubbleLight {
    BubbleVector direction;
    float intensity;
    int32_t exponent;
};

const std::array<BubbleLight, 5>& bubbleLights() {
    static const std::array<BubbleLight, 5> lights{{
        {bubbleNormalize({1.0f, -0.2f, -0.2f}), 0.8f, 24},
        {bubbleNormalize({-0.2f, 0.8f, -0.1f}), 0.6f, 24},
        {bubbleNormalize({-0.2f, 0.8f, -1.0f}), 0.2f, 24},
        {bubbleNormalize({-0.7f, -0.7f, 1.0f}), 0.65f, 15},
        {bubbleNormalize({-0.5f, -1.0f, -1.0f}), 0.5f, 40},
    }};
    return lights;
}

}  // namespace

void FilterBubble::setParams(int32_t size, int32_t variation, int32_t distortion) {
    size_ = std::clamp(size, 1, 200);
    variation_ = std::clamp(variation, 1, 100);
    distortion_ = std::clamp(distortion, 1, 100);
    // Diameters range from this value up to the size: size 64 and variation 50 give 50 * 56 / 100
    // + 8 = 36, and variation 100 gives the size itself. Below size 8 the result can exceed the
    // size; drawBubble then uses the size.
    minDiameter_ = variation_ * (size_ - 8) / 100 + 8;
    // A larger divisor weakens the displacement. The two branches join at 60, where the divisor is
    // 30; beyond that it climbs by 3 per step instead of a third, reaching 150 at 100.
    refractionDivisor_ = distortion_ < 61 ? static_cast<float>(distortion_) * 0.33333334f + 10.0f
                                          : static_cast<float>((distortion_ - 60) * 3 + 30);
}

// Returns the table of spots for diameter d, row by row with the centre in the middle, and builds
// it on first use; an empty cache entry means not built yet. Without a cache slot the result lives
// in scratchShape_, so the reference holds only until the next such call. The tables depend on
// refractionDivisor_, and render empties the cache so that none outlives a change of distortion.
const std::vector<BubbleSpot>& FilterBubble::shapeFor(int32_t d) {
    const int32_t r = d / 2;
    const auto side = static_cast<size_t>(2 * r + 1);
    const bool cached = d >= 0 && d < static_cast<int32_t>(shapes_.size());
    std::vector<BubbleSpot>& shape = cached ? shapes_[static_cast<size_t>(d)] : scratchShape_;
    if (cached && !shape.empty()) return shape;
    const float radius = static_cast<float>(d) * 0.5f;
    shape.assign(side * side, BubbleSpot{});
    for (int32_t i = -r; i <= r; ++i)
        for (int32_t hx = -r; hx <= r; ++hx) {
            BubbleSpot& spot =
                shape[static_cast<size_t>(i + r) * side + static_cast<size_t>(hx + r)];
            const auto fh = static_cast<float>(hx), fi = static_cast<float>(i);
            spot.dist = bubbleDistance(fh, fi);
            // Spots outside the disc keep their zeros. This also protects the divisions by radius:
            // for d = 0 the single spot has distance 0, which is not below radius 0.
            if (spot.dist >= radius) continue;
            // The normal faces straight out at the centre and leans flat towards the rim, where
            // the cosine falls to 0.
            const BubbleVector normal = bubbleNormalize(
                {fh, fi, radius * std::cos(spot.dist / radius * 90.0f * 0.017453292f)});
            spot.diffuse = 0.2f;
            for (size_t k = 0; k < bubbleLights().size(); ++k) {
                const BubbleLight& light = bubbleLights()[k];
                const float wn = bubbleDot(normal, light.direction);
                // Mirrors the light direction at the surface. Both vectors have unit length, so
                // the result has too.
                spot.reflected[k] = {light.direction[0] - 2 * wn * normal[0],
                                     light.direction[1] - 2 * wn * normal[1],
                                     light.direction[2] - 2 * wn * normal[2]};
                // Lights behind the surface are cut to 0 so that they cannot darken the base of
                // 0.2.
                spot.diffuse += light.intensity * std::max(wn, 0.0f);
            }
            const float ratio = spot.dist / radius;
            // The factor scales the offset from the centre when sampling. It is 0 at the centre
            // and falls back to 0 at the rim: with diameter 64 and distortion 50, a spot 16 pixels
            // out has ratio 0.5 and m about 60 * 0.5 / 26.67 = 1.125, so it shows the picture 18
            // pixels out.
            spot.m = std::acos(ratio) * 57.29578f * ratio / refractionDivisor_;
        }
    return shape;
}

// Draws one bubble centred at (a, b), relative to the corner of the work area. The centre may lie
// below the area; rows and runs outside are skipped.
void FilterBubble::drawBubble(const BoundRect& work, int32_t a, int32_t b) {
    const int32_t w = work.right - work.left + 1, h = work.bottom - work.top + 1;
    // With fewer than 2 diameters to choose from, no random number is drawn, so the rest of the
    // sequence depends on the size settings as well.
    int32_t d =
        size_ - minDiameter_ >= 2 ? minDiameter_ + runtimeRandom() % (size_ - minDiameter_) : size_;
    d = std::min(d, size_);
    const int32_t r = d / 2;
    const auto side = static_cast<size_t>(2 * r + 1);
    const float radius = static_cast<float>(d) * 0.5f;
    const std::vector<BubbleSpot>& shape = shapeFor(d);
    if (!workRect.valid()) return;
    const auto& lights = bubbleLights();
    // The viewer sits over the middle of the area, so the view vector changes with the pixel's
    // place in it. That is why highlights are worked out here and not stored with the shape.
    const auto viewDepth = static_cast<float>(-(std::max(w, h) / 2));
    // Nothing of a pixel outside the area is kept: the runs are clipped to it.
    const int32_t areaFirst = -a;
    const int32_t areaLast = work.right - work.left - a;
    BubblePowerLanes lanes;
    BubblePowerLanes power;
    std::array<int32_t, kBubblePowerLanes> laneX{};
    std::array<const BubbleSpot*, kBubblePowerLanes> laneSpot{};
    JQ::PixVec colour;
    colour.append(channelCount, 0);
    for (int32_t i = -r; i <= r; ++i) {
        const int32_t y = work.top + b + i;
        if (y < work.top || y > work.bottom) continue;
        const BubbleSpot* row = &shape[static_cast<size_t>(i + r) * side];
        const auto viewY = static_cast<float>(h / 2 - (b + i));
        // Index of the bubble's centre column in this row; offsets hx are added to it directly.
        const int64_t rowIndex = pixIndex({work.left + a, y});
        const auto fi = static_cast<float>(i);
        // The distance grows with |hx|, so the disc's part of the row is the run -reach .. reach.
        int32_t reach = r;
        while (reach >= 0 && bubbleDistance(static_cast<float>(reach), fi) >= radius) --reach;
        const int32_t first = std::max(-reach, areaFirst);
        const int32_t last = std::min(reach, areaLast);
        if (first > last) continue;
        for (int32_t hx = first; hx <= last;) {
            // The next run of up to kBubblePowerLanes pixels; the lanes past its end light nothing.
            size_t count = 0;
            for (; hx <= last && count < kBubblePowerLanes; ++hx, ++count) {
                laneX[count] = hx;
                laneSpot[count] = &row[static_cast<size_t>(hx + r)];
            }
            std::array<BubbleVector, kBubblePowerLanes> views{};
            for (size_t l = 0; l < count; ++l)
                views[l] =
                    bubbleNormalize({static_cast<float>(w / 2 - (a + laneX[l])), viewY, viewDepth});
            BubblePowerLanes specular{};
            for (size_t k = 0; k < lights.size(); ++k) {
                // A light facing away adds nothing; its lanes raise 0 instead, which adds +0.
                lanes.fill(0.0f);
                for (size_t l = 0; l < count; ++l) {
                    const float s = bubbleDot(laneSpot[l]->reflected[k], views[l]);
                    lanes[l] = s >= 0.0f ? s : 0.0f;
                }
                bubblePowerLanes(lanes, lights[k].exponent, power);
                for (size_t l = 0; l < kBubblePowerLanes; ++l)
                    specular[l] += lights[k].intensity * power[l];
            }
            for (size_t l = 0; l < count; ++l) {
                const BubbleSpot& spot = *laneSpot[l];
                const auto fh = static_cast<float>(laneX[l]);
                // Samples are held inside the work area, so a bubble at the edge repeats the
                // border pixels.
                const float sx =
                    std::clamp(static_cast<float>(a) + fh * spot.m + static_cast<float>(work.left),
                               static_cast<float>(work.left), static_cast<float>(work.right));
                const float sy =
                    std::clamp(static_cast<float>(b) + fi * spot.m + static_cast<float>(work.top),
                               static_cast<float>(work.top), static_cast<float>(work.bottom));
                for (int32_t c = 0; c < channelCount; ++c) *colour.at(c) = 0;
                const uint16_t opacity = getPixBilinear(sx, sy, colour);
                const float rim = radius - spot.dist;
                const int64_t at = rowIndex + laneX[l];
                for (int32_t c = 0; c < channelCount; ++c) {
                    uint16_t& target = dstPlanes[static_cast<size_t>(c)][at];
                    // Diffuse light scales the picture while highlights add white: 40000 with
                    // diffuse 1.2 and specular 0.5 gives 48000 + 32767, which is then cut to
                    // 65535.
                    float lit = bubbleTruncate(static_cast<float>(colour.get(c)) * spot.diffuse) +
                                specular[l] * 65535.0f;
                    lit = std::min(bubbleTruncate(lit), 65535.0f);
                    // The rim blends into what the destination already shows there.
                    if (rim < 1.0f)
                        lit = bubbleTruncate(lit * rim + static_cast<float>(target) * (1.0f - rim));
                    // In the outermost pixel the weight is the distance to the rim: at 0.25 the
                    // bubble supplies a quarter and the earlier content three quarters. The
                    // opacity below is replaced without such a blend.
                    target = static_cast<uint16_t>(std::clamp(lit, 0.0f, 65535.0f));
                }
                dstOpacity[at] = opacity;
            }
        }
        BoundRect run;
        run.set(work.left + a + first, y, work.left + a + last, y, false);
        markRect(run, true);
    }
}

void FilterBubble::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    // Every run (preview and final) draws the same bubbles for the same settings and area.
    startRuntimeRandomAsNewThread();
    const int32_t w = std::abs(work.right - work.left) + 1;
    const int32_t h = std::abs(work.bottom - work.top) + 1;
    sampleWidth = work.right + 1;
    sampleHeight = work.bottom + 1;
    // The extra row covers the remainder: 480 rows with size 64 give 8 rows of bubbles, 60 pixels
    // apart.
    const int32_t rows = h / size_ + 1;
    // Five times the size over the mean diameter, per column of bubbles, so smaller bubbles come
    // in greater numbers. For size 64, minimum 36 and width 640 this is 64 * 5 / 50 * 11 = 70.4,
    // cut to 70.
    const auto perRow =
        static_cast<int32_t>(static_cast<double>(size_) * 5.0 /
                             ((size_ - minDiameter_) * 0.5 + minDiameter_) * (w / size_ + 1));
    const float spacing = static_cast<float>(h) / static_cast<float>(rows);
    // The shapes of every diameter are kept while they fit in a modest budget.
    int64_t spots = 0;
    // A table has at most (d + 1) squared spots, so this sum is an upper bound. If it exceeds the
    // budget the cache gets no slots, and shapeFor rebuilds the table for each bubble.
    for (int64_t d = minDiameter_; d <= size_; ++d) spots += (d + 1) * (d + 1);
    shapes_.assign(spots * static_cast<int64_t>(sizeof(BubbleSpot)) <= kShapeBudget
                       ? static_cast<size_t>(size_) + 1
                       : 0,
                   {});
    progressBegin(engine,
                  static_cast<int32_t>(std::min<int64_t>(int64_t{rows} * perRow, INT32_MAX)));
    // The black ground, with every tile of the area marked.
    if (work.valid() && work.left <= work.right && work.top <= work.bottom) {
        // The ground has to be down before the first bubble, because the rims mix with what the
        // destination holds.
        markRect(work, true);
        for (int32_t y = work.top; y <= work.bottom; ++y)
            for (uint16_t* plane : dstPlanes) std::fill_n(plane + pixIndex({work.left, y}), w, 0);
    }
    // Runs from the bottom row upwards, so bubbles of upper rows lie over those of lower ones.
    for (int32_t l = rows - 1; l >= 0; --l) {
        const auto y0 =
            static_cast<int32_t>(static_cast<float>(l) * spacing + static_cast<float>(size_ / 2));
        for (int32_t n = 0; n < perRow; ++n) {
            // The draws come in the order x, y, then the diameter inside drawBubble; changing that
            // order changes the whole picture. For row 1 with spacing 60 and size 64, y0 is 92 and
            // a draw of 0 puts the centre at y = 60.
            const int32_t x = runtimeRandom() % w;
            const int32_t y = runtimeRandom() % size_ + y0 - size_ / 2;
            drawBubble(work, x, y);
            progressStep(engine, 1);
        }
    }
    progressEnd(engine);
}
