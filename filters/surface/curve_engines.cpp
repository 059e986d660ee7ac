/*
 * Runs the curve filters by joining each one's settings to a shared render loop. Every render()
 * builds a CurveBufferAccess on the stack, which sets the filter's sampling limits and scratch
 * memory, and passes it to a curve:: routine with either a distance or angle function or the plain
 * settings. That object supplies source samples, takes finished pixels and forwards progress to
 * the engine. It must live until the routine returns, because the filter points into its scratch
 * buffer meanwhile.
 */
#include "filters/surface/curve_engines.h"

#include <algorithm>
#include <vector>

#include "engine/pinsel/engine.h"
#include "filters/engines/bilinear_blend.h"
#include "filters/surface/curve_render.h"

namespace {

// The render loops' pixel access over the whole-region buffers; it owns the sampler's scratch
// for the render call. The sampler's limits lie one past the rectangle's right and bottom, so
// its last column and row sample themselves and a mapping that keeps every position keeps the
// picture. Samples whose four neighbours lie inside the rectangle, and writes, go straight to
// the planes with the base's arithmetic; the rest take the base's operations.
class CurveBufferAccess {
  public:
    CurveBufferAccess(FilterCommonFunction& filter, JQ::Pinsel::Engine& engine,
                      const BoundRect& work)
        : filter_(filter),
          engine_(engine),
          scratch_(4 * static_cast<size_t>(std::max(filter.channelCount, 1))),
          valid_(filter.workRect.valid()),
          area_(filter.workRect),
          planes_(static_cast<size_t>(std::max(filter.channelCount, 0))) {
        // The work rectangle's right and bottom are inclusive, so the limits are one more;
        // scratch_ holds four values per channel.
        filter_.sampleWidth = work.right + 1;
        filter_.sampleHeight = work.bottom + 1;
        filter_.sampleScratch = scratch_.data();
        // The direct paths serve layers whose planes cover every channel.
        direct_ =
            valid_ && filter_.srcPlanes.size() >= planes_ && filter_.dstPlanes.size() >= planes_;
    }
    // The scratch buffer dies with this object, so the filter's pointer to it is cleared. A copy's
    // destructor would clear it too early, hence no copying.
    ~CurveBufferAccess() { filter_.sampleScratch = nullptr; }
    CurveBufferAccess(const CurveBufferAccess&) = delete;
    CurveBufferAccess& operator=(const CurveBufferAccess&) = delete;

    uint16_t sample(float x, float y, JQ::PixVec& out) {
        float fx = x, fy = y;
        // Written as a negated test so that NaN also becomes 0. With a limit of 100, 99.6 stays
        // and 100 becomes 99; the casts to int32_t below need values in range.
        if (!(fx >= 0)) fx = 0;
        if (!(fx < static_cast<float>(filter_.sampleWidth)))
            fx = static_cast<float>(filter_.sampleWidth - 1);
        if (!(fy >= 0)) fy = 0;
        if (!(fy < static_cast<float>(filter_.sampleHeight)))
            fy = static_cast<float>(filter_.sampleHeight - 1);
        const auto ix = static_cast<int32_t>(fx);
        const auto iy = static_cast<int32_t>(fy);
        const auto channels = static_cast<int32_t>(planes_);
        // The direct path reads column ix + 1 and row iy + 1, so the last column and row are left
        // to the base, as is an out vector of another size. The base gets the original x and y,
        // not the clamped ones.
        if (!direct_ || ix < area_.left || ix >= area_.right || iy < area_.top ||
            iy >= area_.bottom || out.size() != channels)
            return filter_.getPixBilinear(x, y, out);
        const int64_t at = filter_.pixIndex({ix, iy});
        const int64_t below = at + filter_.stride;
        const uint16_t* alpha = filter_.srcOpacity;
        const uint16_t a[4] = {alpha[at], alpha[at + 1], alpha[below], alpha[below + 1]};
        // With four clear neighbours out keeps its old content, so a caller must look at the
        // returned opacity before using the colour.
        if (a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0) return 0;

        const BilinearBlend blend(a, fx - static_cast<float>(ix), fy - static_cast<float>(iy));
        for (int32_t c = 0; c < channels; ++c) {
            const uint16_t* plane = filter_.srcPlanes[static_cast<size_t>(c)];
            *out.at(c) = blend.channel(plane[at], plane[at + 1], plane[below], plane[below + 1]);
        }
        return blend.opacity();
    }
    void write(int32_t x, int32_t y, const JQ::PixVec& values, uint16_t opacity) {
        if (!direct_) {
            filter_.putPix({x, y}, values);
            filter_.putSingle({x, y}, opacity);
            return;
        }
        // Here the right and bottom edges are allowed, unlike in sample(), since one pixel is
        // written and no neighbour is read. Points outside are dropped silently.
        if (x < area_.left || x > area_.right || y < area_.top || y > area_.bottom) return;
        const int64_t at = filter_.pixIndex({x, y});
        const int32_t n = std::min(static_cast<int32_t>(planes_), values.size());
        for (int32_t c = 0; c < n; ++c)
            filter_.dstPlanes[static_cast<size_t>(c)][at] = values.get(c);
        filter_.dstOpacity[at] = opacity;
        // The assignments above touch just the buffers, so the point has to be marked separately.
        filter_.markPoint({x, y}, true);
    }
    uint16_t sourceOpacity(int32_t x, int32_t y) {
        return filter_.getSingle({x, y}, filter_.srcOpacity);
    }
    // The channel index is not checked, so c must be below the number of source planes.
    uint16_t sourceValue(int32_t c, int32_t x, int32_t y) {
        return filter_.getSingle({x, y}, filter_.srcPlanes[static_cast<size_t>(c)]);
    }
    int32_t channels() const { return filter_.channelCount; }
    void progressBegin(int32_t rows) { filter_.progressBegin(engine_, rows); }
    void progressStep() { filter_.progressStep(engine_, 1); }
    void progressEnd() { filter_.progressEnd(engine_); }

