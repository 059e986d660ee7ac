#pragma once
// Test scenes of the two-pass effect engines: a random 16-bit RGB layer with an opacity plane
// (transparent specks included) and a selection whose bounding box, the engines' work area, is a
// known rectangle with unselected holes inside. The engine runs through the buffered driver.

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/pinsel/engine_support.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"

namespace twopasstest {

using namespace pinseltest;

struct Rgba {
    uint16_t r = 0, g = 0, b = 0, a = 0xFFFF;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Scene {
    int32_t width, height;
    // The selection's bounding box, inclusive.
    int32_t left, top, right, bottom;
    std::vector<Rgba> pixels;
    std::vector<uint16_t> selection;

    int32_t areaWidth() const { return right - left + 1; }
    int32_t areaHeight() const { return bottom - top + 1; }
    size_t at(int32_t x, int32_t y) const { return static_cast<size_t>(y) * width + x; }
    const Rgba& pixel(int32_t x, int32_t y) const { return pixels[at(x, y)]; }
    bool selected(int32_t x, int32_t y) const { return selection[at(x, y)] != 0; }
};

// Random colours; `transparentEvery` > 0 makes about one pixel in that many fully transparent and
// as many half transparent. Selection holes are random cells inside the box; its corners are on.
inline Scene randomScene(int32_t w, int32_t h, std::array<int32_t, 4> box, uint32_t seed,
                         int32_t transparentEvery = 7, bool holes = true) {
    Scene s{w, h, box[0], box[1], box[2], box[3], {}, {}};
    std::mt19937 rng(seed);
    s.pixels.resize(static_cast<size_t>(w) * h);
    s.selection.assign(static_cast<size_t>(w) * h, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            Rgba& p = s.pixels[s.at(x, y)];
            p.r = static_cast<uint16_t>(rng());
            p.g = static_cast<uint16_t>(rng());
            p.b = static_cast<uint16_t>(rng());
            const uint32_t pick = transparentEvery > 0 ? rng() % uint32_t(transparentEvery) : 1;
            p.a = pick == 0 ? 0 : (pick == 1 && transparentEvery > 0 ? 0x8000 : 0xFFFF);
            const bool inBox = x >= s.left && x <= s.right && y >= s.top && y <= s.bottom;
            const bool hole = holes && ((x / 3 + y / 2) % 5 == 2) && rng() % 2 == 0;
            s.selection[s.at(x, y)] = inBox && !hole ? 0xFFFF : 0;
        }
    // The corners keep the box exact and opaque.
    for (int32_t x : {s.left, s.right})
        for (int32_t y : {s.top, s.bottom}) {
            s.selection[s.at(x, y)] = 0xFFFF;
            s.pixels[s.at(x, y)].a = 0xFFFF;
        }
    for (int32_t x : {0, w - 1})
        for (int32_t y : {0, h - 1}) s.pixels[s.at(x, y)].a = 0xFFFF;
    return s;
}

// A uniform opaque scene selected everywhere.
inline Scene uniformScene(int32_t w, int32_t h, Rgba colour) {
    Scene s{w, h, 0, 0, w - 1, h - 1, {}, {}};
    s.pixels.assign(static_cast<size_t>(w) * h, colour);
    s.selection.assign(static_cast<size_t>(w) * h, 0xFFFF);
    return s;
}

// The scene as a document layer, run through a filter; the result read back.
inline std::vector<Rgba> runScene(const Scene& s, Filter& filter) {
    // The driver reads content bounds through the lower folders' services, as the program does.
    JQ::installTreeServices();
    JQ::installStorageServices();
    Doc doc(s.width, s.height);
    doc.layer->newOpeque(0xFFFF, 16);
    auto sel = coverage(s.width, s.height, 0);
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            const Rgba& p = s.pixel(x, y);
            doc.layer->setColor({x, y}, PixVec(FColor16(p.r, p.g, p.b, 0xFFFF)), false);
            doc.layer->opequePlane->setPixel({x, y}, p.a, false);
            sel->setPixel({x, y}, s.selection[s.at(x, y)], false);
        }
    TestEngine e;
    doc.aim(e);
    FBitmap* masks[] = {sel.get()};
    filter.begin(nullptr, e);
    filter.run(e, masks, nullptr);
    std::vector<Rgba> out(s.pixels.size());
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            PixVec c;
            doc.layer->getColor({x, y}, c);
            out[s.at(x, y)] = {c.get(0), c.get(1), c.get(2),
                               doc.layer->opequePlane->getPixel({x, y})};
        }
    return out;
}

}  // namespace twopasstest
