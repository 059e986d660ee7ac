#pragma once
// The line buffer of a resizer for one pixel layout: a cache of four source rows keyed by
// row mod 4, and the working rows of the resampling kernel.
#include <climits>
#include <vector>

#include "imgcore/core/resample_kernel.h"
#include "imgcore/core/resize_filter.h"

// One cached source row: its number (INT32_MIN = empty), the flags the upstream gave
// (kept, not read) and its pixels.
template <class Pixel>
struct RowSlot {
    int32_t row = INT32_MIN;
    int flags = 0;
    std::vector<Pixel> px;
};

// The upstream's getPix of each layout; kind is passed to the grey forms only.
inline int getPixOf(iPIXIO& io, int x, int y, int kind, int count, unsigned char* px, int* f) {
    return io.getPix(x, y, kind, count, px, f);
}
inline int getPixOf(iPIXIO& io, int x, int y, int kind, int count, unsigned short* px, int* f) {
    return io.getPix(x, y, kind, count, px, f);
}
template <class Pixel>
int getPixOf(iPIXIO& io, int x, int y, int, int count, Pixel* px, int* f) {
    return io.getPix(x, y, count, px, f);
}

// Source row y, w pixels from column 0.
template <class Pixel>
int fetchSourceRow(iPIXIO& io, int y, int kind, int w, Pixel* px, int* f) {
    return getPixOf(io, 0, y, kind, w, px, f);
}

// Source rows above and below the image repeat the edge rows. Every lookup asks the
// progress's iUI first (1002 when cancelled); a refused row raises ImageLIB::Err 1003.
template <class Pixel>
class RowCache {
  public:
    RowCache(int w, int h, Progress_t& progress, iPIXIO& upstream);
    const Pixel* fetch(int r, int kind);

  private:
    int m_w, m_h;
    Progress_t& m_progress;
    iPIXIO& m_upstream;
    RowSlot<Pixel> m_slots[4];
};

// Code the row cache raises (and resizeRow catches) when the upstream refuses a row.
inline constexpr int RESIZE_ROW_REFUSED = 1003;

template <class Pixel>
class JQiFltResize::PIXBUF : public JQiFltResize::PIXBUF_t {
  public:
    PIXBUF(int w, int h, Progress_t& progress, iPIXIO& upstream)
        : cache(w, h, progress, upstream), rows(w) {}

    RowCache<Pixel> cache;
    ResampleRows<Pixel> rows;  // the intermediate row, its sums and counts
};
