/*
 * Keeps one colour in RGB, HSV and CMYK form and converts between them on demand. model names the
 * set of components that counts. A getter for another model works its set out anew from that one
 * and stores it without changing model, so reading a colour writes to it. A setter for a single
 * component converts first and then switches model, while setRGB and setCMYK replace the whole
 * colour. HSV and CMYK convert into each other by way of RGB.
 */
#include "tools/params/color_value.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/storage/ramp/color_hsv.h"

namespace JQ {

namespace {

// A stored channel may hold anything (a file, an unclamped setter): the lookups take 0 .. 65535.
uint16_t colorSpecChannel(int32_t v) {
    return static_cast<uint16_t>(std::clamp(v, 0, 65535));
}

// Saturation and brightness as the conversion uses them; a non-finite percentage counts as 0.
double colorSpecPercent(float v) {
    // std::clamp would let a NaN through, so it is caught first.
    if (!std::isfinite(v)) return 0.0;
    return std::clamp(static_cast<double>(v), 0.0, 100.0);
}

void colorSpecPutFloat(uint8_t* p, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    storeLE32(p, bits);
}

float colorSpecGetFloat(const uint8_t* p) {
    const uint32_t bits = loadLE32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

}  // namespace

void ColorSpec::setRGB(int32_t r, int32_t g, int32_t b) {
    model = modelRgb;
    redValue = r;
    greenValue = g;
    blueValue = b;
    // -1 marks the other models' components as not worked out; nothing tests for it, since the
    // getters go by model.
    hueValue = saturationValue = brightnessValue = -1.0f;
    cyanValue = magentaValue = yellowValue = blackValue = -1;
}

void ColorSpec::setCMYK(int32_t c, int32_t m, int32_t y, int32_t k) {
    model = modelCmyk;
    cyanValue = c;
    magentaValue = m;
    yellowValue = y;
    blackValue = k;
    redValue = greenValue = blueValue = -1;
    hueValue = saturationValue = brightnessValue = -1.0f;
}

void ColorSpec::rgbFromHsv() {
    // The hue wraps by whole turns (fmod, so a huge hue from a file costs nothing).
    ColorHSV wrapped{hueValue, 0, 0};
    wrapped.normalizeHue();
    // Each unit of d is 60 degrees of hue. In each sector one channel is full, one is 0 and the
    // third rises or falls: hue 90 gives d = 1.5, sector 1, red at half, green full and blue 0.
    const double d = static_cast<double>(wrapped.hue) / 60.0;
    // The clamp puts a d of exactly 6 into the last sector, where 6 - d is 0 and the result is the
    // same red as for hue 0.
    const int32_t sector = std::clamp(static_cast<int32_t>(d), 0, 5);
    double full[3];
    switch (sector) {
        case 0:
            full[0] = 65535, full[1] = d * 65535, full[2] = 0;
            break;
        case 1:
            full[0] = (2 - d) * 65535, full[1] = 65535, full[2] = 0;
            break;
        case 2:
            full[0] = 0, full[1] = 65535, full[2] = (d - 2) * 65535;
            break;
        case 3:
            full[0] = 0, full[1] = (4 - d) * 65535, full[2] = 65535;
            break;
        case 4:
            full[0] = (d - 4) * 65535, full[1] = 0, full[2] = 65535;
            break;
        default:
            full[0] = 65535, full[1] = 0, full[2] = (6 - d) * 65535;
            break;
    }
    // t is the share of white mixed in: 0 at full saturation, 1 at none.
    const double t = 1.0 - colorSpecPercent(saturationValue) / 100.0;
    const double w = colorSpecPercent(brightnessValue) / 100.0;
    int32_t out[3];
    for (int i = 0; i < 3; ++i) {
        // Each channel moves toward white by t, is scaled by brightness and rounded half up. Hue
        // 30, saturation 50 and brightness 100 start from 65535, 32767.5 and 0 and give 65535,
        // 49151 and 32768.
        const double c = std::floor((full[i] + (65535.0 - full[i]) * t) * w + 0.5);
        out[i] = static_cast<int32_t>(std::clamp(c, 0.0, 65535.0));
    }
    redValue = out[0];
    greenValue = out[1];
    blueValue = out[2];
}

// For RGB, or a model number that is not known, nothing happens and the stored components stand.
void ColorSpec::computeRGB() {
    if (model == modelHsv) {
        rgbFromHsv();
    } else if (model == modelCmyk) {
        uint16_t r, g, b;
        cmykToRgb16(colorSpecChannel(cyanValue), colorSpecChannel(magentaValue),
                    colorSpecChannel(yellowValue), colorSpecChannel(blackValue), r, g, b);
        redValue = r;
        greenValue = g;
        blueValue = b;
    }
}

void ColorSpec::computeHSV() {
    // Here the HSV components are the source; working them out again from RGB could overwrite them
    // with older or rounded values.
    if (model == modelHsv) return;
    // The conversion below reads the RGB fields, which may be unset or out of date for a CMYK
    // colour.
    if (model == modelCmyk) computeRGB();
    const ColorHSV hsv = rgbToHsvFloat(colorSpecChannel(redValue), colorSpecChannel(greenValue),
                                       colorSpecChannel(blueValue));
    hueValue = hsv.hue;
    saturationValue = hsv.saturation;
    brightnessValue = hsv.value;
}

void ColorSpec::computeCMYK() {
    if (model == modelCmyk) return;
    // The RGB fields are refreshed first, because a single-component HSV setter leaves them as
    // they were.
    if (model == modelHsv) rgbFromHsv();
    uint16_t c, m, y, k;
    rgbToCmyk16(colorSpecChannel(redValue), colorSpecChannel(greenValue),
                colorSpecChannel(blueValue), c, m, y, k);
    cyanValue = c;
    magentaValue = m;
    yellowValue = y;
    blackValue = k;
}

int32_t ColorSpec::red() {
    // No flag says whether the stored RGB is current, so a colour in another model is converted at
    // each call.
    if (model != modelRgb) computeRGB();
    return redValue;
}
int32_t ColorSpec::green() {
    if (model != modelRgb) computeRGB();
    return greenValue;
}
int32_t ColorSpec::blue() {
    if (model != modelRgb) computeRGB();
    return blueValue;
}
float ColorSpec::hue() {
    if (model != modelHsv) computeHSV();
    // An HSV colour returns its hue as stored: 400 stays 400, and the wrapping happens only on a
    // copy during conversion to RGB.
    return hueValue;
}
float ColorSpec::saturation() {
    if (model != modelHsv) computeHSV();
    return saturationValue;
}
float ColorSpec::brightness() {
    if (model != modelHsv) computeHSV();
    return brightnessValue;
}
int32_t ColorSpec::cyan() {
    if (model != modelCmyk) computeCMYK();
    return cyanValue;
}
int32_t ColorSpec::magenta() {
    if (model != modelCmyk) computeCMYK();
    return magentaValue;
}
int32_t ColorSpec::yellow() {
    if (model != modelCmyk) computeCMYK();
    return yellowValue;
}
int32_t ColorSpec::black() {
    if (model != modelCmyk) computeCMYK();
    return blackValue;
}

void ColorSpec::setRed(int32_t v) {
    // The conversion must come before model changes, since computeRGB does nothing once model is
    // RGB. A CMYK colour thus gets all three channels filled, then red replaced, while green and
    // blue keep their converted values.
    if (model != modelRgb) computeRGB();
    model = modelRgb;
    redValue = v;
}
void ColorSpec::setGreen(int32_t v) {
    if (model != modelRgb) computeRGB();
    model = modelRgb;
    greenValue = v;
}
void ColorSpec::setBlue(int32_t v) {
    if (model != modelRgb) computeRGB();
    model = modelRgb;
    blueValue = v;
}
void ColorSpec::setHue(float v) {
    // The whole HSV set is filled from the current colour first, so saturation and brightness
    // carry over. The RGB and CMYK fields are not updated here; their getters convert again
    // because model is now HSV.
    if (model != modelHsv) computeHSV();
    model = modelHsv;
    hueValue = v;
}
void ColorSpec::setSaturation(float v) {
    if (model != modelHsv) computeHSV();
    model = modelHsv;
    saturationValue = v;
}
void ColorSpec::setBrightness(float v) {
    if (model != modelHsv) computeHSV();
    model = modelHsv;
    brightnessValue = v;
}
void ColorSpec::setCyan(int32_t v) {
    // The colour is split into four inks before one is replaced, so the other three keep the
    // amounts from that split.
    if (model != modelCmyk) computeCMYK();
    model = modelCmyk;
    cyanValue = v;
}
void ColorSpec::setMagenta(int32_t v) {
    if (model != modelCmyk) computeCMYK();
    model = modelCmyk;
    magentaValue = v;
}
void ColorSpec::setYellow(int32_t v) {
    if (model != modelCmyk) computeCMYK();
    model = modelCmyk;
    yellowValue = v;
}
void ColorSpec::setBlack(int32_t v) {
    if (model != modelCmyk) computeCMYK();
    model = modelCmyk;
    blackValue = v;
}

// Only the components of the shared model are compared, so RGB red and the same red held as HSV
// are not equal. Floats are compared exactly, and a NaN component makes a colour unequal even to
// itself.
bool ColorSpec::equals(const ColorSpec& o) const {
    if (model != o.model) return false;
    switch (model) {
        case modelRgb:
            return redValue == o.redValue && greenValue == o.greenValue && blueValue == o.blueValue;
        case modelHsv:
            return hueValue == o.hueValue && saturationValue == o.saturationValue &&
                   brightnessValue == o.brightnessValue;
        case modelCmyk:
            return cyanValue == o.cyanValue && magentaValue == o.magentaValue &&
                   yellowValue == o.yellowValue && blackValue == o.blackValue;
        default:
            return true;  // a model read from a file that names none: no components
    }
}

// The model comes first, then three RGB integers, three HSV floats and four CMYK integers at
// 4-byte steps, the last one ending at byte 44. Components outside the current model are written
// as they stand, so two colours that equals accepts may still differ in their bytes.
void ColorSpec::save(ARCBase& arc) const {
    uint8_t b[kStoredSize];
    storeLE32(b + 0, static_cast<uint32_t>(model));
    storeLE32(b + 4, static_cast<uint32_t>(redValue));
    storeLE32(b + 8, static_cast<uint32_t>(greenValue));
    storeLE32(b + 12, static_cast<uint32_t>(blueValue));
    colorSpecPutFloat(b + 16, hueValue);
    colorSpecPutFloat(b + 20, saturationValue);
    colorSpecPutFloat(b + 24, brightnessValue);
    storeLE32(b + 28, static_cast<uint32_t>(cyanValue));
    storeLE32(b + 32, static_cast<uint32_t>(magentaValue));
    storeLE32(b + 36, static_cast<uint32_t>(yellowValue));
    storeLE32(b + 40, static_cast<uint32_t>(blackValue));
    arc.write(b, kStoredSize);
}

void ColorSpec::load(ARCBase& arc) {
    uint8_t b[kStoredSize];
    // All bytes are read before any field is set, so a throw here leaves the colour as it was.
    arc.read(b, kStoredSize);
    // Neither the model nor the components are checked. A model number that is not known converts
    // to nothing in computeRGB, and red, green and blue then return the stored values.
    model = static_cast<int32_t>(loadLE32(b + 0));
    redValue = static_cast<int32_t>(loadLE32(b + 4));
    greenValue = static_cast<int32_t>(loadLE32(b + 8));
    blueValue = static_cast<int32_t>(loadLE32(b + 12));
    hueValue = colorSpecGetFloat(b + 16);
    saturationValue = colorSpecGetFloat(b + 20);
    brightnessValue = colorSpecGetFloat(b + 24);
    cyanValue = static_cast<int32_t>(loadLE32(b + 28));
    magentaValue = static_cast<int32_t>(loadLE32(b + 32));
    yellowValue = static_cast<int32_t>(loadLE32(b + 36));
    blackValue = static_cast<int32_t>(loadLE32(b + 40));
}

}  // namespace JQ
