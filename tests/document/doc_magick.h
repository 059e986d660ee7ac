#pragma once
// Pictures made and read by ImageMagick for the document tests: a tiny PAM writer and reader
// (RGBA, 8 bits) and the call of `convert` between PAM and the other formats.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace doctest {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Rgba> pixels;  // rows top first
    Rgba at(int32_t x, int32_t y) const { return pixels[size_t(y * width + x)]; }
};

inline bool haveMagick() {
    return std::system("/usr/bin/convert -version > /dev/null 2>&1") == 0;
}

inline void writePam(const std::filesystem::path& path, const Picture& p) {
    std::ofstream f(path, std::ios::binary);
    f << "P7\nWIDTH " << p.width << "\nHEIGHT " << p.height
      << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (const Rgba& px : p.pixels)
        f.put(char(px.r)).put(char(px.g)).put(char(px.b)).put(char(px.a));
}

// Reads an 8-bit RGB_ALPHA PAM; an empty picture on any other form.
inline Picture readPam(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    Picture p;
    std::string line, word;
    int32_t depth = 0, maxval = 0;
    while (std::getline(f, line) && line != "ENDHDR") {
        std::istringstream s(line);
        s >> word;
        if (word == "WIDTH") s >> p.width;
        if (word == "HEIGHT") s >> p.height;
        if (word == "DEPTH") s >> depth;
        if (word == "MAXVAL") s >> maxval;
    }
    if (depth != 4 || maxval != 255) return {};
    p.pixels.resize(size_t(p.width * p.height));
    for (Rgba& px : p.pixels) {
        char c[4];
        f.read(c, 4);
        px = {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3])};
    }
    return p;
}

// `convert IN [options] OUT`; true on success.
inline bool magick(const std::string& in, const std::string& options, const std::string& out) {
    const std::string cmd =
        "/usr/bin/convert '" + in + "' " + options + " '" + out + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

// A picture of distinct colours; with alphaColumns the first columns are transparent (alpha 0)
// and the next one half transparent.
inline Picture patterned(int32_t w, int32_t h, bool alphaColumns) {
    Picture p{w, h, {}};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t a = 255;
            if (alphaColumns && x == 0) a = 0;
            if (alphaColumns && x == 1) a = 128;
            p.pixels.push_back(
                {uint8_t(x * 37 + y * 11), uint8_t(200 - x * 13), uint8_t(y * 29 + 5), a});
        }
    return p;
}

}  // namespace doctest
