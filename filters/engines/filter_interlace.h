#pragma once
// Interlace: the rows of one parity are replaced by a copy of their neighbour row or by the
// average of the rows above and below over three columns.

#include <cstdint>

#include "filters/engines/filter_common_buff.h"

class FilterInterlace : public FilterCommonBuff {
  public:
    int32_t replacedParity = 1;  // rows with y mod 2 equal to this are replaced
    int32_t averaging = 1;       // 1 average of the rows around, 0 copy of one of them

    explicit FilterInterlace(const char* name) : FilterCommonBuff(name) {}
    void margins(JQ::Pinsel::FilterMargins& m) override {
        m = JQ::Pinsel::FilterMargins{1, 1, 1, 1, 1, 1};
    }
    bool processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;
};

class FilterInterlaceWithData : public FilterInterlace {
  public:
    // Base line 0 keeps the even lines counted from 1; method 0 averages, 1 copies.
    FilterInterlaceWithData(int32_t baseLine, int32_t method);
};
