#pragma once
// Scratch-noise removal: along each row (a column when vertical), every run of selected pixels
// becomes a linear ramp between its two end pixels; with correction on, each selected pixel two
// rows behind is then smoothed to the average of its 5 x 5 neighbourhood.

#include <cstdint>

#include "engine/filter/buffered/filter_buff.h"

class FilterScratchnoise : public JQ::Pinsel::FilterBuff {
  public:
    static constexpr int32_t kHorizontal = 0;
    static constexpr int32_t kVertical = 3;  // the buffered base's turned frame

    int32_t correct = 0;
    int32_t stride = 0;

    // Direction 1 works along columns; any other value along rows.
    explicit FilterScratchnoise(int32_t direction);
    const char* displayName() override { return "スクラッチノイズ除去"; }
    void margins(JQ::Pinsel::FilterMargins& m) override {
        m = JQ::Pinsel::FilterMargins{4, 2, 2, 2, 1, 1};
    }
    bool processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;

    // The ramps of one row; end pixels and unselected pixels keep their values.
    static void rampRow(const JQ::Pinsel::FilterRows& rows);
    // Smooths the selected pixels of the row at offset `row` from the current one.
    static void correctRow(const JQ::Pinsel::FilterRows& rows, int64_t row);
};

class FilterScratchnoiseWithData : public FilterScratchnoise {
  public:
    FilterScratchnoiseWithData(int32_t direction, int32_t correctFlag)
        : FilterScratchnoise(direction) {
        correct = correctFlag != 0 ? 1 : 0;
    }
};
