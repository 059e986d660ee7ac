/*
 * Turns the stored integer records of the five block commands into configured engines. Field 0 of
 * a record is the kind tag, so the buildEngine methods read settings from field 1 on, clamping
 * many of them or falling back to a default. Two helpers translate the tile dialog's codes into
 * engine codes, and setColors writes the same colour fields that the tile's buildEngine later
 * reads.
 */
#include "filters/solid/solid_commands.h"

#include <algorithm>

#include "filters/filter_factory.h"
#include "filters/third/base/record_colour.h"

namespace {

// The dialog lists the square first; the engine numbers its shapes otherwise. A code no
// dialog writes draws no tiles.
int32_t tileEngineShape(int32_t dialogShape) {
    // Indexed by dialog code, so the order here must follow the dialog's list: code 1 gives
    // kTileTriangle, code 4 gives -1.
    constexpr int32_t kShapes[] = {kTileSquare, kTileTriangle, kTileDiamond, kTileHexagon};
    return dialogShape >= 0 && dialogShape < 4 ? kShapes[dialogShape] : -1;
}

// A background code no dialog writes keeps the source.
int32_t tileEngineBackground(int32_t dialogBackground) {
    // Code 2 gives kTileInvert, while -1 and 6 fall outside the table and give kTileKeep.
    constexpr int32_t kBackgrounds[] = {kTileClear,       kTileKeep,        kTileInvert,
                                        kTileFillColour1, kTileFillColour2, kTileFillBackColour};
    return dialogBackground >= 0 && dialogBackground < 6 ? kBackgrounds[dialogBackground]
                                                         : kTileKeep;
}

}  // namespace

CFilterTile::Record CFilterTile::defaultRecord() {
    return Record{{kTag, 0, 20, 10, 0, kRecordBlackLow, kRecordBlackHigh, kRecordBlackLow,
                   kRecordBlackHigh, kRecordBlackLow, kRecordBlackHigh}};
}

std::unique_ptr<FilterTileWithData> CFilterTile::buildEngine(const Record& record) {
    auto engine = std::make_unique<FilterTileWithData>();
    engine->tileShape = tileEngineShape(record.fields[1]);
    engine->setTileSize(record.fields[2]);
    // A move of 130 percent becomes 100 and a negative one 0.
    engine->moveWidth = std::clamp(record.fields[3], 0, 100);
    engine->backgroundMode = tileEngineBackground(record.fields[4]);
    engine->tileColour1 = recordColourAt(record.fields, 5);
    engine->tileColour2 = recordColourAt(record.fields, 7);
    engine->tileBackColour = recordColourAt(record.fields, 9);
    return engine;
}

void CFilterTile::setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                            const JQ::FColor16& third) {
    // Must stay a reference: the colours have to land in the command's own record, at offsets 5, 7
    // and 9 where buildEngine reads them.
    auto& fields = staticRecord().fields;
    setRecordColourAt(fields, 5, recordColourOf(first));
    setRecordColourAt(fields, 7, recordColourOf(second));
    setRecordColourAt(fields, 9, recordColourOf(third));
}

std::unique_ptr<FilterTwistWithData> CFilterTwist::buildEngine(const Record& record) {
    auto engine = std::make_unique<FilterTwistWithData>();
    engine->cellSize = std::clamp(record.fields[1], 2, 200);
    engine->direction = record.fields[2];
    return engine;
}

std::unique_ptr<FilterPatchworkWithData> CFilterPatchwork::buildEngine(const Record& record) {
    auto engine = std::make_unique<FilterPatchworkWithData>();
    engine->type = record.fields[1] == 0 ? kPatchSquares : kPatchTriangles;
    engine->patchWidth = engine->patchHeight = std::clamp(record.fields[2], 3, 200);
    const int32_t mode = record.fields[3];
    // An unknown mode falls back to brightness, not to the nearest mode, so a code above
    // kPatchRandom does not become random.
    engine->mode = mode >= kPatchBrightness && mode <= kPatchRandom ? mode : kPatchBrightness;
    engine->setThreshold(record.fields[4]);
    // The two fields have opposite senses: field 5 switches the phase shift on, but field 6 means
    // steady, so zero there turns the fluctuation on. The default record's 0, 0 gives
    // kPatchFluctuationFlag alone.
    engine->flags = (record.fields[5] != 0 ? kPatchPhaseFlag : 0) |
                    (record.fields[6] == 0 ? kPatchFluctuationFlag : 0);
    return engine;
}

std::unique_ptr<FilterBeadWithData> CFilterBead::buildEngine(const Record& record) {
    auto engine = std::make_unique<FilterBeadWithData>();
    engine->beadSize = std::clamp(record.fields[1], 4, 250);
    // Any non-zero field counts as set and is normalised to 1.
    engine->transparentBack = record.fields[2] != 0 ? 1 : 0;
    engine->keepTexture = record.fields[3] != 0 ? 1 : 0;
    return engine;
}

std::unique_ptr<FilterCircleWithData> CFilterCircle::buildEngine(const Record& record) {
    auto engine = std::make_unique<FilterCircleWithData>();
    engine->cellSize = std::clamp(record.fields[1], 4, 100);
    engine->enlargement = std::clamp(record.fields[2], 1, 5);
    return engine;
}

void registerSolidFilterMakers() {
    registerFilterCommands<CFilterTile, CFilterTwist, CFilterPatchwork, CFilterBead,
                           CFilterCircle>();
}
