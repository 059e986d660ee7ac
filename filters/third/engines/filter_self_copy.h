#pragma once
// The rotated shrinking copy engine: the area overlaid with up to 200 copies of itself, each
// smaller by a ratio and turned further by an angle about one centre.

#include <array>
#include <cstdint>

#include "filters/third/engines/filter_radiation_grad_pixels.h"

class FilterSelfCopy : public RadialStoreEngine {
  public:
    static constexpr int32_t kCopyLimit = 200;
    static constexpr int32_t kRatioMin = 1, kRatioMax = 99;
    static constexpr int32_t kAngleMin = -359, kAngleMax = 359;
    static constexpr int32_t kMinRatioMin = 0, kMinRatioMax = 99;
    static constexpr int32_t kCentreMin = 0, kCentreMax = 100;

    struct Copy {
        float centreX = 0, centreY = 0, scale = 0, angle = 0, sine = 0, cosine = 0;
    };

    explicit FilterSelfCopy(const char* name);
    using JQ::Pinsel::Filter::setParams;
    // The engine's angle is the turn each copy subtracts (the command passes the record's angle
    // negated); it is kept in 0..359. Fields are held to the dialog's ranges.
    void setParams(int32_t centreX, int32_t centreY, int32_t ratio, int32_t angle, int32_t minRatio,
                   int32_t clip);
    int32_t angle() const { return angle_; }
    // The copy table of a W x H area; the index of the last usable copy (-1: none).
    int32_t buildCopies(int32_t width, int32_t height);
    int32_t lastCopy() const { return lastCopy_; }
    const Copy& copy(int32_t k) const { return copies_[static_cast<size_t>(k)]; }

  protected:
    void beginRun(int32_t width, int32_t height) override { buildCopies(width, height); }
    void renderRow(const EffectBand& band, int32_t y) override;

  private:
    bool mapThrough(const Copy& c, float x, float y, float& sx, float& sy) const;

    int32_t centreXPercent_ = 50, centreYPercent_ = 50;
    int32_t ratio_ = 90, angle_ = 0, minRatio_ = 30, clip_ = 0;
    // The last copy that can reach a pixel at distance d from the centre: copy k maps it
    // d / scale away, beyond the farthest corner once scale x reach < d.
    int32_t lastReaching(float distance) const;

    int32_t width_ = 0, height_ = 0;
    float reach_ = 0;  // distance from the centre to the farthest corner, with a safety margin
    std::array<Copy, kCopyLimit + 1> copies_{};
    int32_t lastCopy_ = -1;
};

using FilterSelfCopyWithData = FilterSelfCopy;
