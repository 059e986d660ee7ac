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

// The defaults place LAYER at full opacity with mode 1, at 16 bits and in RGB.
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
    // parseInt admits the whole range 8 to 16, so the second test is needed to refuse values such
    // as 12.
    if ((v = optionValue(arg, "depth")))
        return parseInt(v, 8, 16, o.depth) && (o.depth == 8 || o.depth == 16);
    if ((v = optionValue(arg, "cmyk"))) return parseInt(v, 0, 1, o.cmyk);
    return false;
}

}  // namespace

// Both layers are read, converted if asked, and given to a folder, which is then composited into
// OUT. The tree services are installed before the first layer is made.
int compositeCommand(int argc, char** argv) {
    if (argc < 3) return compositeUsage("three files are needed");
    CompositeOptions o;
    // The last three arguments are the files, so only those before them are read as options.
    for (int i = 0; i < argc - 3; ++i) {
        if (!parseCompositeOption(argv[i], o))
            return compositeUsage("options: mode=M opacity=O depth=8|16 cmyk=1");
    }
    const char* paths[3] = {argv[argc - 3], argv[argc - 2], argv[argc - 1]};
    installTreeServices();
    std::unique_ptr<FBitmap> layers[2];
    for (int k = 0; k < 2; ++k) {
        std::string error;
        // Both layers are read at the same depth, and the CMYK copies below keep it.
        layers[k] = readPamLayer(paths[k], static_cast<int32_t>(o.depth), error);
        if (!layers[k]) {
            std::fprintf(stderr, "%s: %s\n", paths[k], error.c_str());
            return exitUsage;
        }
    }
    int32_t model = FColorValue::modelRgb;
    if (o.cmyk) {
        // There is no cmm= option here, so the path is null.
        if (const int status = installProbeTables(nullptr); status != exitOk) return status;
        model = FColorValue::modelCmyk;
        // The duplicate is made before reset frees the old layer, so the source is still valid
        // while it is copied.
        for (auto& layer : layers)
            layer.reset(duplicateAs(*layer, nullptr, model, static_cast<int32_t>(o.depth), true,
                                    false, false, false));
    }
    // The conversions in and out of CMYK follow the layers' depth.
    const CmykMethodScope method(static_cast<int32_t>(o.depth));
    // The folder takes its size from BELOW and its colour model from the converted layers. This
    // comes before the loop below, which empties the layer pointers.
    treeopstest::TestGroup folder(layers[0]->width, layers[0]->height, model);
    // Set after the conversion, on the layer that is really composited. BELOW keeps its own mode
    // and opacity.
    layers[1]->composeMode = static_cast<int32_t>(o.mode);
    layers[1]->opacity = static_cast<uint16_t>(o.opacity);
    // The order decides the stacking: BELOW is appended first and LAYER second, which puts LAYER
    // on top.
    for (auto& layer : layers) {
        layer->offset = {0, 0};
        // release hands the layer over to the folder, so the array no longer owns it.
        folder.appendChild(layer.release(), false);
    }
    if (!writeComposite(folder, paths[2])) {
        std::fprintf(stderr, "%s: cannot write\n", paths[2]);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe
