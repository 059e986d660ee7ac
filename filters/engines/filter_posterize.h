#pragma once
// The posterisation engine: every value of every plane falls to one of L evenly spaced levels
// from 0 to 65535.

#include <cstdint>

#include "filters/engines/filter_block.h"

class FilterPosterize {
  public:
    // Levels below 2 act as 2, above 254 as 255.
    explicit FilterPosterize(int32_t levels);
    int32_t levels() const { return levels_; }
    uint16_t level(uint16_t value) const;
    void processBlock(const FilterBlock& block) const;

  private:
    int32_t levels_;
    float quantum_;
};
