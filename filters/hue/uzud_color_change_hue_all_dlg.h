#pragma once
// "すべての色相を変換": shifts every hue and changes saturation and lightness (FilterHLS mode 0).

#include "filters/hue/hue_command.h"
#include "filters/hue/hue_shift_engine.h"

class UZudColorChangeHueAllDlg : public HueCommand<UZudColorChangeHueAllDlg, HueShiftParams> {
  public:
    static constexpr int32_t kCommandId = 33411;
    static constexpr int32_t kMacroId = 510;
    static constexpr int32_t kTemplate = 161;
    static std::unique_ptr<JQ::Pinsel::FilterHLS> buildEngine(const HueShiftParams& record) {
        return hueShiftEngine(record, 0);
    }
};
