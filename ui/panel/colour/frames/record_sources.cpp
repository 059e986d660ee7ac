/*
 * Turns colour and tone records into the objects that swatches paint. The two public functions
 * choose by the block's kind and share the helpers for textures and gradients, while swatchColor
 * converts every single colour. The caller owns the returned source and must expect null for a
 * kind that is not handled.
 */
#include "ui/panel/colour/frames/record_sources.h"

#include "engine/bitmap/values/fcolor_convert.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "ui/panel/colour/kinds/color_grad.h"
#include "ui/panel/colour/kinds/color_simple.h"
#include "ui/panel/colour/kinds/color_texture.h"

namespace {

uint16_t channelOf(int32_t v) {
    // The value is limited before the cast, since a bare cast to 16 bits would wrap: 70000 becomes
    // 65535 here instead of 4464, and -5 becomes 0.
    return static_cast<uint16_t>(v < 0 ? 0 : v > 65535 ? 65535 : v);
}

// A texture block without its image paints this nearly black colour (255 on the 65535 scale).
constexpr uint16_t kMissingTextureLevel = 255;

std::unique_ptr<CColorBase> textureSource(const JQ::ColorToneBlock& block) {
    // A missing image still yields a source, so a texture record never leads to a null result.
    if (!block.textureImage)
        return std::make_unique<CColorSimple>(JQ::FColor16(kMissingTextureLevel));
    return std::make_unique<CColorTexture>(JQ::copyTextureImage(block.textureImage.get()));
}

template <class Grad>
std::unique_ptr<CColorBase> gradientSource(const JQ::ColorToneBlock& block, bool cmykDisplay) {
    auto grad = std::make_unique<Grad>();
    // Reversal is settled here by swapping the two ends: with color1 red, color2 blue and reverse
    // set, the gradient starts blue and ends red. The other ramp values are copied unchanged.
    const bool reverse = block.ramp.reverse != 0;
    grad->fields.start =
        JQ::PixVec(swatchColor(reverse ? block.color2 : block.color1, cmykDisplay));
    grad->fields.end = JQ::PixVec(swatchColor(reverse ? block.color1 : block.color2, cmykDisplay));
    grad->fields.mirror = block.ramp.mirror;
    grad->fields.middle = block.ramp.middle;
    grad->fields.factor = block.ramp.factor;
    grad->fields.repeat = block.ramp.repeat;
    grad->fields.distortion = block.ramp.distortion;
    grad->fields.style = block.ramp.style;
    grad->fields.colorSpace = block.ramp.colorSpace;
    return grad;
}

}  // namespace

JQ::FColor16 swatchColor(JQ::ColorSpec colour, bool cmykDisplay) {
    // The ink channels are read only for a CMYK display; otherwise the colour's red, green and
    // blue are used directly.
    if (cmykDisplay) {
        JQ::FColor16 out;
        JQ::cmykToRgb16(channelOf(colour.cyan()), channelOf(colour.magenta()),
                        channelOf(colour.yellow()), channelOf(colour.black()), out.red, out.green,
                        out.blue);
        return out;
    }
    return JQ::FColor16(channelOf(colour.red()), channelOf(colour.green()),
                        channelOf(colour.blue()), 0xFFFF);
}

std::unique_ptr<CColorBase> sourceFromColorRecord(const JQ::DataColorParaBase& record,
                                                  bool cmykDisplay) {
    const JQ::ColorToneBlock& block = record.block();
    switch (block.kind) {
        case JQ::colorKindSolid:
            return std::make_unique<CColorSimple>(swatchColor(block.color1, cmykDisplay));
        case JQ::colorKindGradient:
            return gradientSource<CColorGrad>(block, cmykDisplay);
        case JQ::colorKindTexture:
            return textureSource(block);
        default:
            return nullptr;
    }
}

std::unique_ptr<CColorBase> sourceFromToneRecord(const JQ::DataToneParaBase& record) {
    const JQ::ColorToneBlock& block = record.block();
    switch (block.kind) {
        case JQ::colorKindGradient: {
            auto grad = gradientSource<CColorToneGrad>(block, false);
            // The record's colour space is overridden with 0 for tones. The downcast holds because
            // the line above has just created exactly this type.
            static_cast<CColorToneGrad&>(*grad).fields.colorSpace = 0;
            return grad;
        }
        case JQ::colorKindTexture:
            return textureSource(block);
        default:
            return nullptr;
    }
}
