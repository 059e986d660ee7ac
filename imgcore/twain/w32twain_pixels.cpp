// W32Twain as a pixel source: the pending image's description, the native and memory
// transfers, and its rows.
#include <algorithm>
#include <cstring>
#include <new>

#include "imgcore/core/platform_seams.h"
#include "imgcore/twain/twain_lib.h"
#include "imgcore/twain/w32twain.h"

namespace {

// The division rounds up to whole bytes with no padding to a wider boundary: 10 pixels of 1 bit
// take (10 + 7) / 8 = 2 bytes. The 64-bit operands keep the product from overflowing for wide
// images.
uint64_t twainRowBytes(uint64_t bitsPerPixel, uint64_t width) {
    return (bitsPerPixel * width + 7) / 8;
}

// Frac counts 65536ths on top of a signed Whole, so 300 and 32768 give 300.5, and -2 with 32768
// gives -1.5.
double twainFix32(const TW_FIX32& f) {
    return f.Whole + f.Frac / 65536.0;
}

// Dots per inch of a resolution given in the unit of ICAP_UNITS (0: not known).
int twainDotsPerInch(double value, uint32_t unit) {
    // The value is dots per unit, so it is multiplied by the units in an inch and the fraction is
    // cut off: 40 per centimetre gives 101.6 and returns 101. The 0 for other units makes
    // resolution() fall back to the screen.
    switch (unit) {
        case TWUN_INCHES:
            return int(value);
        case TWUN_CENTIMETERS:
            return int(value * 2.54);
        case TWUN_PICAS:
            return int(value * 6);
        case TWUN_POINTS:
            return int(value * 72);
        case TWUN_TWIPS:
            return int(value * 1440);
        default:
            return 0;
    }
}

}  // namespace

// Caches the description that imageInfo(), getInfo() and beginImage() work from, so it has to run
// before them for each image. Outside TRANSFER_READY the source is not asked, the record stays
// cleared and the answer is 0.
int W32Twain::imageReady() {
    m_info = TW_IMAGEINFO{};
    m_desc = ImgFileInfo_t();
    m_depth = m_shift = m_mask = 0;
    if (m_state == TRANSFER_READY) dsCall(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &m_info);
    const int spp = m_info.SamplesPerPixel;
    const int bpp = m_info.BitsPerPixel;
    // No samples per pixel leaves the depth 0: the image is unusable.
    if (spp > 0) {
        // The division gives storage bits, not always significant ones: 16 stored bits may carry a
        // 12-bit sample. Above 8 bits, or when the division yields 0, the source's current bit
        // depth is used instead.
        m_depth = bpp / spp;
        if (m_depth <= 0 || m_depth > 8)
            m_depth = int(getCapValue(ICAP_BITDEPTH, MSG_GETCURRENT) & 0xFFFF);
    }
    // These values serve widen(), which expects samples aligned to the high end of 16 bits. Depth
    // 12 gives shift 12 and mask 0xF, so 0xABC0 becomes 0xABCA and full scale 0xFFF0 becomes
    // 0xFFFF.
    if (m_depth >= 9 && m_depth <= 15) {
        m_shift = m_depth;
        m_mask = (1 << (16 - m_depth)) - 1;
    }
    PixInfo_t& d = m_desc.pixInfo;
    d.width = m_info.ImageWidth;
    d.height = m_info.ImageLength;
    d.bitsPerPixel = bpp;
    d.samplesPerPixel = spp;
    d.bitsPerSample = spp > 0 ? bpp / spp : 0;
    d.paletteSize = 0;
    d.hasAlpha = 0;
    m_desc.passes = 1;
    m_desc.dataOffset = 0;
    // The size is computed in 64 bits, with negative dimensions counted as 0, and then capped to
    // fit the 32-bit field. A 30000 by 30000 image at 24 bits needs 2,700,000,000 bytes and is
    // reported as INT32_MAX.
    const int64_t size =
        int64_t(std::max(0, d.height)) * ((int64_t(std::max(0, bpp)) * std::max(0, d.width)) / 8);
    m_desc.dataSize = int32_t(std::min<int64_t>(size, INT32_MAX));
    return m_info.ImageWidth > 0 && m_info.ImageLength > 0 && bpp > 0 && m_depth > 0;
}

// Hands out the cached record without calling the source. The copies are filled in even when the
// answer is 0, so the caller must test the result before using them.
int W32Twain::imageInfo(TW_IMAGEINFO& out, ImgFileInfo_t* desc) const {
    out = m_info;
    if (desc) *desc = m_desc;
    return m_info.ImageWidth > 0 && m_info.ImageLength > 0 && m_info.BitsPerPixel > 0 &&
           m_depth > 0;
}

