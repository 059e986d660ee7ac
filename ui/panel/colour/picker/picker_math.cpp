/*
 * Converts between colour values, edit texts, pixels and plane positions, without state of its
 * own. RGB channels and inks run 0..65535, hue is in degrees, saturation and brightness are in
 * percent, and pixels are built from 8-bit channels. makePlane, pickAt and markerCentre share one
 * layout per mode, so a change to the axes of a mode has to be made in all three. In each of them
 * values grow to the right and upwards, which is why rows are flipped.
 */
#include "ui/panel/colour/picker/picker_math.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/display/display_settings.h"

namespace {

// std::clamp would hand a NaN back, and converting that to an integer later is undefined.
float clampPercent(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 100.0f);
}

// convertToDisplayRGB is given red in the lowest byte, while a QImage pixel holds blue there, so
// the channels are swapped on the way out. Each input must lie in 0..255, or its bits spill into
// the neighbouring channel.
uint32_t displayPixel(int32_t r8, int32_t g8, int32_t b8) {
    const uint32_t bgr = static_cast<uint32_t>(r8) | (static_cast<uint32_t>(g8) << 8) |
                         (static_cast<uint32_t>(b8) << 16);
    const uint32_t shown = JQ::convertToDisplayRGB(bgr, -1);
    return 0xFF000000u | ((shown & 0xFF) << 16) | (shown & 0xFF00) | ((shown >> 16) & 0xFF);
}

uint32_t plainPixel(int32_t r8, int32_t g8, int32_t b8) {
    return 0xFF000000u | (static_cast<uint32_t>(r8) << 16) | (static_cast<uint32_t>(g8) << 8) |
           static_cast<uint32_t>(b8);
}

std::array<int32_t, 3> cmykTo8(int32_t c, int32_t m, int32_t y, int32_t k) {
    const auto u = [](int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); };
    uint16_t r = 0, g = 0, b = 0;
    JQ::cmykToRgb16(u(c), u(m), u(y), u(k), r, g, b);
    return {r >> 8, g >> 8, b >> 8};
}

}  // namespace

// Example at scale 255: hue 120, saturation 50, brightness 100 gives sector 2 and the pure colour
// (0, 255, 0); half saturation lifts the zeros to 127.5, and rounding yields (128, 255, 128).
std::array<int32_t, 3> hsvToRgbScaled(float hue, float saturation, float brightness,
                                      int32_t scale) {
    // A hue from a file may be anything; one past the sixth sector would read past the table.
    if (!std::isfinite(hue)) hue = 0.0f;
    hue = std::fmod(hue, 360.0f);
    if (hue < 0.0f) hue += 360.0f;
    const float s = clampPercent(saturation);
    const float v = clampPercent(brightness);
    float f = hue * 0.016666668f;
    int sector = static_cast<int>(f);
    // Rounding can still reach 6 here: a tiny negative hue plus 360 becomes exactly 360. That is a
    // full turn, so it counts as hue 0.
    if (sector >= 6 || sector < 0) {
        sector = 0;
        f = 0.0f;
    }
    const float full = static_cast<float>(scale);
    float pure[3];
    switch (sector) {
        case 0:
            pure[0] = full, pure[1] = full * f, pure[2] = 0;
            break;
        case 1:
            pure[0] = full * (2 - f), pure[1] = full, pure[2] = 0;
            break;
        case 2:
            pure[0] = 0, pure[1] = full, pure[2] = full * (f - 2);
            break;
        case 3:
            pure[0] = 0, pure[1] = full * (4 - f), pure[2] = full;
            break;
        case 4:
            pure[0] = full * (f - 4), pure[1] = 0, pure[2] = full;
            break;
        default:
            pure[0] = full, pure[1] = 0, pure[2] = full * (6 - f);
            break;
    }
    std::array<int32_t, 3> out{};
    // Saturation blends each channel towards full, brightness then scales the result, and the
    // added 0.5 rounds it to nearest.
    for (int i = 0; i < 3; ++i)
        out[size_t(i)] =
            static_cast<int32_t>((v / 100) * (pure[i] + (1 - s / 100) * (full - pure[i])) + 0.5f);
    return out;
}

QString rgbEditText(int32_t v, bool display16, int32_t valueFormat) {
    if (!display16 || valueFormat == valueFormat8) return QString::number(v >> 8);
    // The two parts are the high and the low byte, not a decimal fraction: 261 shows as 1.005.
    if (valueFormat == valueFormatDotted) return QString::asprintf("%d.%03d", v >> 8, v & 0xFF);
    return QString::number(v);
}

