#pragma once
// "単一色相に変換": every pixel takes one hue, saturation and lightness changed (FilterHLS
// mode 1).

#include "filters/hue/hue_command.h"
#include "filters/hue/hue_shift_engine.h"

class UZudColorChangeHueOneDlg : public HueCommand<UZudColorChangeHueOneDlg, HueShiftParams> {
  public:
    static constexpr int32_t kCommandId = 33410;
    static constexpr int32_t kMacroId = 509;
    static constexpr int32_t kTemplate = 159;
    static std::unique_ptr<JQ::Pinsel::FilterHLS> buildEngine(const HueShiftParams& record) {
        return hueShiftEngine(record, 1);
    }
};