  private:
    FilterCommonFunction& filter_;
    JQ::Pinsel::Engine& engine_;
    std::vector<uint16_t> scratch_;
    bool valid_;
    BoundRect area_;
    size_t planes_;
    bool direct_ = false;
};

// Copies the edges unchanged, so right and bottom still name the last column and row.
curve::WorkArea curveArea(const BoundRect& work) {
    return {work.left, work.top, work.right, work.bottom};
}

}  // namespace

void FilterSpherizeWithData::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    CurveBufferAccess access(*this, engine, work);
    // Local copies let the lambda capture plain values instead of this.
    const int32_t type = surfaceType, s = strength;
    curve::renderMirroredRadial(
        access, curveArea(work),
        [type, s](float d, float rho) { return curve::sphereDistance(type, s, rho, d / rho); },
        strength != 0);
}

void FilterRippleWithData::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    CurveBufferAccess access(*this, engine, work);
    const int32_t n = waveCount, s = strength;
    curve::renderMirroredRadial(
        access, curveArea(work),
        [n, s](float d, float rho) { return curve::rippleDistance(n, s, d, rho); }, true);
}

// Needs no mapping function: corner, wave count and strength go straight to the routine.
void FilterRippleQuarterWithData::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    CurveBufferAccess access(*this, engine, work);
    curve::renderQuarterRipple(access, curveArea(work), corner, waveCount, strength);
}

void FilterZigzagWithData::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    CurveBufferAccess access(*this, engine, work);
    const int32_t a = angle, n = waveCount;
    // Zigzag and eddy share this loop and differ in the angle function they pass.
    curve::renderRotation(access, curveArea(work),
                          [a, n](float d, float rho) { return curve::zigzagAngle(a, n, d, rho); });
}

void FilterEddyWithData::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    CurveBufferAccess access(*this, engine, work);
    const int32_t a = angle;
    curve::renderRotation(access, curveArea(work),
                          [a](float d, float rho) { return curve::swirlAngle(a, d, rho); });
}

void FilterPipeWithData::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    CurveBufferAccess access(*this, engine, work);
    // The wall byte is reduced to on or off, so its size makes no difference.
    curve::renderPipe(access, curveArea(work), pipe, wall != 0);
}

void FilterRasterWithData::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    CurveBufferAccess access(*this, engine, work);
    // Three of the four fill values are passed on; the fourth, the alpha from the record, is left
    // out.
    curve::renderRaster(access, curveArea(work), raster,
                        {fillColour[0], fillColour[1], fillColour[2]});
}
