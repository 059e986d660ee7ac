// engine_probe zoom: IN (RGB or RGB_ALPHA, 8 or 16 bits) becomes the one layer of a document;
// FBFreeBlk::renderRGB renders each target tile at SCALE across (scaley= down, default SCALE).
// OUT receives colour and alpha at MAXVAL 65535. The options default as a view's engine does:
// smooth=0 avg=0 intavg=1.
#include "tests/tools/engine_probe/zoom_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/display/zoom/fb_free_blk.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/tools/engine_probe/composite_command.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/pam_layer.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/render_command.h"

namespace engine_probe {

namespace {

using namespace JQ;

int zoomUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe zoom: %s\n"
                 "usage: engine_probe zoom IN.pam SCALE OUT.pam [scaley=S] [smooth=0|1] "
                 "[avg=0|1] [intavg=0|1]\n",
                 why);
    return exitUsage;
}

// Scales past these give targets no PAM of ours should hold.
constexpr double kLeastScale = 1.0 / 4096;
constexpr double kGreatestScale = 256;

bool scaleInRange(double s) {
    return s >= kLeastScale && s <= kGreatestScale;
}

}  // namespace

int zoomCommand(int argc, char** argv) {
    if (argc < 3) return zoomUsage("IN.pam, SCALE and OUT.pam are needed");
    double scaleX = 0;
    if (!parseDouble(argv[1], scaleX) || !scaleInRange(scaleX))
        return zoomUsage("SCALE is 1/4096 .. 256");
    double scaleY = scaleX;
    long smooth = 0, average = 0, integerAverage = 1;
    for (int i = 3; i < argc; ++i) {
        const char* v = nullptr;
        bool ok = false;
        if ((v = optionValue(argv[i], "scaley")))
            ok = parseDouble(v, scaleY) && scaleInRange(scaleY);
        else if ((v = optionValue(argv[i], "smooth")))
            ok = parseInt(v, 0, 1, smooth);
        else if ((v = optionValue(argv[i], "avg")))
            ok = parseInt(v, 0, 1, average);
        else if ((v = optionValue(argv[i], "intavg")))
            ok = parseInt(v, 0, 1, integerAverage);
        if (!ok) return zoomUsage("options are scaley=S smooth=0|1 avg=0|1 intavg=0|1");
    }
    installTreeServices();
    std::string error;
    std::unique_ptr<FBitmap> layer = readPamLayer(argv[0], kAnyRgbPam, error);
    if (!layer) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return exitUsage;
    }
    // The engine's errors (JQ::Err) reach the probe's own handler: exit 2.
    const int32_t w = layer->width, h = layer->height;
    FBitmapRoot root(w, h);
    root.initDefaults();
    auto* data = new FBitmapGroup(w, h, 0);
    data->name = String("Data");
    root.appendChild(data, false);
    data->appendChild(layer.release(), false);
    FBFreeBlk engine(&root, scaleX, scaleY, smooth != 0, average != 0, integerAverage != 0);
    const bool written = writeTiledRgba(argv[2], engine.targetWidth, engine.targetHeight,
                                        [&](IntPoint at, RgbTiles& colour, PixBlk16& alpha) {
                                            engine.renderRGB(at, colour, alpha);
                                        });
    if (!written) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe
