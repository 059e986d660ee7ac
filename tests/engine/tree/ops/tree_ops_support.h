#pragma once
// Nodes and readers shared by the tree operation tests: a bounded RGB folder, solid RGB layers
// and 16-bit planes with content, and a sample-by-sample view of composites.

#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/grid_reference.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/ops/test_folder.h"
#include "engine/tree/solid/fbitmap_simple_color.h"

namespace treeopstest {

using namespace JQ;

// CMYK conversions go through the colour tables: a patterned set, kept for the whole run.
inline void installPatternTables() {
    static ColorMatchTables tables;
    colortest::fillPattern(tables, 77);
    cmm::initColorMatchTables(tables);
}

// Reference arithmetic on the 65535 scale, written out here: the product, the mix of d toward
// s by weight w, and the union of two coverages.
inline uint16_t product(uint32_t a, uint32_t b) {
    const uint32_t t = (a * b) >> 16;
    return static_cast<uint16_t>(t + (t >> 15));
}
inline uint16_t lerp(int32_t d, int32_t s, uint32_t w) {
    return static_cast<uint16_t>(d + (((s - d) * static_cast<int64_t>(w + (w >> 15))) >> 16));
}
inline uint16_t unionOf(uint32_t d, uint32_t c) {
    return lerp(static_cast<int32_t>(d), 0xFFFF, c);
}

// A node made for a parent that takes ownership of it.
template <typename T>
T* owned(std::unique_ptr<T> p) {
    return p.release();
}

inline std::unique_ptr<FBitmap> plane16(int32_t w, int32_t h, uint16_t fill) {
    std::unique_ptr<FBitmap> p(FBitmap::createPlane(w, h, 0, 16, nullptr));
    p->fill(PixVec(fill), 0);
    return p;
}

// Fills the rectangle [x0, x1] x [y0, y1] of a plane with v (rows written directly).
inline void paintRect(FBitmap& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t v) {
    for (int32_t y = y0; y <= y1; ++y) p.fillRow({x0, y}, x1 - x0 + 1, PixVec(v), false);
}

// A bounded solid RGB layer of the size.
inline std::unique_ptr<FBitmap> colorLayer(int32_t w, int32_t h, uint16_t r, uint16_t g,
                                           uint16_t b) {
    FBitmapSimpleColor colour(FColor16{r, g, b, 0xFFFF});
    return std::unique_ptr<FBitmap>(colour.createEmpty(w, h, 0));
}

// Every sample of a composite at one tile: channels then opacity.
struct TileSamples {
    std::vector<std::vector<uint16_t>> channels;
    std::vector<uint16_t> opacity;
};

inline std::vector<uint16_t> samplesOf(const PixBlk16& t) {
    std::vector<uint16_t> s(kTileSamples);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) s[y * 64 + x] = t.getPix(x, y);
    return s;
}

inline TileSamples samplesOf(const TileList& tiles, const PixBlk16& opacity) {
    TileSamples out;
    for (int32_t i = 0; i < tiles.size(); ++i) out.channels.push_back(samplesOf(tiles[i]));
    out.opacity = samplesOf(opacity);
    return out;
}

// A 16-bit RGB layer of the size filled with one colour, with a full opacity plane.
inline std::unique_ptr<FBitmap> rgbLayer(int32_t w, int32_t h, uint16_t r, uint16_t g, uint16_t b) {
    auto layer = std::make_unique<FBitmapRGB>(w, h, 0, 16, true);
    PixVec colour;
    colour.add(r);
    colour.add(g);
    colour.add(b);
    layer->fill(colour, 0);
    layer->setOpeque(owned(plane16(w, h, 0xFFFF)), false);
    return layer;
}

// The colour of a node's own pixel and its opacity-plane sample (65535 without one).
struct Pixel {
    std::vector<uint16_t> colour;
    uint16_t opacity;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};
inline void PrintTo(const Pixel& p, std::ostream* os) {
    *os << "(";
    for (uint16_t v : p.colour) *os << v << " ";
    *os << "opacity " << p.opacity << ")";
}
inline Pixel pixelOf(FBitmap& node, IntPoint p) {
    PixVec v;
    node.getColor(p, v);
    Pixel out{{}, node.opequePlane ? node.opequePlane->getPixel(p) : uint16_t{0xFFFF}};
    for (int32_t i = 0; i < v.size(); ++i) out.colour.push_back(v.get(i));
    return out;
}

// Random content: a level, a tile full of random rectangles, a small random tree.
class TreeDice {
  public:
    explicit TreeDice(uint32_t seed) : rng_(seed) {}
    int32_t below(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(rng_); }
    uint16_t level() {
        static constexpr uint16_t kLevels[] = {0, 0xFFFF, 0x8000, 1, 0xFFFE};
        if (below(3) == 0) return kLevels[below(5)];
        return static_cast<uint16_t>(below(65536));
    }
    void scribble(FBitmap& p) {
        for (int k = below(6) + 1; k > 0; --k) {
            const int32_t x0 = below(p.width), y0 = below(p.height);
            paintRect(p, x0, y0, x0 + below(p.width - x0), y0 + below(p.height - y0), level());
        }
    }
    int32_t composeMode() {
        static constexpr int32_t kModes[] = {1, 1, 1,    2,    3,    4,    5,    6,    7,
                                             8, 9, 1025, 1026, 1027, 1028, 1029, 1031, 1032};
        return kModes[below(static_cast<int32_t>(std::size(kModes)))];
    }
    // A layer of a random kind placed somewhere over a w x h folder; nested folders to depth.
    std::unique_ptr<FBitmap> layer(int32_t w, int32_t h, int depth) {
        std::unique_ptr<FBitmap> n;
        const int32_t lw = 16 + below(w), lh = 16 + below(h);
        switch (depth > 0 ? below(5) : below(4)) {
            case 0:
            case 1:
                n = colorLayer(lw, lh, level(), level(), level());
                break;
            case 2:
                n = plane16(lw, lh, level());
                scribble(*n);
                break;
            case 3: {
                auto rgb = std::make_unique<FBitmapRGB>(lw, lh, 0, below(2) ? 16 : 8, true);
                for (int32_t i = 0; i < 3; ++i) scribble(*rgb->plane(i));
                n = std::move(rgb);
                break;
            }
            default:
                n = folder(lw, lh, depth - 1);
                break;
        }
        if (below(2) == 0 && !n->isGroup()) {
            auto opq = plane16(lw, lh, level());
            scribble(*opq);
            n->setOpeque(owned(std::move(opq)), false);
        }
        if (below(4) == 0) {
            auto m = plane16(lw + below(40), lh + below(40), level());
            scribble(*m);
            m->offset = {below(30) - 15, below(30) - 15};
            n->setMask(owned(std::move(m)), false);
        }
        n->composeMode = composeMode();
        n->opacity = below(3) == 0 ? level() : 0xFFFF;
        n->visible = below(8) != 0;
        n->offset = {below(w) - w / 4, below(h) - h / 4};
        return n;
    }
    std::unique_ptr<FBitmap> folder(int32_t w, int32_t h, int depth) {
        auto g = std::make_unique<TestGroup>(w, h);
        for (int k = below(5) + 2; k > 0; --k) g->appendChild(owned(layer(w, h, depth)), false);
        return g;
    }

  private:
    std::mt19937 rng_;
};

}  // namespace treeopstest
