#pragma once
// Solarisation: the bright or the dark half of every colour channel inverted; 0x8000 belongs to
// both halves.

#include <cstdint>
#include <span>

#include "filters/engines/filter_common_buff.h"

enum SolarizationSide : int32_t {
    kSolarizeBright = 0,  // values from 0x8000 up are inverted
    kSolarizeDark = 1,    // values up to 0x8000 are inverted
};

class FilterSolarization : public FilterCommonBuff {
  public:
    static constexpr int32_t kBlockLines = 32;
    int32_t mode = kSolarizeBright;

    using FilterCommonBuff::FilterCommonBuff;
    static uint16_t solarize(int32_t mode, uint16_t c) {
        const bool flip = mode == kSolarizeBright ? c >= 0x8000 : c <= 0x8000;
        return flip ? static_cast<uint16_t>(0xFFFF - c) : c;
    }
    // solarize() over a row, written without branches so the loop runs on vectors.
    static void solarizeRow(int32_t mode, std::span<uint16_t> row);
    void margins(JQ::Pinsel::FilterMargins& m) override { m.rowStep = kBlockLines; }
    // Layers without three colour channels are left unchanged; opacity is never touched.
    bool processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;
};

// The engine of the solarisation command: record side 0 ("明るい方に補正") inverts the dark
// half, side 1 the bright half; other sides act as 0.
class FilterSolarizationWithData : public FilterSolarization {
  public:
    explicit FilterSolarizationWithData(int32_t side);
    int32_t moduleKind() override { return 4; }
};
