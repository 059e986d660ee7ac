/*
 * Gives three kinds of bitmap their memory and points the pixmap_t view they inherit at it. A
 * create() call works out the padded row length, obtains zeroed memory, records the shape and sets
 * row0 and stride; W32DIBmp can instead point into a DIB that the caller keeps. The palette
 * pointer leads into that same memory or the object's header, so purge() drops memory and view
 * together. getPix and putPix then work on the view the last successful create() left. BitfieldDib
 * adds reading through colour masks and writing of palette indexes.
 */
#include "imgcore/core/dibmp.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace {

// Bitmaps larger than this are refused like a failed allocation.
constexpr uint64_t kMaxBlock = uint64_t(1) << 31;

// Rounds a row up to whole 32-bit units, in bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) /
// 32 gives 4 units, so 16 bytes. The product is 64-bit because width times depth can exceed an
// int.
int64_t rowLength(int width, int bpp) {
    return ((int64_t(width) * bpp + 31) / 32) * 4;
}

std::unique_ptr<uint8_t[]> allocCleared(uint64_t size) {
    if (size == 0 || size > kMaxBlock) return nullptr;
    std::unique_ptr<uint8_t[]> p(new (std::nothrow) uint8_t[size]);
    if (p) std::memset(p.get(), 0, size);
    return p;
}

void describe(pixmap_t& pm, int model, int w, int h, int bpp, int bps, int spp, int entries) {
    pm.info = PixInfo_t();
    pm.info.width = w;
    pm.info.height = h;
    pm.info.model = model;
    pm.info.bitsPerPixel = bpp;
    pm.info.bitsPerSample = bps;
    pm.info.samplesPerPixel = spp;
    pm.info.planes = 1;
    pm.info.opacity = 0;
    pm.info.paletteSize = entries;
    pm.info.area = {0, 0, w, h};
    pm.info.palette = nullptr;
}

// row0 is the top row of the picture in both cases. Bottom-up rows start at the end of the bits
// and step back: with h = 3 and rowLen = 16, row0 is bits + 32, stride is -16 and the third row
// lies at bits itself.
void placeRows(pixmap_t& pm, uint8_t* bits, int64_t rowLen, int h, bool topDown) {
    if (topDown) {
        pm.stride = static_cast<int32_t>(rowLen);
        pm.row0 = bits;
    } else {
        pm.stride = -static_cast<int32_t>(rowLen);
        pm.row0 = bits + (h - 1) * rowLen;
    }
}

}  // namespace

// ---- DIBmp ----

DIBmp::DIBmp(int width, int height, int bitCount) {
    create(width, height, bitCount, 1);
}

DIBmp::~DIBmp() {
    purge();
}

int DIBmp::create(int model, int w, int h, int bps, int spp, int topDown) {
    // A bad size is refused before anything is touched, so an existing bitmap stays as it was. The
    // failures further down come after purge() and leave the object empty.
    if (w <= 0 || h <= 0) return 0;
    // Asking for the same top-down shape again keeps the block and clears it, palette included, so
    // pointers into it stay valid. Bottom-up bitmaps have a negative stride and get a new block.
    if (m_block && model == info.model && w == info.width && h == info.height &&
        bps == info.bitsPerSample && spp == info.samplesPerPixel && topDown && stride > 0) {
        std::memset(m_block.get(), 0, m_blockSize);
    } else {
        purge();
        // Three 5-bit samples occupy a 16-bit pixel, where bps * spp would give 15.
        const int bpp = bps == 5 ? 16 : bps * spp;
        const int entries = (bps <= 8 && spp == 1) ? (1 << bps) : 0;
        const int64_t rowLen = rowLength(w, bpp);
        if (bpp <= 0 || rowLen * h == 0) return 0;
        // Palette, rows and spare bytes share one block: 10 x 3 pixels at 8 bits need 12 * 3 + 4 *
        // 256 + 4 = 1064 bytes.
        const uint64_t size = uint64_t(rowLen) * uint64_t(h) + 4u * entries + 4u;
        m_block = allocCleared(size);
        if (!m_block) return 0;
        m_blockSize = size;
        describe(*this, model, w, h, bpp, bps, spp, entries);
        palette = entries ? reinterpret_cast<RGB32_t*>(m_block.get()) : nullptr;
        placeRows(*this, m_block.get() + 4 * entries, rowLen, h, topDown != 0);
    }
    // The standard palettes (also after clearing a reused block).
    if (palette && model == PIXMODEL_MONO && info.paletteSize >= 2) {
        palette[0] = {0, 0, 0, 255};
        palette[1] = {255, 255, 255, 255};
    } else if (palette && model == PIXMODEL_GREY && info.bitsPerPixel == 8) {
        for (int i = 0; i < 256; ++i) {
            const uint8_t v = static_cast<uint8_t>(i);
            palette[i] = {v, v, v, 255};
        }
    }
    return 1;
}

