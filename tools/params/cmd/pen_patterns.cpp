/*
 * Finds the file behind a stored texture or touch path, loads it and attaches the bitmap to a
 * form. The path is tried as it stands, then its last component in the pattern folder with exact
 * spelling, and last by walking that folder. When no file is found the form is given null, so a
 * pattern from an earlier build does not linger.
 */
#include "tools/params/cmd/pen_patterns.h"

#include <fstream>
#include <system_error>

#include "engine/pinsel/pen/form_pen.h"
#include "tools/params/seams/bitmap_tree_reader.h"

namespace JQ {

namespace fs = std::filesystem;

namespace {

fs::path& patternBaseOverride() {
    // Created on first use, so it does not depend on the order in which static objects of
    // different files are set up.
    static fs::path base;
    return base;
}

bool patternIsReadable(const fs::path& p) {
    std::error_code ec;
    // With an error code the check answers false for a missing or unreachable path instead of
    // throwing.
    if (!fs::is_regular_file(p, ec)) return false;
    std::ifstream in(p, std::ios::binary);
    return in.good();
}

char patternLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool patternSameIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (patternLowerAscii(a[i]) != patternLowerAscii(b[i])) return false;
    return true;
}

}  // namespace

void setPatternFolderBase(fs::path base) {
    patternBaseOverride() = std::move(base);
}

fs::path patternFolderBase() {
    if (!patternBaseOverride().empty()) return patternBaseOverride();
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read the base is empty, and the pattern folders are then taken
    // relative to the current directory.
    return ec ? fs::path() : exe.parent_path();
}

std::string resolvePatternFile(const std::string& path, const char* folder) {
    if (path.empty()) return {};
    if (patternIsReadable(path)) return path;
    // Paths stored by the original program use backslashes; either separator ends a folder.
    const size_t cut = path.find_last_of("\\/");
    // "C:\Art\Paper.bmp" gives "Paper.bmp"; a path ending in a separator gives an empty name,
    // refused below.
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") return {};
    const fs::path dir = patternFolderBase() / folder;
    if (patternIsReadable(dir / name)) return (dir / name).string();
    std::error_code ec;
    // A missing folder sets the error code and the loop does not run. Directory order is
    // unspecified, so of two names differing only in case either may be found.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path candidate = it->path();
        if (patternSameIgnoringAsciiCase(candidate.filename().string(), name) &&
            patternIsReadable(candidate))
            return candidate.string();
    }
    return {};
}

std::unique_ptr<FBitmap> loadPenPattern(const PathField& path, const char* folder) {
    if (path[0] == '\0') return nullptr;
    const std::string file = resolvePatternFile(std::string(path.data()), folder);
    if (file.empty()) return nullptr;
    return loadBitmapTreeFile(file);
}

void applyPenPatterns(Pinsel::FormPen& form, const PathField& texture, const PathField& touch,
                      std::unique_ptr<FBitmap>& textureImage,
                      std::unique_ptr<FBitmap>& touchImage) {
    std::unique_ptr<FBitmap> newTexture = loadPenPattern(texture, kTextureFolder);
    // The form gets the new pointer while the old bitmap still exists; the move on the next line
    // deletes the old one, so the two must stay in this order.
    form.setTextureImage(newTexture.get());
    textureImage = std::move(newTexture);
    std::unique_ptr<FBitmap> newTouch = loadPenPattern(touch, kTouchFolder);
    form.setTouchImage(newTouch.get());
    touchImage = std::move(newTouch);
}

}  // namespace JQ
