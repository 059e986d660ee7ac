#pragma once
// The tone's block: kind (gradient by default), the tone-on flag, two colours, the ramp settings
// and the texture. No background colour.

#include <memory>

#include "tools/params/color_tone_block.h"

namespace JQ {

class ToneParaBase : public ColorToneBlock {
  public:
    uint8_t toneOn = 0;

    ToneParaBase();
    ToneParaBase(ToneParaBase&&) = default;
    ToneParaBase& operator=(ToneParaBase&&) = default;

    bool save(ARCBase& arc) override;
    bool load(ARCBase& arc) override;

    // int32 kind, then a default block loaded; null when the record cannot be read.
    static std::unique_ptr<ToneParaBase> readTagged(ARCBase& arc);
};

}  // namespace JQ
