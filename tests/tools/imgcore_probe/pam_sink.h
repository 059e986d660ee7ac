// The probe's load sink: what a load delivers, as RGBA rows of a PAM file of the image's own
// depth (8 or 16 bits), written row by row as they arrive.
#pragma once

#include <vector>

#include "imgcore/core/pixio.h"
#include "tests/tools/imgcore_probe/pam.h"

class PamSink : public iPIXIO {
  public:
    using iPIXIO::putPix;
    explicit PamSink(const char* path) : m_path(path) {}

    // Makes the file appear at its path; false when it could not be written.
    bool finish() { return m_ready && !m_failed && m_out.finish(); }
    bool failed() const { return m_failed; }
    // Asks the load for this size (0: the file's own); the library resizes on the way.
    void setSize(int width, int height) { m_width = width, m_height = height; }

    int getCaps(PixCaps_t& caps) override;
    int dstArea(int, ImgInfo_t&, RECT& dst, RECT&) override;
    int setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t& src, int) override;
    int putPix(int x, int y, int count, const RGB32_t* px, int) override;
    int putPix(int x, int y, int count, const RGB64_t* px, int) override;

  private:
    template <typename Px>
    int store(int x, int y, int count, const Px* px, int maxval, int refused);

    const char* m_path;
    int m_width = 0, m_height = 0;
    PamWriter m_out;
    std::vector<uint8_t> m_row;
    bool m_ready = false;   // a file has been started
    bool m_failed = false;  // a write failed: the run ends as an I/O error
};
