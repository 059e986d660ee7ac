// engine_probe gradient SHAPE x0,y0 x1,y1 START END SPACE WxH OUT.pam: a gradient of the shape
// through the two points over the ramp from START to END in the space, read tile by tile.
#include "tests/tools/engine_probe/gradient_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/gradient/gradient_drawing.h"
#include "engine/storage/ramp/gradation_bitmap.h"
#include "engine/storage/storage_services.h"
#include "tests/tools/engine_probe/composite_command.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

// Limits the area, since each side alone may reach 65535: 65535x256 has 16776960 pixels and
// passes, 65535x257 has 16842495 and does not.
constexpr long kMaxGradientPixels = 16'777'216;

// Returns the exit code as well as printing, so that a failed check can leave the command in one
// statement.
int gradientUsage(const char* why) {
    std::fprintf(
        stderr,
        "engine_probe gradient: %s\n"
        "usage: engine_probe gradient [smooth=0|1] SHAPE x0,y0 x1,y1 START END SPACE "
        "WxH OUT.pam\n"
        "       SHAPE: linear, circular, elliptic, square, rectangular, angular (or 2..7)\n"
        "       START, END: R,G,B from 0 to 65535\n"
        "       SPACE: rgb, hls, hls-long, hsv, hsv-long (or 0..4)\n",
        why);
    return exitUsage;
}

// Takes a name or its number. The order of the table sets the number as index plus 2, so "square"
// at index 3 gives 5; a changed order would make names and numbers disagree. shape is written only
// on success.
bool parseShape(const char* text, int32_t& shape) {
    static constexpr const char* kNames[] = {"linear", "circular",    "elliptic",
                                             "square", "rectangular", "angular"};
    for (int32_t i = 0; i < 6; ++i) {
        if (std::strcmp(text, kNames[i]) == 0) return shape = i + 2, true;
    }
    long v = 0;
    if (!parseInt(text, 2, 7, v)) return false;
    shape = static_cast<int32_t>(v);
    return true;
}

// Works as parseShape does but without an offset: "hsv" at index 3 gives 3.
bool parseSpace(const char* text, int32_t& space) {
    static constexpr const char* kNames[] = {"rgb", "hls", "hls-long", "hsv", "hsv-long"};
    for (int32_t i = 0; i < 5; ++i) {
        if (std::strcmp(text, kNames[i]) == 0) return space = i, true;
    }
    long v = 0;
    if (!parseInt(text, 0, 4, v)) return false;
    space = static_cast<int32_t>(v);
    return true;
}

// The comma-separated fields of text.
std::vector<std::string> fields(const char* text) {
    // Starting with one empty field keeps out.back() valid from the first character. Empty fields
    // are kept, so "1,2," yields three and fails the caller's test for two.
    std::vector<std::string> out(1);
    for (const char* p = text; *p; ++p) {
        if (*p == ',')
            out.emplace_back();
        else
            out.back() += *p;
    }
    return out;
}

// Both coordinates are parsed as doubles before point is touched, so a failure leaves it
// unchanged; they are then narrowed to float.
bool parsePoint(const char* text, JQ::FloatPoint& point) {
    const std::vector<std::string> f = fields(text);
    double x = 0, y = 0;
    if (f.size() != 2 || !parseDouble(f[0], x) || !parseDouble(f[1], y)) return false;
    point = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

bool parseColour(const char* text, JQ::PixVec& colour) {
    const std::vector<std::string> f = fields(text);
    if (f.size() != 3) return false;
    // add appends, so old components have to go first. A failure further on can leave colour
    // partly filled.
    colour.clear();
    for (const std::string& s : f) {
        long v = 0;
        if (!parseInt(s, 0, 65535, v)) return false;
        colour.add(static_cast<uint16_t>(v));
    }
    return true;
}

// Splits at the first x, so "640x480" gives "640" and "480". The area is tested only after both
// sides have passed their own range.
bool parseGradientSize(const char* text, long& width, long& height) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    return parseInt(std::string(text, x), 1, 65535, width) && parseInt(x + 1, 1, 65535, height) &&
           width * height <= kMaxGradientPixels;
}

}  // namespace

