/*
 * Reads and writes Windows bitmaps through a band of rows that moves down the image. For reading,
 * getInfo parses the header, beginImage loads the first band or decodes a run-length image whole,
 * and getPix pulls further bands as the requested row passes m_bandEnd. For writing, setInfo picks
 * the colour form, beginImage writes header and palette and brings the file to full length, and
 * putPix fills the band that writeBand stores from the end of the file towards its start. Both
 * directions share m_bandTop, m_bandEnd and m_rowBytes, and neither can return to an earlier band.
 */
#include "imgcore/formats/bmp/bmp_io.h"

#include <algorithm>
#include <cstring>

#include "imgcore/core/platform_seams.h"

namespace BMP_FILE {

const ColourRow (&bmpColourTable)[9] = colourReductionRows;
const int bmpDitherTable[2] = {0, 2};

namespace {

const ImgType_t kLoadType[] = {
    {"BMP", "bmp\0dib\0rle\0", "BMP  ﾏｲｸﾛｿﾌﾄ ｳｨﾝﾄﾞｳｽﾞ ﾋﾞｯﾄﾏｯﾌﾟ\0*.bmp;*.dib\0", 10},
    {nullptr, nullptr, nullptr, 0}};
const ImgType_t kSaveType[] = {
    {"BMP", "bmp\0", "BMP  ﾏｲｸﾛｿﾌﾄ ｳｨﾝﾄﾞｳｽﾞ ﾋﾞｯﾄﾏｯﾌﾟ\0*.bmp\0", kSaveSize},
    {nullptr, nullptr, nullptr, 0}};

// Budgets in bytes for Band::createBudget. A 24-bit image 1000 pixels wide has 3000-byte rows, so
// reading holds 131072 / 3000 = 43 rows at a time and writing 524288 / 3000 = 174.
constexpr long kReadBudget = 128 * 1024, kWriteBudget = 512 * 1024, kMinBudget = 16 * 1024;
constexpr int kMaxSide = 65536;

BandKind kindOf(int bits) {
    switch (bits) {
        case 16:
            return BandKind::RGB555;
        case 24:
            return BandKind::BGR24;
        case 32:
            return BandKind::BGRX32;
        default:
            return BandKind::Index;
    }
}

// Shift and lowest bit of a colour mask; a mask wider than 8 bits keeps its top 8.
void maskParams(uint32_t mask, int& low, int& shift) {
    // An absent channel is marked by low = -1, which getPix turns into 0; without this exit the
    // search for the lowest set bit would not end.
    if (!mask) {
        low = -1;
        shift = 0;
        return;
    }
    low = 0;
    while (!((mask >> low) & 1)) ++low;
    int n = 0;
    while (low + n < 32 && ((mask >> (low + n)) & 1)) ++n;
    // Raising low cuts off the bits beyond eight: mask 0x3FF00000 has 10 bits from bit 20, so low
    // becomes 22 and shift 0. The 6-bit mask 0x7E0 gives low 5 and shift 2, so its full value 63
    // comes out as 252.
    if (n > 8) {
        low += n - 8;
        n = 8;
    }
    shift = 8 - n;
}

}  // namespace

BmpIO::BmpIO() : FormatIO(10, kSaveSize, kLoadType, kSaveType) {}
BmpIO::~BmpIO() = default;

BmpIO& instance() {
    static BmpIO io;
    return io;
}

iIMGIO::DLGINFO* BmpIO::defSaveInfo(int, DLGINFO* info, int) {
    if (!initRecord(info, kSaveSize, DLGINFO::SAVE)) return nullptr;
    optBytes(info)[0] = 0;
    optBytes(info)[1] = 1;
    return info;
}

// Offsets stored in the file count from base, but the offset answered counts from the start of the
// file.
long BmpIO::readHeader(JQstdio& io, ImgFileInfo_t& info, BmpHeader& hdr, long base) {
    hdr = BmpHeader();
    const long fileLen = io.seek(0, 2);
    io.seek(base, 0);
    uint8_t fh[14], ih[40];
    io.read(fh, 14, 14, -1);
    if (fh[0] != 'B' || fh[1] != 'M') throw ImageLIB::Err(IXERR_NO_TYPE);
    io.read(ih, 40, 40, -1);
    const uint32_t hsize = getLE32(ih);
    const uint32_t offBits = getLE32(fh + 10);
    int planes = 0;
    // Palette entries of `size` bytes, B, G, R first: 4 in Windows headers, 3 in OS/2 ones.
    auto readPalette = [&](long n, int size) {
        uint8_t pal[1024];
        const auto bytes = static_cast<unsigned long>(size * n);
        io.read(pal, bytes, bytes, -1);
        for (long i = 0; i < n; ++i)
            hdr.palette[i] = RGB32_t{pal[size * i], pal[size * i + 1], pal[size * i + 2], 255};
    };
    if (hsize == 40) {
        hdr.width = static_cast<int32_t>(getLE32(ih + 4));
        hdr.height = static_cast<int32_t>(getLE32(ih + 8));
        planes = static_cast<int>(getLE16(ih + 12));
        hdr.bits = static_cast<int>(getLE16(ih + 14));
        hdr.compression = getLE32(ih + 16);
        hdr.ppmX = static_cast<int32_t>(getLE32(ih + 24));
        hdr.ppmY = static_cast<int32_t>(getLE32(ih + 28));
        const uint32_t used = getLE32(ih + 32);
        long n = 0;
        // A zero count means the full table for the depth, for example 1 << 4 = 16; a larger count
        // is cut to the 256 places in hdr.palette.
        if (hdr.bits <= 8)
            n = used ? static_cast<long>(std::min<uint32_t>(used, 256)) : 1L << hdr.bits;
        hdr.colours = static_cast<int>(n);
        if (hdr.compression == 3) {  // the masks follow the header
            uint8_t m[12];
            io.read(m, 12, 12, -1);
            for (int i = 0; i < 3; ++i) hdr.masks[i] = getLE32(m + 4 * i);
        }
        readPalette(n, 4);
    } else if (hsize == 12) {
        // The 40 bytes read above went past this shorter header, so go back to its start. It has
        // no compression, masks or resolution, so those keep the zeros of a fresh BmpHeader, and
        // its unsigned 16-bit height makes the rows bottom-up.
        io.seek(base + 14, 0);
        uint8_t ch[12];
        io.read(ch, 12, 12, -1);
        hdr.width = static_cast<int32_t>(getLE16(ch + 4));
        hdr.height = static_cast<int32_t>(getLE16(ch + 6));
        planes = static_cast<int>(getLE16(ch + 8));
        hdr.bits = static_cast<int>(getLE16(ch + 10));
        const long n = hdr.bits <= 8 ? 1L << hdr.bits : 0;
        hdr.colours = static_cast<int>(n);
        readPalette(n, 3);
    } else {
        throw ImageLIB::Err(IXERR_NO_TYPE);
    }
    const int b = hdr.bits;
    if ((b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) || planes != 1)
        throw ImageLIB::Err(IXERR_NO_TYPE);
    if (hdr.compression > 3) throw ImageLIB::Err(IXERR_NO_TYPE);
    if (hdr.compression == 3 && b != 16 && b != 32) throw ImageLIB::Err(IXERR_NOT_FORMAT);
    // Run-length data has to match its depth, 2 with 4 bits and 1 with 8, and be bottom-up, since
    // decodeRle starts at the last row and works upwards.
    if ((hdr.compression == 2 && (b != 4 || hdr.height <= 0)) ||
        (hdr.compression == 1 && (b != 8 || hdr.height <= 0)))
        throw ImageLIB::Err(IXERR_UNREADABLE);
    // Widened to 64 bits before negating, because -2147483648 has no positive 32-bit counterpart.
    const int64_t w = hdr.width < 0 ? -int64_t{hdr.width} : hdr.width;
    const int64_t h = hdr.height < 0 ? -int64_t{hdr.height} : hdr.height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) throw ImageLIB::Err(IXERR_UNREADABLE);
    const bool rle = hdr.compression == 1 || hdr.compression == 2;
    // decodeRle holds the whole picture at one byte per pixel, so the area is limited as well as
    // the sides.
    if (rle && w * h > kMaxWholeImagePixels) throw ImageLIB::Err(IXERR_UNREADABLE);

