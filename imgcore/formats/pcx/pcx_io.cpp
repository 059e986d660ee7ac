/*
 * Decodes PCX files into the rows of a band. readHeader checks the 128-byte header and fills the
 * description and palette, both for readInfo and for a transfer. beginImage then sizes the band
 * and the line buffer from those results, and readRows has decodeLine unpack one line of all
 * planes at a time before rearranging it into band pixels. An unfinished run stays in the codec
 * between lines, so lines must be decoded in file order.
 */
#include "imgcore/formats/pcx/pcx_io.h"

#include <algorithm>
#include <cstring>

namespace PCX_FILE {

// The triples have the byte order of the header's own palette, so headerPalette can read either
// through one pointer.
const uint8_t pcxDefaultPalette[16][3] = {
    {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},  {128, 0, 0}, {128, 0, 128},
    {128, 128, 0}, {128, 128, 128}, {192, 192, 192}, {0, 0, 255},    {0, 255, 0}, {0, 255, 255},
    {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255}};

namespace {

const ImgType_t kLoadType[] = {{"PCX", "pcx\0", "PCX  Zsoft PCﾍﾟｲﾝﾄﾌﾞﾗｼ\0*.pcx\0", 10},
                               {nullptr, nullptr, nullptr, 0}};
constexpr int kMaxSide = 65536;
constexpr int kPaletteMarker = 0x0C;

}  // namespace

PcxIO::PcxIO() : RowReaderIO(10, 0, kLoadType) {}
PcxIO::~PcxIO() = default;

PcxIO& instance() {
    static PcxIO io;
    return io;
}

// Returns 1 for a file it can describe and 0 for an unsupported one. On 0 the palette and layout
// may already have been changed, but bits, planes and bytesToEnd have not.
int PcxIO::readHeader(PcxCodec& c, ImgFileInfo_t& info, int& layout, int& bits, int& planes,
                      long& bytesToEnd) {
    // An iXERR raised while reading counts as "not this format" instead of reaching the caller.
    try {
        ByteReader& rd = c.reader;
        const long fileLen = rd.seek(0, 2);
        rd.seek(0, 0);
        rd.readBytes(c.header, 128);
        const uint8_t* h = c.header;
        const int version = h[1];
        const int b = h[3], p = h[65];
        if (h[0] != 10 ||
            (version != 0 && version != 2 && version != 3 && version != 4 && version != 5) ||
            b > 8 || p > 4)
            return 0;
        const int xmin = static_cast<int16_t>(getLE16(h + 4)),
                  ymin = static_cast<int16_t>(getLE16(h + 6));
        const int xmax = static_cast<int16_t>(getLE16(h + 8)),
                  ymax = static_cast<int16_t>(getLE16(h + 10));
        const int bpl = static_cast<int16_t>(getLE16(h + 66));
        // The corners are inclusive: xmin 0 and xmax 639 give 640. The widest signed 16-bit span,
        // -32768 to 32767, gives 65536, which is exactly kMaxSide.
        const int w = xmax - xmin + 1, hgt = ymax - ymin + 1;
        if (w <= 0 || hgt <= 0 || w > kMaxSide || hgt > kMaxSide) return 0;
        const int m = b * p;
        int model = 0, entries = 0;
        const uint8_t* hp = h + 16;
        // Version 3 takes the built-in colours instead of the header's. The index wraps at 16, so
        // with 256 entries number 17 repeats colour 1.
        auto headerPalette = [&](int n) {
            for (int i = 0; i < n; ++i) {
                const uint8_t* e = version == 3 ? pcxDefaultPalette[i & 15] : hp + 3 * (i & 15);
                c.palette[i] = RGB32_t{e[2], e[1], e[0], 255};
            }
        };
        // One-bit images ignore the header palette: 0 is black and 1 is white.
        if (p == 1 && b == 1) {
            model = PIXMODEL_MONO;
            entries = 2;
            c.palette[0] = RGB32_t{0, 0, 0, 255};
            c.palette[1] = RGB32_t{255, 255, 255, 255};
            layout = 2;
        } else if (p == 1 && (b == 2 || b == 4 || b == 8)) {
            entries = 1 << b;
            if (entries <= 16) {
                headerPalette(entries);
                layout = 2;
            } else {
                // The palette is the file's last 768 bytes after a marker byte; without the
                // marker those bytes are pixels of a file cut short.
                c.paletteMissing = fileLen < 128 + 1 + 768;
                if (!c.paletteMissing) {
                    // 769 is the marker plus 768 palette bytes. Reading the marker leaves the
                    // reader on the first palette byte, where readRgbTable starts.
                    rd.seek(fileLen - 769, 0);
                    c.paletteMissing = rd.getByte() != kPaletteMarker;
                }
                if (!c.paletteMissing) readRgbTable(rd, c.palette, 256);
                layout = 3;
            }
            model = PIXMODEL_INDEXED;
        } else if ((p == 2 || p == 4) && (b == 1 || b == 2 || b == 4) && m <= 8) {
            // The limit on m keeps a pixel's combined index within one byte, so 4 planes of 4 bits
            // are refused.
            entries = 1 << m;
            headerPalette(entries);
            model = PIXMODEL_INDEXED;
            layout = m == 2 ? 0 : 1;
        } else if (p == 3 && b == 8) {
            model = PIXMODEL_RGB;
            layout = 3;
        } else {
            return 0;
        }
        // A line must hold the row's pixels; the band is never read past.
        if (bpl <= 0 || static_cast<long>(bpl) * 8 < static_cast<long>(w) * b) return 0;
        // A palette whose entries are all neutral changes just the model to grey; the entry count
        // and the bits per pixel stay.
        if (model == PIXMODEL_INDEXED) {
            bool grey = true;
            for (int i = 0; i < entries; ++i)
                if (c.palette[i].r != c.palette[i].g || c.palette[i].g != c.palette[i].b)
                    grey = false;
            if (grey) model = PIXMODEL_GREY;
        }
        PixInfo_t& pi = info.pixInfo;
        // Planar indexed files are described as one sample of m bits: 4 planes of 1 bit become a
        // single 4-bit sample.
        describe(pi, w, hgt, model, m, m == 24 ? 8 : m, m == 24 ? 3 : 1,
                 model == PIXMODEL_RGB ? 0 : entries);
        pi.xResolution = static_cast<int>(getLE16(h + 12));
        pi.yResolution = static_cast<int>(getLE16(h + 14));
        pi.compressed = h[2];
        defaultResolution(pi);
        describeFile(info, 1, 128, dataSizeOf(w, hgt, m));
        bits = b;
        planes = p;
        // The length of the whole file, not what remains after the header.
        bytesToEnd = fileLen;
        return 1;
    } catch (const iXERR&) {
        return 0;
    }
}

int PcxIO::readInfo(const char* path, void*, int* out, ImgFileInfo_t* info, int) {
    return readInfoFrom(path, out, info, [](JQstdio& io, ImgFileInfo_t& rec) {
        PcxCodec c(io);
        int layout = 0, b = 0, p = 0;
        long n = 0;
        return readHeader(c, rec, layout, b, p, n);
    });
}

int PcxIO::readFileHeader() {
    const int ok = readHeader(*m_codec, m_info, m_layout, m_bits, m_planes, m_fileLen);
    if (ok && m_codec->paletteMissing) throw ImageLIB::Err(IXERR_DAMAGED);
    return ok;
}

int PcxIO::beginImage(int) {
    if (!m_codec) throw ImageLIB::Err(IXERR_PROGRAM);
    const PixInfo_t& p = m_info.pixInfo;
    const int m = p.bitsPerPixel;
    // Planar pixels are widened to one byte each, whatever depth the description gives; the other
    // layouts keep their own depth.
    const bool planar = m_layout == 0 || m_layout == 1;
    const int bw = planar ? p.width + 32 : p.width;
    const int bbits = planar ? 8 : m;
    const BandKind kind = m == 24 ? BandKind::BGR24 : BandKind::Index;
    if (!m_band.createBudget(kind, bw, p.height, bbits, 64 * 1024, 16 * 1024))
        throw ImageLIB::Err(IXERR_MEMORY);
    PcxCodec& c = *m_codec;
    // A run left over from an earlier transfer would otherwise spill into the first line.
    c.runLeft = c.runValue = 0;
    const int bpl = static_cast<int16_t>(getLE16(c.header + 66));
    // readHeader has already refused a bpl of zero or less, so the size cannot wrap.
    c.line.assign(static_cast<size_t>(bpl) * static_cast<size_t>(m_planes), 0);
    startData(128);
    std::copy(c.palette, c.palette + 256, m_band.palette);
    return 1;
}

void PcxIO::decodeLine(uint8_t* dst, long n) {
    PcxCodec& c = *m_codec;
    ByteReader& rd = c.reader;
    if (!m_info.pixInfo.compressed) {
        rd.readBytes(dst, n);
        return;
    }
    // A byte from 0xC0 up is a run count plus 0xC0, followed by the value: 0xC5 0x07 gives five
    // 7s. Lower bytes stand for themselves. A count of zero writes nothing, and the next code is
    // read.
    for (long i = 0; i < n;) {
        if (c.runLeft == 0) {
            const int b = rd.getByte();
            if (b >= 0xC0) {
                c.runLeft = b - 0xC0;
                c.runValue = rd.getByte();
            } else {
                c.runLeft = 1;
                c.runValue = b;
            }
            continue;
        }
        // A run may go past the line: with 3 bytes left and a run of 5, 3 are written and 2 wait
        // for the next call.
        const long k = std::min<long>(c.runLeft, n - i);
        std::memset(dst + i, c.runValue, static_cast<size_t>(k));
        i += k;
        c.runLeft -= static_cast<int>(k);
    }
}

void PcxIO::readRows(int n) {
    PcxCodec& c = *m_codec;
    const int w = m_info.pixInfo.width;
    const long bpl = static_cast<int16_t>(getLE16(c.header + 66));
    for (int r = 0; r < n; ++r) {
        checkCancel();
        decodeLine(c.line.data(), static_cast<long>(c.line.size()));
        uint8_t* row = m_band.row(r);
        if (m_planes == 1) {
            // File lines may be padded beyond the band's stride or be shorter than it, so the
            // smaller length is copied.
            std::memcpy(row, c.line.data(), static_cast<size_t>(std::min(bpl, m_band.stride())));
        } else if (m_planes == 3) {
            const uint8_t* pl = c.line.data();
            for (int x = 0; x < w; ++x) {
                // The file stores the red, green and blue planes one after another; the band wants
                // blue first.
                row[3 * x] = pl[2 * bpl + x];
                row[3 * x + 1] = pl[bpl + x];
                row[3 * x + 2] = pl[x];
            }
        } else {
            // Cleared first because each plane ORs its bits into the row.
            std::memset(row, 0, static_cast<size_t>(m_band.stride()));
            const int b = m_bits, per = 8 / b, mask = (1 << b) - 1;
            for (int k = 0; k < m_planes; ++k) {
                const uint8_t* pl = c.line.data() + k * bpl;
                for (long j = 0; j < bpl; ++j) {
                    for (int t = 0; t < per; ++t) {
                        const long i = j * per + t;
                        if (i >= w) break;
                        // Plane k supplies bits from b * k up, the leftmost pixel coming from the
                        // high bits of the byte. With four 1-bit planes holding 1, 0, 1, 0 for a
                        // pixel, its index is 1 + 4 = 5.
                        row[i] |=
                            static_cast<uint8_t>(((pl[j] >> (8 - b * (t + 1))) & mask) << (b * k));
                    }
                }
            }
        }
    }
}

}  // namespace PCX_FILE
