#pragma once
// The sink through which the image library delivers a file's pixels into a load-save record:
// every image description becomes a layer (or a mask of the last layer) in the record's document
// tree, and rows are written into it. Fully transparent pixels keep their alpha: the sink asks
// for a background with alpha 0, so the layer's opacity plane holds every pixel's alpha.

#include <cstdint>

#include "app/native/fbitmap_file_io.h"
#include "imgcore/core/imgio.h"
#include "imgcore/core/pixio.h"

// The resolution the last image description announced (72 at first).
int32_t lastReadResolution();

class FileIO : public iPIXIO, public iUI {
  public:
    explicit FileIO(FBitmapFileIO& record) : record_(record) {}
    using iPIXIO::getPix;
    using iPIXIO::putPix;

    int getCaps(PixCaps_t& caps) override;
    // Raises ImageLIB::Err 1000 when the tree or the layer cannot be made.
    int setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                int allOpaque) override;
    // Drops the tree after a failed transfer.
    int discard(int image) override;
    // Mask rows of the last layer.
    int putPix(int x, int y, int bits, int count, const unsigned char* px, int rowFlags) override;
    int putPix(int x, int y, int count, const CMY80_t* px, int rowFlags) override;
    int putPix(int x, int y, int count, const CMY40_t* px, int rowFlags) override;
    int putPix(int x, int y, int count, const RGB64_t* px, int rowFlags) override;
    int putPix(int x, int y, int count, const RGB32_t* px, int rowFlags) override;
    int begin() override;
    int end() override;
    int progress(int value) override;

  private:
    JQ::FBitmap* lastLayer() const;
    // Writes converted plane rows (and opacity) of one span into the last layer.
    template <typename Px>
    int writeRow(int x, int y, int count, const Px* px, int rowFlags);

    FBitmapFileIO& record_;
};