// Depth 1 becomes mono and gets the black and white table, while 2, 4 and 8 become indexed with a
// zeroed table for the caller to fill. Unlike a bad size, an unknown depth empties the object.
int DIBmp::create(int w, int h, int bitCount, int topDown) {
    int model, bps, spp;
    switch (bitCount) {
        case 1:
            model = PIXMODEL_MONO, bps = 1, spp = 1;
            break;
        case 2:
        case 4:
        case 8:
            model = PIXMODEL_INDEXED, bps = bitCount, spp = 1;
            break;
        case 15:
        case 16:
            model = PIXMODEL_RGB, bps = 5, spp = 3;
            break;
        case 24:
            model = PIXMODEL_RGB, bps = 8, spp = 3;
            break;
        case 32:
            model = PIXMODEL_RGB, bps = 8, spp = 4;
            break;
        case 40:
            model = PIXMODEL_CMYK, bps = 8, spp = 5;
            break;
        case 48:
            model = PIXMODEL_RGB, bps = 16, spp = 3;
            break;
        case 64:
            model = PIXMODEL_RGB, bps = 16, spp = 4;
            break;
        case 80:
            model = PIXMODEL_CMYK, bps = 16, spp = 5;
            break;
        default:
            purge();
            return 0;
    }
    return create(model, w, h, bps, spp, topDown);
}

int DIBmp::create(const PixInfo_t& src, int w, int h, int topDown) {
    return create(src.model, w ? w : src.width, h ? h : src.height, src.bitsPerSample,
                  src.samplesPerPixel, topDown);
}

int DIBmp::purge() {
    m_block.reset();
    m_blockSize = 0;
    detach();
    return 1;
}

// ---- W32Bmp ----

W32Bmp::W32Bmp(int width, int height, int bitCount) {
    create(width, height, bitCount);
}

W32Bmp::~W32Bmp() {
    purge();
}

// purge() comes first, so a failure leaves the object without bits; test the result or empty(),
// since m_bmi may by then be partly filled. Header, colour table and masks live in m_bmi, inside
// the object.
int W32Bmp::create(int w, int h, int bitCount, void*, unsigned long, int topDown) {
    purge();
    if (w <= 0 || h <= 0 || bitCount == 0) return 0;
    std::memset(m_bmi, 0, sizeof m_bmi);
    auto* hdr = reinterpret_cast<BITMAPINFOHEADER*>(m_bmi);
    auto* colours = reinterpret_cast<RGBQUAD*>(m_bmi + sizeof(BITMAPINFOHEADER));
    // The masks occupy the place where a colour table would start, in the order red, green, blue.
    // Depths that use them have no table, so the two do not collide.
    auto setMasks = [&](uint32_t r, uint32_t g, uint32_t b) {
        const uint32_t m[3] = {r, g, b};
        std::memcpy(colours, m, sizeof m);
    };
    int model = PIXMODEL_RGB, bps, spp, bpp = bitCount, entries = 0;
    hdr->biCompression = BI_RGB;
    switch (bitCount) {
        case 1:
        case 4:
        case 8:
            model = PIXMODEL_INDEXED, bps = bitCount, spp = 1, entries = 1 << bitCount;
            for (int i = 0; i < entries; ++i) {
                const uint8_t v = static_cast<uint8_t>(i * 255 / (entries - 1));
                colours[i] = {v, v, v, 0};
            }
            break;
        case 15:
            hdr->biCompression = BI_BITFIELDS, setMasks(0x7C00, 0x03E0, 0x001F);
            bps = 5, spp = 3, bpp = 16;
            break;
        case 16:
            hdr->biCompression = BI_BITFIELDS, setMasks(0xF800, 0x07E0, 0x001F);
            bps = 5, spp = 3;
            break;
        case 24:
            bps = 8, spp = 3;
            break;
        case 32:
            hdr->biCompression = BI_BITFIELDS, setMasks(0xFF0000, 0xFF00, 0xFF);
            bps = 8, spp = 4;
            break;
        default:
            return 0;
    }
    const int64_t rowLen = rowLength(w, bpp);
    const uint64_t size = uint64_t(rowLen) * uint64_t(h);
    m_bits = allocCleared(size);
    if (!m_bits) return 0;
    hdr->biSize = 40;
    hdr->biWidth = w;
    // In a DIB header a negative height marks top-down rows, so this sign has to agree with the
    // order given to placeRows() below.
    hdr->biHeight = topDown ? -h : h;
    hdr->biPlanes = 1;
    hdr->biBitCount = static_cast<uint16_t>(bpp);
    hdr->biSizeImage = static_cast<uint32_t>(size);
    describe(*this, model, w, h, bpp, bps, spp, entries);
    palette = entries ? reinterpret_cast<RGB32_t*>(colours) : nullptr;
    placeRows(*this, m_bits.get(), rowLen, h, topDown != 0);
    return 1;
}

