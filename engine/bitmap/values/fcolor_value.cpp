/*
 * Builds, copies and converts colours that carry RGB, CMYK and grey side by side, with the model
 * telling which one is the colour proper. Constructors and convertFrom keep rgb filled in for the
 * three known models, going through the installed converters wherever inks are involved. The copy
 * constructor also runs through convertFrom, so a field added to the class must be handled there
 * as well as in operator=.
 */
#include "engine/bitmap/values/fcolor_value.h"

#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/bitmap/values/pix_vec.h"

namespace JQ {

FColorValue::FColorValue(uint16_t level)
    : rgb(level, level, level, 0xFFFF), model(modelGrey), grey(level) {}

FColorValue::FColorValue(const FColor16& c) : rgb(c), model(modelRgb), grey(0) {}

FColorValue::FColorValue(const FCmyk16& k) : model(modelCmyk), grey(0), cmyk(k) {
    cmykToRgb16(k.cyan, k.magenta, k.yellow, k.black, rgb.red, rgb.green, rgb.blue);
    // The converter yields three channels only, so alpha is carried over separately.
    rgb.alpha = k.alpha;
}

FColorValue::FColorValue(const PixVec& samples, int32_t model)
    : FColorValue(fromChannels(samples, model)) {
    // Besides the RGB, a three-channel value keeps its samples in the ink words.
    if (model != modelGrey && model != modelCmyk && samples.size() == 3)
        cmyk = FCmyk16(samples.get(0), samples.get(1), samples.get(2), 0, 0xFFFF);
}

FColorValue& FColorValue::operator=(const FColorValue& other) {
    rgb = other.rgb;
    model = other.model;
    grey = other.grey;
    cmyk = other.cmyk;
    // Self-assignment is harmless for the plain fields; only the names are guarded.
    if (this != &other) {
        name = other.name;
        name2 = other.name2;
    }
    return *this;
}

void FColorValue::convertFrom(const FColorValue& source, int32_t targetModel) {
    // The steps below overwrite fields they still read from the source, such as model, so
    // converting in place works from a copy. The copy is a different object, so this recurses once
    // only.
    if (&source == this) {
        const FColorValue copy(source);
        convertFrom(copy, targetModel);
        return;
    }
    rgb = source.rgb;
    if (targetModel == modelKeep || targetModel == source.model) {
        model = source.model;
        grey = source.grey;
        cmyk = source.cmyk;
        name = source.name;
        name2 = source.name2;
        return;
    }
    name.set(nullptr);
    name2.set(nullptr);
    model = targetModel;
    // Outside the grey model this word is only carried along; sameColor ignores it there.
    grey = source.grey;
    cmyk = FCmyk16(0, 0, 0, 0, 0xFFFF);
    const int32_t from = source.model;
    if (targetModel == modelGrey) {
        uint16_t r = source.rgb.red, g = source.rgb.green, b = source.rgb.blue;
        // A CMYK source is converted afresh from its inks instead of using its stored rgb.
        if (from == modelCmyk) {
            cmykToRgb16(source.cmyk.cyan, source.cmyk.magenta, source.cmyk.yellow,
                        source.cmyk.black, r, g, b);
        }
        // The weights add up to 256, so white stays 65535; pure red (65535, 0, 0) gives 76 * 65535
        // / 256 = 19455. The alpha copied with rgb above is kept.
        grey = greyOfRgb(r, g, b);
        rgb.red = rgb.green = rgb.blue = grey;
    } else if (targetModel == modelRgb) {
        if (from == modelGrey) {
            rgb.red = rgb.green = rgb.blue = source.grey;
        } else if (from == modelCmyk) {
            cmykToRgb16(source.cmyk.cyan, source.cmyk.magenta, source.cmyk.yellow,
                        source.cmyk.black, rgb.red, rgb.green, rgb.blue);
        }
    } else if (targetModel == modelCmyk) {
        uint16_t r = source.rgb.red, g = source.rgb.green, b = source.rgb.blue;
        if (from == modelGrey) r = g = b = source.grey;
        rgbToCmyk16(r, g, b, cmyk.cyan, cmyk.magenta, cmyk.yellow, cmyk.black);
        cmyk.alpha = source.rgb.alpha;
        // Converts the new inks back, so that rgb shows what they produce, which may differ from
        // the source colour. Alpha is not touched.
        cmykToRgb16(cmyk.cyan, cmyk.magenta, cmyk.yellow, cmyk.black, rgb.red, rgb.green, rgb.blue);
    } else {
        // Models beyond the three have no conversion: the colour is kept as it is.
        cmyk = source.cmyk;
    }
}

// The pointer leads into this value and is good only while it lives. The samples follow the
// declaration order of the fields in FColor16 and FCmyk16.
const uint16_t* FColorValue::channels() const {
    switch (model) {
        case modelGrey:
            return &grey;
        case modelRgb:
            return &rgb.red;
        case modelCmyk:
            return &cmyk.cyan;
        default:
            return nullptr;
    }
}

int FColorValue::channelCount() const {
    switch (model) {
        case modelGrey:
            return 1;
        case modelRgb:
            return 3;
        case modelCmyk:
            return 4;
        default:
            return 0;
    }
}

// The sample count must fit the kind: kind 3 with three samples, or kind 2 with four, falls
// through to black of model 2.
FColorValue FColorValue::fromChannels(const PixVec& samples, int32_t kind) {
    const int32_t n = samples.size();
    if (kind == modelGrey && n == 1) return FColorValue(samples.get(0));
    if (kind == modelCmyk && n == 4) {
        return FColorValue(
            FCmyk16(samples.get(0), samples.get(1), samples.get(2), samples.get(3), 0xFFFF));
    }
    if (kind != modelGrey && kind != modelCmyk && n == 3) {
        FColorValue v(FColor16(samples.get(0), samples.get(1), samples.get(2), 0xFFFF));
        // The constructor set model 2; the kind asked for replaces it, even one outside the known
        // models.
        v.model = kind;
        return v;
    }
    return FColorValue(FColor16(0, 0, 0, 0xFFFF));
}

}  // namespace JQ
