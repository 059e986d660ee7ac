#pragma once
// The cellophane engine: on an opaque black ground, every band of sheetSize rows receives a
// number of half-transparent sheets of one shape, centred at random in the band and tinted with
// the brightened source colour under the centre. The generator is not seeded: it continues
// across runs on the worker thread.

#include <array>

#include "filters/third/base/effect_engine.h"

class FilterCellophane : public EffectBandEngine {
  public:
    FilterCellophane() : EffectBandEngine("ｾﾛﾌｧﾝ") {}

    int32_t shape = 6;       // CellophaneShape
    int32_t sheetSize = 64;  // s: band rows, sheet scale

    bool opaqueOnly() override { return false; }
    int32_t channelLayouts() override { return kThreeChannels; }
    bool initialColor(JQ::FBitmap*, JQ::FBitmap*, JQ::FColorValue& colour,
                      uint16_t& opacity) override;
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

    // The sheet at band coordinates (x = area column, y = band row + sheetSize) of this band.
    struct Sheet {
        const EffectBand* band = nullptr;
        int32_t bandStart = 0;  // area row of the band's first row
        int32_t width = 0, height = 0;
        int32_t rowsAbove = 0, rowsBelow = 0;  // buffer rows reachable around the band
        int32_t size = 0;
        std::array<float, 3> colour{};
        float opacity = 0;
    };

  private:
    int32_t sheetSpan_ = 96;  // T: nominal sheet diameter
    int32_t margin_ = 105;    // M: rows read and written above the band
    int32_t bandIndex_ = 0;
};

class FilterCellophaneWithData : public FilterCellophane {};
