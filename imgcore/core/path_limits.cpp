#include "imgcore/core/path_limits.h"

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "imgcore/core/image_lib.h"
#include "imgcore/core/pixel_types.h"

const char* unusablePathText(const char* path) {
    if (!path) return nullptr;
    const std::string_view whole(path);
    bool usable = whole.size() < kFilePathBytes;
    for (size_t start = 0; usable && start <= whole.size();) {
        const size_t slash = whole.find('/', start);
        const size_t end = slash == std::string_view::npos ? whole.size() : slash;
        usable = end - start <= NAME_MAX;
        start = end + 1;
    }
    if (usable) return nullptr;
    // An exception's text is not owned by it: this one outlives the throw on this thread.
    thread_local std::string text;
    text = "ファイル名が長すぎます。\n";
    text += whole;
    return text.c_str();
}

void requireUsablePath(const char* path) {
    if (const char* text = unusablePathText(path)) throw ImageLIB::Err(IXERR_OPEN, text);
}
