/*
 * Decodes a selected file on a worker thread and composes its rows into a bitmap that the control
 * paints. The user-interface thread posts a DECODE through request; run picks it up, and decode
 * reads the image with the preview object as both sink and progress receiver. setInfo sets the
 * rectangle whose corner putPix then adds to each row's position. lock_ guards the command and
 * busy_, bitmapLock_ the pixels, and cancel_ tells a running decode to end. launch must come
 * before request.
 */
#include "imgcore/dialogs/file_preview.h"

#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <cstring>
#include <thread>

#include "imgcore/core/img_xfer.h"
#include "imgcore/core/rect.h"
#include "imgcore/dialogs/file_notify.h"

namespace DEFIO {

namespace {

constexpr RGB32_t kButtonFace{0xF0, 0xF0, 0xF0, 0xFF};
constexpr RGB32_t kWhite{0xFF, 0xFF, 0xFF, 0xFF};

void previewFill(W32Bmp& bmp, const RECT& r, RGB32_t c) {
    const int w = r.width();
    if (w <= 0) return;
    std::vector<RGB32_t> row(static_cast<size_t>(w), c);
    for (int y = r.top; y < r.bottom; ++y) bmp.putPix(r.left, y, w, row.data());
}

}  // namespace

RGB32_t previewPattern(int bw, int bh, int x, int y) {
    // The pixels left over by whole 7-pixel cells are split between both edges: a width of 100
    // leaves 2, so x0 is 1. Adding 7 keeps the dividend positive, so x = 0 falls in cell 0 and x =
    // 1 to 7 in cell 1.
    const int x0 = (bw % 7) / 2, y0 = (bh % 7) / 2;
    const int cx = (x - x0 + 7) / 7, cy = (y - y0 + 7) / 7;
    return (cx & 1) == (cy & 1) ? RGB32_t{0xCC, 0xCC, 0xCC, 0xFF} : RGB32_t{0xF0, 0xF0, 0xF0, 0xFF};
}

RGB32_t composeOver(RGB32_t bg, RGB32_t px) {
    if (px.a == 0) return {bg.b, bg.g, bg.r, 0xFF};
    if (px.a == 255) return {px.b, px.g, px.r, 0xFF};
    const auto mix = [a = int(px.a)](int b, int p) {
        // The division truncates toward zero, so the result leans to the background: b 204, p 0
        // and a 128 give 204 - 102 = 102. It stays between b and p, so the cast loses nothing.
        return static_cast<uint8_t>(b + a * (p - b) / 255);
    };
    return {mix(bg.b, px.b), mix(bg.g, px.g), mix(bg.r, px.r), 0xFF};
}

// ---- JQPreBmp

JQPreBmp::JQPreBmp(W32Bmp& bitmap, QWidget* control) : JQBmpIO(bitmap), control_(control) {}

int JQPreBmp::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = 30000;
    caps.maxBitsPerSample = 8;
    caps.maxLayers = 1;
    caps.maxImages = 1;
    caps.flags |= 0x1E002F;
    return 1;
}

int JQPreBmp::setInfo(int image, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t& src, int) {
    std::lock_guard hold(bitmapLock_);
    RECT fit{0, 0, m_bmp.info.width, m_bmp.info.height};
    fitRect(fit, {0, 0, src.width, src.height}, false);
    const PixInfo_t& b = m_bmp.info;
    dst.width = fit.width();
    dst.height = fit.height();
    dst.model = PIXMODEL_RGB;
    dst.bitsPerPixel = b.bitsPerPixel;
    dst.bitsPerSample = b.bitsPerSample;
    dst.samplesPerPixel = b.samplesPerPixel;
    dst.planes = b.planes;
    dst.paletteSize = b.paletteSize;
    dst.orientation = 0;
    dst.reserved = 0;
    dst.xResolution = src.xResolution;
    dst.yResolution = src.yResolution;
    dst.hasAlpha = src.hasAlpha;
    // The copy stage puts the background, alpha included, where a pixel is fully transparent:
    // a transparent background keeps such a pixel transparent, so the pattern shows through it.
    dst.background.col.a = 0;
    fitted_ = fit;
    image_ = image;
    srcWidth_ = src.width;
    srcHeight_ = src.height;
    // The first image wipes the bitmap; later ones are laid over what is already there, which is
    // why putPix then blends with the bitmap instead of the pattern.
    if (image == 0) {
        previewFill(m_bmp, {0, 0, b.width, b.height}, kButtonFace);
        previewFill(m_bmp, fitted_, kWhite);
    }
    return 1;
}

