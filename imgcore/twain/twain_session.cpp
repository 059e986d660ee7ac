/*
 * Moves scanned images from the W32Twain source into an iPIXIO sink. There are two ways in: open
 * followed by xfer handles one image per call under a limit, while acquire enables the source,
 * waits, runs transferAll over the pending images and puts everything back. Both end in
 * transferImage, which settles the sizes with source and sink, copies the rows and cleans up both
 * ends on failure. The state held by W32Twain carries over between calls and decides what open may
 * do next.
 */
#include "imgcore/twain/twain_session.h"

#include <cstdio>

#include "imgcore/core/color_reduce.h"
#include "imgcore/core/filter.h"
#include "imgcore/core/flt_copy.h"
#include "imgcore/core/imgio.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/core/resize_filter.h"
#include "imgcore/twain/twain_lib.h"

namespace {

// Swallows whatever f throws, so that one failing cleanup step neither stops the next nor replaces
// the error already on its way out.
template <typename F>
void twainQuietly(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

// The outer handler of both transfer forms: an interruption is no error; other library
// errors leave as TwainLIB::Err with their code and text.
template <typename F>
int twainInterruptible(int interrupted, F&& body) {
    try {
        return body();
    } catch (const TwainLIB::Err& e) {
        // TwainLIB::Err derives from iXERR, so its handler has to come first; it is rethrown as it
        // is and not wrapped a second time.
        if (e.xerr() == IXERR_INTERRUPTED) return interrupted;
        throw;
    } catch (const iXERR& e) {
        if (e.xerr() == IXERR_INTERRUPTED) return interrupted;
        throw TwainLIB::Err(e.xerr(), e.xmsg());
    }
}

}  // namespace

int TwainSession::negotiateMode(int mode) {
    // Asking for memory (2) from a source that offers native and memory (3) gives 2; from a
    // native-only source it gives native. The probe changes the source's mechanism, so setXferMode
    // must follow. A mode with several bits can pass here, but setXferMode then refuses it.
    return (mode & m_twain.supportedXferModes()) ? mode : W32Twain::XFER_NATIVE;
}

int TwainSession::open(HWND window, int maxImages, int mode) {
    switch (m_twain.state()) {
        case W32Twain::PRE_SESSION:
            if (!m_twain.isAvailable() || m_count >= maxImages) return 0;
            // Unlike acquire, nothing is undone here when a step throws: the state stays where it
            // got to until the caller runs TwainLIB::close.
            m_twain.openDSM(window);
            m_twain.openDS();
            if (!m_twain.setXferMode(negotiateMode(mode))) throw TwainLIB::Err(IXERR_TWAIN);
            m_twain.enableDS(window);
            twainEnableWindow(window, false);
            m_count = 0;
            break;
        case W32Twain::SOURCE_ENABLED:
            break;
        case W32Twain::TRANSFER_READY:
            // Reached when the last xfer left more images pending. The source will not signal
            // again for those, so there is no waiting for messages.
            return m_count < maxImages && m_twain.imageReady() ? 1 : 0;
        default:
            return 0;
    }
    while (m_count < maxImages) {
        if (!m_twain.pumpMessages(window)) return 0;
        if (m_twain.imageReady()) return 1;
        // Dropping the refused image takes the source back to SOURCE_ENABLED, the one state in
        // which pumpMessages waits.
        m_twain.skipXfer();
    }
    return 0;
}

PixCaps_t TwainSession::agreedCaps(iPIXIO& sink) {
    PixCaps_t mine, theirs;
    m_twain.getCaps(mine);
    sink.getCaps(theirs);
    return mine & theirs;
}

Progress_t TwainSession::progressFor(iPIXIO& sink, int rows) {
    Progress_t prog;
    // Null when the sink does not also implement iUI.
    prog.ui = dynamic_cast<iUI*>(&sink);
    prog.lastSent = Progress_t::NONE_SENT;
    prog.low = 0;
    prog.high = 100;
    prog.total = rows;
    return prog;
}

void TwainSession::waitForFittingImage(const PixCaps_t& caps, HWND window) {
    TW_IMAGEINFO ii;
    if (!m_twain.imageInfo(ii)) throw TwainLIB::Err(IXERR_TWAIN);
    while (ii.ImageWidth > caps.maxWidth || ii.ImageLength > caps.maxHeight) {
        char caption[128], text[512];
        std::snprintf(caption, sizeof caption, "%s - TWAIN読み込み", JQW32LIB::appName());
        std::snprintf(text, sizeof text,
                      "イメージデータの大きさは、縦( %d pixel ) x 横( %d pixel )です。\n\n"
                      "読み込みサイズが、縦( %d pixel ) x 横( %d pixel )以内になるよう\n"
                      "設定し直してください。",
                      ii.ImageLength, ii.ImageWidth, caps.maxHeight, caps.maxWidth);
        Notifier::current().show(NoticeKind::Warning, caption, text);
        // The source stays enabled, so the user can change its settings and scan again; the loop
        // then measures the new image. With a maxWidth of 1000, a 2000 pixel wide image is dropped
        // and a 1000 pixel one goes through.
        m_twain.skipXfer();
        bool ready = false;
        while (m_twain.pumpMessages(window)) {
            if ((ready = m_twain.imageReady())) break;
            m_twain.skipXfer();
        }
        // The wait ended without an image, for example because the source was closed. xfer turns
        // this code into a plain 0.
        if (!ready) throw TwainLIB::Err(IXERR_INTERRUPTED);
        if (!m_twain.imageInfo(ii)) throw TwainLIB::Err(IXERR_TWAIN);
    }
}

void TwainSession::checkSize(const PixCaps_t& caps, const PixInfo_t& dst) {
    // The limits are inclusive: a size equal to maxWidth and maxHeight passes.
    if (dst.width <= caps.maxWidth && dst.height <= caps.maxHeight) return;
    char text[256];
    std::snprintf(text, sizeof text,
                  "イメージデータが大きすぎます。\n縦( %d pixel ) x 横( %d pixel )以内に設定して"
                  "ください。",
                  caps.maxHeight, caps.maxWidth);
    Notifier::current().show(NoticeKind::Warning, "TWAIN読み込み", text);
    throw ImageLIB::Err(IXERR_TWAIN_TOLD);
}

void TwainSession::copyRows(const PixCaps_t& caps, iPIXIO& source, const PixInfo_t& srcInfo,
                            iPIXIO& sink, const PixInfo_t& dstInfo, Progress_t& prog) {
    // The stage between the two filters: the source's pixel format at the destination's size.
    // Resizing therefore comes first, and JQiFltCopy goes from mid to dstInfo.
    PixInfo_t mid = srcInfo;
    mid.width = dstInfo.width;
    mid.height = dstInfo.height;
    mid.area = {0, 0, dstInfo.width, dstInfo.height};
    auto resizer = makeResizeFilter(caps, mid, PixLink_t{srcInfo, &source}, prog);
    // The link holds a bare pointer to the resizer, which must outlive copy; the order of
    // declaration sees to that.
    JQiFltCopy copy(caps, dstInfo, PixLink_t{mid, resizer.get()}, prog);
    const int bits = orientationCopyBits(srcInfo.orientation);
    copy.setMode(srcInfo.orientation ? COPY_FLIP_WRITE | bits : 0, dstInfo.background);
    // Replaces the total set by transferImage, because the rows counted from here on are those
    // after resizing.
    prog.total = mid.height;
    prog.done = 0;
    const PixLink_t sinkLink{dstInfo, &sink};
    copy.run(sinkLink, selectPath(sinkLink, PixLink_t{mid, resizer.get()}, caps));
}

int TwainSession::transferImage(int image, iPIXIO& sink, const PixCaps_t& caps, Progress_t& prog) {
    bool sinkBegun = false;
    try {
        TW_IMAGEINFO ii;
        if (!m_twain.imageInfo(ii)) throw TwainLIB::Err(IXERR_TWAIN);
        ImgInfo_t img(ii.ImageWidth, ii.ImageLength);
        m_twain.getImgInfo(image, img);
        PixInfo_t src;
        m_twain.getInfo(image, 0, src);
        PixInfo_t dst = src;
        // Both rectangles start as the whole image. The sink is asked first and the source second,
        // and the sizes left in them are the ones used below.
        RECT d{0, 0, ii.ImageWidth, ii.ImageLength}, s = d;
        sink.dstArea(image, img, d, s);
        m_twain.srcArea(image, img, d, s);
        dst.width = d.width();
        dst.height = d.height();
        src.width = s.width();
        src.height = s.height();
        checkSize(caps, dst);
        sink.setInfo(image, img, dst, src, src.hasAlpha == 0);
        m_twain.beginImage(image);
        // Set before the call, so that a beginImage that throws halfway is still followed by
        // discard; earlier failures skip it.
        sinkBegun = true;
        sink.beginImage(image);
        prog.total = ii.ImageLength;
        copyRows(caps, m_twain, src, sink, dst, prog);
        m_twain.endImage(image);
        int pending = 0;
        m_twain.endXfer(pending);
        sink.endImage(image);
        return pending;
    } catch (const iXERR& e) {
        twainQuietly([&] { m_twain.abort(image, e); });
        // Drops the other pending images as well and aims to bring the source back to
        // SOURCE_ENABLED, from where acquire can wait for a new scan.
        twainQuietly([&] { m_twain.resetXfers(); });
        twainQuietly([&] { sink.abort(image, e); });
        if (sinkBegun) twainQuietly([&] { sink.discard(image); });
        throw;
    }
}

int TwainSession::xfer(HWND window, iPIXIO& sink) {
    return twainInterruptible(0, [&] {
        TW_IMAGEINFO ii;
        // The result is not checked because ii only feeds the progress total, which stays 0 on
        // failure; waitForFittingImage asks again and throws.
        m_twain.imageInfo(ii);
        Progress_t prog = progressFor(sink, ii.ImageLength);
        const PixCaps_t caps = agreedCaps(sink);
        waitForFittingImage(caps, window);
        m_twain.begin();
        sink.begin();
        // The pending count is not needed here: endXfer has left it in the state, where the next
        // open finds it.
        transferImage(0, sink, caps, prog);
        m_twain.end();
        sink.end();
        ++m_count;
        return 1;
    });
}

int TwainSession::transferAll() {
    if (!m_dst) return 0;
    iPIXIO& sink = *m_dst;
    return twainInterruptible(-1, [&] {
        TW_IMAGEINFO ii;
        m_twain.imageInfo(ii);
        Progress_t prog = progressFor(sink, ii.ImageLength);
        const PixCaps_t caps = agreedCaps(sink);
        m_twain.begin();
        sink.begin();
        int image = 0, pending = 0;
        do {
            pending = transferImage(image++, sink, caps, prog);
            if (pending) m_twain.imageReady();
        } while (pending);
        // Any non-zero count means another round, so a source reporting an unknown number as
        // 0xFFFF works too. Counts of 2, 1 and 0 make three images.
        m_twain.resetXfers();
        m_twain.end();
        sink.end();
        return image;
    });
}

int TwainSession::acquire(HWND window, iPIXIO* sink, int mode) {
    // A sink given here stays the destination for later calls too.
    if (sink) m_dst = sink;
    const int entry = m_twain.state();
    if (!m_twain.isAvailable()) return 0;
    auto restore = [&] {
        twainEnableWindow(window, true);
        twainSetForeground(window);
        m_twain.closeDownTo(entry, window);
    };
    int result = 0;
    try {
        m_twain.openDSM(window);
        m_twain.openDS();
        if (!m_twain.setXferMode(negotiateMode(mode))) throw TwainLIB::Err(IXERR_TWAIN);
        m_twain.enableDS(window);
        twainEnableWindow(window, false);
        while (m_twain.pumpMessages(window)) {
            if (!m_twain.imageReady()) {
                m_twain.skipXfer();
                continue;
            }
            const int r = transferAll();
            // A negative count is an interruption: the source is kept open and the loop waits for
            // another scan. Zero or more ends the session.
            if (r >= 0) {
                result = r;
                break;
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return result;
}
