// Run-time dispatch of the compose-mode arithmetic to its per-mode forms.

#include "engine/tree/blend/blend_formulas.h"

namespace JQ::blend {

uint16_t channelValue(int mode, uint16_t l, uint16_t u) {
    uint16_t result = l;
    withChannelMode(mode, [&](auto m) { result = channelValue<m()>(l, u); });
    return result;
}

RGB16 rgbValue(int mode, RGB16 l, RGB16 u) {
    RGB16 result = l;
    withRGBMode(mode, [&](auto m) { result = rgbPixel<m()>(l, u); });
    return result;
}

}  // namespace JQ::blend