    PixInfo_t& p = info.pixInfo;
    // The quotient b / bps gives the samples per pixel: 16 / 5 = 3, 24 / 8 = 3, 32 / 8 = 4, and 1
    // for palette images.
    const int bps = b <= 8 ? b : b == 16 ? 5 : 8;
    describe(p, static_cast<int>(w), static_cast<int>(h), b <= 8 ? PIXMODEL_INDEXED : PIXMODEL_RGB,
             b, bps, b / bps, hdr.colours);
    p.xResolution = dpiFromPerMetre(hdr.ppmX);
    p.yResolution = dpiFromPerMetre(hdr.ppmY);
    if (p.xResolution <= 0 || p.yResolution <= 0) {
        p.xResolution = p.yResolution = 0;
        defaultResolution(p);
    }
    p.compressed = rle ? 1 : 0;
    const long offset = offBits ? io.seek(base + static_cast<long>(offBits), 0) : io.tell();
    if (offset < 0 || offset > fileLen) throw ImageLIB::Err(IXERR_UNREADABLE);
    describeFile(info, rle ? 2 : 1, offset, dataSizeOf(p.width, p.height, b));
    info.fileInfo.size = static_cast<uint32_t>(fileLen - base);
    return offset;
}

int BmpIO::readInfo(const char* path, void*, int* out, ImgFileInfo_t* info, int) {
    return readInfoFrom(path, out, info, [](JQstdio& io, ImgFileInfo_t& rec) {
        // A local header record keeps this query from disturbing the m_hdr of a transfer in
        // progress.
        BmpHeader hdr;
        readHeader(io, rec, hdr, 0);
        return 1;
    });
}

