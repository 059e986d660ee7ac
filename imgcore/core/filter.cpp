/*
 * Supplies what the filter stages share: pass-through reads, progress with cancellation, alpha
 * blending and the choice of row layout. selectPath and selectScanPath test the ends with
 * zero-length calls, and the path they return is what a stage's run takes. Stages chain through
 * m_up, so a forwarded read goes up from stage to stage. The Progress_t is shared by pointer, and
 * an interrupt leaves run as an exception, not as a return value.
 */
#include "imgcore/core/filter.h"

#include <cstdint>

#include "imgcore/core/imgio.h"

int orientationCopyBits(int orientation) {
    switch (orientation) {
        case 1:
            return COPY_MIRROR;
        case 2:
            return COPY_FLIP;
        case 3:
            return COPY_FLIP | COPY_MIRROR;
        default:
            return 0;
    }
}

iFLT::iFLT(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
           Progress_t& progress)
    : m_prog(&progress),
      m_up(upstream),
      m_upArea{0, 0, upstream.info.width, upstream.info.height},
      m_out(out),
      m_outArea{0, 0, out.width, out.height},
      m_caps(caps) {}

iFLT::~iFLT() = default;

// A count of 0 is the probe sent by selectPath. It is answered with 0 here, so a stage that keeps
// this method accepts the layout without asking its upstream.
int iFLT::getPix(int x, int y, int bits, int count, unsigned short* px, int* rowFlags) {
    return count > 0 ? m_up.io->getPix(x, y, bits, count, px, rowFlags) : count;
}
int iFLT::getPix(int x, int y, int bits, int count, unsigned char* px, int* rowFlags) {
    return count > 0 ? m_up.io->getPix(x, y, bits, count, px, rowFlags) : count;
}
int iFLT::getPix(int x, int y, int count, CMY80_t* px, int* rowFlags) {
    return count > 0 ? m_up.io->getPix(x, y, count, px, rowFlags) : count;
}
int iFLT::getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) {
    return count > 0 ? m_up.io->getPix(x, y, count, px, rowFlags) : count;
}
int iFLT::getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) {
    return count > 0 ? m_up.io->getPix(x, y, count, px, rowFlags) : count;
}
int iFLT::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    return count > 0 ? m_up.io->getPix(x, y, count, px, rowFlags) : count;
}

void iFLT::progress(int done) {
    Progress_t& p = *m_prog;
    p.done = done;
    // Maps rows to the span low..high: with low 20, high 60 and total 200, done 50 gives 20 + 40 *
    // 50 / 200 = 30. A total of 0 or less gives high and avoids a division by zero.
    int pct = (p.done == p.total || p.total <= 0)
                  ? p.high
                  : p.low + int(int64_t(p.high - p.low) * p.done / p.total);
    if (pct == p.lastSent) return;
    int goOn = p.ui ? p.ui->progress(pct) : 1;
    p.lastSent = pct;
    if (!goOn) throw iXERR(IXERR_INTERRUPTED, nullptr);
}

namespace {

// 64-bit products: alpha times a difference of 16-bit samples passes what an int holds.
template <typename T>
T blend(T c, T bg, int a, int max) {
    // The division truncates toward zero, so the result stays between bg and c: c 200 over bg 100
    // at alpha 128 of 255 gives 100 + 12800 / 255 = 150.
    return static_cast<T>(int64_t(bg) + (int64_t(a) * (int64_t(c) - int64_t(bg))) / max);
}

// A pixel over the background at alpha a of max; the result is opaque.
template <typename P>
P overRGB(P px, P bg, int max) {
    if (px.a == 0) return bg;
    if (px.a == max) return px;
    using S = decltype(px.a);
    // The braces fill the fields in declaration order, so the list must keep to b, g, r, a.
    return {blend(px.b, bg.b, px.a, max), blend(px.g, bg.g, px.a, max),
            blend(px.r, bg.r, px.a, max), static_cast<S>(max)};
}

template <typename P>
P overCMY(P px, P bg, int max) {
    if (px.a == 0) return bg;
    if (px.a == max) return px;
    using S = decltype(px.a);
    return {blend(px.k, bg.k, px.a, max), blend(px.y, bg.y, px.a, max),
            blend(px.m, bg.m, px.a, max), blend(px.c, bg.c, px.a, max), static_cast<S>(max)};
}

}  // namespace

RGB32_t iFLT::compositeRGB32(RGB32_t px, RGB32_t bg) {
    return overRGB(px, bg, 255);
}

