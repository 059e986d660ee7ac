#pragma once
// The sink through which the image library delivers a file's pixels into a load-save record:
// every image description becomes a layer (or a mask of the last layer) in the record's document
// tree, and rows are written into it. Fully transparent pixels keep their alpha: the sink asks
// for a background with alpha 0, so the layer's opacity plane holds every pixel's alpha. A layer
// keeps only the pixels inside the area its description gives; outside it the layer stays
// transparent, so a small layer of a layered file never hides the layers below it.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/io/doc_io.h"

// The resolution the last image description announced (72 at first).
int32_t lastReadResolution();
void setLastReadResolution(int32_t dpi);

class FileIO : public DocIO {
  public:
    explicit FileIO(FBitmapFileIO& record) : DocIO(record) {}
    using iPIXIO::getPix;
    using iPIXIO::putPix;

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
    // The main frame's progress bar at value out of 100.
    int progress(int value) override;

  protected:
    JQ::FBitmap* lastLayer() const;

  private:
    // Writes converted plane rows (and opacity) of one span into the last layer; with the
    // colour-correction flag RGB pixels pass through the scanner's colour correction first.
    template <typename Px>
    int writeRow(int x, int y, int count, const Px* px, int rowFlags);
    // count rows of width samples, one after another, reused from row to row.
    uint16_t* scratchRows(size_t width, size_t count);

    std::vector<uint16_t> rowScratch_;
    // Where the last layer's pixels lie (its description's area within the canvas); none: all
    // of it. A layered source fills around a layer without transparency opaquely, which must
    // not cover what lies below.
    std::optional<RECT> layerArea_;
};