int BmpIO::open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) {
    if (mode != 0 && mode != 1) return 0;
    openTransfer(info, caps, opt, mode, ui);
    return 1;
}

int BmpIO::close() {
    m_whole.clear();
    m_whole.shrink_to_fit();
    closeTransfer();
    return 0;
}

int BmpIO::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = kMaxSide;
    caps.maxBitsPerSample = 8;
    caps.maxColors = 256;
    caps.maxLayers = caps.maxImages = 1;
    caps.flags |= CAPS_COMPOSITE;
    return 1;
}

int BmpIO::getInfo(int, int, PixInfo_t& info) {
    // The file facts held before the call are put back after it, since readHeader writes
    // fileInfo.size anew.
    const FileInfo_t facts = m_info.fileInfo;
    m_dataOffset = readHeader(m_io, m_info, m_hdr, 0);
    m_info.fileInfo = facts;
    if (m_dataOffset <= 0) throw ImageLIB::Err(IXERR_NOT_FORMAT);
    info = m_info.pixInfo;
    return 1;
}

// ---- reading ----

void BmpIO::decodeRle() {
    const int w = m_info.pixInfo.width, h = m_info.pixInfo.height;
    // Pixels that deltas or early row ends skip stay 0 and so show palette entry 0.
    m_whole.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    m_io.seek(m_dataOffset, 0);
    const bool rle4 = m_hdr.compression == 2;
    int row = h - 1, col = 0;  // top-down row index: the data starts at the bottom row
    int last = -1;
    progress(0);
    // Pixels past the row end are dropped; the column stops at the row end so that no run
    // of deltas can carry it past what an int holds.
    auto put = [&](int v) {
        if (col >= w) return;
        if (row >= 0) m_whole[static_cast<size_t>(row) * w + col] = static_cast<uint8_t>(v);
        ++col;
    };
    auto next = [&]() {
        const int c = m_io.getByte(-1);
        if (c < 0) throw ImageLIB::Err(IXERR_UNREADABLE);
        return c;
    };
    while (row >= 0) {
        const int pct = (h - row - 1) * 50 / h;
        if (pct != last) progress(last = pct);
        const int count = next();
        // A non-zero first byte is a run length for the next byte. In RLE4 that byte holds two
        // colours that alternate, so count 3 with 0x12 gives 1, 2, 1.
        if (count > 0) {
            const int v = next();
            for (int i = 0; i < count; ++i) put(rle4 ? ((i & 1) ? v & 15 : v >> 4) : v);
            continue;
        }
        const int esc = next();
        // After a zero count the second byte is a command: 0 ends the row, 1 ends the picture, 2
        // moves right and up by the next two bytes, and 3 or more is the number of literal pixels
        // that follow.
        if (esc == 0) {
            --row;
            col = 0;
        } else if (esc == 1) {
            break;
        } else if (esc == 2) {
            col = std::min(col + next(), w);
            row -= next();
        } else if (rle4) {
            int v = 0;
            for (int i = 0; i < esc; ++i) {
                if (!(i & 1)) v = next();
                put((i & 1) ? v & 15 : v >> 4);
            }
            // Literal data is padded to an even number of bytes. Five or six pixels fill 3 bytes
            // and need one more; seven or eight fill 4 and need none.
            const int m4 = esc % 4;
            if (m4 == 1 || m4 == 2) next();
        } else {
            for (int i = 0; i < esc; ++i) put(next());
            if (esc & 1) next();
        }
    }
    progress(50);
}

