#pragma once
// The per-pixel evaluator shared by the gradation commands: the colour of pixel (x, y) of a
// gradation of one kind laid over a width x height rectangle.

#include <array>
#include <cstdint>
#include <vector>

namespace JQ {

struct GradationStop {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    int32_t position = 0;        // thousandths of the length (multi-colour kind only)
    int32_t spare = 0x0000FFFF;  // carried along, never read
};

using GradationRgb = std::array<uint16_t, 3>;

class ToolGradation {
  public:
    enum Kind : int32_t {
        kindRgb = 0,
        kindHsv1 = 1,
        kindHsv2 = 2,
        kindHls1 = 3,
        kindHls2 = 4,
        kindNoise = 5,
        kindSwirl = 6,
        kindReversedSwirl = 7,
        kindCircle = 8,
        kindSine = 9,
        kindMulti = 10,
    };

    int32_t kind = kindRgb;
    std::vector<GradationStop> stops;
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t width = 100;
    int32_t height = 100;

    virtual ~ToolGradation() = default;

    // Black for an unknown kind or too few stops; every sample clamped to 0..65535 (NaN 0).
    GradationRgb colorAt(int32_t x, int32_t y);

    GradationRgb colorFourRgb(int32_t x, int32_t y) const;
    GradationRgb colorFourHsv(int32_t x, int32_t y, bool reverse) const;
    GradationRgb colorFourHls(int32_t x, int32_t y, bool reverse) const;
    GradationRgb colorNoise() const;
    GradationRgb colorSwirl(int32_t x, int32_t y) const;
    GradationRgb colorReversedSwirl(int32_t x, int32_t y) const;
    GradationRgb colorCircle(int32_t x, int32_t y) const;
    GradationRgb colorSine(int32_t x, int32_t y) const;
    GradationRgb colorMulti(int32_t x, int32_t y) const;

  private:
    float widthLess1_ = 99;
    float heightLess1_ = 99;

    // x / (width - 1) and y / (height - 1); 0 for a one-pixel side.
    float xFraction(int32_t x) const;
    float yFraction(int32_t y) const;
    // Kinds 6..9: stop 0 and stop 1 mixed by the angle around the centre turned by offset s.
    GradationRgb twoColourByAngle(int32_t x, int32_t y, double offset) const;
    struct Polar {
        double distance;
        double radius;  // the larger half side
    };
    Polar polarOf(int32_t x, int32_t y) const;
};

// Luma, chroma and hue on the 16-bit scale, hue in hundredths of a degree (0..35999).
struct Lch16 {
    int32_t hue = 0;
    int32_t luma = 0;
    int32_t chroma = 0;
};
Lch16 rgbToLch16(uint16_t red, uint16_t green, uint16_t blue);
GradationRgb lchToRgb16(int32_t hue, int32_t luma, int32_t chroma);

}  // namespace JQ
