// The probe's load sink: what a load delivers, as RGBA rows of a PAM file of the image's own
// depth (8 or 16 bits), written row by row as they arrive (RGB rows of a binary PPM when the
// path ends in .ppm). Asked for one image of a layered
// file, it takes every image and sub-image the file offers, writes the chosen one and notes
// the facts of all.
#pragma once

#include <string>
#include <vector>

#include "imgcore/core/pixio.h"
#include "tests/tools/imgcore_probe/pam.h"

// What a load said of one of its images (its first sub-image).
struct ImageFacts {
    int index = 0;
    std::string name;  // as the library gives it (CP932)
    RECT area{};
    int blendMode = 0, opacity = 0, visible = 0, subImages = 0;
};

class PamSink : public iPIXIO {
  public:
    using iPIXIO::putPix;
    // A null path writes nothing: the sink only gathers the facts of the images.
    explicit PamSink(const char* path) : m_path(path) {}

    // Makes the file appear at its path; false when it could not be written.
    bool finish() { return m_ready && !m_failed && m_out.finish(); }
    bool failed() const { return m_failed; }
    // Asks the load for this size (0: the file's own); the library resizes on the way.
    void setSize(int width, int height) { m_width = width, m_height = height; }
    // Takes every image and sub-image (a layer's mask is sub-image 1) and writes this one.
    void select(int image, int sub) { m_layered = true, m_image = image, m_sub = sub; }
    // Takes every image and sub-image and writes none.
    void listAll() { m_layered = true, m_path = nullptr; }
    bool found() const { return m_found; }  // the image to write was delivered
    const std::vector<ImageFacts>& images() const { return m_images; }

    int getCaps(PixCaps_t& caps) override;
    int dstArea(int, ImgInfo_t&, RECT& dst, RECT&) override;
    int setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t& src, int) override;
    int putPix(int x, int y, int count, const RGB32_t* px, int) override;
    int putPix(int x, int y, int count, const RGB64_t* px, int) override;
    // Mask samples (PIXBITS_KIND12), written as grey.
    int putPix(int x, int y, int bits, int count, const unsigned char* px, int) override;

  private:
    template <typename Px>
    int store(int x, int y, int count, const Px* px, int maxval, int refused);
    bool wanted() const { return !m_layered || (m_current == m_image && m_layer == m_sub); }

    const char* m_path;
    int m_width = 0, m_height = 0;
    bool m_layered = false;      // every image and sub-image is taken
    int m_image = 0, m_sub = 0;  // the one written when layered
    int m_current = -1;          // the image being delivered
    int m_layer = 0;             // its sub-image (the engine walks them in order)
    bool m_writing = false;      // the image being delivered goes to the file
    bool m_found = false;
    std::vector<ImageFacts> m_images;
    PamWriter m_out;
    std::vector<uint8_t> m_row;
    bool m_ready = false;   // a file has been started
    bool m_failed = false;  // a write failed: the run ends as an I/O error
};
