// GIF_FILE::GifIO: GIF 87a/89a. Reading decodes the first image whole into an 8-bit index
// bitmap (with the transparent index of a graphic control extension before it); writing
// takes palette indices from the engine and LZW-encodes them band by band.
#pragma once

#include <memory>

#include "imgcore/formats/common/byte_reader.h"
#include "imgcore/formats/common/format_io.h"
#include "imgcore/formats/gif/gif_lzw.h"

namespace GIF_FILE {

inline constexpr int kSaveSize = 13;  // colour row (10), dither row (11), interlace (12)

extern const ColourRow* const gifColourTable;  // 8 rows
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
    void readImage();
    void writeBand() override;

    GifRecord m_rec;
    std::unique_ptr<ByteReader> m_reader;
    MemBuf m_inBuf;
    bool m_decoded = false;
    // Writing.
    QuantizeInfo_t m_quant;
    std::unique_ptr<GifLzwEncoder> m_enc;
    std::unique_ptr<LzwByteSink> m_sink;
    bool m_interlaced = false;
};

GifIO& instance();

}  // namespace GIF_FILE
