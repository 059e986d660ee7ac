#pragma once
// What the drawing-colour record and the tone record share: a block of parameters and the
// colour sources built from it for the painting engine (two solid colours, a gradient, a
// texture, and a fourth-kind source that is never set). Sources follow the block only when
// rebuilt; the record owns every source until the next rebuild of it or its destruction.

#include <memory>

#include "engine/bitmap/values/fcolor16.h"
#include "tools/params/color_sources.h"
#include "tools/params/color_tone_block.h"

namespace JQ {

class DataColorToneBase {
  public:
    virtual ~DataColorToneBase() = default;

    // The block's record; false when the archive fails (sources are not rebuilt on load).
    virtual bool save(ARCBase& arc);
    virtual bool load(ARCBase& arc);

    bool color1(ColorSpec& out) const;
    bool setColor1(const ColorSpec& c);
    bool color2(ColorSpec& out) const;
    bool setColor2(const ColorSpec& c);

    FBitmapGrad* gradientSource() const { return gradient.get(); }
    // Colours 1 and 2 become the given colours' RGB; the ramp settings are stored.
    bool setGradient(ColorSpec c1, ColorSpec c2, uint8_t mirror, float middle, float factor,
                     int32_t repeat, int32_t distortion, int32_t style, int32_t colorSpace,
                     uint8_t reverse);

    FBitmapTexture* textureSource() const { return texture.node.get(); }
    // Takes the texture (and its plane) as the source; the block's image becomes a copy of
    // the plane. A null texture only drops the old source.
    bool setTextureSource(std::unique_ptr<FBitmapTexture> source);
    FBitmap* textureImage() const { return block().textureImage.get(); }
    // Drops the texture source and stores the scale; with an image, the block takes it and
    // the source is made from it (false when its size is refused).
    virtual bool setTexture(std::unique_ptr<FBitmap> image, float scale);
    bool setTextureScale(float scale);

    FBitmapSimpleColor* solidSource1() const { return source1.get(); }
    FBitmapSimpleColor* solidSource2() const { return source2.get(); }
    FBitmap* kind4Source() const { return kind4; }

    virtual bool rebuildSource();
    virtual bool buildSolid();
    virtual bool buildGradient();
    // Resamples the block's texture image by its scale; true without an image.
    bool buildTexture();
    bool buildKind4() { return true; }

    virtual ColorToneBlock& block() = 0;
    virtual const ColorToneBlock& block() const = 0;

  protected:
    DataColorToneBase() = default;
    // The source for a kind: 1 solid 1, 2 gradient, 3 texture, 4 the fourth kind; else null.
    FBitmap* sourceOfKind() const;
    // Sources 1 and 2 from the two colours; the constructors always use RGB.
    bool buildSolidPair(bool allowCmyk);
    // The gradient from colours 1 and 2 (swapped with reverse); inverted for the tone's mask.
    bool buildRamp(bool inverted);
    bool buildOfKind();

    std::unique_ptr<FBitmapSimpleColor> source1;
    std::unique_ptr<FBitmapSimpleColor> source2;
    std::unique_ptr<FBitmapGrad> gradient;
    TextureSource texture;
    FBitmap* kind4 = nullptr;  // never set: kind 4 builds no source
};

// Red, green and blue of a colour with alpha 0xFFFF.
FColor16 colorAs16(ColorSpec c);

}  // namespace JQ
