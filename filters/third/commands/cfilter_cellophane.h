#pragma once
// The cellophane command. Record: tag, shape (0..9), size (sheet size and band rows, 8..200).

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_cellophane.h"

class CFilterCellophane
    : public EffectFilterCommand<CFilterCellophane, 3, FilterCellophaneWithData> {
  public:
    static constexpr int32_t kCommandId = 35157;
    static constexpr int32_t kMacroId = 580;
    static constexpr int32_t kTag = 3820;
    static Record defaultRecord() { return Record{{kTag, 0, 50}}; }
    // The size is held to 8..200 (0 would never advance the bands); a shape outside 0..9 builds
    // no engine.
    static std::unique_ptr<FilterCellophaneWithData> buildEngine(const Record& record);
};