int JQPreBmp::putPix(int x, int y, int count, const RGB32_t* px, int flags) {
    if (count <= 0) return count;
    std::lock_guard hold(bitmapLock_);
    x += fitted_.left;
    y += fitted_.top;
    // Rows outside the bitmap are dropped and long ones cut at the right edge, yet count is
    // returned, so the caller sees the whole row as taken.
    if (y < 0 || y >= m_bmp.info.height || x < 0) return count;
    const int n = std::min(count, m_bmp.info.width - x);
    if (n <= 0) return count;
    const int bw = m_bmp.info.width, bh = m_bmp.info.height;
    if (flags & ROW_OPAQUE) {
        m_bmp.putPix(x, y, n, px);
        return count;
    }
    std::vector<RGB32_t> row(static_cast<size_t>(n));
    if (flags & ROW_TRANSPARENT) {
        if (image_ != 0) return count;
        for (int i = 0; i < n; ++i) row[size_t(i)] = previewPattern(bw, bh, x + i, y);
    } else {
        if (image_ != 0) m_bmp.getPix(x, y, n, row.data());
        for (int i = 0; i < n; ++i) {
            const RGB32_t bg = image_ == 0 ? previewPattern(bw, bh, x + i, y) : row[size_t(i)];
            row[size_t(i)] = composeOver(bg, px[i]);
        }
    }
    m_bmp.putPix(x, y, n, row.data());
    return count;
}

int JQPreBmp::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    std::lock_guard hold(bitmapLock_);
    if (count > 0) m_bmp.getPix(x, y, count, px);
    if (rowFlags) *rowFlags = 0;
    return count;
}

int JQPreBmp::dstArea(int, ImgInfo_t&, RECT& dst, RECT&) {
    dst = {0, 0, m_bmp.info.width, m_bmp.info.height};
    return 1;
}

// Sleeps when the source pixels done reach threshold_, which then rises by 40000: 400 x 300 first
// sleeps at 34 percent (40800), not at 33 (39600). Percent 0 restarts the count, and the result
// turns 0 once cancel_ is set.
int JQPreBmp::progress(int percent) {
    invalidate();
    if (percent == 0) {
        threshold_ = 40000;
    } else if (percent == 100 || int64_t{srcWidth_} * srcHeight_ * percent / 100 >= threshold_) {
        // Yields to the user-interface thread regularly, as the decode may be long.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        threshold_ += 40000;
    }
    return !cancel_;
}

void JQPreBmp::paint() {
    std::lock_guard hold(bitmapLock_);
    previewFill(m_bmp, {0, 0, m_bmp.info.width, m_bmp.info.height}, kButtonFace);
    previewFill(m_bmp, fitted_, kWhite);
}

void JQPreBmp::clear() {
    {
        std::lock_guard hold(bitmapLock_);
        previewFill(m_bmp, {0, 0, m_bmp.info.width, m_bmp.info.height}, kButtonFace);
    }
    invalidate();
}

