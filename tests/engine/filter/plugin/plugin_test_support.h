#pragma once
// Shared pieces of the plug-in host tests: the built test modules, a document of one layer under
// a root with an optional selection, the layer's samples, and a fake user interface.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/plugin/filter_ps_plugin.h"
#include "engine/filter/plugin/plugin_host_ui.h"
#include "engine/pinsel/compose_masks.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/undo/selection_planes.h"
#include "engine/tree/undo/undo_list.h"

namespace plugintest {

using namespace JQ;
using namespace JQ::Pinsel;

inline std::filesystem::path testPlugin(const std::string& name) {
    return std::filesystem::path(LUMICRAFT_TEST_PLUGIN_DIR) / (name + ".8bf");
}

inline FilterPSPlugin loadPlugin(const std::string& name, int32_t entry) {
    return FilterPSPlugin(makeInProcessPluginModule(), testPlugin(name), 0x51, entry);
}

class PluginEngine : public Engine {
  public:
    std::vector<std::unique_ptr<FBitmap::UndoAry>> committed;
    int32_t stepped = 0;  // sum of progress steps
    bool cancelOnUpdate = false;
    explicit PluginEngine(FBitmap* layer) : Engine(layer) {}
    void commitUndo(DocImageState*, Engine&, FBitmap::UndoAry* list) override {
        committed.emplace_back(list);
    }
    void step(int32_t n) override {
        stepped += n;
        if (cancelOnUpdate) {
            progressShown = 1;  // the display is up: the next update may cancel
            progressStart = 0;
        }
        Engine::step(n);
    }
    bool updateProgress(int32_t) override { return !cancelOnUpdate; }
};

enum class LayerKind { grey, rgb, cmyk };

// A root of w x h with one layer whose samples differ per pixel and channel.
struct PluginDoc {
    std::unique_ptr<FBitmapRoot> root;
    FBitmap* layer = nullptr;
    int32_t channels = 0;

    PluginDoc(int32_t w, int32_t h, LayerKind kind = LayerKind::rgb, int32_t bits = 16) {
        root = std::make_unique<FBitmapRoot>(w, h);
        switch (kind) {
            case LayerKind::grey:
                layer = FBitmap::createPlane(w, h, 0, bits, nullptr);
                break;
            case LayerKind::rgb:
                layer = new FBitmapRGB(w, h, 0, bits, true);
                break;
            case LayerKind::cmyk:
                layer = FBitmapCMYK::withPlanes(w, h, 0, bits);
                break;
        }
        root->appendChild(layer, false);
        channels = layer->getChannelColors().size();
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) layer->setColor({x, y}, pattern(x, y), false);
    }

    // Samples of a 16-bit pattern: every channel different, low bytes not zero.
    PixVec pattern(int32_t x, int32_t y) const {
        PixVec v;
        for (int32_t c = 0; c < channels; ++c)
            v.add(static_cast<uint16_t>((x * 2311 + y * 977 + c * 15013 + 0x0123) & 0xFFFF));
        return v;
    }

    std::vector<uint16_t> at(int32_t x, int32_t y) const {
        PixVec v;
        layer->getColor({x, y}, v);
        std::vector<uint16_t> out;
        for (int32_t c = 0; c < v.size(); ++c) out.push_back(v.get(c));
        return out;
    }

    // Every channel sample and the opacity and mask samples, row by row.
    std::vector<uint16_t> snapshot() const {
        std::vector<uint16_t> all;
        for (int32_t y = 0; y < layer->height; ++y)
            for (int32_t x = 0; x < layer->width; ++x) {
                for (uint16_t v : at(x, y)) all.push_back(v);
                if (layer->opequePlane) all.push_back(layer->opequePlane->getPixel({x, y}));
                if (layer->mask) all.push_back(layer->mask->getPixel({x, y}));
            }
        return all;
    }

    // Selects the rectangle [x0, x1) x [y0, y1) fully, nothing else.
    void select(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        fillSelectionPlane(*root, 0, 0);
        FBitmap* plane = root->plane(0);
        for (int32_t y = y0; y < y1; ++y)
            plane->fillRow({x0, y}, x1 - x0, PixVec(uint16_t{0xFFFF}), false);
    }

    // Runs the plug-in as the filter compositor would: the root's selection as its masks.
    void run(FilterPSPlugin& plugin, PluginEngine& engine) {
        std::vector<FBitmap*> masks = rootPlaneMasks(root.get(), layer);
        plugin.run(engine, masks, nullptr);
    }
};

class FakePluginUi : public PluginHostUi {
  public:
    bool confirm = true;
    PluginRgb8 chosen{10, 20, 30};
    PluginRgb8 offered;
    int32_t dialogs = 0;
    bool chooseColour(PluginRgb8& colour) override {
        ++dialogs;
        offered = colour;
        if (confirm) colour = chosen;
        return confirm;
    }
    PluginRgb8 sampleScreen(int32_t x, int32_t y) override {
        return {static_cast<uint8_t>(x), static_cast<uint8_t>(x + y), static_cast<uint8_t>(y)};
    }
    PluginRgb8 interfaceColour(PluginUiColour role) override {
        return {static_cast<uint8_t>(static_cast<int32_t>(role) + 1), 0x11, 0x22};
    }
};

// Installs the fake for one test.
struct FakeUiScope {
    FakePluginUi ui;
    FakeUiScope() { installPluginHostUi(&ui); }
    ~FakeUiScope() { installPluginHostUi(nullptr); }
};

inline uint16_t invertedHighByte(uint16_t v) {
    return static_cast<uint16_t>((255 - (v >> 8)) * 257);
}

}  // namespace plugintest
