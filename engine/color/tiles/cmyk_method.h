#pragma once
// The conversion depth of the tile colour conversions: below 9 the coarse lookups (8-bit
// precision, results widened by 257), from 9 the fine ones (12-bit fractions, 16-bit results).
// One process-wide value, initially 8; operations on 16-bit bitmaps set it for their duration.

#include <cstdint>

namespace JQ {

void setCmykMethod(int32_t depth);
int32_t cmykMethod();
// True when the conversions run at 16-bit precision.
inline bool fineCmykMethod() {
    return cmykMethod() >= 9;
}

// Sets the depth for a scope and puts the previous one back on every way out, errors included.
class CmykMethodScope {
  public:
    explicit CmykMethodScope(int32_t depth) : saved_(cmykMethod()) { setCmykMethod(depth); }
    ~CmykMethodScope() { setCmykMethod(saved_); }
    CmykMethodScope(const CmykMethodScope&) = delete;
    CmykMethodScope& operator=(const CmykMethodScope&) = delete;

  private:
    int32_t saved_;
};

}  // namespace JQ
