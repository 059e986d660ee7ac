#pragma once
// The stereogram engine: every row is rebuilt as a repeating pattern (random black and white
// dots, or a pattern picture) whose repeat shrinks where the picture is bright, so that the
// picture's luminance becomes depth when the eyes fuse neighbouring repeats. One row per band;
// the opacity is never touched.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "filters/engines/filter_common_buff.h"

namespace JQ {
class FBitmap;
}

// The divisor that turns a luminance 0..255 into a shift (single precision).
float stereoShiftDivisor(int32_t period, int32_t depth);
// shift[i] = trunc(lum / divisor), lum the 8-bit luminance of the row's pixel i.
void stereoRowShifts(std::span<const uint16_t> c0, std::span<const uint16_t> c1,
                     std::span<const uint16_t> c2, float divisor, std::span<int32_t> shifts);

// The pattern picture as (red, green, blue, opacity) entries, row after row.
struct StereoPattern {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> entries;
};
// Converts a loaded picture; false (pattern empty) for an empty picture or one whose entries
// do not fit in memory.
bool stereoPatternFromPicture(JQ::FBitmap& picture, StereoPattern& out);

class FilterStereoView : public FilterCommonBuff {
  public:
    static constexpr int32_t kRandomDots = 0;
    static constexpr int32_t kPatternPicture = 1;

    FilterStereoView();
    using JQ::Pinsel::Filter::setParams;
    // Mode and period as given, depth limited to 1..10, marks by its low byte.
    void setParams(int32_t mode, int32_t period, int32_t depth, const std::string& path,
                   int32_t marks);

    int32_t layoutMask() override { return JQ::Pinsel::layoutRGB; }
    void margins(JQ::Pinsel::FilterMargins& m) override;
    bool processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;

    int32_t mode() const { return mode_; }
    int32_t period() const { return period_; }
    int32_t depth() const { return depth_; }
    const std::string& path() const { return path_; }
    uint8_t marks() const { return marks_; }
    // 0 once the run decided to leave the picture unchanged.
    int32_t valid() const { return valid_; }

  private:
    void loadPattern();
    void randomDotRow(std::span<const int32_t> shifts, std::span<uint16_t> dot);
    void patternRow(std::span<const int32_t> shifts, std::span<uint16_t* const> out);
    void drawMarks(std::span<uint16_t* const> out);

    int32_t mode_ = 1;
    int32_t period_ = 80;
    int32_t depth_ = 5;
    std::string path_;  // CP932 bytes
    uint8_t marks_ = 0;
    StereoPattern pattern_;
    int32_t areaWidth_ = 0;
    int32_t areaHeight_ = 0;
    int32_t valid_ = 1;
    int32_t rowCounter_ = 0;
    std::vector<int32_t> shifts_;
    std::vector<uint16_t> scratch_;
};

class FilterStereoviewWithData : public FilterStereoView {
  public:
    using FilterStereoView::FilterStereoView;
};
