#pragma once
// The mapping tool's preset files (.Y3M): the set the file button saves and the load steps
// that turn a read file into settings. Descriptions are CP932 bytes, as stored.

#include <string>

#include "tools/params/files/param_file.h"
#include "tools3d/scene/tool3d_mapping_data.h"

// "ﾂｰﾙ ﾏｯﾋﾟﾝｸﾞ ver 1.1" and "ﾂｰﾙ ﾏｯﾋﾟﾝｸﾞ ver 1.0".
inline constexpr const char* kMappingPresetTitle =
    "\xC2\xB0\xD9 \xCF\xAF\xCB\xDF\xDD\xB8\xDE ver 1.1";
inline constexpr const char* kMappingPresetTitle10 =
    "\xC2\xB0\xD9 \xCF\xAF\xCB\xDF\xDD\xB8\xDE ver 1.0";
inline constexpr const char* kMappingPresetExtension = ".Y3M";
// The refusal's message and title.
inline constexpr const char* kMappingPresetRefused = "このﾃﾞｰﾀは扱うことができません";
inline constexpr const char* kMappingPresetRefusedTitle = "ﾌｧｲﾙ ｴﾗｰ";

// The seventeen values of a set, in key order.
CParamSet mappingPresetSet(const Tool3DMappingData& settings);

// Steps 1-3 of a load: the file's sets (the last wins) into a fresh record with the defaults,
// limited as the controls keep them. False, out untouched, when the description is not one of
// the two titles or a set is shorter than its version needs or holds values of other types.
// The picture is not rebuilt here.
bool loadMappingPreset(const ParamFileData& file, Tool3DMappingData& out);

// Step 4 and the picture: the current settings replaced by the loaded record; the plain colour
// picture made when the source is the colour (a file picture is the caller's to read).
void applyMappingPreset(Tool3DMappingData& current, const Tool3DMappingData& loaded);
