#pragma once
// The block commands of the Filter menu's "ﾌﾞﾛｯｸ(&V)" submenu built here: tile, twist,
// patchwork, beads and circle. Each keeps its dialog's record (led by the kind tag) and builds
// its engine from a record of its own kind, clamping the fields to the dialog's ranges.

#include "filters/solid/engines/filter_bead.h"
#include "filters/solid/engines/filter_circle.h"
#include "filters/solid/engines/filter_patchwork.h"
#include "filters/solid/engines/filter_tile.h"
#include "filters/solid/engines/filter_twist.h"
#include "filters/third/base/effect_command.h"

// Tag, shape (0 square, 1 triangle, 2 diamond, 3 hexagon), size 2..200, move 0..100 percent,
// background (0 none .. 5 background colour), then colour 1, colour 2 and the background colour
// (two fields each: red | green << 16, blue | alpha << 16).
class CFilterTile : public EffectFilterCommand<CFilterTile, 11, FilterTileWithData> {
  public:
    static constexpr int32_t kCommandId = 33439;
    static constexpr int32_t kMacroId = 549;
    static constexpr int32_t kTag = 3088;
    static Record defaultRecord();
    static std::unique_ptr<FilterTileWithData> buildEngine(const Record& record);
    // The runner's colours go into the record's three colour fields.
    void setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                   const JQ::FColor16& third) override;
};

// Tag, size 2..200, direction (0 90, 1 180, 2 270 degrees, 3 random).
class CFilterTwist : public EffectFilterCommand<CFilterTwist, 3, FilterTwistWithData> {
  public:
    static constexpr int32_t kCommandId = 33440;
    static constexpr int32_t kMacroId = 550;
    static constexpr int32_t kTag = 3101;
    static Record defaultRecord() { return Record{{kTag, 20, 0}}; }
    static std::unique_ptr<FilterTwistWithData> buildEngine(const Record& record);
};

// Tag, type (0 squares, 1 triangles), size 3..200, mode (0 brightness, 1 grey, 2 check,
// 3 random), threshold 1..99 percent, phase shift, steady (no height fluctuation).
class CFilterPatchwork : public EffectFilterCommand<CFilterPatchwork, 7, FilterPatchworkWithData> {
  public:
    static constexpr int32_t kCommandId = 33441;
    static constexpr int32_t kMacroId = 551;
    static constexpr int32_t kTag = 3108;
    static Record defaultRecord() { return Record{{kTag, 0, 16, 0, 50, 0, 0}}; }
    static std::unique_ptr<FilterPatchworkWithData> buildEngine(const Record& record);
};

// Tag, size 4..250, transparent background, keep texture.
class CFilterBead : public EffectFilterCommand<CFilterBead, 4, FilterBeadWithData> {
  public:
    static constexpr int32_t kCommandId = 33442;
    static constexpr int32_t kMacroId = 552;
    static constexpr int32_t kTag = 3117;
    static Record defaultRecord() { return Record{{kTag, 16, 0, 1}}; }
    static std::unique_ptr<FilterBeadWithData> buildEngine(const Record& record);
};

// Tag, size 4..100, maximum enlargement 1..5.
class CFilterCircle : public EffectFilterCommand<CFilterCircle, 3, FilterCircleWithData> {
  public:
    static constexpr int32_t kCommandId = 33443;
    static constexpr int32_t kMacroId = 553;
    static constexpr int32_t kTag = 3121;
    static Record defaultRecord() { return Record{{kTag, 16, 2}}; }
    static std::unique_ptr<FilterCircleWithData> buildEngine(const Record& record);
};

// Registers the tile, twist, patchwork, beads and circle commands with the filter factory.
void registerSolidFilterMakers();
