#pragma once
// The slash command. Record: tag, type (0 straight, 1 zigzag, 2 curve), size (colour piece
// length, 2..200), random size flag, gradation flag.

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_slash.h"

class CFilterSlash : public EffectFilterCommand<CFilterSlash, 5, FilterSlashWithData> {
  public:
    static constexpr int32_t kCommandId = 35154;
    static constexpr int32_t kMacroId = 577;
    static constexpr int32_t kTag = 3800;
    static Record defaultRecord() { return Record{{kTag, 0, 50, 0, 0}}; }
    // The size is held to 2..200 (0 would take a step modulo 0); a type outside 0..2 builds no
    // engine.
    static std::unique_ptr<FilterSlashWithData> buildEngine(const Record& record) {
        const int32_t type = record.fields[1];
        if (type < slashStraight || type > slashCurve) return nullptr;
        auto engine = std::make_unique<FilterSlashWithData>();
        engine->strokeType = type;
        engine->pieceSize = std::clamp(record.fields[2], 2, 200);
        engine->randomSize = record.fields[3] != 0;
        engine->gradation = record.fields[4] != 0;
        engine->piece = engine->pieceSize;
        return engine;
    }
};
