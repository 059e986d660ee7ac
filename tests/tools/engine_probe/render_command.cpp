// engine_probe render: a root holding the group "Data" of the layers (bottom first, the first
// layer's size), each screen tile by renderTile; OUT receives colour and coverage at MAXVAL
// 65535, ceil(W / N) x ceil(H / N) pixels (or the size scaled by S). At 100 % the layers are read
// one band of tile rows at a time into a document of that band, so memory stays at a band of
// every layer whatever the picture's height; whole=1 loads every layer whole first.
#include "tests/tools/engine_probe/render_command.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/render/render_tile.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/tools/engine_probe/composite_command.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

using namespace JQ;

int renderUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe render: %s\n"
                 "usage: engine_probe render [count=N | scale=S] [whole=1] LAYER... OUT.pam\n"
                 "       LAYER = [MODE[:OPACITY]:]FILE.pam, bottom first\n",
                 why);
    return exitUsage;
}

struct LayerArg {
    long mode = 1;
    long opacity = 0xFFFF;
    std::string path;
};

// MODE and OPACITY are taken only while the leading parts are numbers.
bool parseLayerArg(const std::string& arg, LayerArg& out) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t colon; (colon = arg.find(':', from)) != std::string::npos; from = colon + 1)
        parts.push_back(arg.substr(from, colon - from));
    parts.push_back(arg.substr(from));
    out = LayerArg{};
    size_t used = 0;
    if (parts.size() >= 2 && parseInt(parts[0], 0, 2047, out.mode)) {
        used = 1;
        if (parts.size() >= 3 && parseInt(parts[1], 0, 65535, out.opacity)) used = 2;
    }
    out.path.clear();
    for (size_t i = used; i < parts.size(); ++i) out.path += (i > used ? ":" : "") + parts[i];
    return !out.path.empty();
}

// A root holding the group "Data" of the layers, bottom first, at the given size.
std::unique_ptr<FBitmapRoot> documentOf(int32_t w, int32_t h,
                                        std::vector<std::unique_ptr<FBitmap>>& layers) {
    auto root = std::make_unique<FBitmapRoot>(w, h);
    root->initDefaults();
    auto* data = new FBitmapGroup(w, h, 0);
    data->name = String("Data");
    root->appendChild(data, false);
    for (auto& layer : layers) data->appendChild(layer.release(), false);
    return root;
}

// A band's rows could not be read: the output is discarded.
struct BandReadError {
    std::string what;
};

// One band of tile rows of every layer at a time: a pixel at 100 % depends only on the layers'
// pixels at the same place, so the band's document renders it as the whole document would.
class BandedDocument {
  public:
    bool open(const std::vector<LayerArg>& args, std::string& error) {
        m_inputs.resize(args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            if (!m_inputs[i].open(args[i].path.c_str(), error) ||
                !pamLayerFits(m_inputs[i].header(), kRgbAlphaPam, error)) {
                error = args[i].path + ": " + error;
                return false;
            }
        }
        m_args = &args;
        return true;
    }
    int32_t width() const { return m_inputs.front().header().width; }
    int32_t height() const { return m_inputs.front().header().height; }

    // The band's document holding screen row y; throws BandReadError when a row cannot be read.
    FBitmap& bandAt(int32_t y) {
        if (m_root && y == m_top) return *m_root;
        m_root.reset();  // the previous band's blocks go back to the pools first
        m_top = y;
        const int32_t rows = std::min(kTileSide, height() - y);
        std::vector<std::unique_ptr<FBitmap>> layers;
        for (size_t i = 0; i < m_inputs.size(); ++i) {
            // A layer shorter than the document has nothing in the bands below its end.
            const int32_t own = std::min(rows, m_inputs[i].header().height - y);
            if (own < 1) continue;
            std::string error;
            std::unique_ptr<FBitmap> layer =
                readPamLayerRows(m_inputs[i], kRgbAlphaPam, y, own, error);
            if (!layer) throw BandReadError{(*m_args)[i].path + ": " + error};
            layer->composeMode = static_cast<int32_t>((*m_args)[i].mode);
            layer->opacity = static_cast<uint16_t>((*m_args)[i].opacity);
            layers.push_back(std::move(layer));
        }
        m_root = documentOf(width(), rows, layers);
        return *m_root;
    }

