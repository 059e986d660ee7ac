/*
 * A kind stored in the block decides which source is built and which is handed out: rebuildSource
 * goes through buildOfKind to one builder, and sourceOfKind picks the matching pointer by the same
 * kind. Each builder drops its old source before making the new one, so a raw pointer obtained
 * earlier ends with the rebuild. Plain setters leave the sources stale until then, while the two
 * texture setters change block and source together. The build steps for solids and gradients are
 * virtual, which lets a derived record vary them.
 */
#include "tools/params/data_color_tone_base.h"

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/storage/resample/create_resized.h"

namespace JQ {

// The colour is taken by value because its getters may recompute and store cached channels; the
// caller's copy stays untouched. Each cast keeps the low 16 bits, so channels must already lie in
// 0 to 65535.
FColor16 colorAs16(ColorSpec c) {
    return FColor16(static_cast<uint16_t>(c.red()), static_cast<uint16_t>(c.green()),
                    static_cast<uint16_t>(c.blue()), 0xFFFF);
}

bool DataColorToneBase::save(ARCBase& arc) {
    return block().save(arc);
}

bool DataColorToneBase::load(ARCBase& arc) {
    return block().load(arc);
}

bool DataColorToneBase::color1(ColorSpec& out) const {
    out = block().color1;
    return true;
}
bool DataColorToneBase::setColor1(const ColorSpec& c) {
    block().color1 = c;
    return true;
}
bool DataColorToneBase::color2(ColorSpec& out) const {
    out = block().color2;
    return true;
}
bool DataColorToneBase::setColor2(const ColorSpec& c) {
    block().color2 = c;
    return true;
}

bool DataColorToneBase::setGradient(ColorSpec c1, ColorSpec c2, uint8_t mirror, float middle,
                                    float factor, int32_t repeat, int32_t distortion, int32_t style,
                                    int32_t colorSpace, uint8_t reverse) {
    ColorToneBlock& b = block();
    // Reading through the RGB getters converts an HSV or CMYK colour first; the block then keeps
    // only the RGB result and its inks are marked not computed.
    b.color1.setRGB(c1.red(), c1.green(), c1.blue());
    b.color2.setRGB(c2.red(), c2.green(), c2.blue());
    b.ramp = RampSettings{reverse, mirror, middle, factor, repeat, distortion, style, colorSpace};
    return true;
}

bool DataColorToneBase::setTextureSource(std::unique_ptr<FBitmapTexture> source) {
    texture.adopt(std::move(source));
    // The plane stays with the texture source, so the block needs its own copy. Without a plane
    // the block keeps its previous image.
    if (texture.plane) block().textureImage = copyTextureImage(texture.plane.get());
    return true;
}

bool DataColorToneBase::setTexture(std::unique_ptr<FBitmap> image, float scale) {
    texture.reset();
    block().textureScale = scale;
    // A null image still stores the new scale and leaves the block's earlier image in place, so a
    // later buildTexture can use both.
    if (!image) return true;
    block().textureImage = std::move(image);
    return buildTexture();
}

bool DataColorToneBase::setTextureScale(float scale) {
    block().textureScale = scale;
    return true;
}

FBitmap* DataColorToneBase::sourceOfKind() const {
    switch (block().kind) {
        case colorKindSolid:
            return source1.get();
        case colorKindGradient:
            return gradient.get();
        case colorKindTexture:
            return texture.node.get();
        case colorKindFourth:
            return kind4;
        default:
            return nullptr;
    }
}

bool DataColorToneBase::buildSolidPair(bool allowCmyk) {
    // Both solids succeed together or both end null: a throw on colour 2 also discards the source
    // already made for colour 1.
    source1.reset();
    source2.reset();
    try {
        source1 = makeSolidSource(block().color1, allowCmyk);
        source2 = makeSolidSource(block().color2, allowCmyk);
        return true;
    } catch (Err) {
        source1.reset();
        source2.reset();
        return false;
    }
}

bool DataColorToneBase::buildSolid() {
    return buildSolidPair(true);
}

bool DataColorToneBase::buildRamp(bool inverted) {
    gradient.reset();
    const ColorToneBlock& b = block();
    FColor16 start = colorAs16(b.color1), end = colorAs16(b.color2);
    // Swapping comes before inverting. With red 0 in colour 1 and 65535 in colour 2, an inverted
    // ramp runs from 65535 to 0; with reverse also set it runs from 0 to 65535.
    if (b.ramp.reverse) std::swap(start, end);
    if (inverted) {
        for (FColor16* c : {&start, &end}) {
            c->red = static_cast<uint16_t>(65535 - c->red);
            c->green = static_cast<uint16_t>(65535 - c->green);
            c->blue = static_cast<uint16_t>(65535 - c->blue);
        }
    }
    try {
        gradient = makeGradientSource(start, end, b.ramp);
    } catch (Err) {
        gradient.reset();
    }
    return gradient != nullptr;
}

bool DataColorToneBase::buildGradient() {
    return buildRamp(false);
}

bool DataColorToneBase::buildTexture() {
    texture.reset();
    FBitmap* image = block().textureImage.get();
    if (!image) return true;
    return texture.build(*image, block().textureScale);
}

bool DataColorToneBase::buildOfKind() {
    switch (block().kind) {
        case colorKindSolid:
            return buildSolid();
        case colorKindGradient:
            return buildGradient();
        case colorKindTexture:
            return buildTexture();
        case colorKindFourth:
            return buildKind4();
        // An unknown kind has nothing to build and counts as success, so true does not promise
        // that sourceOfKind returns a source.
        default:
            return true;
    }
}

bool DataColorToneBase::rebuildSource() {
    return buildOfKind();
}

}  // namespace JQ
