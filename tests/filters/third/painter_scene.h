#pragma once
// A small RGB layer with an opacity plane and an optional selection for the painter filters'
// tests: random colours, transparent specks, and readback of every pixel after a run.

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/pinsel/engine_support.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"

namespace paintertest {

using Rgb16 = std::array<uint16_t, 3>;

struct PainterScene {
    int32_t width, height;
    std::vector<Rgb16> colour;
    std::vector<uint16_t> opacity;
    std::vector<uint16_t> selection;  // empty: no selection

    PainterScene(int32_t w, int32_t h) : width(w), height(h) {
        colour.assign(size_t(w) * h, Rgb16{0, 0, 0});
        opacity.assign(size_t(w) * h, 0xFFFF);
    }
    // Random colours; about one pixel in `specks` fully transparent (0: none).
    static PainterScene random(int32_t w, int32_t h, uint32_t seed, int32_t specks = 0) {
        PainterScene s(w, h);
        std::mt19937 rng(seed);
        for (size_t i = 0; i < s.colour.size(); ++i) {
            for (auto& v : s.colour[i]) v = static_cast<uint16_t>(rng());
            if (specks > 0 && rng() % uint32_t(specks) == 0) s.opacity[i] = 0;
        }
        return s;
    }
    size_t at(int32_t x, int32_t y) const { return size_t(y) * width + x; }
    const Rgb16& rgb(int32_t x, int32_t y) const { return colour[at(x, y)]; }
    uint16_t alpha(int32_t x, int32_t y) const { return opacity[at(x, y)]; }
    bool selected(int32_t x, int32_t y) const {
        return selection.empty() || selection[at(x, y)] != 0;
    }
    // Cells of 5 x 4 pixels selected or not at random.
    void selectCells(uint32_t seed) {
        std::mt19937 rng(seed);
        selection.assign(colour.size(), 0);
        std::vector<uint16_t> cells(size_t(width / 5 + 1) * (height / 4 + 1));
        for (auto& c : cells) c = rng() % 3 != 0 ? 0xFFFF : 0;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                selection[at(x, y)] = cells[size_t(y / 4) * (width / 5 + 1) + x / 5];
    }
    PainterScene transposed() const {
        PainterScene t(height, width);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                t.colour[t.at(y, x)] = colour[at(x, y)];
                t.opacity[t.at(y, x)] = opacity[at(x, y)];
            }
        if (!selection.empty()) {
            t.selection.assign(selection.size(), 0);
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) t.selection[t.at(y, x)] = selection[at(x, y)];
        }
        return t;
    }

    // Runs the filter over the scene as a layer (with its selection) and returns the result.
    PainterScene run(JQ::Pinsel::Filter& filter) const {
        // The opacity plane's bounds come from the tree's services, as in the program.
        JQ::installTreeServices();
        JQ::installStorageServices();
        pinseltest::Doc doc(width, height);
        doc.layer->newOpeque(0xFFFF, 16);
        std::unique_ptr<JQ::FBitmap16Bit> sel;
        if (!selection.empty()) sel = pinseltest::coverage(width, height, 0);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const Rgb16& c = rgb(x, y);
                doc.layer->setColor({x, y}, JQ::PixVec(JQ::FColor16(c[0], c[1], c[2], 0xFFFF)),
                                    false);
                doc.layer->opequePlane->setPixel({x, y}, alpha(x, y), false);
                if (sel) sel->setPixel({x, y}, selection[at(x, y)], false);
            }
        pinseltest::TestEngine e;
        doc.aim(e);
        JQ::FBitmap* masks[] = {sel.get()};
        filter.begin(nullptr, e);
        filter.run(e, sel ? std::span<JQ::FBitmap* const>(masks) : std::span<JQ::FBitmap* const>(),
                   nullptr);
        PainterScene out(width, height);
        out.selection = selection;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                JQ::PixVec c;
                doc.layer->getColor({x, y}, c);
                out.colour[at(x, y)] = {c.get(0), c.get(1), c.get(2)};
                out.opacity[at(x, y)] = doc.layer->opequePlane->getPixel({x, y});
            }
        return out;
    }
};

// 0.299/0.587/0.114 in 1/256: the brightness the painters weigh colours by.
inline int32_t lumaOf(const Rgb16& c) {
    return (76 * c[0] + 151 * c[1] + 29 * c[2]) >> 8;
}

}  // namespace paintertest