  private:
    const std::vector<LayerArg>* m_args = nullptr;
    std::vector<PamReader> m_inputs;
    std::unique_ptr<FBitmapRoot> m_root;
    int32_t m_top = 0;
};

int renderBanded(const std::vector<LayerArg>& args, const char* outPath) {
    // Each band frees its tile chunks and takes as many again. Kept in the heap instead of
    // going back to the system, they are reused without a page fault per page per band.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    BandedDocument doc;
    std::string error;
    if (!doc.open(args, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return exitUsage;
    }
    bool written = false;
    try {
        written = writeTiledRgba(
            outPath, doc.width(), doc.height(),
            [&](IntPoint origin, RgbTiles& rgb, PixBlk16& coverage) {
                renderTile(doc.bandAt(origin.y), rgb, coverage, {origin.x, 0}, 1, 0.0f);
            });
    } catch (const BandReadError& e) {
        std::fprintf(stderr, "%s\n", e.what.c_str());
        return exitUsage;
    }
    if (!written) {
        std::fprintf(stderr, "%s: cannot write\n", outPath);
        return exitUsage;
    }
    return exitOk;
}

bool writeRendered(FBitmap& root, int32_t outW, int32_t outH, int32_t count, float scale,
                   const char* path) {
    return writeTiledRgba(path, outW, outH,
                          [&](IntPoint origin, RgbTiles& rgb, PixBlk16& coverage) {
                              renderTile(root, rgb, coverage, origin, count, scale);
                          });
}

}  // namespace

int renderCommand(int argc, char** argv) {
    long count = 1;
    long whole = 0;
    double scale = 0.0;
    int first = 0;
    for (; first < argc; ++first) {
        if (const char* v = optionValue(argv[first], "count")) {
            if (!parseInt(v, 1, 4096, count)) return renderUsage("count is 1 .. 4096");
        } else if (const char* s = optionValue(argv[first], "scale")) {
            if (!parseDouble(s, scale) || !(scale > 0.0 && scale <= 1.0))
                return renderUsage("scale is above 0, at most 1");
            count = 0;
        } else if (const char* wv = optionValue(argv[first], "whole")) {
            if (!parseInt(wv, 0, 1, whole)) return renderUsage("whole is 0 or 1");
        } else {
            break;
        }
    }
    if (argc - first < 2) return renderUsage("a layer and OUT.pam are needed");
    std::vector<LayerArg> args;
    for (int i = first; i < argc - 1; ++i) {
        LayerArg a;
        if (!parseLayerArg(argv[i], a)) return renderUsage("LAYER is [MODE[:OPACITY]:]FILE.pam");
        args.push_back(std::move(a));
    }
    installTreeServices();
    if (count == 1 && !whole) return renderBanded(args, argv[argc - 1]);
    std::vector<std::unique_ptr<FBitmap>> layers;
    for (const LayerArg& a : args) {
        std::string error;
        std::unique_ptr<FBitmap> layer = readPamLayer(a.path.c_str(), 16, error);
        if (!layer) {
            std::fprintf(stderr, "%s: %s\n", a.path.c_str(), error.c_str());
            return exitUsage;
        }
        layer->composeMode = static_cast<int32_t>(a.mode);
        layer->opacity = static_cast<uint16_t>(a.opacity);
        layers.push_back(std::move(layer));
    }
    const int32_t w = layers[0]->width;
    const int32_t h = layers[0]->height;
    std::unique_ptr<FBitmapRoot> root = documentOf(w, h, layers);
    const auto f = static_cast<float>(scale);
    const int32_t outW = count ? (w + count - 1) / count : static_cast<int32_t>(std::ceil(w * f));
    const int32_t outH = count ? (h + count - 1) / count : static_cast<int32_t>(std::ceil(h * f));
    if (!writeRendered(*root, outW, outH, static_cast<int32_t>(count), f, argv[argc - 1])) {
        std::fprintf(stderr, "%s: cannot write\n", argv[argc - 1]);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe
