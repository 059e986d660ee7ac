// WMF_FILE::WmfIO: Windows metafiles (with or without placeable header) and enhanced
// metafiles, read only. The picture is drawn by our own player at the size the transfer asks
// for; rows are RGB32_t whose alpha marks what the picture drew.
#pragma once

#include <memory>

#include "imgcore/formats/common/format_io.h"

class MetafilePicture;

namespace WMF_FILE {

class WmfIO : public FormatIO {
  public:
    WmfIO();
    ~WmfIO() override;

    int loadPreview(const char* path, void* target, ImgFileInfo_t* info, DIBmp* preview,
                    int type) override;
    int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type) override;
    int open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) override;
    int close() override;

    int getCaps(PixCaps_t& caps) override;
    int getImgInfo(int image, ImgInfo_t& img) override;
    int setInfo(int, const ImgInfo_t&, PixInfo_t&, const PixInfo_t&, int) override { return 0; }
    int srcArea(int image, const ImgInfo_t& img, RECT& dst, RECT& src) override;
    int beginImage(int image) override;
    int endImage(int) override { return 1; }
    int abort(int, const iXERR&) override { return 1; }
    int begin() override { return 1; }
    int end() override { return 1; }
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;

    // The description of a picture at 72 dpi: 1, or 0 when it has no size.
    static int readHeader(const MetafilePicture& picture, ImgFileInfo_t& info,
                          const FileInfo_t& facts, long dataOffset);

  private:
    // Made on first open: the player is in the GUI part, loaded only for a metafile.
    std::unique_ptr<MetafilePicture> m_picture;
};

WmfIO& instance();

}  // namespace WMF_FILE
