#pragma once
// iPIXIO: the one interface through which pixels move between a source and a sink.
// Operations answer 1 for done and 0 for not done; pixel operations answer the
// number of pixels, -1 for a form the side does not support, and 0 to a zero-length
// probe of a supported form. Derived classes that override some getPix/putPix forms
// should say `using iPIXIO::getPix; using iPIXIO::putPix;`.
#include "imgcore/core/ixerr.h"
#include "imgcore/core/pixel_types.h"

// Content selectors of the byte and word pixel forms (`bits`).
enum : int {
    PIXBITS_MONO = 1,     // packed 1-bit pixels, MSB first
    PIXBITS_GREY = 2,     // luminance of a colour pixel
    PIXBITS_INDEX = 4,    // palette indices
    PIXBITS_ALPHA = 11,   // the alpha channel
    PIXBITS_KIND12 = 12,  // samples of colour model 12
    PIXBITS_RED = 16,
    PIXBITS_GREEN = 17,
    PIXBITS_BLUE = 18,  // any unlisted value selects blue (RGB) or black (CMYK)
    PIXBITS_CYAN = 19,
    PIXBITS_MAGENTA = 20,
    PIXBITS_YELLOW = 21,
    PIXBITS_BLACK = 22,
};

class iPIXIO {
  public:
    virtual ~iPIXIO();
    virtual int setCaps(const PixCaps_t& sink, const PixCaps_t& source);
    virtual int getCaps(PixCaps_t& caps);
    virtual int getInfo(int image, int layer, PixInfo_t& info);
    virtual int getImgInfo(int image, ImgInfo_t& info);
    // The sink may rewrite dst to what it wants; allOpaque: no pixel is transparent.
    virtual int setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                        int allOpaque);
    virtual int discard(int image);
    virtual int beginImage(int image);
    virtual int endImage(int image);
    virtual int abort(int image, const iXERR& err);

    virtual int getPix(int x, int y, int bits, int count, unsigned short* px, int* rowFlags);
    virtual int getPix(int x, int y, int bits, int count, unsigned char* px, int* rowFlags);
    virtual int getPix(int x, int y, int count, CMY80_t* px, int* rowFlags);
    virtual int getPix(int x, int y, int count, CMY40_t* px, int* rowFlags);
    virtual int getPix(int x, int y, int count, RGB64_t* px, int* rowFlags);
    virtual int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags);

    virtual int putPix(int x, int y, int bits, int count, const unsigned short* px, int rowFlags);
    virtual int putPix(int x, int y, int bits, int count, const unsigned char* px, int rowFlags);
    virtual int putPix(int x, int y, int count, const CMY80_t* px, int rowFlags);
    virtual int putPix(int x, int y, int count, const CMY40_t* px, int rowFlags);
    virtual int putPix(int x, int y, int count, const RGB64_t* px, int rowFlags);
    virtual int putPix(int x, int y, int count, const RGB32_t* px, int rowFlags);

    virtual int begin();
    virtual int end();
    // The source may narrow src.
    virtual int srcArea(int image, const ImgInfo_t& img, RECT& dst, RECT& src);
    // The sink may narrow dst; in a save it may raise img.layerCount to ask for passes.
    virtual int dstArea(int image, ImgInfo_t& img, RECT& dst, RECT& src);
};
