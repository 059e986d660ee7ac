/*
 * Handles what the colour and tone blocks have in common: the ramp, the texture scale and an
 * optional image. saveTail and loadTail mirror each other value by value, so a change to one needs
 * the same change in the other. Loading throws on a value out of range, and a caller such as
 * ColorParaBase::load turns that into false.
 */
#include "tools/params/color_tone_block.h"

#include <cmath>
#include <cstring>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/resample/create_resized.h"

namespace JQ {

namespace {

void blockWriteFloat(ARCBase& arc, float v) {
    int32_t bits;
    // The bit pattern is copied, so the value comes back exactly; passing the float itself to
    // writeInt would cut off its fraction.
    std::memcpy(&bits, &v, 4);
    arc.writeInt(bits);
}

float blockReadFloat(ARCBase& arc) {
    int32_t bits;
    arc.readInt(bits);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

}  // namespace

void RampSettings::save(ARCBase& arc) const {
    arc.writeByte(reverse);
    arc.writeByte(mirror);
    blockWriteFloat(arc, middle);
    blockWriteFloat(arc, factor);
    arc.writeInt(repeat);
    arc.writeInt(distortion);
    arc.writeInt(style);
    arc.writeInt(colorSpace);
}

void RampSettings::load(ARCBase& arc) {
    arc.readByte(reverse);
    arc.readByte(mirror);
    middle = blockReadFloat(arc);
    factor = blockReadFloat(arc);
    arc.readInt(repeat);
    arc.readInt(distortion);
    arc.readInt(style);
    arc.readInt(colorSpace);
    // Held to what the gradient pages give: the middle spin 0..100 % , the repeat list 1..10, the
    // five distortions, the seven shapes (codes 2..8) and the five colour spaces.
    const bool inRange = std::isfinite(middle) && middle >= 0.0f && middle <= 1.0f &&
                         std::isfinite(factor) && factor > 0.0f && repeat >= 1 && repeat <= 10 &&
                         distortion >= 0 && distortion <= 4 && style >= 2 && style <= 8 &&
                         colorSpace >= 0 && colorSpace <= 4 && reverse <= 1 && mirror <= 1;
    // The fields already hold the bad values when this throws, so load should be called on an
    // object that can be thrown away.
    if (!inRange) throwError(errMalformed);
}

ColorToneBlock::ColorToneBlock(int32_t defaultKind) : kind(defaultKind) {
    color2.setRGB(65535, 65535, 65535);
}

std::unique_ptr<FBitmap> copyTextureImage(const FBitmap* image) {
    if (!image) return nullptr;
    // The cast is there because copyWithPixels takes a non-const reference.
    return std::unique_ptr<FBitmap>(copyWithPixels(const_cast<FBitmap&>(*image)));
}

void ColorToneBlock::copyFieldsFrom(const ColorToneBlock& other) {
    kind = other.kind;
    color1 = other.color1;
    color2 = other.color2;
    ramp = other.ramp;
    textureScale = other.textureScale;
    // The copy is complete before the assignment drops the image held until now.
    textureImage =
        other.kind == colorKindTexture ? copyTextureImage(other.textureImage.get()) : nullptr;
}

void ColorToneBlock::saveTail(ARCBase& arc) {
    ramp.save(arc);
    blockWriteFloat(arc, textureScale);
    // Only a texture block carries its image; any other kind drops it on the way out.
    const bool withImage = kind == colorKindTexture && textureImage;
    arc.writeByte(withImage ? 1 : 0);
    if (withImage) saveLayer(*textureImage, arc, nullptr);
    arc.writeInt(0);
}

void ColorToneBlock::loadTail(ARCBase& arc) {
    // The caller has to read kind before calling this.
    if (kind < colorKindSolid || kind > colorKindFourth) throwError(errMalformed);
    ramp.load(arc);
    textureScale = blockReadFloat(arc);
    // The finite test is needed for NaN, which would pass the comparison with 0.
    if (!std::isfinite(textureScale) || textureScale <= 0.0f) throwError(errMalformed);
    uint8_t withImage = 0;
    arc.readByte(withImage);
    textureImage = withImage ? createFromArc(arc, nullptr) : nullptr;
    int32_t end = 0;
    // Read only to move the archive past the closing number; its value is not checked.
    arc.readInt(end);
}

}  // namespace JQ
