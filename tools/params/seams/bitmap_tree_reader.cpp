/*
 * Hands a path to one replaceable process-wide callable, kept in a function-local static so that
 * it is constructed on first use, whichever function comes first.
 */
#include "tools/params/seams/bitmap_tree_reader.h"

namespace JQ {

namespace {

BitmapTreeFileReader& installedTreeReader() {
    static BitmapTreeFileReader reader;
    return reader;
}

}  // namespace

void installBitmapTreeFileReader(BitmapTreeFileReader reader) {
    installedTreeReader() = std::move(reader);
}

bool hasBitmapTreeFileReader() {
    return static_cast<bool>(installedTreeReader());
}

std::unique_ptr<FBitmap> loadBitmapTreeFile(const std::string& path) {
    const BitmapTreeFileReader& reader = installedTreeReader();
    if (!reader) return nullptr;
    return reader(path);
}

}  // namespace JQ
