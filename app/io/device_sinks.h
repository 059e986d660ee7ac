#pragma once
// The sinks of icons and scanners: IconIO receives every icon at 32 x 32 with at most 8 bits and
// one layer; TwainIO gives every scanned image a tree of its own, with the scanner's colour
// correction when the preferences ask for it.

#include "app/native/file_io.h"

class IconIO : public FileIO {
  public:
    using FileIO::FileIO;
    // 15000 pixels a side, 8 bits, one layer, one image, CMYK accepted.
    int getCaps(PixCaps_t& caps) override;
    // Any target rectangle other than a 32 x 32 square becomes (0, 0, 32, 32).
    int dstArea(int image, ImgInfo_t& img, RECT& dst, RECT& src) override;
    // As FileIO, with the layer made at the size received (the library scales to it).
    int setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                int allOpaque) override;
};

class TwainIO : public FileIO {
  public:
    using FileIO::FileIO;
    // A new tree with one transparent RGB layer per image (replacing the record's tree); raises
    // ImageLIB::Err 1000 when it cannot be made, leaving the record without a tree.
    int setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                int allOpaque) override;
};

// The application's scanner colour matching (the scanner row of the ICC settings set to ICC):
// the one switch that the settings set and the scanner's pixel sink reads (1 on, 0 off).
uint8_t& scannerColorMatch();
void setScannerColorMatch(bool on);
