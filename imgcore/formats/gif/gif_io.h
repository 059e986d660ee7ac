// GIF_FILE::GifIO: GIF 87a/89a. Reading streams the first image (with the transparent index of a
// graphic control extension before it): a row leaves as soon as its codes are decoded, so only
// one row of indices is held; an interlaced image arrives in passes and is held whole. Writing
// takes palette indices from the engine and LZW-encodes them band by band.
#pragma once

#include <memory>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/formats/common/byte_reader.h"
#include "imgcore/formats/common/format_io.h"
#include "imgcore/formats/gif/gif_lzw.h"

namespace GIF_FILE {

inline constexpr int kSaveSize = 13;  // colour row (10), dither row (11), interlace (12)

IMGCORE_API extern const ColourRow* const gifColourTable;  // 8 rows
extern const int gifDitherTable[2];

// The GIF part of the file record.
struct GifRecord {
    int transparent = -1;
    int screenBits = 1;   // n + 1 of the logical screen
    long firstImage = 0;  // file position of the first image descriptor
    RGB32_t table[256];
};

class GifIO : public FormatIO {
  public:
    GifIO();
    ~GifIO() override;

    DLGINFO* defSaveInfo(int optSize, DLGINFO* info, int type) override;
    int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type) override;
    int open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) override;
    int close() override;

    int getCaps(PixCaps_t& caps) override;
    int setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                int allOpaque) override;
    int beginImage(int image) override;
    int endImage(int image) override;
    int abort(int image, const iXERR& err) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int putPix(int x, int y, int bits, int count, const unsigned char* px, int rowFlags) override;
    int begin() override { return 1; }
    int end() override { return 1; }

    // Reads the header and walks the blocks; 1 when the file holds an image we can read.
    static int readHeader(ByteReader& rd, ImgFileInfo_t& info, GifRecord& rec);

  private:
    // Reads the image descriptor and its colour table and starts the code stream at row 0.
    void startImage();
    // Decodes rows up to y into m_rows (interlaced: the whole image at the first call).
    void decodeTo(int y);
    // Next rows from the decoder into dst (n indices); what the data does not hold is index 0.
    void decodeInto(uint8_t* dst, long n);
    void refuseIfBad();
    void writeBand() override;

    GifRecord m_rec;
    std::unique_ptr<ByteReader> m_reader;
    MemBuf m_inBuf;
    std::unique_ptr<LzwByteSource> m_source;
    std::unique_ptr<GifLzwDecoder> m_dec;
    std::unique_ptr<uint8_t[]> m_rows;  // one row, or the whole image when interlaced
    RGB32_t m_colour[256];              // index to pixel, the transparent index applied
    bool m_started = false, m_interlacedIn = false;
    int m_nextRow = 0;  // rows decoded so far (the last of them held, unless interlaced)
    // Writing.
    QuantizeInfo_t m_quant;
    std::unique_ptr<GifLzwEncoder> m_enc;
    std::unique_ptr<LzwByteSink> m_sink;
    bool m_interlaced = false;
};

GifIO& instance();

}  // namespace GIF_FILE
