#pragma once
// The row-wise base of the effect engines: a buffered filter that carries the effect's name (its
// undo label) and hands each band of rows to the engine as a block rewritten in place.

#include <algorithm>
#include <string>

#include "engine/filter/buffered/filter_buff.h"
#include "filters/engines/filter_block.h"

class FilterCommonBuff : public JQ::Pinsel::FilterBuff {
  public:
    // A null name leaves the name empty.
    explicit FilterCommonBuff(const char* name) : FilterBuff(0, 0), name_(name ? name : "") {}
    const char* displayName() override { return name_.c_str(); }

  protected:
    // The result rows of a call as a block of at most `lines` rows, clipped to the work area;
    // the driver has already copied the source into them.
    static FilterBlock resultBlock(const ::BoundRect& work, const JQ::Pinsel::FilterRows& rows,
                                   int32_t lines) {
        FilterBlock block;
        block.x0 = rows.x;
        block.y0 = rows.y;
        block.width = rows.width;
        block.lines = std::max(0, std::min(lines, work.bottom - rows.y + 1));
        block.stride = static_cast<int32_t>(rows.stride);
        block.planes = rows.result;
        return block;
    }

  private:
    std::string name_;
};

// Two-tone and posterisation engines on the row-wise base: blocks of 32 rows.
template <class Kernel>
class FilterBlockEngine : public FilterCommonBuff {
  public:
    static constexpr int32_t kBlockLines = 32;
    template <class... Args>
    FilterBlockEngine(const char* name, Args... args) : FilterCommonBuff(name), kernel_(args...) {}
    void margins(JQ::Pinsel::FilterMargins& m) override { m.rowStep = kBlockLines; }
    bool processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override {
        kernel_.processBlock(resultBlock(work, rows, kBlockLines));
        return true;
    }
    Kernel& kernel() { return kernel_; }

  private:
    Kernel kernel_;
};
