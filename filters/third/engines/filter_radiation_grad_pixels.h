#pragma once
// The whole-area copy the radial two-pass engines keep: pass 0 stores every row of the area (red,
// green, blue, opacity per pixel), pass 1 samples it. Sized in 64 bits; a failed allocation
// raises JQ::Err 100001.

#include <array>
#include <cstdint>
#include <vector>

#include "filters/third/base/effect_engine.h"
#include "filters/third/base/sample_bilinear.h"

class RadialAreaPixels {
  public:
    // W x H entries, each set to fill.
    void reset(int32_t width, int32_t height, std::array<uint16_t, 4> fill);
    // Stores the band's first row as area row y (ignored outside the area).
    void storeRow(const EffectBand& band, int32_t y);
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool empty() const { return values_.empty(); }
    // Entry (x, y): red, green, blue, opacity; x and y inside the area.
    const uint16_t* at(int32_t x, int32_t y) const {
        return values_.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    }
    // The copy as the samplers read it: three colour values and the opacity per pixel.
    SampleImage image() const;

  private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint16_t> values_;
};

// The row-by-row two-pass engines over the copy (radial gradation, kaleidoscope 2, rotated copy):
// pass 0 stores the area, pass 1 renders each row from it. The whole area is processed.
class RadialStoreEngine : public EffectBandEngine {
  public:
    RadialStoreEngine(const char* name, std::array<uint16_t, 4> fill)
        : EffectBandEngine(name), fill_(fill) {}

    bool opaqueOnly() override { return false; }
    int32_t channelLayouts() override { return kThreeChannels; }
    int32_t passCount() override { return 2; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine&, const EffectBand& band) override;

  protected:
    // The run's values derived from the area's size, before its first row is stored.
    virtual void beginRun(int32_t /*width*/, int32_t /*height*/) {}
    // Writes area row y (the band's first row) from the copy.
    virtual void renderRow(const EffectBand& band, int32_t y) = 0;

    RadialAreaPixels pixels_;

  private:
    std::array<uint16_t, 4> fill_;
    int32_t counter_ = 0;
};

// Writes red, green, blue and opacity into column x of the band's first row.
inline void writeRadialPixel(const EffectBand& band, int32_t x, const uint16_t* rgba) {
    band.dst[0][x] = rgba[0];
    band.dst[1][x] = rgba[1];
    band.dst[2][x] = rgba[2];
    band.dstOpacity[x] = rgba[3];
}
