#pragma once
// An RGB32 image in memory as a pixel source, for the resize, quantise and dither benchmarks.
#include <cstdint>
#include <cstring>
#include <vector>

#include "imgcore/core/filter.h"

class BenchSource : public iPIXIO {
  public:
    // A smooth gradient with a little deterministic noise, so palettes have work to do.
    BenchSource(int w, int h, int hasAlpha = 0) : width(w), height(h) {
        pixels.resize(static_cast<size_t>(w) * h);
        uint32_t seed = 12345;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                seed = seed * 1103515245u + 12345u;
                const int n = static_cast<int>((seed >> 16) & 15);
                RGB32_t& p = pixels[static_cast<size_t>(y) * w + x];
                p.r = static_cast<uint8_t>((x * 255 / (w > 1 ? w - 1 : 1) + n) & 255);
                p.g = static_cast<uint8_t>((y * 255 / (h > 1 ? h - 1 : 1) + n) & 255);
                p.b = static_cast<uint8_t>(((x + y) * 127 / (w + h) + 2 * n) & 255);
                p.a = hasAlpha ? static_cast<uint8_t>((x * 7 + y) & 255) : 255;
            }
        info.width = w;
        info.height = h;
        info.hasAlpha = hasAlpha;
    }

    PixLink_t link() { return PixLink_t{info, this}; }

    using iPIXIO::getPix;
    int getPix(int x, int y, int count, RGB32_t* px, int* flags) override {
        if (count <= 0) return count;
        std::memcpy(px, &pixels[static_cast<size_t>(y) * width + x], sizeof(RGB32_t) * count);
        if (flags && !info.hasAlpha) *flags |= ROW_OPAQUE;
        return count;
    }

    int width, height;
    std::vector<RGB32_t> pixels;
    PixInfo_t info;
};
