#pragma once
// A small random picture for the effect engines' tests: RGB with an opacity plane (transparent
// specks and a transparent patch) and a selection of random on/off cells whose corners are on,
// so the work area is the whole picture. run() puts it through a filter and returns the layer.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/pinsel/engine_support.h"
#include "engine/pinsel/filter.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "filters/common/filter_seed_source.h"

namespace effecttest {

using Rgb = std::array<uint16_t, 3>;

struct EffectPixels {
    int32_t width = 0, height = 0;
    std::vector<Rgb> colour;
    std::vector<uint16_t> opacity;
    size_t at(int32_t x, int32_t y) const { return size_t(y) * size_t(width) + size_t(x); }
};

struct EffectScene : EffectPixels {
    std::vector<uint16_t> selection;

    EffectScene(int32_t w, int32_t h, uint32_t seed, bool transparency = true,
                bool selectCells = true) {
        width = w;
        height = h;
        std::mt19937 rng(seed);
        const size_t n = size_t(w) * size_t(h);
        colour.resize(n);
        opacity.assign(n, 0xFFFF);
        selection.assign(n, 0xFFFF);
        std::vector<uint8_t> cells(size_t((w / 6 + 1) * (h / 5 + 1)));
        for (auto& c : cells) c = rng() % 4 != 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = at(x, y);
                for (auto& v : colour[i]) v = uint16_t(rng());
                if (transparency) {
                    const uint32_t pick = rng() % 10;
                    opacity[i] = pick == 0 ? 0 : (pick < 3 ? uint16_t(rng()) : 0xFFFF);
                    if (inPatch(x, y)) opacity[i] = 0;
                }
                const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
                if (selectCells && !corner && !cells[size_t((y / 5) * (w / 6 + 1) + x / 6)])
                    selection[i] = 0;
            }
    }

    // Random gentle slopes of colour and opacity (neighbours a few hundred apart), the
    // transparent patch and the selection cells.
    static EffectScene smooth(int32_t w, int32_t h, uint32_t seed) {
        EffectScene s(w, h, seed);
        std::mt19937 rng(seed + 1);
        std::uniform_real_distribution<double> slope(-400.0, 400.0);
        for (size_t c = 0; c < 4; ++c) {
            const double a = 20000 + rng() % 25000, bx = slope(rng), by = slope(rng);
            const double bxy = slope(rng) / std::max(w, h);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const auto v =
                        uint16_t(std::clamp(a + bx * x + by * y + bxy * x * y, 1.0, 65535.0));
                    const size_t i = s.at(x, y);
                    if (c < 3)
                        s.colour[i][c] = v;
                    else if (!s.inPatch(x, y))
                        s.opacity[i] = v;
                }
        }
        return s;
    }

    bool inPatch(int32_t x, int32_t y) const {
        return x >= width / 3 && x < width / 3 + 5 && y >= height / 2 && y < height / 2 + 4;
    }

    // The layer after the filter ran under the selection.
    EffectPixels run(JQ::Pinsel::Filter& filter) const {
        // The opacity plane's tiles are read through the lower folders' services.
        JQ::installTreeServices();
        JQ::installStorageServices();
        pinseltest::Doc doc(width, height);
        doc.layer->newOpeque(0xFFFF, 16);
        auto sel = pinseltest::coverage(width, height, 0);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const Rgb& c = colour[at(x, y)];
                doc.layer->setColor({x, y}, JQ::PixVec(JQ::FColor16(c[0], c[1], c[2], 0xFFFF)),
                                    false);
                doc.layer->opequePlane->setPixel({x, y}, opacity[at(x, y)], false);
                sel->setPixel({x, y}, selection[at(x, y)], false);
            }
        pinseltest::TestEngine e;
        doc.aim(e);
        JQ::FBitmap* masks[] = {sel.get()};
        filter.begin(nullptr, e);
        filter.run(e, masks, nullptr);
        EffectPixels out;
        out.width = width;
        out.height = height;
        out.colour.resize(colour.size());
        out.opacity.resize(colour.size());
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

// Fixes the seconds the engines seed from while it lives.
struct EffectClock {
    FixedFilterSeedSource source;
    explicit EffectClock(int64_t seconds) : source(seconds) { setFilterSeedSource(&source); }
    ~EffectClock() { setFilterSeedSource(nullptr); }
    EffectClock(const EffectClock&) = delete;
    EffectClock& operator=(const EffectClock&) = delete;
};

// Counts the pixels where the result differs from what the reference expects: selected pixels
// take the reference (colour only where the result is not transparent), the others keep the
// scene. maxDiff allows that much per channel.
inline int64_t effectMismatches(const EffectScene& scene, const EffectPixels& got,
                                const EffectPixels& want, int32_t maxDiff = 0) {
    int64_t bad = 0;
    const auto far = [maxDiff](int32_t a, int32_t b) { return a - b > maxDiff || b - a > maxDiff; };
    for (size_t i = 0; i < got.colour.size(); ++i) {
        const bool selected = scene.selection[i] == 0xFFFF;
        const Rgb& wc = selected ? want.colour[i] : scene.colour[i];
        const uint16_t wa = selected ? want.opacity[i] : scene.opacity[i];
        bool wrong = far(got.opacity[i], wa);
        if (got.opacity[i] != 0)
            for (size_t c = 0; c < 3; ++c) wrong = wrong || far(got.colour[i][c], wc[c]);
        bad += wrong;
    }
    return bad;
}

}  // namespace effecttest
