// TIF_FILE::TifIO: TIFF through libtiff (TiffFile). Reads the first directory of strip,
// tile and single-strip files (scanline by scanline when one strip is large) of the mono,
// grey, palette, RGB and CMYK kinds, contiguous samples of 1-16 bits (16-bit ones at full
// depth through the 16-bit pixel forms, narrowed by the high byte in the 8-bit ones); writes 8-bit
// RGB, CMYK, palette or grey files, uncompressed, PackBits or LZW (with horizontal differencing),
// in either byte order. Large files offer their Photoshop thumbnail as the preview.
#pragma once

#include <memory>
#include <vector>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/formats/common/format_io.h"
#include "imgcore/formats/tif/tif_rows.h"
#include "imgcore/formats/tif/tiff_file.h"

namespace TIF_FILE {

// Save option record: colours (10), dither (11), compression (12: none, PackBits, LZW),
// byte order (13: "II", "MM"), CMYK converted to RGB (14).
inline constexpr int kSaveSize = 15;

IMGCORE_API extern const ColourRow (&tifColourTable)[9];
extern const int tifDitherTable[2];
// Compression codes of the save record's rows, as the description's compressed flag carries
// them, and the TIFF Compression value each is written with.
extern const int tifCompressionCodes[3];
int tiffCompressionOf(int code);

// How the file's units are read or written.
enum TifAccess : int { TIF_SCANLINES = 0, TIF_STRIPS = 1, TIF_TILES = 2 };

// The TIFF part of the description (all 32-bit, as the record stores it).
struct TifLayoutRecord {
    int32_t access = TIF_STRIPS;
    int32_t pageCount = 0;
    int32_t photometric = 0;
    int32_t associatedAlpha = 0;  // ExtraSamples holds exactly one value, 1
    int32_t unitSize = 0;         // bytes of a strip, tile or scanline as libtiff counts them
    int32_t unitCount = 0;
    int32_t unitWidth = 0, unitHeight = 0;
    int32_t unitsAcross = 0, unitsDown = 0;
};

class TifIO : public FormatIO {
  public:
    TifIO();
    ~TifIO() override;

    DLGINFO* defSaveInfo(int optSize, DLGINFO* info, int type) override;
    int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type) override;
    int loadPreview(const char* path, void* target, ImgFileInfo_t* info, DIBmp* preview,
                    int type) override;
    int savePreview(const char*, void*, ImgFileInfo_t*, DIBmp*, int) override;
    int open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) override;
    int close() override;

    int getCaps(PixCaps_t& caps) override;
    int setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                int allOpaque) override;
    int discard(int image) override;
    int beginImage(int image) override;
    int endImage(int image) override;
    int abort(int image, const iXERR& err) override;
    int getPix(int x, int y, int count, CMY80_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int putPix(int x, int y, int bits, int count, const unsigned char* px, int rowFlags) override;
    int putPix(int x, int y, int count, const CMY80_t* px, int rowFlags) override;
    int putPix(int x, int y, int count, const CMY40_t* px, int rowFlags) override;
    int putPix(int x, int y, int count, const RGB64_t* px, int rowFlags) override;
    int putPix(int x, int y, int count, const RGB32_t* px, int rowFlags) override;
    int begin() override { return 1; }
    int end() override { return 1; }

    // Describes the open file's first directory: 1, or 0 (description cleared) for a file
    // this handler does not read.
    static int readHeader(TiffFile& tf, ImgFileInfo_t& info, TifLayoutRecord& rec,
                          PsThumbInfo& thumb);

    const TifLayoutRecord& layoutRecord() const { return m_rec; }

  private:
    // Band rows for the area as the codecs size them (a whole number of units).
    int bandRowsFor(int unitHeight) const;
    void createBand();
    // Reading: makes the band hold row y (rows come top to bottom).
    bool bandHolds(int y);
    void readBand();
    void writeBand() override;
    // Cuts a run at the band's right edge; 0 when (x, y) is not held.
    int readableRun(int x, int y, int count);
    int writableRun(int x, int y, int count) const;
    uint8_t* alphaRow(int bandRow) {
        return m_layout.alphaRow ? m_alpha.data() + static_cast<size_t>(bandRow) * m_band.width()
                                 : nullptr;
    }
    void releaseCodec();
    // Any pixel form from a wide band, through its pixel map; 0 when (x, y) is not held.
    template <typename Px>
    int getWide(int x, int y, int count, Px* px, int* rowFlags);

    TiffFile m_tiff;
    TifLayoutRecord m_rec;
    PsThumbInfo m_thumb;
    TiffLayout m_layout;
    // One strip, tile or scanline in file layout; libtiff fills it, so it starts uncleared.
    std::unique_ptr<uint8_t[]> m_unit;
    size_t m_unitBytes = 0;
    std::vector<uint8_t> m_alpha;  // the band's alpha rows of an 8-bit CMYK file with alpha
    pixmap_t m_wideView;           // the band of a 16-bit file as a pixel map
    long m_lineBytes = 0;          // file bytes of one row of a unit
    int m_budgetKB = 2048;
    QuantizeInfo_t m_quant;
    bool m_writing = false;
};

TifIO& instance();

}  // namespace TIF_FILE
