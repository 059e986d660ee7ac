#pragma once
// The pixel source over a load-save record: the image library pulls the rows of the first layer
// of the record's tree (the first layer of its first group) when a document is saved in one of
// the library's formats. Also the common limits of the program's sinks.

#include <cstdint>

#include "app/native/fbitmap_file_io.h"
#include "imgcore/core/imgio.h"
#include "imgcore/core/pixio.h"

// The limits of the program's sinks: 15000 pixels a side, 16 bits, a layer and its mask per
// image, CMYK and masks accepted, kind 14 not.
void setDocSinkCaps(PixCaps_t& caps);

class DocIO : public iPIXIO, public iUI {
  public:
    explicit DocIO(FBitmapFileIO& record) : record_(record) {}
    using iPIXIO::getPix;
    using iPIXIO::putPix;

    // setDocSinkCaps.
    int getCaps(PixCaps_t& caps) override;
    // The record's image: size of the tree's first group, RGB 32 or CMYK 40 bits, the record's
    // resolution and paper colour as the background (with alpha 0, so transparency survives).
    int getInfo(int image, int layer, PixInfo_t& info) override;
    // Refuses: the plain source builds nothing.
    int setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                int allOpaque) override;
    int getPix(int x, int y, int count, CMY80_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int begin() override;
    int end() override;

  protected:
    // The layer rows are read from: first layer of the first group, or null.
    JQ::FBitmap* sourceLayer() const;

    FBitmapFileIO& record_;
    int32_t colorCorrection_ = 0;

  private:
    template <typename Px>
    int readRow(int x, int y, int count, Px* px, int* rowFlags);
};
