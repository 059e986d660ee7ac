#pragma once
// One tone curve of the tone-curve filter: 256 output values with a resampled lookup table, the
// colour model and plane it applies to, and an opaque block the tone-curve dialog keeps with it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace JQ::Pinsel {

struct ToneCurveChannel {
    static constexpr int32_t kAllPlanes = -1;
    static constexpr int32_t kDefaultModel = 2;

    int32_t model = kDefaultModel;     // only applied when it equals the working colour model
    int32_t channel = kAllPlanes;      // plane index, or every plane
    std::array<int32_t, 257> curve{};  // the 257th repeats the 256th
    // The curve resampled for the per-sample lookup. An archive may store any values here, so
    // the kernel clamps what it computes from them.
    std::array<int32_t, 257> table{};
    uint8_t enabled = 1;
    std::vector<uint8_t> data;  // handed back unchanged

    // The identity curve on every plane of model 2.
    ToneCurveChannel() { setCurve(nullptr); }

    // Stores 256 values (null: the identity i x 257) and rebuilds the table.
    void setCurve(const int32_t* values);
    // One sample through the table (64-bit products, clamped to 0..65535).
    uint16_t map(uint16_t v) const;
};

// Applies every enabled record of the model, in list order, to the planes: a pair of samples
// is changed where its two mask samples and its two opacity samples are not both zero. A record
// whose channel names no plane changes nothing. count is even.
void applyToneCurves(std::span<const ToneCurveChannel> records, int32_t model,
                     std::span<uint16_t* const> planes, const uint16_t* mask,
                     const uint16_t* opacity, int32_t count);

}  // namespace JQ::Pinsel
