#pragma once
// What the 3D tools' preset loads share: the check that every set of a file holds the values
// its version needs, and the view and light part they read and limit alike.

#include <algorithm>
#include <cstdint>
#include <span>

#include "engine/bitmap/values/fcolor16.h"
#include "tools/params/files/param_file.h"

// Kinds of a preset's values, as the sets store them.
enum PresetValueKind : int { kPresetLong = 0, kPresetDouble = 1, kPresetString = 2 };

// True when every set holds at least needed values whose kinds match kinds (needed <= its size):
// a short or mistyped set would be read past its end or as the wrong kind.
bool presetSetsFit(const ParamFileData& file, std::span<const int> kinds, int32_t needed);

// The light depth as a load keeps it: 89 and above 89; anything not above 0, NaN included, 0.
double limitPresetLightDepth(double depth);

// The light of a version 1.1 set from value first on (depth, strength, red, green, blue);
// without a set (version 1.0) depth 45, strength 50 and a white light.
template <class Settings>
void readPresetLight(const CParamSet* set, int32_t first, Settings& s) {
    if (set == nullptr) {
        s.lightDepth = 45.0;
        s.lightStrength = 50;
        s.lightColor = JQ::FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
        return;
    }
    s.lightDepth = set->doubleAt(first)->value;
    s.lightStrength = set->longAt(first + 1)->value;
    s.lightColor.red = static_cast<uint16_t>(set->longAt(first + 2)->value);
    s.lightColor.green = static_cast<uint16_t>(set->longAt(first + 3)->value);
    s.lightColor.blue = static_cast<uint16_t>(set->longAt(first + 4)->value);
}

// The limits a load puts on the view and light settings both tools share; a picture source
// other than the file reads as the plain colour, so there is always a picture.
template <class Settings>
void limitPresetView(Settings& s) {
    s.forwardBack = std::clamp(s.forwardBack, 1, 100);
    s.horizontalAngle = std::clamp(s.horizontalAngle, -45, 45);
    s.verticalAngle = std::clamp(s.verticalAngle, -45, 45);
    s.mappingType = std::clamp(s.mappingType, 1, 20);
    s.lightDepth = limitPresetLightDepth(s.lightDepth);
    s.lightStrength = std::clamp(s.lightStrength, 1, 100);
    if (s.textureSource != 0) s.textureSource = 1;
}
