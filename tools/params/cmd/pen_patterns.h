#pragma once
// The pen tools' paper textures and touch patterns: files named by a CP932 path in a record.
// A path that names no readable file (a record made on another machine) is looked up by its
// last component in "Material/" or "Touch/" beside the program, ignoring ASCII case.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/bitmap/node/fbitmap.h"
#include "tools/params/cmd/param_block.h"

namespace JQ {

namespace Pinsel {
class FormPen;
}

constexpr const char* kTextureFolder = "Material";
constexpr const char* kTouchFolder = "Touch";

// The folder that holds "Material/" and "Touch/": the executable's unless a test replaces it
// (an empty path restores the default).
void setPatternFolderBase(std::filesystem::path base);
std::filesystem::path patternFolderBase();

// The file to read for the path; empty when neither the path nor the lookup finds one.
std::string resolvePatternFile(const std::string& path, const char* folder);

// The pattern's bitmap tree through the installed reader; null for an empty path or a file that
// cannot be found or read.
std::unique_ptr<FBitmap> loadPenPattern(const PathField& path, const char* folder);

// Loads both patterns anew and hands them (or null) to the form; the bitmaps of the last build
// are dropped after the form lets go of them.
void applyPenPatterns(Pinsel::FormPen& form, const PathField& texture, const PathField& touch,
                      std::unique_ptr<FBitmap>& textureImage, std::unique_ptr<FBitmap>& touchImage);

}  // namespace JQ
