#pragma once
// The 3D text tool's preset files (.Y3S): the set the file button saves and the load steps
// that turn a read file into settings. Descriptions are CP932 bytes, as stored.

#include "tools/params/files/param_file.h"
#include "tools3d/text/tool3d_string_data.h"

// "ﾂｰﾙ 3D文字 ver 1.1" and "ﾂｰﾙ 3D文字 ver 1.0".
inline constexpr const char* kStringPresetTitle = "\xC2\xB0\xD9 3D\x95\xB6\x8E\x9A ver 1.1";
inline constexpr const char* kStringPresetTitle10 = "\xC2\xB0\xD9 3D\x95\xB6\x8E\x9A ver 1.0";
inline constexpr const char* kStringPresetExtension = ".Y3S";

// The twenty values of a set, in key order.
CParamSet stringPresetSet(const Tool3DStringData& settings);

// The file's sets (the last wins) into a fresh record with the defaults, limited as the load
// keeps them. False, out untouched, when the description is not one of the two titles or a set
// is shorter than its version needs or holds values of other types. No picture is made here.
bool loadStringPreset(const ParamFileData& file, Tool3DStringData& out);

// The current settings replaced by the loaded record, without picture (the plain colour's
// picture is made; a file picture is the caller's to read), the document outline off.
void applyStringPreset(Tool3DStringData& current, const Tool3DStringData& loaded);