int W32Twain::getCaps(PixCaps_t& caps) {
    caps.maxWidth = 0x7FFFFFFF;
    caps.maxHeight = 0x7FFFFFFF;
    caps.maxBitsPerSample = 16;
    caps.maxLayers = 1;
    caps.maxImages = 1;
    // The bits are added to whatever flags the caller already had, while the other fields are
    // overwritten.
    caps.flags |= 0x18000;
    return 1;
}

void W32Twain::resolution(PixInfo_t& info) {
    const uint32_t unit = getCapValue(ICAP_UNITS, MSG_GETCURRENT);
    info.xResolution = twainDotsPerInch(twainFix32(m_info.XResolution), unit);
    info.yResolution = twainDotsPerInch(twainFix32(m_info.YResolution), unit);
    // One missing axis replaces both with the screen's values, so a source figure is never paired
    // with a screen figure.
    if (info.xResolution == 0 || info.yResolution == 0) {
        int x = 0, y = 0;
        getScreenDPI(&x, &y);
        info.xResolution = x;
        info.yResolution = y;
    }
}

int W32Twain::getInfo(int, int, PixInfo_t& info) {
    TW_IMAGEINFO ii;
    if (!imageInfo(ii)) throw TwainLIB::Err(IXERR_TWAIN);
    switch (ii.PixelType) {
        case TWPT_BW:
            info.model = PIXMODEL_MONO;
            break;
        case TWPT_GRAY:
            info.model = PIXMODEL_GREY;
            break;
        case TWPT_RGB:
            info.model = PIXMODEL_RGB;
            break;
        case TWPT_PALETTE:
            info.model = PIXMODEL_INDEXED;
            break;
        default:
            throw TwainLIB::Err(IXERR_TWAIN);
    }
    info.width = m_desc.pixInfo.width;
    info.height = m_desc.pixInfo.height;
    info.bitsPerPixel = m_desc.pixInfo.bitsPerPixel;
    info.bitsPerSample = m_desc.pixInfo.bitsPerSample;
    info.samplesPerPixel = m_desc.pixInfo.samplesPerPixel;
    info.planes = 1;
    info.paletteSize = 0;
    // Only memory transfers carry the special orientation; endImage() resets it, so it must be
    // read before the image ends.
    info.orientation = m_mech == XFER_MEMORY ? m_specialOrientation : 0;
    resolution(info);
    info.area = {0, 0, info.width, info.height};
    info.hasAlpha = 0;
    info.foreground = COLOR_t().symbolCol(0);
    info.background = COLOR_t().symbolCol(1);
    info.palette = nullptr;
    return 1;
}

int W32Twain::begin() {
    // With the height at 0, rowSource() refuses every row until beginImage() sets the real size.
    m_width = m_height = m_rowsServed = 0;
    return 1;
}

int W32Twain::beginImage(int) {
    if (!imageInfo(m_info)) throw TwainLIB::Err(IXERR_TWAIN);
    m_width = m_info.ImageWidth;
    m_height = m_info.ImageLength;
    m_rowsServed = 0;
    if (m_mech == XFER_NATIVE) beginNative();
    if (m_mech == XFER_MEMORY) beginMemory();
    return 1;
}

void W32Twain::beginNative() {
    TW_HANDLE h = nullptr;
    nativeXfer(h);
    // The handle is stored before any check can throw, so releaseTransfer() can still free the
    // block after a failure.
    m_dibHandle = h;
    // The block's header is checked against the block and the image info before the
    // bitmap describes it.
    const uint64_t size = twGlobalSize(h);
    BITMAPINFOHEADER hdr;
    if (size < sizeof hdr) throw TwainLIB::Err(IXERR_MEMORY);
    std::memcpy(&hdr, twGlobalLock(h), sizeof hdr);
    const int bpp = hdr.biBitCount;
    const bool knownDepth = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 48;
    // A negative height marks a top-down bitmap. Widening before the negation keeps the smallest
    // 32-bit value from overflowing.
    const uint64_t height =
        hdr.biHeight < 0 ? uint64_t(-int64_t(hdr.biHeight)) : uint64_t(hdr.biHeight);
    // A zero biClrUsed stands for the full table, 16 entries at 4 bits. Depths above 8 count no
    // table.
    const uint64_t colours =
        bpp <= 8 ? (hdr.biClrUsed ? std::min<uint64_t>(hdr.biClrUsed, 256) : (1u << bpp)) : 0;
    // Bitmap rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, which round up to 8
    // words, or 32 bytes.
    const uint64_t rowLen = hdr.biWidth > 0 ? ((uint64_t(hdr.biWidth) * bpp + 31) / 32) * 4 : 0;
    const bool fits = hdr.biSize == sizeof hdr && hdr.biCompression == BI_RGB && knownDepth &&
                      rowLen > 0 && sizeof hdr + 4 * colours + rowLen * height <= size;
    // The order of the tests matters: create() is the last operand, so it runs only on a block
    // whose header, size and dimensions have all matched.
    if (!fits || hdr.biWidth != m_info.ImageWidth || int64_t(height) != m_info.ImageLength ||
        bpp != m_info.BitsPerPixel || !m_dib.create(static_cast<BITMAPINFO*>(twGlobalLock(h))))
        throw TwainLIB::Err(IXERR_MEMORY);
    m_bandTop = 0;
    m_bandRows = m_height;
    m_nextStripRow = m_height;
}

