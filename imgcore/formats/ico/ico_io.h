// ICO_FILE::IcoIO: Windows icons and cursors, read only. The picture that best fits the
// wanted size is rendered into a 32-bit bitmap with the AND mask's transparency.
#pragma once

#include <vector>

#include "imgcore/formats/common/format_io.h"

namespace ICO_FILE {

// The whole file in memory; every offset and size is checked against it.
class IconFile {
  public:
    struct Choice {
        int count = 0, index = 0, bits = 0, width = 0, height = 0;
    };
    int open(const char* path);
    int openBytes(const uint8_t* data, size_t size);  // the same over memory
    void close();
    int chooseEntry(Choice& out, int wanted) const;
    // Renders entry `index` as top-down B,G,R,A rows of width x height into `out`.
    int render(int index, std::vector<RGB32_t>& out, int& width, int& height) const;
    int count() const { return m_count; }

    static constexpr size_t kMaxFile = 64u << 20;

  private:
    // The image header of an entry, checked to lie inside the file; null when it does not.
    const uint8_t* image(int index) const;

    std::vector<uint8_t> m_data;
    int m_count = 0;
};

class IcoIO : public FormatIO {
  public:
    IcoIO();
    ~IcoIO() override;

    int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type) override;
    int open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) override;
    int close() override;

    int getCaps(PixCaps_t& caps) override;
    int setInfo(int, const ImgInfo_t&, PixInfo_t&, const PixInfo_t&, int) override { return 0; }
    int srcArea(int image, const ImgInfo_t& img, RECT& dst, RECT& src) override;
    int beginImage(int image) override;
    int endImage(int) override { return 1; }
    int abort(int, const iXERR&) override { return 1; }
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int begin() override { return 1; }
    int end() override { return 1; }

    static int readHeader(const IconFile& file, ImgFileInfo_t& info, int& chosen);

  private:
    IconFile m_file;
    int m_chosen = 0;
    std::vector<RGB32_t> m_image;
    int m_w = 0, m_h = 0;
};

IcoIO& instance();

}  // namespace ICO_FILE
