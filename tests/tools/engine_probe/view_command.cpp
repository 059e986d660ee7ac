// engine_probe view: IN (RGB or RGB_ALPHA, 8 or 16 bits) becomes the one layer of a document
// whose view cache renders every screen tile at ZOOM. OUT is RGB at MAXVAL 255, the size of the
// zoomed picture. Options as a view sets them: smooth=0 direct=1; the display settings mode=0
// (no correction), the default curve for mode 1 unless gamma=G, dither=0 truedither=0; grid=N shows
// a grid of N document pixels (0, the default, shows none).
#include "tests/tools/engine_probe/view_command.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/cache/cache_view.h"
#include "engine/display/display_settings.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/pam_layer.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/probe_tables.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

using namespace JQ;

int viewUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe view: %s\n"
                 "usage: engine_probe view IN.pam ZOOM OUT.pam [smooth=0|1] [direct=0|1] "
                 "[mode=0|1|2] [gamma=G] [dither=0|1] [truedither=0|1] [grid=N]\n",
                 why);
    return exitUsage;
}

constexpr double kLeastZoom = 1.0 / 64;
constexpr double kGreatestZoom = 64;

struct ViewOptions {
    long smooth = 0, direct = 1, mode = displayModeNone, dither = 0, trueDither = 0;
    double gamma = 0;  // 0: the default curve stays
    double grid = 0;
};

bool parseViewOption(const char* arg, ViewOptions& o) {
    const char* v = nullptr;
    if ((v = optionValue(arg, "smooth"))) return parseInt(v, 0, 1, o.smooth);
    if ((v = optionValue(arg, "direct"))) return parseInt(v, 0, 1, o.direct);
    if ((v = optionValue(arg, "mode"))) return parseInt(v, 0, 2, o.mode);
    if ((v = optionValue(arg, "dither"))) return parseInt(v, 0, 1, o.dither);
    if ((v = optionValue(arg, "truedither"))) return parseInt(v, 0, 1, o.trueDither);
    if ((v = optionValue(arg, "gamma"))) return parseDouble(v, o.gamma) && o.gamma > 0;
    if ((v = optionValue(arg, "grid"))) return parseDouble(v, o.grid) && o.grid >= 0;
    return false;
}

bool writeViewTiles(const char* path, CacheView& view) {
    PamHeader header;
    header.width = view.viewWidth();
    header.height = view.viewHeight();
    header.depth = 3;
    header.maxval = 255;
    header.tupltype = "RGB";
    PamWriter out;
    if (!out.create(path, header)) return false;
    std::vector<uint8_t> bytes;
    for (int32_t ty = 0; ty < view.rows(); ++ty) {
        for (int32_t tx = 0; tx < view.columns(); ++tx) {
            RgbTiles8 tile;
            view.renderTile(IntPoint{tx, ty}, tile);
            const int32_t rows = std::min(kTileSide, header.height - ty * kTileSide);
            const int32_t cols = std::min(kTileSide, header.width - tx * kTileSide);
            for (int32_t y = 0; y < rows; ++y) {
                bytes.clear();
                for (int32_t x = 0; x < cols; ++x)
                    for (const PixBlk8& plane : tile.planes) bytes.push_back(plane.getByte(x, y));
                if (!out.put(tx * kTileSide, ty * kTileSide + y, bytes)) return false;
            }
        }
    }
    return out.finish();
}

}  // namespace

int viewCommand(int argc, char** argv) {
    if (argc < 3) return viewUsage("IN.pam, ZOOM and OUT.pam are needed");
    double zoom = 0;
    if (!parseDouble(argv[1], zoom) || zoom < kLeastZoom || zoom > kGreatestZoom)
        return viewUsage("ZOOM is 1/64 .. 64");
    ViewOptions o;
    for (int i = 3; i < argc; ++i)
        if (!parseViewOption(argv[i], o))
            return viewUsage(
                "options are smooth=0|1 direct=0|1 mode=0|1|2 gamma=G (> 0) dither=0|1 "
                "truedither=0|1 grid=N (>= 0)");
    installTreeServices();
    std::string error;
    std::unique_ptr<FBitmap> layer = readPamLayer(argv[0], kAnyRgbPam, error);
    if (!layer) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return exitUsage;
    }
    // Colour matching (mode 2) reads the tables start-up installs.
    if (const int status = installProbeTables(nullptr); status != exitOk) return status;
    setDisplayColorMode(int32_t(o.mode));
    if (o.gamma > 0) setDisplayGamma(float(o.gamma));
    setDisplayDither(o.dither != 0);
    setDisplayAltConversion(o.trueDither != 0);

    // The engine's errors (JQ::Err) reach the probe's own handler: exit 2.
    const int32_t w = layer->width, h = layer->height;
    FBitmapRoot root(w, h);
    root.initDefaults();
    auto* data = new FBitmapGroup(w, h, 0);
    data->name = String("Data");
    root.appendChild(data, false);
    data->appendChild(layer.release(), false);
    CacheView view(&root);
    view.setSmooth(o.smooth != 0);
    view.setDirectReduction(o.direct != 0);
    view.setZoom(zoom);
    if (o.grid > 0) {
        view.setGridSpacing(float(o.grid), float(o.grid));
        view.setShowGrid(true);
    }
    if (!writeViewTiles(argv[2], view)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe
