// engine_probe composite: BELOW and LAYER become RGB layers (their alpha the opacity plane) in a
// folder of BELOW's size, LAYER on top at (0, 0) with the mode and opacity; cmyk=1 converts both
// to CMYK first and the folder composites in CMYK. OUT receives the composite (through RGB) and
// its opacity at MAXVAL 65535.
#include "tests/tools/engine_probe/composite_command.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/color/tiles/cmyk_method.h"
#include "engine/tree/composite/layer_composite.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/multi/node_duplicate.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/engine/tree/ops/test_folder.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/probe_tables.h"
#include "tests/tools/engine_probe/render_command.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

using namespace JQ;

int compositeUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe composite: %s\n"
                 "usage: engine_probe composite [mode=M] [opacity=O] [depth=8|16] [cmyk=1] "
                 "BELOW.pam LAYER.pam OUT.pam\n",
                 why);
    return exitUsage;
}

struct CompositeOptions {
    long mode = 1;
    long opacity = 0xFFFF;
    long depth = 16;
    long cmyk = 0;
};

bool parseCompositeOption(const char* arg, CompositeOptions& o) {
    const char* v = nullptr;
    if ((v = optionValue(arg, "mode"))) return parseInt(v, 0, 2047, o.mode);
    if ((v = optionValue(arg, "opacity"))) return parseInt(v, 0, 65535, o.opacity);
    if ((v = optionValue(arg, "depth")))
        return parseInt(v, 8, 16, o.depth) && (o.depth == 8 || o.depth == 16);
    if ((v = optionValue(arg, "cmyk"))) return parseInt(v, 0, 1, o.cmyk);
    return false;
}

}  // namespace

bool writeTiledRgba(const char* path, int32_t width, int32_t height,
                    const std::function<void(IntPoint, RgbTiles&, PixBlk16&)>& tileAt) {
    PamHeader header;
    header.width = width;
    header.height = height;
    header.depth = 4;
    header.maxval = 65535;
    header.tupltype = "RGB_ALPHA";
    PamWriter out;
    if (!out.create(path, header)) return false;
    std::vector<uint8_t> bytes;
    for (int32_t ty = 0; ty < height; ty += kTileSide) {
        for (int32_t tx = 0; tx < width; tx += kTileSide) {
            RgbTiles rgb;
            rgb.reset(0, 0, 0);
            PixBlk16 opacity;
            tileAt({tx, ty}, rgb, opacity);
            const int32_t rows = std::min(kTileSide, height - ty);
            const int32_t cols = std::min(kTileSide, width - tx);
            for (int32_t y = 0; y < rows; ++y) {
                bytes.clear();
                for (int32_t x = 0; x < cols; ++x) {
                    const uint16_t v[4] = {rgb.r.getPix(x, y), rgb.g.getPix(x, y),
                                           rgb.b.getPix(x, y), opacity.getPix(x, y)};
                    for (uint16_t s : v) {
                        bytes.push_back(static_cast<uint8_t>(s >> 8));
                        bytes.push_back(static_cast<uint8_t>(s));
                    }
                }
                if (!out.put(tx, ty + y, bytes)) return false;
            }
        }
    }
    return out.finish();
}

bool writeComposite(FBitmap& folder, const char* path) {
    return writeTiledRgba(path, folder.width, folder.height,
                          [&](IntPoint origin, RgbTiles& rgb, PixBlk16& opacity) {
                              TileList tiles;
                              readCompositeTiles(folder, tiles, opacity, origin);
                              setRGBFromChannels(rgb, tiles, folder.channelColors);
                          });
}

int compositeCommand(int argc, char** argv) {
    if (argc < 3) return compositeUsage("three files are needed");
    CompositeOptions o;
    for (int i = 0; i < argc - 3; ++i) {
        if (!parseCompositeOption(argv[i], o))
            return compositeUsage("options: mode=M opacity=O depth=8|16 cmyk=1");
    }
    const char* paths[3] = {argv[argc - 3], argv[argc - 2], argv[argc - 1]};
    installTreeServices();
    std::unique_ptr<FBitmap> layers[2];
    for (int k = 0; k < 2; ++k) {
        std::string error;
        layers[k] = readPamLayer(paths[k], static_cast<int32_t>(o.depth), error);
        if (!layers[k]) {
            std::fprintf(stderr, "%s: %s\n", paths[k], error.c_str());
            return exitUsage;
        }
    }
    int32_t model = FColorValue::modelRgb;
    if (o.cmyk) {
        if (const int status = installProbeTables(nullptr); status != exitOk) return status;
        model = FColorValue::modelCmyk;
        for (auto& layer : layers)
            layer.reset(duplicateAs(*layer, nullptr, model, static_cast<int32_t>(o.depth), true,
                                    false, false, false));
    }
    // The conversions in and out of CMYK follow the layers' depth.
    const CmykMethodScope method(static_cast<int32_t>(o.depth));
    treeopstest::TestGroup folder(layers[0]->width, layers[0]->height, model);
    layers[1]->composeMode = static_cast<int32_t>(o.mode);
    layers[1]->opacity = static_cast<uint16_t>(o.opacity);
    for (auto& layer : layers) {
        layer->offset = {0, 0};
        folder.appendChild(layer.release(), false);
    }
    if (!writeComposite(folder, paths[2])) {
        std::fprintf(stderr, "%s: cannot write\n", paths[2]);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe
