#pragma once
// A small document for the rendering tests: a root holding the group "Data" of 8-bit RGB layers
// whose samples come from a formula, so every expected value is computed from the formula.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

namespace rendertest {

using namespace JQ;

// The 8-bit sample of channel ch at (x, y).
using SampleFormula = std::function<uint8_t(int32_t x, int32_t y, int32_t ch)>;

inline uint8_t pattern(int32_t x, int32_t y, int32_t ch) {
    return static_cast<uint8_t>((x * 7 + y * 13 + ch * 50 + (x * y) % 11) & 0xFF);
}

// An 8-bit RGB layer of the size from the formula, with an opacity plane of `alpha`.
inline std::unique_ptr<FBitmap> formulaLayer(int32_t w, int32_t h, const SampleFormula& f,
                                             uint8_t alpha = 255) {
    auto layer = std::make_unique<FBitmapRGB>(w, h, 0, 8, true);
    std::vector<uint16_t> rows[3];
    for (auto& r : rows) r.resize(static_cast<size_t>(w));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            for (int32_t ch = 0; ch < 3; ++ch)
                rows[ch][static_cast<size_t>(x)] = static_cast<uint16_t>(f(x, y, ch) * 257);
        uint16_t* p[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
        layer->putRow({0, y}, w, p, false);
    }
    layer->newOpeque(static_cast<uint16_t>(alpha * 257), 8);
    return layer;
}

struct Scene {
    FBitmapRoot root;
    FBitmapGroup* data;

    Scene(int32_t w, int32_t h) : root(w, h), data(new FBitmapGroup(w, h, 0)) {
        installTreeServices();
        root.initDefaults();
        data->name = String("Data");
        root.appendChild(data, false);
    }
    FBitmap* add(std::unique_ptr<FBitmap> layer, IntPoint at = {0, 0}) {
        layer->offset = at;
        FBitmap* l = layer.get();
        data->appendChild(layer.release(), false);
        return l;
    }
};

}  // namespace rendertest
