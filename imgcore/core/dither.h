#pragma once
// The dither stages: each turns RGB32_t rows of its upstream into palette indices (or packed
// 1-bit rows, a set bit = dark) for the palette of a QuantizeInfo_t, by nearest-colour mapping
// or by error diffusion, and handles transparent pixels. JQiFltDither picks one of the six by
// the palette record and hands the requests to it.
#include <memory>
#include <vector>

#include "imgcore/core/color_reduce.h"
#include "imgcore/core/exact_palette.h"
#include "imgcore/core/filter.h"

class JQiDITHER : public iFLT {
  public:
    JQiDITHER(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
              Progress_t& progress);
    ~JQiDITHER() override;

    using iFLT::getPix;
    // One index per pixel (mono: packed bits); `bits` is not looked at.
    int getPix(int x, int y, int bits, int count, unsigned char* px, int* rowFlags) override;
    // The chosen entry's colour, or 0x00FFFFFF for a fully transparent pixel.
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int run(const PixLink_t&, XferPath) override { return 1; }

    int setup(const QuantizeInfo_t* record, RGB32_t background);
    // For the colour dithers, after setup: when every pixel of the upstream (fully transparent
    // ones aside, with a transparent entry) is worked into a colour the palette holds exactly,
    // each pixel gets that entry and no error travels. Reads the upstream once, up to the first
    // pixel that is not such a colour, so a photo costs a few pixels.
    void keepExactColours();

    // Marks a pixel that had alpha 0 in a choice.
    static constexpr uint16_t kTransparent = 0x100;

  protected:
    // Fills choice[0..n) for row y: an index (mono: 1 dark, 0 light), plus kTransparent for
    // pixels with alpha 0. `opaque` says the row carries no meaningful alpha.
    virtual void choose(const RGB32_t* row, int n, int y, bool opaque, uint16_t* choice) = 0;

    // The colour a pixel is worked as: background for alpha 0, composited for 1..254.
    RGB32_t workColour(RGB32_t p, bool opaque) const;
    // The grey a pixel is worked as, by the same rules.
    int workGrey(RGB32_t p, bool opaque) const;
    // The colour dithers' choices while m_exact holds: each pixel's own entry.
    void chooseExact(const RGB32_t* row, int n, bool opaque, uint16_t* choice) const;

    bool m_mono = false;          // choices are 1 dark, 0 light (set by the mono dithers)
    bool m_packed = false;        // mono rows go out as packed bits
    int m_width = 0;              // upstream width
    int m_transparentIndex = -1;  // from the record
    bool m_noAlpha = false;       // the upstream's alpha means nothing
    RGB32_t m_background{0xFF, 0xFF, 0xFF, 0xFF};
    int m_backgroundGrey = 255;
    static constexpr RGB32_t kTransparentOut{0xFF, 0xFF, 0xFF, 0x00};
    std::vector<uint8_t> m_nearest;  // 32768 cells
    RGB32_t m_palette[256];
    uint8_t m_grey[256] = {};
    std::vector<RGB32_t> m_row;
    std::vector<uint16_t> m_choice;
    ExactPalette m_exactPalette;
    bool m_exact = false;  // the picture holds only palette colours (keepExactColours)

  private:
    bool upstreamHoldsOnlyPaletteColours();
    // Reads row y (cut to the upstream width) and fills m_choice; answers the pixel count.
    int chooseRow(int x, int y, int count, int* rowFlags);
};

class JQiDITHER_NONE : public JQiDITHER {
  public:
    using JQiDITHER::JQiDITHER;
};

class JQiDITHER_NONE_GRAY : public JQiDITHER_NONE {
  public:
    using JQiDITHER_NONE::JQiDITHER_NONE;

  protected:
    void choose(const RGB32_t* row, int n, int y, bool opaque, uint16_t* choice) override;
};

class JQiDITHER_NONE_MONO : public JQiDITHER_NONE {
  public:
    // packed: deliver 1-bit rows; otherwise one byte per pixel, 0 dark and 1 light.
    JQiDITHER_NONE_MONO(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
                        Progress_t& progress, bool packed);

  protected:
    void choose(const RGB32_t* row, int n, int y, bool opaque, uint16_t* choice) override;
};

class JQiDITHER_NONE_RGB : public JQiDITHER_NONE {
  public:
    using JQiDITHER_NONE::JQiDITHER_NONE;

  protected:
    void choose(const RGB32_t* row, int n, int y, bool opaque, uint16_t* choice) override;
};

// Error diffusion: half the error to the next pixel of the row, a quarter, an eighth and an
// eighth to x - 1, x, x + 1 of the next row. Rows must be asked for once each, in order.
class JQiDITHER_DIFFUSE : public JQiDITHER {
  public:
    JQiDITHER_DIFFUSE(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
                      Progress_t& progress);

  protected:
    // Error of pixel x, channel c: [3 (x + 1) + c]; one-channel dithers use [x + 1].
    std::vector<int> m_cur, m_next;
    void nextRow();
};

class JQiDITHER_DIFFUSE_GRAY : public JQiDITHER_DIFFUSE {
  public:
    using JQiDITHER_DIFFUSE::JQiDITHER_DIFFUSE;

  protected:
    void choose(const RGB32_t* row, int n, int y, bool opaque, uint16_t* choice) override;
};

class JQiDITHER_DIFFUSE_MONO : public JQiDITHER_DIFFUSE {
  public:
    JQiDITHER_DIFFUSE_MONO(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
                           Progress_t& progress, bool packed);

  protected:
    void choose(const RGB32_t* row, int n, int y, bool opaque, uint16_t* choice) override;
};

class JQiDITHER_DIFFUSE_RGB : public JQiDITHER_DIFFUSE {
  public:
    using JQiDITHER_DIFFUSE::JQiDITHER_DIFFUSE;

  protected:
    void choose(const RGB32_t* row, int n, int y, bool opaque, uint16_t* choice) override;
};

// The stage the engine builds. Its output is 8-bit indexed, or 1-bit mono for QUANT_MONO.
class JQiFltDither : public iFLT {
  public:
    JQiFltDither(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
                 Progress_t& progress);
    ~JQiFltDither() override;

    using iFLT::getPix;
    int getPix(int x, int y, int bits, int count, unsigned char* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int run(const PixLink_t&, XferPath) override { return 1; }

    // mode 0 none, 2 error diffusion; replaces any earlier inner dither.
    int setup(int mode, const QuantizeInfo_t* record, const COLOR_t& background);

  private:
    int m_mode = 0;
    std::unique_ptr<JQiDITHER> m_dither;
    COLOR_t m_background;
};
