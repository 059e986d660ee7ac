/*
 * Plans a set of crack ends once per run, then gives each pixel to its nearest end and shows the
 * source displaced by that crack's shift. The first band seeds the generator and plans; later
 * bands reuse the result, so they must come in order from the top. The gap between the nearest and
 * second nearest distances marks the cell borders. Start points are kept in percent and turned
 * into pixels when the area's size is known.
 */
#include "filters/third/engines/filter_crack.h"

#include <algorithm>
#include <cmath>

#include "filters/common/runtime_random.h"

namespace {

// This is 3.1415927 / 180, slightly above the exact ratio. Since the ends are truncated to whole
// pixels, another precision could move one by a pixel.
constexpr double kCrackDegreesToRadians = 0.01745329277777778;
// Changing this count changes the pattern every seed gives.
constexpr int32_t kCrackDiscardedDraws = 13;

}  // namespace

FilterCrack::FilterCrack(const char* name) : EffectBandEngine(name) {
    setParams({{40, 35}, {70, 75}}, 50, 0, 20);
}

void FilterCrack::setParams(const std::vector<Point>& points, int32_t degree, int32_t transparent,
                            int32_t jitterRange) {
    startPercent_ = points;
    degree_ = std::clamp(degree, kDegreeMin, kDegreeMax);
    crackCount_ = degree_ * 100 / 100 + 3;
    transparent_ = transparent;
    jitterRange_ = jitterRange;
}

void FilterCrack::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                             int32_t& bandRows, int32_t& writeMode) {
    // The margin of 32 must cover the largest shift, which is 23 pixels, because processBand reads
    // that far outside the band.
    top = bottom = left = right = margin_;
    bandRows = kBandRows;
    writeMode = 1;
    band_ = 0;
    startPoints_.clear();
    cracks_.clear();
}

void FilterCrack::planCracks(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    startPoints_.clear();
    cracks_.clear();
    for (const Point& p : startPercent_) {
        const Point q{static_cast<int32_t>(int64_t{p.x} * width / 100),
                      static_cast<int32_t>(int64_t{p.y} * height / 100)};
        // Different percentages can meet on one pixel of a small area. A duplicate would make the
        // nearest distance 0, and with it the length of every crack.
        if (std::find(startPoints_.begin(), startPoints_.end(), q) == startPoints_.end())
            startPoints_.push_back(q);
    }
    // Without a start point no crack can be placed: the picture stays as it is.
    if (startPoints_.empty()) return;
    if (startPoints_.size() < 2) {
        baseLength_ = static_cast<float>(std::min(width, height)) * 0.5f;
    } else {
        // Starts above any distance between points within the area, so the first pair replaces it.
        float nearest = 10.0f * static_cast<float>(std::max(width, height));
        for (size_t i = 0; i < startPoints_.size(); ++i)
            for (size_t j = i + 1; j < startPoints_.size(); ++j) {
                const auto dx = static_cast<float>(startPoints_[i].x - startPoints_[j].x);
                const auto dy = static_cast<float>(startPoints_[i].y - startPoints_[j].y);
                nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
            }
        // On a 200 x 100 area the default points become (80, 35) and (140, 75), 72.1 apart. The
        // base is then 21, and lengths run from 19 to 22.
        baseLength_ = 0.3f * nearest;
    }
    const auto base = static_cast<int32_t>(baseLength_);
    for (int32_t k = 0; k < crackCount_; ++k) {
        const int32_t angle = runtimeRandom() % 360;
        // A base below 5 pixels has no room to vary: the crack keeps the base length.
        const int32_t length =
            base / 5 == 0 ? base : base + runtimeRandom() % (base / 5) - base / 10;
        // Cracks are dealt to the start points in turn.
        const Point& start = startPoints_[static_cast<size_t>(k) % startPoints_.size()];
        Crack crack;
        const double radians = angle * kCrackDegreesToRadians;
        // Angle 0 points down the picture, since sine goes to x and cosine to y.
        crack.endX = start.x + static_cast<int32_t>(length * std::sin(radians));
        crack.endY = start.y + static_cast<int32_t>(length * std::cos(radians));
        crack.shiftY = runtimeRandom() % 20 - 10;
        crack.shiftX = runtimeRandom() % 20 - 10;
        // A crack without a shift would show its cell in place, so both parts are drawn again, now
        // from 4 to 23.
        if (crack.shiftX == 0 && crack.shiftY == 0) {
            crack.shiftY = runtimeRandom() % 20 + 4;
            crack.shiftX = runtimeRandom() % 20 + 4;
        }
        // Ranges from 0.85 to 1.14.
        crack.brightness = static_cast<float>((runtimeRandom() % 30) * 0.01 - 0.15 + 1.0);
        crack.opacity = 1.0f;
        // Neighbouring cells with equal shifts would show no break between them, so the later
        // crack is dropped. cracks_ can therefore hold fewer than crackCount_.
        const bool shiftTaken = std::any_of(cracks_.begin(), cracks_.end(), [&](const Crack& c) {
            return c.shiftX == crack.shiftX && c.shiftY == crack.shiftY;
        });
        if (!shiftTaken) cracks_.push_back(crack);
    }
}

