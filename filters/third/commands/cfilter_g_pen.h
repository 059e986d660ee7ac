#pragma once
// The pen drawing command. Record: tag, type (0 black and white, 1 colour), amount ("線の量",
// 1..100), size (stroke length and band rows, 2..200), direction (0 down-right, 1 down-left,
// 2 vertical, 3 horizontal).

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_g_pen.h"

class CFilterGPen : public EffectFilterCommand<CFilterGPen, 5, FilterGPenWithData> {
  public:
    static constexpr int32_t kCommandId = 35158;
    static constexpr int32_t kMacroId = 581;
    static constexpr int32_t kTag = 3830;
    static Record defaultRecord() { return Record{{kTag, 0, 50, 50, 1}}; }
    // Amount and size held to the dialog's ranges (a size of 0 would never advance the bands);
    // a type other than 1 draws in black and white, a direction outside 0..3 as 1.
    static std::unique_ptr<FilterGPenWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterGPenWithData>();
        engine->inkType = record.fields[1] == 1 ? 1 : 0;
        engine->lineAmount = std::clamp(record.fields[2], 1, 100);
        engine->strokeLength = std::clamp(record.fields[3], 2, 200);
        engine->direction = record.fields[4];
        engine->toneFactor = FilterGPen::toneFactorOf(engine->lineAmount);
        return engine;
    }
};
