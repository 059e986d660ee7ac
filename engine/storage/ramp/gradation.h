#pragma once
// Interpolators between two colours for the colour ramps: by luminance, chroma and hue angle
// (GradationHLS) or by hue, saturation and value (GradationHSV). Both take the first three
// channels as red, green and blue and copy any further channels from the start colour.

#include <cstdint>

#include "engine/bitmap/values/pix_vec.h"
#include "engine/storage/ramp/color_hsv.h"

namespace JQ {

class GradationBase {
  public:
    virtual ~GradationBase() = default;

  protected:
    PixVec start_;
    PixVec end_;
    int32_t reverse_ = 0;  // the hue goes the long way round
};

// Hue interpolation shared by both spaces, in hundredths of a degree: the base hue and the
// signed distance travelled from t = 0 to t = 1 (the short way, or the long way with reverse;
// from a grey the other colour's hue with no travel, or one whole turn with reverse).
struct HueSpan {
    int32_t base = 0;
    int32_t delta = 0;
};
HueSpan hueSpan(int32_t h0, bool grey0, int32_t h1, bool grey1, bool reverse);
// trunc(t * delta + base), brought back into 0 .. 36000 (36000 itself stays).
int32_t hueAt(const HueSpan& span, float t);

class GradationHLS : public GradationBase {
  public:
    // A colour as luminance, chroma and hue angle (rgbToLumaPolar16).
    struct dataOfHLS {
        virtual ~dataOfHLS() = default;
        uint16_t hue = 0;  // hundredths of a degree, 0 .. 35999
        uint16_t luminance = 0;
        uint16_t chroma = 0;
    };

    void setColors(const PixVec& start, const PixVec& end, bool reverse);
    PixVec colorAt(float t) const;

  private:
    dataOfHLS from_;
    dataOfHLS to_;
};

class GradationHSV : public GradationBase {
  public:
    void setColors(const PixVec& start, const PixVec& end, bool reverse);
    PixVec colorAt(float t) const;

  private:
    ColorHSV from_;
    ColorHSV to_;
};

}  // namespace JQ
