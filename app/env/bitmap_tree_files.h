#pragma once
// The application's own bitmap-tree files (custom-tool icons, sample lists): a native compound
// file or a plain native image stream.

#include <filesystem>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/arc_base.h"

// The tree stored in the file, or null when it cannot be read.
std::unique_ptr<JQ::FBitmap> loadBitmapTreeFile(const std::filesystem::path& path);
// Writes the tree as a plain stream (no settings block) through a temporary that replaces the
// file when complete; 1 written, 0 on any error (the previous file stays).
int saveBitmapTreeFile(const std::filesystem::path& path, JQ::FBitmap& tree);
// The same into an archive the caller opened and closes.
int saveBitmapTreeToArchive(JQ::ARCBase& arc, JQ::FBitmap& tree);