int W32Bmp::create(int w, int h, int bitCount) {
    return create(w, h, bitCount, nullptr, 0, 1);
}

int W32Bmp::purge() {
    m_bits.reset();
    detach();
    return 1;
}

int W32Bmp::getPix(int x, int y, int count, RGB32_t* px) const {
    // The count does not tell whether px was filled: at 16 bits a request for 10 pixels returns 10
    // and px keeps its old content.
    if (count <= 0) return count;
    if (info.bitsPerPixel == 24 || info.bitsPerPixel == 32)
        return pixmap_t::getPix(x, y, count, px);
    return count;
}

int W32Bmp::putPix(int x, int y, int count, const RGB32_t* px) {
    if (count <= 0) return count;
    if (info.bitsPerPixel == 24 || info.bitsPerPixel == 32)
        return pixmap_t::putPix(x, y, count, px);
    return count;
}

// ---- W32DIBmp ----

W32DIBmp::W32DIBmp(int width, int height, int bitCount) {
    create(width, height, bitCount);
}
W32DIBmp::W32DIBmp(BITMAPINFO* dib) {
    create(dib);
}
W32DIBmp::~W32DIBmp() {
    purge();
}

namespace {

// Describes a packed DIB whose header is valid; rows bottom-up unless biHeight < 0.
void describeDib(pixmap_t& pm, BITMAPINFO* dib, int colours) {
    const BITMAPINFOHEADER& h = dib->bmiHeader;
    const int b = h.biBitCount;
    const int model = b <= 8 ? PIXMODEL_INDEXED : PIXMODEL_RGB;
    // Samples are counted in whole bytes above 8 bits: a 16-bit DIB is two 8-bit samples.
    const int bps = b <= 8 ? b : b <= 32 ? 8 : 16;
    const int spp = b <= 8 ? 1 : b / bps;
    const int width = h.biWidth;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    describe(pm, model, width, height, b, bps, spp, std::min(colours, 256));
    auto* base = reinterpret_cast<uint8_t*>(dib);
    // The table follows the header and the rows follow the table: with a 40-byte header and 256
    // colours the rows begin at byte 1064. A header size under 40 is taken as 40.
    const uint32_t hdrSize = h.biSize >= 40 ? h.biSize : 40;
    pm.palette = colours ? reinterpret_cast<RGB32_t*>(base + hdrSize) : nullptr;
    placeRows(pm, base + hdrSize + 4 * colours, rowLength(width, b), height, h.biHeight < 0);
}

}  // namespace

