#pragma once
// The cross-light engine: star-shaped rays from every pixel whose brightness lies in the
// threshold range, painted with the flare plot in the pixel's colour, a record colour or a
// rainbow.

#include <array>
#include <cstdint>
#include <functional>

#include "filters/light/flare_plot.h"

enum CrossPattern : int32_t {
    kCrossPlus = 0,      // "十字"
    kCrossDiagonal = 1,  // "ｸﾛｽ"
    kCrossSix = 2,       // "６方向"
    kCrossEight = 3,     // "８方向"
    kCrossRandom = 4,    // "ﾗﾝﾀﾞﾑ": one of the first four per pixel
};

enum CrossColourMode : int32_t {
    kCrossOriginal = 0,
    kCrossColour1 = 1,
    kCrossColour2 = 2,
    kCrossRainbow1 = 3,  // one rainbow colour per lit pixel, in turn
    kCrossRainbow2 = 4,  // white at the centre, a rainbow along each ray
};

struct CrossLightParams {
    int32_t pattern = kCrossEight;
    int32_t brightness = 0;  // 0 .. 100
    int32_t size = 30;       // 0 .. 100
    int32_t low = 50, high = 100;
    int32_t colourMode = kCrossOriginal;
    FlareColour colour{0, 0, 0};  // the record colour of modes 1 and 2
    uint32_t seed = 1;
};

// The brightness that the threshold tests: value times (1 - saturation / 200), 0 .. 100.
int32_t crossBrightness(uint16_t red, uint16_t green, uint16_t blue);
// The rainbow colour of "虹2" at step i of a ray of length n.
FlareColour crossRainbowAlong(int32_t i, int32_t n);
// The rainbow colour of "虹1" for counter value k (0 .. 7).
FlareColour crossRainbowColour(int32_t k);

// One run on plain buffers; rowsDone is called after each row with the rows finished so far.
void renderCrossLight(const CrossLightParams& params, const EffectRegion& planes,
                      const std::function<void(int32_t rowsDone)>& rowsDone);

class FilterCrossLightWithData : public JQ::Pinsel::FilterBuffAll {
  public:
    explicit FilterCrossLightWithData(const CrossLightParams& params) : params_(params) {}
    const char* displayName() override { return "クロス"; }
    // Laid over the whole layer; the selection only masks what is written back.
    bool clipToSelection() override { return false; }
    int32_t moduleKind() override { return 4; }
    bool skipsTransparent() override { return false; }
    bool processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;
    const CrossLightParams& params() const { return params_; }

  private:
    CrossLightParams params_;
};