int32_t cmykPercent(int32_t v) {
    return static_cast<int32_t>(std::lround(static_cast<double>(v) * 100.0 / 65535.0));
}

int32_t parseEditInt(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > int64_t{INT_MAX} + 1) n = int64_t{INT_MAX} + 1;  // saturate, keep reading digits
    }
    // The cap is one above INT_MAX so that -2147483648 survives; without the sign the final clamp
    // brings it to 2147483647.
    if (negative) n = -n;
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT_MIN, INT_MAX));
}

int32_t readRgbText(const QString& text, bool display16, int32_t valueFormat) {
    if (!display16 || valueFormat == valueFormat8) {
        const int32_t n = parseEditInt(text);
        // The factor 257 maps 255 exactly to 65535, and a shift right by 8 gets the typed number
        // back: 200 becomes 51400 and shows as 200. The range test comes first because a saturated
        // number times 257 would overflow.
        return n > 255 ? 65535 : n < 0 ? 0 : n * 257;
    }
    if (valueFormat == valueFormat16) return std::clamp(parseEditInt(text), 0, 65535);
    if (valueFormat != valueFormatDotted) return 0;
    const QByteArray bytes = text.left(10).toLatin1();
    double x = bytes.isEmpty() ? 0.0 : std::strtod(bytes.constData(), nullptr);
    if (!std::isfinite(x)) x = 0.0;  // before any conversion to an integer
    x = std::clamp(x, -1e9, 1e9);
    const double whole = std::trunc(x);
    const auto c = static_cast<int32_t>(whole);
    // Three decimals are read as the low byte, capped at 255: 12.5 has 500 thousandths and becomes
    // 12 * 256 + 255 = 3327. A negative number clamps to 0 in both parts.
    const auto d = static_cast<int32_t>(std::trunc((x - whole) * 1000.0));
    if (c > 255) return 65535;
    return std::clamp(c, 0, 255) * 256 + std::clamp(d, 0, 255);
}

int32_t readHsvText(const QString& text, int32_t component) {
    return std::clamp(parseEditInt(text), 0, component == 0 ? 359 : 100);
}

int32_t readCmykText(const QString& text) {
    const int32_t n = std::clamp(parseEditInt(text), 0, 100);
    // 25 percent becomes 16384, which cmykPercent rounds back to 25.
    return static_cast<int32_t>(n * 655.35 + 0.5);
}

QImage makePlane(int32_t mode, const PickerComponents& c) {
    if (mode < 1 || mode > 9) return {};
    if (mode >= 4 && mode <= 6) {
        // Saturation and brightness get a pixel per percent; hue takes steps of 3 degrees, so 120
        // columns cover 0..357.
        const int w = mode == 4 ? 101 : 120, h = 101;
        QImage image(w, h, QImage::Format_RGB32);
        for (int j = 0; j < h; ++j) {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(h - 1 - j));
            for (int i = 0; i < w; ++i) {
                float hue = float(c.hue), sat = float(c.saturation), val = float(c.brightness);
                if (mode == 4) sat = float(i), val = float(j);
                if (mode == 5) hue = float(3 * i), val = float(j);
                if (mode == 6) hue = float(3 * i), sat = float(j);
                const auto rgb = hsvToRgb8(hue, sat, val);
                row[i] = displayPixel(rgb[0], rgb[1], rgb[2]);
            }
        }
        return image;
    }
    QImage image(256, 256, QImage::Format_RGB32);
    for (int j = 0; j < 256; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(255 - j));
        for (int i = 0; i < 256; ++i) {
            int32_t r = c.red >> 8, g = c.green >> 8, b = c.blue >> 8;
            switch (mode) {
                case 1:
                    b = i, g = j;
                    break;
                case 2:
                    b = i, r = j;
                    break;
                case 3:
                    r = i, g = j;
                    break;
                default: {
                    // Black is not on an axis; it stays at the colour's own value, as does the ink
                    // the mode selects.
                    int32_t cy = c.cyan, ma = c.magenta, ye = c.yellow;
                    if (mode == 7) ma = i * 256, ye = j * 256;
                    if (mode == 8) cy = i * 256, ye = j * 256;
                    if (mode == 9) cy = i * 256, ma = j * 256;
                    const auto rgb = cmykTo8(cy, ma, ye, c.black);
                    r = rgb[0], g = rgb[1], b = rgb[2];
                }
            }
            row[i] = displayPixel(r, g, b);
        }
    }
    return image;
}