int W32DIBmp::create(int w, int h, int bitCount) {
    purge();
    if (w <= 0 || h <= 0) return 0;
    switch (bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
        case 48:
        case 64:
            break;
        default:
            return 0;
    }
    const int colours = bitCount <= 8 ? 1 << bitCount : 0;
    const int64_t rowLen = rowLength(w, bitCount);
    const uint64_t size = 40 + 4u * colours + uint64_t(rowLen) * uint64_t(h) + 4;
    if (size > kMaxBlock) return 0;
    std::unique_ptr<uint32_t[]> block(new (std::nothrow) uint32_t[(size + 3) / 4]);
    if (!block) return 0;
    std::memset(block.get(), 0, (size + 3) / 4 * 4);
    auto* dib = reinterpret_cast<BITMAPINFO*>(block.get());
    BITMAPINFOHEADER& hd = dib->bmiHeader;
    hd.biSize = 40;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = static_cast<uint16_t>(bitCount);
    hd.biCompression = BI_RGB;
    hd.biSizeImage = static_cast<uint32_t>(rowLen * h);
    hd.biClrUsed = static_cast<uint32_t>(colours);
    m_own = std::move(block);
    m_dib = dib;
    describeDib(*this, dib, colours);
    return 1;
}

int W32DIBmp::create(BITMAPINFO* dib) {
    purge();
    if (!dib) return 0;
    const BITMAPINFOHEADER& h = dib->bmiHeader;
    const int b = h.biBitCount;
    // A biClrUsed of 0 stands for the full table, 16 entries at 4 bits. The count also fixes where
    // the rows start: 20 entries at 8 bits put them 80 bytes after the header, not 1024.
    const int colours =
        b <= 8 ? (h.biClrUsed ? static_cast<int>(std::min<uint32_t>(h.biClrUsed, 256)) : 1 << b)
               : 0;
    m_borrowed = m_dib = dib;
    describeDib(*this, dib, colours);
    return 1;
}

// The new DIB is owned and bottom-up even when src is top-down, and its pixels stay zero.
int W32DIBmp::create(const BITMAPINFO& src) {
    const BITMAPINFOHEADER& h = src.bmiHeader;
    if (!create(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, h.biBitCount)) return 0;
    const uint32_t n = std::min<uint32_t>(h.biClrUsed, uint32_t(info.paletteSize));
    if (n && palette) std::memcpy(palette, src.bmiColors, 4u * n);
    return 1;
}

int W32DIBmp::purge() {
    m_own.reset();
    m_dib = m_borrowed = nullptr;
    detach();
    return 1;
}

int W32DIBmp::getPix(int x, int y, int count, RGB32_t* px) const {
    if (count <= 0) return count;
    const int b = info.bitsPerPixel;
    if (b == 24 || b == 48 || b == 64) return pixmap_t::getPix(x, y, count, px);
    if (b != 1 && b != 4 && b != 8) return 0;
    if (!clip(x, y, count)) return 0;
    const uint8_t* r = row(y);
    for (int i = 0; i < count; ++i) {
        // The leftmost pixel uses the highest bits of a byte. At 1 bit, xi = 10 reads byte 1
        // shifted right by 5; at 4 bits an even xi takes the high half.
        const int xi = x + i;
        int idx;
        if (b == 1)
            idx = (r[xi >> 3] >> (7 - (xi & 7))) & 1;
        else if (b == 4)
            idx = (xi & 1) ? (r[xi >> 1] & 0x0F) : (r[xi >> 1] >> 4);
        else
            idx = r[xi];
        // A short table may not cover the index, so idx is checked first. Alpha is then forced to
        // 255, because the fourth byte of a DIB colour entry is reserved and does not hold alpha.
        RGB32_t e = (palette && idx < info.paletteSize) ? palette[idx] : RGB32_t{};
        e.a = 255;
        px[i] = e;
    }
    return count;
}

int W32DIBmp::getPix(int x, int y, int count, RGB64_t* px) const {
    if (count <= 0) return count;
    if (info.bitsPerPixel == 48 || info.bitsPerPixel == 64)
        return pixmap_t::getPix(x, y, count, px);
    return 0;
}

int W32DIBmp::putPix(int x, int y, int count, const RGB32_t* px) {
    if (count <= 0) return count;
    // Other depths report 0 here, where W32Bmp::putPix returns the count.
    if (info.bitsPerPixel == 24) return pixmap_t::putPix(x, y, count, px);
    return 0;
}

// ---- adapters ----

int JQDibIO::getCaps(PixCaps_t& caps) {
    caps.flags |= 0x2F;
    return 1;
}

// ---- BitfieldDib ----

int BitfieldDib::create(int w, int h, int bpp, int topDown, const uint32_t* masks) {
    // Cleared first, so a failed create, absent or zero masks and the two standard layouts below
    // are read without masks. A 5-6-5 layout does go through the mask loop.
    useMasks = false;
    const int r = DIBmp::create(w, h, bpp, topDown);
    if (!r || !masks || (masks[0] | masks[1] | masks[2]) == 0) return r;
    if (bpp == 16 && masks[0] == 0x7C00 && masks[1] == 0x3E0 && masks[2] == 0x1F) return r;
    if (bpp == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF) return r;
    for (int i = 0; i < 3; ++i) {
        mask[i] = masks[i];
        // lowBit and shift bring a field to 8 bits. Mask 0x07E0 has 6 bits starting at bit 5, so
        // lowBit is 5, shift is 2 and 63 becomes 252. The 10-bit mask 0x3FF00000 gets lowBit 20 +
        // 2 = 22 and shift 0, which drops its two lowest bits. The bits of a mask must be adjacent
        // for this to work.
        const int bits = std::popcount(masks[i]);
        lowBit[i] = masks[i] ? std::countr_zero(masks[i]) : -1;
        if (bits > 8) {  // keep the upper 8 bits of a wide field
            lowBit[i] += bits - 8;
            shift[i] = 0;
        } else {
            shift[i] = 8 - bits;
        }
    }
    useMasks = true;
    return r;
}

int BitfieldDib::getPix(int x, int y, int count, RGB32_t* px) const {
    if (count <= 0) return count;
    const int bpp = info.bitsPerPixel;
    if (!useMasks) {
        if (bpp != 32) return pixmap_t::getPix(x, y, count, px);
        if (!clip(x, y, count)) return 0;
        // The row already has the byte order of RGB32_t, so it is copied whole; the fourth byte is
        // then overwritten, as it need not hold alpha.
        std::memcpy(px, row(y) + 4 * x, size_t(count) * 4);
        for (int i = 0; i < count; ++i) px[i].a = 255;
        return count;
    }
    if (bpp != 16 && bpp != 32) return 0;
    if (!clip(x, y, count)) return 0;
    const uint8_t* r = row(y);
    auto field = [&](uint32_t v, int i) -> uint8_t {
        // An empty mask has lowBit -1, which must not be used as a shift count.
        if (lowBit[i] < 0) return 0;
        return static_cast<uint8_t>(((v & mask[i]) >> lowBit[i]) << shift[i]);
    };
    for (int i = 0; i < count; ++i) {
        const uint8_t* p = r + (bpp / 8) * (x + i);
        uint32_t v = p[0] | (p[1] << 8);
        if (bpp == 32) v |= (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        px[i] = {field(v, 2), field(v, 1), field(v, 0), 255};
    }
    return count;
}

int BitfieldDib::putPix(int x, int y, int count, const RGB32_t* px) {
    return pixmap_t::putPix(x, y, count, px);
}

int BitfieldDib::putIndex(int x, int y, int, int count, const unsigned char* idx) {
    if (count <= 0) return count;
    const int bpp = info.bitsPerPixel;
    if (bpp != 4 && bpp != 8) return 0;
    if (!clip(x, y, count)) return 0;
    uint8_t* r = row(y);
    if (bpp == 8) {
        std::memcpy(r + x, idx, size_t(count));
        return count;
    }
    for (int i = 0; i < count; ++i) {
        const int xi = x + i;
        // Two pixels share this byte, so the other half is kept: with b = 0xA5 and index 7, an odd
        // xi gives 0xA7 and an even one 0x75.
        uint8_t& b = r[xi >> 1];
        if (xi & 1)
            b = static_cast<uint8_t>((b & 0xF0) | (idx[i] & 0x0F));
        else
            b = static_cast<uint8_t>((b & 0x0F) | (idx[i] << 4));
    }
    return count;
}