void BmpIO::readBand(int rows) {
    const int h = m_info.pixInfo.height;
    const bool bottomUp = m_hdr.height > 0;
    const long top = m_bandEnd;
    // A bottom-up file stores the image rows last to first. For h = 100, top = 0 and rows = 30 the
    // read starts 70 rows into the data, and the swap below turns those rows top-down.
    const long pos =
        bottomUp ? m_dataOffset + (h - top - rows) * m_rowBytes : m_dataOffset + top * m_rowBytes;
    const unsigned long bytes = static_cast<unsigned long>(rows * m_rowBytes);
    m_io.read(m_band.row(0), bytes, bytes, pos);
    if (bottomUp)
        for (int i = 0, j = rows - 1; i < j; ++i, --j)
            std::swap_ranges(m_band.row(i), m_band.row(i) + m_rowBytes, m_band.row(j));
    m_bandTop = m_bandEnd;
    m_bandEnd += rows;
}

int BmpIO::beginImage(int) {
    if (m_mode == 1) {
        // Writing: the palette is built; fewer than 17 colours go out at 4 bits.
        const ColourRow& row = bmpColourTable[m_colourRow];
        int bits = 24;
        if (row.method != 0) bits = m_quant.count <= 16 ? 4 : 8;
        const int w = m_info.pixInfo.width, h = m_info.pixInfo.height;
        m_hdr.bits = bits;
        m_rowBytes = Band::rowBytesOf(w, bits);
        if (!m_band.createBudget(bits == 24 ? BandKind::BGR24 : BandKind::Index, w, h, bits,
                                 kWriteBudget, kMinBudget))
            throw ImageLIB::Err(IXERR_MEMORY);
        const int entries = bits == 24 ? 0 : bits == 4 ? 16 : 256;
        // 14 + 40 header bytes plus 4 per palette entry: 54 for 24 bits, 118 for 4 bits, 1078 for
        // 8 bits.
        const long dataOff = 54 + 4L * entries;
        std::vector<uint8_t> head(static_cast<size_t>(dataOff), 0);
        uint8_t* p = head.data();
        p[0] = 'B';
        p[1] = 'M';
        putLE32(p + 2, static_cast<uint32_t>(dataOff + m_rowBytes * h));
        putLE32(p + 10, static_cast<uint32_t>(dataOff));
        putLE32(p + 14, 40);
        putLE32(p + 18, static_cast<uint32_t>(w));
        putLE32(p + 22, static_cast<uint32_t>(h));
        putLE16(p + 26, 1);
        putLE16(p + 28, static_cast<unsigned>(bits));
        putLE32(p + 34, static_cast<uint32_t>(m_rowBytes * h));
        // Dots per inch to dots per metre, as an inch is 0.0254 m: 96 * 10000 / 254 gives 3779.
        putLE32(p + 38, static_cast<uint32_t>(m_info.pixInfo.xResolution * 10000L / 254));
        putLE32(p + 42, static_cast<uint32_t>(m_info.pixInfo.yResolution * 10000L / 254));
        putLE32(p + 46, static_cast<uint32_t>(entries));
        putLE32(p + 50, static_cast<uint32_t>(entries));
        for (int i = 0; i < entries; ++i) {
            uint8_t* e = p + 54 + 4 * i;
            if (i < m_quant.count) {
                e[0] = m_quant.entries[i].b;
                e[1] = m_quant.entries[i].g;
                e[2] = m_quant.entries[i].r;
            } else {
                // The table is written at its full 16 or 256 entries, so places past the built
                // palette are filled with white.
                e[0] = e[1] = e[2] = 0xFF;
            }
        }
        m_io.write(head.data(), head.size(), head.size(), 0);
        // Bring the file to its full size; bands then fill it from the end backwards.
        std::memset(m_band.row(0), 0, static_cast<size_t>(m_rowBytes));
        const long endPos = dataOff + m_rowBytes * h;
        m_io.write(m_band.row(0), static_cast<unsigned long>(m_rowBytes),
                   static_cast<unsigned long>(m_rowBytes), endPos - m_rowBytes);
        // writeBand finds its place by going back from the current position, so the position has
        // to be the end of the file before the first band.
        m_io.seek(endPos, 0);
        m_dataOffset = dataOff;
        m_bandTop = 0;
        m_bandEnd = std::min(m_band.rows(), h);
        return 1;
    }
    const int w = m_info.pixInfo.width, h = m_info.pixInfo.height;
    m_rle = m_hdr.compression == 1 || m_hdr.compression == 2;
    m_rowBytes = Band::rowBytesOf(w, m_hdr.bits);
    m_bandTop = m_bandEnd = 0;
    // No band is made for run-length images; m_bandEnd = h marks the whole image as ready, and
    // getPix reads m_whole.
    if (m_rle) {
        decodeRle();
        m_bandEnd = h;
        return 1;
    }
    if (!m_band.createBudget(kindOf(m_hdr.bits), w, h, m_hdr.bits, kReadBudget, kMinBudget))
        throw ImageLIB::Err(IXERR_MEMORY);
    std::copy(m_hdr.palette, m_hdr.palette + 256, m_band.palette);
    readBand(std::min(m_band.rows(), h));
    return 1;
}

