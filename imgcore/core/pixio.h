#pragma once
// iPIXIO: the one interface through which pixels move between a source and a sink.
// Operations answer 1 for done and 0 for not done; pixel operations answer the
// number of pixels, -1 for a form the side does not support, and 0 to a zero-length
// probe of a supported form. Derived classes that override some getPix/putPix forms
// should say `using iPIXIO::getPix; using iPIXIO::putPix;`.
#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/ixerr.h"
#include "imgcore/core/pixel_types.h"

class IMGCORE_API iPIXIO {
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
