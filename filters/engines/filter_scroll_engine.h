#pragma once
// The scroll command's engine: the scroll kernel over the whole work region.

#include <cstdint>

#include "filters/engines/filter_common_function.h"
#include "filters/engines/filter_scroll.h"

class FilterScrollWithData : public FilterCommonFunction {
  public:
    FilterScrollWithData() : FilterCommonFunction("ｽｸﾛｰﾙ") {}
    // Laid over the whole layer; the selection only masks what is written back.
    bool clipToSelection() override { return false; }
    int32_t moduleKind() override { return 4; }
    FilterScroll& kernel() { return kernel_; }
    const FilterScroll& kernel() const { return kernel_; }
    void render(JQ::Pinsel::Engine& engine, const BoundRect& work) override;

  private:
    FilterScroll kernel_;
};
