#pragma once
// Record parts of the scratch, line-drawing and wrinkles commands.

#include "filters/records/filter_record_command.h"
#include "filters/strokes/by_line.h"
#include "filters/strokes/scratch.h"
#include "filters/strokes/wrinkles.h"

// Tag, length 1..20, a third field the engine does not read.
class CFilterScratch : public FilterRecordCommand<CFilterScratch, 3, FilterScratchWithData> {
  public:
    static constexpr int32_t kCommandId = 33433;
    static constexpr int32_t kMacroId = 531;
    static constexpr int32_t kTag = 3171;
    static Record defaultRecord() { return Record{{kTag, 7, 3}}; }
    static std::unique_ptr<FilterScratchWithData> buildEngine(const Record& record);
};

// Tag, line length, divisions, base angle in degrees.
class CFilterByLine : public FilterRecordCommand<CFilterByLine, 4, FilterByLineWithData> {
  public:
    static constexpr int32_t kCommandId = 33434;
    // Its first record changes nothing on its own: the menu item waits for the dialog.
    static constexpr bool kWaitsForDialog = true;
    static constexpr int32_t kMacroId = 532;
    static constexpr int32_t kTag = 3201;
    static Record defaultRecord() { return Record{{kTag, 30, 16, 0}}; }
    static std::unique_ptr<FilterByLineWithData> buildEngine(const Record& record);
};

// Tag, strength 1..200, level 1..9, type (pattern number), smooth flag (its low byte).
class CFilterWrinkles : public FilterRecordCommand<CFilterWrinkles, 5, FilterWrinklesWithData> {
  public:
    static constexpr int32_t kCommandId = 33435;
    static constexpr int32_t kMacroId = 533;
    static constexpr int32_t kTag = 3176;
    static Record defaultRecord() { return Record{{kTag, 30, 6, 1, 0}}; }
    static std::unique_ptr<FilterWrinklesWithData> buildEngine(const Record& record);
};

// Registers the makers of these commands with the filter factory.
void registerStrokeFilterMakers();
