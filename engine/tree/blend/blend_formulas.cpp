// Run-time dispatch of the compose-mode arithmetic to its per-mode forms.

#include "engine/tree/blend/blend_formulas.h"

namespace JQ::blend {

uint16_t channelValue(int mode, uint16_t l, uint16_t u) {
    switch (mode) {
        case kBlendMultiply:
            return channelValue<kBlendMultiply>(l, u);
        case kBlendInverseMultiply:
            return channelValue<kBlendInverseMultiply>(l, u);
        case kBlendScreen:
            return channelValue<kBlendScreen>(l, u);
        case kBlendLighten:
            return channelValue<kBlendLighten>(l, u);
        case kBlendDarken:
            return channelValue<kBlendDarken>(l, u);
        case kBlendAdd:
            return channelValue<kBlendAdd>(l, u);
        case kBlendSubtract:
            return channelValue<kBlendSubtract>(l, u);
        case kBlendOverlay:
            return channelValue<kBlendOverlay>(l, u);
        case kBlendMultiplyDimmed:
            return channelValue<kBlendMultiplyDimmed>(l, u);
        default:
            return l;
    }
}

RGB16 rgbValue(int mode, RGB16 l, RGB16 u) {
    switch (mode) {
        case kBlendGrey:
            return rgbPixel<kBlendGrey>(l, u);
        case kBlendHue:
            return rgbPixel<kBlendHue>(l, u);
        case kBlendSaturation:
            return rgbPixel<kBlendSaturation>(l, u);
        case kBlendHueAndSaturation:
            return rgbPixel<kBlendHueAndSaturation>(l, u);
        case kBlendLuminosity:
            return rgbPixel<kBlendLuminosity>(l, u);
        case kBlendDodge:
            return rgbPixel<kBlendDodge>(l, u);
        case kBlendBurn:
            return rgbPixel<kBlendBurn>(l, u);
        case kBlendHardLight:
            return rgbPixel<kBlendHardLight>(l, u);
        case kBlendSoftLight:
            return rgbPixel<kBlendSoftLight>(l, u);
        default:
            return l;
    }
}

}  // namespace JQ::blend