RGB64_t iFLT::compositeRGB64(RGB64_t px, RGB64_t bg) {
    return overRGB(px, bg, 0xFFFF);
}

CMY40_t iFLT::compositeCMY40(CMY40_t px, CMY40_t bg) {
    return overCMY(px, bg, 255);
}

CMY80_t iFLT::compositeCMY80(CMY80_t px, CMY80_t bg) {
    return overCMY(px, bg, 0xFFFF);
}

int iFLT::blendGrey(int v, int bg, int a) {
    if (a == 0) return bg;
    if (a > 254) return v;
    return bg + ((v - bg) * a) / 255;
}

namespace {

// A layout counts as supported when both ends answer 0 to a transfer of no pixels. The dummy
// sample only supplies a valid pointer.
bool probeBytes(const PixLink_t& sink, const PixLink_t& src, int bits) {
    unsigned char b = 0;
    int f = 0;
    return sink.io->putPix(0, 0, bits, 0, &b, 0) == 0 && src.io->getPix(0, 0, bits, 0, &b, &f) == 0;
}

template <typename T>
bool probe(const PixLink_t& sink, const PixLink_t& src) {
    T px{};
    int f = 0;
    return sink.io->putPix(0, 0, 0, &px, 0) == 0 && src.io->getPix(0, 0, 0, &px, &f) == 0;
}

}  // namespace

XferPath selectPath(const PixLink_t& sink, const PixLink_t& src, const PixCaps_t& caps) {
    const PixInfo_t& d = sink.info;
    const PixInfo_t& s = src.info;
    // The 32-bit RGB form is the fallback and is not probed. Each later test that passes
    // overwrites the path, so the order of the tests is their priority.
    XferPath path = PATH_RGB32;
    if (d.model == PIXMODEL_MONO && s.model == PIXMODEL_MONO && d.bitsPerPixel == 1 &&
        s.bitsPerPixel == 1 && probeBytes(sink, src, PIXBITS_MONO))
        path = PATH_MONO1;
    if (d.model == PIXMODEL_INDEXED && s.model == PIXMODEL_INDEXED && d.bitsPerPixel == 8 &&
        s.bitsPerPixel == 8 && probeBytes(sink, src, PIXBITS_INDEX))
        path = PATH_INDEXED8;
    if ((caps.flags & 0x800) && d.model == PIXMODEL_KIND12 && s.model == PIXMODEL_KIND12 &&
        d.bitsPerPixel == 8 && s.bitsPerPixel == 8 && probeBytes(sink, src, PIXBITS_KIND12))
        path = PATH_KIND12;
    if ((caps.flags & 0x20) && d.model == PIXMODEL_CMYK &&
        (s.model == PIXMODEL_CMYK || s.model == PIXMODEL_GREY)) {
        // The 16-bit ink form needs the agreed limit and both ends at 16 bits. Other depths try
        // the 8-bit form, and a failed probe leaves the RGB fallback.
        if (caps.maxBitsPerSample >= 16 && d.bitsPerSample == 16 && s.bitsPerSample == 16) {
            if (probe<CMY80_t>(sink, src)) path = PATH_CMY80;
        } else if (probe<CMY40_t>(sink, src)) {
            path = PATH_CMY40;
        }
    }
    if (caps.maxBitsPerSample >= 16 && d.model == PIXMODEL_RGB &&
        (s.model == PIXMODEL_RGB || s.model == PIXMODEL_GREY) && d.bitsPerSample == 16 &&
        s.bitsPerSample == 16 && probe<RGB64_t>(sink, src))
        path = PATH_RGB64;
    return path;
}

XferPath selectScanPath(const PixLink_t& sink, const PixLink_t& src, const PixCaps_t& caps,
                        int purpose) {
    // The ordinary choice comes first because it fixes the sample size: 8-bit paths probe the
    // alpha channel with bytes, 16-bit ones with words. A source that refuses keeps the colour
    // path, and its alpha is then read from whole pixels.
    XferPath path = selectPath(sink, src, caps);
    if (purpose != 9) return path;
    int f = 0;
    if (path == PATH_RGB32 || path == PATH_CMY40 || path == PATH_INDEXED8 || path == PATH_MONO1) {
        unsigned char b = 0;
        if (src.io->getPix(0, 0, PIXBITS_ALPHA, 0, &b, &f) == 0) path = PATH_ALPHA8;
    } else if (path == PATH_RGB64 || path == PATH_CMY80) {
        unsigned short w = 0;
        if (src.io->getPix(0, 0, PIXBITS_ALPHA, 0, &w, &f) == 0) path = PATH_ALPHA16;
    }
    return path;
}
