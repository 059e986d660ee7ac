// BMP_FILE::BmpIO: Windows bitmaps. Reads 40-byte and OS/2 12-byte headers at 1, 4, 8, 16,
// 24 and 32 bits, uncompressed, RLE4/RLE8 and bit-field masks, bottom-up or top-down; writes
// uncompressed bottom-up files of 24 bits, or 8/4 bits through a palette the engine builds.
#pragma once

#include <vector>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/formats/common/format_io.h"

namespace BMP_FILE {

// Save option record: the common header, colour row (byte 10), dither row (byte 11).
inline constexpr int kSaveSize = 12;

IMGCORE_API extern const ColourRow (&bmpColourTable)[9];
extern const int bmpDitherTable[2];

// The BMP part of the file record.
struct BmpHeader {
    uint32_t masks[3] = {0, 0, 0};  // red, green, blue
    int32_t width = 0, height = 0;  // as stored (height < 0: top-down)
    int bits = 0;
    uint32_t compression = 0;
    int colours = 0;  // palette entries
    long ppmX = 0, ppmY = 0;
    RGB32_t palette[256];
};

class BmpIO : public FormatIO {
  public:
    BmpIO();
    ~BmpIO() override;

    DLGINFO* defSaveInfo(int optSize, DLGINFO* info, int type) override;
    int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type) override;
    int open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) override;
    int close() override;

    int getCaps(PixCaps_t& caps) override;
    int getInfo(int image, int layer, PixInfo_t& info) override;
    int setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                int allOpaque) override;
    int beginImage(int image) override;
    int endImage(int image) override;
    int abort(int image, const iXERR& err) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int putPix(int x, int y, int count, const RGB32_t* px, int rowFlags) override;
    int putPix(int x, int y, int bits, int count, const unsigned char* px, int rowFlags) override;
    int begin() override { return 1; }
    int end() override;

    // Reads the header at `base`: fills the record, answers the pixel data offset.
    static long readHeader(JQstdio& io, ImgFileInfo_t& info, BmpHeader& hdr, long base);

  private:
    void readBand(int rows);
    void writeBand() override;
    void decodeRle();
    int rowsPerBand() const { return m_band.rows(); }

    BmpHeader m_hdr;
    long m_dataOffset = 0;
    long m_rowBytes = 0;
    bool m_rle = false;
    std::vector<uint8_t> m_whole;  // run-length images, decoded whole (top-down, 8 bits)
    QuantizeInfo_t m_quant;
    int m_colourRow = 0;
};

BmpIO& instance();

}  // namespace BMP_FILE
