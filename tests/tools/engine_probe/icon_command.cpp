// engine_probe icon: the icon cache of the layer in IN (its alpha the opacity plane), brought
// fully up to date; OUT receives the W x H picture at MAXVAL 255 (alpha 255 everywhere).
#include "tests/tools/engine_probe/icon_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/tree/icon/cache_icon.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/render_command.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

using namespace JQ;

int iconUsage(const char* why) {
    std::fprintf(stderr, "engine_probe icon: %s\nusage: engine_probe icon WxH IN.pam OUT.pam\n",
                 why);
    return exitUsage;
}

// Splits at the first 'x': "64x32" gives w 64 and h 32. w may already be written when h fails, so
// the values count only if the result is true.
bool parseIconSize(const std::string& text, long& w, long& h) {
    const size_t x = text.find('x');
    return x != std::string::npos && parseInt(text.substr(0, x), 1, 4096, w) &&
           parseInt(text.substr(x + 1), 1, 4096, h);
}

// Turns the icon's separate colour planes into interleaved PAM rows. Plane ch starts at ch *
// pixelCount: with iconWidth 4 and pixelCount 8, the pixel at x 1, y 1 has index 5, so its green
// sample is at 13.
bool writeIcon(const FBitmap::CacheIcon& icon, const char* path) {
    PamHeader header;
    header.width = icon.iconWidth;
    header.height = icon.iconHeight;
    header.depth = 4;
    header.maxval = 255;
    header.tupltype = "RGB_ALPHA";
    PamWriter out;
    if (!out.create(path, header)) return false;
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < icon.iconHeight; ++y) {
        bytes.clear();
        for (int32_t x = 0; x < icon.iconWidth; ++x) {
            const size_t at = static_cast<size_t>(y) * icon.iconWidth + x;
            for (int ch = 0; ch < 3; ++ch)
                bytes.push_back(icon.pixels[static_cast<size_t>(ch) * icon.pixelCount + at]);
            bytes.push_back(255);
        }
        if (!out.put(0, y, bytes)) return false;
    }
    return out.finish();
}

}  // namespace

int iconCommand(int argc, char** argv) {
    if (argc != 3) return iconUsage("three arguments are needed");
    long w = 0;
    long h = 0;
    if (!parseIconSize(argv[0], w, h)) return iconUsage("WxH, each 1 .. 4096");
    // The services are installed before the first bitmap is made by the read below.
    installTreeServices();
    std::string error;
    std::unique_ptr<FBitmap> layer = readPamLayer(argv[1], 8, error);
    if (!layer) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return exitUsage;
    }
    // The icon is built on a borrowed pointer. The layer is declared first and is therefore
    // destroyed after the icon.
    FBitmap::CacheIcon icon(layer.get(), static_cast<int32_t>(w), static_cast<int32_t>(h));
    // A positive result means work is left, so the loop ends once the cache reports nothing more
    // to do. Writing earlier could save a partly updated picture.
    while (icon.update(1000) > 0) {
    }
    if (!writeIcon(icon, argv[2])) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe
