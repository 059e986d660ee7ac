/*
 * Loads a metafile into a record list and renders it to pixels. load maps the file and passes the
 * bytes to loadBytes, which tells the kind by its signature, has a parser fill a MetaPicture and
 * keeps the frame size in 0.01 mm. render plays that list into m_rendering, and getPix copies rows
 * from it, so the order is load, render, getPix. A new load first drops the former records and
 * rendering.
 */
#include "imgcore/formats/wmf/wmf_picture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "base/files/regular_file.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/core/rect.h"
#include "imgcore/formats/common/format_io.h"
#include "imgcore/formats/wmf/emf_records.h"
#include "imgcore/formats/wmf/meta_player.h"
#include "imgcore/formats/wmf/wmf_records.h"

// Closes the former mapping first, so a span from an earlier open must no longer be used. The
// returned span is valid until close or the destructor.
std::span<const uint8_t> FileView::open(const char* path) {
    close();
    const int fd = files::openRegularFileDescriptor(path);
    if (fd < 0) return {};
    struct stat st {};
    // mmap refuses a length of zero, so an empty file takes the same way out as a missing one.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* addr =
            ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (addr != MAP_FAILED) m_addr = addr, m_size = static_cast<size_t>(st.st_size);
    }
    ::close(fd);  // the mapping outlives the descriptor
    return m_addr ? std::span<const uint8_t>(static_cast<const uint8_t*>(m_addr), m_size)
                  : std::span<const uint8_t>();
}

void FileView::close() {
    if (m_addr) ::munmap(m_addr, m_size);
    // Cleared so that a second close, or the destructor after a close, unmaps nothing.
    m_addr = nullptr;
    m_size = 0;
}

namespace {

// A Windows metafile's page before its records: the window, mapped anisotropically onto the
// frame, which a 96 dpi-like reference device measures.
void framePicture(MetaPicture& pic, QPointF windowOrg, QPointF windowExt, int frameW, int frameH,
                  double pxPerMm) {
    pic.frame = QRectF(0, 0, frameW, frameH);
    pic.pxPerMmX = pic.pxPerMmY = pxPerMm;
    pic.mapMode = gdi::MM_ANISOTROPIC;
    pic.windowOrg = windowOrg;
    pic.windowExt = windowExt;
    pic.viewportOrg = QPointF(0, 0);
    // The viewport is the frame in reference pixels: 2540 units at 96 dpi are 2540 * (96 / 25.4) /
    // 100 = 96.
    pic.viewportExt = QPointF(frameW * pxPerMm / 100, frameH * pxPerMm / 100);
}

// Takes window and frame from the placeable header's box; the extent that the parser gathers is
// not used here.
bool loadPlaceable(std::span<const uint8_t> file, MetaPicture& pic) {
    // The 18 bytes are the metafile header that follows; its size field is read below.
    if (file.size() < kPlaceableHeaderBytes + 18) return false;  // fields beyond a short file
    const uint8_t* h = file.data();
    const int left = static_cast<int16_t>(getLE16(h + 6)),
              top = static_cast<int16_t>(getLE16(h + 8));
    const int right = static_cast<int16_t>(getLE16(h + 10)),
              bottom = static_cast<int16_t>(getLE16(h + 12));
    const int unitsPerInch = static_cast<int>(getLE16(h + 14));
    if (unitsPerInch == 0) return false;
    // The size is stored in 16-bit words. Widening it before doubling keeps a large value from
    // wrapping past the check below.
    const uint64_t bytes = uint64_t{getLE32(h + kPlaceableHeaderBytes + 6)} * 2;
    if (bytes > file.size() - kPlaceableHeaderBytes) return false;  // beyond the file
    WmfExtent extent;
    if (!parseWmfRecords(file.subspan(kPlaceableHeaderBytes, static_cast<size_t>(bytes)), pic,
                         extent))
        return false;
    // At 1440 units per inch a box 2880 wide gives 5080, or two inches. A box with right below
    // left gives a negative width, for which loadBytes returns 0.
    const int frameW = MulDiv(right - left, 2540, unitsPerInch);
    const int frameH = MulDiv(bottom - top, 2540, unitsPerInch);
    framePicture(pic, QPointF(left, top), QPointF(right - left, bottom - top), frameW, frameH,
                 screenDPI() / 25.4);
    return true;
}

// Without a placeable header the file has no frame of its own: its first window extent at
// the screen's resolution, else the bounds of what it draws.
bool loadBareWmf(std::span<const uint8_t> file, MetaPicture& pic) {
    WmfExtent extent;
    if (!parseWmfRecords(file, pic, extent)) return false;
    const int dpi = screenDPI();
    QPointF org, ext;
    // With neither an extent nor anything drawn, ext stays zero, the frame is empty and loadBytes
    // returns 0.
    if (extent.windowExt) {
        org = extent.windowOrg.value_or(QPoint(0, 0));
        ext = *extent.windowExt;
    } else if (!extent.drawnBounds.isEmpty()) {
        org = extent.drawnBounds.topLeft();
        ext = QPointF(extent.drawnBounds.width(), extent.drawnBounds.height());
    }
    // An extent may be negative to flip an axis. The frame needs the plain size, while ext keeps
    // its sign for the window mapping.
    const int frameW = MulDiv(std::abs(static_cast<int>(ext.x())), 2540, dpi);
    const int frameH = MulDiv(std::abs(static_cast<int>(ext.y())), 2540, dpi);
    framePicture(pic, org, ext, frameW, frameH, dpi / 25.4);
    return true;
}

}  // namespace

