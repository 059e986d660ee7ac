#pragma once
// What the colour block and the tone block share: a kind, two colours, the gradient's ramp
// settings and a texture image with its scale. Each block writes its own record; loading reads
// into a fresh block first, so a malformed record leaves the block as it was.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "tools/params/color_value.h"

namespace JQ {

// Colour kinds of the blocks; the tone uses the same numbers.
enum ColorKind : int32_t {
    colorKindSolid = 1,
    colorKindGradient = 2,
    colorKindTexture = 3,
    colorKindFourth = 4,  // stored and copied, but no source is built for it
};

// The gradient's ramp settings, in their stored order.
struct RampSettings {
    uint8_t reverse = 0;  // the ramp runs from colour 2 to colour 1
    uint8_t mirror = 0;   // each repetition runs there and back
    float middle = 0.5f;
    float factor = 0.75f;  // ratio between neighbouring band lengths
    int32_t repeat = 1;
    int32_t distortion = 0;  // 0 equal bands, 1..4 compressed toward start, end, centre, ends
    int32_t style = 2;       // FBitmapGrad shape code
    int32_t colorSpace = 0;  // ramp interpolation space

    void save(ARCBase& arc) const;
    void load(ARCBase& arc);
};

class ColorToneBlock {
  public:
    int32_t kind;
    ColorSpec color1;  // black: the drawing colour, the ramp's start
    ColorSpec color2;  // white: the ramp's end
    RampSettings ramp;
    std::unique_ptr<FBitmap> textureImage;
    float textureScale = 1.0f;

    virtual ~ColorToneBlock() = default;
    // The block's record; false when the archive fails.
    virtual bool save(ARCBase& arc) = 0;
    // Reads the record; false (the block unchanged) when it is short or malformed.
    virtual bool load(ARCBase& arc) = 0;

    // Every field; the texture image as a full copy only when the kind is texture (else none).
    void copyFieldsFrom(const ColorToneBlock& other);

  protected:
    explicit ColorToneBlock(int32_t defaultKind);
    ColorToneBlock(ColorToneBlock&&) = default;
    ColorToneBlock& operator=(ColorToneBlock&&) = default;

    // The tail both records end with: ramp, scale, texture flag, [image], int32 0.
    void saveTail(ARCBase& arc);
    void loadTail(ARCBase& arc);
};

// A full copy of an image (pixels, opacity, offset); null for null.
std::unique_ptr<FBitmap> copyTextureImage(const FBitmap* image);

}  // namespace JQ
