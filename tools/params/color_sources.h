#pragma once
// The colour sources the drawing colour and tone records build for the painting engine: a solid
// colour, a gradient over a ramp, a repeated texture. Each builder gives null (or false) when
// the engine refuses, so a record is left without that source rather than with a broken one.

#include <cstdint>
#include <memory>

#include "engine/tree/solid/fbitmap_grad.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "engine/tree/solid/fbitmap_texture.h"
#include "tools/params/color_tone_block.h"

namespace JQ {

// Largest texture plane built (pixels); a scale from a file may ask for anything.
inline constexpr int64_t kMaxTexturePixels = int64_t{1} << 26;
// Samples per band of the gradient ramp.
inline constexpr int32_t kRampBandLength = 512;

// A solid colour with alpha 65535: the inks when the colour's model is CMYK and inks are
// allowed, otherwise its red, green and blue.
std::unique_ptr<FBitmapSimpleColor> makeSolidSource(ColorSpec colour, bool allowCmyk);

// A gradient over a one-row ramp from start to end (RGB on the 65535 scale) shaped by the ramp
// settings' style; null when the ramp is refused.
std::unique_ptr<FBitmapGrad> makeGradientSource(const FColor16& start, const FColor16& end,
                                                const RampSettings& ramp);

// Side of the texture plane: trunc(side x scale), at least 1; a scale that is not a finite
// number above 0 counts as 1.
int64_t textureSide(int32_t side, float scale);

// The texture node and the plane it repeats. The engine's texture node does not own its plane,
// so the source keeps both and releases the plane after unbinding it.
class TextureSource {
  public:
    std::unique_ptr<FBitmapTexture> node;
    std::unique_ptr<FBitmap> plane;

    TextureSource() = default;
    TextureSource(TextureSource&&) = default;
    // The old node deletes the plane still bound to it: unbound first, so it goes once.
    TextureSource& operator=(TextureSource&& other) noexcept;
    ~TextureSource() { reset(); }

    // Unbinds and deletes the plane, then the node.
    void reset();
    // Builds from the image resampled by the scale; false (no source) for a refused size.
    bool build(FBitmap& image, float scale);
    // Takes a texture node and the plane it holds.
    void adopt(std::unique_ptr<FBitmapTexture> texture);
};

}  // namespace JQ
