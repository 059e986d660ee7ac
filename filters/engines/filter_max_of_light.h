#pragma once
// Brightness maximum and minimum: every pixel takes, per channel, the largest (smallest) value
// of the selected pixels of the work area within r columns and r rows, or keeps its own when
// that is larger (smaller). Worked out per band of 32 rows as a gather over the square, in two
// one-dimensional passes, so bands and tiles never cut a spread short.

#include <cstdint>
#include <vector>

#include "filters/engines/filter_common_buff.h"

class FilterMaxOfLight : public FilterCommonBuff {
  public:
    static constexpr int32_t kBandLines = 32;
    enum Mode : int32_t { kMaximum = 0, kMinimum = 1 };

    int32_t mode = kMaximum;
    int32_t radius = 5;

    explicit FilterMaxOfLight(const char* name) : FilterCommonBuff(name) {}
    void margins(JQ::Pinsel::FilterMargins& m) override {
        m = JQ::Pinsel::FilterMargins{radius, kBandLines, radius, radius, kBandLines, 1};
    }
    // Three-channel layers only; others are left unchanged.
    bool processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;

  private:
    std::vector<uint16_t> across_;  // the band's rows after the pass along the rows
};

class FilterMaxOfLightWithData : public FilterMaxOfLight {
  public:
    // The search range clamped to 1..10.
    FilterMaxOfLightWithData(int32_t mode, int32_t range);
};
