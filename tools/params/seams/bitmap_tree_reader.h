#pragma once
// The shell's reader of native image files (a compound file or a flat archive), which the pen
// records use for their texture and touch files. Null until the shell installs it; tests install
// fakes. Paths are CP932 bytes as the records keep them.

#include <functional>
#include <memory>
#include <string>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// The bitmap tree of the file, owned by the caller; null when the file cannot be read.
using BitmapTreeFileReader = std::function<std::unique_ptr<FBitmap>(const std::string& path)>;

// Replaces the installed reader; an empty function removes it.
void installBitmapTreeFileReader(BitmapTreeFileReader reader);
bool hasBitmapTreeFileReader();

// The installed reader's answer; null without a reader.
std::unique_ptr<FBitmap> loadBitmapTreeFile(const std::string& path);

}  // namespace JQ
