#pragma once
// The pen drawing engine: on white paper, dark pixels start short ink strokes along one
// direction through equally dark or darker pixels, and random strokes, dark or light by the
// brightness under them, fill the tones. Seeded with the time in seconds at every run.

#include <array>

#include "filters/third/base/effect_engine.h"

enum GPenDirection : int32_t {
    gPenDownRight = 0,
    gPenDownLeft = 1,  // also every value other than 0, 2 and 3
    gPenVertical = 2,
    gPenHorizontal = 3,
};

class FilterGPen : public EffectBandEngine {
  public:
    FilterGPen() : EffectBandEngine("Ｇペン") {}

    int32_t inkType = 0;        // 0 black and white, 1 colour
    int32_t lineAmount = 50;    // 1..100
    int32_t strokeLength = 32;  // L: stroke length and band rows
    int32_t direction = gPenDownLeft;
    float toneFactor = 1.02f;  // 2.02 - 0.02 x lineAmount

    // The pen brightness of a colour: its mean scaled by the tone factor, dark and light tones
    // pushed apart.
    static int32_t penBrightness(float toneFactor, uint16_t red, uint16_t green, uint16_t blue);
    static float toneFactorOf(int32_t lineAmount);

    int32_t channelLayouts() override { return kThreeChannels; }
    bool initialColor(JQ::FBitmap*, JQ::FBitmap*, JQ::FColorValue& colour,
                      uint16_t& opacity) override;
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

  private:
    int32_t brightnessAt(int32_t c, int32_t r) const;
    // Writes the colour from (c, r) along the direction while the next pixel's brightness
    // passes the test (dark: not above t; light: not below t), at most n pixels.
    void stroke(int32_t c, int32_t r, int32_t n, int32_t t, bool dark,
                const std::array<uint16_t, 3>& colour);
    std::array<uint16_t, 3> sourceAt(int32_t c, int32_t r) const;

    const EffectBand* band_ = nullptr;
    int32_t bandStart_ = 0;
    int32_t areaWidth_ = 0, areaHeight_ = 0;
    int32_t bandIndex_ = 0;
};

class FilterGPenWithData : public FilterGPen {};
