// PNG_FILE::PngIO: PNG through libpng and zlib. Reads every colour type and depth (tRNS,
// pHYs, Adam7), keeping rows in the file's layout and converting when pixels are asked for;
// writes 8-bit RGB or RGBA, palette images of 1-8 bits, or grey, with a chosen row filter
// and optional Adam7. libpng errors longjmp back into this file's wrappers; no C++
// exception crosses libpng. libpng is opened by the first PNG read or write (png_api.h).
#pragma once

#include <memory>
#include <vector>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/formats/common/format_io.h"

struct PngCtx;

namespace PNG_FILE {

inline constexpr int kSaveSize = 14;  // colours (10), dither (11), filter (12), interlace (13)

// Why a libpng call came back through the error hook (or did not start).
enum PngFail : int {
    PNGF_OK = 0,
    PNGF_LIBPNG,      // libpng's own error: damaged data, or a call it refused
    PNGF_SHORT_READ,  // the stream ended before libpng had what it asked for
    PNGF_WRITE,       // the stream took fewer bytes than given (the stream's code says why)
    PNGF_MEMORY,      // libpng's structures could not be made
};

IMGCORE_API extern const ColourRow (&pngColourTable)[9];

// The PNG part of the description.
struct PngRecord {
    int interlaced = 0;
    long dataLength = 0;
    int interlaceType = 0;
    int colourType = 0;
    int trnsCount = 0;
    int filter = 0;
    int depth = 8;
    uint16_t trnsColour[3] = {0, 0, 0};  // red, green, blue
    uint16_t trnsGrey = 0;
};

class PngIO : public FormatIO {
  public:
    PngIO();
    ~PngIO() override;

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
    int getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) override;
    int putPix(int x, int y, int bits, int count, const unsigned char* px, int rowFlags) override;
    int putPix(int x, int y, int count, const RGB32_t* px, int rowFlags) override;
    int begin() override { return 1; }
    int end() override { return 1; }

    // Reads the header of the PNG at `start` of the open stream: 1 when readable.
    static int readHeader(JQstdio& io, ImgFileInfo_t& info, PngRecord& rec, long start);

  private:
    // The band of up to `rows` rows in PNG layout, fewer when memory is short (none: out of
    // memory).
    void allocBand(long rows);
    // Moves the band to start at row `top`. A band of the whole image is read at once (all
    // passes of an interlaced one); the rows of a smaller band are read as they are reached,
    // so each row is converted while it is still in the cache.
    void readBand(int top);
    // Reads the band's rows up to `rows`, in order.
    void fillBand(int rows);
    void writeBand() override;
    void destroyCodec();
    bool fetchRow(int y);
    [[noreturn]] void fail(PngFail kind);

    PngRecord m_rec;
    PngCtx* m_ctx = nullptr;
    QuantizeInfo_t m_quant;
    std::vector<uint8_t> m_rows;  // the band in PNG layout
    long m_rowBytes = 0;
    int m_bandRows = 0;
    int m_filled = 0;  // reading: rows of the band read so far
    RGB32_t m_palette[256];
    RGB32_t m_background{255, 255, 255, 255};
    int m_channels = 3;  // writing: samples per band pixel (1 for indices)
};

PngIO& instance();

}  // namespace PNG_FILE
