#pragma once
// The colour-range dialog's 56-byte block ("指定色域選択"): kind (row of "対象色域": 0 the spot
// colour, 1 and 8 separators, 2 to 7 the fixed hues, 9 highlights, 10 midtones, 11 shadows), the
// spot colour's 44 stored bytes, the tolerance and the mode (0 new selection, 1 add, 2 subtract).
// A kind beyond 11 would name no row of the list, so it is refused like every other value out of
// range; so is a colour channel outside 0..0xFFFF (-1 marks an unset ink).

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"
#include "app/native/doc_file_info.h"

class ColorAreaToSelectionParams : public DialogParams {
  public:
    static constexpr int32_t kTemplateId = 164;
    static constexpr int32_t kParamSize = 56;
    static constexpr int32_t kLastKind = 11;
    static constexpr int32_t kMaxTolerance = 200;

    int32_t kind = 0;
    ColorSpec spot = ColorSpec::rgb(0, 0, 0);
    int32_t tolerance = 0;  // 0 to 200
    int32_t mode = 0;       // 0 to 2

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kParamSize; }
    bool saveParams(std::span<uint8_t> block) const override;
};
