#pragma once
// The lighting dialog's lamp arithmetic without its window: the square's geometry (lamp units
// against square pixels), the derived fields the engine reads, the nine built-in lamp sets,
// change detection by kind, the icon frame of an aim and the preset sets of a .YLT file.

#include <array>
#include <cstdint>
#include <vector>

#include "filters/solid/scene/lighting_source.h"

// 1000 lamp units are the thumbnail's larger side S; (0, 0) is the square's centre c.
struct LightingGeometry {
    int32_t side = 0;  // the inner square
    int32_t thumbW = 1, thumbH = 1;
    float k = 1.0f;  // work-area width / thumbnail width

    int32_t c() const { return side / 2; }
    int32_t S() const { return thumbW > thumbH ? thumbW : thumbH; }
    int32_t D() const;
    // Lamp units to square pixels and back (integer divisions toward zero).
    std::array<int32_t, 2> toSquare(int32_t x, int32_t y) const;
    std::array<int32_t, 2> toLampUnits(int32_t px, int32_t py) const;
};

// The work area (areaW x areaH) fitted into a square of side / 2 keeping its aspect, never
// thinner than a pixel each way.
LightingGeometry lightingGeometry(int32_t side, int32_t areaW, int32_t areaH);

// posX, posY, posZ, tilt, azimuth and widthPixels from the lamp's fields.
void deriveLamp(LightingSource& lamp, const LightingGeometry& g);

inline constexpr int kLightingSetCount = 9;
// "ｽﾎﾟｯﾄﾗｲﾄ1灯" .. "点光源3灯" (UTF-8).
const char* lightingSetName(int index);
// The record of a built-in set: a fresh template, the set's lamps derived for g, its ambient;
// spare as given. Index outside 0..8: the defaults.
LightingParams lightingLampSet(int index, const LightingGeometry& g, float spare);

// Equal as the preview sees them: the fields the current block's kind uses, intensity and colour.
bool lightingLampsEqual(const LightingSource& current, const LightingSource& last);
bool lightingRecordsDiffer(const LightingParams& current, const LightingParams& last);

// The icon strip's frame for an aim (0..7); a wrapped azimuth never leaves the strip.
int lightingIconFrame(float azimuth);

// Presets: one set of twelve values per lamp-list element, then the ambient: kind, x, y, z,
// targetX, targetY, wingAngle, width, intensity, red, green, blue.
using LightingPresetSet = std::array<int32_t, 12>;
std::vector<LightingPresetSet> lightingPresetSets(const LightingParams& record);
// The record of a file's sets, lamps derived for g, spare kept from `record`. False, `out`
// untouched, for fewer than two sets or a value outside what the dialog's controls hold.
bool lightingFromPresetSets(const std::vector<LightingPresetSet>& sets, const LightingGeometry& g,
                            const LightingParams& record, LightingParams& out);
// Every lamp within the dialog's ranges (a block from the recorder or the store).
bool lightingRecordInRanges(const LightingParams& record);
