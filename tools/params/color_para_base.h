#pragma once
// The drawing colour's block: kind, three colours (drawing, second, background), the ramp
// settings and the texture. Travels alone in recorder steps, custom tools and sample files.

#include <memory>

#include "tools/params/color_tone_block.h"

namespace JQ {

class ColorParaBase : public ColorToneBlock {
  public:
    ColorSpec color3;  // background colour: erasing and the paint tools' background conditions

    ColorParaBase();
    ColorParaBase(ColorParaBase&&) = default;
    ColorParaBase& operator=(ColorParaBase&&) = default;

    bool save(ARCBase& arc) override;
    bool load(ARCBase& arc) override;

    // int32 kind, then the block's record (colour or tone); false when the archive fails.
    static bool writeTagged(ColorToneBlock& block, ARCBase& arc);
    // int32 kind, then a default block of any kind loaded; null when the record cannot be read.
    static std::unique_ptr<ColorParaBase> readTagged(ARCBase& arc);
};

}  // namespace JQ
