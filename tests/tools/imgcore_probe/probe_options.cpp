/*
 * Parses name=value arguments and maps option names to byte offsets in a format's load or save
 * record. The parsers answer false on bad text and leave the message to the caller. The lookups
 * answer an offset of -1 for a format or name they do not know.
 */
#include "tests/tools/imgcore_probe/probe_options.h"

#include <cstdlib>
#include <cstring>
#include <map>

bool splitOption(const char* arg, std::string& name, const char*& value) {
    // The first '=' splits, so a value may hold more of them: "sane=a=b" gives "sane" and "a=b".
    // The value points into arg and lives only as long as it does.
    const char* eq = std::strchr(arg, '=');
    if (!eq) return false;
    name.assign(arg, static_cast<size_t>(eq - arg));
    value = eq + 1;
    return true;
}

bool parseNumber(const char* text, int lo, int hi, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Refuses text without digits, anything after the number and values out of range, leaving out
    // untouched. Leading blanks and a plus sign pass, as strtol accepts them.
    if (end == text || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseSize(const char* text, int& out) {
    return parseNumber(text, 1, 65536, out);
}

bool parseSizePair(const char* text, int& width, int& height) {
    const char* comma = std::strchr(text, ',');
    if (!comma) return false;
    // parseNumber refuses trailing characters, so the width needs a copy that ends before the
    // comma.
    const std::string w(text, static_cast<size_t>(comma - text));
    // A good width is stored even when the height then fails.
    return parseSize(w.c_str(), width) && parseSize(comma + 1, height);
}

namespace {

using OffsetTable = std::map<std::string, std::map<std::string, int>>;

int lookUp(const OffsetTable& table, const std::string& format, const std::string& name) {
    auto f = table.find(format);
    if (f == table.end()) return -1;
    auto o = f->second.find(name);
    return o == f->second.end() ? -1 : o->second;
}

}  // namespace

int saveOptionOffset(const std::string& format, const std::string& name, int preset) {
    static const OffsetTable table = {
        {"bmp", {{"colours", 10}, {"dither", 11}}},
        {"gif", {{"colours", 10}, {"dither", 11}, {"interlace", 12}}},
        {"png", {{"colours", 10}, {"dither", 11}, {"filter", 12}, {"interlace", 13}}},
        {"jpg", {{"preset", 10}, {"progressive", 11}, {"cmyk2rgb", 12}}},
        {"tif",
         {{"colours", 10},
          {"dither", 11},
          {"compression", 12},
          {"byteorder", 13},
          {"cmyk2rgb", 14}}},
        {"eps", {{"preview", 10}, {"encoding", 11}, {"lineend", 12}}},
    };
    // This byte is the same for every format, so the format is not checked.
    if (name == "background") return 7;
    if (format == "jpg") {
        // Each of these options has five bytes, one per preset: preset 2 puts quality at 15,
        // smoothing at 20 and sampling at 25. The preset must be 0 to 4, as 5 would put quality on
        // smoothing's first byte.
        if (name == "quality") return 13 + preset;
        if (name == "smoothing") return 18 + preset;
        if (name == "sampling") return 23 + preset;
    }
    return lookUp(table, format, name);
}

LoadOption loadOption(const std::string& format, const std::string& name) {
    static const std::map<std::string, std::map<std::string, LoadOption>> table = {
        {"pcd", {{"pcdsize", {10, 4}}, {"grey", {11, 1}}}},
        {"psd", {{"merged", {10, 1}}}},
    };
    auto f = table.find(format);
    // A default LoadOption has offset -1, the mark of an unknown option.
    if (f == table.end()) return {};
    auto o = f->second.find(name);
    return o == f->second.end() ? LoadOption{} : o->second;
}
