/*
 * Builds the colour-blur engine from a record: blurColour picks the channel values by colour
 * model, and buildEngine passes them on with the radius.
 */
#include "filters/hue/uzud_color_specified_dlg.h"

#include <algorithm>
#include <cmath>

#include "engine/bitmap/values/pix_vec.h"

namespace {

uint16_t colourBlurChannel(int32_t v) {
    return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF));
}

// NaN and infinities become 0, since std::clamp would let a NaN through.
float colourBlurFinite(float v, float hi) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, hi) : 0.0f;
}

}  // namespace

// The number of values tells the models apart: four for CMYK, three otherwise. It works on a copy
// of the colour, so the conversion does not alter the record.
std::vector<uint16_t> UZudColorSpecifiedDlg::blurColour(const ColorSpecifiedParams& record) {
    JQ::ColorSpec c = record.colour;
    if (c.model == JQ::ColorSpec::modelCmyk)
        return {colourBlurChannel(c.cyanValue), colourBlurChannel(c.magentaValue),
                colourBlurChannel(c.yellowValue), colourBlurChannel(c.blackValue)};
    if (c.model == JQ::ColorSpec::modelHsv) {
        // A block's floats may be anything: the conversion gets them finite and in range.
        c.hueValue = colourBlurFinite(c.hueValue, 360.0f);
        c.saturationValue = colourBlurFinite(c.saturationValue, 100.0f);
        c.brightnessValue = colourBlurFinite(c.brightnessValue, 100.0f);
        // Must run before the channels are read below, so that they follow the hue, saturation and
        // brightness.
        c.computeRGB();
    }
    return {colourBlurChannel(c.redValue), colourBlurChannel(c.greenValue),
            colourBlurChannel(c.blueValue)};
}

std::unique_ptr<JQ::Pinsel::FilterOutFocusColor> UZudColorSpecifiedDlg::buildEngine(
    const ColorSpecifiedParams& record) {
    auto engine = std::make_unique<JQ::Pinsel::FilterOutFocusColor>();
    engine->setBlurRadius(record.radius);
    JQ::PixVec colour;
    for (uint16_t v : blurColour(record)) colour.add(v);
    engine->setReferenceColor(colour);
    return engine;
}
