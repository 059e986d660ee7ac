#pragma once
// A pixel source over an image held in memory, for the resize, quantise and dither tests.
// It answers only the getPix form of its own layout and records the rows it was asked for.
#include <type_traits>
#include <vector>

#include "imgcore/core/filter.h"

template <class Pixel>
class MemSource : public iPIXIO {
  public:
    MemSource(int w, int h, std::vector<Pixel> px, int hasAlpha = 0)
        : width(w), height(h), pixels(std::move(px)) {
        info.width = w;
        info.height = h;
        info.hasAlpha = hasAlpha;
    }

    PixLink_t link() { return PixLink_t{info, this}; }

    using iPIXIO::getPix;
    int getPix(int x, int y, int bits, int count, unsigned short* px, int* f) override {
        lastBits = bits;
        return serve(x, y, count, px, f);
    }
    int getPix(int x, int y, int bits, int count, unsigned char* px, int* f) override {
        lastBits = bits;
        return serve(x, y, count, px, f);
    }
    int getPix(int x, int y, int count, CMY80_t* px, int* f) override {
        return serve(x, y, count, px, f);
    }
    int getPix(int x, int y, int count, CMY40_t* px, int* f) override {
        return serve(x, y, count, px, f);
    }
    int getPix(int x, int y, int count, RGB64_t* px, int* f) override {
        return serve(x, y, count, px, f);
    }
    int getPix(int x, int y, int count, RGB32_t* px, int* f) override {
        return serve(x, y, count, px, f);
    }

    int width, height;
    std::vector<Pixel> pixels;
    PixInfo_t info;
    std::vector<int> rowsAsked;  // y of every request with count > 0
    int refuseRow = -1;          // this row answers -1
    int flagsToReport = 0;       // added to every row's flags
    int lastBits = -1;

  private:
    template <class Other>
    int serve(int x, int y, int count, Other* out, int* f) {
        if constexpr (!std::is_same_v<Other, Pixel>) {
            return -1;
        } else {
            if (count <= 0) return count;
            rowsAsked.push_back(y);
            if (y == refuseRow) return -1;
            for (int i = 0; i < count; ++i) {
                const int xx = x + i < width ? x + i : width - 1;
                out[i] = pixels[static_cast<size_t>(y * width + xx)];
            }
            if (f) *f |= flagsToReport;
            return count;
        }
    }
};

inline RGB32_t bgra(int r, int g, int b, int a = 255) {
    return RGB32_t{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r),
                   static_cast<uint8_t>(a)};
}

inline PixInfo_t sizedInfo(int w, int h) {
    PixInfo_t i;
    i.width = w;
    i.height = h;
    return i;
}