WmfPicture::WmfPicture() = default;
WmfPicture::~WmfPicture() {
    free();
}

int WmfPicture::load(const char* path) {
    FileView view;
    const auto bytes = view.open(path);
    // An unreadable file also clears the picture held before. The view stays open through
    // loadBytes, which reads straight from the mapping.
    const int ok = bytes.empty() ? (free(), 0) : loadBytes(bytes);
    view.close();
    return ok;
}

int WmfPicture::loadBytes(std::span<const uint8_t> file) {
    free();
    // Parsing fills a local picture, so a failure halfway leaves the object empty and not half
    // loaded.
    auto pic = std::make_unique<MetaPicture>();
    bool ok = false;
    // The signature takes bytes 40 to 43, hence the minimum of 44.
    if (file.size() >= 44 && getLE32(file.data() + 40) == kEmfSignature) {
        ok = parseEmfRecords(file, *pic);
    } else if (file.size() >= 4 && getLE32(file.data()) == kPlaceableKey) {
        ok = loadPlaceable(file, *pic);
    } else {
        ok = loadBareWmf(file, *pic);
    }
    if (!ok) return 0;
    m_meta = std::move(pic);
    const QRectF& f = m_meta->frame;
    // The range is tested before the cast because converting a double that int cannot hold is
    // undefined. Fractions are cut, so a width of 0.5 counts as empty.
    m_frameWidth = f.width() > 0 && f.width() <= INT32_MAX ? static_cast<int>(f.width()) : 0;
    m_frameHeight = f.height() > 0 && f.height() <= INT32_MAX ? static_cast<int>(f.height()) : 0;
    return m_frameWidth > 0 && m_frameHeight > 0 ? 1 : 0;  // an empty frame stays for free()
}

int WmfPicture::free() {
    m_meta.reset();
    m_frameWidth = m_frameHeight = 0;
    m_rendering = QImage();
    return 1;
}

int WmfPicture::size(int& width, int& height, int dpi) const {
    if (!m_meta) return 0;
    // A frame width of 2540 gives 2540 at dpi 0 and 96 at 96 dpi.
    width = dpi <= 0 ? m_frameWidth : MulDiv(m_frameWidth, dpi, 2540);
    height = dpi <= 0 ? m_frameHeight : MulDiv(m_frameHeight, dpi, 2540);
    return 1;
}

int WmfPicture::render(int width, int height) {
    if (!m_meta || m_frameWidth <= 0 || m_frameHeight <= 0) return 0;
    if (width <= 0 || height <= 0 || width > kMaxRenderSide || height > kMaxRenderSide ||
        int64_t{width} * height > kMaxWholeImagePixels)
        return 0;
    // Releases the old rendering before two new images are allocated; if a later step fails,
    // getPix finds no rendering and returns 0.
    m_rendering = QImage();
    // Drawn once over black and once over white: a pixel either pass changed was drawn.
    QImage overBlack(width, height, QImage::Format_RGB32);
    QImage overWhite(width, height, QImage::Format_RGB32);
    if (overBlack.isNull() || overWhite.isNull()) return 0;
    overBlack.fill(0xFF000000u);
    overWhite.fill(0xFFFFFFFFu);
    playMetaPicture(*m_meta, overBlack);
    playMetaPicture(*m_meta, overWhite);
    QImage out = overWhite.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull()) return 0;
    for (int y = 0; y < height; ++y) {
        const auto* b = reinterpret_cast<const uint32_t*>(overBlack.constScanLine(y));
        auto* w = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The top byte of RGB32 carries no colour, so it is set to the same value before
            // comparing.
            const uint32_t colour = w[x] | 0xFF000000u;
            // Drawn black differs from the white ground and drawn white from the black one. Only a
            // pixel still black in one pass and white in the other was left alone.
            const bool drawn = (b[x] | 0xFF000000u) != 0xFF000000u || colour != 0xFFFFFFFFu;
            // Colours come from the white pass, so an operation that depends on what lies below
            // shows its result over white. Undrawn pixels become white with alpha 0.
            w[x] = drawn ? colour : 0x00FFFFFFu;
        }
    }
    m_rendering = std::move(out);
    return 1;
}

int WmfPicture::getPix(int x, int y, int count, RGB32_t* px) const {
    if (!m_meta) return -1;
    if (m_rendering.isNull() || y < 0 || y >= m_rendering.height() || x < 0 ||
        x >= m_rendering.width())
        return 0;
    // The copy stops at the right edge: at x 90 in a row of 100, a count of 20 copies 10 pixels.
    // count must be positive, as WmfIO::getPix ensures.
    const int n = std::min(count, m_rendering.width() - x);
    std::memcpy(px, m_rendering.constScanLine(y) + 4 * static_cast<size_t>(x),
                4 * static_cast<size_t>(n));
    return count;
}
