#pragma once
// FilterReplace: the colour-replace adjustment as a tile filter. Mode 0 paints the first colour
// source where the second matches, mode 1 turns the second's matches transparent, mode 2 fills
// transparent pixels with the first (the match rule is in replace_colours.h).

#include <cstdint>
#include <memory>

#include "engine/filter/point/filter_pix_blk.h"

namespace JQ::Pinsel {

enum class ReplaceMode : int32_t {
    colourToColour = 0,
    colourToTransparent = 1,
    transparentToColour = 2
};

class FilterReplace : public FilterPixBlk {
  public:
    uint16_t value = 0xFFFF;   // the colour distance that matches fully (archived as i16, -1)
    float tolerance = 0.005f;  // the fade above it, as a share of 65535
    int32_t mode = 0;
    std::unique_ptr<FBitmap> first;   // the colour painted (modes 0 and 2)
    std::unique_ptr<FBitmap> second;  // the colour looked for (modes 0 and 1)

    FilterReplace() = default;
    // Reads the table and the two optional colour sources; a presence flag other than 0 or 1
    // raises 100005.
    explicit FilterReplace(ARCBase& archive);
    const char* className() const override { return "FilterReplace"; }
    const char* displayName() override { return "色置換"; }
    // Transparent to colour has to visit the transparent pixels.
    bool skipsTransparent() override {
        return mode != static_cast<int32_t>(ReplaceMode::transparentToColour);
    }
    void writeParams(ARCBase& archive) override;
    // 0 without both colour sources or for an unknown mode; otherwise 4 (replace).
    int32_t applyBlock(Engine& engine, IntPoint p, TileList& colour, PixBlk16& transparency,
                       PixBlk16& mask) override;
};

}  // namespace JQ::Pinsel
