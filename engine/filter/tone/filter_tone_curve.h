#pragma once
// The tone curve: every sample of the working colour model goes through the curves of that
// model, in list order. The engine of the tone-curve dialog, the automatic correction and
// tone-curve adjustment layers; rebuilt by the archive factory.

#include <cstdint>

#include "engine/filter/point/filter_pix_blk.h"
#include "engine/filter/tone/tone_curve_channels.h"

namespace JQ::Pinsel {

class FilterToneCurve : public FilterDot {
  public:
    static constexpr const char* kDisplayName = "トーンカーブ";

    ToneCurveChannelArray curves;

    // One record of model 2 on the channel with the 256-value curve (null: identity).
    explicit FilterToneCurve(int32_t channel = ToneCurveChannel::kAllPlanes,
                             const int32_t* curve = nullptr);
    // The archive form; throws 100005 on a malformed record or end marker.
    explicit FilterToneCurve(ARCBase& archive);

    const char* className() const override { return "FilterToneCurve"; }
    const char* displayName() override { return kDisplayName; }
    int32_t layoutMask() override { return layoutAll; }
    int32_t applyPixels(Engine& engine, int32_t width, int32_t height, int32_t byteLength,
                        IntPoint p, int32_t planeCount, uint16_t* const* planes,
                        uint16_t* transparency, uint16_t* mask) override;
    void writeParams(ARCBase& archive) override;

    // Replaces the records with the levels curve of the engine's target (its histogram inside
    // the selection) and works in the target's layout; without a target nothing changes.
    void autoLevels(Engine& engine);
};

// Adds the tone curve's row to the archive factory's table.
void registerToneCurveFilter();

}  // namespace JQ::Pinsel
