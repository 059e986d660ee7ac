#pragma once
// "色相を変換": replaces one colour by another, by transparency, or transparency by a colour,
// within a tolerance (FilterReplace). The record's HLS colours become 16-bit colours through
// hlsToColorRef (each 8-bit channel x 257, opaque).

#include <memory>

#include "engine/filter/point/filter_replace.h"
#include "filters/hue/hue_command.h"
#include "filters/hue/hue_records.h"

class UZudColorChangeHueDlg : public HueCommand<UZudColorChangeHueDlg, HueReplaceParams> {
  public:
    static constexpr int32_t kCommandId = 33409;
    static constexpr int32_t kMacroId = 508;
    static constexpr int32_t kTemplate = 160;
    // Method 1 or 2 as given, any other 0; tolerance held to 0..200, then x 65535 / 200.
    static std::unique_ptr<JQ::Pinsel::FilterReplace> buildEngine(const HueReplaceParams& record);
};
