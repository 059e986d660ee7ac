#pragma once
// The tone-curve filter's list of curves with its editing operations and its archive forms: the
// single-curve form of format levels 0 and 1 and the multi-curve form of level 2 and above.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/filter/tone/tone_curve_channel.h"

namespace JQ {
class ARCBase;
}

namespace JQ::Pinsel {

class ToneCurveChannelArray {
  public:
    static constexpr int32_t kDefaultGrowth = 16;

    std::vector<ToneCurveChannel> records;
    int32_t growth = kDefaultGrowth;  // kept only because the multi-curve form stores it

    // Replaces the last record of that model and channel, or appends one (curve null: identity).
    void setChannel(int32_t model, int32_t channel, const int32_t* curve, bool enabled,
                    std::span<const uint8_t> data);
    // Copies record index into the outputs given (null outputs are skipped); false when there
    // is no such record.
    bool getChannel(int32_t index, int32_t* model, int32_t* channel, int32_t* curve256,
                    uint8_t* enabled, std::vector<uint8_t>* data) const;
    void clearChannels() { records.clear(); }
    // Leave exactly one record (the default one when there was none), then set its channel or
    // its curve.
    void setSingleChannel(int32_t channel);
    void setSingleCurve(const int32_t* curve256);

    // Writes the class parameters in the form of the archive's format level.
    void writeParams(ARCBase& arc) const;
    // Reads either form (told apart by its second byte). Returns true when the single-curve
    // form was read (the filter's colour model then becomes 2). Throws 100005 on a malformed
    // record and then leaves the list as it was.
    bool readParams(ARCBase& arc);
};

// The automatic-levels curve of a 256-bin histogram; layout 3 (four channels) has no allowance.
std::vector<int32_t> levelsTable(std::span<const uint32_t, 256> histogram, int32_t layout);

}  // namespace JQ::Pinsel
