#pragma once
// "指定色" (blur submenu): blurs the picture where it is close to one colour
// (FilterOutFocusColor). The record's radius is held to 2..50 (NaN: 10) before the grid
// steps are derived; the colour is its CMYK inks when the record holds it in CMYK, otherwise its
// RGB channels, each held to 0..65535.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/filter/convolution/filter_out_focus_color.h"
#include "filters/hue/hue_command.h"
#include "filters/hue/hue_records.h"

class UZudColorSpecifiedDlg : public HueCommand<UZudColorSpecifiedDlg, ColorSpecifiedParams> {
  public:
    static constexpr int32_t kCommandId = 33416;
    static constexpr int32_t kMacroId = 515;
    static constexpr int32_t kTemplate = 165;
    static std::unique_ptr<JQ::Pinsel::FilterOutFocusColor> buildEngine(
        const ColorSpecifiedParams& record);
    // The blur's colour as channel values: four inks or three channels.
    static std::vector<uint16_t> blurColour(const ColorSpecifiedParams& record);

    // The older 16- and 12-byte blocks load too; saving needs the 56 bytes.
    bool saveParams(uint8_t* blob, int32_t size) override {
        return blob && size == ColorSpecifiedParams::kSize &&
               staticRecord().save(std::span<uint8_t>(blob, static_cast<size_t>(size)));
    }
};
