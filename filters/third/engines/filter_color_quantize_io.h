#pragma once
// The colour quantiser's pixel adapter: FilterIO over the engine's buffer that also accepts the
// library's output (RGB, 32 bits a pixel, 8 bits a sample, 4 samples) and never cancels.

#include "app/io/filter_io.h"

class ConvIO : public FilterIO {
  public:
    using FilterIO::FilterIO;
    // Sets dst's pixel format to 3, 32, 8, 4 and accepts (1).
    int setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                int allOpaque) override;
};
