// engine_probe polygon [outline=1] [nonzero=1] [spans=1] WxH "x,y x,y ..." ["..."] OUT.pam
#include "tests/tools/engine_probe/engine_probe.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/tree/scan/polygon_spans.h"

namespace {

using namespace engine_probe;

// Each side and the total are limited separately: 4096x4096 is exactly 16777216 pixels and passes,
// while 65535x65535 fails on the total.
constexpr long kMaxSide = 65535;
constexpr long kMaxPixels = long{1} << 24;

int polygonUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe polygon: %s\n"
                 "usage: engine_probe polygon [outline=1] [nonzero=1] [spans=1] WxH "
                 "\"x,y x,y ...\" [\"...\"] OUT.pam\n",
                 why);
    return exitUsage;
}

// Returns whether arg is this option, not whether the flag is on. Any value other than "0"
// switches it on, so "spans=0" returns true and leaves flag false. Comparing up to '=' keeps a
// longer word that merely starts with the name from matching.
bool parseFlag(const char* arg, const char* name, bool& flag) {
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
    flag = std::strcmp(arg + n + 1, "0") != 0;
    return true;
}

bool parseSize(const char* text, long& width, long& height) {
    char* end = nullptr;
    errno = 0;
    width = std::strtol(text, &end, 10);
    // The 'x' must follow the first number directly; the second must then run to the end of the
    // text, so "640x480" passes and "640x480x2" does not. width and height are already overwritten
    // when a check fails, so use them only after true.
    if (errno != 0 || end == text || *end != 'x') return false;
    const char* second = end + 1;
    height = std::strtol(second, &end, 10);
    return errno == 0 && end != second && *end == '\0' && width > 0 && height > 0 &&
           width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

// "x,y x,y ...": whitespace between points, a comma within one; nan and inf are accepted.
bool parsePoints(const char* text, TmpPolygon& polygon) {
    // Points are appended as they are read, so after false the polygon may hold the leading ones;
    // callers drop it. Text with only whitespace succeeds with no points added.
    const char* p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
        if (*p == '\0') return true;
        char* end = nullptr;
        const float x = std::strtof(p, &end);
        if (end == p || *end != ',') return false;
        p = end + 1;
        const float y = std::strtof(p, &end);
        // After y only whitespace or the end may follow, which refuses "1,2,3" instead of reading
        // it as a point and a remainder.
        if (end == p || (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\n')) return false;
        polygon.add(TmpPoint{x, y});
        p = end;
    }
}

// Coverage of every polygon added into one image, capped at full.
struct CoverageImage {
    long width = 0, height = 0;
    std::vector<uint16_t> samples;

    // Adds c to the pixels x0 up to but not including x1 on row y, clipped to the image: with
    // width 10, a run from -2 to 3 touches pixels 0, 1 and 2. The sum is formed as int before the
    // cap, so 40000 + 40000 stores 65535 and does not wrap.
    void add(int x0, int x1, int y, int c) {
        if (y < 0 || y >= height) return;
        for (long x = std::max<long>(x0, 0); x < std::min<long>(x1, width); ++x) {
            uint16_t& s = samples[size_t(y * width + x)];
            s = static_cast<uint16_t>(std::min(65535, s + c));
        }
    }
    // Static because the converter takes plain function pointers; user carries the image. A pixel
    // is a run of length one.
    static void pixel(void* user, int x, int y, int c) {
        static_cast<CoverageImage*>(user)->add(x, x + 1, y, c);
    }
    static void run(void* user, int x0, int x1, int y, int c) {
        static_cast<CoverageImage*>(user)->add(x0, x1, y, c);
    }
};

void printPixel(void*, int x, int y, int c) {
    std::printf("p %d %d %d\n", x, y, c);
}
void printRun(void*, int x0, int x1, int y, int c) {
    std::printf("r %d %d %d %d\n", x0, x1, y, c);
}

// PAM P7 RGB_ALPHA at MAXVAL 65535: the coverage as grey, alpha full; samples big-endian.
bool writePam(const char* path, const CoverageImage& image) {
    // The deleter closes the file on the early returns.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), std::fclose);
    if (!file) return false;
    std::fprintf(file.get(),
                 "P7\nWIDTH %ld\nHEIGHT %ld\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
                 image.width, image.height);
    // Four channels of two bytes make 8 bytes per pixel; one row buffer is reused for the whole
    // image.
    std::vector<uint8_t> row(size_t(image.width) * 8);
    for (long y = 0; y < image.height; ++y) {
        for (long x = 0; x < image.width; ++x) {
            const uint16_t c = image.samples[size_t(y * image.width + x)];
            uint8_t* px = &row[size_t(x) * 8];
            for (int i = 0; i < 3; ++i) {
                // High byte first: coverage 0x1234 is stored as 12 34 in each of the three colour
                // channels.
                px[2 * i] = uint8_t(c >> 8);
                px[2 * i + 1] = uint8_t(c);
            }
            px[6] = px[7] = 0xFF;
        }
        if (std::fwrite(row.data(), 1, row.size(), file.get()) != row.size()) return false;
    }
    // Released from the owner so that the close happens once and its result is seen; buffered data
    // may only fail to be written at this point.
    return std::fclose(file.release()) == 0;
}

}  // namespace

int engine_probe::polygonCommand(int argc, char** argv) {
    bool outline = false, nonZero = false, spans = false;
    std::vector<const char*> positional;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        // Options may stand anywhere among the arguments; the rest keep their order. A remaining
        // argument containing '=' is refused, and that includes an output path.
        if (parseFlag(arg, "outline", outline) || parseFlag(arg, "nonzero", nonZero) ||
            parseFlag(arg, "spans", spans))
            continue;
        if (std::strchr(arg, '=') != nullptr) return polygonUsage("unknown option");
        positional.push_back(arg);
    }
    if (positional.empty()) return polygonUsage("missing WxH");
    CoverageImage image;
    if (!parseSize(positional[0], image.width, image.height))
        return polygonUsage("WxH must be two sizes from 1 to 65535, at most 16777216 pixels");

    // The last argument names the output; with spans=1 it may be left out.
    std::vector<const char*> shapes(positional.begin() + 1, positional.end());
    const char* out = nullptr;
    TmpPolyPolygon polygons;
    if (!shapes.empty()) {
        TmpPolygon probe(1);
        // With spans=1 the last argument is kept as a shape if it reads as a polygon, otherwise it
        // is taken as the output name and dropped. So "spans=1 8x8 0,0 a.pam" has one shape, and
        // the name is never opened. Without spans=1 it is the output whatever it looks like.
        if (!spans || !parsePoints(shapes.back(), probe)) {
            out = shapes.back();
            shapes.pop_back();
        }
    }
    if (!spans && out == nullptr) return polygonUsage("missing OUT.pam");
    if (shapes.empty()) return polygonUsage("missing polygon");
    for (const char* text : shapes) {
        TmpPolygon polygon(1);
        if (!parsePoints(text, polygon)) return polygonUsage("a polygon must read \"x,y x,y ...\"");
        polygons.add(polygon);
    }

    // The callbacks and user must be chosen together: the image callbacks cast user to
    // CoverageImage, while the printing ones ignore it.
    const SpanPixelFn pixel = spans ? printPixel : CoverageImage::pixel;
    const SpanRunFn run = spans ? printRun : CoverageImage::run;
    void* user = spans ? nullptr : &image;
    struct FlushPrintedSpans {
        ~FlushPrintedSpans() { std::fflush(stdout); }
    } flushFirst;  // an engine error leaves the spans printed so far before its message
    // The image callbacks index samples without checking its size, so it has to be filled to width
    // * height before any polygon is converted.
    if (!spans) image.samples.assign(size_t(image.width * image.height), 0);
    // Outline mode hands over all polygons in one call. Otherwise each is converted on its own,
    // and where two overlap their coverage adds up in the image up to the cap.
    if (outline) {
        fillOutlineSpans(polygons, pixel, run, user, 0xFFFF, nonZero);
    } else {
        for (const TmpPolygon& polygon : polygons)
            fillPolygonSpans(polygon, pixel, run, user, 0xFFFF, nonZero);
    }
    if (spans) return std::fflush(stdout) == 0 ? exitOk : exitUsage;
    if (!writePam(out, image)) {
        std::fprintf(stderr, "%s: cannot write\n", out);
        return exitUsage;
    }
    return exitOk;
}