namespace {

// The masks a plain file of the depth has: with them the pixels read as in a file without masks
// (a 5-bit 31 as 255, not 248).
bool standardMasks(int bits, const uint32_t (&masks)[3]) {
    if (bits == 16) return masks[0] == 0x7C00 && masks[1] == 0x3E0 && masks[2] == 0x1F;
    if (bits == 32) return masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
    return false;
}

}  // namespace

int BmpIO::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    if (count < 1) return count;
    const int w = m_info.pixInfo.width, h = m_info.pixInfo.height;
    if (m_mode != 0 || y < 0 || y >= h || x < 0 || x >= w) return 0;
    if (rowFlags) *rowFlags = ROW_OPAQUE;
    const int n = std::min(count, w - x);
    if (m_rle) {
        const uint8_t* r = m_whole.data() + static_cast<size_t>(y) * w;
        for (int i = 0; i < n; ++i) px[i] = m_hdr.palette[r[x + i]];
        return n;
    }
    while (y >= m_bandEnd) readBand(std::min(m_band.rows(), h - m_bandEnd));
    if (y < m_bandTop) return 0;  // rows come top to bottom
    const int by = y - m_bandTop;
    if (m_hdr.compression == 3 && !standardMasks(m_hdr.bits, m_hdr.masks)) {
        int low[3], shift[3];
        for (int c = 0; c < 3; ++c) maskParams(m_hdr.masks[c], low[c], shift[c]);
        const uint8_t* r = m_band.row(by);
        for (int i = 0; i < n; ++i) {
            const int xi = x + i;
            const uint32_t v = m_hdr.bits == 16 ? getLE16(r + 2 * xi) : getLE32(r + 4 * xi);
            uint8_t ch[3];
            for (int c = 0; c < 3; ++c)
                ch[c] = low[c] < 0
                            ? 0
                            : static_cast<uint8_t>(((v & m_hdr.masks[c]) >> low[c]) << shift[c]);
            // The masks are ordered red, green, blue, but RGB32_t is filled blue first, hence the
            // reversed indices.
            px[i] = RGB32_t{ch[2], ch[1], ch[0], 255};
        }
        return n;
    }
    return m_band.getRGB32(x, by, n, px);
}

