// The probe's save source: a PAM file (RGB_ALPHA, RGB, GRAYSCALE or CMYK) offered as 8-bit
// pixels, read a row at a time as the save asks for them.
#pragma once

#include "imgcore/core/pixio.h"
#include "tests/tools/imgcore_probe/pam.h"

class PamSource : public iPIXIO {
  public:
    using iPIXIO::getPix;
    explicit PamSource(PamReader& in) : m_in(in) {}

    bool failed() const { return m_failed; }  // a row could not be read

    int getCaps(PixCaps_t& caps) override;
    int getInfo(int, int, PixInfo_t& p) override;
    int getImgInfo(int, ImgInfo_t& img) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* flags) override;
    int getPix(int x, int y, int count, CMY40_t* px, int*) override;

  private:
    bool anyTranslucent();
    // Row y from pixel x, or an empty span (and failed()) when it cannot be read.
    std::span<const uint16_t> row(int x, int y);

    PamReader& m_in;
    int m_translucent = -1;  // any alpha below 255; -1 until the file has been scanned
    bool m_failed = false;
};
