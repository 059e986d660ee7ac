#pragma once
// A random 16-bit RGB layer with an opacity plane and a selection of on/off cells whose corners
// are on (so the work area is the whole layer), for running an effect engine through the
// buffered driver and comparing with per-pixel references.

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/pinsel/engine_support.h"
#include "engine/pinsel/filter.h"

namespace layereffecttest {

using namespace pinseltest;

struct EffectScene {
    int32_t width, height;
    std::vector<std::array<uint16_t, 3>> colour;
    std::vector<uint16_t> opacity, selection;

    // opaqueOnly: every opacity 0xFFFF; wholeSelection: every pixel selected.
    EffectScene(int32_t w, int32_t h, uint32_t seed, bool opaqueOnly = false,
                bool wholeSelection = false)
        : width(w), height(h) {
        std::mt19937 rng(seed);
        const auto n = static_cast<size_t>(w) * static_cast<size_t>(h);
        colour.resize(n);
        opacity.resize(n);
        selection.resize(n);
        const int32_t cellsAcross = w / 7 + 1;
        std::vector<uint8_t> cells(static_cast<size_t>(cellsAcross * (h / 5 + 1)));
        for (auto& c : cells) c = rng() % 4 != 0 || wholeSelection;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = at(x, y);
                for (auto& v : colour[i]) v = static_cast<uint16_t>(rng());
                const uint32_t pick = rng() % 10;
                opacity[i] =
                    opaqueOnly
                        ? 0xFFFF
                        : (pick == 0 ? 0 : (pick < 3 ? static_cast<uint16_t>(rng()) : 0xFFFF));
                const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
                selection[i] = corner || cells[static_cast<size_t>((y / 5) * cellsAcross + x / 7)]
                                   ? 0xFFFF
                                   : 0;
            }
    }
    size_t at(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    }
    bool selected(int32_t x, int32_t y) const { return selection[at(x, y)] != 0; }

    // Runs the filter on the scene as a document; the layer's samples (R, G, B, opacity per
    // pixel) afterwards.
    std::vector<uint16_t> run(JQ::Pinsel::Filter& f) const {
        Doc doc(width, height);
        doc.layer->newOpeque(0xFFFF, 16);
        auto sel = coverage(width, height, 0);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const auto& c = colour[at(x, y)];
                doc.layer->setColor({x, y}, PixVec(FColor16(c[0], c[1], c[2], 0xFFFF)), false);
                doc.layer->opequePlane->setPixel({x, y}, opacity[at(x, y)], false);
                sel->setPixel({x, y}, selection[at(x, y)], false);
            }
        TestEngine e;
        doc.aim(e);
        FBitmap* masks[] = {sel.get()};
        f.begin(nullptr, e);
        f.run(e, masks, nullptr);
        return samples(*doc.layer);
    }

    // The scene's own samples in the same order, for building expectations.
    std::vector<uint16_t> samplesAsIs() const {
        std::vector<uint16_t> out;
        for (size_t i = 0; i < colour.size(); ++i) {
            for (uint16_t v : colour[i]) out.push_back(v);
            out.push_back(opacity[i]);
        }
        return out;
    }
};

// Samples with the colour of fully transparent pixels set to 0: the layer keeps no colour
// there that anyone sees, and the write-back may leave anything.
inline std::vector<uint16_t> visible(std::vector<uint16_t> samples) {
    for (size_t i = 0; i + 3 < samples.size(); i += 4)
        if (samples[i + 3] == 0) samples[i] = samples[i + 1] = samples[i + 2] = 0;
    return samples;
}

}  // namespace layereffecttest