bool FilterCrack::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    if (band.channels < 3) return true;
    if (band.originY == band.area.top) band_ = 0;
    if (band_ == 0) {
        // The atomic increment gives each run its own seed, even when engines run side by side.
        seedRuntimeRandom(runCounter_.fetch_add(1));
        for (int32_t i = 0; i < kCrackDiscardedDraws; ++i) runtimeRandom();
        planCracks(band.area.right - band.area.left + 1, band.area.bottom - band.area.top + 1);
    }
    // The area row comes from the count of bands, so every band before this one must have been a
    // full 32 rows.
    const int32_t bandTop = band_ * kBandRows;
    ++band_;
    if (cracks_.empty()) return true;
    const size_t count = cracks_.size();
    // Larger than the distance to any end when the start points lie within the area; with one
    // crack, d2 keeps this value.
    const float far = 4.0f * static_cast<float>(std::max(width_, height_));
    const int32_t w = std::min(band.width, width_);
    for (int32_t i = 0; i < band.rows; ++i) {
        const int32_t y = bandTop + i;
        if (y >= height_) break;
        const int64_t row = int64_t{i} * band.stride;
        for (int32_t x = 0; x < w; ++x) {
            float d1 = far, d2 = far;
            size_t nearest = 0;
            const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
            for (size_t k = 0; k < count; ++k) {
                const float dx = fx - static_cast<float>(cracks_[k].endX);
                const float dy = fy - static_cast<float>(cracks_[k].endY);
                const float d = std::sqrt(dx * dx + dy * dy);
                // On a tie the earlier crack keeps the pixel, and the equal distance becomes d2,
                // which marks a border.
                if (d < d1) {
                    d2 = d1;
                    d1 = d;
                    nearest = k;
                } else if (d < d2) {
                    d2 = d;
                }
            }
            const Crack& c = cracks_[nearest];
            float factor = c.brightness, opacityFactor = c.opacity;
            if (count > 1) {
                // The gap is 0 midway between two ends. With edge width 1, a gap of 0.2 gives 0.3
                // and is cut to 0, a gap of 0.5 gives a factor of 0.75, and gaps from about 0.67
                // up are no border. The border value replaces the cell's brightness, or its
                // opacity in transparent mode.
                const float t = std::fabs(d1 - d2) * 1.5f;
                if (t < static_cast<float>(edgeWidth_)) {
                    const float border = t >= 0.5f ? t : 0.0f;
                    (transparent_ != 0 ? opacityFactor : factor) = border;
                }
            }
            const int32_t sx = x + c.shiftX, sy = y + c.shiftY;
            const int64_t at = row + x;
            // In transparent mode a pixel whose shifted source lies outside the area becomes a
            // hole; otherwise the margin is read.
            if (transparent_ != 0 && (sx < 0 || sx >= width_ || sy < 0 || sy >= height_)) {
                band.dstOpacity[at] = 0;
                continue;
            }
            // The offset may go negative: band row 0 with shiftY -10 reads ten rows above the
            // band. Reading src while writing dst keeps shifted pixels from being shifted again.
            const int64_t from = row + int64_t{c.shiftY} * band.stride + x + c.shiftX;
            for (int32_t ch = 0; ch < 3; ++ch) {
                const float v =
                    static_cast<float>(band.src[static_cast<size_t>(ch)][from]) * factor;
                band.dst[static_cast<size_t>(ch)][at] =
                    static_cast<uint16_t>(std::clamp(v, 0.0f, 65535.0f));
            }
            // Scales the opacity already in the destination, which works because each pixel is
            // visited once per run.
            if (transparent_ != 0)
                band.dstOpacity[at] = static_cast<uint16_t>(std::clamp(
                    static_cast<float>(band.dstOpacity[at]) * opacityFactor, 0.0f, 65535.0f));
        }
    }
    return true;
}
