#pragma once
// The pixel source and sink over a filter's planar 16-bit working block, through which the
// colour-reduction filter runs the library's colour reduction: rows are read from and written to
// red, green and blue; the fourth plane (the mask) only says which pixels are opaque.

#include <cstddef>
#include <cstdint>

#include "imgcore/core/imgio.h"
#include "imgcore/core/pixio.h"

// A filter's working block: `planes` planes of width samples per row, rows one after another,
// each row holding its planes one after another (red, green, blue, then the mask).
struct FBitmapFilterIO {
    int32_t width = 0;
    int32_t height = 0;
    int32_t planesMinusOne = 3;
    uint16_t* samples = nullptr;  // not owned
};

class FilterIO : public iPIXIO, public iUI {
  public:
    explicit FilterIO(FBitmapFilterIO& block) : block_(block) {}
    using iPIXIO::getPix;
    using iPIXIO::putPix;

    int getCaps(PixCaps_t& caps) override;
    // The block's size at 72 dpi, RGB 32 bits, an opaque pure green background.
    int getInfo(int image, int layer, PixInfo_t& info) override;
    int setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                int allOpaque) override;
    // CMYK forms answer the count and deliver nothing.
    int getPix(int x, int y, int count, CMY80_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    // Bytes and CMYK forms answer the count and store nothing.
    int putPix(int x, int y, int bits, int count, const unsigned char* px, int rowFlags) override;
    int putPix(int x, int y, int count, const CMY80_t* px, int rowFlags) override;
    int putPix(int x, int y, int count, const CMY40_t* px, int rowFlags) override;
    int putPix(int x, int y, int count, const RGB64_t* px, int rowFlags) override;
    int putPix(int x, int y, int count, const RGB32_t* px, int rowFlags) override;

  private:
    // Index of plane k at (x, y); false outside the block.
    bool sampleAt(int x, int y, int plane, size_t& index) const;
    template <typename Px>
    int readRow(int x, int y, int count, Px* px);
    template <typename Px>
    int writeRow(int x, int y, int count, const Px* px, int rowFlags);

    FBitmapFilterIO& block_;
};