void JQPreBmp::drawTo(QPainter& p) {
    std::lock_guard hold(bitmapLock_);
    if (m_bmp.empty()) return;
    QImage img(m_bmp.info.width, m_bmp.info.height, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        m_bmp.getPix(0, y, img.width(), reinterpret_cast<RGB32_t*>(img.scanLine(y)));
    p.drawImage(0, 0, img);
}

void JQPreBmp::invalidate() {
    // Called from the worker too: the repaint is queued to the control's own thread.
    if (QWidget* c = control_.data()) QMetaObject::invokeMethod(c, [c] { c->update(); });
}

// ---- JQFilePreview

JQFilePreview::~JQFilePreview() {
    // The worker uses this object's members, so it has to end before they are destroyed.
    quit();
}

void JQFilePreview::launch() {
    std::lock_guard hold(lock_);
    if (launched_) return;
    // quit leaves END here, which would end a relaunched worker at once.
    command_ = NONE;
    launched_ = start();
}

void JQFilePreview::cancelWait() {
    cancel_ = true;
    std::unique_lock hold(lock_);
    // A DECODE not yet picked up counts as running: the worker takes it and runs it with cancel_
    // set, and only then may the flag be cleared. Called on the worker during a decode, this would
    // wait for ever.
    changed_.wait(hold, [this] { return !busy_ && command_ != DECODE; });
    cancel_ = false;
}

void JQFilePreview::request(const FileNotify& rec, const iIMGIO::DLGINFO* formatRecord) {
    if (!launched_) return;
    cancelWait();
    std::lock_guard hold(lock_);
    record_.clear();
    entry_ = rec.entry;
    if (formatRecord && formatRecord->size >= sizeof(iIMGIO::DLGINFO)) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(formatRecord);
        // Copies formatRecord->size bytes, not just the base struct, so what follows the base
        // fields comes along. entry_.info then points into record_, which stays unchanged until
        // the next request.
        record_.assign(bytes, bytes + formatRecord->size);
        entry_.info = reinterpret_cast<iIMGIO::DLGINFO*>(record_.data());
    } else {
        entry_.info = nullptr;
    }
    file_ = rec.file;
    command_ = DECODE;
    changed_.notify_all();
}

void JQFilePreview::stop() {
    // In this order no late row can land on the cleared bitmap.
    cancelWait();
    clear();
}

void JQFilePreview::quit() {
    if (!launched_) return;
    cancelWait();
    {
        std::lock_guard hold(lock_);
        command_ = END;
        changed_.notify_all();
    }
    // Outside the lock, since the worker needs lock_ to see END.
    wait();
    launched_ = false;
}

uint32_t JQFilePreview::run() {
    std::unique_lock hold(lock_);
    for (;;) {
        changed_.wait(hold, [this] { return command_ != NONE; });
        if (command_ == END) break;
        command_ = NONE;
        // Set under the same lock that takes the command, so cancelWait sees no gap between the
        // two. The lock is then free during decode, which lets cancelWait get as far as waiting.
        busy_ = true;
        hold.unlock();
        decode();
        hold.lock();
        busy_ = false;
        changed_.notify_all();
    }
    return 0;
}

void JQFilePreview::decode() {
    if (!entry_.io) return;
    ++decodes_;
    // Nothing thrown gets out, so run goes on to clear busy_; cancelWait depends on that to
    // return.
    try {
        auto* handler = dynamic_cast<iPIXIO*>(entry_.io);
        const bool embedded = file_.previewWidth > 0 && file_.previewHeight > 0;
        // A handler that delivers pixels is read directly when the file has no embedded preview;
        // otherwise loadPreview fills a 32-bit bitmap, which is then read as the source.
        if (handler && !embedded) {
            ImgXfer::readImages(entry_, file_, *this, *handler, this);
            return;
        }
        const int w = file_.previewWidth >= 1 ? file_.previewWidth : file_.pixInfo.width;
        const int h = file_.previewHeight >= 1 ? file_.previewHeight : file_.pixInfo.height;
        DIBmp preview;
        if (!preview.create(w, h, 32, 0)) throw iXERR(IXERR_MEMORY, nullptr);
        entry_.io->loadPreview(file_.fileInfo.path, entry_.target, &file_, &preview,
                               entry_.typeIndex);
        preview.info.orientation = 0;
        preview.info.reserved = 0;
        preview.info.xResolution = file_.pixInfo.xResolution;
        preview.info.yResolution = file_.pixInfo.yResolution;
        preview.info.hasAlpha = file_.pixInfo.hasAlpha;
        JQDibIO source(preview);
        ImgXfer::readImages(entry_, file_, *this, source, this);
    } catch (...) {
        // Cancellation, unreadable files and a lack of memory end the preview silently.
    }
}

}  // namespace DEFIO
