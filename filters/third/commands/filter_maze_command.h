/*
 * Converts an eight-field record into the maze engine's settings, inverting two of them on the
 * way.
 */
#pragma once
// Maze record: tag, shape (0 two-cell lattice, 1 single cells), size, fillDegree, colourRatio,
// drawColourOnly, colour (two fields).

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/base/record_colour.h"
#include "filters/third/engines/filter_maze.h"

class CFilterMaze : public EffectFilterCommand<CFilterMaze, 8, FilterMazeWithData> {
  public:
    static constexpr int32_t kCommandId = 33462;
    static constexpr int32_t kMacroId = 566;
    static constexpr int32_t kTag = 3540;
    static Record defaultRecord() {
        return Record{{kTag, 0, 16, 10, 50, 0, kRecordBlackLow, kRecordBlackHigh}};
    }
    static std::unique_ptr<FilterMazeWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterMazeWithData>();
        const auto& f = record.fields;
        // Shape runs opposite to lattice: 0 sets 1 and 1 sets 0. Any other value, here or in the
        // flag below, leaves the engine's initial setting.
        if (f[1] == 0 || f[1] == 1) engine->lattice = f[1] == 0 ? 1 : 0;
        if (f[5] == 0 || f[5] == 1) engine->drawColourOnly = f[5];
        engine->cellSize = std::clamp(f[2], 4, 100);
        engine->fillDegree = std::clamp(f[3], 0, 10);
        // Clamping before the subtraction keeps the result in 0..100: a ratio of 30 gives 70, and
        // 250 gives 0.
        engine->keep = 100 - std::clamp(f[4], 0, 100);
        engine->wallColour = recordColourAt(f, 6);
        return engine;
    }
};