int BmpIO::endImage(int) {
    if (m_mode == 1) m_band.release();
    return 1;
}

int BmpIO::abort(int image, const iXERR&) {
    endImage(image);
    if (m_mode == 1) {
        dropPartialFile();
        m_info = ImgFileInfo_t();
    }
    return 1;
}

int BmpIO::end() {
    m_band.release();
    return 1;
}

// ---- writing ----

int BmpIO::setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t&, int) {
    // beginImage looks at m_colourRow and m_quant again, so this call has to come first. Method 0
    // means 24-bit output without a palette.
    m_colourRow = std::min<int>(optByte(m_saveRec, 10, 0), 8);
    const ColourRow& row = bmpColourTable[m_colourRow];
    if (row.method != 0)
        askPalette(dst, m_quant, row, bmpDitherTable[std::min<int>(optByte(m_saveRec, 11, 1), 1)]);
    else
        describeTarget(dst, PIXMODEL_RGB, 24, 8, 3, 0);
    m_info.pixInfo = dst;
    m_info.dataOffset = 0;
    return 1;
}

void BmpIO::writeBand() {
    const int rows = m_bandEnd - m_bandTop;
    for (int i = 0, j = rows - 1; i < j; ++i, --j)
        std::swap_ranges(m_band.row(i), m_band.row(i) + m_rowBytes, m_band.row(j));
    // The position marks the start of the rows already stored. With 100 rows and bands of 30, the
    // first band goes to file rows 70 to 99, the next to 40 to 69, and the last 10 image rows to 0
    // to 9.
    const long pos = m_io.tell() - rows * m_rowBytes;
    const unsigned long bytes = static_cast<unsigned long>(rows * m_rowBytes);
    m_io.write(m_band.row(0), bytes, bytes, pos);
    // The write moved the position forward; the next band needs it back at the start of this one.
    m_io.seek(pos, 0);
    m_bandTop = m_bandEnd;
    // After the last band both bounds equal the height, so further putPix calls with pixels answer
    // 0.
    m_bandEnd = std::min(m_bandEnd + m_band.rows(), m_info.pixInfo.height);
}

int BmpIO::putPix(int x, int y, int count, const RGB32_t* px, int) {
    if (count <= 0) return count;
    if (m_mode != 1 || y < m_bandTop || y >= m_bandEnd) return 0;
    return bandRowPut(y, m_band.putRGB32(x, y - m_bandTop, count, px));
}

// Indices arrive one byte per pixel, as the bits argument is not looked at, and Band packs them in
// pairs for a 4-bit file. A 24-bit band refuses them with 0.
int BmpIO::putPix(int x, int y, int, int count, const unsigned char* px, int) {
    if (count <= 0) return count;
    if (m_mode != 1 || y < m_bandTop || y >= m_bandEnd) return 0;
    return bandRowPut(y, m_band.putIndex(x, y - m_bandTop, count, px));
}

}  // namespace BMP_FILE
