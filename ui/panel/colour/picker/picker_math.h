#pragma once
// The colour picker's arithmetic: HSV to RGB, the numbers its edits show and read back, the
// planes and ramps it paints, where a pick lands and where the marker goes. Kept apart from the
// widgets so each rule can be checked on its own.

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

// Channels 0..scale from HSV. The hue is taken into 0..360 first (NaN as 0, a full turn as 0),
// saturation and brightness into 0..100, so no value indexes past the six hue sectors.
std::array<int32_t, 3> hsvToRgbScaled(float hue, float saturation, float brightness, int32_t scale);
inline std::array<int32_t, 3> hsvToRgb8(float hue, float saturation, float brightness) {
    return hsvToRgbScaled(hue, saturation, brightness, 255);
}

// The edits' number formats of the 16-bit display (the application's preference).
enum ValueFormat : int32_t { valueFormat16 = 0, valueFormatDotted = 1, valueFormat8 = 2 };

// The text an RGB edit shows for a channel 0..65535.
QString rgbEditText(int32_t v, bool display16, int32_t valueFormat);
// A CMYK ink as the rounded percent.
int32_t cmykPercent(int32_t v);
// The leading signed decimal integer of a text, saturated to int32 (0 when there is none;
// "inf" and "nan" read 0).
int32_t parseEditInt(const QString& text);
// The texts read back, as the edits of each model take them.
int32_t readRgbText(const QString& text, bool display16, int32_t valueFormat);
int32_t readHsvText(const QString& text, int32_t component);
int32_t readCmykText(const QString& text);

// The plane's mode: 1 + 3 x model + component.
inline int32_t planeMode(int32_t model, int32_t component) {
    return 1 + 3 * model + component;
}

// The ten components a plane works on.
struct PickerComponents {
    int32_t red = 0, green = 0, blue = 0;
    int32_t hue = 0, saturation = 0, brightness = 0;
    int32_t cyan = 0, magenta = 0, yellow = 0, black = 0;
};

// The plane of a mode (top row first; the bitmap's rows count from the bottom) with display
// conversion; 256 x 256, or 101 x 101 / 120 x 101 for the HSV modes. A null image for a mode
// outside 1..9.
QImage makePlane(int32_t mode, const PickerComponents& c);
// A pick at (x, y) in a w x h plane: the two components of the mode set from the point (the
// others unchanged; the other models are not recomputed here).
PickerComponents pickAt(int32_t mode, PickerComponents c, int32_t x, int32_t y, int32_t w,
                        int32_t h);
// The marker's centre in a w x h plane.
QPoint markerCentre(int32_t mode, const PickerComponents& c, int32_t w, int32_t h);
// The marker is black over light colours: 30 R + 59 G + 11 B of the 8-bit channels above 12800.
bool markerIsBlack(int32_t red8, int32_t green8, int32_t blue8);

// The component ramp of the model (0 RGB, 1 HSV, 2 CMYK) for the selected component, 8 pixels
// wide, top row first.
QImage makeComponentRamp(int32_t model, int32_t component, const PickerComponents& c);
