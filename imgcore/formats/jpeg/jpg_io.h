// JPG_FILE::JpgIO: JPEG through libjpeg(-turbo). Reads grey, YCbCr/RGB and CMYK/YCCK,
// baseline or progressive; writes grey, RGB and (Adobe-inverted) CMYK, baseline or
// progressive. The header and embedded thumbnails are parsed here without libjpeg.
// libjpeg never sees a C++ exception: its errors longjmp back into the small C-style
// wrappers of jpg_lib, and the handler throws from its own frames.
#pragma once

#include <memory>
#include <vector>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/formats/common/byte_reader.h"
#include "imgcore/formats/common/format_io.h"

struct JpgDecoder;
struct JpgEncoder;

namespace JPG_FILE {

inline constexpr int kLoadSize = 11;  // byte 10: grey conversion
inline constexpr int kSaveSize =
    28;  // preset, progressive, CMYK->RGB, 5 x (quality, smoothing, sampling)

struct Preset {
    const char* text;
    int quality, smoothing, sampling;
};
IMGCORE_API extern const Preset jpgPresetTable[5];
struct Sampling {
    const char* text;
    int code;
};
IMGCORE_API extern const Sampling jpgSamplingTable[3];

// The JPEG part of the description record.
struct JpgRecord {
    int process = 0;  // 2 sequential, 3 progressive
    int quality = 0, smoothing = 0;
    int components = 0;
    int samplingCode = 0;
    uint8_t hFactor[10] = {}, vFactor[10] = {};
    PsThumbInfo thumb;
};

class JpgIO : public FormatIO {
  public:
    JpgIO();
    ~JpgIO() override;

    DLGINFO* defLoadInfo(int optSize, DLGINFO* info, int type) override;
    DLGINFO* defSaveInfo(int optSize, DLGINFO* info, int type) override;
    int loadPreview(const char* path, void* target, ImgFileInfo_t* info, DIBmp* preview,
                    int type) override;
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
    int getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) override;
    int putPix(int x, int y, int count, const RGB32_t* px, int rowFlags) override;
    int putPix(int x, int y, int count, const CMY40_t* px, int rowFlags) override;
    int begin() override { return 1; }
    int end() override { return 1; }

    // Describes the JPEG stream at `start`: 1 when it has a usable frame.
    static int readHeader(ByteReader& rd, ImgFileInfo_t& info, JpgRecord& rec, long start);

    // True while an option panel holds the load record (the file dialog's preview).
    IMGCORE_API static bool panelHoldsLoadRecord;

  private:
    int bandRows(long threshold, long budgetKB) const;
    // The band in the model's layout, up to `rows` rows (m_rows: those made).
    bool createBand(int rows);
    // Moves the band to start at row `top`; its rows are decoded as they are reached, so
    // each row is handed on while it is still in the cache.
    void readBand(int top);
    // Decodes the band's rows up to `rows`, in order.
    void fillBand(int rows);
    // Brings row y into the band for reading; false when it cannot be had.
    bool holdRow(int y);
    void writeBand() override;
    void destroyCodec();
    [[noreturn]] void raise(int code, bool writing);

    JpgRecord m_rec;
    JpgDecoder* m_dec = nullptr;
    JpgEncoder* m_enc = nullptr;
    std::vector<uint8_t> m_row;
    int m_space = 0;  // the JpgRows layout libjpeg delivers (0 before an image)
    long m_budget = 1024;
    int m_rows = 0;    // rows per band
    int m_filled = 0;  // reading: rows of the band decoded so far
};

JpgIO& instance();

}  // namespace JPG_FILE
