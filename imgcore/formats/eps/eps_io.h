// EPS_FILE::EpsIO: Encapsulated PostScript files that carry a raster image. Reading takes the
// DSC comments ("%ImageData", "%PhotoImpact", Paint Shop Pro's psppic) and decodes the samples
// as hexadecimal text or binary bytes, after an optional DOS EPS header; writing puts out a
// fixed set of comments, a small prolog and the samples one channel per line.
#pragma once

#include <memory>
#include <string>

#include "imgcore/core/pixmap.h"
#include "imgcore/formats/common/format_io.h"
#include "imgcore/formats/eps/eps_dsc.h"

namespace EPS_FILE {

// Save option record: the common header, then these bytes.
inline constexpr int kSaveSize = 14;
enum SaveOption : int {
    OPT_PREVIEW = 10,    // 0 none, 1 TIFF 1-bit, 2 TIFF 8-bit
    OPT_ENCODING = 11,   // 0 hexadecimal text, 1 binary
    OPT_LINE_END = 12,   // 0 CR LF, 1 CR, 2 LF
    OPT_ROW_ORDER = 13,  // 0 top row first, 1 bottom row first
};

// The EPS part of the file record.
struct EpsFileData {
    long psStart = 0;     // where the PostScript part begins
    long psLength = 0;    // file length minus psStart
    DosEpsHeader dos;     // cleared when the file has none
    long tiffOffset = 0;  // the preview's TIFF in the file; 0 none
    EpsImageDesc desc;
};

class EpsIO : public FormatIO {
  public:
    class EPS;
    class EPSRd;
    class EPSWr;
    class EPSWp;

    EpsIO();
    ~EpsIO() override;

    DLGINFO* defSaveInfo(int optSize, DLGINFO* info, int type) override;
    // The TIFF preview of a DOS EPS file into `preview` (left as it is when there is none).
    int loadPreview(const char* path, void* target, ImgFileInfo_t* info, DIBmp* preview,
                    int type) override;
    int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type) override;
    int open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) override;
    int close() override;

    int getCaps(PixCaps_t& caps) override;
    int setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                int allOpaque) override;
    int dstArea(int image, ImgInfo_t& img, RECT& dst, RECT& src) override;
    int begin() override { return 1; }
    int end() override { return 1; }
    int beginImage(int image) override;
    int endImage(int image) override;
    int abort(int image, const iXERR& err) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) override;
    int putPix(int x, int y, int count, const RGB32_t* px, int rowFlags) override;
    int putPix(int x, int y, int count, const CMY40_t* px, int rowFlags) override;
    int putPix(int x, int y, int bits, int count, const unsigned char* px, int rowFlags) override;

    // Reads the head of the file from `base` (or 128 bytes on): 1 with the record filled, or
    // 0 with `error` naming the reason when there is one.
    static int readHeader(JQstdio& io, ImgFileInfo_t& info, EpsFileData& data, const char*& error,
                          long base);
    // Why the last readInfo refused its file (null: no reason given).
    const char* lastError() const { return m_error; }
    const char* readInfoError() override { return m_error; }

  private:
    // Band rows of a transfer: all of them, or what the budget allows once the image is
    // larger than `whole` bytes (at least 64 KB worth).
    int bandRows(long whole) const;
    // Makes the band of the record's layout and the pixel map that reads and writes it.
    void makeBand(int rows);
    void writeBand() override;
    template <typename Px>
    int getRow(int x, int y, int count, Px* px, int* rowFlags);
    template <typename Put>
    int putRow(int y, Put&& put);

    std::unique_ptr<EPS> m_coder;
    EpsFileData m_eps;
    pixmap_t m_map;  // the band seen through the record's layout
    int m_budgetKB = 512;
    bool m_previewPending = false;
    uint8_t m_opt[4] = {};   // preview, encoding, line end, row order of the save
    std::string m_title;  // the saved file's name part
    QuantizeInfo_t m_quant;  // the preview's palette
    const char* m_error = nullptr;
};

EpsIO& instance();

}  // namespace EPS_FILE
