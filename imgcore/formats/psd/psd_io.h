// PSD_FILE::PsdIO: Adobe Photoshop files (version 1), read only. Delivers the merged image, or
// the layers one by one (each with its mask as a second sub-image), bitmap, grey, indexed, RGB
// and CMYK at 8 or 16 bits; hands out the thumbnail resource as the preview.
#pragma once

#include <memory>

#include "imgcore/core/dibmp.h"
#include "imgcore/formats/common/format_io.h"
#include "imgcore/formats/psd/psd_records.h"

namespace PSD_FILE {

class PsdIO : public FormatIO {
  public:
    class PSD;
    class PSDRd;
    class PSDWr;

    PsdIO();
    ~PsdIO() override;

    DLGINFO* defLoadInfo(int optSize, DLGINFO* info, int type) override;
    DLGINFO* defSaveInfo(int optSize, DLGINFO* info, int type) override;
    int loadPreview(const char* path, void* target, ImgFileInfo_t* info, DIBmp* preview,
                    int type) override;
    int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type) override;
    int savePreview(const char* path, void* target, ImgFileInfo_t* info, DIBmp* preview,
                    int type) override;
    int open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) override;
    int close() override;

    int getCaps(PixCaps_t& caps) override;
    int getInfo(int image, int layer, PixInfo_t& info) override;
    int getImgInfo(int image, ImgInfo_t& info) override;
    int setInfo(int, const ImgInfo_t&, PixInfo_t&, const PixInfo_t&, int) override { return 1; }
    int discard(int) override { return 1; }
    int beginImage(int image) override;
    int endImage(int image) override;
    int abort(int image, const iXERR& err) override;
    int begin() override { return 1; }
    int end() override { return 1; }

    int getPix(int x, int y, int bits, int count, unsigned short* px, int* rowFlags) override;
    int getPix(int x, int y, int bits, int count, unsigned char* px, int* rowFlags) override;
    int getPix(int x, int y, int count, CMY80_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int putPix(int, int, int, int, const unsigned short*, int) override { return -1; }
    int putPix(int, int, int, int, const unsigned char*, int) override { return -1; }
    int putPix(int, int, int, const CMY80_t*, int) override { return -1; }
    int putPix(int, int, int, const CMY40_t*, int) override { return -1; }
    int putPix(int, int, int, const RGB64_t*, int) override { return -1; }
    int putPix(int, int, int, const RGB32_t*, int) override { return -1; }

  private:
    // The current block, or null when no transfer is open.
    const PSDBlock_t* currentBlock() const;
    // Steps 1-4 of every getPix form: the fill, the row flags and the band holding row y.
    // Answers the part of [x, x + count) inside the band's columns (first column, count),
    // count 0 when there is none; `fill` is the block's constant alpha.
    struct Run {
        int skip = 0, x = 0, count = 0;
    };
    Run prepareRun(int x, int y, int count, int* rowFlags, bool wide, int& fill);
    // The CMYK forms: CMY40_t from 8-bit CMYK blocks, CMY80_t from 16-bit ones.
    template <typename Ink>
    int getInkPix(int x, int y, int count, Ink* px, int* rowFlags);

    std::unique_ptr<PSD> m_codec;
    PSDInfo_t m_psd;
    DIBmp m_bandBmp;
    PSDSections_t m_sections;
    RGB32_t m_palette[256];
    int m_budgetKB = 2048;
    RECT m_src{}, m_dst{};
    RECT m_bandRect{};  // rows [top, bottom) of the source area decoded into the band
};

PsdIO& instance();

}  // namespace PSD_FILE
