/*
 * Turns command-line text into bounded numbers, lists and colours, and moves pictures between PAM
 * files and memory as 8-bit r, g, b, a. The number readers build on each other: a colour is a list
 * of four, and a list reads each part as a whole number. Failure is reported as false, with a
 * message printed only by the picture reader and the bad-field helper. Layers are packed to bytes
 * first and then go through the same writer as plain pixel rows.
 */
#include "tests/tools/engine_probe/view3d_args.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

bool view3dLong(const char* text, long long lo, long long hi, long long& out) {
    // strtoll sets errno on overflow but never clears it, so an old value would make a good number
    // fail.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    // An unmoved end means no digits, as with an empty text, and a remaining character refuses
    // "12x". out is written only on success.
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool view3dList(const char* text, size_t count, long long lo, long long hi,
                std::vector<long long>& out) {
    out.clear();
    const std::string s(text);
    size_t start = 0;
    for (;;) {
        const size_t comma = s.find(',', start);
        const std::string part =
            s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long long v = 0;
        // The count is tested before a part is read, so with count 3 the text "1,2,3,4" fails at
        // the fourth part. "1,2" fails at its end with two numbers, and "1,,2" at the empty part.
        // On false, out may hold the parts read so far.
        if (out.size() == count || !view3dLong(part.c_str(), lo, hi, v)) return false;
        out.push_back(v);
        if (comma == std::string::npos) return out.size() == count;
        start = comma + 1;
    }
}

// There is no range test: strtod also reads "inf" and "nan", so a caller that needs limits must
// test the value.
bool view3dDouble(const char* text, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0') return false;
    out = v;
    return true;
}

bool view3dColor(const char* text, JQ::FColor16& out) {
    std::vector<long long> c;
    // The bounds make the casts below exact.
    if (!view3dList(text, 4, 0, 65535, c)) return false;
    out = JQ::FColor16(static_cast<uint16_t>(c[0]), static_cast<uint16_t>(c[1]),
                       static_cast<uint16_t>(c[2]), static_cast<uint16_t>(c[3]));
    return true;
}

bool view3dBadField(const char* arg) {
    std::fprintf(stderr, "engine_probe: bad field %s\n", arg);
    return false;
}

// width and height are set only on success, while pixels may already be resized and partly filled
// when a row fails.
bool readView3dPicture(const char* path, std::vector<uint8_t>& pixels, int32_t& width,
                       int32_t& height) {
    PamReader in;
    std::string error;
    if (!in.open(path, error)) {
        std::fprintf(stderr, "engine_probe: %s\n", error.c_str());
        return false;
    }
    const PamHeader& h = in.header();
    // The side limit also bounds the buffer: 15000 x 15000 x 4 is 900,000,000 bytes.
    if (h.depth != 4 || h.tupltype != "RGB_ALPHA" || h.width < 1 || h.height < 1 ||
        h.width > 15000 || h.height > 15000) {
        std::fprintf(stderr, "engine_probe: want an RGB_ALPHA picture of 1 to 15000 a side\n");
        return false;
    }
    pixels.assign(static_cast<size_t>(h.width) * static_cast<size_t>(h.height) * 4, 0);
    // A 16-bit sample keeps its high byte, 0xABCD becoming 0xAB; 8-bit samples pass unchanged.
    const int shift = h.maxval > 255 ? 8 : 0;
    for (int y = 0; y < h.height; ++y) {
        const auto row = in.row(y);
        if (row.empty()) {
            std::fprintf(stderr, "engine_probe: read error\n");
            return false;
        }
        for (size_t i = 0; i < row.size(); ++i)
            pixels[static_cast<size_t>(y) * row.size() + i] = static_cast<uint8_t>(row[i] >> shift);
    }
    width = h.width;
    height = h.height;
    return true;
}

bool writeView3dPam(const char* path, const uint8_t* rgba, int width, int height, size_t stride) {
    PamHeader h;
    h.width = width;
    h.height = height;
    PamWriter out;
    if (!out.create(path, h)) return false;
    // Only width * 4 bytes of each row are written, so a stride larger than that skips the padding
    // between rows.
    for (int y = 0; y < height; ++y)
        if (!out.put(0, y,
                     {rgba + static_cast<size_t>(y) * stride, static_cast<size_t>(width) * 4}))
            return false;
    return out.finish();
}

bool writeView3dLayer(const char* path, JQ::FBitmapRGB& layer) {
    const int w = layer.width, h = layer.height;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    std::vector<uint16_t> ch[4];
    for (auto& c : ch) c.resize(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        uint16_t* rows[3] = {ch[0].data(), ch[1].data(), ch[2].data()};
        layer.getRow({0, y}, w, rows);
        uint16_t* a[1] = {ch[3].data()};
        // The layer must have an opacity plane, as the pointer is used without a test.
        layer.opequePlane->getRow({0, y}, w, a);
        // Gathers the four channel rows into pixels: at width 10, pixel 3 of row 2 fills bytes 92
        // to 95.
        for (int x = 0; x < w; ++x)
            for (size_t c = 0; c < 4; ++c)
                pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                           4 +
                       c] = static_cast<uint8_t>(ch[c][static_cast<size_t>(x)] >> 8);
    }
    return writeView3dPam(path, pixels.data(), w, h, static_cast<size_t>(w) * 4);
}

}  // namespace engine_probe