void W32Twain::beginMemory() {
    TW_SETUPMEMXFER setup;
    setupMemXfer(setup);
    const uint64_t rowBytes = twainRowBytes(uint64_t(m_info.BitsPerPixel), uint64_t(m_width));
    // The counts are the source's: none of them may divide by zero or stall the strips.
    if (rowBytes == 0 || setup.Preferred < rowBytes) throw TwainLIB::Err(IXERR_TWAIN);
    // A strip holds as many whole rows as the preferred buffer takes, at most the image height. At
    // 2550 pixels and 24 bits a row is 7650 bytes, so 65536 bytes hold 8 rows.
    const int rowsPerStrip =
        int(std::min<uint64_t>(setup.Preferred / rowBytes, uint64_t(m_height)));
    m_bufferSize = setup.Preferred;
    m_buffer.reset(new (std::nothrow) uint8_t[uint64_t(setup.Preferred) + 16]);
    if (!m_buffer) throw TwainLIB::Err(IXERR_MEMORY);
    // fetchStrip() cuts a strip to the band's height, so the four spare rows leave room for a
    // source that delivers slightly more rows than computed.
    const int bandRows = rowsPerStrip + 4;
    const int made = greyWide() ? m_band.create(PIXMODEL_GREY, m_width, bandRows, 16, 1, 1)
                                : m_band.create(m_width, bandRows, m_info.BitsPerPixel, 1);
    if (!made) throw TwainLIB::Err(IXERR_MEMORY);
    fillBandPalette();
    m_memRec = TW_IMAGEMEMXFER{};
    // The flags tell the source that the application owns the memory and that TheMem is a plain
    // pointer. The buffer must therefore stay in place until the last memXfer().
    m_memRec.Memory.Flags = TWMF_APPOWNS | TWMF_POINTER;
    m_memRec.Memory.Length = setup.Preferred;
    m_memRec.Memory.TheMem = m_buffer.get();
    std::memset(m_buffer.get(), 0, uint64_t(setup.Preferred) + 16);
    // An empty band with the next strip at row 0 makes the first row request fetch a strip.
    m_bandTop = 0;
    m_bandRows = 0;
    m_nextStripRow = 0;
}

void W32Twain::fillBandPalette() {
    if (m_depth > 8 || !m_band.palette) return;
    const int n = std::min(m_band.info.paletteSize, 256);
    auto ramp = [&] {
        for (int i = 0; i < n; ++i) m_band.palette[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 255};
    };
    switch (m_info.PixelType) {
        case TWPT_BW: {
            // A nonzero pixel flavour means that sample 0 is white, so the two entries trade
            // places.
            const bool vanilla = getCapValue(ICAP_PIXELFLAVOR, MSG_GETCURRENT) != 0;
            const RGB32_t white{255, 255, 255, 255}, black{0, 0, 0, 255};
            if (n >= 2) {
                m_band.palette[0] = vanilla ? white : black;
                m_band.palette[1] = vanilla ? black : white;
            }
            break;
        }
        case TWPT_PALETTE: {
            TW_PALETTE8 pal;
            if (dsCall(DG_IMAGE, DAT_PALETTE8, MSG_GET, &pal) && pal.NumColors > 0) {
                const int k = std::min<int>({n, pal.NumColors, 256});
                // Channel3 goes first because the pixel structures start with blue, while an RGB
                // palette carries red in Channel1. Without a usable palette from the source, the
                // indices are shown as greys.
                for (int i = 0; i < k; ++i)
                    m_band.palette[i] = {pal.Colors[i].Channel3, pal.Colors[i].Channel2,
                                         pal.Colors[i].Channel1, 255};
            } else {
                ramp();
            }
            break;
        }
        case TWPT_GRAY:
            ramp();
            break;
        default:
            break;
    }
}

