#pragma once
// Painted RGB layers for the transform tests and a pixel-by-pixel reader of a layer's colour and
// opacity, the reference side of every comparison.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/multi/fbitmap_rgb.h"

namespace transformtest {

// Samples of channel ch at (x, y): distinct across channels and positions.
inline uint16_t paintedSample(int ch, int x, int y) {
    return static_cast<uint16_t>((ch * 7919 + x * 131 + y * 977 + 1) * 7);
}
// Opacity at (x, y): varied, and never below 256, where opacity weights in 1/4096 would drop a
// sample whole.
inline uint16_t paintedOpacity(int x, int y) {
    return static_cast<uint16_t>(256 + ((x * 37 + y * 101) * 251) % 65280);
}

struct Pixel {
    uint16_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

inline std::unique_ptr<JQ::FBitmapRGB> makeLayer(int w, int h, bool withOpacity) {
    auto layer = std::make_unique<JQ::FBitmapRGB>(w, h, 0, 16, true);
    if (withOpacity) layer->newOpeque(0xFFFF, 16);
    return layer;
}

inline void setPixel(JQ::FBitmap& layer, int x, int y, Pixel p) {
    JQ::PixVec colour;
    colour.add(p.r), colour.add(p.g), colour.add(p.b);
    layer.setColor({x, y}, colour, false);
    if (layer.opequePlane) layer.opequePlane->setPixel({x, y}, p.a, false);
}

inline Pixel paintedPixel(int x, int y, bool withOpacity) {
    return {paintedSample(0, x, y), paintedSample(1, x, y), paintedSample(2, x, y),
            withOpacity ? paintedOpacity(x, y) : uint16_t{0xFFFF}};
}

inline std::unique_ptr<JQ::FBitmapRGB> paintedLayer(int w, int h, bool withOpacity) {
    auto layer = makeLayer(w, h, withOpacity);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) setPixel(*layer, x, y, paintedPixel(x, y, withOpacity));
    return layer;
}

// Colour and opacity (0xFFFF without an opacity plane) at (x, y).
inline Pixel pixelAt(JQ::FBitmap& layer, int x, int y) {
    JQ::PixVec colour;
    layer.getColor({x, y}, colour);
    Pixel p;
    p.r = colour.size() > 0 ? colour.get(0) : 0;
    p.g = colour.size() > 1 ? colour.get(1) : 0;
    p.b = colour.size() > 2 ? colour.get(2) : 0;
    p.a = layer.opequePlane ? layer.opequePlane->getPixel({x, y}) : 0xFFFF;
    return p;
}

}  // namespace transformtest