int gradientCommand(int argc, char** argv) {
    std::vector<const char*> positional;
    long smooth = 1;
    for (int i = 0; i < argc; ++i) {
        // smooth= may stand anywhere among the arguments; it is kept out of the positional list,
        // so the indexes used below do not shift.
        if (const char* v = optionValue(argv[i], "smooth")) {
            if (!parseInt(v, 0, 1, smooth)) return gradientUsage("smooth must be 0 or 1");
        } else {
            positional.push_back(argv[i]);
        }
    }
    if (positional.size() != 8) return gradientUsage("eight arguments are needed");
    int32_t shape = 0, space = 0;
    JQ::FloatPoint first, second;
    JQ::PixVec start, end;
    long width = 0, height = 0;
    // The checks follow the order of the arguments and stop at the first bad one, with a message
    // of its own. No bitmap is created and no file opened until all have passed.
    if (!parseShape(positional[0], shape)) return gradientUsage("unknown shape");
    if (!parsePoint(positional[1], first) || !parsePoint(positional[2], second))
        return gradientUsage("points are x,y");
    if (!parseColour(positional[3], start) || !parseColour(positional[4], end))
        return gradientUsage("colours are R,G,B from 0 to 65535");
    if (!parseSpace(positional[5], space)) return gradientUsage("unknown space");
    if (!parseGradientSize(positional[6], width, height))
        return gradientUsage("WxH must be two sizes from 1 to 65535, at most 16777216 pixels");
    const char* outPath = positional[7];

    JQ::installStorageServices();
    // The end colour goes in before the start colour, the reverse of the command line.
    JQ::FBitmap* ramp = JQ::createGradationBitmap(end, start, false, 0.5f, 1.0f, 1, 0, space, 512);
    JQ::FBitmapGrad model;
    // model serves only to call createEmpty. The static_cast is not checked at run time, so it
    // relies on an FBitmapGrad creating another FBitmapGrad; the unique_ptr then owns the result.
    std::unique_ptr<JQ::FBitmapGrad> grad(static_cast<JQ::FBitmapGrad*>(
        model.createEmpty(static_cast<int32_t>(width), static_cast<int32_t>(height), 0)));
    // Ramp, shape, points and smoothing must all be set before writeTiledRgba, whose callback
    // reads tiles from grad.
    JQ::initRamp(*grad, ramp);
    grad->shape = shape;
    JQ::setPoints(*grad, first, second);
    JQ::gradientDrawing(*grad).smooth = static_cast<uint8_t>(smooth);

    const bool written =
        writeTiledRgba(outPath, static_cast<int32_t>(width), static_cast<int32_t>(height),
                       [&](IntPoint origin, JQ::RgbTiles& rgb, JQ::PixBlk16& alpha) {
                           JQ::TileList colour;
                           // alpha starts fully opaque, so whatever the later opacity read leaves
                           // untouched counts as opaque.
                           alpha = JQ::PixBlk16(0xFFFF);
                           grad->getTiles(colour, origin);
                           grad->readOwnOpequeTile(alpha, origin);
                           JQ::PixBlk16* planes[3] = {&rgb.r, &rgb.g, &rgb.b};
                           // Bounded on both sides: planes beyond the third are ignored, and with
                           // fewer than three the remaining outputs keep what they held on entry.
                           for (int32_t c = 0; c < 3 && c < colour.size(); ++c)
                               *planes[c] = colour[c];
                       });
    // The arguments were valid at this point, so only the path is reported, without the usage
    // text, though the exit code is the same.
    if (!written) {
        std::fprintf(stderr, "%s: cannot write\n", outPath);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe
