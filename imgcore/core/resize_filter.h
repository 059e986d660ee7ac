#pragma once
// JQiFltResize: the stage that changes the image size. It forwards every call unchanged when
// the target size equals the source size; otherwise it streams: it holds four source rows,
// one intermediate row and one row of sums, all as wide as the source, never the image.
// Rows may be asked for in any order; each is computed on its own from the two maps.
#include <memory>

#include "imgcore/core/filter.h"
#include "imgcore/core/resample_map.h"

class JQiFltResize : public iFLT {
  public:
    // Base of the line buffers (one per pixel layout, made on the first resampled request).
    class PIXBUF_t {
      public:
        virtual ~PIXBUF_t();
    };
    template <class Pixel>
    class PIXBUF;

    // Target size from out, source size from the upstream.
    JQiFltResize(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
                 Progress_t& progress);
    ~JQiFltResize() override;

    using iFLT::getPix;
    int getPix(int x, int y, int bits, int count, unsigned short* px, int* rowFlags) override;
    int getPix(int x, int y, int bits, int count, unsigned char* px, int* rowFlags) override;
    int getPix(int x, int y, int count, CMY80_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    // A resizer is pulled by the stage behind it, never run.
    int run(const PixLink_t&, XferPath) override { return 1; }

    // Makes rect the output area (maps rebuilt against the unchanged source); always 1.
    int setDstRect(const RECT& rect);

    // Map of one axis for target length n over source length s; answers the factor (1 or 2).
    static int buildMap(ResampleMap& map, int n, int s) { return buildResampleMap(map, n, s); }

    int targetWidth() const { return m_dstW; }
    int targetHeight() const { return m_dstH; }
    int horizontalFactor() const { return m_fx; }
    int verticalFactor() const { return m_fy; }
    bool hasLineBuffer() const { return m_buf != nullptr; }

  private:
    // Forward or resample one request of any layout; kind is the grey forms' `bits`.
    template <class Pixel>
    int request(int x, int y, int kind, int count, Pixel* px, int* rowFlags);
    // One target row through the line buffer; -1 when the upstream refused a source row.
    template <class Pixel>
    int resizeRow(int y, int kind, int count, Pixel* px, int* rowFlags, PIXBUF<Pixel>& buf);

    int m_dstW, m_dstH;  // target size (the output area)
    int m_srcW, m_srcH;  // source size (the upstream area)
    int m_fx = 1, m_fy = 1;
    ResampleMap m_hmap, m_vmap;
    std::unique_ptr<PIXBUF_t> m_buf;
};
