#pragma once
// A document for view-cache tests: a tree root over one RGB layer whose 16-bit pixels come from
// a function, and the 8-bit screen pixels of a rendered view tile.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/display/cache/cache_view.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

namespace JQ::testing {

using ViewRgba = std::array<uint16_t, 4>;  // red, green, blue, alpha
using ViewPixelFn = std::function<ViewRgba(int32_t x, int32_t y)>;

struct ViewDocument {
    ViewDocument(int32_t w, int32_t h, const ViewPixelFn& pixel) : root(w, h) {
        installTreeServices();
        root.initDefaults();
        auto* data = new FBitmapGroup(w, h, 0);
        root.appendChild(data, false);
        auto* rgb = new FBitmapRGB(w, h, 0, 16, true);
        auto* opacity = FBitmap::createPlane(w, h, 0, 16, nullptr);
        std::array<std::vector<uint16_t>, 4> rows;
        for (auto& r : rows) r.resize(size_t(w));
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const ViewRgba p = pixel(x, y);
                for (int c = 0; c < 4; ++c) rows[size_t(c)][size_t(x)] = p[size_t(c)];
            }
            uint16_t* colour[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
            rgb->putRow({0, y}, w, colour, false);
            uint16_t* cover[1] = {rows[3].data()};
            opacity->putRow({0, y}, w, cover, false);
        }
        rgb->setOpeque(opacity, false);
        data->appendChild(rgb, false);
        layer = rgb;
    }
    FBitmapRoot root;
    FBitmap* layer = nullptr;  // owned by the tree
};

using TileSet = std::set<std::pair<int32_t, int32_t>>;

// The tiles a map marks, and how many.
inline TileSet markedTiles(FBitmap::Cache& map) {
    TileSet out;
    for (int32_t y = 0; y < map.tilesY; ++y)
        for (int32_t x = 0; x < map.tilesX; ++x)
            if (map.isMarked({x, y})) out.insert({x, y});
    return out;
}
inline int32_t markedCount(FBitmap::Cache& map) {
    return static_cast<int32_t>(markedTiles(map).size());
}

// A rendered screen tile's pixel.
inline std::array<uint8_t, 3> screenPixel(const RgbTiles8& t, int32_t x, int32_t y) {
    return {t.r().getByte(x, y), t.g().getByte(x, y), t.b().getByte(x, y)};
}

}  // namespace JQ::testing
