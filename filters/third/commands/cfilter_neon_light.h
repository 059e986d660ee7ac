#pragma once
// The neon light command. Record: tag, position, width (percent), then two colours of four
// 16-bit words (red, green, blue, alpha), two words to a field: the neon (foreground) colour
// and the ground (background) colour.

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_neon_light.h"

class CFilterNeonLight : public EffectFilterCommand<CFilterNeonLight, 7, FilterNeonLightWithData> {
  public:
    static constexpr int32_t kCommandId = 35160;
    static constexpr int32_t kMacroId = 583;
    static constexpr int32_t kTag = 3840;
    static Record defaultRecord();
    static std::unique_ptr<FilterNeonLightWithData> buildEngine(const Record& record);

    // Colour slot 0 (neon) or 1 (ground) of a record.
    static JQ::FColor16 colourOf(const Record& record, int32_t slot);
    static void setColourOf(Record& record, int32_t slot, const JQ::FColor16& colour);

    // The runner's first two colours become the record's neon and ground colours, as the
    // dialog takes them when it opens.
    void setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                   const JQ::FColor16& third) override;
};
