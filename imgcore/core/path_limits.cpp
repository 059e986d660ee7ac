/*
 * Checks the whole length of a path and each name in it against the system's limits. The text
 * functions answer null or a message, and the require functions throw that message as an
 * ImageLIB::Err.
 */
#include "imgcore/core/path_limits.h"

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "base/files/save_temporaries.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/pixel_types.h"

namespace {

bool systemTakes(std::string_view whole) {
    if (whole.size() >= kFilePathBytes) return false;
    // The `<=` lets a path that ends in a slash give one last empty name, which passes; the step
    // past the end then stops the loop.
    for (size_t start = 0; start <= whole.size();) {
        const size_t slash = whole.find('/', start);
        const size_t end = slash == std::string_view::npos ? whole.size() : slash;
        if (end - start > NAME_MAX) return false;
        start = end + 1;
    }
    return true;
}

const char* tooLongText(std::string_view whole) {
    // An exception's text is not owned by it: this one outlives the throw on this thread.
    thread_local std::string text;
    text = "ファイル名が長すぎます。\n";
    text += whole;
    return text.c_str();
}

}  // namespace

const char* unusablePathText(const char* path) {
    if (!path || systemTakes(path)) return nullptr;
    return tooLongText(path);
}

const char* unwritablePathText(const char* path) {
    if (const char* text = unusablePathText(path)) return text;
    // A null path gets no refusal above, so it is caught here before its temporary is measured.
    if (!path || files::saveTemporaryPathBytes(path) < kFilePathBytes) return nullptr;
    return tooLongText(path);
}

void requireUsablePath(const char* path) {
    if (const char* text = unusablePathText(path)) throw ImageLIB::Err(IXERR_OPEN, text);
}

void requireWritablePath(const char* path) {
    if (const char* text = unwritablePathText(path)) throw ImageLIB::Err(IXERR_OPEN, text);
}