PickerComponents pickAt(int32_t mode, PickerComponents c, int32_t x, int32_t y, int32_t w,
                        int32_t h) {
    // A side of one pixel would make the divisor w - 1 or h - 1 zero.
    if (w < 2 || h < 2) return c;
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    const int32_t f = h - 1 - y;
    // The position is reduced to 0..255 and then widened by 257, so both edges are reached
    // exactly: with h = 101, y = 50 gives 50 * 255 / 100 = 127, stored as 32639.
    const int32_t vertical = (f * 255 / (h - 1)) * 257;
    const int32_t horizontal = (x * 255 / (w - 1)) * 257;
    switch (mode) {
        case 1:
            c.green = vertical, c.blue = horizontal;
            break;
        case 2:
            c.red = vertical, c.blue = horizontal;
            break;
        case 3:
            c.green = vertical, c.red = horizontal;
            break;
        case 4:
            c.brightness = f * 100 / (h - 1), c.saturation = x * 100 / (w - 1);
            break;
        case 5:
            c.brightness = f * 100 / (h - 1), c.hue = x * 359 / (w - 1);
            break;
        case 6:
            c.saturation = f * 100 / (h - 1), c.hue = x * 359 / (w - 1);
            break;
        case 7:
            c.yellow = vertical, c.magenta = horizontal;
            break;
        case 8:
            c.yellow = vertical, c.cyan = horizontal;
            break;
        case 9:
            c.magenta = vertical, c.cyan = horizontal;
            break;
        default:
            break;
    }
    return c;
}

QPoint markerCentre(int32_t mode, const PickerComponents& c, int32_t w, int32_t h) {
    int32_t horizontal = 0, vertical = 0;
    switch (mode) {
        case 1:
            horizontal = c.blue, vertical = c.green;
            break;
        case 2:
            horizontal = c.blue, vertical = c.red;
            break;
        case 3:
            horizontal = c.red, vertical = c.green;
            break;
        case 4:
            return {w * c.saturation / 100, (100 - c.brightness) * h / 100};
        case 5:
            return {w * c.hue / 359, (100 - c.brightness) * h / 100};
        case 6:
            return {w * c.hue / 359, (100 - c.saturation) * h / 100};
        case 7:
            horizontal = c.magenta, vertical = c.yellow;
            break;
        case 8:
            horizontal = c.cyan, vertical = c.yellow;
            break;
        case 9:
            horizontal = c.cyan, vertical = c.magenta;
            break;
        default:
            return {};
    }
    // Undoes pickAt on the high byte: 32639 gives 127, and with h = 101 the row is 128 * 101 / 255
    // = 50, where that pick was made.
    return {w * (horizontal >> 8) / 255, (255 - (vertical >> 8)) * h / 255};
}

bool markerIsBlack(int32_t red8, int32_t green8, int32_t blue8) {
    // The weights add up to 100, so the limit is a grey of 128: grey 128 still gets a white
    // marker, grey 129 a black one.
    return 30 * red8 + 59 * green8 + 11 * blue8 > 12800;
}

QImage makeComponentRamp(int32_t model, int32_t component, const PickerComponents& c) {
    // One row per value of the component: 360 degrees, 101 percent steps or 256 levels. Only that
    // component varies; the others keep the colour's values.
    const int rows = model == 1 ? (component == 0 ? 360 : 101) : 256;
    QImage image(8, rows, QImage::Format_RGB32);
    for (int i = 0; i < rows; ++i) {
        uint32_t pixel = 0;
        if (model == 0) {
            int32_t ch[3] = {c.red >> 8, c.green >> 8, c.blue >> 8};
            ch[std::clamp(component, 0, 2)] = i;
            pixel = plainPixel(ch[0], ch[1], ch[2]);
        } else if (model == 1) {
            float hsv[3] = {float(c.hue), float(c.saturation), float(c.brightness)};
            hsv[std::clamp(component, 0, 2)] = float(i);
            const auto rgb = hsvToRgb8(hsv[0], hsv[1], hsv[2]);
            pixel = plainPixel(rgb[0], rgb[1], rgb[2]);
        } else {
            int32_t ink[3] = {c.cyan, c.magenta, c.yellow};
            ink[std::clamp(component, 0, 2)] = i * 256;
            const auto rgb = cmykTo8(ink[0], ink[1], ink[2], c.black);
            pixel = displayPixel(rgb[0], rgb[1], rgb[2]);
        }
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(rows - 1 - i));
        std::fill(row, row + 8, pixel);
    }
    return image;
}
