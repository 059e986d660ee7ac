// PCD_FILE::PcdIO: Kodak Photo CD image pacs, read only: one of the five resolutions, in
// colour or grey, turned upright by the pac's orientation. The file is mapped, not streamed.
#pragma once

#include <memory>

#include "imgcore/formats/common/format_io.h"
#include "imgcore/formats/pcd/pcd_decoder.h"

namespace PCD_FILE {

class PcdIO : public FormatIO {
  public:
    PcdIO();
    ~PcdIO() override;

    DLGINFO* defLoadInfo(int optSize, DLGINFO* info, int type) override;
    int loadPreview(const char* path, void* target, ImgFileInfo_t* info, DIBmp* preview,
                    int type) override;
    int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type) override;
    int open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) override;
    int close() override;

    int getCaps(PixCaps_t& caps) override;
    int getImgInfo(int image, ImgInfo_t& img) override;
    int setInfo(int, const ImgInfo_t&, PixInfo_t&, const PixInfo_t&, int) override { return 0; }
    int beginImage(int image) override;
    int endImage(int) override { return 1; }
    int abort(int, const iXERR&) override { return 1; }
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int begin() override { return 1; }
    int end() override { return 1; }
    int srcArea(int image, const ImgInfo_t& img, RECT& dst, RECT& src) override;

    // The resolution number and grey flag the transfer delivers (after getImgInfo).
    int resolution() const { return m_resolution; }
    bool grey() const { return m_grey; }

  private:
    class PCD;
    class PCDRd;
    // Fills `info` for the largest resolution of the open decoder.
    static void describePac(const PCDDecoder& d, ImgFileInfo_t& info);
    void deliver(const PcdChoice& c);

    PCDDecoder m_decoder;
    std::unique_ptr<PCD> m_codec;
    int m_resolution = 0;
    bool m_grey = false;
    std::vector<RGB32_t> m_row;
};

PcdIO& instance();

}  // namespace PCD_FILE
