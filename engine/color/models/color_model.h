#pragma once
// The colour-model codes of the library with their names, channel counts and channel names.
// The codes are stored in files and parameter blocks: their numbers never change.

#include <cstdint>

namespace JQ {

enum ColorModelCode : int32_t {
    colorModelGrey = 1,
    colorModelRgb = 2,
    colorModelCmyk = 3,
    colorModelMultiPlane = 4,
    colorModelHsb = 5,
    colorModelHls = 6,
    colorModelLab = 7,
    colorModelXyz = 8,
    colorModelDic = 9,     // named colours of the DIC colour book
    colorModelPanton = 10  // named colours of the PANTONE colour book
};

// "GrayScale", "RGB", ..., "-unknown-" for a code outside 1 .. 10 (static text).
const char* colorModelName(int32_t model);
// 1 for grey and the named-colour books, 4 for CMYK, 3 for every other code.
int colorModelChannels(int32_t model);
// Name of channel `index` of a model, in Japanese (UTF-8) when asked and the model has one,
// else in English; "-unknown-" for a model or index without a name (static text).
const char* channelName(int32_t model, int index, bool japanese);

}  // namespace JQ
