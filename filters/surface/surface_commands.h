#pragma once
// Record parts of the thorn and mosaic commands (the curved-surface command with its seven
// records is curve_command.h), and the registration of the surface filters' makers.

#include "filters/records/filter_record_command.h"
#include "filters/surface/mozaic_engine.h"
#include "filters/surface/thorn_engine.h"

// Tag, cell size (8..200), strength (0..100 percent), direction (0 out, 1 in, 2 random).
class CFilterThorn : public FilterRecordCommand<CFilterThorn, 4, FilterThornWithData> {
  public:
    static constexpr int32_t kCommandId = 33432;
    // Its first record changes nothing on its own: the menu item waits for the dialog.
    static constexpr bool kWaitsForDialog = true;
    static constexpr int32_t kMacroId = 535;
    static constexpr int32_t kTag = 3183;
    static Record defaultRecord() { return Record{{kTag, 8, 15, 2}}; }
    static std::unique_ptr<FilterThornWithData> buildEngine(const Record& record);
};

// Tag, mode (0 square .. 6 gradation), first size, second size, rotate, phase.
class CFilterMozaic : public FilterRecordCommand<CFilterMozaic, 6, FilterMozaicWithData> {
  public:
    static constexpr int32_t kCommandId = 33438;
    static constexpr int32_t kMacroId = 548;
    static constexpr int32_t kTag = 3087;
    static Record defaultRecord() { return Record{{kTag, 0, 8, 8, 0, 0}}; }
    static std::unique_ptr<FilterMozaicWithData> buildEngine(const Record& record);
};

// Registers the curved-surface, thorn and mosaic commands with the filter factory.
void registerSurfaceFilterMakers();
