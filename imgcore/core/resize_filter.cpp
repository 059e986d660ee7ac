/*
 * Answers pixel requests for a resized image one target row at a time, pulling source rows from
 * the upstream stage on demand. request either forwards the call or hands it to resizeRow, which
 * runs the resampling kernel with the row cache as its source. A refused source row crosses the
 * kernel as an exception and comes out as -1. The two axis maps must match the stored sizes, so
 * the constructor and setDstRect rebuild them together.
 */
#include "imgcore/core/resize_filter.h"

#include <algorithm>

#include "imgcore/core/color_reduce.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/imgio.h"
#include "imgcore/core/line_buffer.h"

JQiFltResize::PIXBUF_t::~PIXBUF_t() = default;

template <class Pixel>
RowCache<Pixel>::RowCache(int w, int h, Progress_t& progress, iPIXIO& upstream)
    : m_w(w), m_h(h), m_progress(progress), m_upstream(upstream) {
    for (RowSlot<Pixel>& s : m_slots) s.px.assign(static_cast<size_t>(w), Pixel{});
}

template <class Pixel>
const Pixel* RowCache<Pixel>::fetch(int r, int kind) {
    // Checked even for a cached row, so a long resize can be cancelled between source rows.
    if (m_progress.ui && !m_progress.ui->notCancelled()) throw ImageLIB::Err(IXERR_INTERRUPTED);
    // The kernel also asks for the row after the last one when it interpolates at the lower edge;
    // in a 10-row image row 10 becomes row 9.
    r = std::clamp(r, 0, m_h - 1);
    // Consecutive rows land in different slots, which keeps up to four returned pointers valid at
    // once. Row 5 replaces row 1, so a pointer must not be kept beyond the current target row.
    RowSlot<Pixel>& slot = m_slots[r & 3];
    if (slot.row != r) {
        slot.row = r;
        slot.flags = 0;
        if (fetchSourceRow(m_upstream, r, kind, m_w, slot.px.data(), &slot.flags) < 0) {
            slot.row = INT32_MIN;  // not cached: ask again next time
            throw ImageLIB::Err(RESIZE_ROW_REFUSED);
        }
    }
    return slot.px.data();
}

JQiFltResize::JQiFltResize(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
                           Progress_t& progress)
    : iFLT(caps, out, upstream, progress),
      m_dstW(m_outArea.width()),
      m_dstH(m_outArea.height()),
      m_srcW(m_upArea.width()),
      m_srcH(m_upArea.height()) {
    m_fx = buildMap(m_hmap, m_dstW, m_srcW);
    m_fy = buildMap(m_vmap, m_dstH, m_srcH);
}

JQiFltResize::~JQiFltResize() = default;

int JQiFltResize::setDstRect(const RECT& rect) {
    if (rect == m_outArea) return 1;
    m_outArea = rect;
    m_dstW = std::max(0, rect.width());
    m_dstH = std::max(0, rect.height());
    m_out.width = m_dstW;
    m_out.height = m_dstH;
    // Only the maps depend on the target size. The line buffer is sized by the source and stays
    // usable.
    m_fx = buildMap(m_hmap, m_dstW, m_srcW);
    m_fy = buildMap(m_vmap, m_dstH, m_srcH);
    return 1;
}

template <class Pixel>
int JQiFltResize::request(int x, int y, int kind, int count, Pixel* px, int* rowFlags) {
    if (!m_up.io) return -1;
    if ((m_dstW == m_srcW && m_dstH == m_srcH) || count == 0) {
        const int got = getPixOf(*m_up.io, x, y, kind, count, px, rowFlags);
        // A source without alpha is opaque whatever the upstream reported; the other flags are
        // kept.
        if (m_up.info.hasAlpha == 0 && rowFlags) *rowFlags |= ROW_OPAQUE;
        return got;
    }
    // Must come before the kernel, which turns count into an unsigned byte size for clearing px.
    if (count < 0) return count;
    // Nothing to sample, or a row outside the target: nothing is moved.
    if (m_srcW <= 0 || m_srcH <= 0 || y < 0 || y >= m_dstH) return 0;
    auto* buf = dynamic_cast<PIXBUF<Pixel>*>(m_buf.get());
    if (!buf) {  // first request, or a request of another layout: (re)make the line buffer
        // Frees the old layout's rows before the new ones are allocated, so both never exist
        // together.
        m_buf.reset();
        auto made = std::make_unique<PIXBUF<Pixel>>(m_srcW, m_srcH, *m_prog, *m_up.io);
        buf = made.get();
        m_buf = std::move(made);
    }
    return resizeRow(y, kind, count, px, rowFlags, *buf);
}

template <class Pixel>
int JQiFltResize::resizeRow(int y, int kind, int count, Pixel* px, int* rowFlags,
                            PIXBUF<Pixel>& buf) {
    const ResampleGeometry g{m_srcW, m_srcH, m_dstW, m_dstH, m_fx, m_fy, &m_hmap, &m_vmap};
    const bool aware = m_up.info.hasAlpha != 0;
    try {
        const int flags =
            buf.rows.run(g, aware, y, count, px, [&](int r) { return buf.cache.fetch(r, kind); });
        if (rowFlags) *rowFlags = flags;
        // count is answered even beyond the target width: for 120 pixels of a 100-pixel row, the
        // last 20 are zero.
        return count;
    } catch (const ImageLIB::Err& e) {
        // Other errors, such as a cancellation, pass on to the caller. The kernel fetches its
        // source rows before it writes px, so a refusal leaves px and rowFlags untouched.
        if (e.xerr() != RESIZE_ROW_REFUSED) throw;
        return -1;
    }
}

int JQiFltResize::getPix(int x, int y, int bits, int count, unsigned short* px, int* rowFlags) {
    return request(x, y, bits, count, px, rowFlags);
}
int JQiFltResize::getPix(int x, int y, int bits, int count, unsigned char* px, int* rowFlags) {
    return request(x, y, bits, count, px, rowFlags);
}
// The colour forms pass 0 as kind because the pixel type already fixes the layout.
int JQiFltResize::getPix(int x, int y, int count, CMY80_t* px, int* rowFlags) {
    return request(x, y, 0, count, px, rowFlags);
}
int JQiFltResize::getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) {
    return request(x, y, 0, count, px, rowFlags);
}
int JQiFltResize::getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) {
    return request(x, y, 0, count, px, rowFlags);
}
int JQiFltResize::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    return request(x, y, 0, count, px, rowFlags);
}

std::unique_ptr<iFLT> makeResizeFilter(const PixCaps_t& caps, const PixInfo_t& out,
                                       const PixLink_t& upstream, Progress_t& progress) {
    return std::make_unique<JQiFltResize>(caps, out, upstream, progress);
}