// Goes by the 16 stored bits, not by m_depth, so 10- or 12-bit grey counts too. The band's format,
// the strip copy and both getPix() overloads must agree on this test.
bool W32Twain::greyWide() const {
    return m_info.PixelType == TWPT_GRAY && m_info.BitsPerPixel == 16;
}

void W32Twain::fetchStrip() {
    // Clearing the buffer keeps bytes the source leaves unwritten from showing the previous strip.
    std::memset(m_buffer.get(), 0, uint64_t(m_bufferSize) + 16);
    // Only the memory description survives the reset; the counts must come from the source anew
    // for each strip.
    const TW_MEMORY mem = m_memRec.Memory;
    m_memRec = TW_IMAGEMEMXFER{};
    m_memRec.Memory = mem;
    memXfer(m_memRec);
    const uint64_t perRow = m_memRec.BytesPerRow;
    const uint64_t written = std::min<uint64_t>(m_memRec.BytesWritten, m_bufferSize);
    // The source's counts are limited by the band's height and by the bytes really written. With
    // 7650 bytes per row, 61200 written and 10 rows claimed, 8 rows are taken. Zero rows throws,
    // since the strips could not advance.
    const uint64_t rows =
        perRow ? std::min<uint64_t>({uint64_t(m_band.info.height), m_memRec.Rows, written / perRow})
               : 0;
    if (rows == 0) throw TwainLIB::Err(IXERR_TWAIN);
    const int columns = int(std::min<uint64_t>(uint64_t(m_band.info.width), m_memRec.Columns));
    // The new strip replaces the old one in the band, so earlier rows are gone from here on.
    m_bandTop = m_nextStripRow;
    m_bandRows = int(rows);
    m_nextStripRow += int(rows);
    for (uint64_t r = 0; r < rows; ++r) copyStripRow(m_buffer.get() + r * perRow, int(r), columns);
}

void W32Twain::copyStripRow(const uint8_t* src, int bandRow, int columns) {
    uint8_t* dst = m_band.row(bandRow);
    const uint64_t perRow = m_memRec.BytesPerRow;
    const uint64_t bandBytes =
        twainRowBytes(uint64_t(m_band.info.bitsPerPixel), uint64_t(m_band.info.width));
    const int bpp = m_info.BitsPerPixel;
    // Pixels the strip does not cover stay 0 instead of keeping data from the strip before.
    std::memset(dst, 0, bandBytes);
    if (m_info.PixelType == TWPT_RGB && (bpp == 24 || bpp == 48)) {
        const int sampleBytes = bpp / 24;
        const int pixelBytes = 3 * sampleBytes;
        const int n = int(std::min<uint64_t>(uint64_t(columns), perRow / pixelBytes));
        // TWAIN delivers red first and the band stores blue first, so the outer samples are
        // exchanged unless the special order is set.
        const bool swap = !m_specialRgbOrder;
        for (int i = 0; i < n; ++i) {
            const uint8_t* s = src + i * pixelBytes;
            uint8_t* d = dst + i * pixelBytes;
            if (sampleBytes == 1) {
                d[0] = s[swap ? 2 : 0], d[1] = s[1], d[2] = s[swap ? 0 : 2];
            } else {
                uint16_t v[3];
                // Copying through a local array avoids reading 16-bit values from an address that
                // may be unaligned.
                std::memcpy(v, s, 6);
                if (swap) std::swap(v[0], v[2]);
                for (auto& w : v) w = widen(w);
                std::memcpy(d, v, 6);
            }
        }
    } else if (greyWide()) {
        const int n = int(std::min<uint64_t>(uint64_t(columns), perRow / 2));
        for (int i = 0; i < n; ++i) {
            uint16_t v;
            std::memcpy(&v, src + 2 * i, 2);
            v = widen(v);
            std::memcpy(dst + 2 * i, &v, 2);
        }
    } else {
        // Other formats are copied packed. The smallest of three lengths wins, so neither the
        // source row nor the band row is overrun and no undelivered columns are copied.
        std::memcpy(dst, src,
                    std::min({perRow, bandBytes, twainRowBytes(uint64_t(bpp), uint64_t(columns))}));
    }
}

