#include "filters/surface/curve_engines.h"

#include <vector>

#include "engine/pinsel/engine.h"
#include "filters/surface/curve_render.h"

namespace {

// The render loops' pixel access over the whole-region buffers; it owns the sampler's scratch
// for the render call. The sampler's limits lie one past the rectangle's right and bottom, so
// its last column and row sample themselves and a mapping that keeps every position keeps the
// picture.
class CurveBufferAccess {
  public:
    CurveBufferAccess(FilterCommonFunction& filter, JQ::Pinsel::Engine& engine,
                      const BoundRect& work)
        : filter_(filter),
          engine_(engine),
          scratch_(4 * static_cast<size_t>(std::max(filter.channelCount, 1))) {
        filter_.sampleWidth = work.right + 1;
        filter_.sampleHeight = work.bottom + 1;
        filter_.sampleScratch = scratch_.data();
    }
    ~CurveBufferAccess() { filter_.sampleScratch = nullptr; }
    CurveBufferAccess(const CurveBufferAccess&) = delete;
    CurveBufferAccess& operator=(const CurveBufferAccess&) = delete;

    uint16_t sample(float x, float y, JQ::PixVec& out) { return filter_.getPixBilinear(x, y, out); }
    void write(int32_t x, int32_t y, const JQ::PixVec& values, uint16_t opacity) {
        filter_.putPix({x, y}, values);
        filter_.putSingle({x, y}, opacity);
    }
    uint16_t sourceOpacity(int32_t x, int32_t y) {
        return filter_.getSingle({x, y}, filter_.srcOpacity);
    }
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
};

curve::WorkArea curveArea(const BoundRect& work) {
    return {work.left, work.top, work.right, work.bottom};
}

}  // namespace

void FilterSpherizeWithData::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    CurveBufferAccess access(*this, engine, work);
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

void FilterRippleQuarterWithData::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    CurveBufferAccess access(*this, engine, work);
    curve::renderQuarterRipple(access, curveArea(work), corner, waveCount, strength);
}

void FilterZigzagWithData::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    CurveBufferAccess access(*this, engine, work);
    const int32_t a = angle, n = waveCount;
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
    curve::renderPipe(access, curveArea(work), pipe, wall != 0);
}

void FilterRasterWithData::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    CurveBufferAccess access(*this, engine, work);
    curve::renderRaster(access, curveArea(work), raster,
                        {fillColour[0], fillColour[1], fillColour[2]});
}