const pixmap_t* W32Twain::rowSource(int y, int& row) {
    if (y < 0 || y >= m_height) return nullptr;
    if (m_mech == XFER_NATIVE && m_dib.row0) {
        row = y;
        return &m_dib;
    }
    if (m_mech != XFER_MEMORY || !m_buffer) return nullptr;
    // At most one strip is fetched per call, so memory transfers need rows in ascending order.
    // With 8-row strips and rows 0 to 7 held, asking for row 16 fetches 8 to 15 and returns null;
    // a row before the band also gives null.
    if (y >= m_nextStripRow) fetchStrip();
    if (y < m_bandTop || y >= m_bandTop + m_bandRows) return nullptr;
    row = y - m_bandTop;
    return &m_band;
}

const pixmap_t* W32Twain::servedRow(int x, int y, int& count, int& row, int* rowFlags,
                                    int& answer) {
    // Each call counts, even one that yields no pixels, and endImage() compares the total with the
    // height. The answer is the count itself when that is not positive, -1 without a bitmap, and 0
    // when x lies outside the image.
    ++m_rowsServed;
    if (rowFlags) *rowFlags = ROW_OPAQUE;
    answer = count;
    if (count <= 0) return nullptr;
    const pixmap_t* bmp = rowSource(y, row);
    answer = bmp ? 0 : -1;
    if (!bmp || x < 0 || x >= m_width) return nullptr;
    // At width 100, a request for 20 pixels from x = 90 is cut to 10.
    count = std::min(count, m_width - x);
    return bmp;
}

uint16_t W32Twain::greySample(const pixmap_t& bmp, int row, int x) const {
    uint16_t v;
    std::memcpy(&v, bmp.row(row) + 2 * x, 2);
    // Band rows were widened while being copied, but native rows were not. Widening twice is
    // harmless, because the high bits it copies down are not changed by the first pass.
    return widen(v);
}

int W32Twain::getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) {
    int row = 0, answer = 0;
    const pixmap_t* bmp = servedRow(x, y, count, row, rowFlags, answer);
    if (!bmp) return answer;
    if (greyWide()) {
        for (int i = 0; i < count; ++i) {
            const uint16_t v = greySample(*bmp, row, x + i);
            px[i] = {v, v, v, 0xFFFF};
        }
        return count;
    }
    // Only wide grey and 48-bit rows are served at this precision; the other depths answer -1.
    if (bmp->info.bitsPerPixel != 48) return -1;
    const int n = bmp->getPix(x, row, count, px);
    for (int i = 0; i < n; ++i) px[i] = {widen(px[i].b), widen(px[i].g), widen(px[i].r), 0xFFFF};
    return n;
}

int W32Twain::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    int row = 0, answer = 0;
    const pixmap_t* bmp = servedRow(x, y, count, row, rowFlags, answer);
    if (!bmp) return answer;
    if (greyWide()) {
        for (int i = 0; i < count; ++i) {
            // The high byte is kept, so 0xABCA becomes 0xAB.
            const uint8_t g = uint8_t(greySample(*bmp, row, x + i) >> 8);
            px[i] = {g, g, g, 255};
        }
        return count;
    }
    if (bmp == &m_dib) {
        const int b = m_dib.info.bitsPerPixel;
        // A 16-bit native bitmap gets here only when it is not grey, and it is refused.
        if (b == 16 || !(b == 1 || b == 4 || b == 8 || b == 24 || b == 48)) return -1;
        return m_dib.getPix(x, row, count, px);
    }
    return bmp->getPix(x, row, count, px);
}

int W32Twain::endImage(int) {
    // A source may not have reported the end of the transfer with the last needed row, so up to
    // five more strips are requested and discarded. This must precede releaseTransfer(), because
    // the record still points into the buffer.
    if (m_mech == XFER_MEMORY && m_buffer && m_rowsServed >= m_height) {
        try {
            for (int i = 0; i < 5 && m_rc != TWRC_XFERDONE && m_state == TRANSFER_READY; ++i)
                memXfer(m_memRec);
        } catch (const iXERR&) {
            // The image is complete; a source that fails its last strips changes nothing.
        }
    }
    m_specialOrientation = 0;
    m_specialRgbOrder = false;
    releaseTransfer();
    return 1;
}

void W32Twain::releaseTransfer() {
    // The bitmap was created from the global block, so it is purged before the block is freed.
    // Dropping the buffer also makes rowSource() refuse further memory rows.
    m_dib.purge();
    twGlobalFree(m_dibHandle);
    m_dibHandle = nullptr;
    m_band.purge();
    m_buffer.reset();
    m_bufferSize = 0;
}
